#pragma once
// The guest words, retail routines, sounds and display states that the
// memory-card screen's parts share.

#include <cstdint>

namespace plankrun::runtime::frontend::mmu_words {

// The front end's pad: the current player's pad record and its triggers.
inline constexpr std::uint32_t kCurrentPlayer = 0x56A888;
inline constexpr std::uint32_t kPadRecordSize = 364;
inline constexpr std::uint32_t kSelectTrigger = 0x56B029, kDeleteTrigger = 0x56B009;
// The select trigger of the current player's pad.
inline constexpr std::uint32_t select_trigger(std::uint32_t pad) { return kSelectTrigger + kPadRecordSize * pad; }

// Guest words of the memory-card kit.
inline constexpr std::uint32_t kPendingParkSave = 0x6A1420;  // non-zero while a park save is set up
inline constexpr std::uint32_t kSavingName = 0x56AC78;       // the name of the file being saved
inline constexpr std::uint32_t kNameLimit = 256;

// A screen element's hidden word.
inline constexpr std::uint32_t kHidden = 20;

// Card routines (the card manager first).
inline constexpr std::uint32_t kFileCount = 0x4741D0;     // Mmu_FileCount
inline constexpr std::uint32_t kDisplayName = 0x4742E0;   // Mmu_DisplayName
inline constexpr std::uint32_t kFileType = 0x474A50;      // Mmu_FileType
inline constexpr std::uint32_t kFreeBlocks = 0x474D50;    // Mmu_FreeBlocks
inline constexpr std::uint32_t kGetCardState = 0x475620;  // Mmu_GetCardState
// Mmu_ValidateSaveActionType: the blocks a save of the type needs (no manager).
inline constexpr std::uint32_t kBlocksNeeded = 0x473D20;

// Sounds.
inline constexpr std::uint32_t kSoundMove = 287, kSoundAccept = 180, kSoundRefused = 189;

// Display states of the screen.
enum State : std::uint32_t {
  kBrowse = 0,
  kCardFull = 1,
  kPrepareQuestion = 2,
  kOverwriteQuestion = 3,
  kDeleteQuestion = 4,
  kNameEntry = 5,
  kPreparing = 6,
  kDeleting = 7,
  kSaving = 8,
  kLoading = 9,
  kNothingToLoad = 10,
  kSaved = 11,
  kPrepared = 12,
  kError = 13,
  kDeleted = 14,
  kNameTaken = 15,
};

// Announcing frames before a card operation, and the frames of a timed message.
inline constexpr std::int32_t kAnnounceFrames = 3;
inline constexpr std::int32_t kMessageFrames = 45;

}  // namespace plankrun::runtime::frontend::mmu_words
