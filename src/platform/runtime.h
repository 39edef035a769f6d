// The game runtime: every command the game uses to reach the machine, under the names the game
// knows them by. One Runtime is one running program; a backend decides whether it shows a window
// and plays sound (SDL) or runs on a virtual clock with scripted input (headless).
//
// Files, folders and names are the game's: backslash paths, drive letters, names of any case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/strings.h"
#include "platform/types.h"

namespace platform {

// The files of the font the game calls "system", in the game's folder.
inline constexpr const char* kSystemFontBold = "DejaVuSansCondensed-Bold.ttf";
inline constexpr const char* kSystemFontRegular = "DejaVuSansCondensed.ttf";

class Runtime {
 public:
  // `folder` is the host folder that is current when the program starts.
  Runtime(std::unique_ptr<Backend> backend, const std::string& folder);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // ---- Display ----
  void AppTitle(const std::string& title, const std::string& closePrompt = "");
  bool GfxModeExists(int width, int height, int depth);
  // mode 0: the default (full screen), 1 full screen, 2 window, 3 scaled window.
  void Graphics(int width, int height, int depth = 0, int mode = 0);
  // Alt+Enter: full screen to the window last used and back, now. The change is reported to the
  // function given to onDisplayModeChange, for the game to keep it.
  void ToggleDisplay();
  void onDisplayModeChange(std::function<void(DisplayMode)> report) {
    displayModeChanged_ = std::move(report);
  }
  // Whole-number scaling with sharp pixels (the default) or filling the screen; see Backend.
  void SetSharpScaling(bool sharp);
  int GraphicsWidth() const;
  int GraphicsHeight() const;
  void SetBuffer(Buffer b);
  Buffer BackBuffer() const { return {Buffer::kBack, 0}; }
  Buffer FrontBuffer() const { return {Buffer::kFront, 0}; }
  Buffer ImageBuffer(Image img, int frame = 0) const { return {img, frame}; }
  Buffer GraphicsBuffer() const;
  void CopyRect(int sx, int sy, int w, int h, int dx, int dy, Buffer src, Buffer dst);
  // The end of a frame: the back buffer goes on show (or, when the game draws straight onto the
  // front buffer, that picture is shown as it is). One Flip is one tick of the game.
  void Flip(int vwait = 1);
  // False while a headless run draws nothing (Canvas::setDrawingEnabled): every draw does
  // nothing then, and drawing code may leave its draw calls out, keeping only what it counts.
  bool DrawingOn() const { return canvas_.drawingEnabled(); }
  void Cls();
  void ClsColor(int r, int g, int b);
  void Color(int r, int g, int b);
  void GetColor(int x, int y);
  int ColorRed() const;
  int ColorGreen() const;
  int ColorBlue() const;
  void Rect(int x, int y, int w, int h, int solid = 1);
  void Line(int x1, int y1, int x2, int y2);
  void Plot(int x, int y);
  void Viewport(int x, int y, int w, int h);
  void Origin(int x, int y);

  // ---- Images ----
  Image LoadImage(const std::string& path);
  Image LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count);
  Image CreateImage(int w, int h, int frames = 1);
  Image CopyImage(Image img);
  void FreeImage(Image img);
  void MaskImage(Image img, int r, int g, int b);
  void HandleImage(Image img, int x, int y);
  void DrawImage(Image img, int x, int y, int frame = 0);
  void DrawBlock(Image img, int x, int y, int frame = 0);
  void DrawImageRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame = 0);
  void DrawBlockRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame = 0);
  void TileImage(Image img, int x = 0, int y = 0, int frame = 0);
  // Rect(x, y, w, h, 1) then TileImage(img, tx, ty, frame), the same pixels in one pass where
  // the rectangle covers the viewport (a background over a colour).
  void RectAndTileImage(int x, int y, int w, int h, Image img, int tx, int ty, int frame);
  void TileBlock(Image img, int x = 0, int y = 0, int frame = 0);
  int ImageWidth(Image img);
  int ImageHeight(Image img);
  bool ImagesOverlap(Image a, int ax, int ay, Image b, int bx, int by);
  bool ImagesCollide(Image a, int ax, int ay, int aframe, Image b, int bx, int by, int bframe);

  // ---- Text ----
  // "system" is the TrueType font shipped in the game's folder; other names are font files.
  Font LoadFont(const std::string& name, int height = 12, bool bold = false, bool italic = false,
                bool underline = false);
  void FreeFont(Font f);
  void SetFont(Font f);
  void Text(int x, int y, const std::string& s, int centreX = 0, int centreY = 0);
  int StringWidth(const std::string& s);
  int StringHeight(const std::string& s);
  void Locate(int x, int y);
  // Shows the prompt at the text position on the screen, echoes what is typed, returns the
  // line when Enter is pressed.
  std::string Input(const std::string& prompt = "");

  // ---- Sound ----
  Sound LoadSound(const std::string& path);
  void FreeSound(Sound s);
  Channel PlaySound(Sound s);
  // A song started again (after a death, or when it has ended) is not read and checked again:
  // the last song's file is kept.
  Channel PlayMusic(const std::string& path);
  void ChannelVolume(Channel c, float volume);
  void StopChannel(Channel c);
  void PauseChannel(Channel c);
  void ResumeChannel(Channel c);
  bool ChannelPlaying(Channel c);

  // ---- Input ----
  int KeyHit(int scancode);
  bool KeyDown(int scancode);
  void FlushKeys();
  int GetKey();   // the next waiting character, 0 when none
  int WaitKey();  // waits frame by frame for a character
  int MouseX();
  int MouseY();
  int MouseHit(int button);
  // Held now, or pressed in the frame just ended even if already let go: no click is missed.
  bool MouseDown(int button);
  void MoveMouse(int x, int y);
  void FlushMouse();
  int JoyXDir(int port = 0);
  int JoyYDir(int port = 0);
  int JoyHit(int button, int port = 0);
  void EnableDirectInput(int enable);
  // True once after the window lost the focus (never in the headless driver).
  bool FocusLost();

  // ---- Timers ----
  Timer CreateTimer(int hertz);
  int WaitTimer(Timer t);  // ticks since the last wait, at least 1
  void FreeTimer(Timer t);
  void Delay(int millis);
  int Millisecs();

  // ---- Files ----
  File ReadFile(const std::string& path);
  File WriteFile(const std::string& path);
  File OpenFile(const std::string& path);
  void CloseFile(File f);
  int ReadByte(File f);
  void WriteByte(File f, int value);
  int ReadInt(File f);
  void WriteInt(File f, int value);
  std::string ReadLine(File f);
  void WriteLine(File f, const std::string& s);
  bool Eof(File f);
  void SeekFile(File f, int pos);
  int FilePos(File f);
  int FileSize(const std::string& path);
  int FileType(const std::string& path);
  void DeleteFile(const std::string& path);
  int ReadBytes(Bank b, File f, int offset, int count);
  int WriteBytes(Bank b, File f, int offset, int count);

  // ---- Folders ----
  Dir ReadDir(const std::string& path);
  std::string NextFile(Dir d);
  void CloseDir(Dir d);
  std::string CurrentDir();
  void ChangeDir(const std::string& path);
  void CreateDir(const std::string& path);

  // ---- Banks ----
  Bank CreateBank(int size);
  void FreeBank(Bank b);
  int BankSize(Bank b);
  int PeekByte(Bank b, int offset);
  void PokeByte(Bank b, int offset, int value);
  int PeekInt(Bank b, int offset);
  void PokeInt(Bank b, int offset, int value);

  // ---- Numbers ----
  float Rnd(float from, float to);  // uniform, from a seeded generator: runs repeat exactly
  void SeedRnd(std::uint32_t seed);

  // Ends the program (throws EndProgram, which main() catches).
  [[noreturn]] void End();

  // ---- For the program around the game and for tests ----
  Canvas& canvas() { return canvas_; }
  FileSystem& files() { return files_; }
  Banks& banks() { return banks_; }
  InputState& input() { return input_; }
  Backend& backend() { return *backend_; }
  // Reads a whole file through the file layer; false if it cannot be read.
  bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& out);
  // Where "system" and other bundled fonts are looked for: the folder current at start.
  const std::string& startFolder() const { return startFolder_; }
  DisplayMode displayMode() const { return displayMode_; }
  bool displayOpen() const { return displayOpen_; }
  // A log of the files behind every sound and music started, for drivers that trace a run. Off
  // by default, so a long game keeps no list; turning it on or off empties it.
  void logStartedSounds(bool on);
  // The files started since the last call (as they were loaded), in order; the log is emptied.
  std::vector<std::string> takeStartedSounds();

 private:
  struct TimerState {
    int hertz = 0;
    std::int64_t startMicros = 0;
    std::int64_t ticksTaken = 0;
    bool live = false;
  };
  void pump();  // one frame boundary without drawing, for the blocking commands

  std::unique_ptr<Backend> backend_;
  Canvas canvas_;
  FileSystem files_;
  Banks banks_;
  InputState input_;
  std::string startFolder_;
  std::vector<TimerState> timers_;
  std::uint64_t rndState_ = 0x2545F4914F6CDD1Dull;
  int locateX_ = 0;
  int locateY_ = 0;
  DisplayMode displayMode_ = DisplayMode::Window;
  DisplayMode windowMode_ = DisplayMode::Window;  // where Alt+Enter leaves full screen for
  bool displayOpen_ = false;
  std::function<void(DisplayMode)> displayModeChanged_;
  std::vector<std::string> soundFiles_;  // the loaded file of each sound, index = handle - 1
  std::vector<std::string> startedSounds_;
  bool logSounds_ = false;
  std::string songPath_;  // the last song started, read whole and found sound
  std::vector<std::uint8_t> songBytes_;
};

}  // namespace platform
