// The world model: the stage grid with its margin and out-of-grid rule, the rooms grid, and the
// record lists' order and deletion while a visit is going on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/recordlist.h"
#include "data/records.h"
#include "data/world.h"

namespace {

using data::World;

TEST(StageGrid, StartsEmptyAndKeepsWhatIsWrittenAnywhereInside) {
  World w;
  EXPECT_EQ(w.stagecells.size(), 197u * 147u);
  // Corners of the rooms' area, the margin's far corner and cells on both sides of a room edge.
  const std::vector<std::pair<int, int>> cells{{0, 0},    {191, 143}, {196, 146}, {192, 0},
                                               {0, 144},  {31, 5},    {32, 5},    {100, 23},
                                               {100, 24}, {196, 0},   {0, 146}};
  for (auto [c, r] : cells) EXPECT_EQ(w.stage(c, r), 0) << c << "," << r;
  int code = 1;
  for (auto [c, r] : cells) w.setstage(c, r, code++);
  code = 1;
  for (auto [c, r] : cells) EXPECT_EQ(w.stage(c, r), code++) << c << "," << r;
  // The column varies fastest in memory.
  EXPECT_EQ(w.stagecells[5 * 197 + 31], 6);
}

TEST(StageGrid, ItsChangesSinceTheMarkAreTheCellsThatDifferInGridOrderAndGoBackOnAReset) {
  World w;
  w.setstage(4, 4, data::kLadder);
  w.markgrid();  // the level as loaded
  EXPECT_TRUE(w.gridchanges().empty());
  w.setstage(9, 2, data::kBreakable);
  w.setstage(1, 7, data::kLadder);
  w.setstage(4, 4, data::kEmpty);
  w.setstage(3, 3, data::kBreakable);
  w.setstage(3, 3, data::kEmpty);        // written back to what it held: no change
  w.setstage(500, 2, data::kBreakable);  // outside the grid: nothing
  const std::vector<data::CellChange> changes = w.gridchanges();
  const std::vector<data::CellChange> expected{
      {2 * 197 + 9, data::kBreakable}, {4 * 197 + 4, data::kEmpty}, {7 * 197 + 1, data::kLadder}};
  EXPECT_EQ(changes, expected);

  // Back to the mark and on to another set of changes, as a route search puts moments back.
  w.resetgrid({{5 * 197 + 5, data::kUnbreakable}});
  EXPECT_EQ(w.stage(9, 2), data::kEmpty);
  EXPECT_EQ(w.stage(4, 4), data::kLadder);
  EXPECT_EQ(w.stage(5, 5), data::kUnbreakable);
  EXPECT_EQ(w.gridchanges(), (std::vector<data::CellChange>{{5 * 197 + 5, data::kUnbreakable}}));
  w.resetgrid(changes);
  EXPECT_EQ(w.gridchanges(), expected);
  EXPECT_EQ(w.stage(5, 5), data::kEmpty);
  EXPECT_EQ(w.stage(1, 7), data::kLadder);
}

TEST(StageGrid, AProbeAcrossARoomEdgeReadsTheNeighbouringRoomOrTheMargin) {
  World w;
  w.setstage(1 * 32 + 0, 7, data::kBreakable);  // room (1,0), first column
  EXPECT_EQ(w.stage(31 + 1, 7), data::kBreakable);
  w.setstage(3, 24 + 0, data::kLadder);  // room (0,1), first row
  EXPECT_EQ(w.stage(3, 23 + 1), data::kLadder);
  // Beyond room column 5 lies the margin: 0 until something writes there.
  EXPECT_EQ(w.stage(5 * 32 + 31 + 1, 7), 0);
  w.setstage(192, 7, data::kBreakable);
  EXPECT_EQ(w.stage(5 * 32 + 31 + 1, 7), data::kBreakable);
}

TEST(StageGrid, ReadsOutsideTheGridAreEmptyAndWritesThereChangeNothing) {
  World w;
  for (int& cell : w.stagecells) cell = 5;
  const std::vector<int> before = w.stagecells;
  const std::vector<std::pair<int, int>> outside{{-1, 0},   {0, -1},    {-1, -1},   {197, 0},
                                                 {0, 147},  {197, 147}, {-1000, 3}, {3, 100000},
                                                 {-1, 146}, {196, -1}};
  for (auto [c, r] : outside) {
    EXPECT_EQ(w.stage(c, r), 0) << c << "," << r;
    w.setstage(c, r, 9);
  }
  EXPECT_EQ(w.stagecells, before);
}

TEST(RoomsGrid, HoldsSevenBySevenAndIgnoresTheRest) {
  World w;
  w.setroom(0, 0, 1);
  w.setroom(5, 5, 1);
  w.setroom(6, 6, 1);
  EXPECT_EQ(w.room(0, 0), 1);
  EXPECT_EQ(w.room(5, 5), 1);
  EXPECT_EQ(w.room(6, 6), 1);
  EXPECT_EQ(w.rooms[5][0], 0);
  for (auto [rx, ry] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {7, 0}, {0, 7}}) {
    w.setroom(rx, ry, 1);
    EXPECT_EQ(w.room(rx, ry), 0);
  }
  int present = 0;
  for (const auto& column : w.rooms)
    for (int v : column) present += v;
  EXPECT_EQ(present, 3);
}

// ---- Record lists ----

using List = data::RecordList<data::items>;

// A list of items whose x fields are 1..n, in creation order.
List numbered(int n) {
  List l;
  for (int i = 1; i <= n; ++i) l.create().x = i;
  return l;
}

std::vector<int> xs(List& l) {
  std::vector<int> out;
  l.each([&](data::items& r) { out.push_back(r.x); });
  return out;
}

data::items& nth(List& l, int x) {
  data::items* found = nullptr;
  l.each([&](data::items& r) {
    if (r.x == x) found = &r;
  });
  return *found;
}

TEST(RecordList, ANewRecordIsAllZerosAndJoinsTheEnd) {
  List l;
  data::items& a = l.create();
  a = {1, 2, 3, 4, 5, 6};
  data::items& b = l.create();
  EXPECT_EQ(b.x + b.y + b.frame + b.kind + b.roomx + b.roomy, 0);
  b.x = 7;
  EXPECT_EQ(xs(l), (std::vector<int>{1, 7}));
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l.at(1)->x, 7);
  EXPECT_EQ(l.at(2), nullptr);
}

// Deleting during a visit: which record the body deletes when it is on record `on`, and the
// records the visit then sees and the list keeps.
struct DeleteCase {
  const char* what;
  int on;       // x of the record being visited when the body deletes
  int deletes;  // x of the record it deletes
  std::vector<int> visited;
  std::vector<int> kept;
};

TEST(RecordList, DeletingWhileVisitingGoesOnWithTheRecordAfter) {
  const std::vector<DeleteCase> cases{
      {"the record being visited", 2, 2, {1, 2, 3, 4}, {1, 3, 4}},
      {"the next record", 2, 3, {1, 2, 4}, {1, 2, 4}},
      {"a record already visited", 3, 1, {1, 2, 3, 4}, {2, 3, 4}},
      {"the last record while on it", 4, 4, {1, 2, 3, 4}, {1, 2, 3}},
      {"the first record while on it", 1, 1, {1, 2, 3, 4}, {2, 3, 4}},
  };
  for (const DeleteCase& c : cases) {
    List l = numbered(4);
    std::vector<int> visited;
    l.each([&](data::items& r) {
      visited.push_back(r.x);
      if (r.x == c.on) l.erase(nth(l, c.deletes));
    });
    EXPECT_EQ(visited, c.visited) << c.what;
    EXPECT_EQ(xs(l), c.kept) << c.what;
    EXPECT_EQ(l.size(), c.kept.size()) << c.what;
  }
}

TEST(RecordList, EveryRecordCanBeDeletedInOneVisit) {
  List l = numbered(5);
  std::vector<int> visited;
  l.each([&](data::items& r) {
    visited.push_back(r.x);
    l.erase(r);
    EXPECT_EQ(l.size(), 5u - visited.size());
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(l.at(0), nullptr);
}

TEST(RecordList, CountsAndIndexingSkipDeletedRecordsAtOnce) {
  List l = numbered(4);
  l.each([&](data::items& r) {
    if (r.x != 1) return;
    l.erase(nth(l, 2));
    EXPECT_EQ(l.size(), 3u);
    EXPECT_EQ(l.at(1)->x, 3);
    // A second deletion of the same record changes nothing.
    data::items& first = *l.at(0);
    l.erase(first);
    l.erase(first);
    EXPECT_EQ(l.size(), 2u);
  });
  EXPECT_EQ(xs(l), (std::vector<int>{3, 4}));
}

TEST(RecordList, RecordsCreatedDuringAVisitAreVisitedToo) {
  List l = numbered(2);
  std::vector<int> visited;
  l.each([&](data::items& r) {
    visited.push_back(r.x);
    if (r.x == 1) l.create().x = 10;
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 10}));
}

TEST(RecordList, NestedVisitsShareDeletions) {
  // The inner visit deletes the record the outer one is on, and one the outer has yet to reach.
  List l = numbered(5);
  std::vector<std::string> seen;
  l.each([&](data::items& outer) {
    seen.push_back("o" + std::to_string(outer.x));
    if (outer.x != 2) return;
    l.each([&](data::items& inner) {
      seen.push_back("i" + std::to_string(inner.x));
      if (inner.x == 2 || inner.x == 4) l.erase(inner);
    });
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"o1", "o2", "i1", "i2", "i3", "i4", "i5", "o3", "o5"}));
  EXPECT_EQ(xs(l), (std::vector<int>{1, 3, 5}));
  // After the visits the list is whole again: deleting outside a visit works at once.
  l.erase(*l.at(1));
  EXPECT_EQ(xs(l), (std::vector<int>{1, 5}));
}

TEST(RecordList, ClearingDuringAVisitEndsIt) {
  List l = numbered(4);
  std::vector<int> visited;
  l.each([&](data::items& r) {
    visited.push_back(r.x);
    if (r.x == 2) l.clear();
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
  EXPECT_TRUE(l.empty());
  l.create().x = 9;
  EXPECT_EQ(xs(l), (std::vector<int>{9}));
}

TEST(RecordList, ARecordOfAnotherListIsNotDeleted) {
  List a = numbered(2);
  List b = numbered(2);
  a.erase(*b.at(0));
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 2u);
}

}  // namespace
