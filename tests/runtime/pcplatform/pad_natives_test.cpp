/*
 * Checks that the pad routines can be found by address in the native table and that their thunks
 * reach the PadInput inside the installed kits. The first test compares table rows, the second
 * calls through thunks and confirms results on the aggregate. Both depend on the global kits
 * pointer, which the fixture sets up and takes down around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "tests/runtime/pcplatform/pad_fixture.h"

namespace plankrun::testing {
namespace {

// The kits over the whole arena, installed for the test's duration, so the
// pad natives run on the aggregate's PadInput at their retail addresses.
struct PadNatives : PadFixture {
  // The base fixture is built first, so the arena's memory and services exist before the kits take
  // hold of them.
  PadNatives() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  // The global is cleared in the destructor body, which runs before the kits member is destroyed,
  // so it does not outlive its object.
  ~PadNatives() override { kitdll::g_kits = nullptr; }

  static const kitdll::Native& native(std::uint32_t address) {
    const kitdll::Native* row = kitdll::find_native(address);
    EXPECT_NE(row, nullptr) << std::hex << address;
    return *row;
  }

  std::unique_ptr<kitdll::Kits> kits;
};

TEST_F(PadNatives, EveryRoutineIsReachableByItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int stack_words;
  };
  const Row rows[] = {
      {0x4894A0, "Pad_InitAtStart", 0},          {0x4895C0, "Pad_ClearAllOne", 1},
      {0x489610, "Pad_ClearAll", 0},             {0x489630, "Pad_Clear", 1},
      {0x489670, "Pad_ClearTriggers", 1},        {0x4896A0, "Pad_ActuatorOn", 4},
      {0x489850, "Pad_ActuatorOff", 2},          {0x489930, "Input_AdvanceActionState", 2},
      {0x489990, "Pad_Analog", 4},               {0x489A10, "Input_UpdateActionStates", 0},
      {0x489CD0, "Pad_Restore", 0},              {0x489E70, "Pad_Remap", 0},
      {0x4E3E80, "PCInput_ResetBindings", 0},    {0x4E3F80, "PCInput_SetControlMode", 1},
      {0x4E4190, "PCInput_SetPendingButtons", 1}, {0x4E41B0, "PCInput_KeyDown", 1},
      {0x4E41D0, "PCInput_FirstKeyDown", 1},     {0x4E4230, "PCInput_KeyChar", 1},
      {0x4E4250, "PCInput_KeyName", 1},          {0x4E4260, "PCInput_FirstJoystickButton", 0},
      {0x4E4290, "Input_ClearPadTriggers", 0},   {0x4E42B0, "PCInput_EnableJoystickButtons", 1},
      {0x4E42C0, "PCInput_BuildActionMask", 0},  {0x4E4650, "PCInput_GetActionMask", 0},
      {0x4E4BF0, "PCInput_MouseButtonMessage", 1}, {0x4E4D10, "PCInput_LoadBindings", 0},
      {0x4E5460, "PCInput_SaveBindings", 0},
  };
  // Dropping or adding a row stops the build until the count is changed on purpose.
  static_assert(std::size(rows) == 27);
  for (const Row& row : rows) {
    const kitdll::Native& found = native(row.address);
    EXPECT_EQ(std::string(found.name), row.name);
    EXPECT_EQ(found.convention, 0) << row.name;
    EXPECT_EQ(found.stack_words, row.stack_words) << row.name;
  }
}

TEST_F(PadNatives, ThunksRunTheAggregatesPadInput) {
  // Signed words: the analog value of centre - 33 with lower = centre - 128.
  EXPECT_EQ(native(0x489990).thunk.words4(95, 0, 255, 128), static_cast<std::uint32_t>(-1));
  // A raw value of -1 is held to the lower limit 0, giving -127, and both pass through the thunk
  // as unsigned words.
  EXPECT_EQ(native(0x489990).thunk.words4(static_cast<std::uint32_t>(-1), 0, 255, 128),
            static_cast<std::uint32_t>(-127));
  EXPECT_EQ(native(0x4E41D0).thunk.words1(238), 0u);
  EXPECT_EQ(native(0x4E4260).thunk.words0(), static_cast<std::uint32_t>(-1));

  bind(1, 0x2D);
  press(0x2D);
  // Mode first, then building, then reading: the mask is made from the set the mode selects, and
  // the read returns what was last built.
  native(0x4E3F80).thunk.words1(0);  // play mode, the play set
  native(0x4E42C0).thunk.words0();
  EXPECT_EQ(native(0x4E4650).thunk.words0(), 0x0040u);
  // Asking the aggregate directly shows that the thunks and this object share one key state.
  EXPECT_EQ(kits->pad_input.key_down(0x2D), 1u);
}

}  // namespace
}  // namespace plankrun::testing
