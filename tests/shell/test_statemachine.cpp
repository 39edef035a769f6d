// The state machine, driven through the whole program by movies on the headless runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/codes.h"
#include "game/game.h"
#include "game/progress.h"
#include "platform/canvas.h"
#include "platform/headless/movie.h"
#include "play/gameloop.h"
#include "shell/levelstart.h"
#include "shell/startup.h"
#include "shell/statemachine.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Starts the program with `movie` and lets it run until `frames` frames have passed.
  game::Game& run(const std::string& movie, int frames) {
    platform::HeadlessOptions o;
    std::string why;
    EXPECT_TRUE(platform::parseMovie(movie, o.movie, why)) << why;
    o.frameLimit = frames;
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(o));
    exitcode = shell::runprogram(*hg->game, fatal);
    EXPECT_EQ(fatal, "");
    return *hg->game;
  }

  // Starts up, puts the game in `state`, then runs the dispatch loop with `movie`.
  game::Game& runFrom(int state, const std::string& movie, int frames,
                      void (*prepare)(game::Game&) = nullptr) {
    hg = testing_support::startedGame(dir.str(), movie, frames);
    game::Game& g = *hg->game;
    g.game.state = state;
    if (prepare) prepare(g);
    try {
      shell::runstates(g);
    } catch (const platform::EndProgram& e) {
      g.endreason = e.reason;
    }
    return g;
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
  std::string fatal;
  int exitcode = -1;
};

TEST_F(StateMachineTest, PlayChooseLevelOneAndContinueStartsPlayingIt) {
  // Frame 1 is start-up's; the menu is up from then on.
  game::Game& g =
      run("5 hit space\n"
          "10 mouse 50 80\n"
          "12 click 1\n"
          "20 hit space\n",
          60);
  EXPECT_EQ(g.endreason, "frame limit");
  EXPECT_EQ(g.game.state, game::kStatePlay);
  EXPECT_EQ(g.game.levelno, 1);
  EXPECT_EQ(g.world.sn, "LEVEL 1");
  EXPECT_EQ(g.world.msg, "Stage Loaded Successfully");
  EXPECT_GT(g.world.numofrooms, 0);
  EXPECT_EQ(g.run.sng, "Song1.ogg");
  EXPECT_EQ(g.run.songnumber, 1);
  EXPECT_EQ(g.run.replayname, "LEVEL 1");
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
}

TEST_F(StateMachineTest, EscOnTheTitleScreenStillLoadsTheStageThenShowsTheMenu) {
  game::Game& g =
      run("5 hit space\n"
          "10 mouse 50 80\n"
          "12 click 1\n"
          "20 hit esc\n",
          60);
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.world.sn, "LEVEL 1");
  EXPECT_EQ(g.game.levelno, 1);
}

TEST_F(StateMachineTest, EscOnTheChooserGoesBackToTheMenuWithoutLoading) {
  game::Game& g = run("5 hit space\n12 hit esc\n", 40);
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.world.sn, "");
  EXPECT_EQ(g.run.mainmenu, 0);
}

TEST_F(StateMachineTest, EscInPlayAnsweredNResumesAndYLeavesForTheMenu) {
  auto start = [](game::Game& g) {
    g.game.levelno = 0;
    g.run.user = 0;
  };
  // Into level 1, then Esc, N: still playing.
  game::Game& g =
      runFrom(game::kStateNextLevel,
              "3 mouse 50 80\n4 click 1\n8 hit space\n15 hit esc\n20 hit n\n", 40, start);
  EXPECT_EQ(g.game.state, game::kStatePlay);
  EXPECT_EQ(g.shell.quit, 0);
  EXPECT_EQ(g.rt.canvas().originX(), 16);
  game::Game& h =
      runFrom(game::kStateNextLevel,
              "3 mouse 50 80\n4 click 1\n8 hit space\n15 hit esc\n20 hit y\n", 40, start);
  EXPECT_EQ(h.game.state, game::kStateMainMenu);
  EXPECT_EQ(h.shell.quit, 0);
}

// A user level that cannot be read (bytes that are no stage) is not played in whatever world was
// left from before: the reason is shown until Space or Esc, then the main menu.
TEST_F(StateMachineTest, AnUnreadableUserLevelSaysSoAndGoesBackToTheMenu) {
  fs::create_directories(dir / "PlayerLevels");
  testing_support::writeBytes(dir / "PlayerLevels" / "junk", std::vector<std::uint8_t>(300, 7));
  // The title screen waits for the first Space, the message for the second.
  game::Game& g =
      runFrom(game::kStateNextLevel, "5 hit space\n30 hit space\n", 60, [](game::Game& h) {
        h.run.user = 1;
        h.run.userstage = "junk";
        h.world.sn = "an earlier level";
        h.world.numofrooms = 3;
      });
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.world.sn, "");
  EXPECT_EQ(g.world.msg, "Corrupt data");
  EXPECT_EQ(g.run.user, 0);
  EXPECT_EQ(g.game.levelno, 0);
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
}

// A shipped level that is not in LEVELS.BIN is missing, not corrupt, and its title says its
// name once.
TEST_F(StateMachineTest, AMissingShippedLevelIsRefusedAsMissing) {
  {
    HeadlessGame h(dir.str());
    ASSERT_TRUE(shell::startup(*h.game, fatal)) << fatal;
    game::Game& g = *h.game;
    g.game.levelno = 68;  // the build ships no LEVEL 69
    g.run.user = 0;
    shell::openlevel(g);
    const shell::LevelStart started = shell::startlevel(g);
    EXPECT_EQ(started, shell::LevelStart::Missing);
    EXPECT_EQ(shell::leveltitle(g, "LEVEL 69"), "LEVEL 69");
    EXPECT_EQ(shell::refusalreason(g, started), "THIS LEVEL IS MISSING");
    g.run.user = 1;
    g.run.tutorial = 1;
    g.run.tutno = 4;
    EXPECT_EQ(shell::leveltitle(g, "Tut4"), "TUTORIAL 4");
    g.run.tutorial = 0;
    EXPECT_EQ(shell::leveltitle(g, "mine"), "LEVEL MINE");
  }
  game::Game& g =
      runFrom(game::kStateNextLevel, "5 hit space\n30 hit space\n", 60, [](game::Game& h) {
        h.game.levelno = 68;
        h.run.user = 0;
      });
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.game.levelno, 0);
}

TEST_F(StateMachineTest, QuitFromTheMenuCleansUpAndEnds) {
  game::Game& g = run("5 hit esc\n9 hit y\n", 100);
  EXPECT_EQ(g.endreason, "End");
  EXPECT_EQ(exitcode, 0);
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
}

TEST_F(StateMachineTest, GameOverWaitsForEscOrActionThenGoesToTheMenu) {
  game::Game& g =
      runFrom(game::kStateGameOver, "10 hit space\n", 30, [](game::Game& g) { g.run.user = 1; });
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.run.user, 0);
}

TEST_F(StateMachineTest, AfterLevelSeventyComeTheCongratulationsThenTheMenu) {
  game::Game& g = runFrom(game::kStateNextLevel, "200 hit space\n", 230,
                          [](game::Game& g) { g.game.levelno = 70; });
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  // The fireworks ran: about 15 frames in 100 start a burst, and the last ones are still alive.
  EXPECT_GT(g.world.fraglist.size(), 0u);
}

TEST_F(StateMachineTest, ADeathInTheLastTutorialEndsTheTutorials) {
  game::Game& g = runFrom(game::kStateNextLevel, "", 20, [](game::Game& g) {
    g.run.tutorial = 1;
    g.run.user = 1;
    g.run.tutno = 11;  // the retry after a death comes back with the same number
    g.game.levelno = -1;
  });
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
}

TEST_F(StateMachineTest, CompletingLevelSixtySevenSurvivesARestart) {
  {
    HeadlessGame h(dir.str());
    ASSERT_TRUE(shell::startup(*h.game, fatal)) << fatal;
    h.game->game.levelno = 67;
    play::levelcompleted(*h.game);
    EXPECT_EQ(h.game->game.state, game::kStateNextLevel);
  }
  const std::vector<std::uint8_t> file = testing_support::readBytes(dir / "Played.Bin");
  ASSERT_EQ(file.size(), 70u);
  EXPECT_EQ(file[66], 67);
  EXPECT_EQ(file[0], 0);
  HeadlessGame again(dir.str());
  ASSERT_TRUE(shell::startup(*again.game, fatal)) << fatal;
  EXPECT_EQ(again.game->played[67], 67);
  EXPECT_EQ(again.game->played[66], 0);
}

// Every completion writes the progress file again, so a missing one comes back; only a shipped
// level is marked done in it.
TEST_F(StateMachineTest, UserLevelsAndTutorialsRewriteProgressButMarkNothing) {
  HeadlessGame h(dir.str());
  ASSERT_TRUE(shell::startup(*h.game, fatal)) << fatal;
  for (int levelno : {0, -3, 5}) {
    fs::remove(dir / "Played.Bin");
    h.game->game.levelno = levelno;
    h.game->run.user = 1;
    play::levelcompleted(*h.game);
    ASSERT_TRUE(fs::exists(dir / "Played.Bin")) << levelno;
    EXPECT_EQ(testing_support::readBytes(dir / "Played.Bin"), std::vector<std::uint8_t>(70, 0));
  }
  h.game->run.tutorial = 1;
  h.game->run.tutno = 11;
  play::levelcompleted(*h.game);
  EXPECT_EQ(h.game->game.state, game::kStateMainMenu);
}

// Pixels of the note's dark-yellow plate in the rows at `y` of the frame on show.
int plate(game::Game& g, int y) {
  const platform::Surface& f = g.rt.canvas().front();
  int n = 0;
  for (int row = y + 1; row < y + 18; ++row)
    for (int x = 0; x < f.w; ++x) n += f.at(x, row) == platform::rgb(100, 100, 0) ? 1 : 0;
  return n;
}

struct NoteCase {
  const char* what;
  void (*finish)(game::Game&);  // what was finished, with the disk full
  int state;                    // where the level's end sends the game
  int y;                        // the line the note is shown on there
  const char* note;
};

// A finished level whose progress or solution could not be written says so on the next screen,
// once, with the cause; the files on disk stay as they were.
TEST_F(StateMachineTest, AFailedWriteAfterALevelIsToldOnTheNextScreenOnce) {
  const NoteCase cases[] = {
      {"level 2",
       [](game::Game& h) {
         h.run.user = 0;
         h.game.levelno = 2;
       },
       game::kStateNextLevel, 350, "Your progress could not be saved: the disk is full."},
      {"a user level",
       [](game::Game& h) {
         h.run.user = 1;
         h.run.userstage = "mine";
         h.run.replayname = "MINE";
         h.replay.actioncount = 1;
       },
       game::kStateNextLevel, 350,
       "Your solution and progress could not be saved: the disk is full."},
      {"the last tutorial",
       [](game::Game& h) {
         h.run.user = 1;
         h.run.tutorial = 1;
         h.run.tutno = game::kTutorials;
         h.run.demomode = 1;
       },
       game::kStateMainMenu, 300, "Your progress could not be saved: the disk is full."},
  };
  // What the preparation below reads and tells (it cannot capture).
  static const NoteCase* current = nullptr;
  static bool full = false;
  static std::string told;
  static int next = 0;
  for (const NoteCase& c : cases) {
    for (const bool disk : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (disk ? ", disk full" : ", disk working"));
      current = &c;
      full = disk;
      testing_support::writeBytes(dir / "Played.Bin", std::vector<std::uint8_t>(70, 0));
      fs::remove(dir / "PlayerLevels" / "MINE.SOL");
      game::Game& g = runFrom(game::kStatePlay, "", 8, [](game::Game& h) {
        current->finish(h);
        if (full) h.rt.files().failWritesAfter(0);
        play::levelcompleted(h);
        h.rt.files().failWritesAfter(std::nullopt);
        told = h.shell.writenote;
        next = h.game.state;
      });
      EXPECT_EQ(g.endreason, "frame limit");
      EXPECT_EQ(next, c.state);
      EXPECT_EQ(told, disk ? c.note : "");
      EXPECT_EQ(g.shell.writenote, "") << "told once";
      if (disk) {
        EXPECT_GT(plate(g, c.y), 200) << "the note is not on screen";
        EXPECT_EQ(testing_support::readBytes(dir / "Played.Bin"), std::vector<std::uint8_t>(70, 0));
        EXPECT_FALSE(fs::exists(dir / "PlayerLevels" / "MINE.SOL"));
        if (const char* out = std::getenv("SANDKEEP_TEST_DUMP"))
          testing_support::writeBytes(fs::path(out) / (std::string(c.what) + ".png"),
                                      platform::encodePng(g.rt.canvas().front()));
      } else {
        EXPECT_EQ(plate(g, c.y), 0);
      }
    }
  }
}

}  // namespace
