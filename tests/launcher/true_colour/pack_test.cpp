/*
 * Checks the pack builder on real folders: build converts the bitmaps under a data folder into PNG
 * files named after their texture keys, then writes stamp.txt with a format number and the bitmap
 * count. is_current compares that stamp with the bitmaps present, so adding one makes the pack out
 * of date. Other tests cover cancelling, failed writes, the order of the listing and which files
 * count as pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/texture/true_colour/true_colour.h"
#include "shared/hal/texture_key_text.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/byte_fields.h"
#include "tests/support/png_builder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::true_colour {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::bmp_24;
using plankrun::testing::read_file;
using plankrun::testing::Rgb;
using plankrun::testing::TempDir;
using plankrun::testing::to_bytes;
using plankrun::testing::write_file;

// GoogleTest makes a new fixture object for each test, so no test sees another's folders. Neither
// data() nor pack() creates its folder, and some tests rely on that.
class TrueColourPack : public ::testing::Test {
 protected:
  fs::path data() const { return dir_ / "data"; }
  fs::path pack() const { return dir_ / "TrueColour"; }

  void add(const std::string& relative, const std::string& bytes) {
    fs::create_directories((data() / relative).parent_path());
    write_file(data() / relative, bytes);
  }

  // Gets the expected file name through convert itself, so it depends on the pixels and not on the
  // bitmap's path: same.bmp and deep/SAME.BMP share one name.
  static std::string pack_name(const std::string& bitmap) {
    std::uint64_t key = 0;
    png::Image image;
    bool transparent = false;
    EXPECT_TRUE(convert(to_bytes(bitmap), key, image, transparent));
    return plankrun::hal::texture_key_text(key) + ".png";
  }

  // The colour type byte of a written PNG: 2 RGB, 6 RGBA.
  std::uint8_t colour_type(const std::string& name) const {
    // A PNG starts with its IHDR chunk, whose data holds width and height in four bytes each, then
    // the bit depth at 8 and the colour type at 9.
    return static_cast<std::uint8_t>(plankrun::testing::png_chunks(read_file(pack() / name)).front().data[9]);
  }

  TempDir dir_;
};

// Four files count as bitmaps, whatever the case of their extension; notes.txt does not. Two are
// written, while the repeated key and the broken file are the two skipped.
TEST_F(TrueColourPack, BuildWritesOnePictureAKeyAndStampsThePack) {
  const std::string opaque = bmp_24(2, 1, Rgb{200, 201, 202});
  const std::string keyed = bmp_24(2, 1, std::vector<Rgb>{{10, 20, 30}, {255, 0, 255}});
  add("newbmp/same.bmp", opaque);
  add("newtex/deep/SAME.BMP", opaque);  // the same key again
  add("newtex/keyed.Bmp", keyed);
  add("newtex/broken.bmp", "BM and nothing more");
  add("newtex/notes.txt", "not a bitmap");

  const Result result = build(data(), pack());
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.kept, 0);
  EXPECT_EQ(result.skipped, 2);
  EXPECT_EQ(result.failed, 0);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(colour_type(pack_name(opaque)), 2);
  EXPECT_EQ(colour_type(pack_name(keyed)), 6);
  png::Image picture;
  std::string error;
  ASSERT_TRUE(png::read(pack() / pack_name(keyed), picture, error));
  EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{10, 20, 30, 255, 0, 0, 0, 0}));
  // The stamp counts the bitmaps found, 4, and not the 2 pictures written. Counting pictures would
  // leave a pack with duplicates or broken bitmaps out of date after every build.
  EXPECT_EQ(read_file(pack() / "stamp.txt"), "true-colour 1\nbitmaps 4\n");
  EXPECT_TRUE(is_current(data(), pack()));
  EXPECT_EQ(count_files(pack()), 2);

  // With the pictures already there nothing is written again: the 2 move from written to kept, and
  // the same 2 are skipped.
  const Result again = build(data(), pack());
  EXPECT_EQ(again.written, 0);
  EXPECT_EQ(again.kept, 2);
  EXPECT_EQ(again.skipped, 2);

  add("newtex/more.bmp", bmp_24(1, 1, Rgb{1, 1, 1}));
  EXPECT_FALSE(is_current(data(), pack()));
}

// A plain file at the pack's path keeps the folder from being made, so the one bitmap counts as
// failed. The build must report that and leave the file's contents alone.
TEST_F(TrueColourPack, FailedWritesLeaveTheStampAsItWas) {
  add("newtex/a.bmp", bmp_24(1, 1, Rgb{1, 2, 3}));
  write_file(pack(), "a file where the folder should be");
  const Result result = build(data(), pack());
  EXPECT_EQ(result.failed, 1);
  EXPECT_EQ(result.written, 0);
  EXPECT_EQ(read_file(pack()), "a file where the folder should be");
}

// Nothing here creates the data folder, so build has to accept a missing one. The stamp's 0 equals
// the bitmap count, but a count of zero must still not pass as current.
TEST_F(TrueColourPack, NoBitmapsGiveAnEmptyStampThatIsNeverCurrent) {
  const Result result = build(data(), pack());
  EXPECT_EQ(result.written + result.kept + result.skipped + result.failed, 0);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(read_file(pack() / "stamp.txt"), "true-colour 1\nbitmaps 0\n");
  EXPECT_FALSE(is_current(data(), pack()));
}

// The callback gets the index and the total before a bitmap is handled, and returning false stops
// there. The single call (0, 2) shows that the count is known beforehand, and no stamp may be
// left, since it would mark an unfinished pack as current.
TEST_F(TrueColourPack, CancelAtTheFirstBitmapChangesNothing) {
  add("newtex/a.bmp", bmp_24(1, 1, Rgb{1, 2, 3}));
  add("newtex/b.bmp", bmp_24(1, 1, Rgb{4, 5, 6}));
  std::vector<std::pair<int, int>> calls;
  const Result result = build(data(), pack(), [&](int index, int total) {
    calls.emplace_back(index, total);
    return false;
  });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.written + result.kept + result.skipped + result.failed, 0);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_FALSE(fs::exists(pack() / "stamp.txt"));

  std::vector<int> indices;
  build(data(), pack(), [&](int index, int) {
    indices.push_back(index);
    return true;
  });
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));  // before each bitmap, not after the last
}

// The pack folder holds no pictures here, so the stamp alone decides. It is read as words parted
// by any white space, which is why carriage returns, tabs and a single line are accepted; the
// format number and the count must both match.
TEST_F(TrueColourPack, OnlyAMatchingStampIsCurrent) {
  add("newtex/a.bmp", bmp_24(1, 1, Rgb{1, 2, 3}));
  fs::create_directories(pack());
  const struct {
    const char* stamp;
    bool current;
  } cases[] = {
      {"true-colour 1\nbitmaps 1\n", true},
      {"true-colour 1\r\nbitmaps 1\r\n", true},
      {"true-colour  1 bitmaps\t1", true},
      {"true-colour 2\nbitmaps 1\n", false},
      {"true-colour 1\nbitmaps 2\n", false},
      {"true-colour 1\nbitmaps 0\n", false},
      {"true-colour 1\nbitmaps\n", false},
      {"true-colour 1\nbitmaps -1\n", false},
      {"colour 1\nbitmaps 1\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    write_file(pack() / "stamp.txt", c.stamp);
    EXPECT_EQ(is_current(data(), pack()), c.current) << c.stamp;
  }
  fs::remove(pack() / "stamp.txt");
  EXPECT_FALSE(is_current(data(), pack()));
}

// Listing goes by name and place, not contents: the files hold just "x". c.bmpx has the wrong
// extension and other/ is not a searched folder.
TEST_F(TrueColourPack, BitmapsAreListedElementByElement) {
  for (const char* name : {"newtex/a.bmp", "newtex/a/z.bmp", "newbmp/b.BMP", "newbmp/c.bmpx", "other/d.bmp"})
    add(name, "x");
  // A folder with a bitmap's name must not be listed.
  fs::create_directories(data() / "newtex" / "folder.bmp");
  std::vector<std::string> listed;
  for (const fs::path& path : list_bitmaps(data())) listed.push_back(fs::relative(path, data()).generic_string());
  // "a" sorts before "a.bmp" as a path element, though "/" follows "." as a character.
  EXPECT_EQ(listed, (std::vector<std::string>{"newbmp/b.BMP", "newtex/a/z.bmp", "newtex/a.bmp"}));
}

// Unlike the bitmap search, the extension is matched in lower case only and subfolders are not
// entered, so a.png and b.png count even though they are empty. A missing folder gives 0 rather
// than an error.
TEST_F(TrueColourPack, CountFilesTakesExactlyPngDirectlyInTheFolder) {
  fs::create_directories(pack() / "sub");
  for (const char* name : {"a.png", "b.png", "c.PNG", "d.png.tmp", "sub/e.png"}) write_file(pack() / name, "");
  EXPECT_EQ(count_files(pack()), 2);
  EXPECT_EQ(count_files(dir_ / "missing"), 0);
}

}  // namespace
}  // namespace bowlside2::true_colour
