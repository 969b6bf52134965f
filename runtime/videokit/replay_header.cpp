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

// The player number picks the record that gives the frame count and highlights. The player fields
// are filled for both slots, whether the number is 0 or 1.
void VideoKit::write_header(std::uint32_t destination, std::uint32_t player) {
  auto& memory = bridge.memory;
  const std::uint32_t record = player == 0 ? kFirstRecord : kOtherRecord;
  set_word_at(memory, destination + hdr::kFrames, word_at(memory, record + rec::kFrameCount));
  memory.copy(destination + hdr::kHighlights, record + rec::kHighlights, rec::kHighlightCount * rec::kHighlightBytes);
  set_half_at(memory, destination + hdr::kPlayers, static_cast<std::uint16_t>(word_at(memory, kPlayerCount)));

  if (player <= 1) {
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
      const std::uint32_t skater = word_at(memory, kFirstPlayer + 4 * slot);
      // An empty slot is skipped, and its header fields keep whatever the destination held before.
      if (skater == 0) continue;
      const std::uint32_t character = word_at(memory, skater + sk::kCharacter);
      // Only the low byte of the character number goes into the header; the lookups below use the
      // full word.
      set_byte_at(memory, destination + hdr::kCharacters + slot, static_cast<std::uint8_t>(character));
      set_byte_at(memory, destination + hdr::kCostumes + slot,
           static_cast<std::uint8_t>(bridge.engine_value(kGetCostume, {kSkaterManager, slot})));
      // Each colour table has one byte per player, widened to a word in the header.
      set_word_at(memory, destination + hdr::kColours0 + 4 * slot, byte_at(memory, kColourBytes0 + slot));
      set_word_at(memory, destination + hdr::kColours1 + 4 * slot, byte_at(memory, kColourBytes1 + slot));
      // The flag sits in the first byte of the character's 368-byte record. Without it no custom
      // record is copied and that part of the header is not written here.
      if ((byte_at(memory, kCharacterRecords + kCharacterRecordBytes * character) & kCustomFlag) != 0) {
        const std::uint32_t n = bridge.engine_value(kCustomSlotIndex, {character});
        bridge.log_line(kCustomSkaterLog);
        // Source records lie 128 bytes apart, but the header gives each slot 256: slot 1 starts at
        // offset 256, and this copy fills the first 128 bytes of a slot's space.
        memory.copy(destination + hdr::kCustomRecords + 256 * slot, kCustomRecords + kCustomRecordBytes * n,
                    kCustomRecordBytes);
      }
    }
  } else {
    bridge.services.assert_failed(kBadPlayerAssert);
  }

  // The level, mode and masks are read at the moment of this call, so the header must be written
  // while those of the recorded run are still in place. Level and mode keep only their low 16
  // bits.
  set_half_at(memory, destination + hdr::kLevel, static_cast<std::uint16_t>(word_at(memory, kCurrentLevel)));
  set_half_at(memory, destination + hdr::kMode, static_cast<std::uint16_t>(word_at(memory, kGameMode)));
  set_half_at(memory, destination + hdr::kZero, 0);
  set_byte_at(memory, destination + hdr::kMaskByte0, byte_at(memory, kMaskByte0));
  set_byte_at(memory, destination + hdr::kMaskByte1, byte_at(memory, kMaskByte1));
  set_word_at(memory, destination + hdr::kMaskWord0, word_at(memory, kMaskWord0));
  set_word_at(memory, destination + hdr::kMaskWord1, word_at(memory, kMaskWord1));
  bridge.log_line(kHeaderWrittenLog);
}

}  // namespace plankrun::runtime::videokit
