// The trigger commands that work on the skater: gap checkpoints, the career
// flags of the current level, two words of the head skater, and the reset
// that puts a fallen skater back on a restart point.

#include <array>
#include <optional>
#include <stdexcept>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

const std::array<std::uint32_t, 3> kScreams = {0xB9, 0xBA, 0xBB};

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

// Retail routines reached by address.
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
constexpr std::uint32_t kTrickTakeOff = 0x48F5F0;
constexpr std::uint32_t kTrickLand = 0x48F8F0;
constexpr std::uint32_t kApplyGapState = 0x48F690;
constexpr std::uint32_t kCompleteGap = 0x414C50;
constexpr std::uint32_t kPlaySound = 0x4AD620;
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;
constexpr std::uint32_t kFindCharacterConfig = 0x416050;  // TrickConfig_FindByCharacter
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;
constexpr std::uint32_t kRnd = 0x4C9340;
constexpr std::uint32_t kTrickBail = 0x48FB20;
constexpr std::uint32_t kResetTrickBuffers = 0x4904C0;
constexpr std::uint32_t kClearTrickFlags = 0x496300;
constexpr std::uint32_t kResetOrientationRows = 0x46C670;
constexpr std::uint32_t kFudgeAngles = 0x4C4D10;
constexpr std::uint32_t kCameraResetAndSettle = 0x410C40;
constexpr std::uint32_t kAnimationStart = 0x480730;
constexpr std::uint32_t kTagSwapRoles = 0x4B8500;
constexpr std::uint32_t kOutOfBounds = 0x48E9C0;  // CPanelData__OutOfBounds

// Words.
constexpr std::uint32_t kGapDefinitions = 0x56DD58;
constexpr std::uint32_t kLevelIndex = 0x56A898;
constexpr std::uint32_t kFirstPlayer = 0x56A858;
constexpr std::uint32_t kReplayFlags = 0x56A838;
constexpr std::uint32_t kEventPlayer = 0x56DB60;
// Scratch position of three words: reset_skater clears it, kDecodeNodePosition fills it, and the
// skater's position is then copied from it.
constexpr std::uint32_t kResetPosition = 0x7FF0EA30;

constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kSpotsMode = 7;

// Gameplay skater record fields.
namespace skater {
// The angles are three halves at 0x14, 0x16 and 0x18, which is why reset_skater writes them as one
// word and one half.
constexpr std::uint32_t kPosition = 0x08, kAngles = 0x14, kAngleZ = 0x18, kVelocity = 0x4C, kSpin = 0x58;
constexpr std::uint32_t kPreviousPosition = 0xBC, kPanel = 0x168, kCamera = 0x29B0;
constexpr std::uint32_t kScriptWordA = 0x29C8, kScriptWordB = 0x29E0, kTrickEntries = 0x2A14;
constexpr std::uint32_t kScriptActive = 0x2C68, kGapApplied = 0x2C70, kFlipA = 0x2C78, kFlipB = 0x2C7C;
constexpr std::uint32_t kCharacter = 0x2CC0, kRunEnd = 0x2CC8, kManual = 0x2DD4;
constexpr std::uint32_t kWordDDC = 0x2DDC, kWordDE0 = 0x2DE0, kWordDE8 = 0x2DE8, kRecovery = 0x2E0C, kWordE94 = 0x2E94;
// Two parallel arrays of 20 words: slot i holds the checksum that completes a gap, index i its
// definition. 20 * 4 = 0x50 bytes, so the slots run right up to 0x2FC4 and the indices up to
// kRailGap at 0x3014; a higher kGapSlotCount would overwrite the fields behind them.
constexpr std::uint32_t kBailed = 0x2F64, kGapSlots = 0x2F74, kGapIndices = 0x2FC4;
constexpr std::uint32_t kRailGap = 0x3014, kGroundGap = 0x3018, kRailGapNode = 0x301C, kGroundGapNode = 0x3020;
constexpr std::uint32_t kState = 0x30B8, kPreviousState = 0x30C0;
constexpr std::uint32_t kHeadWordA = 0x3198, kHeadWordB = 0x319C;
}  // namespace skater

constexpr std::uint32_t kGapSlotCount = 20;
// As read here, a definition has its flags at +0, its key at +4 and a signed value at +6; the
// address of +8 goes to kApplyGapState.
constexpr std::uint32_t kGapDefinitionSize = 44;
// 0xFFFF closes the definition array, so it cannot serve as a real key. 0xFFFE is reported by an
// assertion when a gap with that key is completed.
constexpr std::uint32_t kGapEnd = 0xFFFF, kGapForbidden = 0xFFFE;
constexpr std::uint32_t kRailGapFlag = 0x08, kGroundGapFlag = 0x40;
// Gap definition arrays end with their 0xFFFF key well before this.
constexpr std::uint64_t kGapDefinitionLimit = 1u << 16;

bool replay_playing(WorldKit& kit) { return kit.bridge.engine_value(kVideoPlaying) != 0; }
bool remote_player(WorldKit& kit, std::uint32_t s) { return kit.bridge.engine_value(kIsRemotePlayer, {s}) != 0; }
void play(WorldKit& kit, std::uint32_t sound) { kit.bridge.engine(kPlaySound, {sound, 0x2000, 0}); }

bool grounded_without_manual(const flat_memory::RetailMemory& memory, std::uint32_t s) {
  return word_at(memory, s + skater::kState) == 0 && word_at(memory, s + skater::kManual) == 0;
}

// Finishes the pending gaps of the skater that name this checkpoint's checksum.
void complete_gaps(CommandRun& run, std::uint32_t s, std::uint32_t checksum) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t definitions = global_word(memory, kGapDefinitions);
  for (std::uint32_t i = 0; i < kGapSlotCount; ++i) {
    const std::uint32_t slot = s + skater::kGapSlots + 4 * i;
    const std::uint32_t gap = word_at(memory, slot);
    // Zero marks a free slot. Without the first test a checkpoint whose checksum is 0 would match
    // the free slots.
    if (gap == 0 || gap != checksum) continue;
    // Freed before the definition is looked at, so the slot is given up even when its index leads
    // to the end entry.
    set_word_at(memory, slot, 0);
    const std::uint32_t index = word_at(memory, s + skater::kGapIndices + 4 * i);
    // Index 3, for example, lies 3 * 44 = 132 bytes into the array.
    const std::uint32_t d = definitions + kGapDefinitionSize * index;
    const std::uint32_t key = half_at(memory, d + 4);
    if (key == kGapEnd) continue;
    kit.trig_stamp(1866, false);
    if (key == kGapForbidden) kit.bridge.services.assert_failed(0x547E08);
    const std::uint32_t flags = half_at(memory, d);
    // Rail and ground gaps are not finished here: the definition and the node are noted in the
    // skater instead. The rail flag is tested first, so a definition with both flags counts as a
    // rail gap.
    if ((flags & kRailGapFlag) != 0) {
      set_word_at(memory, s + skater::kRailGap, d);
      set_word_at(memory, s + skater::kRailGapNode, run.node);
    } else if ((flags & kGroundGapFlag) != 0) {
      set_word_at(memory, s + skater::kGroundGap, d);
      set_word_at(memory, s + skater::kGroundGapNode, run.node);
    } else {
      // A skater in state 0 with no manual is put through take-off before the gap is applied and
      // landing afterwards. The condition is read afresh the second time, as the calls in between
      // may have changed the state.
      if (grounded_without_manual(memory, s)) kit.thiscall(kTrickTakeOff, s);
      // The value is widened to 32 bits before the sign is turned, so even -32768 has a valid
      // negative. A stored 100 is passed as -100 (0xFFFFFF9C).
      const auto value = static_cast<std::int16_t>(half_at(memory, d + 6));
      kit.thiscall(kApplyGapState, s, {d + 8, static_cast<std::uint32_t>(-static_cast<std::int32_t>(value)), 0, index});
      set_word_at(memory, s + skater::kGapApplied, 1);
      if (grounded_without_manual(memory, s)) kit.thiscall(kTrickLand, s);
      kit.bridge.engine(kCompleteGap, {d});
      play(kit, 0xA1);
      // The links of the node that is running, not of the node that opened the gap, are handed to
      // the command list routine.
      kit.bridge.engine(kExecuteCommandList, {kit.bridge.engine_value(kGetNodeLinks, {run.node})});
    }
  }
}

// Opens the gap of key `key` that the command point of checksum `gap` completes.
void open_gap(WorldKit& kit, std::uint32_t s, std::uint32_t gap, std::uint32_t key) {
  auto& memory = kit.bridge.memory;
  const std::uint32_t definitions = global_word(memory, kGapDefinitions);
  BoundedLoop loop("the gap checkpoint", "the gap definitions", kGapDefinitionLimit);
  std::uint32_t index = 0;
  for (;; ++index) {
    loop.step();
    const std::uint32_t found = half_at(memory, definitions + kGapDefinitionSize * index + 4);
    // The end key is tested before the comparison, so a key of 0xFFFF matches nothing, and an
    // unknown key leaves without opening a gap.
    if (found == kGapEnd) return;
    if (static_cast<std::int16_t>(found) == static_cast<std::int16_t>(key)) break;
  }
  std::uint32_t slot = 0;
  while (slot < kGapSlotCount && word_at(memory, s + skater::kGapSlots + 4 * slot) != 0) ++slot;
  // With all 20 slots taken, the pending gaps are dropped together and the new one starts again at
  // slot 0. The old indices may stay, since an index is read only when its slot is not zero.
  if (slot == kGapSlotCount) {
    for (std::uint32_t i = 0; i < kGapSlotCount; ++i) set_word_at(memory, s + skater::kGapSlots + 4 * i, 0);
    slot = 0;
  }
  set_word_at(memory, s + skater::kGapSlots + 4 * slot, gap);
  set_word_at(memory, s + skater::kGapIndices + 4 * slot, index);
  kit.trig_stamp(1953, false);
}

// The operands are a word (the checksum that will complete the gap) and a half (the gap's key).
// One checkpoint can do both jobs: it first finishes gaps waiting for its own checksum, then opens
// the one it names.
void gap_checkpoint(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t field = commands::aligned_field(run.position - 2);
  const std::uint32_t gap = run.reader.word(field);
  const std::uint32_t key = run.reader.half(field + 4);
  // Moved past the six operand bytes before the early returns, so the run can go on even when the
  // checkpoint is ignored.
  run.position = field + 6;
  const std::uint32_t s = global_word(memory, trigger_words::kTriggeringSkater);
  if (s == 0) return;  // reached through a pulse: no skater to keep gaps for
  if (word_at(memory, s + skater::kBailed) != 0 || replay_playing(kit)) return;
  kit.trig_stamp(1848, false);
  if (run.record != 0) {
    const std::uint32_t checksum = word_at(memory, run.record + command_point::kChecksum);
    if (gap == checksum) kit.bridge.services.assert_failed(0x547E28);
    // Completing comes first, so a slot freed here can be taken by the gap opened next, and the
    // new gap cannot be completed by the checkpoint that opened it.
    complete_gaps(run, s, checksum);
  }
  if (gap != 0) open_gap(kit, s, gap, key);
}

// The first player's character record.
std::uint32_t character_record(WorldKit& kit) {
  auto& memory = kit.bridge.memory;
  const std::uint32_t player = global_word(memory, kFirstPlayer);
  return kit.bridge.engine_value(kFindCharacterConfig, {word_at(memory, player + skater::kCharacter)});
}

// A shift by 32 or more is undefined in C++. Such numbers give 0 instead, which sets no flag and
// fails the test.
std::uint32_t bit(std::uint32_t b) { return b < 32 ? 1u << b : 0; }

// 203 sets a level flag, 204 tests one and 205 tests a goal flag. The two tests open a conditional
// block. Flags belong to the first player's character, whichever skater triggered the command.
void career_flag(CommandRun& run, std::uint32_t opcode) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t level = global_word(memory, kLevelIndex);
  if (opcode == 203) {
    const std::uint32_t b = run.take_half();
    kit.trig_stamp(2407, false);
    if (b >= 8) kit.bridge.services.assert_failed(0x52434C);
    // The operand is already consumed; a replay leaves the career record as it is.
    if (replay_playing(kit)) return;
    // One byte of flags for each level: level 2 is at 0x26 + 2 = 0x28.
    const std::uint32_t flags = character_record(kit) + 0x26 + level;
    // The other flags are kept: bit 3 on a byte of 0x05 gives 0x0D. The mask drops bits 8 and up,
    // which do not fit the byte.
    set_byte_at(memory, flags, byte_at(memory, flags) | (bit(b) & 0xFF));
    return;
  }
  const bool goal = opcode == 205;
  kit.trig_stamp(goal ? 2466 : 2428, false);
  if (run.record == 0) kit.bridge.services.assert_failed(0x547B34);
  const std::uint32_t b = run.take_half();
  kit.trig_stamp(goal ? 2468 : 2430, false);
  // Goals are numbered 0 to 10 and level flags 0 to 7.
  if (b >= (goal ? 11u : 8u)) kit.bridge.services.assert_failed(goal ? 0x524338 : 0x52434C);
  std::uint32_t tested;
  if (goal) {
    // Goals take a half for each level, so level 3 is at 0x0C + 6 = 0x12. Unlike 204, this reads
    // the character record during a replay as well.
    tested = half_at(memory, character_record(kit) + 0x0C + 2 * level);
  } else if (replay_playing(kit)) {
    tested = global_byte(memory, kReplayFlags);
  } else {
    tested = byte_at(memory, character_record(kit) + 0x26 + level);
  }
  // A set flag enters the block and counts it in depth; a clear one makes the run skip it.
  if ((tested & bit(b)) != 0) {
    ++run.depth;
  } else {
    run.skip_block(false);
  }
}

void set_position(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t from) {
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, at + 4 * k, word_at(memory, from + 4 * k));
}

// The one restart the node links to, after the reports for any other link list.
std::optional<std::uint32_t> linked_restart(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t links = kit.bridge.engine_value(kGetNodeLinks, {run.node});
  // A null link list counts as empty and is not read. Otherwise its first half is the count and
  // the node numbers follow from +2.
  const std::uint32_t count = links != 0 ? half_at(memory, links) : 0;
  kit.trig_stamp(2053, false);
  // An empty list is reported here and, if the call returns, again by the count != 1 test, which
  // then gives up.
  if (count == 0) kit.bridge.services.assert_failed(0x547DCC);
  kit.trig_stamp(2054, false);
  if (count != 1) {
    kit.bridge.services.assert_failed(0x547DA4);
    return std::nullopt;
  }
  const std::uint32_t n = half_at(memory, links + 2);
  kit.trig_stamp(2056, false);
  // The node number is checked against the count first, so && keeps the table from being read out
  // of range. The table holds node addresses, and a node's first half is its type.
  const bool restart = n < global_word(memory, trigger::kNodeCount) &&
                       half_at(memory, word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * n)) ==
                           trigger::kRestartNode;
  if (!restart) {
    kit.bridge.services.assert_failed(0x547D80);
    return std::nullopt;
  }
  return n;
}

void reset_skater(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t s = global_word(memory, trigger_words::kTriggeringSkater);
  if (s == 0) return;  // reached through a pulse: no skater to reset
  // These sounds come before the restart is looked up, so they are heard even when the reset then
  // fails.
  if (global_byte(memory, trigger_words::kCustomPark) != 0 && !remote_player(kit, s)) {
    play(kit, 0x17B);
    const std::uint32_t r = kit.bridge.engine_value(kRnd, {3});
    // kScreams has three entries, so the valid results are 0 to 2.
    if (r >= kScreams.size()) throw std::runtime_error("KILLBROLK: Rnd(3) out of range (retail reads its own frame)");
    play(kit, kScreams[r]);
  }
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, kResetPosition + 4 * k, 0);
  const std::optional<std::uint32_t> restart = linked_restart(run);
  // Leaves the skater's record untouched; just the scratch position has been cleared.
  if (!restart) return;
  // The result is the address of the restart's angles. They are read further down, after several
  // engine calls, so that memory must keep its contents until then.
  const std::uint32_t r = kit.bridge.engine_value(kDecodeNodePosition, {kResetPosition, *restart});

  set_word_at(memory, s + skater::kPosition, word_at(memory, kResetPosition));
  set_word_at(memory, s + skater::kPosition + 4, word_at(memory, kResetPosition + 4));
  set_word_at(memory, s + skater::kVelocity, 0);
  set_word_at(memory, s + skater::kVelocity + 4, static_cast<std::uint32_t>(-0x4000));
  set_word_at(memory, s + skater::kPosition + 8, word_at(memory, kResetPosition + 8));
  set_word_at(memory, s + skater::kVelocity + 8, 0);
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, s + skater::kSpin + 4 * k, 0);
  // Shifts the skater's second coordinate and not the scratch copy: a restart at 0x20000 places
  // the skater at 0x7000.
  set_word_at(memory, s + skater::kPosition + 4,
              static_cast<std::uint32_t>(int_at(memory, s + skater::kPosition + 4) - 0x19000));

  kit.thiscall(kTrickBail, s);
  for (std::uint32_t field : {skater::kScriptActive, skater::kWordDE0, skater::kWordDE8}) set_word_at(memory, s + field, 0);
  kit.thiscall(kResetTrickBuffers, s);
  kit.thiscall(kClearTrickFlags, s);
  set_word_at(memory, s + skater::kWordE94, 0);
  kit.thiscall(kResetOrientationRows, s);

  set_word_at(memory, s + skater::kAngles, word_at(memory, r));
  // Written as a half so that the two bytes behind the third angle keep their value.
  core::views::set_half_at(memory, s + skater::kAngleZ, half_at(memory, r + 4));
  kit.bridge.engine(kFudgeAngles, {s});

  // Cleared after kTrickBail has run. While this word is set, gap_checkpoint ignores the skater.
  set_word_at(memory, s + skater::kBailed, 0);
  // Both copies are taken after the 0x19000 shift, so neither still holds the place of the fall.
  set_position(memory, s + skater::kPreviousPosition, s + skater::kPosition);
  set_position(memory, s + skater::kRecovery, s + skater::kPosition);
  kit.thiscall(kCameraResetAndSettle, word_at(memory, s + skater::kCamera));

  for (std::uint32_t field : {skater::kWordDDC, skater::kPreviousState, skater::kState}) set_word_at(memory, s + field, 0);
  kit.thiscall(kAnimationStart, s, {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
  for (std::uint32_t field : {skater::kScriptWordA, skater::kScriptWordB, skater::kFlipA, skater::kFlipB}) {
    set_word_at(memory, s + field, 0);
  }
  // Clears the first byte of each 8-byte entry and leaves the other seven as they are.
  for (std::uint32_t i = 0; i < 32; ++i) set_byte_at(memory, s + skater::kTrickEntries + 8 * i, 0);

  const std::uint32_t mode = global_word(memory, trigger_words::kGameMode);
  // In mode 9 the event player swaps roles instead of getting the panel call. Other skaters get
  // that call unless they are remote or a replay is playing.
  if (mode == kTagMode && s == global_word(memory, kEventPlayer)) {
    kit.bridge.engine(kTagSwapRoles);
  } else if (!remote_player(kit, s) && !replay_playing(kit)) {
    kit.thiscall(kOutOfBounds, s + skater::kPanel);  // the panel is built in place in the skater
  }
  if (mode == kSpotsMode) set_word_at(memory, s + skater::kRunEnd, 0);
}

}  // namespace

void run_skater_command(CommandRun& run, std::uint32_t opcode) {
  auto& memory = run.kit.bridge.memory;
  switch (opcode) {
    case 201:
      gap_checkpoint(run);
      return;
    case 203:
    case 204:
    case 205:
      career_flag(run, opcode);
      return;
    case 163:
    case 177: {
      const std::uint32_t value = run.take_half();
      // These two commands write to the first skater of the list, not to the one that triggered
      // them. The operand is taken beforehand, so an empty list does not upset the run.
      const std::uint32_t head = global_word(memory, trigger_words::kSkaterList);
      if (head != 0) set_word_at(memory, head + (opcode == 163 ? skater::kHeadWordA : skater::kHeadWordB), value);
      return;
    }
    case 152:
      reset_skater(run);
      return;
    default:
      return;
  }
}

}  // namespace plankrun::runtime::worldkit
