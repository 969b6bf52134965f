/*
 * Checks write and read of PNG files on disk, including the error text of each failure. Every test
 * works in its own temporary folder. The picture is first written under the target's name with
 * .tmp added and then renamed, so the tests also look for a leftover temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shared/texture/png.h"
#include "tests/support/byte_fields.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::png {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::to_string;
using plankrun::testing::write_file;

// All eight bytes differ, so a swapped channel or pixel would show.
Image two_pixels() {
  Image image(2, 1);
  image.pixels = {1, 2, 3, 4, 250, 251, 252, 253};
  return image;
}

TEST(PngFile, WriteReplacesTheTargetAndReadsBack) {
  TempDir dir;
  const fs::path target = dir / "0123456789abcdef.png";
  // The target exists already, so the rename has to replace a file.
  write_file(target, "an older file");
  std::string error = "(untouched)";
  ASSERT_TRUE(write(target, two_pixels(), true, error));
  EXPECT_EQ(error, "(untouched)");
  EXPECT_EQ(read_file(target), to_string(encode(two_pixels(), true)));
  // The temporary file must be gone once the rename is done.
  EXPECT_FALSE(fs::exists(dir / "0123456789abcdef.png.tmp"));

  Image read_back;
  ASSERT_TRUE(read(target, read_back, error));
  EXPECT_EQ(error, "(untouched)");
  EXPECT_EQ(read_back.width, 2);
  EXPECT_EQ(read_back.height, 1);
  EXPECT_EQ(read_back.pixels, two_pixels().pixels);
}

TEST(PngFile, WriteFailures) {
  TempDir dir;
  std::string error;

  // The parent folder does not exist, and write must not create it.
  EXPECT_FALSE(write(dir / "missing" / "a.png", two_pixels(), false, error));
  EXPECT_EQ(error, "cannot write");
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // A folder in the target's place: the written file cannot move there.
  fs::create_directories(dir / "b.png" / "inside");
  EXPECT_FALSE(write(dir / "b.png", two_pixels(), false, error));
  EXPECT_EQ(error, "cannot rename the written file");
  // A failed rename has to clean up the temporary file as well.
  EXPECT_FALSE(fs::exists(dir / "b.png.tmp"));
  EXPECT_TRUE(fs::is_directory(dir / "b.png" / "inside"));
}

TEST(PngFile, ReadFailures) {
  TempDir dir;
  write_file(dir / "text.png", "plain text, not a picture");
  struct Case {
    fs::path path;
    const char* error;
  } const cases[] = {
      {dir / "missing.png", "cannot open"},
      {dir.path(), "cannot open"},
      {dir / "text.png", "not a PNG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    Image image;
    std::string error;
    EXPECT_FALSE(read(c.path, image, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace bowlside2::png
