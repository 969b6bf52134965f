// The session's settings and the hotkey values, all read from one text: the
// lists stop within the text, the settings keep their bounds, and a hotkey
// keeps its fields within their masks.

#include <string>

#include "fuzz/fuzz_check.h"
#include "kitdll/input/hotkeys.h"
#include "kitdll/session/session_settings.h"

namespace kitdll = plankrun::kitdll;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(plankrun::fuzz::text_of(data, size));
  const std::size_t most = size / 2 + 1;  // every item takes at least one character and a comma
  FUZZ_REQUIRE(kitdll::parse_pokes(text).size() <= most);
  FUZZ_REQUIRE(kitdll::parse_keys(text).size() <= most);
  FUZZ_REQUIRE(kitdll::parse_masks(text).size() <= most);
  FUZZ_REQUIRE(kitdll::parse_watch_words(text).size() <= most);
  std::uint32_t dump[2] = {kitdll::kNoDump, kitdll::kNoDump};
  kitdll::parse_dumps(text, dump);

  const kitdll::Environment every_variable = [&text](const char*) { return std::optional<std::string>(text); };
  const kitdll::SessionSettings settings = kitdll::read_session_settings(every_variable);
  FUZZ_REQUIRE(settings.trace_count == 0 || settings.every >= 1);

  if (const std::optional<kitdll::Hotkey> hotkey = kitdll::parse_hotkey(text)) {
    FUZZ_REQUIRE(hotkey->modifiers <= 7 && hotkey->pad_bits <= 0x1FFFF && hotkey->hold_ms <= 10000);
  }
  const kitdll::Hotkeys hotkeys = kitdll::load_hotkeys(every_variable);
  for (const kitdll::Hotkey& hotkey : hotkeys) FUZZ_REQUIRE(hotkey.hold_start == 0 && !hotkey.fired);
  return 0;
}
