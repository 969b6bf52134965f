// The trigger commands that act on the trigger graph and what hangs from it:
// pulses, signals, wakes, suspensions, kills and visibility of the linked
// nodes, the command point's execution count, the restart selection, the
// menu names, model resources, script objects and visibility boxes.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using trigger_words::kNoNode;

// Retail routines reached by address.
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;
constexpr std::uint32_t kApplyActivationOrSuspend = 0x4C5C70;
constexpr std::uint32_t kSendSignalToNodes = 0x4C5B60;
constexpr std::uint32_t kSendKillFromNode = 0x4C7A00;
constexpr std::uint32_t kSendVisible = 0x4C77F0;
constexpr std::uint32_t kQueueResource = 0x4B37A0;      // PSX_QueueResource
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;       // PSX_DrainSpooler
constexpr std::uint32_t kClearNamedRegion = 0x4B3270;   // PSX_ClearNamedRegion
constexpr std::uint32_t kFindLoadedRegion = 0x4B3230;   // PSX_FindLoadedRegionByName
constexpr std::uint32_t kScriptClearFlag = 0x401000;
constexpr std::uint32_t kScriptSetFlag = 0x401030;
constexpr std::uint32_t kApplyBoundsToLists = 0x4CA270;
constexpr std::uint32_t kUpdateVisibilityBounds = 0x4CA2D0;
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;
constexpr std::uint32_t kMessDeleteAll = 0x473650;
constexpr std::uint32_t kRemoveDualBuffer = 0x4C5DA0;
constexpr std::uint32_t kAllocateDualBuffer = 0x4C5D90;
constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;
constexpr std::uint32_t kCreateScriptObject = 0x401060;

// Tables and words.
constexpr std::uint32_t kMenuNames = 0x56E164, kMenuNameCount = 0x56E1B4, kMenuNameEntries = 20;
constexpr std::uint32_t kRestartNames = 0x56E1B8, kRestartNameCount = 0x56E208, kRestartNameEntries = 20;
constexpr std::uint32_t kRestartNameIndex = 0x56867C;
constexpr std::uint32_t kRegionLog = 0x55FF98, kRegionLogCount = 0x55FF94, kRegionLogEntries = 15;
constexpr std::uint32_t kRegionNameLength = 14;  // characters; a NUL follows in each 15-byte entry
constexpr std::uint32_t kRegionNameWord = 0x56E218, kFoundRegion = 0x56DCB4, kReplayByte = 0x560080;
constexpr std::uint32_t kScriptObjectSize = 0xCC;

// Scratch: the two box corners and the script parameters.
constexpr std::uint32_t kCornerA = 0x7FF0EA00, kCornerB = 0x7FF0EA10, kScriptParameters = 0x7FF0EA20;

// Compared with the game mode word in select_restart; in this mode the restart comes from the name
// table, not from the command's own string.
constexpr std::uint32_t kSpotsMode = 7;

std::uint32_t links_of(WorldKit& kit, std::uint32_t node) { return kit.bridge.engine_value(kGetNodeLinks, {node}); }

// The stamp and the report of a command that needs a node; false for node 0xFFFF.
bool has_node(CommandRun& run, std::uint32_t line, std::uint32_t text) {
  // The stamp goes down before the test, so the line number is recorded even when the command has
  // its node and nothing is reported.
  run.kit.trig_stamp(line, false);
  if (run.node != kNoNode) return true;
  run.kit.bridge.services.assert_failed(text);
  return false;
}

// Each box of the list at the position laid into the corner words, then
// `send`; the position is left behind the list.
template <typename Send>
void for_each_box(CommandRun& run, Send send) {
  auto& memory = run.kit.bridge.memory;
  // Both corners are cleared before the first box, so an empty list still leaves zeros in the
  // scratch words.
  for (std::uint32_t k = 0; k < 6; ++k) set_word_at(memory, (k < 3 ? kCornerA : kCornerB) + 4 * (k % 3), 0);
  // The end word is looked for at the unaligned position; only once a box is known to follow is
  // the position aligned to the box's first word.
  while (run.half() != commands::kBoxListEnd) {
    const std::uint32_t box = trigger::align4(run.position);
    for (std::uint32_t k = 0; k < 6; ++k) {
      // Shifting as unsigned keeps negative coordinates well defined: 5 becomes 0x5000 and -1
      // becomes 0xFFFFF000. The top 12 bits of the coordinate are lost.
      const auto value = static_cast<std::uint32_t>(run.reader.int32(box + 4 * k)) << 12;
      // The first three words fill corner A and the last three corner B, so k = 4 lands in the
      // second word of corner B.
      set_word_at(memory, (k < 3 ? kCornerA : kCornerB) + 4 * (k % 3), value);
    }
    send();
    // Set from the box's own address after the callback, so a change that `send` made to the
    // position would be overwritten.
    run.position = box + commands::kBoxSize;
  }
  run.position += 2;
}

// Rebuilds the table from a run of strings closed by an empty one. The table keeps guest addresses
// into the command data, not copies, so a name is readable only as long as that data stays in
// place.
void fill_menu_names(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  set_global_word(memory, kMenuNameCount, 0);
  while (run.reader.byte(run.position) != 0) {
    kit.trig_stamp(1552, false);
    const std::uint32_t count = global_word(memory, kMenuNameCount);
    if (count >= kMenuNameEntries) {
      kit.bridge.services.assert_failed(0x547ED8);  // a further name is dropped
    } else {
      set_word_at(memory, kMenuNames + 4 * count, run.position);
      set_global_word(memory, kMenuNameCount, count + 1);
    }
    // Passed for dropped names too; otherwise the loop would meet the same string for ever.
    run.pass_string();
  }
  run.position += 2;
}

// A pulse without a command point record has no limit. With a record, a count of 0 blocks the
// pulse and 0xFFFF is never counted down. A count of 1 lets one pulse through and becomes 0, so
// the next one stops at the test.
void pulse_links(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  if (!has_node(run, 2171, 0x547C7C)) return;
  if (run.record == 0) {
    kit.bridge.engine(kExecuteCommandList, {links_of(kit, run.node)});
    return;
  }
  const std::uint32_t left = run.record + command_point::kLeft;
  if (half_at(memory, left) == 0) return;
  kit.bridge.engine(kExecuteCommandList, {links_of(kit, run.node)});
  // Read again after the call, so the countdown starts from whatever the executed list left in the
  // count.
  const std::uint32_t now = half_at(memory, left);
  if (now != 0xFFFF) set_half_at(memory, left, now - 1);
}

// What differs between the restart commands: the line numbers they stamp, the text for an empty
// name table, and whether a new selection deletes the messages.
struct RestartSelection {
  std::uint32_t index_line, count_line, count_text;
  bool clears_messages;
};

void select_restart(CommandRun& run, const RestartSelection& how) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  // Taken before the lookup, which may change the selected restart; the comparison at the end
  // needs the old value.
  const std::uint32_t before = global_word(memory, trigger_words::kSelectedRestart);
  if (global_word(memory, trigger_words::kGameMode) == kSpotsMode) {
    const std::uint32_t index = global_word(memory, kRestartNameIndex);
    kit.trig_stamp(how.index_line, false);
    // The report does not end the command: a nonzero index is still used for the lookup below.
    if (index != 0) kit.bridge.services.assert_failed(0x52C644);
    kit.trig_stamp(how.count_line, false);
    if (global_word(memory, kRestartNameCount) == 0) kit.bridge.services.assert_failed(how.count_text);
    // An index past the table names no restart.
    const std::uint32_t name = index < kRestartNameEntries ? word_at(memory, kRestartNames + 4 * index) : 0;
    kit.bridge.engine(kFindRestartByName, {name});
  } else {
    kit.bridge.engine(kFindRestartByName, {run.position});
  }
  // The string is passed in both modes, even where the table supplied the name, so that the next
  // command is read from the right place.
  run.pass_string();
  const std::uint32_t after = global_word(memory, trigger_words::kSelectedRestart);
  // Messages are deleted only when one restart replaces another. A first selection, with no node
  // before it, and a repeat of the same restart both leave them alone.
  if (how.clears_messages && before != kNoNode && after != before) kit.bridge.engine(kMessDeleteAll);
}

void log_region(CommandRun& run, std::uint32_t name) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  kit.trig_stamp(329, true);
  const std::uint32_t count = global_word(memory, kRegionLogCount);
  if (count >= kRegionLogEntries) {
    kit.bridge.services.assert_failed(0x547E48);  // a further name is dropped
    return;
  }
  // Longer names are cut to the entry's 14 characters.
  const std::uint32_t entry = kRegionLog + 15 * count;
  std::uint32_t k = 0;
  for (; k < kRegionNameLength; ++k) {
    const std::uint32_t c = run.reader.byte(name + k);
    if (c == 0) break;
    set_byte_at(memory, entry + k, c);
  }
  // k is at most 14 here, so the NUL stays inside the 15-byte entry: a name of 20 characters fills
  // bytes 0 to 13 and ends at byte 14.
  set_byte_at(memory, entry + k, 0);
  set_global_word(memory, kRegionLogCount, count + 1);
}

void visibility_boxes(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  const std::uint32_t mode = run.take_half();
  const std::uint32_t test = run.take_half() != 0 ? 1 : 0;
  // Modes 0 and 1 are the show value themselves; mode 2 hides like 0, and 3 or above shows like 1.
  // The higher modes differ in the skater handling below.
  const std::uint32_t show = mode < 2 ? mode : mode == 2 ? 0 : 1;
  for_each_box(run, [&] {
    if (mode < 2) {
      kit.bridge.engine(kUpdateVisibilityBounds, {kCornerA, kCornerB, show, test});
      return;
    }
    // With no triggering skater the routine acts on both player views.
    const std::uint32_t skater = global_word(memory, trigger_words::kTriggeringSkater);
    // Cleared just for this call and put back after it, so later boxes and commands still find the
    // triggering skater.
    set_global_word(memory, trigger_words::kTriggeringSkater, 0);
    kit.bridge.engine(kUpdateVisibilityBounds, {kCornerA, kCornerB, show, test});
    set_global_word(memory, trigger_words::kTriggeringSkater, skater);
  });
}

void create_script_object(CommandRun& run) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  // The field is worked out from two bytes before the current position. It holds a checksum word
  // and three halfwords, 10 bytes in all.
  const std::uint32_t field = commands::aligned_field(run.position - 2);
  const std::uint32_t checksum = run.reader.word(field);
  for (std::uint32_t k = 0; k < 3; ++k) set_half_at(memory, kScriptParameters + 2 * k, run.reader.half(field + 4 + 2 * k));
  // Moved on before the allocation, so a failed one creates no object but still leaves the run at
  // the next command.
  run.position = field + 10;
  const std::uint32_t object = kit.bridge.engine_value(kAllocObjectStorage, {kScriptObjectSize});
  if (object != 0) kit.thiscall(kCreateScriptObject, object, {checksum, kScriptParameters});
}

}  // namespace

// Carries out one command by its opcode. Each case that has operands must move run.position past
// them, also when it does nothing else, or the following command would be read from the middle of
// them. An opcode without a case changes nothing.
void run_node_command(CommandRun& run, std::uint32_t opcode) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  switch (opcode) {
    case 2:
      fill_menu_names(run);
      return;
    case 3:
      pulse_links(run);
      return;
    case 4:
    case 5:
      // The opcode itself is the second argument and tells the routine which of the two commands
      // was given.
      if (has_node(run, 2199, 0x547C28)) kit.bridge.engine(kApplyActivationOrSuspend, {links_of(kit, run.node), opcode});
      return;
    case 10:
      if (has_node(run, 2205, 0x547BDC)) kit.bridge.engine(kSendSignalToNodes, {links_of(kit, run.node)});
      return;
    case 11:
    case 12:
      kit.bridge.engine(kSendKillFromNode, {run.node, opcode == 12 ? 1u : 0u});
      return;
    case 13:
      kit.bridge.engine(kSendVisible, {run.node, run.take_half()});
      return;
    case 119:
      run.pass_string();
      return;
    case 126:
    case 128:
      // The routine gets the address of the name, so the call has to come before pass_string moves
      // the position.
      kit.bridge.engine(kQueueResource, {run.position, opcode == 128 ? 1u : 0u, 0, 1});
      if (run.flag != 0) kit.bridge.engine(kDrainSpooler);
      run.pass_string();
      return;
    case 127:
      kit.bridge.engine(kClearNamedRegion, {run.position});
      run.pass_string();
      return;
    case 129:
      kit.bridge.engine(kDrainSpooler);
      return;
    case 131:
    case 132:
      kit.bridge.engine(opcode == 131 ? kScriptClearFlag : kScriptSetFlag, {run.take_half()});
      return;
    case 133:
      for_each_box(run, [&] { kit.bridge.engine(kApplyBoundsToLists, {kCornerA, kCornerB}); });
      return;
    case 134: {
      // Taken before the record test, so the operand is consumed even when the command fails.
      const std::uint32_t count = run.take_half();
      kit.trig_stamp(2161, false);
      if (run.record == 0) {
        kit.bridge.services.assert_failed(0x547CC8);
        return;
      }
      // Only the first run sets the count. If it gave 3 and three pulses used it up, running this
      // command again leaves it at 0 and does not refill it.
      if (byte_at(memory, run.record + command_point::kCountSet) == 0) {
        set_byte_at(memory, run.record + command_point::kCountSet, 1);
        set_half_at(memory, run.record + command_point::kLeft, count);
      }
      return;
    }
    case 140:
      select_restart(run, {1578, 1579, 0x52C624, true});
      return;
    case 176:
      select_restart(run, {1578, 1579, 0x52C624, false});
      return;
    case 178:
      // Without exactly two players the selection is left alone and only the name is stepped over.
      if (global_word(memory, trigger_words::kPlayerCount) == 2) {
        select_restart(run, {1611, 1612, 0x547EA8, false});
      } else {
        run.pass_string();
      }
      return;
    case 141:
      visibility_boxes(run);
      return;
    case 142: {
      // Kept because pass_string moves the position, while the lookup and the log still need the
      // start of the name.
      const std::uint32_t name = run.position;
      set_global_word(memory, kRegionNameWord, name);
      run.pass_string();
      // Only the low byte of the result is kept, so a result of -1 is stored as 0xFF.
      set_byte_at(memory, kFoundRegion, kit.bridge.engine_value(kFindLoadedRegion, {name}) & 0xFF);
      if (global_byte(memory, kReplayByte) != 0) log_region(run, name);
      return;
    }
    case 151: {
      // The operand counts thousands: 300 asks for 300000. The largest, 65535, gives 65535000,
      // which still fits in 32 bits.
      const std::uint32_t size = run.take_half() * 1000;
      kit.bridge.engine(kRemoveDualBuffer);
      kit.bridge.engine(kAllocateDualBuffer, {size});
      return;
    }
    case 171:
      create_script_object(run);
      return;
    case 174:
      // Four bytes of operands are stepped over unread.
      run.position += 4;
      return;
    default:
      return;
  }
}

}  // namespace plankrun::runtime::worldkit
