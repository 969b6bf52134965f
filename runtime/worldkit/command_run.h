#pragma once
// One run of the trigger command interpreter: its stream position, node,
// flag, the node's command point record, the open-block depth and the
// pending fog range. Each run owns its state, so a stream that pulses a node
// running another stream is not disturbed by it. The opcode families execute
// their commands on a run.

#include <array>
#include <cstdint>

#include "runtime/worldkit/command_stream.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

// Command point record fields.
namespace command_point {
inline constexpr std::uint32_t kStream = 0;
inline constexpr std::uint32_t kCollided = 4;
inline constexpr std::uint32_t kExecuted = 5;
inline constexpr std::uint32_t kCountSet = 6;
inline constexpr std::uint32_t kPulses = 7;
inline constexpr std::uint32_t kLeft = 8;
inline constexpr std::uint32_t kNode = 10;
inline constexpr std::uint32_t kChecksum = 12;
inline constexpr std::uint32_t kBucketNext = 16;
inline constexpr std::uint32_t kListNext = 20;
inline constexpr std::uint32_t kSize = 24;
}  // namespace command_point

// Game-wide words the commands read.
namespace trigger_words {
inline constexpr std::uint32_t kTriggeringSkater = 0x56A954;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kCustomPark = 0x5614C4;  // byte
inline constexpr std::uint32_t kSkaterList = 0x56A960;
inline constexpr std::uint32_t kSelectedRestart = 0x5477EC;
inline constexpr std::uint32_t kNoNode = 0xFFFF;
}  // namespace trigger_words

// The screams of a skater reset in a custom park.
extern const std::array<std::uint32_t, 3> kScreams;

struct CommandRun {
  CommandRun(WorldKit& kit, std::uint32_t stream, std::uint32_t node, std::uint32_t flag)
      : kit(kit), reader(kit.bridge.memory, stream, "TRG_InterpretCommandStream"), position(stream), node(node),
        flag(flag) {}

  std::uint32_t half() const { return reader.half(position); }
  // The word at the position, and the position moved past it.
  std::uint32_t take_half() {
    const std::uint32_t value = reader.half(position);
    position += 2;
    return value;
  }
  // The position moved over the inline string there.
  void pass_string() { position = reader.after_string(position); }
  // Steps over commands until just after the first 149; the end marker ends
  // the stream (the position is left on it).
  void skip_block(bool check_nested);

  WorldKit& kit;
  commands::StreamReader reader;
  std::uint32_t position;
  std::uint32_t node;
  std::uint32_t flag;
  std::uint32_t record = 0;
  std::int32_t depth = 0;
  bool fog_pending = false;
  std::uint32_t fog[3] = {0, 0, 0};
};

// The families: each executes one command whose opcode word lay just before
// the run's position and leaves the position behind its payload.
void run_node_command(CommandRun& run, std::uint32_t opcode);
void run_settings_command(CommandRun& run, std::uint32_t opcode);
void run_skater_command(CommandRun& run, std::uint32_t opcode);

}  // namespace plankrun::runtime::worldkit
