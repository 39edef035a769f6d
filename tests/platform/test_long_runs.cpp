// A game that runs for hours: pictures made and freed over and over (the tool tip, the pause's
// snapshot) and input fed to a headless run as it goes must leave the memory where it was, and
// keep working as on the first frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/testgame.h"

#if defined(__SANITIZE_ADDRESS__)
#define SK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SK_SANITIZED 1
#endif
#endif

#if defined(SK_SANITIZED)
// The sanitizer runtime keeps its own books of the bytes handed out and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Heap bytes in use, or -1 where the allocator cannot tell.
std::int64_t heapInUse() {
#if defined(SK_SANITIZED)
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#else
  return -1;
#endif
}

constexpr int kRounds = 200000;

TEST(LongRuns, PicturesMadeAndFreedLeaveNothingBehind) {
  platform::Canvas canvas;
  const platform::Image kept = canvas.createImage(2, 2, 1);
  platform::Image last = 0;
  const std::int64_t before = heapInUse();
  for (int i = 0; i < kRounds; ++i) {
    const platform::Image copy = canvas.copyImage(kept);
    ASSERT_GT(copy, last) << "handles go on counting up";
    canvas.freeImage(copy);
    ASSERT_EQ(canvas.image(copy), nullptr);
    last = copy;
  }
  const std::int64_t after = heapInUse();
  // The one picture kept all along is still there, and new ones still work.
  ASSERT_NE(canvas.image(kept), nullptr);
  EXPECT_EQ(canvas.imageWidth(kept), 2);
  const platform::Image fresh = canvas.createImage(3, 1, 1);
  EXPECT_GT(fresh, last);
  EXPECT_EQ(canvas.imageWidth(fresh), 3);
  if (before < 0) GTEST_SKIP() << "the allocator does not tell the heap in use";
  // Eight bytes a picture would already be 1.6 MB.
  EXPECT_LT(after - before, 64 * 1024) << "freed pictures left memory behind";
}

TEST(LongRuns, InputScheduledFrameByFrameArrivesAndIsNotHoarded) {
  testing_support::TempDir dir;
  auto owned = std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{});
  platform::HeadlessBackend& backend = *owned;
  platform::Runtime rt(std::move(owned), dir.str());
  rt.Graphics(800, 600, 16, 2);
  rt.canvas().setDrawingEnabled(false);
  const int key = platform::key::kSpace;
  const std::int64_t before = heapInUse();
  // Every frame the key goes down or up for the next one, as a driver playing live does it.
  for (int i = 0; i < kRounds; ++i) {
    const bool down = i % 3 != 0;
    backend.schedule(
        {static_cast<int>(backend.frames()) + 1,
         down ? platform::MovieEvent::Kind::KeyDown : platform::MovieEvent::Kind::KeyUp, key, 0,
         ""});
    rt.Flip();
    ASSERT_EQ(rt.KeyDown(key) != 0, down) << "frame " << backend.frames();
  }
  const std::int64_t after = heapInUse();
  if (before < 0) GTEST_SKIP() << "the allocator does not tell the heap in use";
  // Keeping every event played would hold some 11 MB by now.
  EXPECT_LT(after - before, 1024 * 1024) << "events already played are still held";
}

}  // namespace
