// Reading a whole file named from outside (a movie, a route, a solution): an ordinary file within
// its limit is read byte for byte; a missing file, a folder, a device, a pipe or a file over the
// limit is refused with a message naming it, without being read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/movie.h"
#include "platform/hostread.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr std::uintmax_t kLimit = 100;

void writeText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

struct ReadCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // makes the file, returns its path
  bool read;
  const char* message;  // what the refusal says after "the movie PATH"
};

TEST(HostRead, OrdinaryFilesUpToTheLimitAreReadAndAnythingElseIsRefusedByName) {
  const ReadCase cases[] = {
      {"empty",
       [](const TempDir& d) {
         writeText(d / "f", "");
         return (d / "f").string();
       },
       true, ""},
      {"at the limit",
       [](const TempDir& d) {
         writeText(d / "f", std::string(kLimit, 'x'));
         return (d / "f").string();
       },
       true, ""},
      {"one byte over",
       [](const TempDir& d) {
         writeText(d / "f", std::string(kLimit + 1, 'x'));
         return (d / "f").string();
       },
       false, " is too large: 101 bytes, where a movie takes at most 100"},
      {"missing", [](const TempDir& d) { return (d / "nothing").string(); }, false,
       " does not exist"},
      {"a folder",
       [](const TempDir& d) {
         fs::create_directory(d / "folder");
         return (d / "folder").string();
       },
       false, " is a folder, not a file"},
      {"endless device", [](const TempDir&) { return std::string("/dev/zero"); }, false,
       " is not an ordinary file"},
      {"a pipe no one writes",
       [](const TempDir& d) {
         EXPECT_EQ(mkfifo((d / "pipe").c_str(), 0600), 0);
         return (d / "pipe").string();
       },
       false, " is not an ordinary file"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir);
    std::string bytes = "left from before";
    std::string why;
    ASSERT_EQ(platform::readHostFile(path, kLimit, "movie", bytes, why), c.read) << why;
    if (c.read) {
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), {}));
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_EQ(why, "the movie " + path + c.message);
    }
  }
}

// The movie reader tells a file that cannot be read from one with a bad line; the limit is its
// own, far above any real movie.
TEST(HostRead, AMovieFileIsRefusedForItsSizeOrForItsLine) {
  TempDir dir;
  const fs::path good = dir / "good.movie";
  writeText(good, "# a route\n3 down right\n40 up right\n");
  std::vector<platform::MovieEvent> events;
  std::string why;
  ASSERT_EQ(platform::readMovieFile(good.string(), events, why), platform::MovieFile::Read) << why;
  EXPECT_EQ(events.size(), 2u);

  const fs::path bad = dir / "bad.movie";
  writeText(bad, "3 down right\n4 press x\n");
  EXPECT_EQ(platform::readMovieFile(bad.string(), events, why), platform::MovieFile::BadLine);
  EXPECT_EQ(why.rfind(bad.string() + ": movie line 2", 0), 0u) << why;
  EXPECT_TRUE(events.empty());

  // Comment lines as long as the limit: a well-formed movie, refused for its size alone.
  const fs::path huge = dir / "huge.movie";
  {
    std::ofstream out(huge, std::ios::binary);
    out << "0 down right\n";
    const std::string comment = "#" + std::string(1022, '-') + "\n";
    for (std::uintmax_t n = 0; n < platform::kMovieFileLimit / comment.size(); ++n) out << comment;
  }
  ASSERT_GT(fs::file_size(huge), platform::kMovieFileLimit);
  EXPECT_EQ(platform::readMovieFile(huge.string(), events, why), platform::MovieFile::CannotBeRead);
  EXPECT_NE(why.find("the movie " + huge.string() + " is too large"), std::string::npos) << why;
  EXPECT_TRUE(events.empty());
  fs::resize_file(huge, platform::kMovieFileLimit);  // cut inside a comment: still a movie
  EXPECT_EQ(platform::readMovieFile(huge.string(), events, why), platform::MovieFile::Read) << why;
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
