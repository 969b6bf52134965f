/*
 * Builds small key-table files in memory and checks what the retail table reader makes of them:
 * key names, action order and default bindings on success, an exact message on failure. A
 * KeyTablesFixture is turned into address-tagged blocks, and these are packed either as a static
 * image or as the sections of a PE executable, so both formats carry the same data. Most cases
 * pass those bytes through outcome(), which folds the result and the message into one string.
 * Later tests write such files to a temporary folder to check which source wins, then cover the
 * rules for key names and the scancode conversion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/key_codes.h"
#include "launcher/core/retail_tables.h"
#include "shared/retail_build/retail_build.h"
#include "tests/launcher/bindings/fixture_tables.h"
#include "tests/support/byte_fields.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/pe_builder.h"
#include "tests/support/static_image_builder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::ImageBlock;
using plankrun::testing::KeyTablesFixture;
using plankrun::testing::to_bytes;
namespace key = test::key;

// The messages are compared whole, so a change of wording in the reader has to be repeated in
// these constants.
constexpr const char* kOtherBuild =
    "Zalbo2.exe is not the Corvane Value re-release; its tables are read from the unpacked game data once it is "
    "prepared";
constexpr const char* kDamaged = "the static-data image is damaged";
constexpr const char* kBadNames = "the key-name table is not where the Corvane Value re-release keeps it";
constexpr const char* kBadTable = "the keyboard bindings table is not the one of the Corvane Value re-release";

// The message of reading `bytes`, or "ok" when tables come out.
std::string outcome(const std::string& bytes) {
  // The preset text shows whether a successful read leaves the caller's message alone; a success
  // that writes to it gives a different result from "ok".
  std::string message = "untouched";
  const auto tables = read_retail_tables(to_bytes(bytes), message);
  if (tables) return message == "untouched" ? "ok" : "ok but the message changed";
  return message;
}

std::string image_of(const KeyTablesFixture& fixture) {
  return plankrun::testing::build_static_image(plankrun::testing::key_table_blocks(fixture));
}

// The time stamp is what tells the builds apart: the default passes as the re-release, and another
// value with the very same tables is reported as another build.
std::string executable_of(const KeyTablesFixture& fixture, std::uint32_t time_stamp = plankrun::retail_build::kTimeStamp) {
  plankrun::testing::PeFile pe;
  pe.time_stamp = time_stamp;
  plankrun::testing::add_blocks_as_sections(pe, plankrun::testing::key_table_blocks(fixture));
  return plankrun::testing::build_pe(pe);
}

TEST(RetailTables, ReadFromTheStaticImageAndFromTheExecutableAlike) {
  const KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // Both files come from one fixture, so a single set of expectations has to hold for the two
  // formats.
  for (const std::string& file : {image_of(fixture), executable_of(fixture)}) {
    std::string message;
    const auto tables = read_retail_tables(to_bytes(file), message);
    ASSERT_TRUE(tables) << message;
    EXPECT_EQ(tables->key_names[0], "NONE");
    EXPECT_EQ(tables->key_names[key::kA], "A");
    EXPECT_EQ(tables->key_names[0xFF], "KFF");
    // Each position is a row of the keyboard table and its value is the binding slot that row
    // fills. The first row is UP, which fills slot 10, so keys[10] below holds the up arrow; rows
    // 9 and 10 fill slots 6 and 5.
    EXPECT_EQ(tables->read_order, (std::array<std::size_t, 14>{10, 11, 12, 13, 0, 1, 2, 3, 4, 6, 5, 7, 8, 9}));
    EXPECT_EQ(tables->defaults.keys[0], (Chord{key::kA, key::kSpace, 0}));
    EXPECT_EQ(tables->defaults.keys[8], (Chord{key::kEscape, key::kReturn, 0}));
    EXPECT_EQ(tables->defaults.keys[10], (Chord{key::kUp, key::kPad8, 0}));
    EXPECT_EQ(tables->defaults.keys[13], (Chord{key::kRight, 0, 0}));
    // PAUSE and CAMERA have no retail pad default: Start and Back.
    EXPECT_EQ(tables->defaults.pad, (std::array<std::int32_t, 10>{1, 4, 2, 0, 3, 6, 5, 7, 9, 8}));
    EXPECT_EQ(default_bindings(*tables), tables->defaults);
  }
}

TEST(RetailTables, PadDefaultsOfMinusOneOnlyBecomeButtonsForPauseAndCamera) {
  KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // Slots 0 and 3 are -1 here and stay -1, while PAUSE and CAMERA, the last two slots, have values
  // of their own and keep 2 and 3. The substitution therefore needs both the right slot and a
  // missing value.
  fixture.pad = {-1, 4, 2, -1, 3, 6, 5, 7, 2, 3};
  const RetailTables tables = test::tables_from(fixture);
  EXPECT_EQ(tables.defaults.pad, (std::array<std::int32_t, 10>{-1, 4, 2, -1, 3, 6, 5, 7, 2, 3}));
}

TEST(RetailTables, FilesThatAreNotUsable) {
  const KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // A DOS header is 64 bytes long and stores the offset of the NT headers at byte 60. Cutting this
  // buffer to 63 bytes makes even the header incomplete; at full length the offset leads to a run
  // of 'x' instead of a PE signature.
  std::string mz(64, '\0');
  mz[0] = 'M';
  mz[1] = 'Z';
  mz[60] = 0x40;  // NT headers at 64: none there
  mz += std::string(300, 'x');

  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // The cases sit on either side of the size limits. A 24-byte image is a complete header without
  // blocks, so it gets as far as the name lookup, while 23 bytes are not recognised at all. An
  // executable cut at 0x80 + 24 = 152 bytes still has its time stamp, so another build is named as
  // such; the re-release passes that check and fails later, because no section is left to hold the
  // names.
  const std::vector<Case> cases = {
      {"23 bytes", std::string(23, 'P'), "not an executable"},
      {"23 bytes of image", image_of(fixture).substr(0, 23), "not an executable"},
      {"24-byte image without blocks", plankrun::testing::build_static_image({}), kBadNames},
      {"no MZ", std::string(100, 'a'), "not an executable"},
      {"MZ in 63 bytes", mz.substr(0, 63), "not an executable"},
      {"no PE signature", mz, "not a PE executable"},
      {"another build", executable_of(fixture, 0x12345678), kOtherBuild},
      // Headers at 0x80: the signature and the file header end 24 bytes on.
      {"signature cut short", executable_of(fixture).substr(0, 0x80 + 23), "not a PE executable"},
      {"another build ending after its file header", executable_of(fixture, 0x12345678).substr(0, 0x80 + 24),
       kOtherBuild},
      {"re-release ending after its file header", executable_of(fixture).substr(0, 0x80 + 24), kBadNames},
      {"re-release", executable_of(fixture), "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.bytes), c.message) << c.what;
}

TEST(RetailTables, StaticImageBlockLimits) {
  const KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // The padding blocks are empty, so the block count is what changes between the two results: 64
  // blocks are accepted and the 65th makes the image damaged.
  std::vector<ImageBlock> blocks = plankrun::testing::key_table_blocks(fixture);
  while (blocks.size() < 64) blocks.push_back({0x600000, ""});
  EXPECT_EQ(outcome(plankrun::testing::build_static_image(blocks)), "ok");
  blocks.push_back({0x600000, ""});
  EXPECT_EQ(outcome(plankrun::testing::build_static_image(blocks)), kDamaged);

  std::vector<ImageBlock> short_last = plankrun::testing::key_table_blocks(fixture);
  // The extra block puts four known bytes at the end of the image. Dropping one byte then shortens
  // this block alone and leaves the tables whole, yet the entire image is refused.
  short_last.push_back({0x600000, "abcd"});
  const std::string image = plankrun::testing::build_static_image(short_last);
  EXPECT_EQ(outcome(image), "ok");
  EXPECT_EQ(outcome(image.substr(0, image.size() - 1)), kDamaged);
  // 24 header bytes and five 8-byte entries make 64, so the 63 bytes kept here end inside the last
  // of those entries.
  EXPECT_EQ(outcome(image.substr(0, 24 + 8 * 5 - 1)), kDamaged);  // table cut short
}

TEST(RetailTables, KeyNamesOfUpTo63CharactersAcrossSegments) {
  KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // 63 characters is the longest name accepted. One more rejects the whole name table; the name is
  // not shortened and the key is not skipped.
  fixture.names[0x54] = std::string(63, 'n');
  EXPECT_EQ(test::tables_from(fixture).key_names[0x54], std::string(63, 'n'));
  fixture.names[0x54] = std::string(64, 'n');
  EXPECT_EQ(outcome(image_of(fixture)), kBadNames);

  // The name of code 0 begins the pool: cut the pool in the middle of it.
  std::vector<ImageBlock> blocks = plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables());
  ImageBlock& pool = blocks[1];
  // The tail must be copied before the resize below drops those bytes. "NONE" is split into "NO"
  // and "NE", with the second half in the last block at the address two bytes on, so the reader
  // has to join them by address and not by block order. The reference to the pool must not be used
  // after push_back, which may move the vector's elements.
  const ImageBlock tail{pool.address + 2, pool.bytes.substr(2)};
  pool.bytes.resize(2);
  blocks.push_back(tail);
  std::string message;
  const auto tables = read_retail_tables(to_bytes(plankrun::testing::build_static_image(blocks)), message);
  ASSERT_TRUE(tables) << message;
  EXPECT_EQ(tables->key_names[0], "NONE");

  blocks.pop_back();  // the rest of the pool is gone: names are not mapped
  EXPECT_EQ(outcome(plankrun::testing::build_static_image(blocks)), kBadNames);
  std::vector<ImageBlock> no_table = plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables());
  // The first block holds the key-name table itself; without it the names cannot be located
  // although their text is still present.
  no_table.erase(no_table.begin());
  EXPECT_EQ(outcome(plankrun::testing::build_static_image(no_table)), kBadNames);
}

TEST(RetailTables, KeyboardTableMustListEachActionOnce) {
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas without captures, so a change can work on nothing but
    // the fixture it is given.
    void (*change)(KeyTablesFixture&);
    std::string message;
  };
  // Action names are matched without regard to case: "jump" collides with the JUMP row, while "up"
  // on the first row simply stands for UP. A table that is too short gets a message with its row
  // count; the one with a fifteenth row, which repeats UP, gets the general message.
  const std::vector<Case> cases = {
      {"JUMP twice", [](KeyTablesFixture& f) { f.keyboard[5].key = "jump"; }, kBadTable},
      {"unknown action", [](KeyTablesFixture& f) { f.keyboard[3].key = "JUMPX"; }, kBadTable},
      {"a fifteenth action", [](KeyTablesFixture& f) { f.keyboard.push_back({"UP", 4, {0, 0, 0}}); }, kBadTable},
      {"13 actions", [](KeyTablesFixture& f) { f.keyboard.pop_back(); },
       "the keyboard bindings table has 13 actions, not 14"},
      {"no actions", [](KeyTablesFixture& f) { f.keyboard.clear(); },
       "the keyboard bindings table has 0 actions, not 14"},
      {"lower-case keys", [](KeyTablesFixture& f) { f.keyboard[0].key = "up"; }, "ok"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh fixture, as the changes would otherwise add up from one case
    // to the next.
    KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
    c.change(fixture);
    EXPECT_EQ(outcome(image_of(fixture)), c.message) << c.what;
  }
}

TEST(RetailTables, ExecutableSectionSizes) {
  const auto blocks = plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables());
  struct Case {
    const char* what;
    std::uint32_t pool_virtual_size;  // of the section holding the names
    std::string message;
  };
  // A section maps the smaller of its virtual and raw sizes, except that a virtual size of 0 means
  // the raw size. With 3 bytes mapped, the first name "NONE" is cut to "NON" and has no
  // terminator, so the lookup fails.
  const std::vector<Case> cases = {
      {"virtual size 0 maps the raw size", 0, "ok"},
      {"virtual size above the raw size maps the raw size", 0x100000, "ok"},
      {"virtual size cuts the names off", 3, kBadNames},
  };
  for (const Case& c : cases) {
    plankrun::testing::PeFile pe;
    pe.time_stamp = plankrun::retail_build::kTimeStamp;
    plankrun::testing::add_blocks_as_sections(pe, blocks);
    // Sections follow the order of the blocks, so index 1 is the name pool here as it is in the
    // block list.
    pe.sections[1].virtual_size = c.pool_virtual_size;
    EXPECT_EQ(outcome(plankrun::testing::build_pe(pe)), c.message) << c.what;
  }

  plankrun::testing::PeFile past_end;
  past_end.time_stamp = plankrun::retail_build::kTimeStamp;
  plankrun::testing::add_blocks_as_sections(past_end, blocks);
  // The offset is also close to the 32-bit signed limit: adding 16 or more to it no longer fits a
  // signed 32-bit integer.
  past_end.sections[1].raw_pointer = 0x7FFFFFF0;  // its bytes lie past the end of the file
  EXPECT_EQ(outcome(plankrun::testing::build_pe(past_end)), kBadNames);
}

TEST(RetailTables, LoadTriesTheExecutableThenTheStaticImage) {
  KeyTablesFixture exe_tables = plankrun::testing::standard_key_tables();
  // The name of the A key marks the source: "EXE_A" comes from the executable and "A" from the
  // static image.
  exe_tables.names[key::kA] = "EXE_A";
  const KeyTablesFixture image_tables = plankrun::testing::standard_key_tables();

  plankrun::testing::TempDir dir;
  const auto game = dir / "game";
  const auto image = dir / "zalbo2_static.img";
  std::filesystem::create_directories(game);

  std::string message;
  EXPECT_FALSE(load_retail_tables(game, image, message));
  EXPECT_EQ(message, "neither Zalbo2.exe in " + game.string() + " nor " + image.string() + " can be read");
  // A game folder that does not exist gives the same message as one without the executable.
  EXPECT_FALSE(load_retail_tables(dir / "absent", image, message));
  EXPECT_EQ(message, "neither Zalbo2.exe in " + (dir / "absent").string() + " nor " + image.string() + " can be read");

  // The file name is in capitals while the messages say Zalbo2.exe, so on a case-sensitive file
  // system the lookup has to ignore case. With no image to fall back on, the message is about the
  // executable that was found.
  plankrun::testing::write_file(game / "ZALBO2.EXE", executable_of(exe_tables, 0x11111111));
  EXPECT_FALSE(load_retail_tables(game, image, message));
  EXPECT_EQ(message, kOtherBuild);

  plankrun::testing::write_file(image, image_of(image_tables));
  // The executable of another build is still in the folder; it does not stop the load from going
  // on to the image.
  auto tables = load_retail_tables(game, image, message);
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->key_names[key::kA], "A");

  // Now both sources are usable, and the executable's tables win over those of the image.
  plankrun::testing::write_file(game / "ZALBO2.EXE", executable_of(exe_tables));
  tables = load_retail_tables(game, image, message);
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->key_names[key::kA], "EXE_A");

  // Four bytes are fewer than an image header needs. Once the executable is removed, the message
  // describes the image, the one file left.
  plankrun::testing::write_file(image, "PNSD");
  std::filesystem::remove(game / "ZALBO2.EXE");
  EXPECT_FALSE(load_retail_tables(game, image, message));
  EXPECT_EQ(message, "not an executable");
}

TEST(RetailTables, NameRules) {
  KeyTablesFixture fixture = plankrun::testing::standard_key_tables();
  // Codes 0x54 to 0x5C get the names that make a key unbindable: a space at either end, a comma, a
  // semicolon, an empty name, and a repeat of an earlier name in another case. A space inside the
  // name, as in "Space Bar", is allowed.
  fixture.names[0x54] = " A";
  fixture.names[0x55] = "A,B";
  fixture.names[0x59] = "A;B";
  fixture.names[0x5A] = "";
  fixture.names[0x5B] = "q";   // the name of Q (0x10) in another case
  fixture.names[0x5C] = "Z2 ";
  fixture.names[0x5D] = "Space Bar";
  const RetailTables tables = test::tables_from(fixture);

  struct Case {
    std::uint8_t code;
    bool bindable;
  };
  for (const Case& c : std::vector<Case>{{0, false},
                                         {0x54, false},
                                         {0x55, false},
                                         {0x59, false},
                                         {0x5A, false},
                                         {0x5B, false},
                                         {0x5C, false},
                                         {0x5D, true},
                                         {key::kQ, true},
                                         {0xFF, true}}) {
    EXPECT_EQ(key_bindable(tables, c.code), c.bindable) << int{c.code};
  }
  // Of two names that differ only in case, the lower code is found, which is why Q stays bindable
  // and 0x5B does not.
  EXPECT_EQ(key_code_of(tables, "q"), key::kQ);
  EXPECT_EQ(key_code_of(tables, "space bar"), 0x5D);
  // "none" is a name that resolves to code 0, although that code cannot be bound; an unknown name
  // gives no value at all.
  EXPECT_EQ(key_code_of(tables, "none"), 0);
  EXPECT_EQ(key_code_of(tables, "nothing"), std::nullopt);

  // The prefix is replaced only when something follows it and it is in capitals, so "PAD" and
  // "pad7" come back unchanged.
  EXPECT_EQ(key_label("PAD"), "PAD");
  EXPECT_EQ(key_label("PAD7"), "Numpad 7");
  EXPECT_EQ(key_label("PADENTER"), "Numpad ENTER");
  EXPECT_EQ(key_label("pad7"), "pad7");
  EXPECT_EQ(key_label("A"), "A");
}

TEST(KeyCodes, FromScancodesAndTheProducibleSet) {
  // Code 0 is the answer for scancodes that have no key code, negative ones included.
  EXPECT_EQ(key_code_from_scancode(0), 0);
  EXPECT_EQ(key_code_from_scancode(-4), 0);
  EXPECT_EQ(key_code_from_scancode(4), 0x1E);
  EXPECT_EQ(key_code_from_scancode(224), 0x1D);
  EXPECT_EQ(key_code_from_scancode(102), 0);
  EXPECT_EQ(key_code_from_scancode(49), 0x2B);
  EXPECT_EQ(key_code_from_scancode(50), 0x2B);
  EXPECT_EQ(key_code_from_scancode(231), 0xDC);
  // 260 cut down to one byte would be 4, the A key, so the range has to be checked before any
  // narrowing.
  EXPECT_EQ(key_code_from_scancode(256 + 4), 0);

  int count = 0;
  for (int code = 0; code < 256; ++code) count += producible(static_cast<std::uint8_t>(code)) ? 1 : 0;
  // Scancodes 49 and 50 share code 0x2B, which makes 115 pairs yield 114 distinct codes.
  EXPECT_EQ(count, 114);  // 115 pairs, two of them on one code
  EXPECT_FALSE(producible(0));
  EXPECT_TRUE(producible(0x1D));
  EXPECT_TRUE(producible(0xDC));
  EXPECT_FALSE(producible(0x54));
  EXPECT_FALSE(producible(0xFF));
}

}  // namespace
}  // namespace bowlside2
