// The game's reader of the KEYBOARD and JOYPAD sections, over the retail
// tables in a guest arena: any settings text loads without a fault, and
// leaves joystick buttons in -1..32 and binding words whose fourth byte is
// clear. (A button may end up used twice: the duplicate test counts a value
// without a number as 0 while its word keeps the button it held.)

#include "fuzz/fuzz_check.h"
#include "runtime/pcplatform/pad_input.h"
#include "shared/ini/ini_file.h"
#include "tests/support/binding_arena.h"

namespace bindings = plankrun::testing::bindings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plankrun::testing::MathArena arena;
  static bowlside2::IniFile ini;
  static int saves = 0;
  static const bool laid = [] {
    bindings::lay_tables(arena);
    bindings::answer_settings(arena, ini, saves);
    return true;
  }();
  (void)laid;
  arena.host.seen.clear();

  plankrun::runtime::pcplatform::PadInput pads(arena.memory, arena.services);
  pads.reset_bindings();
  ini = bowlside2::IniFile::parse(plankrun::fuzz::text_of(data, size));
  pads.load_bindings();

  for (const std::uint32_t word : bindings::kJoystickWords) {
    const std::int32_t button = arena.get<std::int32_t>(word);
    FUZZ_REQUIRE(button >= -1 && button <= 32);
  }
  for (const std::uint32_t slot : bindings::kActionSlots) {
    FUZZ_REQUIRE(arena.get<std::uint8_t>(bindings::kPlaySet + 4 * slot + 3) == 0);
  }
  return 0;
}
