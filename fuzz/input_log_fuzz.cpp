// The scripted input log: every event it accepts is in range and in poll
// order, a refusal keeps no events, and the events apply and merge into a
// poll's state.

#include "fuzz/fuzz_check.h"
#include "kitdll/input/input_log.h"

namespace kitdll = plankrun::kitdll;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kitdll::InputLog log = kitdll::parse_input_log(plankrun::fuzz::text_of(data, size), "fuzz.log");
  if (log.error) {
    FUZZ_REQUIRE(log.events.empty());
    FUZZ_REQUIRE(log.error->rfind("input: fuzz.log:", 0) == 0);
    return 0;
  }
  kitdll::ScriptedDevices devices;
  std::uint32_t poll = 0;
  for (const kitdll::ScriptEvent& event : log.events) {
    FUZZ_REQUIRE(event.poll >= poll);
    poll = event.poll;
    switch (event.kind) {
      case 'd':
      case 'u':
        FUZZ_REQUIRE(event.first <= 0xFF);
        break;
      case 'P':
      case 'Q':
        FUZZ_REQUIRE(event.first <= 14);
        break;
      case 'a':
        FUZZ_REQUIRE(event.first <= 5);
        break;
      default:
        FUZZ_REQUIRE(event.kind == 'm');
    }
    devices.apply(event);
  }
  PnHalInputState state{};
  devices.merge_into(state, !log.events.empty());
  FUZZ_REQUIRE(state.focused == (log.events.empty() ? 0u : 1u));
  FUZZ_REQUIRE((state.pads[0].buttons & ~0x7FFFu) == 0);
  return 0;
}
