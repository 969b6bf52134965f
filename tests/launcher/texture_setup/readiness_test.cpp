/*
 * Checks how the setup's state is worked out from what lies on disk. The fixture names three
 * folders in a temporary directory, for the upscaler, the dump and the finished pack, and creates
 * none of them. Tests put files there step by step and read the state again after each change, so
 * every answer comes from the folders as they are at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/texture/setup/census.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "launcher/texture/setup/readiness.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale_setup {
namespace {

using plankrun::testing::TempDir;
using plankrun::testing::write_file;

class Readiness : public ::testing::Test {
 protected:
  std::filesystem::path upscaler() const { return dir_ / "Upscaler"; }
  std::filesystem::path dump() const { return dir_ / "TextureDump"; }
  std::filesystem::path pack() const { return dir_ / "Upscaled"; }
  // The chosen options matter because the models needed depend on them.
  SetupState read(const upscale::Options& options = chosen_options()) const {
    return state(upscaler(), dump(), pack(), options);
  }
  TempDir dir_;
};

TEST_F(Readiness, AFreshInstallHasNothing) {
  // None of the three folders exists yet, and that reads as zeros and false, not as an error.
  const SetupState fresh = read();
  EXPECT_FALSE(fresh.tool);
  EXPECT_FALSE(fresh.models);
  EXPECT_FALSE(fresh.census_done);
  EXPECT_EQ(fresh.dumped, 0);
  EXPECT_EQ(fresh.upscaled, 0);
  EXPECT_EQ(fresh.upscaled_bytes, 0u);
  EXPECT_FALSE(fresh.stamped);

  // With nearest as the 3D model no model file has to be there, so models is true on an empty
  // disk.
  upscale::Options nearest = chosen_options();
  nearest.model_3d = "nearest";
  EXPECT_TRUE(read(nearest).models);
}

TEST_F(Readiness, ModelsOfTheirSizeCountWithoutTheProgram) {
  const Model& world = *model("ultrasharp-4x");
  std::filesystem::create_directories(upscaler() / "models");
  // Filler of the right length is enough: the check goes by file size and does not look at the
  // contents.
  write_file(upscaler() / "models" / "ultrasharp-4x.param", std::string(world.param.size, 'p'));
  write_file(upscaler() / "models" / "ultrasharp-4x.bin", std::string(world.bin.size, 'b'));
  SetupState now = read();
  EXPECT_FALSE(now.tool);
  EXPECT_TRUE(now.models);
  write_file(upscaler() / "upscayl-bin", "x");
  EXPECT_TRUE(read().tool);
}

TEST_F(Readiness, CensusStampMustMatchTheTable) {
  std::filesystem::create_directories(dump());
  // An empty stamp, as well as one with another hash, leaves the census undone. A changed class
  // table therefore asks for a new census.
  write_file(dump() / "census.done", "");
  EXPECT_FALSE(read().census_done);
  write_file(dump() / "census.done", std::to_string(census_hash() + 1) + "\n");
  EXPECT_FALSE(read().census_done);
  // The CR LF ending shows that the number is compared without its line end.
  write_file(dump() / "census.done", std::to_string(census_hash()) + "\r\n");
  EXPECT_TRUE(read().census_done);
}

TEST_F(Readiness, CountsPicturesDirectlyInTheirFolders) {
  std::filesystem::create_directories(dump() / "runs" / "pc-L0");
  write_file(dump() / "a.png", "1");
  // The ending is matched by case, so b.PNG is not counted; nor is c.png, which lies in a
  // subfolder. That leaves a.png and a count of 1.
  write_file(dump() / "b.PNG", "1");
  write_file(dump() / "index.tsv", "1");
  write_file(dump() / "runs" / "pc-L0" / "c.png", "1");
  std::filesystem::create_directories(pack());
  write_file(pack() / "a.png", "12345");
  write_file(pack() / "b.png", "123");
  write_file(pack() / "stamp.txt", "s");
  const SetupState now = read();
  EXPECT_EQ(now.dumped, 1);
  EXPECT_EQ(now.upscaled, 2);
  // 5 bytes and 3 bytes make 8; the stamp's own byte is left out.
  EXPECT_EQ(now.upscaled_bytes, 8u);
  EXPECT_TRUE(now.stamped);
}

}  // namespace
}  // namespace bowlside2::upscale_setup
