#pragma once
// The guest layouts the career rules work on: the career records inside the
// career save image, the retail level and character tables, the run counters
// and the option words (u32 guest words unless the name says otherwise).

#include <cstdint>

namespace plankrun::runtime::career::layout {

inline constexpr int kCharacters = 20;
inline constexpr int kLevels = 13;  // levels 0..12 have goal words; 13 is the custom park
inline constexpr int kGoals = 10;

// Career record c at kCareerRecords + kCareerRecordSize * c.
inline constexpr std::uint32_t kCareerRecords = 0x568A6C;
inline constexpr std::uint32_t kCareerRecordSize = 260;
inline constexpr std::uint32_t kRecordGoalTotal = 0;     // byte
inline constexpr std::uint32_t kRecordUnlockEvents = 1;  // byte
inline constexpr std::uint32_t kRecordGoldTotal = 3;     // byte
inline constexpr std::uint32_t kRecordCareerCash = 4;    // i32: everything ever earned
inline constexpr std::uint32_t kRecordSpendingCash = 8;  // i32: what stat points and tricks are paid from
inline constexpr std::uint32_t kRecordGoalWords = 12;    // u16 per level
inline constexpr std::uint32_t kRecordLevelBytes = 38;   // byte per level 0..7
inline constexpr std::uint32_t kRecordDecks = 52;
inline constexpr std::uint32_t kRecordStatPoints = 56;   // i8 per stat 0..9
inline constexpr std::uint32_t kRecordMoneyBits = 68;    // two words per level
inline constexpr std::uint32_t kRecordPurchasedTricks = 172;  // four words
inline constexpr std::uint32_t kRecordBindingBlock = 204;     // 53 bytes

inline constexpr std::uint32_t career_record(std::uint32_t character) {
  return kCareerRecords + kCareerRecordSize * character;
}

// Goal word bits.
inline constexpr std::uint16_t kGoalBits = 0x3FF;
inline constexpr int kGoldMedal = 10;
inline constexpr std::uint16_t kMedalBits = 0x1C00;
inline constexpr std::uint16_t kLevelCleared = 0x8000;

// Retail level table: record l at kLevelTable + kLevelRecordSize * l.
inline constexpr std::uint32_t kLevelTable = 0x53C240;
inline constexpr std::uint32_t kLevelRecordSize = 428;
inline constexpr std::uint32_t kLevelCompetition = 0;       // byte: not 0 for a competition level
inline constexpr std::uint32_t kLevelCashNeeded = 0x34;     // i32
inline constexpr std::uint32_t kLevelMedalsNeeded = 0x38;   // i32, 0 = use the cash requirement
inline constexpr std::uint32_t kLevelFirstGap = 0x68;       // i32
inline constexpr std::uint32_t kLevelLastGap = 0x6C;        // i32
inline constexpr std::uint32_t kLevelGoals = 0x70;          // ten 24-byte goal records
inline constexpr std::uint32_t kGoalRecordSize = 24;
inline constexpr std::uint32_t kGoalType = 0;
inline constexpr std::uint32_t kGoalThreshold = 4;   // i32
inline constexpr std::uint32_t kGoalNoun = 8;        // guest text address
inline constexpr std::uint32_t kGoalReward = 12;     // i32
inline constexpr std::uint32_t kGoalMessage = 16;    // guest text address

inline constexpr std::uint32_t level_record(std::uint32_t level) { return kLevelTable + kLevelRecordSize * level; }
inline constexpr std::uint32_t goal_record(std::uint32_t level, std::uint32_t goal) {
  return level_record(level) + kLevelGoals + kGoalRecordSize * goal;
}

// Retail character table: character c's words 368 bytes apart.
inline constexpr std::uint32_t kCharacterStride = 368;
inline constexpr std::uint32_t kCharacterBaseStats = 0x53A4FC;  // ten bytes
inline constexpr std::uint32_t kCharacterUnlocked = 0x53A510;   // not 0 = playable
inline constexpr std::uint32_t kCharacterFlags = 0x53A514;
inline constexpr std::uint32_t kCustomSkaterFlag = 0x02;

inline constexpr std::uint32_t character_unlocked(std::uint32_t c) { return kCharacterUnlocked + kCharacterStride * c; }
inline constexpr std::uint32_t character_flags(std::uint32_t c) { return kCharacterFlags + kCharacterStride * c; }

// The character table's words as the retail data held them at start-up.
inline constexpr std::uint32_t kDefaultUnlocked = 0x55FD84;
inline constexpr std::uint32_t kDefaultFlags = 0x55FCDC;

// Option words.
inline constexpr std::uint32_t kSoundLevel = 0x55FB3C;
inline constexpr std::uint32_t kSoundVolume = 0x52BE44;
inline constexpr std::uint32_t kMusicLevel = 0x55FB40;
inline constexpr std::uint32_t kMusicVolume = 0x52BE48;
inline constexpr std::uint32_t kTrickTips = 0x55FCC0;
inline constexpr std::uint32_t kTrickText = 0x55FCC4;
inline constexpr std::uint32_t kHorseLength = 0x55FCC8;
inline constexpr std::uint32_t kHorseWord = 0x55FCCC;
inline constexpr std::uint32_t kDefaultHorseText = 0x52EA98;  // the word holding the default text's address
inline constexpr std::uint32_t kInitials = 0x55FC5C;          // four bytes

// Controller settings of player p.
inline constexpr std::uint32_t kControllerOption = 0x55FC2C;  // + 4p
inline constexpr std::uint32_t kVibration = 0x55FC34;         // + 4p
inline constexpr std::uint32_t kButtonMap = 0x55FC0C;         // + 16p, four words

// Selection bytes: per player p and per character c.
inline constexpr std::uint32_t kPlayerCharacter = 0x55FAF8;
inline constexpr std::uint32_t kPlayerDeck = 0x55FB36;
inline constexpr std::uint32_t kPlayerDeckOwner = 0x55FB38;
inline constexpr std::uint32_t kPlayerTruck = 0x55FB3A;
inline constexpr std::uint32_t kCharacterDeck = 0x55FAFA;
inline constexpr std::uint32_t kCharacterDeckOwner = 0x55FB0E;
inline constexpr std::uint32_t kCharacterTruck = 0x55FB22;

}  // namespace plankrun::runtime::career::layout
