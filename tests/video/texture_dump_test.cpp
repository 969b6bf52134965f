// The texture dump driven through its hooks as the recording table calls
// them: the index, seen and volatile files, the pictures, the folder checks,
// the index read back from an earlier run and the surface walk.
#include "video/standalone_texture_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_sync.h"
#include "shared/hal/texture_key_text.h"
#include "shared/texture/png.h"
#include "tests/support/temp_dir.h"
#include "video/texture_dump_index.h"

namespace plankrun::video::texdump {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// Gives the file key a picture should get, computed by the HAL's own key function, so no
// expectation holds a fixed hash. The bytes passed must be the packed picture without row padding.
std::string key_of(std::int32_t w, std::int32_t h, std::uint32_t format, const void* pixels, std::size_t bytes) {
  return hal::texture_key_text(pn_hal_texture_key(w, h, format, pixels, bytes));
}

// Only rhw is set: the draws in these tests differ in nothing else per vertex, and it is what
// separates flat geometry from geometry in the world.
PnHalVertex vertex(float rhw) {
  PnHalVertex v{};
  v.rhw = rhw;
  return v;
}

// The hooks are free functions whose state outlives a test, so each test ends its dump in
// TearDown. The folder is a member and is destroyed after TearDown, so files written at exit still
// have a place to go.
class TextureDump : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PN_TEXTURE_DUMP", dir.path().c_str(), 1);
    // Tag and walk interval are cleared here because the tests that set them do not unset them;
    // without this their values would reach the next test in the same process.
    unsetenv("PN_TEXTURE_DUMP_TAG");
    unsetenv("PN_TEXTURE_DUMP_WALK");
  }
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    // In tests that have called end_dump this is a second at_exit, and in the folder test it may
    // follow a failed start. The capture keeps its summary out of the test output.
    at_exit();
    ::testing::internal::GetCapturedStdout();
    unsetenv("PN_TEXTURE_DUMP");
  }
  // Starts the dump and gives its start line.
  std::string start_dump(const Surfaces& surfaces = {}) {
    ::testing::internal::CaptureStdout();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(start(surfaces));
    return ::testing::internal::GetCapturedStdout();
  }
  std::string end_dump() {
    ::testing::internal::CaptureStdout();
    at_exit();
    return ::testing::internal::GetCapturedStdout();
  }
  // Updates the whole picture, from the corner 0,0. The pitch is in bytes, so one 32-bit pixel has
  // pitch 4 and a row of five 16-bit texels has pitch 10.
  void upload(std::uint32_t id, std::int32_t w, std::int32_t h, const void* pixels, std::int32_t pitch) {
    const PnHalRect rect{0, 0, w, h};
    on_texture_update(id, &rect, pixels, pitch);
  }
  // A missing file reads as "(none)", so a test can tell it from a file that exists but is empty.
  std::string file(const char* name) { return fs::exists(dir / name) ? read_file(dir / name) : "(none)"; }

  TempDir dir;
};

TEST_F(TextureDump, APictureDrawnFlatThenInTheWorldIsIndexedOnceWithEveryUse) {
  EXPECT_EQ(start_dump(), "texdump: " + dir.path().string() +
                              ", tag run, 0 keys in the index, walk after 120 presents (the DLL cannot walk the store)\n");
  const std::uint32_t pixel = 0xFF102030;
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  on_texture_create(7, &desc);
  upload(7, 1, 1, &pixel, 4);
  upload(7, 1, 1, &pixel, 4);  // the same picture again adds only to the counts
  const PnHalVertex flat[3] = {vertex(1.0f), vertex(1.0f), vertex(1.0f)};
  // A single vertex with a different rhw is enough to make the whole draw count as one in the
  // world.
  const PnHalVertex world[3] = {vertex(1.0f), vertex(0.25f), vertex(1.0f)};
  PnHalDrawState state{};
  state.texture = 7;
  on_draw(&state, flat, 3);
  // Both flags are absent from the first draw and present in this one, so the wrap and modulate
  // columns each see the two cases, as the flat and world column does.
  state.flags = PN_DRAW_WRAP | PN_DRAW_MODULATE2X;  // 0x810
  on_draw(&state, world, 3);
  const std::string key = key_of(1, 1, 1, &pixel, 4);
  const std::string summary = end_dump();
  // Two uploads but one key, because the pixels are equal. The text after the first "; " is left
  // out of the comparison.
  EXPECT_EQ(summary.substr(0, summary.find("; ")),
            "texdump: at exit: 2 uploads (0 partial), 1 keys in the index (1 new this run, 0 PNG failed)");
  // Alpha 0xFF makes the picture opaque. The three "both" fields are flat and world, clamp and
  // wrap, and without and with modulate2x; the 0 says the key is not volatile.
  EXPECT_EQ(file("index.tsv"),
            std::string(kIndexHeader) + key + "\t1\t1\targb8888\topaque\tboth\tboth\tboth\t0\trun\n");
  EXPECT_EQ(file("seen.tsv"), "run\t" + key + "\tdraw\n");
  EXPECT_EQ(file("volatile.tsv"), "(none)");
  EXPECT_FALSE(fs::exists(dir / "index.tsv.tmp"));
  const std::string png = read_file(dir / (key + ".png"));
  bowlside2::png::Image image;
  std::string error;
  ASSERT_TRUE(bowlside2::png::decode(std::vector<std::uint8_t>(png.begin(), png.end()), image, error)) << error;
  EXPECT_EQ(image.width, 1);
  // 0xFF102030 lies in memory as 30 20 10 FF, blue first; the PNG holds red first, so the decoded
  // bytes are 10 20 30 FF.
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xFF}));
}

TEST_F(TextureDump, OneIdShowingSeveralPicturesMarksThemVolatile) {
  // The tab and the newline each become a space, so the tag is expected as "menu one " with its
  // trailing space.
  setenv("PN_TEXTURE_DUMP_TAG", "menu\tone\n", 1);  // a tag stays one field of one line
  start_dump();
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_ARGB1555, 0};
  on_texture_create(3, &desc);
  const std::uint16_t pictures[3] = {0x8001, 0x8002, 0x0003};
  upload(3, 1, 1, &pictures[0], 2);
  upload(3, 1, 1, &pictures[1], 2);
  flush();
  const std::string k0 = key_of(1, 1, 2, &pictures[0], 2), k1 = key_of(1, 1, 2, &pictures[1], 2);
  // The line closes with the first and the latest key the id has shown: k0 and k1 here, k0 and k2
  // once the third picture arrives.
  const std::string two = "menu one \t3\t1x1\targb1555\t2\t2\t" + k0 + "\t" + k1 + "\n";
  EXPECT_EQ(file("volatile.tsv"), two);
  flush();  // nothing new: nothing appended
  EXPECT_EQ(file("volatile.tsv"), two);
  upload(3, 1, 1, &pictures[2], 2);
  const std::string k2 = key_of(1, 1, 2, &pictures[2], 2);
  on_texture_destroy(3);  // flushes first
  // The file is appended to, not rewritten: the line with counts of 2 stays and a new one with
  // counts of 3 follows.
  EXPECT_EQ(file("volatile.tsv"), two + "menu one \t3\t1x1\targb1555\t3\t3\t" + k0 + "\t" + k2 + "\n");
  const Rows rows = parse_index(file("index.tsv"));
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [key, row] : rows) {
    // The mark covers all three keys, including the first picture, which was uploaded before the
    // id was known to change.
    EXPECT_TRUE(row.is_volatile);
    EXPECT_EQ(row.tag, "menu one ");
  }
  // Nothing is drawn in this test, so "draw" marks keys that came in through an upload, in
  // contrast to "walk". Each key has one line, in order of upload.
  EXPECT_EQ(file("seen.tsv"), "menu one \t" + k0 + "\tdraw\nmenu one \t" + k1 + "\tdraw\nmenu one \t" + k2 + "\tdraw\n");
}

TEST_F(TextureDump, PartialUpdatesCountAndWidePitchesKeyThePackedPicture) {
  start_dump();
  const PnHalTextureDesc desc{2, 2, PN_TEXTURE_RGB565, 0};
  on_texture_create(1, &desc);
  on_texture_create(2, &desc);
  const std::uint16_t packed[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  // Each row is five texels, 10 bytes, of which the first two belong to the picture. The padding
  // differs from row to row and would change the key if it were hashed.
  const std::uint16_t wide[2][5] = {{0x1111, 0x2222, 0xDEAD, 0xBEEF, 0xF00D}, {0x3333, 0x4444, 0, 0, 0}};
  const PnHalRect offset{1, 0, 1, 1};
  on_texture_update(1, &offset, packed, 2);  // an offset rectangle
  on_texture_update(99, nullptr, packed, 4);  // an id without a handle is not counted
  EXPECT_EQ(file("index.tsv"), "(none)");
  upload(2, 2, 2, wide, 10);
  const std::string out = end_dump();
  // Only the full update of id 2 counts as an upload. The offset update of id 1 is counted as
  // partial, and id 99 appears in neither number.
  EXPECT_NE(out.find(": 1 uploads (1 partial), 1 keys in the index (1 new this run"), std::string::npos) << out;
  const std::string key = key_of(2, 2, 4, packed, 8);
  // The picture is never drawn, so its three use columns stay unknown.
  EXPECT_EQ(file("index.tsv"), std::string(kIndexHeader) + key + "\t2\t2\trgb565\topaque\tunknown\tunknown\tunknown\t0\trun\n");
  EXPECT_TRUE(fs::exists(dir / (key + ".png")));
  std::size_t pictures = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) pictures += entry.path().extension() == ".png";
  // One PNG in the folder shows that the partial update did not write a picture of its own.
  EXPECT_EQ(pictures, 1u);
}

TEST_F(TextureDump, AnEarlierIndexIsReadBackAndItsKeysAreNotWrittenAgain) {
  const std::uint32_t pixel = 0x80FFFFFF;
  const std::string known = key_of(1, 1, 1, &pixel, 4);
  // Besides two good rows the index holds a line that is no key, a key with capital hex digits, an
  // empty line, and a last line that repeats the first key with three fields and no newline. Two
  // keys remain.
  write_file(dir / "index.tsv", std::string(kIndexHeader) + "00000000000000aa\t8\t4\tpaletted\tcutout\t2d\tclamp\tno\t1\told\n" +
                                    "not a key\t1\t1\n" + "00000000000000AB\t1\t1\n\n" + known +
                                    "\t1\t1\targb8888\tsmooth\tworld\twrap\tyes\t0\told\n" + "00000000000000aa\t8\t4");
  EXPECT_NE(start_dump().find(", tag run, 2 keys in the index,"), std::string::npos);
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  on_texture_create(5, &desc);
  upload(5, 1, 1, &pixel, 4);
  PnHalDrawState state{};
  state.texture = 5;
  // The stored row says world, wrap and yes; this sprite is flat and has no flags, so all three
  // columns turn to "both". The stored tag "old" is kept.
  on_sprite(&state);  // a sprite is flat without a vertex scan
  end_dump();
  // The later, shorter line replaced the earlier row for 00000000000000aa as a whole. Its missing
  // fields take defaults instead of the earlier values, so "paletted" and "cutout" are gone.
  EXPECT_EQ(file("index.tsv"), std::string(kIndexHeader) +
                                   "00000000000000aa\t8\t4\tother\topaque\tunknown\tunknown\tunknown\t0\t\n" + known +
                                   "\t1\t1\targb8888\tsmooth\tboth\tboth\tboth\t0\told\n");
  EXPECT_FALSE(fs::exists(dir / (known + ".png")));  // in the index already: never written again
  // seen.tsv records what this run met, so a key known from an earlier index still gets a line.
  EXPECT_EQ(file("seen.tsv"), "run\t" + known + "\tdraw\n");
}

TEST_F(TextureDump, AFailedIndexWriteKeepsTheOldIndexAndIsTriedAgainAtTheNextFlush) {
  const std::string old_index = std::string(kIndexHeader) + "00000000000000aa\t8\t4\tpaletted\tcutout\t2d\tclamp\tno\t1\told\n";
  write_file(dir / "index.tsv", old_index);
  start_dump();
  const std::uint32_t pixel = 0xFF405060;
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  on_texture_create(3, &desc);
  upload(3, 1, 1, &pixel, 4);
  // The temporary leads to a device that takes no byte: its write fails on closing.
  const fs::path temporary = dir / "index.tsv.tmp";
  fs::create_symlink("/dev/full", temporary);
  flush();
  // The index is replaced by renaming the temporary, so a failed write must leave the old file
  // unchanged to the byte.
  EXPECT_EQ(file("index.tsv"), old_index);
  // symlink_status looks at the link itself; a plain exists would follow it to the device.
  EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << "the failed temporary is removed";
  // The link is gone now, so this flush writes an ordinary file. It has work to do only because
  // the failed flush left the index marked as unwritten.
  flush();  // still to be written
  EXPECT_NE(file("index.tsv").find(key_of(1, 1, 1, &pixel, 4)), std::string::npos);
  EXPECT_NE(file("index.tsv").find("\n00000000000000aa\t8\t4\t"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
}

// The pictures and the index are written during play: they are renamed into
// place without waiting for the disk, which would stall the frame.
TEST_F(TextureDump, PicturesAndTheIndexAreNotFlushedToTheDisk) {
  std::vector<fs::path> flushed;
  // The watch is set before the dump starts and lasts to the end of the test, so syncs made while
  // starting would be recorded too.
  const platform::ScopedSyncWatch watch([&flushed](platform::SyncStep, const fs::path& path) {
    flushed.push_back(path);
    return false;
  });
  start_dump();
  const std::uint32_t pixel = 0xFF708090;
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  on_texture_create(4, &desc);
  upload(4, 1, 1, &pixel, 4);
  flush();
  const std::string key = key_of(1, 1, 1, &pixel, 4);
  EXPECT_TRUE(fs::exists(dir / (key + ".png")));
  EXPECT_NE(file("index.tsv").find(key), std::string::npos);
  // An empty list means something only because the checks above have shown that both files were
  // written.
  EXPECT_EQ(flushed, std::vector<fs::path>{});
}

TEST_F(TextureDump, AFolderThatCannotBeUsedLeavesTheDumpOff) {
  write_file(dir / "plain", "x");
  // A path that names a plain file is refused. The message is the same for both spellings, so
  // trailing slashes are dropped before it is printed.
  for (const std::string& folder : {dir.path().string() + "/plain", dir.path().string() + "/plain//"}) {
    setenv("PN_TEXTURE_DUMP", folder.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(start({}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "texdump: cannot use " + dir.path().string() + "/plain\n");
    EXPECT_FALSE(on());
  }
  setenv("PN_TEXTURE_DUMP", "", 1);
  EXPECT_FALSE(start({}));
  // A folder that does not exist yet is created, here from a path with a trailing slash.
  setenv("PN_TEXTURE_DUMP", (dir.path().string() + "/made/").c_str(), 1);
  start_dump();
  EXPECT_TRUE(fs::is_directory(dir / "made"));
}

// A store of 1 x 1 surfaces and one too wide; surface 12 changes its picture
// when `g_change` grows, and surface 14 comes with `g_fourth`.
std::uint32_t g_change = 0;
bool g_fourth = false;
// Counts calls to texels, which shows which surfaces a walk read and which it passed over.
std::uint32_t g_texel_reads = 0;
// Returns the number of surfaces in the store even when count is smaller, and fills at most count
// entries. With a count of 0 the arrays are not touched.
std::uint32_t list(std::uint32_t* ids, std::uint32_t* changes, std::uint32_t* caps, std::uint32_t count) {
  const std::uint32_t all[4][3] = {{11, 1, 0x1000}, {12, g_change, 0x1000}, {13, 1, 0x40}, {14, 1, 0x8}};
  const std::uint32_t surfaces = g_fourth ? 4 : 3;
  for (std::uint32_t i = 0; i < count && i < surfaces; ++i) {
    ids[i] = all[i][0], changes[i] = all[i][1], caps[i] = all[i][2];
  }
  return surfaces;
}
bool texels(std::uint32_t id, std::uint32_t* w, std::uint32_t* h, std::uint32_t* format, std::uint8_t* pixels,
            std::uint32_t capacity) {
  ++g_texel_reads;
  // The oversized surface reports its size and format and succeeds without writing pixels,
  // whatever the capacity.
  if (id == 13) return *w = 300, *h = 2, *format = 2, true;
  if (capacity < 2) return false;
  *w = *h = 1;
  *format = PN_TEXTURE_ARGB1555;
  // With the 0x80 above it, surface 12 reads as 0x8001 while g_change is 0 and as 0x8002 once it
  // is 1. Surfaces 11 and 14 both read as 0x8000, the same picture.
  pixels[0] = static_cast<std::uint8_t>(id == 12 ? 1 + g_change : 0);
  pixels[1] = 0x80;
  return true;
}

TEST_F(TextureDump, TheSurfaceWalkWaitsForASettledStoreAndReadsOnlyChangedSurfaces) {
  setenv("PN_TEXTURE_DUMP_WALK", "60", 1);
  EXPECT_EQ(start_dump({list, texels}).find("(the DLL"), std::string::npos);
  const std::uint16_t drawn = 0x8000;  // surface 11's picture, uploaded first
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_ARGB1555, 0};
  on_texture_create(1, &desc);
  upload(1, 1, 1, &drawn, 2);
  ::testing::internal::CaptureStdout();
  // With an interval of 60 the walk comes at present 120, not 60: the count of surfaces has to be
  // found unchanged once before the store is read.
  for (int i = 0; i < 120; ++i) on_present();
  const std::string walk = ::testing::internal::GetCapturedStdout();
  // Surface 11 matches the uploaded picture and counts as drawn, surface 12 is only walked, and
  // surface 13 is left out for its width of 300.
  EXPECT_EQ(walk.substr(0, walk.find("; ") + 2),
            "texdump: walk at present 120: 3 surfaces in the store, 2 with a texture format (caps: 0x1000 x2), 1 "
            "distinct keys already drawn, 1 only walked (1 new to the index), 0 skipped, 1 over 256; ");
  EXPECT_EQ(g_texel_reads, 3u);
  const std::uint16_t walked = 0x8001;
  const std::string seen = "run\t" + key_of(1, 1, 2, &drawn, 2) + "\tdraw\nrun\t" + key_of(1, 1, 2, &walked, 2) +
                           "\twalk\n";
  EXPECT_EQ(file("seen.tsv"), seen);
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 240; ++i) on_present();  // the same count: no second walk
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(g_texel_reads, 3u);

  g_fourth = true;  // a new count, settled after 60 more presents
  ++g_change;
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 120; ++i) on_present();
  const std::string second = ::testing::internal::GetCapturedStdout();
  // Present 480 is 120 + 240 + 120. The format and caps figures cover only the surfaces read this
  // time, 12 and 14; surface 14 shows the drawn picture, surface 12 a new one.
  EXPECT_NE(second.find("walk at present 480: 4 surfaces in the store, 2 with a texture format (caps: 0x8 x1 0x1000 "
                        "x1), 1 distinct keys already drawn, 1 only walked (1 new to the index)"),
            std::string::npos)
      << second;
  EXPECT_EQ(g_texel_reads, 5u);  // only the changed and the new surface were read
  const std::uint16_t changed = 0x8002;
  // Surface 14 adds no line, because its key was already recorded as drawn.
  EXPECT_EQ(file("seen.tsv"), seen + "run\t" + key_of(1, 1, 2, &changed, 2) + "\twalk\n");
}

}  // namespace
}  // namespace plankrun::video::texdump
