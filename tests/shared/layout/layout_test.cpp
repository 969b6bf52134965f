/*
 * Checks how the installation root is derived from the folder a program runs in, and which paths
 * hang below that root. The tests go from made-up folders, to the staged folders given by macros,
 * to a real temporary directory that must stay empty. The last one checks the platform call that
 * names the running executable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process_path.h"
#include "shared/layout/layout.h"
#include "tests/support/temp_dir.h"

namespace plankrun::layout {
namespace {

namespace fs = std::filesystem;

TEST(Layout, RootRuleLooksAtTheLastFolderNameOnly) {
  struct Case {
    const char* folder;
    const char* root;
  };
  // A last name equal to "build" in any letter case is dropped and trailing separators are
  // ignored, so "/games/Skate/bUiLd//" gives "/games/Skate". Only one level goes:
  // "/games/Build/Build" gives "/games/Build", and "/games/Build/bin" stays whole because its last
  // name is bin.
  const std::vector<Case> cases = {
      {"/games/Skate/Build", "/games/Skate"},
      {"/games/Skate/BUILD", "/games/Skate"},
      {"/games/Skate/build/", "/games/Skate"},
      {"/games/Skate/bUiLd//", "/games/Skate"},
      {"/games/Skate", "/games/Skate"},
      {"/games/Skate/", "/games/Skate"},
      {"/games/Skate/Builds", "/games/Skate/Builds"},
      {"/games/Skate/Buil", "/games/Skate/Buil"},
      {"/games/Build/Build", "/games/Build"},
      {"/games/Build/bin", "/games/Build/bin"},
      {"/", "/"},
      {"relative/Build", "relative"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(from_program_directory(c.folder).root().string(), c.root) << "folder " << c.folder;
  }
}

TEST(Layout, StagedProgramsInTheRootAndInBuildFindTheSameRoot) {
  const fs::path stage = PLANKRUN_STAGE_DIR;
  EXPECT_EQ(from_program_directory(PLANKRUN_STAGE_DIR).root(), stage);
  EXPECT_EQ(from_program_directory(PLANKRUN_STAGE_BUILD_DIR).root(), stage);
  EXPECT_EQ(from_program_directory(PLANKRUN_STAGE_DIR).build(), fs::path(PLANKRUN_STAGE_BUILD_DIR));
}

TEST(Layout, EveryWellKnownPathWithItsExactCase) {
  const Layout layout(fs::path("/inst"));
  struct Case {
    fs::path path;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {layout.build(), "/inst/Build"},
      {layout.config(), "/inst/Config"},
      {layout.ini(), "/inst/Config/Bowlside2.ini"},
      {layout.data(), "/inst/Data"},
      {layout.game(), "/inst/Data/Game"},
      {layout.unpacked(), "/inst/Data/Unpacked"},
      {layout.package_data(), "/inst/Data/Unpacked/data"},
      {layout.static_image(), "/inst/Data/Unpacked/zalbo2_static.img"},
      {layout.texture_dump(), "/inst/Data/TextureDump"},
      {layout.upscaler(), "/inst/Data/Upscaler"},
      {layout.upscaled(), "/inst/Data/Upscaled"},
      {layout.true_colour(), "/inst/Data/TrueColour"},
      {layout.logs(), "/inst/Logs"},
      {layout.runs(), "/inst/Logs/runs"},
      {layout.sessions(), "/inst/Logs/sessions.txt"},
      {layout.notes(), "/inst/Logs/notes.txt"},
      {layout.crashes(), "/inst/Logs/crashes.txt"},
      {layout.saves(), "/inst/Saves"},
      {layout.scores(), "/inst/Saves/highscores.tsv"},
      {layout.stats(), "/inst/Saves/stats.tsv"},
      {layout.screenshots(), "/inst/Screenshots"},
      {layout.mods(), "/inst/Mods"},
  };
  // Guards the table's length: adding or dropping a row fails until this number is changed too. It
  // cannot notice an accessor that has no row.
  ASSERT_EQ(cases.size(), 22u);
  for (const Case& c : cases) EXPECT_EQ(c.path.string(), c.expected);
}

TEST(Layout, AccessorsCreateNothing) {
  testing::TempDir dir;
  // The Build folder is not created here, so the root has to come from the name alone.
  const Layout layout = from_program_directory(dir / "Build");
  const std::vector<fs::path> paths = {layout.ini(), layout.package_data(), layout.static_image(),
                                       layout.runs(), layout.sessions(), layout.scores(),
                                       layout.screenshots(), layout.mods()};
  EXPECT_EQ(layout.root(), dir.path());
  // The added slash keeps a sibling whose name merely begins like the temporary directory from
  // counting as inside it.
  for (const fs::path& p : paths) EXPECT_TRUE(p.string().starts_with(dir.path().string() + "/")) << p;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ProcessPath, NamesThisTestProgram) {
  const fs::path self = platform::executable_path();
  EXPECT_TRUE(self.is_absolute()) << self;
  // Tied to the name of the test executable, so renaming that program means changing this text.
  EXPECT_EQ(self.filename().string(), "layout_test");
  EXPECT_TRUE(fs::is_regular_file(self));
}

}  // namespace
}  // namespace plankrun::layout
