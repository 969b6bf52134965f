/*
 * Checks what is reported about a game folder: which files are there, which build the executable
 * is, and whether the data has been unpacked already. Each case lays out small files in a
 * temporary folder, runs the check and compares the result's fields or its one-line summary. The
 * executables are short texts, and a digest table made from those texts lets them stand as known
 * builds. Reading the executable is optional, and without it the build stays undecided.
 */
#include "launcher/import/game_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::TempDir;
using plankrun::testing::write_file;

const std::string kRerelease = "re-release executable";
const std::string kOriginal = "original 2000 executable";
const std::string kProtected = "copy-protected executable";

// The order is that of BuildDigests: the re-release, the original 2000 release, then the
// copy-protected one.
BuildDigests test_digests() {
  return {sha256_bytes(kRerelease.data(), kRerelease.size()), sha256_bytes(kOriginal.data(), kOriginal.size()),
          sha256_bytes(kProtected.data(), kProtected.size())};
}

constexpr const char* kFirstRun = "; the game data is unpacked on the first run (about 200 MB, once)";

// The order of the checks shows in the rows. A missing package is reported first, even when the
// data was read before. With the data read, a missing executable still counts as ready, but an
// executable that was read and refused does not. Without reading it, an unknown executable is just
// "found".
TEST(GameCheck, SummaryOfEachFolderState) {
  const std::string unknown = "some other executable";
  const std::string unknown_digest = sha256_bytes(unknown.data(), unknown.size());
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "-" content marks a folder
    std::string exe;                 // content of Zalbo2.exe, when listed
    bool hash;
    bool prepared;
    std::string summary;
  } cases[] = {
      {"nothing", {}, "", true, false, "ALL.PKR is missing"},
      {"no package", {"Zalbo2.exe"}, kRerelease, true, true, "ALL.PKR is missing"},
      {"no executable", {"ALL.PKR"}, "", true, false, "Zalbo2.exe is missing"},
      {"no executable, data read",
       {"ALL.PKR"},
       "",
       true,
       true,
       "ready (Zalbo2.exe is gone, but its data was already read)"},
      {"unhashed", {"Zalbo2.exe", "ALL.PKR"}, unknown, false, false, std::string("found") + kFirstRun},
      {"re-release", {"Zalbo2.exe", "ALL.PKR"}, kRerelease, true, false, std::string("found") + kFirstRun},
      {"re-release prepared", {"Zalbo2.exe", "ALL.PKR"}, kRerelease, true, true, "ready"},
      {"original",
       {"Zalbo2.exe", "ALL.PKR"},
       kOriginal,
       true,
       false,
       std::string("found (original 2000 release)") + kFirstRun},
      {"original prepared", {"Zalbo2.exe", "ALL.PKR"}, kOriginal, true, true, "ready (original 2000 release)"},
      {"copy-protected",
       {"Zalbo2.exe", "ALL.PKR"},
       kProtected,
       true,
       true,
       build_problem(GameBuild::release_2000_protected, "")},
      {"unknown",
       {"Zalbo2.exe", "ALL.PKR"},
       unknown,
       true,
       true,
       build_problem(GameBuild::unrecognised, unknown_digest)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "game");
    for (const std::string& name : c.files) write_file(dir / "game" / name, name == "Zalbo2.exe" ? c.exe : "pkr");
    // Both the image file and the data folder are needed to count as unpacked.
    if (c.prepared) {
      write_file(dir / "unpacked/zalbo2_static.img", "PNSD");
      std::filesystem::create_directories(dir / "unpacked/data");
    }
    const GameCheck check = check_game_folder(dir / "game", dir / "unpacked", c.hash, test_digests());
    EXPECT_EQ(check.summary(), c.summary) << c.what;
    EXPECT_EQ(check.unpacked, c.prepared) << c.what;
    // The digest is filled in only if it was asked for and an executable was found. The "no
    // package" row has one as well: a missing ALL.PKR does not stop the executable from being
    // read.
    if (c.hash && !check.exe.empty()) {
      EXPECT_EQ(check.sha256, sha256_bytes(c.exe.data(), c.exe.size())) << c.what;
    } else {
      EXPECT_EQ(check.sha256, "") << c.what;
    }
  }
}

TEST(GameCheck, NamesIgnoreCaseAndKeepTheirOwn) {
  TempDir dir;
  write_file(dir / "zalbo2.EXE", kOriginal);
  write_file(dir / "all.pkr", "pkr");
  const GameCheck check = check_game_folder(dir.path(), dir / "unpacked", true, test_digests());
  // The search ignores case but returns the name as it is on disk, which a case-sensitive file
  // system needs to open the file.
  EXPECT_EQ(check.exe, dir / "zalbo2.EXE");
  EXPECT_EQ(check.package, dir / "all.pkr");
  EXPECT_EQ(check.build, GameBuild::release_2000);

  // A folder that does not exist is no error of its own; it gives the same answer as an empty one.
  const GameCheck missing = check_game_folder(dir / "nowhere", dir / "unpacked", true);
  EXPECT_TRUE(missing.exe.empty());
  EXPECT_TRUE(missing.package.empty());
  EXPECT_EQ(missing.build, GameBuild::unrecognised);
  EXPECT_EQ(missing.summary(), "ALL.PKR is missing");
}

// Names match in any letter case, but the kind matters: the image must be a file, and data and
// Music must be folders. Movies is accepted as a file or a folder, as long as it is inside med.
TEST(GameCheck, PreparedDataMusicAndMoviesNeedTheRightKinds) {
  struct Case {
    const char* what;
    std::vector<std::string> files;    // files under the root
    std::vector<std::string> folders;  // folders under the root
    bool unpacked, music, movies;
  } cases[] = {
      {"image without data", {"unpacked/zalbo2_static.img"}, {}, false, false, false},
      {"data without image", {}, {"unpacked/data"}, false, false, false},
      {"image as a folder", {}, {"unpacked/zalbo2_static.img", "unpacked/data"}, false, false, false},
      {"Music as a file", {"game/Music"}, {}, false, false, false},
      {"music folder in lower case", {}, {"game/music"}, false, true, false},
      {"med without Movies", {}, {"game/med"}, false, false, false},
      {"a Movies file", {"game/MED/movies"}, {}, false, false, true},
      {"a Movies folder", {}, {"game/med/Movies"}, false, false, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Made for every case, because some rows put nothing in the game folder.
    std::filesystem::create_directories(dir / "game");
    for (const std::string& file : c.files) write_file(dir / file, "x");
    for (const std::string& folder : c.folders) std::filesystem::create_directories(dir / folder);
    const GameCheck check = check_game_folder(dir / "game", dir / "unpacked", false);
    EXPECT_EQ(check.unpacked, c.unpacked) << c.what;
    EXPECT_EQ(check.music, c.music) << c.what;
    EXPECT_EQ(check.movies, c.movies) << c.what;
  }
}

TEST(GameCheck, FindChildTakesTheFirstListedOfNamesThatDifferInCase) {
  TempDir dir;
  write_file(dir / "ALL.PKR", "1");
  write_file(dir / "all.pkr", "2");
  std::filesystem::path first;
  // The order in which a folder is listed is not specified, so the expected file is taken from a
  // listing instead of being named here.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (first.empty()) first = entry.path();
  }
  EXPECT_EQ(find_child(dir.path(), "All.Pkr"), first);
  // An empty path means not found, and a folder that is not there gives the same answer without an
  // exception.
  EXPECT_EQ(find_child(dir.path(), "nothing"), std::filesystem::path());
  EXPECT_EQ(find_child(dir / "missing", "ALL.PKR"), std::filesystem::path());
}

}  // namespace
}  // namespace bowlside2
