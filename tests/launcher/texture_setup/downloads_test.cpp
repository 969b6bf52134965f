/*
 * Checks how the launcher gets the upscaler and its models: the catalogue of what can be fetched,
 * the plan of what a folder still lacks, and the check of a finished download. download_plan
 * compares the folder with the chosen options and returns one Fetch for each missing file;
 * check_download later takes such a Fetch and judges the file on disk. Nothing is downloaded here:
 * small files written into a temporary folder stand for the results.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "shared/sha256/sha256.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale_setup {
namespace {

using plankrun::testing::TempDir;
using plankrun::testing::write_file;

upscale::Options with_models(const std::string& world, const std::string& two_d) {
  upscale::Options options = chosen_options();
  options.model_3d = world;
  options.model_2d = two_d;
  return options;
}

TEST(UpscalerCatalogue, HoldsTheProgramAndElevenModels) {
  EXPECT_EQ(tool().name, "upscayl-bin");
  EXPECT_EQ(tool().size, 2421760u);
  ASSERT_EQ(models().size(), 11u);
  EXPECT_EQ(models()[0].name, "realesrgan-x4plus");
  EXPECT_EQ(models()[10].name, "4xHFA2k");
  ASSERT_NE(model("ultrasharp-4x"), nullptr);
  EXPECT_EQ(model("ultrasharp-4x")->licence, "CC-BY-NC-SA-4.0");
  // Model names are matched with their case, and an unknown name gives a null pointer that callers
  // must test for.
  EXPECT_EQ(model("UltraSharp-4x"), nullptr);
  EXPECT_EQ(model("4xLSDIRCompactC3")->bin.size, 1247368u);
  // 188743680 is 180 MiB and 743440384 is 709 MiB; 3 has no figure of its own and gets that of 4.
  EXPECT_EQ(estimate_bytes(2), 188743680u);
  EXPECT_EQ(estimate_bytes(3), 743440384u);
  EXPECT_EQ(estimate_bytes(4), 743440384u);
}

TEST(DownloadPlan, AnEmptyFolderNeedsTheProgramAndTheWorldModel) {
  TempDir dir;
  const std::vector<Fetch> plan = download_plan(dir.path(), chosen_options());
  // One archive for the program and two files, .param and .bin, for the world model. The default
  // 2D choice, "nearest", needs no download.
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].what, "the upscaler (upscayl-bin, AGPL-3.0)");
  EXPECT_TRUE(plan[0].unzip);
  EXPECT_EQ(plan[0].file, dir / "upscayl-bin.zip");
  // The archive is saved under file, and the entry named by inner ends up at target.
  EXPECT_EQ(plan[0].target, dir / "upscayl-bin");
  EXPECT_EQ(plan[0].inner, tool().inner);
  EXPECT_EQ(plan[1].what, "the model ultrasharp-4x.param (CC-BY-NC-SA-4.0)");
  EXPECT_EQ(plan[1].file, dir.path() / "models" / "ultrasharp-4x.param");
  EXPECT_FALSE(plan[1].unzip);
  EXPECT_EQ(plan[2].file, dir.path() / "models" / "ultrasharp-4x.bin");
  EXPECT_EQ(download_bytes(plan), 35962309u);
}

TEST(DownloadPlan, CountsFilesOfTheirSizeAndListsEachModelOnce) {
  TempDir dir;
  // Seven bytes are enough: the program counts as present by its file alone, unlike the model
  // files below, whose size must match.
  write_file(dir / "upscayl-bin", "program");
  EXPECT_TRUE(download_plan(dir.path(), with_models("nearest", "nearest")).empty());
  // Names that are not in the catalogue add nothing to the plan and raise no error.
  EXPECT_TRUE(download_plan(dir.path(), with_models("none", "not-a-model")).empty());
  EXPECT_EQ(download_bytes({}), 0u);

  const Model& small = *model("4xLSDIRCompactC3");
  std::filesystem::create_directories(dir / "models");
  // Right size, other contents: present (digests are compared after a download only).
  write_file(dir.path() / "models" / "4xLSDIRCompactC3.param", std::string(small.param.size, 'x'));
  // One byte short, so this file has to be fetched again while the .param file stays.
  write_file(dir.path() / "models" / "4xLSDIRCompactC3.bin", std::string(small.bin.size - 1, 'x'));
  const std::vector<Fetch> plan = download_plan(dir.path(), with_models("4xLSDIRCompactC3", "4xLSDIRCompactC3"));
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].what, "the model 4xLSDIRCompactC3.bin (CC-BY-4.0)");
  // Two files, not four, although both the world and the 2D textures use the model; the program is
  // already there.
  EXPECT_EQ(download_plan(dir.path(), with_models("ultrasharp-4x", "ultrasharp-4x")).size(), 2u);
}

TEST(CheckDownload, RemovesAFileOfTheWrongSizeOrDigest) {
  TempDir dir;
  Fetch fetch;
  fetch.what = "the model m.bin (MIT)";
  fetch.file = dir / "m.bin";
  fetch.size = 5;
  fetch.sha256 = plankrun::sha256::sha256_bytes("hello", 5);
  std::string error;
  // The file does not exist yet, which is reported as 0 bytes rather than as an error of its own
  // kind.
  EXPECT_FALSE(check_download(fetch, error));
  EXPECT_EQ(error, "the model m.bin (MIT): 0 bytes downloaded, 5 expected");

  write_file(fetch.file, "hell");
  EXPECT_FALSE(check_download(fetch, error));
  EXPECT_EQ(error, "the model m.bin (MIT): 4 bytes downloaded, 5 expected");
  EXPECT_FALSE(std::filesystem::exists(fetch.file));

  // As long as "hello", so the size check passes and only the digest can tell the two apart.
  write_file(fetch.file, "jello");
  EXPECT_FALSE(check_download(fetch, error));
  EXPECT_EQ(error, "the model m.bin (MIT): the file's SHA-256 is not the pinned one (" +
                       plankrun::sha256::sha256_bytes("jello", 5) + "); it was deleted");
  EXPECT_FALSE(std::filesystem::exists(fetch.file));

  write_file(fetch.file, "hello");
  // A success must leave the error text as it was, so callers have to go by the returned bool and
  // not by the text.
  error = "untouched";
  EXPECT_TRUE(check_download(fetch, error));
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(std::filesystem::exists(fetch.file));
}

}  // namespace
}  // namespace bowlside2::upscale_setup
