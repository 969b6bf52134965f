// The scan of the trick scripts at level start: every animation that a
// player's tricks play is registered as an extra animation.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "shared/tricks/trick_image_reads.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

using globals::kFirstPlayerTable;
using globals::kSecondPlayerTable;
using globals::kTrickDataBase;
// Walks each player's trick table, follows every entry to its script in the trick data, and
// registers the animations those scripts play. trick_script_initialize drives it: the trick data
// must be loaded and the player tables built before parse_table runs, and parse_table hands each
// script to parse_stream. The data is released at the end only if this call loaded it.
constexpr std::uint32_t kPlayerCount = 0x533F3C;
constexpr std::uint32_t kScratchWord = 0x7FF00E90;
constexpr std::uint32_t kReadWord = 0x4BE3C0;       // TrickScript_ReadWord
constexpr std::uint32_t kCommandSize = 0x4BF6C0;    // TrickScript_CommandSize
constexpr std::uint32_t kSelectManagerSlot = 0x4B18A0;  // Skater_SelectManagerSlot
constexpr std::uint32_t kBuildPlayerTables = 0x4BD1E0;  // TrickRuntime_BuildPlayerTables
constexpr std::uint32_t kTooManyButtonsText = 0x536CAC;
constexpr std::uint32_t kBadManagerSlotText = 0x536CD8;
constexpr std::uint32_t kPlayAnimation = 1;
constexpr std::uint32_t kEndCommand = 7;
constexpr std::uint32_t kMaxCommands = 1000000;  // a script that has not ended by then never does
constexpr std::uint32_t kTableBytes = 1024;      // a player trick table's buffer

}  // namespace

// 0x492D10 TrickScript_ParseStream
void SkaterKit::parse_stream(std::uint32_t script) {
  auto& memory = bridge.memory;
  std::uint32_t at = script;
  for (std::uint32_t commands = 0; commands <= kMaxCommands; ++commands) {
    const std::uint32_t opcode = views::byte_at(memory, at);
    if (opcode == kEndCommand) return;
    if (opcode == kPlayAnimation) {
      // The operand follows the opcode byte. With a host present the reader gets the address of a
      // scratch word that holds the operand's address, otherwise the operand's address itself.
      std::uint32_t operand = at + 1;
      if (bridge.services.host != nullptr) {
        views::set_word_at(memory, kScratchWord, operand);
        operand = kScratchWord;
      }
      register_animation(bridge.engine_value(kReadWord, {operand}));
    }
    // The result is used as the address of the next command, not as a byte count to add.
    at = bridge.engine_value(kCommandSize, {at});
  }
  throw RetailFailure("TrickScript_ParseStream: the script at " + trick_reads::hex(script) + " does not end");
}

// 0x492D50 TrickScript_ParseTable
// The walk stays inside the table's 1,024-byte buffer.
void SkaterKit::parse_table(std::uint32_t table) {
  auto& memory = bridge.memory;
  const std::uint32_t base = views::global_word(memory, kTrickDataBase);
  for (std::uint32_t at = table; at + 2 <= table + kTableBytes;) {
    const std::uint32_t count = views::half_at(memory, at);
    if (count == 0) return;
    if (count > 4) bridge.services.assert_failed(kTooManyButtonsText);
    // The key sits after the count and its buttons and is a signed offset from the data base. With
    // 2 buttons it is at byte 6, and the next entry starts at byte 10.
    const auto key = static_cast<std::int16_t>(views::half_at(memory, at + 2 * count + 2));
    parse_stream(base + static_cast<std::uint32_t>(std::int32_t{key}));
    at += 2 * count + 6;
  }
}

// 0x492DE0 TrickScript_Initialize
void SkaterKit::trick_script_initialize() {
  auto& memory = bridge.memory;
  const std::uint32_t loaded_now = tricks_load_binary();
  bool valid = false;
  // Slots 0 to 20 are accepted; a negative first answer skips the second call.
  if (static_cast<std::int32_t>(bridge.engine_value(kSelectManagerSlot, {0})) >= 0)
    valid = static_cast<std::int32_t>(bridge.engine_value(kSelectManagerSlot, {0})) <= 20;
  bridge.engine_value(kSelectManagerSlot, {0});
  if (!valid) bridge.services.assert_failed(kBadManagerSlotText);
  // The reset comes before the scan, since parse_stream adds its registrations from here on.
  reset_extra_animations();
  bridge.engine(kBuildPlayerTables);
  parse_table(views::global_word(memory, kFirstPlayerTable));
  if (views::global_word(memory, kPlayerCount) == 2) parse_table(views::global_word(memory, kSecondPlayerTable));
  // Scripts are read through the data base, so unloading has to wait for both tables. Data that
  // was loaded earlier stays for its owner.
  if (loaded_now == 1) unload_gtricks();
}

}  // namespace plankrun::runtime::skaterkit
