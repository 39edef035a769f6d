#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/movie.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/picture_fit.h"

namespace platform {

namespace {

// A stick must be pushed this far (of 32767) before it counts as a direction.
constexpr int kStickDeadZone = 12000;

int stickDirection(int value) {
  return value < -kStickDeadZone ? -1 : value > kStickDeadZone;
}

// SDL numbers the middle button 2 and the right one 3; the game has right 2 and middle 3.
int gameButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Keys scripted in a movie file (the format of sandkeep-sim's --movie) that SANDKEEP_MOVIE
// names, for driving the real game where no one can type: measuring it on SDL's dummy drivers.
std::vector<MovieEvent> movieFromEnvironment() {
  std::vector<MovieEvent> events;
  const char* path = std::getenv("SANDKEEP_MOVIE");
  if (path == nullptr || *path == '\0') return events;
  std::string why;
  if (readMovieFile(path, events, why) != MovieFile::Read) {
    std::fprintf(stderr, "SANDKEEP_MOVIE cannot be played (%s); the game takes no keys from it.\n",
                 why.c_str());
  }
  return events;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      throw RuntimeError(std::string("its input and clock cannot be set up (") + SDL_GetError() +
                         ")");
    }
    counterStart_ = SDL_GetPerformanceCounter();
    counterHz_ = SDL_GetPerformanceFrequency();
    movie_ = movieFromEnvironment();
    // The display is looked for first of all, so that a machine without one is told so before
    // anything is read or written in the game's folder (a first start would write prefs.ini).
    if (!startVideo()) {
      const std::string why = SDL_GetError();
      SDL_Quit();
      throw RuntimeError("there is no display to open its window on (" + why + ")");
    }
    log_ = FrameLog::fromEnvironment();
  }

  ~SdlBackend() override {
    audio_.reset();  // the mixer closes before SDL goes
    closeController();
    closeDisplay();
    SDL_Quit();
  }

  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool gfxModeExists(int width, int height, int depth) override {
    if (depth > 0 && depth != 16 && depth != 24 && depth != 32) return false;
    if (!startVideo()) return false;
    // The picture is always shown scaled on the desktop: any display at least that large will do.
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(i, &mode) == 0 && mode.w >= width && mode.h >= height) {
        return true;
      }
    }
    return false;
  }

  void openDisplay(int width, int height, DisplayMode mode) override {
    // The reasons read as the end of "cannot start: ...", the message start-up shows.
    if (!startVideo()) {
      throw RuntimeError(std::string("there is no display to open its window on (") +
                         SDL_GetError() + ")");
    }
    closeDisplay();
    width_ = width;
    height_ = height;

    Uint32 flags = 0;
    int windowW = width, windowH = height;
    if (mode == DisplayMode::FullScreen) {
      flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
      // Made as large as the desktop from the start: without a window manager to grow it, a
      // full-screen window would otherwise stay at the picture's size.
      SDL_DisplayMode desktop;
      if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        windowW = desktop.w;
        windowH = desktop.h;
      }
    }
    if (mode == DisplayMode::ScaledWindow) {
      flags = SDL_WINDOW_RESIZABLE;
      scaledWindowSize(windowW, windowH);
    }
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowW, windowH, flags);
    if (window_ == nullptr) {
      throw RuntimeError(std::string("its window cannot be opened (") + SDL_GetError() + ")");
    }

    // Vsync helps only where the monitor runs at the game's own rate; anywhere else it would
    // set the game's speed, so there the pacer alone keeps time.
    SDL_DisplayMode current;
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool vsync = display >= 0 && SDL_GetCurrentDisplayMode(display, &current) == 0 &&
                       current.refresh_rate == FramePacer::kFramesPerSecond;
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      throw RuntimeError(std::string("nothing can be drawn in its window (") + SDL_GetError() +
                         ")");
    }
    // Scaled as fitPicture says (picture_fit.h); the mouse is mapped back to picture pixels.
    makeTexture(width, height);

    SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
    SDL_StartTextInput();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) openController();
    pacer_.restart(nowMicros());
  }

  void setTitle(const std::string& title) override {
    title_ = title;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
  }

  void start(InputState& input) override { playMovie(input); }

  void endFrame(const Surface& front, InputState& input) override {
    present(front);
    const std::int64_t shown = nowMicros();
    sleepUntil(pacer_.endFrame(shown));
    pollEvents(input);
    ++frames_;
    playMovie(input);
    if (log_) {
      log_->frame(frameBegan_, shown);
      frameBegan_ = nowMicros();
    }
  }

  void present(const Surface& front) override {
    if (renderer_ == nullptr || front.w <= 0 || front.h <= 0) return;
    if (front.w != textureW_ || front.h != textureH_) makeTexture(front.w, front.h);
    SDL_UpdateTexture(texture_, nullptr, front.px.data(), front.w * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars beside a scaled picture
    SDL_RenderClear(renderer_);
    const SDL_Rect shown = pictureRect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
  }

  std::int64_t nowMicros() override {
    // Split so that the multiplication cannot overflow however long the game runs.
    const Uint64 ticks = SDL_GetPerformanceCounter() - counterStart_;
    return static_cast<std::int64_t>(ticks / counterHz_ * 1000000 +
                                     ticks % counterHz_ * 1000000 / counterHz_);
  }

  void waitUntil(std::int64_t micros, InputState& input) override {
    const std::int64_t from = nowMicros();
    for (;;) {
      pollEvents(input);  // a window that stops taking events is taken for a hung program
      const std::int64_t now = nowMicros();
      if (now >= micros) {
        if (log_) log_->wait(from, now);
        return;
      }
      sleepUntil(std::min(micros, now + 10000));
    }
  }

  void moveMouse(int x, int y, InputState& input) override {
    if (renderer_ != nullptr) {
      // Aim at the middle of the picture pixel, so that the motion the warp reports converts
      // back to this very pixel.
      double ox = 0, oy = 0;
      pictureToOutput(placement(), width_, height_, x, y, ox, oy);
      const double toWindow = windowPerOutput();
      SDL_WarpMouseInWindow(window_, static_cast<int>(ox * toWindow),
                            static_cast<int>(oy * toWindow));
    }
    input.mouseMove(x, y);
  }

  Audio& audio() override {
    if (!audio_) {
      std::string why;
      audio_ = makeMixerAudio(why, log_.get());
      if (!audio_) {
        std::fprintf(stderr, "No sound device (%s); the game plays silently.\n", why.c_str());
        audio_ = makeVirtualAudio();
      }
    }
    return *audio_;
  }

  void showError(const std::string& message) override {
    std::fprintf(stderr, "%s\n", message.c_str());
    if (startVideo()) {
      const char* title = title_.empty() ? "Error" : title_.c_str();
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message.c_str(), window_);
    }
  }

  void showNotice(const std::string& message) override {
    std::fprintf(stderr, "%s\n", message.c_str());
    if (window_ != nullptr)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title_.c_str(), message.c_str(), window_);
  }

  void setDisplayMode(DisplayMode mode) override {
    if (window_ == nullptr) return;
    if (mode == DisplayMode::FullScreen) {
      // Covering the desktop first, as openDisplay does: without a window manager the window
      // would otherwise keep its size and place.
      SDL_Rect bounds;
      const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
      if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      int w = width_, h = height_;
      if (mode == DisplayMode::ScaledWindow) scaledWindowSize(w, h);
      SDL_SetWindowResizable(window_, mode == DisplayMode::ScaledWindow ? SDL_TRUE : SDL_FALSE);
      SDL_SetWindowSize(window_, w, h);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }

  void setSharpScaling(bool sharp) override { sharp_ = sharp; }

 private:
  // The picture's place in the renderer's output, which is the window's size in pixels.
  Placement placement() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
    return fitPicture(w, h, width_, height_, sharp_);
  }

  // Where present() draws the picture, with the sampling that keeps it sharp at whole-number
  // scales and smooth at any other.
  SDL_Rect pictureRect() {
    const Placement p = placement();
    const bool whole = width_ > 0 && p.w % width_ == 0 && p.h == p.w / width_ * height_;
    const SDL_ScaleMode scale = whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (scale != scaleMode_ && SDL_SetTextureScaleMode(texture_, scale) == 0) scaleMode_ = scale;
    return SDL_Rect{p.x, p.y, p.w, p.h};
  }

  // Window coordinates (of mouse events) per output pixel: 1 except on high-density screens.
  double windowPerOutput() const {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0)
      return 1.0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<double>(ww) / ow : 1.0;
  }

  // The scaled window opens at the largest whole-number scale the desktop has room for.
  void scaledWindowSize(int& w, int& h) const {
    SDL_Rect usable;
    int scale = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && width_ > 0 && height_ > 0)
      scale = std::max(1, std::min(usable.w / width_, usable.h / height_));
    w = width_ * scale;
    h = height_ * scale;
  }

  bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // With no display to be found SDL falls back on a driver that shows nothing: the game would
    // run unseen. Only a player who asks for that driver (measuring, testing) gets it.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen = chosen != nullptr && (SDL_strcasecmp(chosen, "offscreen") == 0 ||
                                              SDL_strcasecmp(chosen, "dummy") == 0);
    if (unseen && (asked == nullptr || *asked == '\0')) {
      const std::string driver = chosen;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("SDL found only its %s driver, which shows nothing", driver.c_str());
      return false;
    }
    return true;
  }

  void makeTexture(int w, int h) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) {
      throw RuntimeError(std::string("the picture of its screen cannot be made (") +
                         SDL_GetError() + ")");
    }
    // The game's pixels carry no alpha; the top byte is zero and must not make them see-through.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureW_ = w;
    textureH_ = h;
    scaleMode_ = SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(texture_, scaleMode_);
  }

  void closeDisplay() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureW_ = textureH_ = 0;
  }

  // The first game controller, or the first plain joystick when none has a controller mapping.
  void openController() {
    closeController();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && pad_ == nullptr; ++i) {
      if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    }
    if (pad_ != nullptr) {
      deviceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
      return;
    }
    for (int i = 0; i < count && stick_ == nullptr; ++i) stick_ = SDL_JoystickOpen(i);
    if (stick_ != nullptr) deviceId_ = SDL_JoystickInstanceID(stick_);
  }

  void closeController() {
    if (pad_ != nullptr) SDL_GameControllerClose(pad_);
    if (stick_ != nullptr) SDL_JoystickClose(stick_);
    pad_ = nullptr;
    stick_ = nullptr;
    deviceId_ = -1;
  }

  bool deviceOpen() const { return pad_ != nullptr || stick_ != nullptr; }

  // The d-pad or hat wins over the stick; either gives -1, 0 or 1 on each axis.
  void readJoystick(InputState& input) {
    int x = 0, y = 0;
    if (pad_ != nullptr) {
      x = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
          SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      y = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
          SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP);
      if (x == 0) x = stickDirection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
      if (y == 0) y = stickDirection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
    } else if (stick_ != nullptr) {
      if (SDL_JoystickNumHats(stick_) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(stick_, 0);
        x = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
        y = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
      }
      if (SDL_JoystickNumAxes(stick_) >= 2) {
        if (x == 0) x = stickDirection(SDL_JoystickGetAxis(stick_, 0));
        if (y == 0) y = stickDirection(SDL_JoystickGetAxis(stick_, 1));
      }
    }
    input.joyAxis(x, y);
    input.padDirection(x, y);
  }

  // The controller's buttons that work the game as keys do (InputState::PadButton).
  static int padButtonOf(int sdlButton) {
    switch (sdlButton) {
      case SDL_CONTROLLER_BUTTON_A:
        return InputState::kPadA;
      case SDL_CONTROLLER_BUTTON_B:
        return InputState::kPadB;
      case SDL_CONTROLLER_BUTTON_START:
        return InputState::kPadStart;
      default:
        return -1;
    }
  }

  void mouseAt(int x, int y, InputState& input) const {
    const double toOutput = 1.0 / windowPerOutput();
    int px = 0, py = 0;
    outputToPicture(placement(), width_, height_, (x + 0.5) * toOutput, (y + 0.5) * toOutput, px,
                    py);
    input.mouseMove(px, py);
  }

  void pollEvents(InputState& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          throw EndProgram{"window closed"};
        case SDL_WINDOWEVENT:
          // Keys let go while another window has the focus would otherwise stay down; play
          // pauses until the player is back.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusLost();
          break;
        case SDL_KEYDOWN: {
          const int code = e.key.keysym.scancode;
          // Alt+Enter and F11 switch the display; neither reaches the game as a key.
          if (input.isDisplayToggle(setOneScancode(code))) {
            if (e.key.repeat == 0) input.requestDisplayToggle();
            break;
          }
          if (e.key.repeat == 0) input.keyDown(setOneScancode(code));
          // Held keys repeat their characters, as typing expects.
          if (const int c = keyCharacter(code)) input.character(c);
          break;
        }
        case SDL_KEYUP:
          input.keyUp(setOneScancode(e.key.keysym.scancode));
          break;
        case SDL_TEXTINPUT:
          forEachLatin1(e.text.text, [&input](int c) { input.character(c); });
          break;
        case SDL_MOUSEMOTION:
          mouseAt(e.motion.x, e.motion.y, input);
          break;
        case SDL_MOUSEBUTTONDOWN:
          mouseAt(e.button.x, e.button.y, input);
          if (const int b = gameButton(e.button.button)) input.mouseDown(b);
          break;
        case SDL_MOUSEBUTTONUP:
          mouseAt(e.button.x, e.button.y, input);
          if (const int b = gameButton(e.button.button)) input.mouseUp(b);
          break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_JOYDEVICEADDED:
          if (!deviceOpen()) openController();
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (deviceOpen() && e.cdevice.which == deviceId_) openController();
          break;
        case SDL_JOYDEVICEREMOVED:
          if (deviceOpen() && e.jdevice.which == deviceId_) openController();
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          if (pad_ != nullptr && e.cbutton.which == deviceId_) {
            input.joyButtonDown(e.cbutton.button + 1);
            input.padButton(padButtonOf(e.cbutton.button), true);
          }
          break;
        case SDL_CONTROLLERBUTTONUP:
          if (pad_ != nullptr && e.cbutton.which == deviceId_)
            input.padButton(padButtonOf(e.cbutton.button), false);
          break;
        case SDL_JOYBUTTONDOWN:
          // A controller reports through its joystick too; only plain joysticks are read here.
          // Their first two buttons choose and go back, as A and B do.
          if (stick_ != nullptr && e.jbutton.which == deviceId_) {
            input.joyButtonDown(e.jbutton.button + 1);
            if (e.jbutton.button < 2) input.padButton(InputState::kPadA + e.jbutton.button, true);
          }
          break;
        case SDL_JOYBUTTONUP:
          if (stick_ != nullptr && e.jbutton.which == deviceId_ && e.jbutton.button < 2)
            input.padButton(InputState::kPadA + e.jbutton.button, false);
          break;
        default:
          break;
      }
    }
    readJoystick(input);
  }

  // The movie's events up to the frame just ended, as if typed.
  void playMovie(InputState& input) {
    while (nextEvent_ < movie_.size() && movie_[nextEvent_].frame <= frames_)
      applyMovieEvent(movie_[nextEvent_++], input);
  }

  // Sleeps most of the way in whole milliseconds, then yields for the last stretch: sleeping
  // overshoots, and a millisecond late is a sixteenth of a frame.
  void sleepUntil(std::int64_t micros) {
    for (;;) {
      const std::int64_t left = micros - nowMicros();
      if (left <= 0) return;
      if (left >= 1500) {
        SDL_Delay(static_cast<Uint32>((left - 500) / 1000));
      } else {
        std::this_thread::yield();
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0;
  int textureH_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool sharp_ = true;
  SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
  std::string title_;
  SDL_GameController* pad_ = nullptr;
  SDL_Joystick* stick_ = nullptr;
  SDL_JoystickID deviceId_ = -1;
  Uint64 counterStart_ = 0;
  Uint64 counterHz_ = 1;
  FramePacer pacer_;
  std::unique_ptr<FrameLog> log_;  // declared before the sound, which writes to it
  std::int64_t frameBegan_ = 0;
  std::vector<MovieEvent> movie_;
  std::size_t nextEvent_ = 0;
  std::int64_t frames_ = 0;  // Flips so far
  std::unique_ptr<Audio> audio_;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace platform
