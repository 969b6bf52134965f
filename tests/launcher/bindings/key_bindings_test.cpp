/*
 * Checks how key and pad bindings are read from INI text, turned back into text and edited one at
 * a time. The reading tests parse a small document against the standard fixture's tables and
 * compare chords, pad buttons and the list of problems together. Values the text leaves out come
 * from the tables' defaults, so an expected chord often mixes keys from both. The editing tests
 * start from a copy of those defaults and apply assignments in sequence, so a later expectation
 * depends on the earlier calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/key_bindings.h"
#include "tests/launcher/bindings/fixture_tables.h"

namespace bowlside2 {
namespace {

namespace key = test::key;

// Indices into the bindings' keys, and up to kCamera into pad as well. kUp has keys but no pad
// button.
constexpr std::size_t kJump = 0, kGrind = 1, kGrab = 2, kPause = 8, kCamera = 9, kUp = 10;

// Problems are compared as whole strings, so these texts must match the reader's wording to the
// character.
const char* const kReset = "; the game resets every binding to its defaults when it reads this.";
const char* const kPadProblem =
    "Bowlside2.ini [JOYPAD]:a button is used twice or out of range; the game resets every binding to its "
    "defaults when it reads this.";

struct Read {
  Bindings bindings;
  std::vector<std::string> problems;
};

// Each call starts with an empty problem list, so nothing carries over from one case to the next.
Read read(const RetailTables& tables, const std::string& ini) {
  Read result;
  result.bindings = read_bindings(IniFile::parse(ini), tables, &result.problems);
  return result;
}

std::string keyboard_problem(const std::string& problem) { return "Bowlside2.ini [KEYBOARD]: " + problem + kReset; }

TEST(ReadBindings, KeyboardValuesFillSlotsLikeTheGame) {
  const RetailTables tables = test::standard_tables();
  struct Case {
    const char* value;  // JUMP's line, or none
    Chord jump;
  };
  // JUMP starts as A, SPACE. An empty name uses up no slot, so "Z,,X" puts X in slot 1, while NONE
  // uses one up and keeps its default, so "Z,NONE,X" puts X in slot 2. Dropped and repeated keys
  // go after the slots are filled: "K54,Z" has already replaced SPACE with Z, and only Z is left.
  const std::vector<Case> cases = {
      {nullptr, {key::kA, key::kSpace, 0}},
      {"JUMP=", {key::kA, key::kSpace, 0}},
      {"jump =  ", {key::kA, key::kSpace, 0}},
      {"JUMP=Z", {key::kZ, key::kSpace, 0}},  // slot 1 keeps its default
      {"JUMP=Z,,X", {key::kZ, key::kX, 0}},
      {"JUMP=,,Z", {key::kZ, key::kSpace, 0}},
      {"JUMP=z,x,v,NOTAKEY", {key::kZ, key::kX, key::kV}},  // a fourth name is ignored
      {"JUMP=none,X", {key::kA, key::kX, 0}},               // the placeholder keeps slot 0
      {"JUMP=K54,Z", {key::kZ, 0, 0}},                      // K54 is never reported: dropped
      {"JUMP=Z,Z,X", {key::kZ, key::kX, 0}},                // a repeat is kept once
      {"JUMP=Z,NONE,X", {key::kZ, key::kSpace, key::kX}},
  };
  for (const Case& c : cases) {
    // A null value gives an empty document, without even the section. The section's mixed case
    // checks that its name matches in any case.
    const Read r = read(tables, c.value ? std::string("[Keyboard]\n") + c.value + "\n" : "");
    EXPECT_TRUE(r.problems.empty()) << c.value << ": " << (r.problems.empty() ? "" : r.problems[0]);
    EXPECT_EQ(r.bindings.keys[kJump], c.jump) << (c.value ? c.value : "(none)");
    EXPECT_EQ(r.bindings.keys[kPause], (Chord{key::kEscape, key::kReturn, 0}));
    EXPECT_EQ(r.bindings.pad, tables.defaults.pad);
  }
}

TEST(ReadBindings, KeyboardProblemsResetEverything) {
  const RetailTables tables = test::standard_tables();
  struct Case {
    const char* keyboard;
    std::string problem;
  };
  // A space after a comma belongs to the name, hence " B". The other cases have one key in
  // different slots of two actions, and the message names the action read later or earlier as the
  // key's other holder.
  const std::vector<Case> cases = {
      {"JUMP=A, B", "the key name \" B\" of JUMP is not one the game knows"},
      {"UP=RETURN", "the key RETURN of UP is also a key of PAUSE"},  // PAUSE, read later, holds it in slot 1
      {"CAMERA=x,a", "the key a of CAMERA is also a key of JUMP"},  // JUMP, read earlier, holds it in slot 0
      {"UP=X,Y\nDOWN=Y", "the key Y of DOWN is also a key of UP"},
  };
  for (const Case& c : cases) {
    // JUMP=11 is valid on its own, so getting the default pad back shows that a keyboard problem
    // resets the pad buttons too.
    const Read r = read(tables, std::string("[KEYBOARD]\n") + c.keyboard + "\n[JOYPAD]\nJUMP=11\n");
    EXPECT_EQ(r.problems, (std::vector<std::string>{keyboard_problem(c.problem)})) << c.keyboard;
    EXPECT_EQ(r.bindings, tables.defaults) << c.keyboard;
  }

  // The same key in the same slot of two actions is not this reader's problem.
  const Read same_slot = read(tables, "[KEYBOARD]\nUP=X,RETURN\n");
  EXPECT_TRUE(same_slot.problems.empty());
  EXPECT_EQ(same_slot.bindings.keys[kUp], (Chord{key::kX, key::kReturn, 0}));
  EXPECT_EQ(same_slot.bindings.keys[kPause], (Chord{key::kEscape, key::kReturn, 0}));
}

TEST(ReadBindings, PadValuesAndTheirProblems) {
  const RetailTables tables = test::standard_tables();
  struct Case {
    const char* joypad;
    bool accepted;
    std::int32_t jump;
    std::int32_t grind;
  };
  // The accepted range is -1 to 32, and -1 may repeat. Leading digits count, so "5x" is 5, while
  // "x5" keeps the default 1. SPINRIGHT gives up its default 5 in the second case, as JUMP would
  // otherwise clash with it.
  const std::vector<Case> cases = {
      {"JUMP=11", true, 11, 4},
      {"JUMP=5x\nSPINRIGHT=-1", true, 5, 4},
      {"JUMP=x5", true, 1, 4},
      {"JUMP=-1\nGRIND=-1", true, -1, -1},
      {"JUMP=32\nGRIND=-1", true, 32, -1},
      {"PAUSE=33", false, 1, 4},
      {"JUMP=-2", false, 1, 4},
      {"JUMP=4", false, 1, 4},  // GRIND holds 4
  };
  for (const Case& c : cases) {
    // The valid JUMP=Z must survive an accepted pad section and be reset by a refused one.
    const Read r = read(tables, std::string("[KEYBOARD]\nJUMP=Z\n[JOYPAD]\n") + c.joypad + "\n");
    EXPECT_EQ(r.bindings.pad[kJump], c.jump) << c.joypad;
    EXPECT_EQ(r.bindings.pad[kGrind], c.grind) << c.joypad;
    if (c.accepted) {
      EXPECT_TRUE(r.problems.empty()) << c.joypad;
      EXPECT_EQ(r.bindings.keys[kJump], (Chord{key::kZ, key::kSpace, 0})) << c.joypad;
    } else {
      EXPECT_EQ(r.problems, (std::vector<std::string>{kPadProblem})) << c.joypad;
      EXPECT_EQ(r.bindings, tables.defaults) << c.joypad;
    }
  }

  // A keyboard problem does not stop the pad check: both are reported, the keyboard's first.
  const Read both = read(tables, "[KEYBOARD]\nJUMP=nokey\n[JOYPAD]\nPAUSE=40\n");
  EXPECT_EQ(both.problems,
            (std::vector<std::string>{keyboard_problem("the key name \"nokey\" of JUMP is not one the game knows"),
                                      kPadProblem}));
  EXPECT_EQ(both.bindings, tables.defaults);
  EXPECT_EQ(read_bindings(IniFile::parse("[JOYPAD]\nPAUSE=40\n"), tables), tables.defaults);  // no list given
}

TEST(ReadBindings, DefaultChordStopsAtItsFirstEmptySlot) {
  RetailTables tables = test::standard_tables();
  tables.defaults.keys[kCamera] = {key::kC, 0, key::kV};
  EXPECT_EQ(chord_text(tables, tables.defaults.keys[kCamera]), "C");
  const Read r = read(tables, "");
  EXPECT_TRUE(r.problems.empty());
  // V sits behind the gap and is lost, so even an empty document does not give back these defaults
  // unchanged.
  EXPECT_EQ(r.bindings.keys[kCamera], (Chord{key::kC, 0, 0}));
}

TEST(ChordText, NamesUpToTheFirstEmptySlot) {
  RetailTables tables = test::standard_tables();
  EXPECT_EQ(chord_text(tables, {key::kA, key::kSpace, 0}), "A,SPACE");
  EXPECT_EQ(chord_text(tables, {key::kA, 0, key::kX}), "A");
  EXPECT_EQ(chord_text(tables, {key::kA, key::kA, key::kA}), "A,A,A");
  // An empty first slot ends the chord at once, but a key without a name is only skipped, as the
  // 0x54 cases below show. distinct_keys differs from both: it passes over empty slots and still
  // finds X.
  EXPECT_EQ(chord_text(tables, {0, key::kX, key::kZ}), "NONE");
  tables.key_names[0x54] = "";
  EXPECT_EQ(chord_text(tables, {0x54, 0, 0}), "NONE");
  EXPECT_EQ(chord_text(tables, {0x54, key::kX, 0}), "X");
  EXPECT_EQ(distinct_keys({key::kA, key::kA, key::kX}), (std::vector<std::uint8_t>{key::kA, key::kX}));
  EXPECT_EQ(distinct_keys({0, key::kX, 0}), (std::vector<std::uint8_t>{key::kX}));
  EXPECT_TRUE(distinct_keys({0, 0, 0}).empty());
}

TEST(AssignKey, MovesAKeyAndClosesUpChords) {
  const RetailTables tables = test::standard_tables();
  Bindings b = tables.defaults;
  assign_key(b, kGrab, 1, key::kSpace);  // JUMP's slot 1
  EXPECT_EQ(b.keys[kGrab], (Chord{key::kD, key::kSpace, 0}));
  EXPECT_EQ(b.keys[kJump], (Chord{key::kA, 0, 0}));

  assign_key(b, kPause, 0, key::kReturn);  // its own slot 1: moves to slot 0
  EXPECT_EQ(b.keys[kPause], (Chord{key::kReturn, 0, 0}));

  b.keys[kGrind] = {key::kS, key::kZ, key::kX};
  assign_key(b, kGrind, 0, 0);
  EXPECT_EQ(b.keys[kGrind], (Chord{key::kZ, key::kX, 0}));
  assign_key(b, kGrind, 2, key::kA);  // a slot after an empty one: closes up
  EXPECT_EQ(b.keys[kGrind], (Chord{key::kZ, key::kX, key::kA}));
  // SPACE went to GRAB in the first step and A has just gone to GRIND, so JUMP ends with no key.
  EXPECT_EQ(b.keys[kJump], (Chord{0, 0, 0}));

  // Action 14 is one past the last action and slot 3 one past the last slot; both calls must
  // change nothing.
  const Bindings before = b;
  assign_key(b, 14, 0, key::kQ);
  assign_key(b, kJump, 3, key::kQ);
  EXPECT_EQ(b, before);
}

TEST(AssignPad, ButtonMovesBetweenActions) {
  const RetailTables tables = test::standard_tables();
  Bindings b = tables.defaults;
  assign_pad(b, kJump, 9);
  EXPECT_EQ(b.pad[kJump], 9);
  EXPECT_EQ(b.pad[kPause], -1);
  // -1 means no button, so giving it to GRAB does not take it away from GRIND.
  assign_pad(b, kGrind, -1);
  assign_pad(b, kGrab, -1);
  EXPECT_EQ(b.pad[kGrind], -1);
  EXPECT_EQ(b.pad[kGrab], -1);
  const Bindings before = b;
  assign_pad(b, 10, 3);
  EXPECT_EQ(b, before);
}

TEST(PadButtons, NamesAndSdlButtons) {
  EXPECT_EQ(pad_button_name(-1), "None");
  EXPECT_EQ(pad_button_name(0), "X / Square");
  EXPECT_EQ(pad_button_name(8), "Back / Select");
  EXPECT_EQ(pad_button_name(11), "R3");
  EXPECT_EQ(pad_button_name(12), "(unknown)");
  EXPECT_EQ(pad_button_name(-2), "(unknown)");
  // Indexed by SDL's button number, with the game's number as the value: SDL's 4 becomes 8, Back /
  // Select. -1 marks a button without a counterpart.
  const std::vector<std::int32_t> expected = {1, 2, 0, 4, 8, -1, 9, 10, 11, 3, 5, -1};
  for (std::int32_t sdl = 0; sdl < 12; ++sdl) EXPECT_EQ(pad_button_from_sdl(sdl), expected[sdl]) << sdl;
  EXPECT_EQ(pad_button_from_sdl(-1), -1);
}

}  // namespace
}  // namespace bowlside2
