// The runtime's core: the display, the frame boundary, input, timers and the blocking commands.
// Drawing, files and sound commands live in runtime_graphics.cpp, runtime_files.cpp and
// runtime_sound.cpp.
#include "platform/runtime.h"

#include <algorithm>
#include <utility>

namespace platform {

Runtime::Runtime(std::unique_ptr<Backend> backend, const std::string& folder)
    : backend_(std::move(backend)), files_(folder), startFolder_(folder) {
  backend_->start(input_);
}

Runtime::~Runtime() = default;

// ---- Display ----

void Runtime::AppTitle(const std::string& title, const std::string& /*closePrompt*/) {
  // Closing the window never asks anything, so the prompt text has no use here.
  backend_->setTitle(title);
}

bool Runtime::GfxModeExists(int width, int height, int depth) {
  return backend_->gfxModeExists(width, height, depth);
}

void Runtime::Graphics(int width, int height, int /*depth*/, int mode) {
  // Every picture is drawn in 32 bits whatever depth was asked for; only the window differs.
  switch (mode) {
    case 2:
      displayMode_ = DisplayMode::Window;
      break;
    case 3:
      displayMode_ = DisplayMode::ScaledWindow;
      break;
    default:
      displayMode_ = DisplayMode::FullScreen;
      break;
  }
  if (displayMode_ != DisplayMode::FullScreen) windowMode_ = displayMode_;
  canvas_.createScreen(width, height);
  canvas_.setBuffer(FrontBuffer());
  backend_->openDisplay(width, height, displayMode_);
  displayOpen_ = true;
}

void Runtime::ToggleDisplay() {
  if (!displayOpen_) return;
  const DisplayMode next =
      displayMode_ == DisplayMode::FullScreen ? windowMode_ : DisplayMode::FullScreen;
  backend_->setDisplayMode(next);
  displayMode_ = next;
  if (next != DisplayMode::FullScreen) windowMode_ = next;
  if (displayModeChanged_) displayModeChanged_(next);
}

void Runtime::SetSharpScaling(bool sharp) {
  backend_->setSharpScaling(sharp);
}

void Runtime::Flip(int /*vwait*/) {
  // While the game draws straight onto the screen, a flip only shows that picture.
  if (!canvas_.drawingOnFront()) canvas_.copyBackToFront();
  pump();
}

void Runtime::pump() {
  input_.newFrame();
  backend_->endFrame(std::as_const(canvas_).front(), input_);
  // An odd number of presses in one frame switches once; an even number comes back.
  if (input_.takeDisplayToggles() % 2 != 0) ToggleDisplay();
}

// ---- Text entry ----

void Runtime::Locate(int x, int y) {
  locateX_ = x;
  locateY_ = y;
}

std::string Runtime::Input(const std::string& prompt) {
  // The line is drawn straight onto the screen at the text position, with everything under it
  // restored on every pass, so the echo never smears whatever picture is showing.
  Surface& screen = canvas_.front();
  const Buffer oldBuffer = canvas_.buffer();
  const int oldOx = canvas_.originX(), oldOy = canvas_.originY();
  const int oldVx = canvas_.viewportX(), oldVy = canvas_.viewportY();
  const int oldVw = canvas_.viewportWidth(), oldVh = canvas_.viewportHeight();
  const int lineH = std::max(1, canvas_.fonts().stringHeight("Xg")) + 2;
  const int top = std::clamp(locateY_, 0, std::max(0, screen.h - 1));
  const int rows = std::min(lineH, screen.h - top);
  const int left = std::clamp(locateX_, 0, std::max(0, screen.w));
  std::vector<std::uint32_t> saved;
  saved.reserve(static_cast<std::size_t>(std::max(rows, 0)) * screen.w);
  for (int y = top; y < top + rows; ++y)
    saved.insert(saved.end(), screen.px.begin() + static_cast<std::ptrdiff_t>(y) * screen.w,
                 screen.px.begin() + static_cast<std::ptrdiff_t>(y + 1) * screen.w);

  canvas_.setBuffer(FrontBuffer());
  canvas_.setOrigin(0, 0);
  canvas_.setViewport(0, 0, screen.w, screen.h);
  auto draw = [&](const std::string& line, bool cursor) {
    std::copy(saved.begin(), saved.end(),
              screen.px.begin() + static_cast<std::ptrdiff_t>(top) * screen.w);
    std::string shown = prompt + line;
    canvas_.text(left, top, shown, false, false);
    if (cursor) {
      const int cx = left + canvas_.fonts().stringWidth(shown);
      canvas_.rect(cx, top, 2, lineH - 2, true);
    }
  };

  std::string line;
  constexpr std::size_t kLongestLine = 255;
  bool done = false;
  while (!done) {
    draw(line, true);
    pump();
    while (input_.hasCharacter() && !done) {
      const int c = input_.takeCharacter();
      if (c == key::kCharEnter) {
        done = true;
      } else if (c == key::kCharBackspace) {
        if (!line.empty()) line.pop_back();
      } else if (c >= 32 && c != 127 && line.size() < kLongestLine) {
        line.push_back(static_cast<char>(c));
      }
    }
  }
  draw(line, false);
  backend_->present(screen);
  locateY_ += lineH;

  canvas_.setBuffer(oldBuffer);
  canvas_.setOrigin(oldOx, oldOy);
  canvas_.setViewport(oldVx, oldVy, oldVw, oldVh);
  return line;
}

// ---- Input ----

int Runtime::KeyHit(int scancode) {
  return input_.takeKeyHits(scancode);
}
bool Runtime::KeyDown(int scancode) {
  return input_.isKeyDown(scancode);
}
bool Runtime::FocusLost() {
  return input_.takeFocusLost();
}

void Runtime::FlushKeys() {
  input_.flushKeys();
}
int Runtime::GetKey() {
  return input_.takeCharacter();
}

int Runtime::WaitKey() {
  // Frame by frame, so a headless run advances its clock and reads its movie while it waits.
  while (!input_.hasCharacter()) pump();
  return input_.takeCharacter();
}

int Runtime::MouseX() {
  return input_.mouseX();
}
int Runtime::MouseY() {
  return input_.mouseY();
}
int Runtime::MouseHit(int button) {
  return input_.takeMouseHits(button);
}
bool Runtime::MouseDown(int button) {
  return input_.isMouseDown(button);
}
void Runtime::MoveMouse(int x, int y) {
  // Like a real pointer, it stays on the screen.
  if (displayOpen_) {
    x = std::clamp(x, 0, std::max(0, canvas_.screenWidth() - 1));
    y = std::clamp(y, 0, std::max(0, canvas_.screenHeight() - 1));
  }
  backend_->moveMouse(x, y, input_);
}
void Runtime::FlushMouse() {
  input_.flushMouse();
}
int Runtime::JoyXDir(int port) {
  return port == 0 ? input_.joyXDir() : 0;
}
int Runtime::JoyYDir(int port) {
  return port == 0 ? input_.joyYDir() : 0;
}
int Runtime::JoyHit(int button, int port) {
  return port == 0 ? input_.takeJoyHits(button) : 0;
}
void Runtime::EnableDirectInput(int /*enable*/) {
  // Input always arrives as the backend's ordinary events; there is no second input layer.
}

// ---- Timers ----

Timer Runtime::CreateTimer(int hertz) {
  if (hertz <= 0) return 0;
  timers_.push_back({hertz, backend_->nowMicros(), 0, true});
  return static_cast<Timer>(timers_.size());
}

int Runtime::WaitTimer(Timer t) {
  if (t < 1 || t > static_cast<int>(timers_.size()) || !timers_[t - 1].live) return 0;
  TimerState& ts = timers_[t - 1];
  // Pictures drawn straight onto the screen between ticks must be seen.
  if (canvas_.drawingOnFront() && displayOpen_) backend_->present(std::as_const(canvas_).front());
  auto ticksAt = [&](std::int64_t now) { return (now - ts.startMicros) * ts.hertz / 1000000; };
  std::int64_t ticks = ticksAt(backend_->nowMicros());
  if (ticks <= ts.ticksTaken) {
    const std::int64_t next = ts.ticksTaken + 1;
    const std::int64_t due = ts.startMicros + (next * 1000000 + ts.hertz - 1) / ts.hertz;
    backend_->waitUntil(due, input_);
    ticks = std::max(ticksAt(backend_->nowMicros()), next);
  }
  const int passed = static_cast<int>(std::min<std::int64_t>(ticks - ts.ticksTaken, 1 << 30));
  ts.ticksTaken = ticks;
  return passed;
}

void Runtime::FreeTimer(Timer t) {
  if (t >= 1 && t <= static_cast<int>(timers_.size())) timers_[t - 1].live = false;
}

void Runtime::Delay(int millis) {
  if (canvas_.drawingOnFront() && displayOpen_) backend_->present(std::as_const(canvas_).front());
  if (millis > 0)
    backend_->waitUntil(backend_->nowMicros() + static_cast<std::int64_t>(millis) * 1000, input_);
}

int Runtime::Millisecs() {
  return static_cast<int>(backend_->nowMicros() / 1000);
}

// ---- Numbers ----

float Runtime::Rnd(float from, float to) {
  // xorshift64*: a small, fast generator whose sequence is the same on every run and machine.
  rndState_ ^= rndState_ >> 12;
  rndState_ ^= rndState_ << 25;
  rndState_ ^= rndState_ >> 27;
  const std::uint64_t r = rndState_ * 0x2545F4914F6CDD1Dull;
  const double unit = static_cast<double>(r >> 11) / static_cast<double>(1ull << 53);
  return static_cast<float>(from + (to - from) * unit);
}

void Runtime::SeedRnd(std::uint32_t seed) {
  rndState_ = 0x9E3779B97F4A7C15ull ^ seed;
  if (rndState_ == 0) rndState_ = 1;
}

void Runtime::End() {
  throw EndProgram{"End"};
}

bool Runtime::readFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
  return files_.readAll(path, out);
}

}  // namespace platform
