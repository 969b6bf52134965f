// The trigger command interpreter: the loop over one stream, conditional
// blocks, the commands that only report, the camera hook commands, and the
// dispatch of every other opcode to its family.

#include <map>
#include <stdexcept>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;

constexpr std::uint32_t kFindCommandPointLink = 0x4C5AC0;
constexpr std::uint32_t kSkipCommandPayload = 0x4C7C50;
constexpr std::uint32_t kSetFogRange = 0x464710;  // M3D_SetFogRange
constexpr std::uint32_t kCameraList = 0x55FA38;

constexpr std::uint32_t kConditional = 148;
constexpr std::uint32_t kEndBlock = 149;

// Streams that pulse nodes run further streams inside them; a chain this deep
// means a node pulses itself, and the game stops with a clear line.
constexpr std::uint32_t kNestedRunLimit = 64;

// Lines and retail assertion texts.
constexpr std::uint32_t kUnassignedLine = 2493, kUnassignedText = 0x547B20;
constexpr std::uint32_t kEndLine = 2499, kUnbalancedText = 0x547B10;
constexpr std::uint32_t kConditionalLine = 2135, kNoRecordText = 0x547D2C;
constexpr std::uint32_t kEndBlockLine = 2155, kNoOpenBlockText = 0x547CFC;
constexpr std::uint32_t kNestedLine = 2147, kNestedText = 0x547D10;

// The commands that only report: their stamp line and text.
struct Report {
  std::uint32_t line, text;
};
const std::map<std::uint32_t, Report>& reports() {
  static const std::map<std::uint32_t, Report> table{
      {115, {2227, 0x547BC0}}, {121, {2239, 0x547B98}}, {122, {2129, 0x547D60}},
      {138, {2377, 0x547B80}}, {139, {2385, 0x547B68}}, {162, {1629, 0x547E88}},
  };
  return table;
}

// The camera hook routine of a hook opcode.
std::uint32_t camera_hook(std::uint32_t opcode) {
  static const std::map<std::uint32_t, std::uint32_t> hooks{
      {130, 0x40F140}, {135, 0x40F150}, {143, 0x40F160}, {144, 0x40F170}, {145, 0x40F180}, {146, 0x40F190},
  };
  const auto found = hooks.find(opcode);
  if (found == hooks.end()) throw std::out_of_range("map::at:  key not found");
  return found->second;
}

// Counts the runs in progress for the length of one.
class NestedRun {
 public:
  explicit NestedRun(std::uint32_t& runs) : runs_(runs) {
    if (runs_ >= kNestedRunLimit) {
      throw RetailFailure("TRG_InterpretCommandStream: command streams nested " + std::to_string(kNestedRunLimit) +
                          " deep (a node's stream pulses itself)");
    }
    ++runs_;
  }
  ~NestedRun() { --runs_; }
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;

 private:
  std::uint32_t& runs_;
};

void run_own_command(CommandRun& run, std::uint32_t opcode) {
  WorldKit& kit = run.kit;
  const auto report = reports().find(opcode);
  if (report != reports().end()) {
    kit.trig_stamp(report->second.line, false);
    kit.bridge.services.assert_failed(report->second.text);
    run.position = run.reader.next_command(run.position - 2, commands::opcode(opcode).payload);
    return;
  }
  switch (opcode) {
    case kConditional: {
      kit.trig_stamp(kConditionalLine, false);
      if (run.record == 0) kit.bridge.services.assert_failed(kNoRecordText);
      const std::uint32_t value = run.take_half();
      // Without a record there is no pulse counter: the block is skipped.
      if (run.record != 0 && value == byte_at(kit.bridge.memory, run.record + command_point::kPulses)) {
        ++run.depth;
      } else {
        run.skip_block(true);
      }
      return;
    }
    case kEndBlock:
      kit.trig_stamp(kEndBlockLine, false);
      if (run.depth == 0) kit.bridge.services.assert_failed(kNoOpenBlockText);
      --run.depth;
      return;
    case 130:
    case 135:
    case 143:
    case 144:
    case 145:
    case 146: {
      const std::uint32_t first = run.take_half();
      const std::uint32_t second = run.take_half();
      const std::uint32_t camera = global_word(kit.bridge.memory, kCameraList);
      if (camera != 0) kit.thiscall(camera_hook(opcode), camera, {first, second});
      return;
    }
    default:  // 102, 103, 136, 137 and 175: nothing
      return;
  }
}

}  // namespace

void CommandRun::skip_block(bool check_nested) {
  for (;;) {
    const std::uint32_t word = half();
    if (word == kEndBlock) {
      position += 2;
      return;
    }
    if (word == commands::kEndMarker) return;  // the stream ends here
    if (check_nested) {
      kit.trig_stamp(kNestedLine, false);
      if (word == kConditional) kit.bridge.services.assert_failed(kNestedText);
    }
    const std::uint32_t next = kit.bridge.engine_value(kSkipCommandPayload, {position});
    if (next <= position) {
      throw RetailFailure("TRG_InterpretCommandStream: the payload skipper answered " + commands::hex(next) +
                          " for the command at " + commands::hex(position));
    }
    reader.check_position(next);
    position = next;
  }
}

// 0x4C5DC0 TRG_InterpretCommandStream
void WorldKit::trg_interpret_command_stream(std::uint32_t stream, std::uint32_t node, std::uint32_t flag) {
  const NestedRun nested(command_runs);
  CommandRun run(*this, stream, node, flag);
  run.record = bridge.engine_value(kFindCommandPointLink, {node});
  for (std::uint32_t number = run.half(); number != commands::kEndMarker; number = run.half()) {
    run.position += 2;
    switch (commands::opcode(number).family) {
      case commands::Family::None:
        trig_stamp(kUnassignedLine, false);
        bridge.services.assert_failed(kUnassignedText);
        break;
      case commands::Family::Interpreter:
        run_own_command(run, number);
        break;
      case commands::Family::Nodes:
        run_node_command(run, number);
        break;
      case commands::Family::Settings:
        run_settings_command(run, number);
        break;
      case commands::Family::Skater:
        run_skater_command(run, number);
        break;
    }
  }
  if (run.fog_pending) bridge.engine(kSetFogRange, {run.fog[0], run.fog[1], run.fog[2]});
  trig_stamp(kEndLine, false);
  if (run.depth != 0) bridge.services.assert_failed(kUnbalancedText);
}

}  // namespace plankrun::runtime::worldkit
