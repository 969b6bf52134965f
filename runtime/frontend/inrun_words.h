#pragma once
// The retail guest words that the in-run shell's statuses share: the run's
// end code, the pause, the menus of the statuses, the pads and the skaters.

#include <cstdint>

namespace plankrun::runtime::frontend::inrun {

// The front-end statuses that the in-run shell steers.
namespace status {
inline constexpr std::uint32_t kInRun = 0, kPaused = 1, kRestartPointMenu = 2, kLeaveRunConfirm = 3,
                               kPadMissing = 4, kSaveBeforeLeaving = 5, kSaveBeforeShell = 6, kSaveAfterRun = 7,
                               kFadeToShell = 8, kFadeOutCode4 = 9, kFadeOutCode3 = 10, kCareerGoalsTally = 11,
                               kSaveAfterTally = 12, kEndRunResult = 13, kEndRunMenu = 14, kReplayMenu = 15,
                               kReplayMenuShell = 16, kQuitGameConfirm = 17, kMemoryCard = 18,
                               kCompetitionStart = 19, kCompetitionMarquee = 20, kCompetitionScores = 22,
                               kCompetitionEndGame = 23, kCompetitionHeatMenu = 24, kCompetitionMenu = 25,
                               kCompetitionReplayMenu = 26, kCompetitionWinLose = 36, kEndLevelPause = 42,
                               kHorseNameEntry = 43, kHighScoreEntry = 46, kMusicMenu = 47, kLevelOpened = 49,
                               kCareerMilestone = 50, kTimeSelect = 51, kCheatOpened = 52;
}  // namespace status

// The level end code: 0 while the level loop runs.
inline constexpr std::uint32_t kEndCode = 0x56A8D0;
inline constexpr std::uint32_t kEndRetry = 7, kEndToShell = 8, kEndCode3 = 3, kEndCode4 = 4;

inline constexpr std::uint32_t kGamePaused = 0x561C04;
inline constexpr std::uint32_t kFirstPauser = 0x5618D4, kSecondPauser = 0x5618D0;
inline constexpr std::uint32_t kPauseMarkA = 0x568A58, kPauseMarkB = 0x568A5C;
inline constexpr std::uint32_t kPadPresent1 = 0x56B144, kPadPresent2 = 0x56B2B0;
inline constexpr std::uint32_t kNetFlags = 0x6A18BC;
inline constexpr std::uint32_t kNetPauseBit = 0x2000;
inline constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
inline constexpr std::uint32_t kGameFrame = 0x5685F4;
inline constexpr std::uint32_t kInputHoldA = 0x2E30, kInputHoldB = 0x2E34;  // in a gameplay skater record
inline constexpr std::uint32_t kQuitByte = 0x561CBC;

// The menus of the statuses (CMenu addresses).
inline constexpr std::uint32_t kYesNoMenu = 0x561C1C, kEndRunMenu = 0x561C20, kReplayMenu = 0x561C24,
                               kReplayMenuShell = 0x561C28, kCompetitionReplayMenu = 0x561C2C,
                               kCompetitionMenu = 0x561C30, kCompetitionHeatMenu = 0x561C34,
                               kTimeLimitMenu = 0x561C38, kMusicMenu = 0x561C3C, kPauseMenu = 0x561C40,
                               kRestartPointMenu = 0x561C44;
// The text words of the yes/no menu's two answers.
inline constexpr std::uint32_t kYes = 0x52E410, kNo = 0x52E414;

// The end-of-run frame counter and the game's frame step.
inline constexpr std::uint32_t kEndRunFrames = 0x5616E0, kFrameStep = 0x56865C;

// Front-end sounds of the in-run shell and their levels.
inline constexpr std::uint32_t kConfirmSound = 5, kBackSound = 2;
inline constexpr std::uint32_t kQuietLevel = 0x1000, kLoudLevel = 0x2000;
inline constexpr std::uint32_t kNoSound = 0xFFFFFFFF;

// Retail routines called by address.
namespace calls {
inline constexpr std::uint32_t kNetPauseState = 0x4DE0A0;   // NetGame_PauseState
inline constexpr std::uint32_t kEnableCursors = 0x4DC020;   // Mouse_EnableCursors
inline constexpr std::uint32_t kSfxResume = 0x4AD9D0;       // SFX_Resume
inline constexpr std::uint32_t kSfxPause = 0x4AD9C0;        // SFX_Pause
inline constexpr std::uint32_t kMessDeleteAll = 0x473650;   // Mess_DeleteAll
inline constexpr std::uint32_t kPadClearTriggers = 0x489670;  // Pad_ClearTriggers
inline constexpr std::uint32_t kActuatorOff = 0x489850;     // Pad_ActuatorOff
inline constexpr std::uint32_t kFadeUpdate = 0x4498F0;      // Fade_Update
inline constexpr std::uint32_t kFadeIsIdle = 0x449800;      // Fade_IsIdle
inline constexpr std::uint32_t kFadeStartFlash = 0x4498A0;  // Fade_StartFlash
inline constexpr std::uint32_t kCompetitionInit = 0x4195E0;  // Competition_InitIfActive
inline constexpr std::uint32_t kCompetitionObject = 0x55FE28;  // its object, the one retail competition
inline constexpr std::uint32_t kModeUsesNet = 0x4DE150;     // NetGame_ModeUsesNet
inline constexpr std::uint32_t kCareerSaveBuffer = 0x47A0B0;  // Mmu_SetupCareerSaveBuffer
inline constexpr std::uint32_t kSwitchOnEndLevel = 0x44E0F0;  // Front_SwitchOnEndLevel
}  // namespace calls

}  // namespace plankrun::runtime::frontend::inrun
