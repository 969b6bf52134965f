#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/core/actions.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/retail_tables.h"
#include "shared/ini/ini_file.h"
#include "tests/runtime/pcplatform/pad_fixture.h"
#include "tests/support/binding_arena.h"
#include "tests/support/byte_fields.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/static_image_builder.h"

namespace plankrun::testing {
namespace {

using namespace bindings;

// The retail tables, the settings file the host's seams keep, and the
// launcher's view of the same tables.
struct KeyBindings : PadFixture {
  KeyBindings() {
    lay_tables(a);
    answer_settings(a, ini, saves);
    for (std::uint32_t c = 0; c < 256; ++c) tables.key_names[c] = key_name(c);
    for (std::size_t q = 0; q < kPadDefaults.size(); ++q) tables.defaults.pad[q] = kPadDefaults[q];
    for (std::size_t action = 0; action < kActionKeys.size(); ++action) {
      tables.defaults.keys[action] = kDefaultKeys[action];
      tables.read_order[action] = action;
    }
    pads.reset_bindings();
  }

  void load(const std::string& text) {
    ini = bowlside2::IniFile::parse(text);
    saves = 0;
    pads.load_bindings();
  }
  // The bindings the game now holds, in the launcher's form.
  bowlside2::Bindings held() const {
    bowlside2::Bindings b;
    for (std::size_t action = 0; action < 14; ++action) {
      const std::uint32_t w = a.get<std::uint32_t>(kPlaySet + 4 * kActionSlots[action]);
      b.keys[action] = {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                        static_cast<std::uint8_t>(w >> 16)};
    }
    for (std::size_t q = 0; q < 10; ++q) b.pad[q] = a.get<std::int32_t>(kJoystickWords[q]);
    return b;
  }
  std::uint32_t play_word(std::size_t action) const { return a.get<std::uint32_t>(kPlaySet + 4 * kActionSlots[action]); }
  // The game and the launcher read the same file into the same bindings.
  void expect_both_read(const std::string& text, bool reset) {
    SCOPED_TRACE(text);
    pads.reset_bindings();
    load(text);
    EXPECT_EQ(saves != 0, reset);
    const bowlside2::IniFile document = bowlside2::IniFile::parse(text);
    EXPECT_EQ(held(), bowlside2::read_bindings(document, tables));
    if (reset) {
      EXPECT_EQ(held(), tables.defaults);
    }
  }

  bowlside2::IniFile ini;
  bowlside2::RetailTables tables;
  int saves = 0;
};

TEST_F(KeyBindings, ResetAndALoadWithoutSectionsWriteNothing) {
  EXPECT_EQ(held(), tables.defaults);
  load("");
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(held(), tables.defaults);
  EXPECT_EQ(calls("printf_log").at(0).args.at(0), 0x54B094u);
}

TEST_F(KeyBindings, JoypadValues) {
  struct Case {
    const char* text;
    std::int32_t jump;
    bool reset;
  };
  const Case cases[] = {
      {" 9", 9, false},  {"+9", 9, false}, {"9x", 9, false}, {"-1", -1, false}, {"32", 32, false},
      {"\t8", 8, false}, {"33", 1, true},  {"-2", 1, true},  {"4", 1, true},  // GRIND holds 4
      // No number: the word stays, but the text counts as 0, which KICK holds.
      {"x9", 1, true},   {"", 1, true},
  };
  for (const Case& c : cases) {
    expect_both_read(std::string("[JOYPAD]\nJUMP=") + c.text + "\n", c.reset);
    EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[0]), c.jump) << c.text;
  }
  expect_both_read("[JOYPAD]\nPAUSE=-1\nCAMERA=-1\n", false);
  expect_both_read("[JOYPAD]\nJUMP=x9\nKICK=8\n", false);
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[0]), 1) << "a word without a number stays";
  // Kept as the game reads it: GRIND keeps 4 but counts as 0, so KICK may take 4 too.
  load("[JOYPAD]\nGRIND=x\nKICK=4\n");
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[1]), 4);
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[3]), 4);
}

TEST_F(KeyBindings, AJoypadValueThatFillsTheWindowCountsAsAbsent) {
  load("[JOYPAD]\nJUMP=0000000000000009\n");
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[0]), 1);
  EXPECT_EQ(saves, 0);
  load("[JOYPAD]\nJUMP=000000000000009\n");
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[0]), 9);
}

TEST_F(KeyBindings, KeyboardValues) {
  struct Case {
    const char* text;
    std::uint32_t jump;
    bool reset;
  };
  const Case cases[] = {
      {"A", 0x391E, false},         // one key: byte 1 keeps the second default key
      {"x,a", 0x1E2D, false},       // lower case folds to the upper-case names
      {"X, A", 0x392D, true},       // " A" names no key
      {"X,,A", 0x1E2D, false},      // empty fields yield nothing
      {"A,X,SPACE,Q", 0x392D1E, false},
      {"", 0x392D, false},          // no token: the codes stay
      {"NOPE", 0x392D, true},
      {"\xC3\xA4", 0x392D, true},   // letters outside A..Z match only the same bytes
      {"\xC3\x84", 0x391A, false},
  };
  for (const Case& c : cases) {
    expect_both_read(std::string("[KEYBOARD]\nJUMP=") + c.text + "\n", c.reset);
    if (!c.reset) {
      EXPECT_EQ(play_word(0), c.jump) << c.text;
    }
  }
}

TEST_F(KeyBindings, KeyboardConflictsAtOtherSlotPositions) {
  // GRIND's C at slot 0 and JUMP's C at slot 0: the same position is accepted.
  expect_both_read("[KEYBOARD]\nJUMP=C\n", false);
  EXPECT_EQ(play_word(0), 0x392Eu);
  // JUMP's SPACE (slot 1) given to GRIND at slot 0: a conflict resets everything.
  expect_both_read("[KEYBOARD]\nGRIND=SPACE\n", true);
  expect_both_read("[KEYBOARD]\nGRIND=C,SPACE\n", false);
}

TEST_F(KeyBindings, ByteThreeIsClearedAndAWordWithoutTextIsNotSaved) {
  a.put(kPlaySet + 4, 0x0100392Du);
  std::string text;
  EXPECT_TRUE(pads.chord_text_into(kPlaySet + 4, text));
  EXPECT_EQ(text, "X,SPACE");
  load("[KEYBOARD]\nJUMP=X\n");
  EXPECT_EQ(play_word(0), 0x392Du);

  a.put(kPlaySet + 4, 0x1E1E392Du);
  text = "kept";
  EXPECT_FALSE(pads.chord_text_into(kPlaySet + 4, text));
  EXPECT_EQ(text, "kept");
  ini = bowlside2::IniFile::parse("[KEYBOARD]\nJUMP=old\n");
  pads.save_bindings();
  EXPECT_EQ(ini.get("KEYBOARD", "JUMP"), "old");
  EXPECT_EQ(ini.get("KEYBOARD", "GRIND"), "C");
  EXPECT_EQ(ini.get("JOYPAD", "PAUSE"), "-1");
  EXPECT_EQ(ini.get("JOYPAD", "GRIND"), "4");
}

TEST_F(KeyBindings, AnEmptyKeyboardTableEndsTheLoadBeforeAnyKeyNameIsRead) {
  // No keyboard records and no key names: key name 0 would be read at guest 0.
  a.put(kKeyboardTable, 0u);
  for (std::uint32_t c = 0; c < 256; ++c) a.put(0x52EFF0 + 4 * c, 0u);
  a.refuse(0, 0x10000);
  load("[JOYPAD]\nJUMP=9\n[KEYBOARD]\nJUMP=A\n");
  EXPECT_EQ(a.get<std::int32_t>(kJoystickWords[0]), 9);
  EXPECT_EQ(play_word(0), 0x392Du);
  EXPECT_EQ(calls("engine_004f6ca0").size(), 10u) << "the ten JOYPAD keys only";
  EXPECT_EQ(saves, 0);
}

TEST_F(KeyBindings, AnyErrorRewritesBothSections) {
  load("[JOYPAD]\nJUMP=2\n[KEYBOARD]\nJUMP=A\n");
  EXPECT_EQ(ini.get("JOYPAD", "JUMP"), "1");
  EXPECT_EQ(ini.get("KEYBOARD", "JUMP"), "X,SPACE") << "the keyboard part is not read, but saved";
  EXPECT_EQ(saves, 24);
}

// The launcher tests' key tables, laid at their addresses: the game's reset
// fills its play set with the defaults the launcher reads from the same
// tables, and each record of the keyboard table names its action's word of
// that set, the word the game's load reads and writes.
using RetailKeyTables = PadFixture;

TEST_F(RetailKeyTables, TheGameAndTheLauncherReadTheSameDefaults) {
  const std::vector<ImageBlock> blocks = key_table_blocks(standard_key_tables());
  for (const ImageBlock& block : blocks) {
    for (std::size_t i = 0; i < block.bytes.size(); ++i) {
      a.put<char>(block.address + static_cast<std::uint32_t>(i), block.bytes[i]);
    }
  }
  std::string message;
  const auto tables = bowlside2::read_retail_tables(to_bytes(build_static_image(blocks)), message);
  ASSERT_TRUE(tables) << message;
  pads.reset_bindings();
  for (std::size_t action = 0; action < kActionKeys.size(); ++action) {
    const std::uint32_t word = a.get<std::uint32_t>(kPlaySet + 4 * kActionSlots[action]);
    EXPECT_EQ(word, word_of(tables->defaults.keys[action])) << kActionKeys[action];
  }
  for (std::size_t record = 0; record < kActionKeys.size(); ++record) {
    const std::size_t action = tables->read_order[record];
    EXPECT_EQ(a.get<std::uint32_t>(kKeyboardTable + 8 * static_cast<std::uint32_t>(record) + 4),
              kPlaySet + 4 * kActionSlots[action])
        << kActionKeys[action];
  }
}

}  // namespace
}  // namespace plankrun::testing
