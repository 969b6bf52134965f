// Text edit fields by retail address: construction, the buffer and its
// limit, typing one character per key press with the acceptance classes,
// the cursor blink, the display column and the destructor chain.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/runtime/pcplatform/mouse_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = std::vector<Words>;

constexpr std::uint32_t kConstruct = 0x4DC100;
constexpr std::uint32_t kSetBuffer = 0x4DC370;
constexpr std::uint32_t kUpdate = 0x4DC190;
constexpr std::uint32_t kDestruct = 0x4DC180;
constexpr std::uint32_t kDelete = 0x4DC160;

constexpr std::uint32_t kVtable = 0x519994;
constexpr std::uint32_t kSetColumnTarget = 0xE80000;
constexpr std::uint32_t kField = 0x8F1000;
constexpr std::uint32_t kBuffer = 0x8F2000;
constexpr std::uint32_t kClassTable = 0x8F0000;

class TextEdit : public MouseFixture {
 protected:
  TextEdit() {
    // The C runtime's classes: capitals 0x101, small letters 0x102, digits 4,
    // the space 8, everything else punctuation 0x10.
    put_u32(0x55DAC8, kClassTable);
    put_u32(0x55DCD4, 1);
    for (std::uint32_t c = 0; c < 256; ++c) {
      std::uint32_t bits = 0x10;
      if (c >= 'A' && c <= 'Z') bits = 0x101;
      if (c >= 'a' && c <= 'z') bits = 0x102;
      if (c >= '0' && c <= '9') bits = 4;
      if (c == ' ') bits = 8;
      put_half(kClassTable + 2 * c, bits);
    }
    a.put_text(0x52C740, "_");  // the cursor
    a.put_text(0x5252F0, "");   // the empty text
    put_u32(kVtable + 4 * 9, kSetColumnTarget);
  }

  // A constructed field with a buffer of the text and the limit, highlighted.
  void field(const std::string& text, std::uint32_t limit, bool highlighted = true) {
    method(kConstruct, kField, 3, 0x8F3000, 0x8F4000, 2);
    a.put_text(kBuffer, text);
    method(kSetBuffer, kField, kBuffer, limit, 120);
    put_byte(kField + 14, highlighted ? 1 : 0);
    put_u32(kField + 80, 0x77);
  }
  // One update with `key` the first key down and `character` its character.
  void update(std::uint32_t key, std::int32_t character) {
    a.host.answers["engine_004e41d0"] = key;
    a.host.answers["engine_004e4230"] = static_cast<std::uint32_t>(character);
    method(kUpdate, kField);
  }
  std::string buffer() const { return a.bytes(kBuffer, 64).c_str(); }
  std::string display() const { return a.bytes(kField + 260, 40).c_str(); }
};

TEST_F(TextEdit, ConstructionBuildsTheRowAndTheFieldDefaults) {
  put_u32(kField + 256, 0x1234);
  put_byte(kField + 304, 1);
  put_byte(kField + 305, 1);
  EXPECT_EQ(method(kConstruct, kField, 3, 0x8F3000, 0x8F4000, 2), kField);
  EXPECT_EQ(args_of("engine_0046fc50"), (Calls{{kField, 3, 0x8F3000, 0x8F4000, 2, 0, 0}}));
  EXPECT_EQ(u32(kField), kVtable);
  EXPECT_EQ(u32(kField + 256), 0u);
  EXPECT_EQ(u32(kField + 300), 16u);
  EXPECT_EQ(u32(kField + 216), 100u);
  EXPECT_EQ(u8(kField + 304), 0u);
  EXPECT_EQ(u8(kField + 305), 0u);

  // The buffer's limit is cut to 30 only by the next update.
  EXPECT_EQ(method(kSetBuffer, kField, kBuffer, 40, 90), 0u);
  EXPECT_EQ(u32(kField + 256), kBuffer);
  EXPECT_EQ(u32(kField + 300), 40u);
  EXPECT_EQ(u32(kField + 216), 90u);
  a.put_text(kBuffer, "x");
  method(kUpdate, kField);
  EXPECT_EQ(u32(kField + 300), 30u);
}

TEST_F(TextEdit, AnUpdateCutsTheTextToTheLimitAndShowsItInColumnOne) {
  field("abcdefghijklmnopqrst", 16, false);
  put_u32(mm::kLastKey, 0x33);
  forget_calls();
  EXPECT_EQ(method(kUpdate, kField), 0u);
  EXPECT_EQ(buffer(), "abcdefghijklmnop");
  // Not highlighted: no key is read, the last-key word stays, no cursor.
  EXPECT_TRUE(args_of("engine_004e41d0").empty());
  EXPECT_EQ(u32(mm::kLastKey), 0x33u);
  EXPECT_EQ(display(), "abcdefghijklmnop");
  EXPECT_EQ(vcalls(kSetColumnTarget), (Calls{{kField, kField + 260, 1, 120, 0x77}}));

  // Without a buffer the field does nothing.
  put_u32(kField + 256, 0);
  forget_calls();
  method(kUpdate, kField);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(TextEdit, EachKeyPressTypesOneCharacter) {
  field("", 16);
  struct Frame {
    std::uint32_t key;
    std::int32_t character;
    const char* text;
  };
  const Frame frames[] = {
      {0x1E, 'a', "a"},  {0x1E, 'a', "a"},   // held: typed once
      {0, 0, "a"},       {0x1E, 'a', "aa"},  // released and pressed again
      {0x30, 'B', "aaB"}, {0x34, '.', "aaB."}, {0x39, ' ', "aaB. "},
      {0x02, '!', "aaB. "},                   // punctuation is refused
      {203, 0, "aaB."},                      // the left-arrow key deletes
      {0x0E, 8, "aaB"},                      // so does a backspace character
      {0x1E, 'a', "aaBa"},
  };
  for (const Frame& f : frames) {
    update(f.key, f.character);
    EXPECT_EQ(buffer(), f.text) << f.key;
    EXPECT_EQ(u32(mm::kLastKey), f.key);
  }

  // Deleting from an empty buffer changes nothing.
  field("", 16);
  update(203, 0);
  EXPECT_EQ(buffer(), "");
  update(0x0E, 8);
  EXPECT_EQ(buffer(), "");

  // At the limit the new character is overwritten by the terminator at once.
  field("abc", 3);
  update(0x20, 'd');
  EXPECT_EQ(buffer(), "abc");
}

TEST_F(TextEdit, NoSpacesAndDigitsOnlyNarrowWhatIsAccepted) {
  struct Case {
    std::uint32_t no_spaces, digits_only;
    char character;
    bool accepted;
  };
  const Case cases[] = {
      {1, 0, ' ', false}, {1, 0, '.', true}, {1, 0, 'b', true},
      {0, 1, '7', true},  {0, 1, '.', true}, {0, 1, 'a', false}, {0, 1, ' ', false},
      {0, 0, ' ', true},  {0, 0, '#', false},
  };
  for (const Case& c : cases) {
    field("x", 16);
    put_byte(kField + 304, c.no_spaces);
    put_byte(kField + 305, c.digits_only);
    put_u32(mm::kLastKey, 0);
    update(0x10, c.character);
    EXPECT_EQ(buffer(), c.accepted ? std::string("x") + c.character : "x") << c.character;
  }
}

TEST_F(TextEdit, TheCursorBlinksAndHidesWhileUpOrDownIsHeld) {
  struct Case {
    std::uint32_t tick, key;
    bool highlighted;
    const char* display;
  };
  const Case cases[] = {
      {0x00, 0, true, "ab_"},  {0x10, 0, true, "ab"},  {0x3F, 0, true, "ab"}, {0x20, 0, true, "ab_"},
      {0x00, 200, true, "ab"}, {0x00, 208, true, "ab"}, {0x00, 0, false, "ab"},
  };
  for (const Case& c : cases) {
    field("ab", 16, c.highlighted);
    put_u32(0x56E31C, c.tick);
    update(c.key, 0);
    EXPECT_EQ(display(), c.display) << c.tick << " key " << c.key;
  }
}

TEST_F(TextEdit, AMultiByteCharacterSetStopsTheFirstTypedCharacter) {
  field("", 16);
  put_u32(0x55DCD4, 2);
  a.host.answers["engine_004e41d0"] = 0x1E;
  a.host.answers["engine_004e4230"] = 'a';
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { net().text_edit_update(kField); }),
            "a character set of more than one byte: the C runtime's _isctype is not used in the C locale the game "
            "runs in");
}

TEST_F(TextEdit, TheDestructorsPutTheTableBackBeforeTheRowsOwn) {
  put_u32(kField, 0x123456);
  EXPECT_EQ(method(kDestruct, kField), 0u);
  EXPECT_EQ(u32(kField), kVtable);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_0046fe80"}));
  EXPECT_EQ(args_of("engine_0046fe80"), (Calls{{kField}}));

  for (const auto& [flags, freed] : {std::pair{1u, true}, std::pair{2u, false}}) {
    forget_calls();
    EXPECT_EQ(method(kDelete, kField, flags), kField);
    const std::vector<std::string> with_free = {"engine_0046fe80", "engine_00466bb0"};
    const std::vector<std::string> without = {"engine_0046fe80"};
    EXPECT_EQ(call_names(), freed ? with_free : without);
  }
}

}  // namespace
}  // namespace plankrun::testing
