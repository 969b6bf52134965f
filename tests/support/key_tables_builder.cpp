/*
 * Turns key names, keyboard records and pad buttons into memory blocks, each a guest address with
 * its bytes. The texts gather in one pool while the tables record the addresses they will have, so
 * the pool's bytes may be taken only after the last text is added. standard_key_tables returns a
 * filled fixture by value, which a caller can alter before key_table_blocks lays it out.
 */
#include "tests/support/key_tables_builder.h"

#include <cstdio>

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kKeyNameTable = 0x52EFF0;
constexpr std::uint32_t kPadWords = 0x54AE04;  // first pad word; the keyboard table follows at 0x54AE28
constexpr std::uint32_t kKickPadWord = 0x6A6984;
constexpr std::uint32_t kDefaultPlaySet = 0x54ACE8;
constexpr std::uint32_t kPlaySet = 0x54AD94;
constexpr std::uint32_t kSlotCount = 14;
constexpr std::uint32_t kPool = 0x530000;

// Offsets from 0x54AE04 of the pad words, in the fixture's pad order; KICK
// lies elsewhere (-1).
constexpr std::array<int, 10> kPadWordOffset = {0x00, 0x04, 0x08, -1, 0x0C, 0x14, 0x10, 0x18, 0x1C, 0x20};

// Texts placed one after another from 0x530000.
class Pool {
 public:
  // Returns the guest address the bytes will have: with "NONE" and its NUL at 0x530000, the next
  // text lands at 0x530005.
  std::uint32_t add(const std::string& bytes) {
    const auto at = static_cast<std::uint32_t>(kPool + bytes_.size());
    bytes_ += bytes;
    return at;
  }
  std::uint32_t add_text(const std::string& text) { return add(text + std::string(1, '\0')); }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

KeyTablesFixture standard_key_tables() {
  KeyTablesFixture fixture;
  // Each code gets a fallback name first; the assignments below overwrite some of them, so they
  // must come after this loop.
  for (int code = 0; code < 256; ++code) {
    char name[8];
    std::snprintf(name, sizeof name, "K%02X", code);
    fixture.names[code] = name;
  }
  fixture.names[0] = "NONE";
  const char* letters = "QWERTYUIOP";  // codes 0x10..0x19
  for (int i = 0; letters[i]; ++i) fixture.names[0x10 + i] = std::string(1, letters[i]);
  const char* middle = "ASDFGHJKL";  // codes 0x1E..0x26
  for (int i = 0; middle[i]; ++i) fixture.names[0x1E + i] = std::string(1, middle[i]);
  const char* bottom = "ZXCVBNM";  // codes 0x2C..0x32
  for (int i = 0; bottom[i]; ++i) fixture.names[0x2C + i] = std::string(1, bottom[i]);
  for (int i = 0; i < 9; ++i) fixture.names[0x02 + i] = std::string(1, static_cast<char>('1' + i));
  fixture.names[0x0B] = "0";
  fixture.names[0x01] = "ESCAPE";
  fixture.names[0x1C] = "RETURN";
  fixture.names[0x39] = "SPACE";
  fixture.names[0x47] = "PAD7";
  fixture.names[0x48] = "PAD8";
  fixture.names[0x50] = "PAD2";
  fixture.names[0xC8] = "UPARROW";
  fixture.names[0xD0] = "DOWNARROW";
  fixture.names[0xCB] = "LEFTARROW";
  fixture.names[0xCD] = "RIGHTARROW";

  // Setting key, slot, then key codes with 0 for an unused place: JUMP is slot 1 with 0x1E (A) and
  // 0x39 (SPACE).
  fixture.keyboard = {
      {"UP", 4, {0xC8, 0x48, 0}},     {"DOWN", 5, {0xD0, 0x50, 0}}, {"LEFT", 6, {0xCB, 0, 0}},
      {"RIGHT", 7, {0xCD, 0, 0}},     {"JUMP", 1, {0x1E, 0x39, 0}}, {"GRIND", 0, {0x1F, 0, 0}},
      {"GRAB", 3, {0x20, 0, 0}},      {"KICK", 2, {0x21, 0, 0}},    {"SPINLEFT", 8, {0x10, 0, 0}},
      {"SPINRIGHT", 10, {0x12, 0, 0}}, {"NOLLIE", 9, {0x11, 0, 0}},  {"SWITCH", 11, {0x13, 0, 0}},
      {"PAUSE", 12, {0x01, 0x1C, 0}}, {"CAMERA", 13, {0x2E, 0, 0}},
  };
  fixture.pad = {1, 4, 2, 0, 3, 6, 5, 7, -1, -1};
  return fixture;
}

std::vector<ImageBlock> key_table_blocks(const KeyTablesFixture& fixture) {
  Pool pool;
  std::string name_table;
  for (const std::string& name : fixture.names) append_u32(name_table, pool.add_text(name));

  // Nine pad words take 0x24 bytes, which makes the keyboard records appended after them start at
  // 0x54AE28.
  std::string pad_and_keyboard(0x24, '\0');
  for (std::size_t i = 0; i < fixture.pad.size(); ++i) {
    // KICK is skipped here and gets its own block below. A default of -1 is stored as 0xFFFFFFFF.
    if (kPadWordOffset[i] >= 0) put_u32(pad_and_keyboard, kPadWordOffset[i], static_cast<std::uint32_t>(fixture.pad[i]));
  }
  // Each record names its action's play-set word; the word and its default
  // hold the action's keys (a slot named twice keeps the later keys).
  std::string play_set(4 * kSlotCount, '\0');
  for (const KeyboardRecord& record : fixture.keyboard) {
    append_u32(pad_and_keyboard, pool.add_text(record.key));
    append_u32(pad_and_keyboard, kPlaySet + 4 * record.slot);
    // The record itself is already written, with an address past the set: slot 14 names 0x54ADCC.
    if (record.slot >= kSlotCount) continue;  // a word past the set: no keys laid
    // Three of the word's four bytes are filled, so the last stays 0 and ends the list even when
    // all three keys are used; JUMP's word is 1E 39 00 00.
    for (std::size_t i = 0; i < 3; ++i) play_set[4 * record.slot + i] = static_cast<char>(record.keys[i]);
  }
  append_u32(pad_and_keyboard, 0);
  append_u32(pad_and_keyboard, 0);

  std::string kick;
  // Index 3 is KICK in the fixture's pad order.
  append_u32(kick, static_cast<std::uint32_t>(fixture.pad[3]));

  return {{kKeyNameTable, name_table}, {kPool, pool.take()},          {kPadWords, pad_and_keyboard},
          {kKickPadWord, kick},        {kDefaultPlaySet, play_set}, {kPlaySet, play_set}};
}

}  // namespace plankrun::testing
