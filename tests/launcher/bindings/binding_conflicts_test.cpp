#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/key_codes.h"
#include "tests/launcher/bindings/fixture_tables.h"

namespace bowlside2 {

void PrintTo(const Conflict& c, std::ostream* out) {
  *out << "{\"" << c.message << "\", " << c.first << ", " << c.second << "}";
}

namespace {

namespace key = test::key;

constexpr std::size_t kJump = 0, kGrind = 1, kGrab = 2, kKick = 3, kSpinLeft = 4, kNollie = 5, kSpinRight = 6,
                      kSwitch = 7, kPause = 8, kCamera = 9, kUp = 10, kLeft = 12;

using Conflicts = std::vector<Conflict>;

// Tables whose actions have no default keys but the ones a test sets.
RetailTables bare_tables() {
  RetailTables tables = test::standard_tables();
  for (Chord& chord : tables.defaults.keys) chord = {0, 0, 0};
  return tables;
}

TEST(FindConflicts, DefaultsAreClean) {
  const RetailTables tables = test::standard_tables();
  EXPECT_TRUE(find_conflicts(tables.defaults, tables).empty());
}

TEST(FindConflicts, KeyProblemsInActionOrder) {
  RetailTables tables = test::standard_tables();
  tables.key_names[0x54] = "s";  // the name of S in another case: not readable back
  Bindings b = tables.defaults;
  b.keys[kJump] = {0, 0, 0};
  b.keys[kGrind] = {key::kZ, 0, 0};
  b.keys[kGrab] = {key::kZ, 0x54, 0};
  b.keys[kKick] = {key::kZ, 0, 0};
  b.keys[kNollie] = {0x54, 0, 0};
  b.keys[kUp] = {key::kPad7, 0, 0};
  b.keys[11] = {key::kPad7, 0, 0};
  EXPECT_EQ(find_conflicts(b, tables),
            (Conflicts{{"Ollie has no key (the game keeps its default key in an empty binding)", kJump, kJump},
                       {"Z is bound to both Grind and Grab", kGrind, kGrab},
                       {"Z is bound to both Grind and Flip", kGrind, kKick},
                       {"Z is bound to both Grab and Flip", kGrab, kKick},
                       {"the game cannot read back the key s of Grab", kGrab, kGrab},
                       {"s is bound to both Grab and Nollie", kGrab, kNollie},
                       {"the game cannot read back the key s of Nollie", kNollie, kNollie},
                       {"Numpad 7 is bound to both Up and Down", kUp, 11}}));
}

TEST(FindConflicts, PadButtons) {
  const RetailTables tables = test::standard_tables();
  Bindings b = tables.defaults;
  b.pad[kJump] = 12;
  b.pad[kKick] = 12;
  b.pad[kGrind] = -1;
  b.pad[kGrab] = -1;
  b.pad[kSpinLeft] = 9;  // PAUSE holds Start
  b.pad[kCamera] = -5;
  b.keys[kJump] = {0, 0, 0};  // pad checks run whatever the keys give
  EXPECT_EQ(find_conflicts(b, tables),
            (Conflicts{{"Ollie has no key (the game keeps its default key in an empty binding)", kJump, kJump},
                       {"Ollie has a pad button the standalone does not report", kJump, kJump},
                       {"(unknown) is bound to both Ollie and Flip", kJump, kKick},
                       {"Flip has a pad button the standalone does not report", kKick, kKick},
                       {"Start is bound to both Spin Left and Pause", kSpinLeft, kPause},
                       {"Camera has a pad button the standalone does not report", kCamera, kCamera}}));
}

TEST(PlanSlots, TheWorkedExample) {
  // JUMP is read before GRIND. GRIND's defaults are (Y, Q), JUMP's (P); JUMP wants Q alone.
  RetailTables tables = bare_tables();
  tables.defaults.keys[kJump] = {key::kP, 0, 0};
  tables.defaults.keys[kGrind] = {key::kY, key::kQ, 0};
  const std::vector<std::uint8_t> q = {key::kQ};
  EXPECT_EQ(plan_slots(tables, kJump, q), (SlotPlan{kFiller, key::kQ, kKeepDefault}));

  tables.defaults.keys[kGrind] = {key::kQ, key::kY, 0};
  EXPECT_EQ(plan_slots(tables, kJump, q), (SlotPlan{key::kQ, kKeepDefault, kKeepDefault}));
  EXPECT_EQ(plan_slots(tables, kJump, {}), std::nullopt);
}

TEST(PlanSlots, DefaultsOfLaterActionsAndOwnDefaults) {
  RetailTables tables = bare_tables();
  // The last action read can take any key in any slot.
  tables.defaults.keys[kJump] = {key::kZ, key::kX, key::kV};
  EXPECT_EQ(plan_slots(tables, kCamera, {key::kX, key::kV, key::kZ}), (SlotPlan{key::kX, key::kV, key::kZ}));

  // Its own slot-0 default alone: that key, the empty slots kept.
  tables.defaults.keys[kGrab] = {key::kD, 0, 0};
  EXPECT_EQ(plan_slots(tables, kGrab, {key::kD}), (SlotPlan{key::kD, kKeepDefault, kKeepDefault}));
  // A default in slot 1 is overwritten by the key again.
  tables.defaults.keys[kGrab] = {key::kD, key::kF, 0};
  EXPECT_EQ(plan_slots(tables, kGrab, {key::kD}), (SlotPlan{key::kD, key::kD, kKeepDefault}));

  // A key that an action read later holds as a default in every slot cannot
  // be placed; one it holds in slot 0 only can go in slot 0.
  tables.defaults.keys[kSwitch] = {key::kQ, key::kQ, key::kQ};
  EXPECT_EQ(plan_slots(tables, kNollie, {key::kQ}), std::nullopt);
  tables.defaults.keys[kSwitch] = {key::kQ, 0, 0};
  EXPECT_EQ(plan_slots(tables, kNollie, {key::kQ}), (SlotPlan{key::kQ, kKeepDefault, kKeepDefault}));

  // Equal scores: the plan found first wins. B can only go in slot 0 (GRIND,
  // read later, holds it there); (B, A, keep) and (B, keep A, keep) both
  // differ from the plain (A, B, keep) in two slots.
  tables.defaults.keys[kJump] = {0, key::kA, 0};
  tables.defaults.keys[kGrind] = {key::kB, 0, 0};
  EXPECT_EQ(plan_slots(tables, kJump, {key::kA, key::kB}), (SlotPlan{key::kB, key::kA, kKeepDefault}));
}

TEST(FillerPool, BindableNeverReportedAndNoDefault) {
  RetailTables tables = test::standard_tables();
  std::vector<std::uint8_t> pool = filler_pool(tables);
  ASSERT_GE(pool.size(), 3u);
  EXPECT_EQ(pool[0], 0x54);
  EXPECT_EQ(pool[1], 0x55);
  EXPECT_EQ(pool[2], 0x59);  // 0x56 to 0x58 are reported
  EXPECT_EQ(pool.size(), 256u - 1 - 114);

  tables.key_names[0x54] = "K55";  // the name of a later code: 0x54 keeps it, 0x55 loses it
  tables.defaults.keys[kUp][2] = 0x59;
  pool = filler_pool(tables);
  EXPECT_EQ(pool[0], 0x54);
  EXPECT_EQ(pool[1], 0x5A);
}

// Tables with exactly two filler keys, K54 and K55, and bindings whose
// actions JUMP, GRAB and SPINLEFT each need one filler (the planner's example
// three times over: each wants the slot-1 default of the action read next).
struct FillerScene {
  RetailTables tables = bare_tables();
  Bindings bindings;
  FillerScene() {
    for (std::uint32_t code = 0x56; code < 256; ++code) {
      if (!producible(static_cast<std::uint8_t>(code))) tables.key_names[code] = "";
    }
    const std::array<std::array<std::uint8_t, 3>, 3> pairs = {{{key::kP, key::kY, key::kQ},
                                                               {key::kO, key::kT, key::kW},
                                                               {key::kI, key::kU, key::kE}}};
    const std::array<std::pair<std::size_t, std::size_t>, 3> actions = {
        {{kJump, kGrind}, {kGrab, kKick}, {kSpinLeft, kSpinRight}}};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto [a, later] = actions[i];
      tables.defaults.keys[a] = {pairs[i][0], 0, 0};
      tables.defaults.keys[later] = {pairs[i][1], pairs[i][2], 0};
    }
    const std::uint8_t others[] = {key::kA, key::kS, key::kD, key::kF, key::kG, key::kH, key::kJ, key::kK,
                                   key::kL, key::kZ, key::kX, key::kC, key::kV, key::kB};
    for (std::size_t a = 0; a < kActionCount; ++a) bindings.keys[a] = {others[a], 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
      bindings.keys[actions[i].first] = {pairs[i][2], 0, 0};
      bindings.keys[actions[i].second] = {pairs[i][1], 0, 0};
    }
    bindings.pad = tables.defaults.pad;
  }
};

TEST(FindConflicts, FillerPoolShortage) {
  FillerScene scene;
  ASSERT_EQ(filler_pool(scene.tables), (std::vector<std::uint8_t>{0x54, 0x55}));
  EXPECT_EQ(find_conflicts(scene.bindings, scene.tables),
            (Conflicts{{"too many bindings need a filler key; bind fewer keys", 0, 0}}));

  scene.tables.key_names[0x59] = "K59";  // a third filler
  EXPECT_TRUE(find_conflicts(scene.bindings, scene.tables).empty());

  // Writing uses each filler once and reads back as wanted.
  IniFile document;
  write_bindings(document, scene.bindings, scene.tables);
  EXPECT_EQ(document.get("KEYBOARD", "JUMP"), "K54,Q");
  EXPECT_EQ(document.get("KEYBOARD", "GRAB"), "K55,W");
  EXPECT_EQ(document.get("KEYBOARD", "SPINLEFT"), "K59,E");
  EXPECT_EQ(document.get("KEYBOARD", "GRIND"), "Y,Y");
  std::vector<std::string> problems;
  EXPECT_EQ(read_bindings(document, scene.tables, &problems), scene.bindings);
  EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST(FindConflicts, NoPlanForAnAction) {
  RetailTables tables = bare_tables();
  tables.defaults.keys[kCamera] = {key::kQ, key::kQ, key::kQ};
  Bindings b;
  const std::uint8_t keys[] = {key::kA, key::kS, key::kD, key::kF, key::kG, key::kH, key::kJ,
                               key::kK, key::kL, key::kZ, key::kX, key::kC, key::kQ, key::kB};
  for (std::size_t a = 0; a < kActionCount; ++a) b.keys[a] = {keys[a], 0, 0};
  b.pad = tables.defaults.pad;
  EXPECT_EQ(find_conflicts(b, tables),
            (Conflicts{{"the game's reader cannot take these keys for Left (one of them is a default key of an action "
                        "it reads later); move it to that action or pick another",
                        12, 12}}));
}

TEST(WriteBindings, DefaultsAsText) {
  const RetailTables tables = test::standard_tables();
  IniFile document = IniFile::parse("; mine\n[Window]\nWidth=800\n");
  write_bindings(document, tables.defaults, tables);
  EXPECT_EQ(document.text(),
            "; mine\n[Window]\nWidth=800\n"
            "\n[KEYBOARD]\nJUMP=A,SPACE\nGRIND=S\nGRAB=D\nKICK=F\nSPINLEFT=Q\nNOLLIE=W\nSPINRIGHT=E\nSWITCH=R\n"
            "PAUSE=ESCAPE,RETURN\nCAMERA=C\nUP=UPARROW,PAD8\nDOWN=DOWNARROW,PAD2\nLEFT=LEFTARROW\nRIGHT=RIGHTARROW\n"
            "\n[JOYPAD]\nJUMP=1\nGRIND=4\nGRAB=2\nKICK=0\nSPINLEFT=3\nNOLLIE=6\nSPINRIGHT=5\nSWITCH=7\nPAUSE=9\n"
            "CAMERA=8\n");
}

TEST(WriteBindings, EditedBindingsRoundTripAndTwoWritesAgree) {
  const RetailTables tables = test::standard_tables();
  Bindings b = tables.defaults;
  assign_key(b, kJump, 0, key::kSpace);          // SPACE alone: the default A must not come back
  assign_key(b, kPause, 2, key::kZ);             // a third key
  assign_key(b, kCamera, 0, key::kA);            // JUMP's old default elsewhere
  assign_key(b, kUp, 1, 0);                      // UP loses PAD8
  assign_key(b, kGrind, 1, key::kPad7);
  assign_pad(b, kJump, 9);
  ASSERT_TRUE(find_conflicts(b, tables).empty()) << find_conflicts(b, tables)[0].message;

  IniFile first = IniFile::parse("[KEYBOARD]\nJUMP=stale\n[JOYPAD]\nPAUSE=3\n");
  write_bindings(first, b, tables);
  IniFile second = IniFile::parse(first.text());
  write_bindings(second, b, tables);
  EXPECT_EQ(second.text(), first.text());

  EXPECT_EQ(first.get("KEYBOARD", "JUMP"), "SPACE,SPACE");
  EXPECT_EQ(first.get("KEYBOARD", "UP"), "UPARROW,UPARROW");
  EXPECT_EQ(first.get("KEYBOARD", "PAUSE"), "ESCAPE,RETURN,Z");
  EXPECT_EQ(first.get("JOYPAD", "PAUSE"), "-1");

  std::vector<std::string> problems;
  EXPECT_EQ(read_bindings(IniFile::parse(first.text()), tables, &problems), b);
  EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST(WriteBindings, FallbacksWhenAConflictStands) {
  RetailTables tables = bare_tables();
  tables.defaults.keys[kCamera] = {key::kQ, key::kQ, key::kQ};
  Bindings b;
  b.keys[kLeft] = {key::kQ, key::kX, 0};  // Q is CAMERA's default in every slot
  IniFile document;
  write_bindings(document, b, tables);
  EXPECT_EQ(document.get("KEYBOARD", "JUMP"), "NONE");
  EXPECT_EQ(document.get("KEYBOARD", "LEFT"), "Q,X,X");
}

}  // namespace
}  // namespace bowlside2
