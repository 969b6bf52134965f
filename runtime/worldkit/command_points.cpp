// Command points: records that tie an environment object's checksum to a
// command stream, in 256 buckets by the checksum's low byte and one list of
// all records. A touch runs the stream once per contact and player; the
// per-frame resets of the players' flags make the next contact run it again.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
namespace cp = command_point;

constexpr std::uint32_t kBuckets = 0x56DD64;
constexpr std::uint32_t kBucketCount = 256;
constexpr std::uint32_t kListHead = 0x56E220;
constexpr std::uint32_t kBytesCounter = 0x56E224;
constexpr std::uint32_t kCountedBytes = 28;  // counted for each record of 24 bytes

constexpr std::uint32_t kNetRingPush = 0x4DF250;
constexpr std::uint32_t kInterpretCommandStream = 0x4C5DC0;

constexpr std::uint32_t kPlayerIndex = 0x2CC4;  // of the gameplay skater record

std::uint32_t bucket_of(std::uint32_t checksum) { return kBuckets + 4 * (checksum & 0xFF); }

// Runs `visit` on every record of the list, reading each next link first.
template <typename Visit>
void for_each_record(const flat_memory::RetailMemory& memory, Visit visit) {
  for (std::uint32_t r = global_word(memory, kListHead); r != 0;) {
    const std::uint32_t next = word_at(memory, r + cp::kListNext);
    visit(r);
    r = next;
  }
}

}  // namespace

// 0x4C84D0 TRG_CreateLinkRecord
std::uint32_t WorldKit::trg_create_link_record(std::uint32_t checksum, std::uint32_t node, std::uint32_t stream) {
  auto& memory = bridge.memory;
  const std::uint32_t r = alloc(cp::kSize, 0, 1, 0);
  set_word_at(memory, r + cp::kListNext, global_word(memory, kListHead));
  set_global_word(memory, kBytesCounter, global_word(memory, kBytesCounter) + kCountedBytes);
  set_global_word(memory, kListHead, r);
  const std::uint32_t bucket = bucket_of(checksum);
  set_word_at(memory, r + cp::kBucketNext, word_at(memory, bucket));
  set_word_at(memory, bucket, r);
  set_half_at(memory, r + cp::kNode, node);
  for (std::uint32_t field : {cp::kCollided, cp::kExecuted, cp::kPulses, cp::kCountSet}) set_byte_at(memory, r + field, 0);
  set_half_at(memory, r + cp::kLeft, 0);
  set_word_at(memory, r + cp::kStream, stream);
  set_word_at(memory, r + cp::kChecksum, checksum);
  return r;
}

// 0x4C4BD0 Trig_TriggerCommandPoint
std::uint32_t WorldKit::trig_trigger_command_point(std::uint32_t checksum) {
  auto& memory = bridge.memory;
  bridge.engine(kNetRingPush, {checksum});
  for (std::uint32_t r = word_at(memory, bucket_of(checksum)); r != 0; r = word_at(memory, r + cp::kBucketNext)) {
    if (word_at(memory, r + cp::kChecksum) != checksum) continue;
    const std::uint32_t skater = global_word(memory, trigger_words::kTriggeringSkater);
    const std::uint32_t player = word_at(memory, skater + kPlayerIndex) + 1;
    set_byte_at(memory, r + cp::kCollided, byte_at(memory, r + cp::kCollided) | player);
    if ((byte_at(memory, r + cp::kExecuted) & player) == 0) {
      bridge.engine(kInterpretCommandStream, {word_at(memory, r + cp::kStream), half_at(memory, r + cp::kNode), 0});
      set_byte_at(memory, r + cp::kExecuted, byte_at(memory, r + cp::kExecuted) | player);
      return r;
    }
  }
  return 0;
}

// 0x4C4B80 Trig_ResetCPCollisionFlags
void WorldKit::trig_reset_collision_flags(std::uint32_t bits) {
  auto& memory = bridge.memory;
  for_each_record(memory, [&](std::uint32_t r) {
    set_byte_at(memory, r + cp::kCollided, byte_at(memory, r + cp::kCollided) & ~bits);
  });
}

// 0x4C4BA0 Trig_ResetCPExecutedFlags
void WorldKit::trig_reset_executed_flags(std::uint32_t bits) {
  auto& memory = bridge.memory;
  for_each_record(memory, [&](std::uint32_t r) {
    const std::uint32_t executed = byte_at(memory, r + cp::kExecuted);
    if ((executed & bits) != 0 && (byte_at(memory, r + cp::kCollided) & bits) == 0) {
      set_byte_at(memory, r + cp::kExecuted, executed & ~bits);
    }
  });
}

// 0x4C4B30 Trig_DeleteCommandPoints
void WorldKit::trig_delete_command_points() {
  auto& memory = bridge.memory;
  for (std::uint32_t b = 0; b < kBucketCount; ++b) set_word_at(memory, kBuckets + 4 * b, 0);
  for_each_record(memory, [&](std::uint32_t r) {
    mem_delete(r);
    set_global_word(memory, kBytesCounter, global_word(memory, kBytesCounter) - kCountedBytes);
  });
  set_global_word(memory, kListHead, 0);
}

// 0x4C5AC0 TRG_FindCommandPointLink
std::uint32_t WorldKit::trg_find_command_point_link(std::uint32_t node) {
  auto& memory = bridge.memory;
  // An index outside the table names no node (0xFFFF among them).
  if (node >= global_word(memory, trigger::kNodeCount)) return 0;
  const std::uint32_t address = word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * node);
  if (half_at(memory, address) != trigger::kCommandPoint) return 0;
  for (std::uint32_t r = global_word(memory, kListHead); r != 0; r = word_at(memory, r + cp::kListNext)) {
    if (half_at(memory, r + cp::kNode) == node) return r;
  }
  return 0;
}

}  // namespace plankrun::runtime::worldkit
