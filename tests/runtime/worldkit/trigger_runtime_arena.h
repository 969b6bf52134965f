#pragma once
// The trigger arena with the trigger runtime routed: the node routines,
// signalling, command points, restart selection and the interpreter with its
// skipper answer their retail addresses as natives, so a stream, the pulses
// it sends and the streams those run are tested together. Streams are u16
// words; strings are packed into them as the file holds them.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/worldkit/trigger_arena.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kInterpret = 0x4C5DC0;
inline constexpr std::uint32_t kSkipPayload = 0x4C7C50;
inline constexpr std::uint32_t kFindCommandPoint = 0x4C5AC0;
inline constexpr std::uint32_t kCreateLink = 0x4C84D0;
inline constexpr std::uint32_t kTriggerCommandPoint = 0x4C4BD0;
inline constexpr std::uint32_t kSendPulse = 0x4C58B0;
inline constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;
inline constexpr std::uint32_t kFindRestart = 0x4C4C50;
inline constexpr std::uint32_t kFudgeAngles = 0x4C4D10;
inline constexpr std::uint32_t kSetFogRange = 0x464710;

inline constexpr std::uint32_t kTriggeringSkater = 0x56A954;
inline constexpr std::uint32_t kSkaterListHead = 0x56A960;
inline constexpr std::uint32_t kSelected = 0x5477EC;
inline constexpr std::uint32_t kPlayers = 0x533F3C;
inline constexpr std::uint32_t kMode = 0x533F38;
inline constexpr std::uint32_t kLevelWord = 0x5685EC;  // opcode 147's word
inline constexpr std::uint32_t kRecords = 0x200000;    // command point records, 32 bytes apart

// The words of an inline string: its bytes, the NUL and the pad to an even length.
inline std::vector<std::uint16_t> text_words(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < bytes.size(); i += 2) words.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return words;
}

// The stream's pieces joined.
inline std::vector<std::uint16_t> joined(std::initializer_list<std::vector<std::uint16_t>> parts) {
  std::vector<std::uint16_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class TriggerRuntimeArena : public TriggerArena {
 protected:
  TriggerRuntimeArena() {
    route_node_routines();
    route({kInterpret, kSkipPayload, kFindCommandPoint, kCreateLink, kTriggerCommandPoint, kSendPulse,
           kExecuteCommandList, kFindRestart, kFudgeAngles, 0x4C5B60, 0x4C5C70, 0x4C77F0, 0x4C7A00});
  }

  // A command point record for node `node` of the laid file, as the node pass makes it.
  std::uint32_t make_record(std::uint32_t checksum, std::uint32_t node, std::uint32_t stream) {
    a.host.answers["alloc"] = kRecords + 32 * records_++;
    return call(kCreateLink, checksum, node, stream);
  }
  // The records of every command point node of the laid file.
  void make_records(const LaidTrg& laid) {
    for (std::size_t i = 0; i < laid.nodes.size(); ++i) {
      if (u16(laid.nodes[i]) == 6) make_record(u32(laid.streams[i] - 4), static_cast<std::uint32_t>(i), laid.streams[i]);
    }
  }

  // Runs the stream of command point node `node` (laid alone with its record
  // when `stream` is given).
  void run(const LaidTrg& laid, std::uint32_t node, std::uint32_t flag = 0) {
    call(kInterpret, laid.streams[node], node, flag);
  }
  LaidTrg run_alone(const std::vector<std::uint16_t>& stream, bool with_record = true) {
    const LaidTrg laid = lay({trg_checksum_node(6, 0xC0FFEE, {}, stream), trg_end()});
    if (with_record) make_record(0xC0FFEE, 0, laid.streams[0]);
    run(laid, 0);
    return laid;
  }

 private:
  std::uint32_t records_ = 0;
};

}  // namespace plankrun::testing
