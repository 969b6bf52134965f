#pragma once
// The guest layout of the one competition object (its participant and judge
// records, judging, ranking and heat state) and the guest words around it that
// the competition rules and displays read.

#include <cstdint>

namespace plankrun::runtime::competition::layout {

inline constexpr std::uint32_t kObject = 0x55FE28;

// Participant record k (k = 0..7) of 20 bytes at kObject + 4 + 20k.
inline constexpr std::uint32_t kParticipants = kObject + 4;
inline constexpr std::uint32_t kParticipantSize = 20;
inline constexpr std::uint32_t kParticipantCount = 8;
inline constexpr std::uint32_t kHumanFlag = 4;     // byte: 1 human, 0 computer
inline constexpr std::uint32_t kPlayerBit = 5;     // byte: player index & 1, 0xFF for a computer
inline constexpr std::uint32_t kCharacter = 6;     // byte
inline constexpr std::uint32_t kCostume = 7;       // byte
inline constexpr std::uint32_t kPlace = 8;         // byte: 0 first, 255 unplaced
inline constexpr std::uint32_t kPlayerIndex = 9;   // byte: 0xFF for a computer
inline constexpr std::uint32_t kHeatScores = 10;   // 3 x u16, heat h at +10 + 2h
inline constexpr std::uint32_t kTotal = 16;        // u16
inline constexpr std::uint8_t kUnplaced = 255;

constexpr std::uint32_t participant(std::uint32_t k) { return kParticipants + kParticipantSize * k; }
constexpr std::uint32_t heat_score(std::uint32_t k, std::uint32_t heat) {
  return participant(k) + kHeatScores + 2 * heat;
}

// Judge record j (j = 0..4) of 8 bytes at kObject + 184 + 8j.
inline constexpr std::uint32_t kJudges = kObject + 184;
inline constexpr std::uint32_t kJudgeSize = 8;
inline constexpr std::uint32_t kJudgeCount = 5;
inline constexpr std::uint32_t kFavourite = 4;
inline constexpr std::uint32_t kFavourBonus = 5;
inline constexpr std::uint32_t kDisliked = 6;
inline constexpr std::uint32_t kDislikePenalty = 7;

constexpr std::uint32_t judge(std::uint32_t j) { return kJudges + kJudgeSize * j; }

inline constexpr std::uint32_t kHumanCount = kObject + 164;        // byte
inline constexpr std::uint32_t kJudgingCounter = kObject + 168;    // u32
inline constexpr std::uint32_t kMarqueeCounter = kObject + 172;    // u32
inline constexpr std::uint32_t kResultsCounter = kObject + 176;    // u32
inline constexpr std::uint32_t kResultsSound = kObject + 180;      // byte
inline constexpr std::uint32_t kHeatScoreShown = kObject + 182;    // byte
inline constexpr std::uint32_t kMarqueeFinished = kObject + 183;   // byte
inline constexpr std::uint32_t kJudgePoints = kObject + 224;       // 5 x i16
inline constexpr std::uint32_t kHighestJudge = kObject + 234;      // byte
inline constexpr std::uint32_t kLowestJudge = kObject + 235;       // byte
inline constexpr std::uint32_t kRanking = kObject + 236;           // 8 bytes, best first
inline constexpr std::uint32_t kHeat = kObject + 244;              // byte: 0..2, 3 when done
inline constexpr std::uint32_t kCurrent = kObject + 245;           // byte
inline constexpr std::uint32_t kPrevious = kObject + 246;          // byte
inline constexpr std::uint32_t kMedals = kObject + 264;            // 3 x u32 medal objects
inline constexpr std::uint32_t kMedalAge = 252;                    // u32 frame count in a medal object

// Score scale points P0..P4 (u16 each), written by the competition set-up.
inline constexpr std::uint32_t kScale = 0x525774;
inline constexpr std::uint32_t kScaleCount = 5;

// Judge thresholds: from the level record, or in a replay from the retail
// replay table.
inline constexpr std::uint32_t kLevelTable = 0x53C240;
inline constexpr std::uint32_t kLevelRecordSize = 428;
inline constexpr std::uint32_t kLevelThresholds = 8;  // T1, T2, T3 as u32 at +8, +12, +16
inline constexpr std::uint32_t kLevelCount = 13;
inline constexpr std::uint32_t kReplayTable = 0x5185D8;
inline constexpr std::uint32_t kReplayRecordSize = 32;
inline constexpr std::uint32_t kReplayRecord = 0x56007C;  // u32 index into the replay table
inline constexpr std::uint32_t kReplayByte = 0x560080;
inline constexpr std::uint32_t kCompetitorChanged = 0x560081;  // byte

// Career records: the goal word of character c on level L.
inline constexpr std::uint32_t kCareerGoalWords = 0x568A78;
inline constexpr std::uint32_t kCareerRecordSize = 260;

// Gameplay words.
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kTagMode = 9;
inline constexpr std::uint32_t kCurrentLevel = 0x56A898;
inline constexpr std::uint32_t kPlayerOne = 0x56A858;
inline constexpr std::uint32_t kPlayerTwo = 0x56A85C;
inline constexpr std::uint32_t kTagChaser = 0x56DB5C;  // "it": the chasing skater's record

// Gameplay skater record fields.
inline constexpr std::uint32_t kRunScore = 0x16C;     // u32 counted score
inline constexpr std::uint32_t kBailCount = 0x174;    // u16
inline constexpr std::uint32_t kSkaterCharacter = 0x2CC0;

// Medal kinds: bit numbers in a level's goal word.
inline constexpr std::uint32_t kGoldBit = 10, kSilverBit = 11, kBronzeBit = 12;

}  // namespace plankrun::runtime::competition::layout
