#pragma once
// The custom skater select screen's guest object, the guest words it reads
// and the retail texts and routines it uses; the fonts, looks, arrows and
// prompt text it shares with the custom skater save screen.

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend::create_select {

// The screen object (2,020 bytes).
inline constexpr std::uint32_t kSize = 2020;
inline constexpr std::uint32_t kVtable = 0x518828;
inline constexpr std::uint32_t kBackground = 172;
inline constexpr std::uint32_t kListFont = 176, kPromptFont = 508, kMessageFont = 840;
inline constexpr std::uint32_t kSlotList = 1172, kSlotItems = 1176;
inline constexpr std::uint32_t kCardList = 1560, kCardItems = 1564;
inline constexpr std::uint32_t kItemCount = 96;
inline constexpr std::uint32_t kItemProperties = 1948, kTitleProperties = 1952, kThirdProperties = 1956;
inline constexpr std::uint32_t kFirstArrow = 1960, kSecondArrow = 1964;
inline constexpr std::uint32_t kState = 1968, kNextState = 1972, kOpenBox = 1976;
inline constexpr std::uint32_t kMessageLines = 1980, kMessageLineCount = 4;
inline constexpr std::uint32_t kImageCopy = 1996;
inline constexpr std::uint32_t kPromptMiddle = 2000, kPromptReset = 2004, kPromptLoad = 2008,
                               kPromptRight = 2012, kPromptLeft = 2016;

// States.
inline constexpr std::uint32_t kSlotListState = 0, kLoadOverQuestion = 1, kCardLoad = 2, kCardListState = 3,
                               kResetQuestion = 4, kSaveQuestion = 5, kCardSave = 6;

// Item ids.
inline constexpr std::int32_t kTitleId = -1, kBackId = -3;

// The career save image and the screen's copy of it.
inline constexpr std::uint32_t kCareerImage = 0x568A68, kCareerImageSize = 7620;

// Button-state records of the first pad whose presses the screen takes.
inline constexpr std::uint32_t kButtonReset = 1, kButtonLoad = 2;

// The front end's texture-set manager, handed to a slot reset and the card-slot check.
inline constexpr std::uint32_t kFrontEndManager = 0x561CB4;
// The retail screen-height word.
inline constexpr std::uint32_t kScreenHeight = 0x527D54;

// Retail texts: words holding a text's address, and texts at an address.
inline constexpr std::uint32_t kLabelFirstWord = 0x52E740, kLabelEmptyWord = 0x52E744;
inline constexpr std::uint32_t kSlotUsedFormat = 0x527CC8, kSlotEmptyFormat = 0x527CBC;
inline constexpr std::uint32_t kCardUsedFormat = 0x5256DC, kCardEmptyFormat = 0x527CB4;
inline constexpr std::uint32_t kMessageWords = 0x52E72C;   // four words; the fourth is a format
inline constexpr std::uint32_t kLoadOverWord = 0x52E720, kResetWord = 0x52E728;
inline constexpr std::uint32_t kSaveAfterLoadWord = 0x52E3A0, kSaveWord = 0x52E39C;
inline constexpr std::uint32_t kCardConfirmLog = 0x527CD4;

// Retail assertion texts.
inline constexpr std::uint32_t kAssertBadState = 0x527C8C, kAssertQuestion = 0x527CA4, kAssertReset = 0x55FE10,
                               kAssertNotLoading = 0x5254B0, kAssertNotSaving = 0x52549C;

// Sounds beyond the shared ones.
inline constexpr std::uint32_t kSoundRefused = 146;

// Retail routines.
inline constexpr std::uint32_t kSetupCareerLoad = 0x47A6C0;   // Mmu_SetupCareerLoadBuffer
inline constexpr std::uint32_t kSetupCareerSave = 0x47A0B0;   // Mmu_SetupCareerSaveBuffer
inline constexpr std::uint32_t kUpdateCardScreen = 0x47AC60;  // Mmu_UpdateScreen
inline constexpr std::uint32_t kFinalizeCardScreen = 0x47AE10;  // Mmu_FinalizeIngameScreen
inline constexpr std::uint32_t kDrawCardScreen = 0x47ACE0;    // Mmu_DrawScreen
inline constexpr std::uint32_t kCopySlot = 0x42EF50;          // CustomSave_CopySlot
inline constexpr std::uint32_t kCommitImage = 0x42EF30;       // CustomSave_CommitImage
inline constexpr std::uint32_t kInitRecord = 0x422F20;        // CustomSkater_Init
inline constexpr std::uint32_t kTrickManager = 0x4BB4F0;      // Tricks_InitializeManager
inline constexpr std::uint32_t kTrickManagerSize = 5132;

// The question box and its place.
inline constexpr std::uint32_t kBoxSize = 1064;
inline constexpr std::int32_t kBoxX = 256, kLoadOverDrop = 20;
// The card codes: done, given up or failed.
inline constexpr std::uint32_t kCardDone = 1, kCardFailed = 2;
// The answers of a question.
inline constexpr std::uint32_t kUndecided = 0, kYes = 1, kNo = 2;

// ---- Shared with the custom skater save screen.
// The fonts loaded for the run, in load order (unloaded in the same order).
inline constexpr std::array<std::uint32_t, 4> kRunFonts{0x525458, 0x52544C, 0x526ACC, 0x5254E0};
inline constexpr std::uint32_t kEntryFontName = 0x525458, kPromptFontName = 0x52544C, kMessageFontName = 0x526ACC;
// The look of the entries' font (its scale is the entries' scales too) and
// of the prompts' font.
inline const SelectFontLook kEntryLook{1, 3, 0, 0, 128, 128, 128, 0, 3072};
inline const SelectFontLook kPromptLook{0, 3, 0, std::nullopt, 128, 128, 128, 0, 2048};
inline constexpr std::int32_t kEntryScale = 3072;
// The two arrow images beside a list's highlight, and the prompts' text and row.
inline constexpr std::uint32_t kArrowNameA = 0x527C20, kArrowNameB = 0x527C10;
inline constexpr std::uint32_t kPromptText = 0x5252F0;
inline constexpr std::int32_t kPromptY = 220;

}  // namespace plankrun::runtime::frontend::create_select
