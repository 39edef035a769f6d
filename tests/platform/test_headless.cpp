// The headless backend: movies, the virtual clock, frame limits and scripted input.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/testgame.h"

namespace {
using platform::MovieEvent;
namespace key = platform::key;

// Checks the movie parser on its own, then drives a Runtime with scripted input and virtual time
// and compares the outcome with exact numbers. Most of these tests build a Rig, which sends its
// movie text through this function into the backend's options. Flip, WaitKey, WaitTimer and Delay
// then move time forward, and the state is read back through the Runtime. Frame counts come from
// the backend itself, because timer waits and delays move the clock without counting as frames. A
// refused movie is reported here as a non-fatal failure, so the test carries on.
std::vector<MovieEvent> parse(const std::string& text) {
  std::vector<MovieEvent> events;
  std::string why;
  EXPECT_TRUE(platform::parseMovie(text, events, why)) << why;
  return events;
}

// A runtime on a headless backend with an open 800 x 600 window and the given movie.
struct Rig {
  explicit Rig(const std::string& movie = "", std::optional<std::int64_t> limit = std::nullopt) {
    platform::HeadlessOptions o;
    o.movie = parse(movie);
    o.frameLimit = limit;
    // The raw pointer has to be taken before the move below, which leaves b empty.
    auto b = std::make_unique<platform::HeadlessBackend>(std::move(o));
    backend = b.get();
    rt = std::make_unique<platform::Runtime>(std::move(b), dir.str());
    rt->Graphics(800, 600, 16, 2);
  }
  // Declared before rt, so it is ready when the runtime is given its path and is destroyed after
  // the runtime.
  testing_support::TempDir dir;
  // Not owned: the backend was handed to the runtime, so use this only while rt is alive.
  platform::HeadlessBackend* backend;
  std::unique_ptr<platform::Runtime> rt;
};

TEST(Movie, KeyNamesAndNumbers) {
  struct Case {
    const char* name;
    int code;
  };
  // Letter case is ignored, as F10 shows. A number stands for the key code itself ("57" gives 57),
  // but a single digit names the key with that digit, so "1" gives 2. The result 0 means no such
  // key, also for a number out of range such as 300. Codes are not contiguous: f10 is 68 but f11
  // is 87.
  for (const Case& c :
       {Case{"esc", 1},     Case{"enter", 28},     Case{"kpenter", 156}, Case{"space", 57},
        Case{"left", 203},  Case{"right", 205},    Case{"up", 200},      Case{"down", 208},
        Case{"f1", 59},     Case{"F10", 68},       Case{"a", 30},        Case{"q", 16},
        Case{"z", 44},      Case{"m", 50},         Case{"1", 2},         Case{"9", 10},
        Case{"0", 11},      Case{"minus", 12},     Case{"equals", 13},   Case{"kpminus", 74},
        Case{"kpplus", 78}, Case{"backspace", 14}, Case{"delete", 211},  Case{"57", 57},
        Case{"f11", 87},    Case{"nosuchkey", 0},  Case{"300", 0},       Case{"f13", 0}})
    EXPECT_EQ(platform::movieKeyCode(c.name), c.code) << c.name;
}

TEST(Movie, HitsAndClicksBecomePressAndRelease) {
  // The lines are out of frame order on purpose, since the result must be sorted by frame. Five
  // commands give seven events, because the hit and the click each add a release one frame later.
  const auto e = parse(
      "# a comment\n"
      "10 hit space   # trailing comment\n"
      "\n"
      "3 mouse 100 200\r\n"
      "3 click 2\n"
      "12 type hello # world\\n\n"
      "11 down 203\n");
  // Fatal on a wrong count, as the indexing below would otherwise run past the end.
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].frame, 3);
  EXPECT_EQ(e[0].kind, MovieEvent::Kind::Mouse);
  EXPECT_EQ(e[0].a, 100);
  EXPECT_EQ(e[0].b, 200);
  EXPECT_EQ(e[1].kind, MovieEvent::Kind::MouseDown);
  EXPECT_EQ(e[2].kind, MovieEvent::Kind::MouseUp);
  EXPECT_EQ(e[2].frame, 4);
  EXPECT_EQ(e[3].kind, MovieEvent::Kind::KeyDown);
  EXPECT_EQ(e[3].frame, 10);
  EXPECT_EQ(e[4].kind, MovieEvent::Kind::KeyUp);
  EXPECT_EQ(e[4].frame, 11);
  EXPECT_EQ(e[5].a, key::kLeft);  // the same frame keeps file order
  EXPECT_EQ(e[6].kind, MovieEvent::Kind::Type);
  EXPECT_EQ(e[6].text, "hello # world\r");  // a typed text keeps its '#'; \n is Enter
}

TEST(Movie, BadLinesAreRefusedWithTheirNumber) {
  // The last two fail because the release belongs one frame later, and 2147483647 is already the
  // largest 32-bit int.
  for (const char* text :
       {"x hit a", "-1 hit a", "5", "5 press a", "5 hit", "5 hit nokey", "5 mouse 1", "5 mouse a b",
        "5 click 4", "5 down a b", "2147483647 hit a", "2147483647 click 1"}) {
    std::vector<MovieEvent> events;
    std::string why;
    EXPECT_FALSE(platform::parseMovie(std::string("1 hit a\n") + text, events, why)) << text;
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  }
}

TEST(HeadlessClock, FramesAdvanceSixtyTimesASecondWithoutDrift) {
  Rig r;
  EXPECT_EQ(r.rt->Millisecs(), 0);
  // A frame lasts 16.67 ms, so adding a rounded step would drift: 60 steps of 16 ms give 960, not
  // 1000.
  for (int i = 0; i < 60; ++i) r.rt->Flip();
  EXPECT_EQ(r.rt->Millisecs(), 1000);
  for (int i = 0; i < 6000; ++i) r.rt->Flip();
  EXPECT_EQ(r.rt->Millisecs(), 101000);
  EXPECT_EQ(r.backend->frames(), 6060);
}

TEST(HeadlessClock, TimersAndDelaysMoveTheClockButAreNoFrames) {
  Rig r;
  const platform::Timer t = r.rt->CreateTimer(120);
  int ticks = 0;
  // Each wait moves the clock to the next tick by itself; 12 ticks at 120 per second make 100 ms.
  for (int i = 0; i < 12; ++i) ticks += r.rt->WaitTimer(t);
  EXPECT_EQ(ticks, 12);
  EXPECT_EQ(r.rt->Millisecs(), 100);
  r.rt->Delay(200);
  EXPECT_EQ(r.rt->Millisecs(), 300);
  EXPECT_EQ(r.backend->frames(), 0);
  // A wait after time has passed reports every tick missed since the last one, at once: the
  // delay and six frames take the clock to 400 ms, tick 48.
  for (int i = 0; i < 6; ++i) r.rt->Flip();
  EXPECT_EQ(r.rt->Millisecs(), 400);
  EXPECT_EQ(r.rt->WaitTimer(t), 48 - 12);
  r.rt->FreeTimer(t);
  // A freed timer reports no ticks, and a rate of 0 gives 0 in place of a timer.
  EXPECT_EQ(r.rt->WaitTimer(t), 0);
  EXPECT_EQ(r.rt->CreateTimer(0), 0);
}

TEST(HeadlessClock, FrameLimitEndsTheProgramAtThatFrame) {
  Rig r("", 5);
  int flips = 0;
  // The fifth flip counts its frame and then throws, so the increment after it is skipped: 4 flips
  // return, 5 frames are counted.
  try {
    for (;;) {
      r.rt->Flip();
      ++flips;
    }
  } catch (const platform::EndProgram& e) {
    EXPECT_EQ(e.reason, "frame limit");
  }
  EXPECT_EQ(flips, 4);
  EXPECT_EQ(r.backend->frames(), 5);
}

TEST(HeadlessInput, HitsAreCountedUntilReadAndReadingConsumesThem) {
  Rig r("0 down space\n1 up space\n2 down space\n2 up space\n2 down space\n5 down a\n");
  EXPECT_TRUE(r.rt->KeyDown(key::kSpace));  // frame-0 events are there before any flip
  r.rt->Flip();
  EXPECT_FALSE(r.rt->KeyDown(key::kSpace));
  r.rt->Flip();
  // Presses at frames 0, 2 and 2 add up to 3, although two of them fall within a single frame.
  EXPECT_EQ(r.rt->KeyHit(key::kSpace), 3);
  EXPECT_EQ(r.rt->KeyHit(key::kSpace), 0);
  EXPECT_TRUE(r.rt->KeyDown(key::kSpace));
  for (int i = 0; i < 3; ++i) r.rt->Flip();
  EXPECT_TRUE(r.rt->KeyDown(key::kA));
  r.rt->FlushKeys();
  EXPECT_EQ(r.rt->KeyHit(key::kA), 0);
  EXPECT_TRUE(r.rt->KeyDown(key::kA));  // flushing forgets hits, not keys held down
}

TEST(HeadlessInput, MouseMovesAndButtons) {
  // The position is clamped to the 800 x 600 window, so 900 becomes 799 and -5 becomes 0. The
  // click releases button 1 at frame 3, while button 2 stays down.
  Rig r("1 mouse 900 -5\n2 click 1\n2 mousedown 2\n");
  r.rt->Flip();
  EXPECT_EQ(r.rt->MouseX(), 799);
  EXPECT_EQ(r.rt->MouseY(), 0);
  r.rt->Flip();
  EXPECT_TRUE(r.rt->MouseDown(1));
  EXPECT_TRUE(r.rt->MouseDown(2));
  r.rt->Flip();
  EXPECT_FALSE(r.rt->MouseDown(1));
  // The hit outlives the release until it is read.
  EXPECT_EQ(r.rt->MouseHit(1), 1);
  EXPECT_EQ(r.rt->MouseHit(1), 0);
  r.rt->MoveMouse(405, 355);
  EXPECT_EQ(r.rt->MouseX(), 405);
  EXPECT_EQ(r.rt->MouseY(), 355);
  r.rt->MoveMouse(-75, 900);  // a pointer never leaves the screen
  EXPECT_EQ(r.rt->MouseX(), 0);
  EXPECT_EQ(r.rt->MouseY(), 599);
}

TEST(HeadlessInput, WaitKeyWaitsFrameByFrameForCharacters) {
  Rig r(
      "3 type ab\n5 hit delete\n6 hit right\n7 hit left\n8 hit enter\n9 hit backspace\n"
      "10 hit esc\n11 hit q\n");
  // Waiting runs frames until a character arrives, here at frame 3. The 'b' typed in that same
  // frame stays queued for the next call.
  EXPECT_EQ(r.rt->WaitKey(), 'a');
  EXPECT_EQ(r.backend->frames(), 3);
  EXPECT_EQ(r.rt->WaitKey(), 'b');
  for (int expected : {key::kCharDelete, key::kCharRight, key::kCharLeft, key::kCharEnter,
                       key::kCharBackspace, key::kCharEsc, int('q')})
    EXPECT_EQ(r.rt->WaitKey(), expected);
  EXPECT_EQ(r.backend->frames(), 11);
  EXPECT_EQ(r.rt->GetKey(), 0);
}

TEST(HeadlessInput, WaitKeyNeverHangsPastTheFrameLimit) {
  Rig r("", 30);
  EXPECT_THROW(r.rt->WaitKey(), platform::EndProgram);
  EXPECT_EQ(r.backend->frames(), 30);
}

TEST(Runtime, FlipShowsTheBackBufferOrTheScreenBeingDrawnOn) {
  Rig r;
  r.rt->SetBuffer(r.rt->BackBuffer());
  r.rt->Color(10, 20, 30);
  r.rt->Rect(0, 0, 800, 600, 1);
  r.rt->Flip();
  EXPECT_EQ(r.rt->canvas().front().at(400, 300), platform::rgb(10, 20, 30));
  // Drawing straight on the screen: a flip leaves that picture on show.
  r.rt->SetBuffer(r.rt->FrontBuffer());
  r.rt->Color(200, 0, 0);
  r.rt->Rect(0, 0, 10, 10, 1);
  r.rt->Flip();
  // The small red square must survive the flip; showing the back buffer instead would bring the
  // first colour back here.
  EXPECT_EQ(r.rt->canvas().front().at(5, 5), platform::rgb(200, 0, 0));
  EXPECT_EQ(r.rt->canvas().front().at(400, 300), platform::rgb(10, 20, 30));
}

TEST(Runtime, InputEchoesALineAndReturnsItOnEnter) {
  // Backspace takes the x off "abx", then c and Enter complete "abc".
  Rig r("2 type abx\n3 hit backspace\n4 type c\\n\n");
  const std::string font = std::string(SANDKEEP_GAME_DIR) + "/" + platform::kSystemFontBold;
  // The runtime works in the temporary directory, so the font is copied there before it is loaded.
  testing_support::writeBytes(r.dir / platform::kSystemFontBold, testing_support::readBytes(font));
  r.rt->SetFont(r.rt->LoadFont("system", 14, true));
  r.rt->Origin(16, 0);
  r.rt->Viewport(16, 0, 768, 600);
  r.rt->Locate(90, 552);
  EXPECT_EQ(r.rt->Input("Delete? "), "abc");
  // The line is drawn on the screen where the text position says, outside any frame or clip.
  bool inked = false;
  // Any pixel that isn't black counts as ink, so the check doesn't depend on glyph shapes.
  for (int y = 552; y < 568; ++y)
    for (int x = 90; x < 200; ++x) inked = inked || r.rt->canvas().front().at(x, y) != 0;
  EXPECT_TRUE(inked);
  EXPECT_EQ(r.rt->canvas().front().at(400, 100), 0u);
  EXPECT_EQ(r.rt->canvas().originX(), 16);  // the game's frame comes back afterwards
  EXPECT_EQ(r.rt->canvas().viewportX(), 16);
}

TEST(Runtime, RndRepeatsAcrossRunsAndStaysInRange) {
  Rig a, b;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.rt->Rnd(0, 1000);
    // Exact float equality is intended: two fresh runtimes must produce the same sequence, draw by
    // draw.
    EXPECT_EQ(x, b.rt->Rnd(0, 1000));
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 1000.0f);
  }
  a.rt->SeedRnd(7);
  b.rt->SeedRnd(7);
  EXPECT_EQ(a.rt->Rnd(-5, 5), b.rt->Rnd(-5, 5));
}

TEST(Runtime, EndThrowsToTheProgramAroundTheGame) {
  Rig r;
  // Ending is an exception of the same type as the frame limit's, so one handler covers both.
  EXPECT_THROW(r.rt->End(), platform::EndProgram);
}

}  // namespace
