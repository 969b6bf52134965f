#pragma once
// Where the skater roster's state lies in guest memory, and the retail
// assertion texts it reports.

#include <cstdint>

namespace plankrun::runtime::skater::layout {

constexpr std::uint32_t kSlots = 0x56C584;  // eight player slots of 12 bytes
constexpr std::uint32_t kSlotSize = 12;
constexpr std::uint32_t kSlotCount = 8;
constexpr std::uint32_t kSlotCharacter = 0, kSlotCustom = 4, kSlotCostume = 8;
constexpr std::uint32_t kActiveSlot = 0x56C5E4;
constexpr std::uint32_t kRememberedCostumes = 0x56C5E8;  // a word per character

constexpr std::uint32_t kLoadedBlocks = 0x56C638;  // a block of 188 bytes per slot
constexpr std::uint32_t kLoadedBlockSize = 188;
constexpr std::uint32_t kLoadedBindings = 4;  // the copy of a 53-byte trick binding block
constexpr std::uint32_t kBindingSize = 53;
constexpr std::uint32_t kLoadedRecord = 60;  // the copy of a custom-skater record

constexpr std::uint32_t kCharacterRecords = 0x53A3B8;  // 368 bytes each
constexpr std::uint32_t kCharacterSize = 368;
constexpr std::uint32_t kCharacterCount = 20;
constexpr std::uint32_t kCostumeEntries = 4;  // 8 bytes each from +0, the model name's address first
constexpr std::uint32_t kDisplayName = 0x20;
constexpr std::uint32_t kLockByte = 0x14F;
constexpr std::uint32_t kFaceWord = 0x150;
constexpr std::uint32_t kFlagsOffset = 0x15C;
constexpr std::uint32_t kCustomFlag = 0x2, kTwoCostumes = 0x8, kThreeCostumes = 0x10;

constexpr std::uint32_t kCustomRecords = 0x56A488;  // 128 bytes each
constexpr std::uint32_t kCustomRecordSize = 128;
constexpr std::uint32_t kCustomCount = 4;
constexpr std::uint32_t kCustomFlagByte = 34;
constexpr std::uint32_t kCustomLockByte = 37;

constexpr std::uint32_t kCareerRecords = 0x568A6C;  // 260 bytes each
constexpr std::uint32_t kCareerSize = 260;
constexpr std::uint32_t kCareerBindings = 204;

constexpr std::uint32_t kChoosingPlayer = 0x56A888;
constexpr std::uint32_t kRememberedSelection = 0x56A884;
constexpr std::uint32_t kAlternativeFace = 0x537B84;  // character 0 in costume 2

constexpr std::uint32_t kNameLimit = 256;

// Retail assertion texts.
constexpr std::uint32_t kSlotRange = 0x537B88;
constexpr std::uint32_t kCostumeRange = 0x537BB8;
constexpr std::uint32_t kCurrentCharacterRange = 0x537BD4;
constexpr std::uint32_t kNoBuffer = 0x537BE8;
constexpr std::uint32_t kNotLoaded = 0x537C04;
constexpr std::uint32_t kNotCustom = 0x537C30;
constexpr std::uint32_t kCheckedCharacterRange = 0x537C48;
constexpr std::uint32_t kNoSuchCustom = 0x537C5C;
constexpr std::uint32_t kCustomSlotRange = 0x52659C;
constexpr std::uint32_t kDisplayCharacterRange = 0x55FE10;

constexpr std::uint32_t slot_word(std::uint32_t slot, std::uint32_t field) { return kSlots + kSlotSize * slot + field; }
constexpr std::uint32_t character_record(std::uint32_t character) {
  return kCharacterRecords + kCharacterSize * character;
}
constexpr std::uint32_t loaded_block(std::uint32_t slot) { return kLoadedBlocks + kLoadedBlockSize * slot; }
constexpr std::uint32_t custom_record(std::uint32_t n) { return kCustomRecords + kCustomRecordSize * n; }

}  // namespace plankrun::runtime::skater::layout
