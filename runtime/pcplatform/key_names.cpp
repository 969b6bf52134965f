// The key-name table lookups of the button prompts (a key's button image and
// the pad button word a click on it sends) and the dot spacing of texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

// The key-name table: 12-byte records {u16 pad buttons, 2 bytes, key name,
// image name}, ended before the first later record without a key name.
constexpr std::uint32_t kKeyTable = 0x54A3A8;
constexpr std::uint32_t kRecordSize = 12;
constexpr std::uint32_t kRecordButtons = 0;
constexpr std::uint32_t kRecordKeyName = 4;
constexpr std::uint32_t kRecordImageName = 8;
constexpr std::uint32_t kNameLimit = 256;

// Equal lengths and equal bytes after folding ASCII capitals to lower case.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Calls `visit` (record address) for each record of the table, the first
// always; stops when it answers false. `function` names the retail caller.
template <typename Visit>
void walk_key_table(const RetailMemory& memory, std::string_view function, Visit visit) {
  BoundedLoop loop(function, "the key-name table", kObjectListLimit);
  for (std::uint32_t record = kKeyTable;; record += kRecordSize) {
    loop.step();
    if (record != kKeyTable && word(memory, record + kRecordKeyName) == 0) return;
    if (!visit(record)) return;
  }
}

}  // namespace

// 0x4DC050 NetKeys_TranslateName: the last match wins.
std::uint32_t NetGame::translate_key_name(std::uint32_t name) {
  const auto& memory = bridge.memory;
  const std::string wanted = text_up_to(memory, name, kNameLimit);
  std::uint32_t result = name;
  walk_key_table(memory, "NetKeys_TranslateName", [&](std::uint32_t record) {
    if (same_name(text_up_to(memory, word(memory, record + kRecordKeyName), kNameLimit), wanted)) {
      result = word(memory, record + kRecordImageName);
    }
    return true;
  });
  return result;
}

// 0x4DCBC0 NetKeys_CodeByName: the first match is stored.
std::uint32_t NetGame::key_code_by_name(std::uint32_t out, std::uint32_t name) {
  auto& memory = bridge.memory;
  const std::string wanted = text_up_to(memory, name, kNameLimit);
  walk_key_table(memory, "NetKeys_CodeByName", [&](std::uint32_t record) {
    if (!same_name(text_up_to(memory, word(memory, record + kRecordImageName), kNameLimit), wanted)) return true;
    set_half(memory, out + 4, half(memory, record + kRecordButtons));
    return false;
  });
  return 0;
}

// 0x4DC090 Text_DotsToSpaces
std::uint32_t NetGame::dots_to_spaces(std::uint32_t text) {
  auto& memory = bridge.memory;
  for (std::uint32_t at = text;; ++at) {
    const std::uint32_t c = byte(memory, at);
    if (c == 0) return 0;
    if (c == '.') set_byte(memory, at, ' ');
  }
}

}  // namespace plankrun::runtime::pcplatform
