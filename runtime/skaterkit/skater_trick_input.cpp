// The skater's button-history trick input: the held buttons and the stick
// become press and release records in a ring of 32 inside the skater record,
// which trick selection and the ollie step search and erase.

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/trick_history.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

using globals::kTrickScriptExecute;
constexpr std::uint32_t kInputState = 0x2B18;         // 17 bytes: the last recorded state of each code
constexpr std::uint32_t kActionRecordBank = 0x2CCC;   // guest address of the button-state records
constexpr std::uint32_t kStickVertical = 0x31A1;      // s8
constexpr std::uint32_t kStickHorizontal = 0x31A2;    // s8
constexpr std::uint32_t kHighestCode = 16;

constexpr std::uint32_t kDirectionTable = 0x5369C8;  // 16 u32: direction code of each 4-bit mask
constexpr std::uint32_t kBadStateText = 0x536BFC;
constexpr std::uint32_t kBadCodeText = 0x536BE0;
constexpr int kStickThreshold = 40;

constexpr std::uint32_t kRefreshHistory = 0x492190;    // TrickInput_RefreshHistory
constexpr std::uint32_t kSelectSequence = 0x4925E0;    // TrickInput_SelectSequence
constexpr std::uint32_t kStartPending = 0x492400;      // TrickScript_StartPending
constexpr std::uint32_t kScriptRunning = 0x29C8;       // non-zero while a trick script runs

// The button codes the refresh records, with the offset of their held byte
// in the button-state records.
struct ButtonSource {
  std::uint8_t code;
  std::uint32_t held;
};
constexpr ButtonSource kButtons[] = {{9, 0x20}, {10, 0x10}, {11, 0x30}, {12, 0x00}, {14, 0x50}, {16, 0x70}};

}  // namespace

using history::kFrameCounter;
using history::kSlots;
using history::kWriteIndex;
using history::previous_slot;
using history::record_address;

// 0x492120 TrickInput_DerivePattern
std::uint32_t SkaterKit::derive_trick_pattern(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const std::uint32_t bank = views::word_at(memory, skater + kActionRecordBank);
  const std::uint32_t a = views::byte_at(memory, bank + 0xA0);
  const std::uint32_t b = views::byte_at(memory, bank + 0xB0);
  const std::uint32_t c = views::byte_at(memory, bank + 0x80);
  const std::uint32_t d = views::byte_at(memory, bank + 0x90);
  const auto h = static_cast<std::int8_t>(views::byte_at(memory, skater + kStickHorizontal));
  const auto v = static_cast<std::int8_t>(views::byte_at(memory, skater + kStickVertical));
  const std::uint32_t mask = (a + 2 * b + 4 * c + 8 * d) | (h < -kStickThreshold ? 1u : 0u) |
                             (h > kStickThreshold ? 2u : 0u) | (v < -kStickThreshold ? 4u : 0u) |
                             (v > kStickThreshold ? 8u : 0u);
  return views::word_at(memory, kDirectionTable + 4 * mask);
}

// 0x491C90 TrickInput_RecordState
void SkaterKit::record_trick_state(std::uint32_t skater, std::uint32_t code_word, std::uint32_t state_word) {
  auto& memory = bridge.memory;
  const auto code = static_cast<std::uint8_t>(code_word);
  const auto state = static_cast<std::uint8_t>(state_word);
  assertion_point(bridge, 3403, kPhysicsFile, (state & ~1u) == 0, kBadStateText);
  assertion_point(bridge, 3404, kPhysicsFile, code <= kHighestCode, kBadCodeText);
  if (code > kHighestCode) return;  // the input state holds codes 0..16 only
  if (views::byte_at(memory, skater + kInputState + code) == state) return;
  views::set_byte_at(memory, skater + kInputState + code, state);
  const std::uint32_t slot = views::word_at(memory, skater + kWriteIndex) % kSlots;
  const std::uint32_t record = record_address(skater, slot);
  views::set_byte_at(memory, record, code);
  views::set_byte_at(memory, record + 1, state);
  views::set_word_at(memory, record + 4, views::global_word(memory, kFrameCounter));
  views::set_word_at(memory, skater + kWriteIndex, slot + 1 == kSlots ? 0 : slot + 1);
}

// 0x492190 TrickInput_RefreshHistory
void SkaterKit::refresh_trick_history(std::uint32_t skater) {
  const std::uint32_t direction = derive_trick_pattern(skater);
  for (std::uint32_t code = 1; code <= 8; ++code) record_trick_state(skater, code, direction == code ? 1 : 0);
  for (const ButtonSource& button : kButtons) {
    const std::uint32_t bank = views::word_at(bridge.memory, skater + kActionRecordBank);
    record_trick_state(skater, button.code, views::byte_at(bridge.memory, bank + button.held));
  }
}

// 0x492560 TrickInput_MatchHistory
std::uint32_t SkaterKit::match_trick_history(std::uint32_t skater, std::uint32_t start, std::uint32_t back,
                                             std::uint32_t window, std::uint32_t stop, std::uint32_t skip_diagonals) {
  auto& memory = bridge.memory;
  std::int32_t first = static_cast<std::int32_t>(start) - static_cast<std::int32_t>(back);
  if (first < 0) first += kSlots;
  // Reduced into the ring: the retail code never passes a start outside it.
  std::uint32_t slot = static_cast<std::uint32_t>(first) % kSlots;
  const std::uint32_t now = views::global_word(memory, kFrameCounter);
  for (std::uint32_t examined = 0; examined < kSlots; ++examined) {
    const std::uint32_t record = record_address(skater, slot);
    const std::uint32_t code = views::byte_at(memory, record);
    const bool skipped = code == 0 || (skip_diagonals != 0 && code >= 5 && code <= 8);
    if (!skipped) {
      if (now - views::word_at(memory, record + 4) > window) return static_cast<std::uint32_t>(-1);
      if (views::byte_at(memory, record + 1) != 0) return slot;
    }
    slot = previous_slot(slot);
    if (slot == stop) return static_cast<std::uint32_t>(-1);
  }
  return static_cast<std::uint32_t>(-1);  // a stop outside the ring: one full turn
}

// 0x492030 TrickInput_ConsumeRecord
void SkaterKit::consume_trick_record(std::uint32_t skater, std::uint32_t code_word, std::uint32_t state_word) {
  auto& memory = bridge.memory;
  const auto code = static_cast<std::uint8_t>(code_word);
  const auto state = static_cast<std::uint8_t>(state_word);
  assertion_point(bridge, 3506, kPhysicsFile, (state & ~1u) == 0, kBadStateText);
  assertion_point(bridge, 3507, kPhysicsFile, code <= kHighestCode, kBadCodeText);
  const std::uint32_t oldest = views::word_at(memory, skater + kWriteIndex) % kSlots;
  for (std::uint32_t slot = previous_slot(oldest); slot != oldest; slot = previous_slot(slot)) {
    const std::uint32_t record = record_address(skater, slot);
    if (views::byte_at(memory, record) == code && views::byte_at(memory, record + 1) == state) {
      views::set_byte_at(memory, record, 0);
      return;
    }
  }
}

// 0x492EA0 TrickScript_Update
// The skater's trick input for the frame, each step by retail address: the
// history refresh, the trick selection, the queued start, then the running
// trick script.
void SkaterKit::trick_script_update(std::uint32_t skater) {
  thiscall(kRefreshHistory, skater);
  thiscall(kSelectSequence, skater);
  thiscall(kStartPending, skater);
  if (views::word_at(bridge.memory, skater + kScriptRunning) != 0) thiscall(kTrickScriptExecute, skater);
}

}  // namespace plankrun::runtime::skaterkit
