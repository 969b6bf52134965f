// The System tab's rules: the path shortened in the middle, the game
// folder's status and media texts, and when the launcher may update itself.

#include "launcher/settings_page/system_rules.h"

#include <gtest/gtest.h>

#include "launcher/import/game_build.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

TEST(SystemRules, PathsAreShortenedInTheMiddle) {
  const std::string path = "/home/someone/games/a very long folder name/Zalbo Deck 2";
  // Builds the test for whether a text fits, here by its length; shorten_middle only asks yes or
  // no of each candidate and never learns the limit itself.
  auto within = [](std::size_t n) { return [n](const std::string& t) { return t.size() <= n; }; };
  EXPECT_EQ(shorten_middle(path, within(200)), path) << "a path that fits stays whole";
  const std::string cut = shorten_middle(path, within(20));
  ASSERT_EQ(cut.size(), 20u);
  // n = 17: a head of 6, "...", a tail of 11: the tail about twice the head.
  EXPECT_EQ(cut, path.substr(0, 6) + "..." + path.substr(path.size() - 11));
  EXPECT_EQ(shorten_middle(path, within(7)), "/...k 2") << "n = 4, the last candidate: a head of 1, a tail of 3";
  // A limit of 6 would have room for the dots and three more characters, but n = 4 is the smallest
  // cut tried, so the result drops straight to the bare dots.
  EXPECT_EQ(shorten_middle(path, within(6)).size(), 3u);
  EXPECT_EQ(shorten_middle(path, within(6)), "...");
  EXPECT_EQ(shorten_middle("", within(0)), "");
  // The dots are the last resort and are returned even when they do not fit: three characters
  // against a limit of 1.
  EXPECT_EQ(shorten_middle("abc", within(1)), "...");
}

TEST(SystemRules, GameStatusTextsAndColours) {
  GameBuild supported = GameBuild::unrecognised;
  // Asks build_supported for the first build it accepts, so the test need not name one. If none of
  // the sixteen values is accepted, the assertion after the loop stops the test.
  for (int b = 0; b < 16; ++b)
    if (build_supported(static_cast<GameBuild>(b))) {
      supported = static_cast<GameBuild>(b);
      break;
    }
  ASSERT_TRUE(build_supported(supported));

  GameCheck check;
  check.package = "/g/ALL.PKR";
  check.exe = "/g/Zalbo2.exe";
  check.build = supported;
  EXPECT_EQ(game_status(check).text, "Found, unpacked on first play");
  EXPECT_TRUE(game_status(check).good);
  check.unpacked = true;
  EXPECT_EQ(game_status(check).text, "Ready");

  GameCheck prepared;
  prepared.package = "/g/ALL.PKR";
  prepared.unpacked = true;
  EXPECT_EQ(game_status(prepared).text, "Ready") << "no executable, but the data is prepared";
  EXPECT_TRUE(game_status(prepared).good);

  // Copied while unpacked is true: an executable that is present but unrecognised outweighs
  // prepared data, whereas a missing executable, as in `prepared`, does not.
  GameCheck unknown = check;
  unknown.build = GameBuild::unrecognised;
  EXPECT_EQ(game_status(unknown).text, unknown.summary());
  EXPECT_FALSE(game_status(unknown).good);

  GameCheck empty;
  EXPECT_EQ(game_status(empty).text, empty.summary());
  EXPECT_FALSE(game_status(empty).good) << "no ALL.PKR";
}

TEST(SystemRules, MediaTexts) {
  // All four combinations are listed. The two leading spaces belong to the text.
  const struct {
    bool music, movies;
    const char* want;
  } cases[] = {{true, true, "  Music and movies found"},
               {true, false, "  Music found, no movies"},
               {false, true, "  Movies found, no music"},
               {false, false, "  No music or movies"}};
  for (const auto& c : cases) {
    GameCheck check;
    check.music = c.music;
    check.movies = c.movies;
    EXPECT_STREQ(media_text(check), c.want);
  }
}

// The conditions are added one at a time, so each refusal has a single cause: the launcher must be
// a regular file, Build must be a folder, and the first path must be the same folder as the root.
TEST(SystemRules, OnlyAnInstalledLauncherUpdatesItself) {
  plankrun::testing::TempDir dir;
  const auto root = dir.path() / "install";
  std::filesystem::create_directories(root);
  EXPECT_FALSE(can_self_update(root, root)) << "no launcher file, no Build";
  plankrun::testing::write_file(root / "Bowlside2", "ELF");
  EXPECT_FALSE(can_self_update(root, root)) << "no Build folder";
  plankrun::testing::write_file(root / "Build", "not a folder");
  EXPECT_FALSE(can_self_update(root, root));
  // The plain file has to go first, since create_directories cannot make a folder where a file of
  // that name stands.
  std::filesystem::remove(root / "Build");
  std::filesystem::create_directories(root / "Build");
  EXPECT_TRUE(can_self_update(root, root));
  // This path resolves to the root only because Build exists by now.
  EXPECT_TRUE(can_self_update(root / "Build" / "..", root)) << "the same folder by another name";
  EXPECT_FALSE(can_self_update(dir.path(), root)) << "a launcher running from elsewhere";
  EXPECT_FALSE(can_self_update(dir.path() / "missing", root));
  std::filesystem::remove(root / "Bowlside2");
  std::filesystem::create_directories(root / "Bowlside2");
  EXPECT_FALSE(can_self_update(root, root)) << "a folder is not the launcher";
}

}  // namespace
}  // namespace bowlside2
