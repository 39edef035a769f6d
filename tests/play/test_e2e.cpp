// Whole levels played through the headless driver: a small user level built here, played live
// from scripted keys, replayed from the solution it wrote, and its trace read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim.h"
#include "data/stagecodec.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

constexpr int kTile = 24;
constexpr int kLeaving = 26;  // the player's state while he walks out through the door
constexpr int kJumping = 13;
constexpr int kFalling = 14;
constexpr int kGold = 6;

// One room: a floor three rows thick, walls at both sides, a ledge on the left the player starts
// on, one piece of gold on the floor and the exit door further right.
constexpr int kFloorRow = 21;
constexpr int kLedgeTop = 17;
constexpr int kLedgeLastCol = 5;
constexpr int kStartCol = 2;
constexpr int kGoldCol = 12;
constexpr int kDoorCol = 26;
constexpr int kDoorRow = 17;

data::StageFile smalllevel() {
  data::StageFile s;
  data::StageRoom room;
  auto set = [&](int c, int r, int code) {
    room.tiles[static_cast<std::size_t>(r * data::kRoomCols + c)] = static_cast<std::uint8_t>(code);
  };
  for (int r = 0; r < data::kRoomRows; ++r) {
    set(0, r, 1);
    set(data::kRoomCols - 1, r, 1);
  }
  for (int r = kFloorRow; r < data::kRoomRows; ++r)
    for (int c = 0; c < data::kRoomCols; ++c) set(c, r, 1);
  for (int r = kLedgeTop; r < kFloorRow; ++r)
    for (int c = 1; c <= kLedgeLastCol; ++c) set(c, r, 1);
  s.rooms.push_back(room);
  s.items.push_back({kGoldCol, kFloorRow - 2, kGold, kGold * 8, 0, 0});
  s.player = {kStartCol, kLedgeTop - 2, 0, 0};
  s.exit = {kDoorCol, kDoorRow, 1, 0, 0};
  s.worldtheme = 1;
  s.background = 2;
  return s;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    std::vector<std::uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(data::encodestage(smalllevel(), bytes, why)) << why;
    fs::create_directories(dir / "PlayerLevels");
    testing_support::writeBytes(dir / "PlayerLevels" / kName, bytes);
  }

  // Runs a `play` of the level; the trace's lines, one per tick (the last one with the result).
  std::vector<json> play(std::vector<std::string> extra) {
    std::vector<std::string> args = {"play", kName, "--user", "--dir", dir.str(), "--trace"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    const int code = sim::simMain(args, out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::vector<json> v;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) v.push_back(json::parse(l));
    return v;
  }
  std::string movie(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  static constexpr const char* kName = "littlewalk";
  static constexpr const char* kSolution = "LITTLEWALK.SOL";
  TempDir dir;
};

int px(const json& tick) {
  return tick["player"]["x"];
}
int py(const json& tick) {
  return tick["player"]["y"];
}
int pstate(const json& tick) {
  return tick["player"]["state"];
}

// The index of the first tick at which `pred` holds, or the trace's size.
template <class P>
std::size_t firstwhere(const std::vector<json>& trace, std::size_t from, P pred) {
  for (std::size_t i = from; i < trace.size(); ++i)
    if (pred(trace[i])) return i;
  return trace.size();
}

// Right all the way: off the ledge, over the gold, a jump on the way, into the door.
constexpr const char* kRunRight = "0 down right\n100 hit space\n";

TEST_F(EndToEnd, WalkingToTheDoorCompletesTheLevelAndItsSolutionReplaysInStepToTheExit) {
  const std::vector<json> live =
      play({"--keys", movie("right.movie", kRunRight), "--ticks", "1000"});
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(live.back()["result"], "completed");
  EXPECT_TRUE(live.back()["items"].empty());
  // The solution is named after the level, upper-cased, beside it.
  const std::vector<std::string> sols =
      testing_support::filesStartingWith(dir / "PlayerLevels", kSolution);
  ASSERT_EQ(sols.size(), 1u);
  EXPECT_EQ(sols[0], kSolution);
  const auto bytes = testing_support::readBytes(dir / "PlayerLevels" / kSolution);
  ASSERT_GE(bytes.size(), 9u);
  const int n = bytes[0];
  EXPECT_EQ(bytes.size(), 9u + 5u * static_cast<unsigned>(n));

  const std::vector<json> demo = play({"--demo", "--ticks", "1000"});
  ASSERT_FALSE(demo.empty());
  EXPECT_EQ(demo.front()["demomode"], 1);
  EXPECT_EQ(demo.back()["result"], "completed");
  EXPECT_EQ(demo.size(), live.size());
  EXPECT_EQ(demo.back()["tick"], live.back()["tick"]);
  // A replay never writes the solution again.
  EXPECT_EQ(testing_support::readBytes(dir / "PlayerLevels" / kSolution), bytes);
}

TEST_F(EndToEnd, TheTraceShowsWalkingJumpingFallingAndLeavingAtTheirSpeeds) {
  const std::vector<json> t = play({"--keys", movie("right.movie", kRunRight), "--ticks", "1000"});
  ASSERT_FALSE(t.empty());
  ASSERT_EQ(t.back()["result"], "completed");

  // Off the ledge: 12 pixels a tick down, not a pixel across, then on the floor's row.
  const std::size_t fall = firstwhere(t, 0, [](const json& j) { return pstate(j) == kFalling; });
  ASSERT_LT(fall, t.size());
  ASSERT_GT(fall, 0u);
  const std::size_t landed = firstwhere(t, fall, [](const json& j) { return pstate(j) == 0; });
  ASSERT_LT(landed, t.size());
  for (std::size_t i = 1; i < fall; ++i) {
    ASSERT_EQ(px(t[i]) - px(t[i - 1]), 3) << "tick " << i + 1;
    ASSERT_EQ(py(t[i]), py(t[0])) << "tick " << i + 1;
  }
  EXPECT_EQ(py(t[0]), (kLedgeTop - 2) * kTile);
  int fallticks = 0;
  for (std::size_t i = fall + 1; i < landed; ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    EXPECT_EQ(py(t[i]) - py(t[i - 1]), 12);
    EXPECT_EQ(px(t[i]), px(t[i - 1]));
    ++fallticks;
  }
  EXPECT_EQ(py(t[landed]), (kFloorRow - 2) * kTile);
  EXPECT_EQ(fallticks * 12 + (py(t[fall]) - py(t[fall - 1])), (kFloorRow - kLedgeTop) * kTile);

  // A jump to the right carries him 51 pixels across and back down on the floor's row.
  const std::size_t jump =
      firstwhere(t, landed, [](const json& j) { return pstate(j) == kJumping; });
  ASSERT_LT(jump, t.size());
  const std::size_t jumpend =
      firstwhere(t, jump, [](const json& j) { return pstate(j) != kJumping; });
  ASSERT_LT(jumpend, t.size());
  for (std::size_t i = landed + 1; i < jump; ++i)
    ASSERT_EQ(px(t[i]) - px(t[i - 1]), 3) << "tick " << i + 1;
  EXPECT_EQ(px(t[jumpend]) - px(t[jump - 1]), 51);
  EXPECT_EQ(py(t[jumpend]), (kFloorRow - 2) * kTile);
  int highest = py(t[jump]);
  for (std::size_t i = jump; i < jumpend; ++i) highest = std::min(highest, py(t[i]));
  EXPECT_EQ(py(t[jump - 1]) - highest, 45);

  // Then walking again, up to the door.
  const std::size_t walks = firstwhere(t, jumpend, [](const json& j) { return pstate(j) == 0; });
  const std::size_t enters =
      firstwhere(t, walks, [](const json& j) { return pstate(j) == kLeaving; });
  ASSERT_LT(enters, t.size());
  for (std::size_t i = walks + 1; i < enters; ++i)
    ASSERT_EQ(px(t[i]) - px(t[i - 1]), 3) << "tick " << i + 1;
  const int intodoor = px(t[enters]) - kDoorCol * kTile;
  EXPECT_GE(intodoor, 22);
  EXPECT_LE(intodoor, 26);

  // The tick he enters the door is the first of the 326 the exit takes.
  EXPECT_EQ(t.back()["tick"].get<int>() - t[enters]["tick"].get<int>() + 1, 326);
  for (std::size_t i = enters; i < t.size(); ++i) ASSERT_EQ(pstate(t[i]), kLeaving);
  EXPECT_EQ(t[enters]["exitdoor"]["goldleft"], 17);
  EXPECT_EQ(t.back()["exitdoor"]["goldleft"], 30);
}

// Turning round: the first tick of walking right after walking left and standing still moves
// him at once, as the replay of that tick does, so the replay keeps his path.
TEST_F(EndToEnd, TurningRoundMovesAtOnceLiveAndInTheReplay) {
  const std::string keys = movie("turn.movie",
                                 "0 down right\n20 up right\n30 down left\n40 up left\n"
                                 "50 down right\n60 up right\n70 down left\n71 up left\n"
                                 "72 down right\n80 up right\n");
  const std::string sol = (dir / "turn.sol").string();
  const std::vector<json> live = play({"--keys", keys, "--ticks", "100", "--record", sol});
  ASSERT_EQ(live.size(), 100u);
  // Ticks count from 1 and keys of frame F act on tick F + 1.
  for (int tick : {21, 41, 61, 72}) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    EXPECT_EQ(px(live[tick - 1]), px(live[tick - 2]));
  }
  for (int tick : {1, 20, 31, 40, 51, 60}) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    const int step = tick <= 20 || tick > 50 ? 3 : -3;
    EXPECT_EQ(px(live[tick - 1]) - (tick == 1 ? kStartCol * kTile : px(live[tick - 2])), step);
  }
  EXPECT_EQ(px(live[70]) - px(live[69]), -3);
  EXPECT_EQ(px(live[72]) - px(live[71]), 3);  // right after one tick of left and one of neither

  // The runs the solution holds end with the keys' last release: the standing that follows was
  // still going when play stopped, and a run in progress is not stored.
  const std::vector<json> replayed = play({"--replay", sol, "--ticks", "90"});
  ASSERT_EQ(replayed.size(), 90u);
  for (std::size_t i = 0; i < 80; ++i) {
    for (const char* k : {"x", "y", "state", "facing"})
      ASSERT_EQ(live[i]["player"][k], replayed[i]["player"][k]) << "tick " << i + 1 << " " << k;
  }
}

}  // namespace
