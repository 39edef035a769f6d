/*
 * Turns a stage into editable text and back, keeping both directions on the same tables of tile
 * characters, kind names and usual frames. parselevel cuts the text into lines and hands them to
 * readroom or readline, which fill a Source with the stage and the line number behind each record.
 * The first mistake is thrown by fail and ends the reading in parselevel's catch. Once the text
 * has been read, a Checker lays the rooms into one grid and adds warnings that do not stop the
 * load. formatlevel goes the other way and leaves out values the reader would work out for itself.
 */
#include "leveltext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

namespace levelc {
namespace {

using data::StageFile;
using data::StageRoom;

// One character per tile code in a room's grid; '?' stands for any other code, which a `code`
// line after the grid then gives.
struct Glyph {
  char ch;
  int code;
};
// Searched by code when writing and by character when reading, so both columns must stay free of
// duplicates, and '?' must not appear here. The error text in readroom lists these characters by
// hand and has to follow a change.
constexpr std::array<Glyph, 7> kLegend{{{'.', data::kEmpty},
                                        {'#', data::kUnbreakable},
                                        {'=', data::kBreakable},
                                        {'[', data::kLadder},
                                        {']', data::kLadderRight},
                                        {'{', data::kTwoPassLadder},
                                        {'~', data::kHiddenSolid}}};
constexpr char kOtherCode = '?';

// No value means the tile has no character of its own: roomtext then draws '?' and adds a code
// line, and readroom accepts a code line only for such codes.
std::optional<char> glyphof(int code) {
  for (const Glyph& g : kLegend)
    if (g.code == code) return g.ch;
  return std::nullopt;
}
// '?' gives no value either, just like a wrong character, so readroom has to test for '?' before
// it treats a missing code as an error.
std::optional<int> codeof(char ch) {
  for (const Glyph& g : kLegend)
    if (g.ch == ch) return g.code;
  return std::nullopt;
}

// In the kind tables the position is the kind number stored in the stage, so moving a name changes
// what existing stages mean. The trap positions are also the case numbers in trapframe and
// Checker::trap.
constexpr std::array<std::string_view, 4> kEnemyKinds{"stupid", "smart", "rolling", "jumping"};
// Runs parallel to kEnemyKinds: "rolling" is kind 2 and gets frame 26.
constexpr std::array<int, 4> kEnemyFrames{22, 24, 26, 14};  // as the editor places them
constexpr std::array<std::string_view, 8> kTrapKinds{
    "wall", "floor", "stone", "ladder", "door1-rtl", "door1-ltr", "door2-rtl", "door2-ltr"};
constexpr std::array<std::string_view, 7> kItemKinds{"knife",   "boomerang", "drill", "hammer",
                                                     "pickaxe", "scoop",     "gold"};
constexpr std::array<std::string_view, 2> kDecorationKinds{"shrine", "eye"};
// The position of "gold" in kItemKinds; the checker counts items of this kind against the number
// on the exit line.
constexpr int kGold = 6;

// The frame the editor gives a record of this kind, when it gives one.
std::optional<int> enemyframe(int kind) {
  // The range test comes first because a kind may be written as a bare number beyond the table.
  // Such a kind has no usual frame, and the reader then demands a frame field.
  if (kind < 0 || kind >= static_cast<int>(kEnemyFrames.size())) return std::nullopt;
  return kEnemyFrames[static_cast<std::size_t>(kind)];
}
std::optional<int> itemframe(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kItemKinds.size())) return std::nullopt;
  // Each kind starts eight frames after the one before: knife 0, boomerang 8, gold 48.
  return kind * 8;
}
// Kinds 0 to 3 have the fixed frames 23 to 26, while a door's frame depends on its length. For
// lengths 3, 4 and 5, kind 4 gives 0, 4, 8, kind 5 gives 3, 7, 11, kind 6 gives 12, 16, 20 and
// kind 7 gives 15, 19, 23.
std::optional<int> trapframe(int kind, int length) {
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
      return kind + 23;
    case 4:
      // The mask keeps the frame in 0 to 255, the range number() accepts, even for odd lengths:
      // length 0 gives -12, which becomes 244.
      return (length * 4 - 12) & 0xFF;
    case 5:
      return (length * 4 - 9) & 0xFF;
    case 6:
      return (length * 4) & 0xFF;
    case 7:
      return (length * 4 + 3) & 0xFF;
    default:
      return std::nullopt;
  }
}

// A kind outside the table is written as its number, which kindof reads back, so an unknown kind
// survives a round trip through the text.
template <std::size_t N>
std::string kindname(const std::array<std::string_view, N>& names, int kind) {
  if (kind >= 0 && kind < static_cast<int>(N))
    return std::string(names[static_cast<std::size_t>(kind)]);
  return std::to_string(kind);
}

// ---- Writing ----

std::string place(int roomx, int roomy, int x, int y) {
  // The leading space lets the piece be joined straight onto the kind name, or onto "player" and
  // "exit".
  return " room " + std::to_string(roomx) + " " + std::to_string(roomy) + " at " +
         std::to_string(x) + " " + std::to_string(y);
}
// Writes nothing when the value equals the one the reader fills in by itself. Without a usual
// value the field is written out, which matches the reader's demand for a frame on unknown kinds.
std::string optional(const char* name, int value, std::optional<int> usual) {
  if (usual && *usual == value) return "";
  return std::string(" ") + name + " " + std::to_string(value);
}

std::string roomtext(const StageRoom& r) {
  std::string t = "room " + std::to_string(r.col) + " " + std::to_string(r.row) + "\n";
  // Collected apart from the grid and appended after it, because readroom takes the lines straight
  // after the heading as tile rows and looks for code lines only once the grid is complete.
  std::string codes;
  for (int ty = 0; ty < data::kRoomRows; ++ty) {
    for (int tx = 0; tx < data::kRoomCols; ++tx) {
      const int code = r.tile(tx, ty);
      const std::optional<char> g = glyphof(code);
      t.push_back(g ? *g : kOtherCode);
      if (!g)
        codes += "code " + std::to_string(tx) + " " + std::to_string(ty) + " " +
                 std::to_string(code) + "\n";
    }
    t.push_back('\n');
  }
  return t + codes;
}

// ---- Reading ----

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Carries the line and message of the first mistake up to parselevel. It does not derive from
// std::exception, so a handler for that type would not catch it.
struct Failed {
  Note note;
};

// Being marked noreturn, it lets callers go on without a dummy return or an else branch, as kindof
// does at its end.
[[noreturn]] void fail(int line, const std::string& text) {
  throw Failed{Note{line, text}};
}

int number(int line, const std::string& s, const char* what) {
  // At most three digits keeps std::stoi from overflowing. Signs, spaces and empty words are
  // refused here, leading zeros pass, and 256 to 999 are caught by the range test below.
  const bool digits = !s.empty() && s.size() <= 3 &&
                      std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int v = digits ? std::stoi(s) : -1;
  if (v < 0 || v > 255)
    fail(line, std::string(what) + " must be a number from 0 to 255, not '" + s + "'");
  return v;
}

// Names are tried first, then a word starting with a digit is read as a number. The number is not
// held to the table, so "enemy 9" yields kind 9 here and the caller decides whether it needs a
// frame.
template <std::size_t N>
int kindof(int line, const std::string& s, const std::array<std::string_view, N>& names,
           const char* what) {
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<int>(i);
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') return number(line, s, what);
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  fail(line, "'" + s + "' is no " + what + " (" + list + ", or a number)");
}

// The named fields of an object line after its keyword and kind: "room RX RY", "at X Y" and the
// one-number fields, in any order, each at most once.
class Fields {
 public:
  // Walks the words from index `from`, which is 2 after a keyword and kind and 1 for player and
  // exit lines. Names are checked against `allowed` before their numbers are read, so after
  // construction values_ holds only known fields with the right count of numbers.
  Fields(int line, const std::vector<std::string>& w, std::size_t from,
         std::initializer_list<std::string_view> allowed)
      : line_(line) {
    for (std::size_t i = from; i < w.size();) {
      const std::string& name = w[i];
      if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        fail(line, "'" + name + "' is not a field of " + w[0] + " (fields: " + list + ")");
      }
      const std::size_t n = (name == "room" || name == "at") ? 2 : 1;
      if (values_.count(name)) fail(line, "'" + name + "' is given twice");
      // The last number sits at i + n and must exist. In "player room 1" the field starts at 1 and
      // needs two numbers, so 1 + 2 reaches the size 3 and the line is refused.
      if (i + n >= w.size())
        fail(line, "'" + name + "' needs " + (n == 1 ? std::string("a number") : "two numbers"));
      std::vector<int> v;
      const std::string what = "'" + name + "'";
      for (std::size_t k = 1; k <= n; ++k) v.push_back(number(line, w[i + k], what.c_str()));
      values_[name] = v;
      // Steps over the name and its numbers to the next field name.
      i += n + 1;
    }
  }
  bool has(const std::string& name) const { return values_.count(name) != 0; }
  // Fails on the object's line when the field is missing, which is how required fields are
  // enforced. The index is not checked: only "room" and "at" have a second number.
  int get(const std::string& name, int index = 0) const {
    auto it = values_.find(name);
    if (it == values_.end()) fail(line_, "'" + name + "' is missing");
    return it->second[static_cast<std::size_t>(index)];
  }
  // For optional fields: the fallback is used only when the whole field is absent.
  int get(const std::string& name, int index, int fallback) const {
    return has(name) ? get(name, index) : fallback;
  }

 private:
  int line_;
  std::map<std::string, std::vector<int>> values_;
};

// The stage being built plus the line each part came from. Every list of lines grows together with
// its list of records, and the Checker relies on that when it uses one index for both.
struct Source {
  StageFile stage;
  std::vector<int> roomlines;  // the line of each room, for messages
  // The lines records came from, in list order, for warnings.
  std::vector<int> enemylines, traplines, itemlines, decorationlines;
  // Lines count from 1, so 0 means not seen yet; the checks for a second line and for a missing
  // theme or background depend on it.
  int playerline = 0, exitline = 0, themeline = 0, backgroundline = 0, headerline = 0;
};

// Called with the size before the new record is added, so a list can reach kMaxStageCount but not
// pass it.
void limit(int line, std::size_t count, const char* what) {
  if (count >= static_cast<std::size_t>(data::kMaxStageCount))
    fail(line, std::string("a stage holds at most 255 ") + what);
}

// Reads a whole room, starting with `i` on its heading. It moves the caller's index along and
// leaves it on the last line it used, so the loop in parselevel carries on with the next one. The
// room joins the stage only after every check has passed.
void readroom(Source& src, const std::vector<std::string>& lines, std::size_t& i,
              const std::vector<std::string>& w, int line) {
  if (w.size() != 3) fail(line, "a room line is 'room COLUMN ROW'");
  StageRoom r;
  r.col = number(line, w[1], "the room column");
  r.row = number(line, w[2], "the room row");
  if (r.col >= data::kRoomsAcross || r.row >= data::kRoomsDown)
    fail(line, "room " + w[1] + " " + w[2] + " lies outside the 6 x 6 rooms (0 to 5 each way)");
  for (std::size_t k = 0; k < src.stage.rooms.size(); ++k)
    if (src.stage.rooms[k].col == r.col && src.stage.rooms[k].row == r.row)
      fail(line, "room " + w[1] + " " + w[2] + " is given twice (first on line " +
                     std::to_string(src.roomlines[k]) + ")");
  limit(line, src.stage.rooms.size(), "rooms");
  std::vector<bool> other(data::kRoomTiles, false);  // cells drawn '?'
  for (int ty = 0; ty < data::kRoomRows; ++ty) {
    ++i;
    // Messages count lines from 1 while `i` counts from 0. If the text runs out, `at` is one past
    // the end, so the error below uses at - 1, the last line.
    const int at = static_cast<int>(i) + 1;
    if (i >= lines.size())
      fail(at - 1,
           "room " + w[1] + " " + w[2] + " ends after " + std::to_string(ty) + " of its 24 rows");
    const std::string& row = lines[i];
    // The raw line is measured, not its words, so a blank line or a trailing space inside the grid
    // is an error. The carriage return of a Windows line ending has already been removed by
    // parselevel.
    if (row.size() != static_cast<std::size_t>(data::kRoomCols))
      fail(at, "row " + std::to_string(ty) + " of room " + w[1] + " " + w[2] +
                   " must be 32 tile characters, this line has " + std::to_string(row.size()));
    for (int tx = 0; tx < data::kRoomCols; ++tx) {
      const char ch = row[static_cast<std::size_t>(tx)];
      const auto code = codeof(ch);
      // Cells are numbered row by row: with 32 columns, column 5 of row 2 is cell 69.
      const auto cell = static_cast<std::size_t>(ty * data::kRoomCols + tx);
      if (ch == kOtherCode) {
        other[cell] = true;
      } else if (!code) {
        fail(at, "column " + std::to_string(tx) + " holds '" + std::string(1, ch) +
                     "', which is no tile (. # = [ ] { ~, or ? with a code line)");
      } else {
        r.tiles[cell] = static_cast<std::uint8_t>(*code);
      }
    }
  }
  // Code lines for the '?' cells follow the grid.
  std::vector<bool> given(data::kRoomTiles, false);
  // Looks one line ahead and advances only for a code line, so other lines stay for the caller. A
  // blank line ends the block too, and a code line after it reaches readline, which refuses it.
  while (i + 1 < lines.size()) {
    const std::vector<std::string> cw = words(lines[i + 1]);
    if (cw.empty() || cw[0] != "code") break;
    ++i;
    const int at = static_cast<int>(i) + 1;
    if (cw.size() != 4) fail(at, "a code line is 'code COLUMN ROW CODE'");
    const int tx = number(at, cw[1], "the column");
    const int ty = number(at, cw[2], "the row");
    const int code = number(at, cw[3], "the tile code");
    // Has to come before the cell number is computed, since that number indexes both flag lists
    // and the tiles.
    if (tx >= data::kRoomCols || ty >= data::kRoomRows)
      fail(at, "cell " + cw[1] + " " + cw[2] + " lies outside the room's 32 x 24 tiles");
    const auto cell = static_cast<std::size_t>(ty * data::kRoomCols + tx);
    if (!other[cell]) fail(at, "cell " + cw[1] + " " + cw[2] + " is not drawn '?' in the grid");
    if (given[cell]) fail(at, "cell " + cw[1] + " " + cw[2] + " has a code line already");
    // A code with its own character must be drawn that way, so each tile has just one spelling in
    // the text.
    if (const auto g = glyphof(code))
      fail(at, "code " + cw[3] + " is drawn '" + std::string(1, *g) + "' in the grid");
    given[cell] = true;
    r.tiles[cell] = static_cast<std::uint8_t>(code);
  }
  // A '?' left without a code is reported on the room's heading. Cell 69 is turned back into
  // column 69 % 32 = 5 and row 69 / 32 = 2.
  for (int cell = 0; cell < data::kRoomTiles; ++cell)
    if (other[static_cast<std::size_t>(cell)] && !given[static_cast<std::size_t>(cell)])
      fail(line, "room " + w[1] + " " + w[2] + ": cell " + std::to_string(cell % data::kRoomCols) +
                     " " + std::to_string(cell / data::kRoomCols) +
                     " is drawn '?' but no code line gives its code");
  src.stage.rooms.push_back(r);
  src.roomlines.push_back(line);
}

// Handles one line of any sort but a room. Records are added only after their fields have been
// read, and a failure abandons the whole Source, so half-filled values do not get out. `player`
// and `exit` belong to parselevel, which tests them after the last line.
void readline(Source& src, const std::vector<std::string>& w, int line, bool& player, bool& exit) {
  const std::string& key = w[0];
  StageFile& s = src.stage;
  if (key == "header") {
    if (w.size() != 5) fail(line, "a header line is 'header A B C D'");
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
      s.header[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
          number(line, w[static_cast<std::size_t>(k) + 1], "a header byte"));
      sum += s.header[static_cast<std::size_t>(k)];
    }
    // The four bytes must add up to 21, as 4 + 7 + 9 + 1 does, the header that formatlevel leaves
    // out.
    if (sum != 21) fail(line, "the header bytes sum to " + std::to_string(sum) + ", not 21");
    if (src.headerline)
      fail(line, "a second header line (first on line " + std::to_string(src.headerline) + ")");
    src.headerline = line;
  } else if (key == "theme" || key == "background") {
    if (w.size() != 2) fail(line, "a " + key + " line is '" + key + " NUMBER'");
    // A reference to the matching line number, so one branch serves both keywords and the
    // assignment below marks the right one as seen.
    int& seen = key == "theme" ? src.themeline : src.backgroundline;
    if (seen) fail(line, "a second " + key + " line (first on line " + std::to_string(seen) + ")");
    seen = line;
    (key == "theme" ? s.worldtheme : s.background) = number(line, w[1], key.c_str());
  } else if (key == "enemy") {
    if (w.size() < 2) fail(line, "an enemy line is 'enemy KIND room RX RY at X Y'");
    limit(line, s.enemies.size(), "enemies");
    data::StageEnemy e;
    e.kind = kindof(line, w[1], kEnemyKinds, "enemy kind");
    const Fields f(line, w, 2, {"room", "at", "frame"});
    e.homeroomx = f.get("room", 0);
    e.homeroomy = f.get("room", 1);
    e.x = f.get("at", 0);
    e.y = f.get("at", 1);
    const auto usual = enemyframe(e.kind);
    if (!usual && !f.has("frame")) fail(line, "an enemy of kind " + w[1] + " needs a frame");
    // The 0 is never stored: a kind without a usual frame got past the check above only by having
    // a frame field.
    e.frame = f.get("frame", 0, usual.value_or(0));
    s.enemies.push_back(e);
    src.enemylines.push_back(line);
  } else if (key == "trap") {
    if (w.size() < 2) fail(line, "a trap line is 'trap KIND room RX RY at X Y [length L]'");
    limit(line, s.traps.size(), "traps");
    data::StageTrap t;
    t.kind = kindof(line, w[1], kTrapKinds, "trap kind");
    const Fields f(line, w, 2, {"room", "at", "length", "frame"});
    t.roomx = f.get("room", 0);
    t.roomy = f.get("room", 1);
    t.x = f.get("at", 0);
    t.y = f.get("at", 1);
    // A missing length means 0, the same value formatlevel leaves out. It is read before the frame
    // because a door's usual frame is computed from it.
    t.length = f.get("length", 0, 0);
    const auto usual = trapframe(t.kind, t.length);
    if (!usual && !f.has("frame")) fail(line, "a trap of kind " + w[1] + " needs a frame");
    t.frame = f.get("frame", 0, usual.value_or(0));
    s.traps.push_back(t);
    src.traplines.push_back(line);
  } else if (key == "item") {
    if (w.size() < 2) fail(line, "an item line is 'item KIND room RX RY at X Y'");
    limit(line, s.items.size(), "items");
    data::StageItem it;
    it.kind = kindof(line, w[1], kItemKinds, "item kind");
    const Fields f(line, w, 2, {"room", "at", "frame"});
    it.roomx = f.get("room", 0);
    it.roomy = f.get("room", 1);
    it.x = f.get("at", 0);
    it.y = f.get("at", 1);
    const auto usual = itemframe(it.kind);
    if (!usual && !f.has("frame")) fail(line, "an item of kind " + w[1] + " needs a frame");
    it.frame = f.get("frame", 0, usual.value_or(0));
    s.items.push_back(it);
    src.itemlines.push_back(line);
  } else if (key == "decoration") {
    if (w.size() < 2) fail(line, "a decoration line is 'decoration KIND room RX RY at X Y'");
    limit(line, s.decorations.size(), "decorations");
    data::StageDecoration d;
    // Decorations have no frame, so an unknown kind number is accepted here without any further
    // field.
    d.kind = kindof(line, w[1], kDecorationKinds, "decoration kind");
    const Fields f(line, w, 2, {"room", "at"});
    d.roomx = f.get("room", 0);
    d.roomy = f.get("room", 1);
    d.x = f.get("at", 0);
    d.y = f.get("at", 1);
    s.decorations.push_back(d);
    src.decorationlines.push_back(line);
  } else if (key == "player") {
    if (player)
      fail(line, "a second player line (first on line " + std::to_string(src.playerline) + ")");
    const Fields f(line, w, 1, {"room", "at"});
    // The values go in by position: the cell first, then the room, although the text gives the
    // room first.
    s.player = {f.get("at", 0), f.get("at", 1), f.get("room", 0), f.get("room", 1)};
    player = true;
    src.playerline = line;
  } else if (key == "exit") {
    if (exit) fail(line, "a second exit line (first on line " + std::to_string(src.exitline) + ")");
    const Fields f(line, w, 1, {"room", "at", "gold"});
    // The gold count stands between the cell and the room, and it has no fallback, so an exit line
    // without "gold" is an error.
    s.exit = {f.get("at", 0), f.get("at", 1), f.get("gold"), f.get("room", 0), f.get("room", 1)};
    exit = true;
    src.exitline = line;
  } else if (key == "code") {
    fail(line, "a code line belongs right after the grid of its room");
  } else {
    fail(line, "'" + key +
                   "' starts no line of a level (header, theme, background, room, code, enemy, "
                   "trap, item, player, exit, decoration)");
  }
}

// ---- Warnings: what reads but is unlike a level the editor makes ----

class Checker {
 public:
  // Copies the rooms into one grid in stage coordinates, so checks can look across room edges:
  // with 32 columns, column 5 of a room in column 2 lands at 69. The 1 set for each room is what
  // inroom later takes as its sign that the room exists.
  Checker(const Source& src, std::vector<Note>& out) : src_(src), out_(out) {
    for (const StageRoom& r : src.stage.rooms)
      for (int ty = 0; ty < data::kRoomRows; ++ty)
        for (int tx = 0; tx < data::kRoomCols; ++tx)
          grid_.setstage(r.col * data::kRoomCols + tx, r.row * data::kRoomRows + ty,
                         r.tile(tx, ty));
    for (const StageRoom& r : src.stage.rooms) grid_.setroom(r.col, r.row, 1);
  }

  void run() {
    const StageFile& s = src_.stage;
    if (!src_.themeline) warn(0, "no theme line: theme 0");
    if (!src_.backgroundline) warn(0, "no background line: background 0");
    if (s.worldtheme > 5) warn(src_.themeline, "the themes are 0 to 5");
    if (s.background > 11) warn(src_.backgroundline, "the backgrounds are 0 to 11");
    ladders();
    for (std::size_t k = 0; k < s.enemies.size(); ++k) {
      const auto& e = s.enemies[k];
      inroom(src_.enemylines[k], e.homeroomx, e.homeroomy, e.x, e.y, "enemy");
    }
    for (std::size_t k = 0; k < s.traps.size(); ++k) trap(src_.traplines[k], s.traps[k]);
    int gold = 0;
    for (std::size_t k = 0; k < s.items.size(); ++k) {
      const auto& it = s.items[k];
      inroom(src_.itemlines[k], it.roomx, it.roomy, it.x, it.y, "item");
      if (it.kind == kGold) ++gold;
    }
    for (std::size_t k = 0; k < s.decorations.size(); ++k) {
      const auto& d = s.decorations[k];
      inroom(src_.decorationlines[k], d.roomx, d.roomy, d.x, d.y, "decoration");
    }
    inroom(src_.playerline, s.player.roomx, s.player.roomy, s.player.x, s.player.y, "player start");
    inroom(src_.exitline, s.exit.roomx, s.exit.roomy, s.exit.x, s.exit.y, "exit door");
    // Warns in both directions: a door asking for 5 is reported whether the level holds 4 or 6
    // gold items.
    if (s.exit.goldleft != gold)
      warn(src_.exitline, "the door asks for " + std::to_string(s.exit.goldleft) +
                              " gold, the level holds " + std::to_string(gold));
  }

 private:
  void warn(int line, const std::string& text) { out_.push_back({line, text}); }

  // The two tests are independent, so one record can draw a warning for its room and another for
  // its cell.
  void inroom(int line, int rx, int ry, int x, int y, const char* what) {
    if (!grid_.room(rx, ry) || rx >= data::kRoomsAcross || ry >= data::kRoomsDown)
      warn(line, std::string("the ") + what + "'s room " + std::to_string(rx) + " " +
                     std::to_string(ry) + " is not in the level");
    if (x >= data::kRoomCols || y >= data::kRoomRows)
      warn(line, std::string("the ") + what + " lies outside its room's 32 x 24 tiles");
  }

  // A cell of the trap's room, counted on across room edges as the stage grid runs.
  int cell(const data::StageTrap& t, int dx, int dy) const {
    // With 32 columns, a trap at column 31 and dx = 1 reads column 0 of the room to the right.
    return grid_.stage(t.roomx * data::kRoomCols + t.x + dx, t.roomy * data::kRoomRows + t.y + dy);
  }
  // The position in the message is counted from the trap's own room, so it can go past the room's
  // last column or row.
  void expect(int line, const data::StageTrap& t, int dx, int dy, int code, const char* what) {
    if (cell(t, dx, dy) == code) return;
    warn(line, std::string("the ") + what + " needs tile code " + std::to_string(code) +
                   " at column " + std::to_string(t.x + dx) + " row " + std::to_string(t.y + dy) +
                   ", the grid holds " + std::to_string(cell(t, dx, dy)));
  }

  // Compares the tiles around a trap with what its kind needs. The cases follow the positions in
  // kTrapKinds.
  void trap(int line, const data::StageTrap& t) {
    inroom(line, t.roomx, t.roomy, t.x, t.y, "trap");
    switch (t.kind) {
      case 0:  // grows out of empty cells, owns none
        // Two cells more than the length are examined: length 3 covers five cells, from the trap's
        // own row downwards.
        for (int dy = 0; dy < t.length + 2; ++dy) expect(line, t, 0, dy, data::kEmpty, "trap wall");
        break;
      case 1:
        // The four cells lie in the row below the trap's position, not in its own row.
        for (int dx = 0; dx < 4; ++dx) expect(line, t, dx, 1, data::kHiddenSolid, "trap floor");
        break;
      case 2:
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) expect(line, t, dx, dy, data::kUnbreakable, "trap stone");
        break;
      case 3:
        // With length 0 the loop below checks nothing, so this case needs its own warning.
        if (t.length == 0) warn(line, "a trap ladder needs a length");
        for (int dy = 0; dy < t.length; ++dy) {
          expect(line, t, 0, dy, data::kTwoPassLadder, "trap ladder");
          expect(line, t, 1, dy, data::kLadderRight, "trap ladder");
        }
        break;
      case 4:
      case 5:
      case 6:
      case 7: {
        if (t.length < 3 || t.length > 5) warn(line, "a door's length is 3, 4 or 5");
        // The two "rtl" doors have their solid tiles in the right-hand column, the "ltr" doors in
        // the left-hand one.
        const int column = (t.kind == 4 || t.kind == 6) ? 1 : 0;
        // One row fewer than the length: length 4 checks rows 0 to 2.
        for (int dy = 0; dy < t.length - 1; ++dy)
          expect(line, t, column, dy, data::kUnbreakable, "door");
        break;
      }
      default:
        // Can be reached because kindof lets through kind numbers beyond the table.
        warn(line, "trap kind " + std::to_string(t.kind) + " is none the game knows");
    }
  }

  void ladders() {
    for (std::size_t k = 0; k < src_.stage.rooms.size(); ++k) {
      const StageRoom& r = src_.stage.rooms[k];
      for (int ty = 0; ty < data::kRoomRows; ++ty)
        for (int tx = 0; tx < data::kRoomCols; ++tx) {
          const int code = r.tile(tx, ty);
          if (code != data::kLadder && code != data::kTwoPassLadder) continue;
          // Read from the stage grid and not from the room, so a ladder in the last column is
          // matched with the first column of the next room.
          const int right =
              grid_.stage(r.col * data::kRoomCols + tx + 1, r.row * data::kRoomRows + ty);
          if (right != data::kLadderRight)
            warn(src_.roomlines[k] + 1 + ty,
                 "the ladder at column " + std::to_string(tx) + " has no ']' to its right");
        }
    }
  }

  // Both references must outlive the checker; parselevel uses it as a temporary while the source
  // and the notes are still in scope.
  const Source& src_;
  std::vector<Note>& out_;
  data::World grid_;
};

}  // namespace

// Builds the text as paragraphs and joins them with blank lines. Records keep their list order, so
// reading the text back gives lists in the same order.
std::string formatlevel(const StageFile& s) {
  std::vector<std::string> paragraphs;
  std::string head;
  if (s.header != std::array<std::uint8_t, 4>{4, 7, 9, 1})
    head += "header " + std::to_string(s.header[0]) + " " + std::to_string(s.header[1]) + " " +
            std::to_string(s.header[2]) + " " + std::to_string(s.header[3]) + "\n";
  head += "theme " + std::to_string(s.worldtheme) + "\nbackground " + std::to_string(s.background) +
          "\n";
  paragraphs.push_back(head);
  for (const StageRoom& r : s.rooms) paragraphs.push_back(roomtext(r));

  std::string enemies, traps, items, decorations;
  for (const auto& e : s.enemies)
    enemies += "enemy " + kindname(kEnemyKinds, e.kind) +
               place(e.homeroomx, e.homeroomy, e.x, e.y) +
               optional("frame", e.frame, enemyframe(e.kind)) + "\n";
  for (const auto& t : s.traps)
    traps += "trap " + kindname(kTrapKinds, t.kind) + place(t.roomx, t.roomy, t.x, t.y) +
             optional("length", t.length, 0) +
             optional("frame", t.frame, trapframe(t.kind, t.length)) + "\n";
  for (const auto& it : s.items)
    items += "item " + kindname(kItemKinds, it.kind) + place(it.roomx, it.roomy, it.x, it.y) +
             optional("frame", it.frame, itemframe(it.kind)) + "\n";
  for (const auto& d : s.decorations)
    decorations += "decoration " + kindname(kDecorationKinds, d.kind) +
                   place(d.roomx, d.roomy, d.x, d.y) + "\n";
  // Written for every stage, because parselevel refuses a text without a player or an exit line.
  const std::string ends = "player" +
                           place(s.player.roomx, s.player.roomy, s.player.x, s.player.y) +
                           "\nexit" + place(s.exit.roomx, s.exit.roomy, s.exit.x, s.exit.y) +
                           " gold " + std::to_string(s.exit.goldleft) + "\n";
  // Empty lists are skipped, so they leave no stray blank lines behind.
  for (const std::string& p : {enemies, traps, items, ends, decorations})
    if (!p.empty()) paragraphs.push_back(p);

  std::string out;
  // Each paragraph already ends in a newline, so one more in front of the next makes the blank
  // line between them.
  for (const std::string& p : paragraphs) out += (out.empty() ? "" : "\n") + p;
  return out;
}

// On failure only `error` is set; `out` and `warnings` stay as they were. On success the new
// warnings are appended to whatever the caller already had in the list.
bool parselevel(const std::string& text, StageFile& out, Note& error, std::vector<Note>& warnings) {
  std::vector<std::string> lines;
  {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a newline still counts, while a final newline adds no empty line,
      // because the loop stops once `start` reaches the end.
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(start, end - start);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
      start = end + 1;
    }
  }
  Source src;
  try {
    bool player = false, exit = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int line = static_cast<int>(i) + 1;
      const std::vector<std::string> w = words(lines[i]);
      if (w.empty()) continue;
      if (w[0] == "room") {
        // `i` is passed by reference and comes back on the room's last line.
        readroom(src, lines, i, w, line);
      } else {
        readline(src, w, line, player, exit);
      }
    }
    const int last = static_cast<int>(lines.size());
    if (!player) fail(last, "no player line: every stage has the player's start");
    if (!exit) fail(last, "no exit line: every stage has the exit door");
  } catch (const Failed& f) {
    error = f.note;
    return false;
  }
  std::vector<Note> notes;
  // Has to run before the stage is moved out below, since the checker reads it through `src`.
  Checker(src, notes).run();
  warnings.insert(warnings.end(), notes.begin(), notes.end());
  out = std::move(src.stage);
  return true;
}

}  // namespace levelc
