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

namespace plankrun::runtime::career::layout {

// Game-wide words the rules test.
inline constexpr std::uint32_t kCurrentLevel = 0x56A898;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerOne = 0x56A858;
inline constexpr std::uint32_t kPlayerTwo = 0x56A85C;
inline constexpr std::int32_t kCareerMode = 1;

// Fields of a gameplay skater record.
inline constexpr std::uint32_t kSkaterScore = 0x16C;       // i32, the committed score total
inline constexpr std::uint32_t kSkaterSizeFactors = 0x28;  // three i16, Q12
inline constexpr std::uint32_t kSkaterCharacter = 0x2CC0;
inline constexpr std::uint32_t kSkaterPendingTrickGap = 0x3024;
inline constexpr std::uint32_t kSkaterPendingGoalGap = 0x3028;
inline constexpr std::uint32_t kSkaterGoalsGiven = 0x31E4;

// Career run counters.
inline constexpr std::uint32_t kLevelPickups = 0x55FAF0;
inline constexpr std::uint32_t kRunStartCash = 0x55FD2C;
inline constexpr std::uint32_t kRunGoalGaps = 0x55FD30;
inline constexpr std::uint32_t kPickupProgressText = 0x55FD34;
inline constexpr std::uint32_t kTrickGapProgressText = 0x55FD54;
inline constexpr std::uint32_t kRunStartCleared = 0x55FD74;
inline constexpr std::uint32_t kHighestOpenLevel = 0x55FD78;
inline constexpr std::uint32_t kJustGot = 0x55FD7C;
inline constexpr std::uint32_t kLevelPickupsGot = 0x55FD80;
inline constexpr std::uint32_t kGameGapCount = 0x55FDD4;
inline constexpr std::uint32_t kActiveGoalGaps = 0x55FDD8;
inline constexpr std::uint32_t kActiveGaps = 0x55FDDC;
inline constexpr std::uint32_t kRunTrickGaps = 0x55FDE0;
inline constexpr std::uint32_t kGoalGapProgressText = 0x55FDE4;
inline constexpr std::uint32_t kActiveTrickGaps = 0x55FE04;
inline constexpr std::uint32_t kMoneyPickups = 0x55FE08;
inline constexpr std::uint32_t kProgressTextSize = 32;

// Messages: the movement table every career message is shown with, and the
// word holding the address of the all-cash text.
inline constexpr std::uint32_t kMessageSteps = 0x534F68;
inline constexpr std::uint32_t kAllCashText = 0x52E2E8;

// The gap definition table (44-byte records from the address in this word).
inline constexpr std::uint32_t kGapTable = 0x56DD58;
inline constexpr std::uint32_t kGapRecordSize = 44;
inline constexpr std::uint64_t kGapTableLimit = 1u << 20;  // the most records a walk reads
inline constexpr std::uint32_t kGapKind = 2;    // i16: 1 goal gap, 2 trick gap
inline constexpr std::uint32_t kGapNumber = 4;  // i16: -1 ends the table
inline constexpr std::int16_t kGoalGapKind = 1;
inline constexpr std::int16_t kTrickGapKind = 2;
// Got-gap words: three a level.
inline constexpr std::uint32_t kGotGapWords = 0x56A23C;
inline constexpr std::int32_t kGapsPerLevel = 96;
inline constexpr std::uint32_t kParkBuilt = 0x5614C4;  // byte

// Trigger nodes of the level.
inline constexpr std::uint32_t kNodeCount = 0x56E214;
inline constexpr std::uint32_t kNodeArray = 0x56E210;
inline constexpr std::uint16_t kItemNode = 5;
inline constexpr std::uint8_t kLevelPickupKind = 33;
inline constexpr std::int32_t kMoneyPerLevel = 64;
// The replay's copy of the level's money words.
inline constexpr std::uint32_t kReplayMoneyWords = 0x568608;

// Level opening.
inline constexpr std::uint32_t kAllOpen = 0x56A8E4;
inline constexpr std::uint32_t kUnlockFlags = 0x56A68C;

// Custom-skater records (128 bytes each).
inline constexpr std::uint32_t kCustomSkaters = 0x56A488;
inline constexpr std::uint32_t kCustomRecordSize = 128;
inline constexpr std::uint32_t kCustomFreePoints = 33;  // i8
inline constexpr std::uint32_t kCustomInUse = 38;       // byte
inline constexpr std::uint32_t kCustomBoughtCounters = 44;  // u32 per stat
// Custom appearance records (88 bytes each), their binding blocks at +4.
inline constexpr std::uint32_t kCustomAppearance = 0x56A6CC;
inline constexpr std::uint32_t kAppearanceRecordSize = 88;
inline constexpr std::uint32_t kAppearanceBindingBlock = 4;

// Cheat records: four bytes each.
inline constexpr std::uint32_t kCheats = 0x56A374;
inline constexpr int kCheatCount = 17;
inline constexpr std::uint32_t kCheatUnlocked = 0, kCheatCharacter = 1, kCheatState = 2;
inline constexpr std::uint32_t kUnlockCharacter = 0x55FE0C;

// The loaded trick file: the word holding its guest address, and its size.
inline constexpr std::uint32_t kLoadedTricks = 0x56A894;
inline constexpr std::uint32_t kTricksSize = 0x8190;

}  // namespace plankrun::runtime::career::layout

namespace plankrun::runtime::career::layout {

// The career save image.
inline constexpr std::uint32_t kImage = 0x568A68;
inline constexpr std::uint32_t kImageSize = 7620;
inline constexpr std::uint32_t kImageVersion = 0x101500;
inline constexpr std::uint32_t kHighScores = 0x569EBC;  // 14 tables of eight 8-byte entries
inline constexpr int kScoreTables = 14;
inline constexpr int kScoreEntries = 8;
inline constexpr std::uint32_t kImageCharacter = 0x56A2D8;  // a byte per player
inline constexpr std::uint32_t kImageCostume = 0x56A2DA;
inline constexpr std::uint32_t kImageDeck = 0x56A2DC;
inline constexpr std::uint32_t kImageTruck = 0x56A2E0;
inline constexpr std::uint32_t kImageSoundLevel = 0x56A2E8;
inline constexpr std::uint32_t kImageMusicLevel = 0x56A2EC;
inline constexpr std::uint32_t kImageHandicaps = 0x56A2F0;  // a word per player
inline constexpr std::uint32_t kImageButtonMaps = 0x56A3B8;  // four words per player
inline constexpr std::uint32_t kImageControllerOptions = 0x56A3D8;
inline constexpr std::uint32_t kImageVibration = 0x56A3E0;
inline constexpr std::uint32_t kImageInitials = 0x56A408;
inline constexpr std::uint32_t kInitialsField = 4;
inline constexpr std::uint32_t kImageTrickTips = 0x56A46C;
inline constexpr std::uint32_t kImageTrickText = 0x56A470;
inline constexpr std::uint32_t kImageHorseLength = 0x56A474;
inline constexpr std::uint32_t kImageHorseWord = 0x56A478;
inline constexpr std::uint32_t kHorseField = 11;
inline constexpr std::uint32_t kCustomSkatersSize = 512;
inline constexpr std::uint32_t kImageDeckOwner = 0x56A688;
inline constexpr std::uint32_t kImageBindingBlock = 0x56A690;
inline constexpr std::uint32_t kCustomAppearanceSize = 352;

// Volume words from the levels.
inline constexpr std::uint32_t kSoundVolumeStep = 1365;
inline constexpr std::uint32_t kMusicVolumeStep = 21;

}  // namespace plankrun::runtime::career::layout
