// The replay header of one stream: its frame count and highlights, the
// players' characters, costumes, colours and custom skaters, the level, the
// game mode and the run conditions the replay needs to be watched again.

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kSkaterManager = 0x56C580;
constexpr std::uint32_t kGetCostume = 0x4B0CD0;
constexpr std::uint32_t kCustomSlotIndex = 0x4B1810;
constexpr std::uint32_t kCharacterRecords = 0x53A514;
constexpr std::uint32_t kCharacterRecordBytes = 368;
constexpr std::uint32_t kCustomFlag = 0x2;
constexpr std::uint32_t kCustomRecords = 0x56A488;
constexpr std::uint32_t kCustomRecordBytes = 128;
constexpr std::uint32_t kColourBytes0 = 0x55FB36;
constexpr std::uint32_t kColourBytes1 = 0x55FB38;
constexpr std::uint32_t kCurrentLevel = 0x56A898;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kMaskByte0 = 0x568A24;
constexpr std::uint32_t kMaskByte1 = 0x56A838;
constexpr std::uint32_t kMaskWord0 = 0x568608;
constexpr std::uint32_t kMaskWord1 = 0x56860C;

constexpr std::uint32_t kBadPlayerAssert = 0x5482B8;
constexpr std::uint32_t kCustomSkaterLog = 0x5482C8;
constexpr std::uint32_t kHeaderWrittenLog = 0x548290;

}  // namespace

void VideoKit::write_header(std::uint32_t destination, std::uint32_t player) {
  auto& memory = bridge.memory;
  const std::uint32_t record = player == 0 ? kFirstRecord : kOtherRecord;
  put32(memory, destination + hdr::kFrames, u32(memory, record + rec::kFrameCount));
  memory.copy(destination + hdr::kHighlights, record + rec::kHighlights, rec::kHighlightCount * rec::kHighlightBytes);
  put16(memory, destination + hdr::kPlayers, static_cast<std::uint16_t>(u32(memory, kPlayerCount)));

  if (player <= 1) {
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
      const std::uint32_t skater = u32(memory, kFirstPlayer + 4 * slot);
      if (skater == 0) continue;
      const std::uint32_t character = u32(memory, skater + sk::kCharacter);
      put8(memory, destination + hdr::kCharacters + slot, static_cast<std::uint8_t>(character));
      put8(memory, destination + hdr::kCostumes + slot,
           static_cast<std::uint8_t>(bridge.engine_value(kGetCostume, {kSkaterManager, slot})));
      put32(memory, destination + hdr::kColours0 + 4 * slot, u8(memory, kColourBytes0 + slot));
      put32(memory, destination + hdr::kColours1 + 4 * slot, u8(memory, kColourBytes1 + slot));
      if ((u8(memory, kCharacterRecords + kCharacterRecordBytes * character) & kCustomFlag) != 0) {
        const std::uint32_t n = bridge.engine_value(kCustomSlotIndex, {character});
        bridge.log_line(kCustomSkaterLog);
        memory.copy(destination + hdr::kCustomRecords + 256 * slot, kCustomRecords + kCustomRecordBytes * n,
                    kCustomRecordBytes);
      }
    }
  } else {
    bridge.services.assert_failed(kBadPlayerAssert);
  }

  put16(memory, destination + hdr::kLevel, static_cast<std::uint16_t>(u32(memory, kCurrentLevel)));
  put16(memory, destination + hdr::kMode, static_cast<std::uint16_t>(u32(memory, kGameMode)));
  put16(memory, destination + hdr::kZero, 0);
  put8(memory, destination + hdr::kMaskByte0, u8(memory, kMaskByte0));
  put8(memory, destination + hdr::kMaskByte1, u8(memory, kMaskByte1));
  put32(memory, destination + hdr::kMaskWord0, u32(memory, kMaskWord0));
  put32(memory, destination + hdr::kMaskWord1, u32(memory, kMaskWord1));
  bridge.log_line(kHeaderWrittenLog);
}

}  // namespace plankrun::runtime::videokit
