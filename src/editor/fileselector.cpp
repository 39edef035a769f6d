/*
 * Lets the player pick or type a file name in a modal dialog, and supplies the text drawing,
 * folder listing and line entry behind it. fileselect redraws until a button or key arrives, acts
 * on it once, and repeats until a result is set. grab_files refills g.files at each change of
 * folder, and the rows, the scroll thumb and the clicks all read that shared list from
 * file_pointer on. Frames are drawn into the bufferimg buffer and copied to the back buffer before
 * each flip, so fsinp needs that buffer to be the drawing target already.
 */
#include "editor/fileselector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/game.h"
#include "platform/keys.h"
#include "platform/safewrite.h"

namespace editor {

void show_text8(game::Game& g, int x, int y, const std::string& text, int centrex, int centrey) {
  const int length = static_cast<int>(text.size());
  if (centrex) x -= (length * 8) / 2;
  if (centrey) y -= 4;
  for (int i = 0; i < length; ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    // The font's frames start at the space, so 'A' (65) is frame 33. A skipped character still
    // takes its 8 pixels, because x comes from the index.
    if (code >= 32 && code <= 126) g.rt.DrawImage(g.assets.fsfont, x + 8 * i, y, code - 32);
  }
}

void outl(game::Game& g, int x, int y, int w, int h) {
  g.rt.Color(0, 0, 0);
  g.rt.Rect(x - 1, y - 1, w + 2, h + 2, 1);
  g.rt.Color(255, 255, 255);
  g.rt.Rect(x - 2, y - 2, w + 4, h + 4, 0);
}

namespace {

constexpr int kPanelW = 288;
constexpr int kPanelH = 248;
constexpr int kRows = 16;
constexpr int kTrack = 94;  // the scroll track's height in pixels
// grab_files stops at this many kept entries, which also keeps thumbHeight at 1 pixel or more.
constexpr int kMaxEntries = 1000;
// Limits both the labels and a typed name: 25 characters are 200 pixels, so a label starting at 8
// ends before the size column at 216.
constexpr int kNameLen = 25;

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Compares the way the listing is sorted: on character codes after upper-casing.
bool greaterIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared unsigned, so bytes above 127 sort after the letters instead of turning negative and
    // coming first.
    const auto ca = static_cast<unsigned char>(upper(a[i]));
    const auto cb = static_cast<unsigned char>(upper(b[i]));
    if (ca != cb) return ca > cb;
  }
  return a.size() > b.size();
}

// The part of a name before its first dot, or the whole name without one.
std::string withoutExtension(const std::string& name) {
  return name.substr(0, name.find('.'));
}

// The extension is everything after the first dot, so "a.b.c" has "b.c", and a name without a dot
// is compared whole. The match is exact, letter case included. With the filter "map:lev" the
// passes compare "map" and then "lev"; the pass that finds no further colon is the last.
bool extensionListed(const std::string& name, const std::string& filter) {
  const std::size_t dot = name.find('.');
  const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = filter.find(':', start);
    const std::size_t end = colon == std::string::npos ? filter.size() : colon;
    if (filter.compare(start, end - start, ext) == 0) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

int thumbHeight(int count) {
  // 1504 is kRows * kTrack, so the thumb covers the share of the list on show: 17 entries give 88
  // pixels, 32 give 47, 1000 give 1.
  return count < 17 ? kTrack : 1504 / count;
}

// The screen picture behind the dialog and the drawing buffer to restore, released however the
// dialog ends (the program may end inside it).
struct DialogScope {
  explicit DialogScope(game::Game& game) : g(game), oldBuffer(game.rt.GraphicsBuffer()) {}
  ~DialogScope() {
    if (behind) g.rt.FreeImage(behind);
    g.rt.SetBuffer(oldBuffer);
  }
  // A copy would free the same picture a second time.
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;
  game::Game& g;
  platform::Buffer oldBuffer;
  platform::Image behind = 0;
};

}  // namespace

std::string shorten(const std::string& path) {
  std::string s = path;
  if (!s.empty()) s[0] = upper(s[0]);
  if (s.size() > 34) {
    // The search starts before the closing backslash, so it finds the one in front of the last
    // folder: "c:\documents\projects\levels\castle\" (36 characters) becomes "C:\..\castle\". A
    // last folder that is itself too long is cut at 34.
    const std::size_t cut = s.rfind('\\', s.size() - 2);
    s = s.substr(0, 3) + ".." + (cut == std::string::npos ? s : s.substr(cut));
    if (s.size() > 34) s.resize(34);
  }
  return s;
}

std::string sizetext(int bytes) {
  int v = bytes;
  char unit = 'b';
  // Exactly 1024 stays in the smaller unit, which still fits four digits: 1024 gives "1024b", 1025
  // gives "   1k". The shifts round down, and the largest int ends as "2047m".
  if (v > 1024) {
    v >>= 10;
    unit = 'k';
    if (v > 1024) {
      v >>= 10;
      unit = 'm';
    }
  }
  std::string digits = "    " + std::to_string(v);
  return digits.substr(digits.size() - 4) + unit;
}

int grab_files(game::Game& g, const std::string& folder, const std::string& filter) {
  game::FileList& f = g.files;
  // Emptied before the folder is opened, so one that cannot be read leaves no entries of the
  // previous folder.
  f.file_count = 0;
  f.file_pointer = 0;
  const platform::Dir dir = g.rt.ReadDir(folder);
  if (!dir) return 0;
  while (f.file_count < kMaxEntries) {
    std::string name = g.rt.NextFile(dir);
    if (name.empty()) break;
    // What a write killed half-way left is no level (the next start removes it).
    if (platform::isWriteLeftover(name)) continue;
    const std::string path = folder + name;
    const int type = g.rt.FileType(path);
    // Type 2 is a folder, which passes whatever the filter so that it can still be entered.
    if (type != 2 && !filter.empty() && !extensionListed(name, filter)) continue;
    f.file_list[f.file_count] = std::move(name);
    f.file_type[f.file_count] = type;
    f.file_size[f.file_count] = g.rt.FileSize(path);
    ++f.file_count;
  }
  // Neighbour swaps keep names that differ only in letter case in the order they were read.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < f.file_count; ++i) {
      if (greaterIgnoringCase(f.file_list[i], f.file_list[i + 1])) {
        // Name, type and size are parallel arrays and must move together, or a row would show and
        // open another entry's data.
        std::swap(f.file_list[i], f.file_list[i + 1]);
        std::swap(f.file_type[i], f.file_type[i + 1]);
        std::swap(f.file_size[i], f.file_size[i + 1]);
        swapped = true;
      }
    }
  }
  g.rt.CloseDir(dir);
  return 0;
}

std::string fsinp(game::Game& g, int x, int y, const std::string& text, const std::string& valid,
                  int maxlen, int centrex, int centrey, int upper) {
  const platform::Buffer buffer = g.rt.ImageBuffer(g.assets.bufferimg);
  const int w = g.rt.ImageWidth(g.assets.bufferimg), h = g.rt.ImageHeight(g.assets.bufferimg);
  g.rt.CopyRect(0, 0, w, h, 0, 0, buffer, g.rt.BackBuffer());
  if (centrex) x -= (maxlen * 8) / 2;
  if (centrey) y -= 4;
  std::string s = text;
  std::size_t cursor = s.size();
  // A negative maxlen would become a huge size here, so it counts as 0.
  const auto max = static_cast<std::size_t>(std::max(0, maxlen));
  g.rt.FlushKeys();
  for (;;) {
    g.rt.Color(0, 0, 0);
    g.rt.Rect(x - 2, y - 2, maxlen * 8 + 4, 12, 1);
    g.rt.Color(255, 255, 255);
    g.rt.Rect(x - 2, y - 2, maxlen * 8 + 4, 12, 0);
    show_text8(g, x, y, s.substr(0, max), 0, 0);
    if (cursor < max) g.rt.Rect(x + 8 * static_cast<int>(cursor), y, 8, 8, 0);
    g.rt.CopyRect(0, 0, w, h, 0, 0, buffer, g.rt.BackBuffer());
    g.rt.Flip();
    int k = g.rt.WaitKey();
    if (k == 13) break;
    // Done before the check against `valid`, so with `upper` set `valid` has to hold the capitals.
    if (upper && k >= 'a' && k <= 'z') k -= 32;
    // A starting text longer than maxlen is kept whole though only its first part is drawn;
    // nothing can be inserted until enough has been deleted.
    if (k > 0 && k < 256 && valid.find(static_cast<char>(k)) != std::string::npos &&
        s.size() < max) {
      s.insert(cursor, 1, static_cast<char>(k));
      ++cursor;
    } else if (k == 8 && cursor > 0) {
      s.erase(--cursor, 1);
    } else if (k == 4 && cursor < s.size()) {
      // Code 4 deletes at the cursor, while 8 above deletes before it. Further down, 27 empties
      // the text without leaving the entry, and 31 and 30 move left and right.
      s.erase(cursor, 1);
    } else if (k == 27) {
      s.clear();
      cursor = 0;
    } else if (k == 31 && cursor > 0) {
      --cursor;
    } else if (k == 30 && cursor < s.size()) {
      ++cursor;
    }
  }
  g.rt.FlushKeys();
  return s;
}

std::string fileselect(game::Game& g, const std::string& title, const std::string& name,
                       const std::string& folder, const std::string& filter,
                       const std::string& forcedext, int strip) {
  platform::Runtime& rt = g.rt;
  game::FileList& f = g.files;
  DialogScope scope(g);
  const int sw = rt.GraphicsWidth(), sh = rt.GraphicsHeight();
  scope.behind = rt.CreateImage(sw, sh);
  // Taken from the front buffer, so the dialog stands over what the player was last shown.
  rt.CopyRect(0, 0, sw, sh, 0, 0, rt.FrontBuffer(), rt.ImageBuffer(scope.behind));
  const int dx = (sw - kPanelW) >> 1, dy = (sh - kPanelH) >> 1;
  const platform::Buffer buffer = rt.ImageBuffer(g.assets.bufferimg);
  const int bw = rt.ImageWidth(g.assets.bufferimg), bh = rt.ImageHeight(g.assets.bufferimg);

  std::string current = folder;
  std::string shown = shorten(current);  // the path line changes only with the folder
  std::string chosen = name;
  std::string result;
  grab_files(g, current, filter);
  int thumb = thumbHeight(f.file_count);
  bool dragging = false;
  double dragFrom = 0;
  int dragY = 0;
  auto waitRelease = [&] {
    while (rt.MouseDown(1) || rt.MouseDown(2)) rt.Flip();
  };
  // Enter and Esc answer the dialog while held, or when tapped quicker than a frame; a key still
  // held from the screen before (the Enter that refused an overwrite, or that ended typing a
  // name) answers nothing until it has been let go.
  struct AnswerKey {
    int code;
    bool stale;
  };
  AnswerKey enterKey{platform::key::kEnter, false}, escKey{platform::key::kEsc, false};
  auto forgetEarlierKeys = [&] {
    rt.FlushKeys();
    rt.FlushMouse();
    enterKey.stale = rt.KeyDown(enterKey.code);
    escKey.stale = rt.KeyDown(escKey.code);
  };
  // A hit counts even if the key is already up again. A stale key that is merely held stays silent
  // until one call finds it up.
  auto answered = [&](AnswerKey& k) {
    const bool hit = rt.KeyHit(k.code) > 0;
    const bool down = rt.KeyDown(k.code);
    if (hit || !down) k.stale = false;
    return hit || (down && !k.stale);
  };
  forgetEarlierKeys();
  // Path line, list and thumb all depend on the folder and change together; grab_files also
  // scrolls back to the top.
  auto enter = [&](const std::string& where) {
    current = where;
    shown = shorten(current);
    grab_files(g, current, filter);
    thumb = thumbHeight(f.file_count);
  };

  // An empty result keeps the dialog open, so confirming with no name chosen does nothing. "*"
  // stands for a cancel until the loop ends.
  while (result.empty()) {
    int button = 0;
    bool enterHeld = false, escHeld = false;
    // The body runs at least once per pass, so a held button acts once a frame and a held scroll
    // arrow keeps scrolling.
    do {
      rt.SetBuffer(buffer);
      rt.DrawBlock(scope.behind, 0, 0);
      rt.DrawBlock(g.assets.fselect, dx, dy);
      show_text8(g, dx + 144, dy + 12, title, 1, 0);
      show_text8(g, dx + 8, dy + 56, shown, 0, 0);
      show_text8(g, dx + 8, dy + 208, chosen, 0, 0);
      // Up to 16 entries the thumb fills the track, and the test also keeps the divisor above
      // zero. With 32 entries at pointer 8 the top is 89 + 47 * 8 / 16 = 112 below dy.
      const int top = f.file_count < 17
                          ? dy + 89
                          : dy + 89 + ((kTrack - thumb) * f.file_pointer) / (f.file_count - kRows);
      rt.Color(0, 100, 255);
      rt.Rect(dx + 266, top, 12, thumb, 1);
      for (int i = 0; i < kRows && f.file_pointer + i < f.file_count; ++i) {
        const int e = f.file_pointer + i;
        const bool isFolder = f.file_type[e] == 2;
        const std::string& full = f.file_list[e];
        const std::string label =
            (strip && !isFolder ? withoutExtension(full) : full).substr(0, kNameLen);
        show_text8(g, dx + 8, dy + 72 + 8 * i, label, 0, 0);
        show_text8(g, dx + 216, dy + 72 + 8 * i, isFolder ? "<DIR>" : sizetext(f.file_size[e]), 0,
                   0);
      }
      rt.DrawImage(g.assets.fspointer, rt.MouseX(), rt.MouseY());
      rt.CopyRect(0, 0, bw, bh, 0, 0, buffer, rt.BackBuffer());
      rt.Flip();
      // 1 is left, 2 is right; both together give 3, which ends the wait but matches no action
      // below.
      button = (rt.MouseDown(1) ? 1 : 0) + (rt.MouseDown(2) ? 2 : 0);
      if (dragging && button == 0) dragging = false;
      enterHeld = answered(enterKey);
      escHeld = answered(escKey);
    } while (button == 0 && !enterHeld && !escHeld);

    const int px = rt.MouseX() - dx, py = rt.MouseY() - dy;
    const bool left = button == 1;
    // Zero or negative when everything fits, which makes the down arrow's test fail.
    const int scrollMax = f.file_count - kRows;
    if (left && px > 264 && px < 279 && py > 72 && py < 87 && f.file_pointer > 0) --f.file_pointer;
    if (left && px > 264 && px < 279 && py > 184 && py < 199 && f.file_pointer < scrollMax)
      ++f.file_pointer;
    if (left && f.file_count > kRows && px > 264 && px < 279) {
      const int top = 89 + ((kTrack - thumb) * f.file_pointer) / scrollMax;
      if (py >= top && py < top + thumb) {
        if (!dragging) {
          dragging = true;
          dragFrom = f.file_pointer;
          dragY = py;
        } else if (py != dragY) {
          const double perEntry = static_cast<double>(kTrack - thumb) / scrollMax;
          // Measured from where the drag began, so rounding does not add up from frame to frame.
          // With 32 entries one entry is 47 / 16 = 2.94 pixels, and 10 pixels down from the top
          // gives entry 3.
          const double to = std::nearbyint(dragFrom + (py - dragY) / perEntry);
          f.file_pointer = static_cast<int>(std::clamp(to, 0.0, static_cast<double>(scrollMax)));
        }
      }
    }
    if (dragging && (px < 264 || px > 279 || py < 88 || py > 264)) dragging = false;
    if (left && px > 7 && px < 272 && py > 31 && py < 47) {
      // Each drive button is 16 pixels wide: px 40 gives (40 - 8) / 16 = 2, drive c.
      char letter = static_cast<char>('a' + (px - 8) / 16);
      if (letter == 'b') letter = 'a';  // the second floppy drive is the first one
      enter(std::string(1, letter) + ":\\");
      // Without the wait the same click would read the drive again every frame.
      waitRelease();
    }
    // The right button goes up one folder: "c:\maps\old\" becomes "c:\maps\". Three characters are
    // a drive's root, with nothing above it.
    if (button == 2 && current.size() > 3) {
      const std::size_t cut = current.rfind('\\', current.size() - 2);
      if (cut != std::string::npos) {
        enter(current.substr(0, cut + 1));
      }
      waitRelease();
    }
    if ((left && px > 216 && px < 279 && py > 208 && py < 223) || enterHeld) result = chosen;
    if ((left && px > 216 && px < 279 && py > 224 && py < 239) || escHeld)
      result.assign(1, '*');  // not = "*": GCC 12 warns wrongly in Release
    if (left && px > 7 && px < 200 && py > 207 && py < 215) {
      const std::string typed =
          fsinp(g, dx + 8, dy + 208, chosen, g.shell.valchr, kNameLen, 0, 0, 0);
      // An emptied entry goes back to the dialog with the earlier choice kept; any other text
      // closes it at once.
      if (!typed.empty()) result = typed;
      forgetEarlierKeys();
    }
    if (left && px > 7 && px < 208 && py > 71 && py < 200) {
      // py 72 to 199 covers rows 0 to 15; the test below ignores clicks under the last entry of a
      // short list.
      const int e = (py - 72) / 8 + f.file_pointer;
      if (e < f.file_count) {
        if (f.file_type[e] == 2) {
          rt.ChangeDir(current + f.file_list[e]);
          std::string now = rt.CurrentDir();
          // grab_files joins folder and name directly and the step up skips a closing backslash,
          // so the path must end in one.
          if (now.empty() || now.back() != '\\') now += '\\';
          enter(now);
        } else {
          chosen = strip ? withoutExtension(f.file_list[e]) : f.file_list[e];
        }
      }
      while (rt.MouseDown(1)) rt.Flip();
    }
  }

  if (result == "*") {
    result.clear();
  } else {
    if (!forcedext.empty()) {
      // Replaces everything from the first dot: with "map" forced, "castle" and "castle.old" both
      // become "castle.map".
      const std::size_t dot = result.find('.');
      result = dot == std::string::npos ? result + "." + forcedext
                                        : result.substr(0, dot + 1) + forcedext;
    }
    // Set only for a real choice; load and save then use the returned name in this folder.
    g.shell.filepath = current;
  }
  // The click or key that closed the dialog is not for the editor behind it.
  rt.FlushKeys();
  rt.FlushMouse();
  return result;
}

}  // namespace editor
