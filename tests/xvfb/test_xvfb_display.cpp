// The real SDL backend on a real X server (Xvfb): full screen shows the game's picture at the
// largest whole-number scale with black bars, every game pixel a sharp square, and Alt+Enter
// switches to the window and back while frames go on. The picture shown is a frame dump of the
// real game's main menu; the screen is read back from the X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

bool onPath(const char* program) {
  return testing_support::runCommand(std::string("command -v ") + program + " >/dev/null").code ==
         0;
}

// An X server of its own, with one screen of the given size, for the life of the object. The
// server picks a free display itself and writes its number to a pipe (-displayfd): a number
// chosen here could be one another test's server already holds, and the test would then read
// that server's screen.
class Xvfb {
 public:
  Xvfb(int w, int h) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipefd[0]);
      const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
      const std::string fd = std::to_string(pipefd[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipefd[1]);
    if (pid_ > 0) display_ = readDisplay(pipefd[0]);
    ::close(pipefd[0]);
    for (int i = 0; i < 100 && x_ == nullptr && !display_.empty(); ++i) {
      x_ = XOpenDisplay(display_.c_str());
      if (x_ == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Xvfb() {
    if (x_ != nullptr) XCloseDisplay(x_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return x_ != nullptr; }
  const std::string& name() const { return display_; }

  // The screen's pixel at (x, y) as 0xRRGGBB.
  std::uint32_t pixel(XImage* img, int x, int y) const {
    return static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
  }
  XImage* grab(int w, int h) const {
    XSync(x_, False);
    return XGetImage(x_, DefaultRootWindow(x_), 0, 0, static_cast<unsigned>(w),
                     static_cast<unsigned>(h), AllPlanes, ZPixmap);
  }

 private:
  // The display number the server writes once it listens ("695\n"), as ":695"; "" when it
  // wrote none within 20 seconds or ended first.
  static std::string readDisplay(int fd) {
    std::string digits;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0) return "";
      char c = 0;
      if (::read(fd, &c, 1) != 1) return "";
      if (c == '\n') return digits.empty() ? "" : ":" + digits;
      if (c < '0' || c > '9') return "";
      digits += c;
    }
  }

  std::string display_;
  pid_t pid_ = -1;
  Display* x_ = nullptr;
};

class XvfbDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb"))
      GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it): the display "
                      "tests cannot run";
    // A frame dump of the real game: the main menu, headless.
    testing_support::copyGameFolder(game.path());
    const auto r = testing_support::runCommand(
        testing_support::shellQuoted(SANDKEEP_SIM) + " run --frames 130 --dump-at 120 --dir " +
        testing_support::shellQuoted(game.str()) + " --dump-dir " +
        testing_support::shellQuoted(game.str()));
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(fs::exists(game / "frame-000120.png"));
  }

  // Runs the game's runtime on the X server: the frame dump in full screen, shown for a few
  // frames so the server has drawn it.
  std::unique_ptr<platform::Runtime> fullScreen(const Xvfb& x) {
    ::setenv("DISPLAY", x.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto rt = std::make_unique<platform::Runtime>(platform::makeSdlBackend(), game.str());
    rt->Graphics(800, 600, 16, 1);
    picture = rt->LoadImage("frame-000120.png");
    show(*rt);
    return rt;
  }

  void show(platform::Runtime& rt) {
    for (int i = 0; i < 20; ++i) {
      rt.SetBuffer(rt.BackBuffer());
      rt.DrawBlock(picture, 0, 0);
      rt.Flip();
    }
  }

  // Every game pixel is a scale x scale block of its own colour at (ox, oy), and the rest of the
  // screen is black.
  void expectPicture(const Xvfb& x, int screenW, int screenH, int ox, int oy, int scale) {
    XImage* img = x.grab(screenW, screenH);
    ASSERT_NE(img, nullptr);
    const platform::Surface& want = frame();
    int wrong = 0;
    for (int y = 0; y < screenH && wrong < 5; ++y) {
      for (int sx = 0; sx < screenW && wrong < 5; ++sx) {
        const int px = sx - ox, py = y - oy;
        const bool inside = px >= 0 && py >= 0 && px < 800 * scale && py < 600 * scale;
        const std::uint32_t expected = inside ? want.at(px / scale, py / scale) & 0xFFFFFF : 0;
        const std::uint32_t got = x.pixel(img, sx, y);
        if (got != expected) {
          ADD_FAILURE() << "screen pixel (" << sx << ", " << y << ") is " << std::hex << got
                        << ", not " << expected;
          ++wrong;
        }
      }
    }
    XDestroyImage(img);
  }

  const platform::Surface& frame() {
    if (dump.w == 0) {
      platform::Runtime rt(std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{}),
                           game.str());
      rt.Graphics(800, 600, 16, 2);
      const platform::Image img = rt.LoadImage("frame-000120.png");
      rt.SetBuffer(rt.BackBuffer());
      rt.DrawBlock(img, 0, 0);
      rt.Flip();
      dump = rt.canvas().front();
    }
    return dump;
  }

  void altEnter() {
    for (SDL_Scancode code : {SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN}) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = code;
      e.key.keysym.mod = KMOD_LALT;
      SDL_PushEvent(&e);
    }
    for (SDL_Scancode code : {SDL_SCANCODE_RETURN, SDL_SCANCODE_LALT}) {
      SDL_Event e{};
      e.type = SDL_KEYUP;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
    }
  }

  TempDir game;
  platform::Image picture = 0;
  platform::Surface dump;
};

TEST_F(XvfbDisplay, At1024x768TheFullScreenPictureIsScaleOneWithBlackBars) {
  Xvfb x(1024, 768);
  ASSERT_TRUE(x.up()) << "Xvfb did not start on " << x.name();
  auto rt = fullScreen(x);
  expectPicture(x, 1024, 768, 112, 84, 1);
}

TEST_F(XvfbDisplay, At1600x1200EveryGamePixelIsASharpTwoByTwoBlock) {
  Xvfb x(1600, 1200);
  ASSERT_TRUE(x.up()) << "Xvfb did not start on " << x.name();
  auto rt = fullScreen(x);
  expectPicture(x, 1600, 1200, 0, 0, 2);
}

TEST_F(XvfbDisplay, AltEnterSwitchesToTheWindowAndBackWhileFramesGoOn) {
  Xvfb x(1600, 1200);
  ASSERT_TRUE(x.up()) << "Xvfb did not start on " << x.name();
  auto rt = fullScreen(x);
  std::vector<platform::DisplayMode> reported;
  rt->onDisplayModeChange([&](platform::DisplayMode m) { reported.push_back(m); });

  altEnter();
  show(*rt);
  EXPECT_EQ(rt->displayMode(), platform::DisplayMode::Window);
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // The plain window shows the picture as it is, in the middle of the screen (there is no
  // window manager to place it anywhere else).
  expectPicture(x, 1600, 1200, 400, 300, 1);

  altEnter();
  show(*rt);
  EXPECT_EQ(rt->displayMode(), platform::DisplayMode::FullScreen);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  expectPicture(x, 1600, 1200, 0, 0, 2);
  EXPECT_EQ(reported, (std::vector<platform::DisplayMode>{platform::DisplayMode::Window,
                                                          platform::DisplayMode::FullScreen}));
}

}  // namespace
