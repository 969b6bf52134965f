// The retail competition object: its construction and destruction, the
// set-up of a competition, the judges' marquee step, and the end logic after
// a heat and at the end of the competition with its fades, medals and unlock
// check.

#include <array>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/competition/competition.h"
#include "runtime/competition/competition_layout.h"
#include "runtime/frontend/framework/competition_run.h"
#include "runtime/frontend/goal_screens/goal_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using namespace competition::layout;
using guest::read_scalar;
using guest::write_scalar;

// Vtable words.
constexpr std::uint32_t kBaseVtable = 0x5184B4;
constexpr std::uint32_t kObjectVtable = 0x518738;
constexpr std::uint32_t kParticipantVtable = 0x51873C;
constexpr std::uint32_t kJudgeVtable = 0x518740;

// Object fields beside the rules' layout.
constexpr std::uint32_t kObjectHumanCount = 164;
// comp_init zeroes all three words. The first counts calls of comp_reset_marquee, and the third,
// at 176, is the same word as kObjectResults, which comp_end_game_logic advances.
constexpr std::uint32_t kObjectCounters[] = {168, 172, 176};
constexpr std::uint32_t kObjectResultsSound = 180;
constexpr std::uint32_t kObjectHeatScoreShown = 182;
constexpr std::uint32_t kObjectJudges = 184;
// One byte for each rank, holding a participant number. The heat byte follows at 244, so the table
// has room for eight entries and a ninth would overwrite the heat.
constexpr std::uint32_t kObjectRanking = 236;
constexpr std::uint32_t kObjectHeat = 244;
constexpr std::uint32_t kObjectCurrent = 245;
// Three guest addresses at 264, 268 and 272. Zero marks an empty slot, and both the deletion here
// and the creation in the displays depend on that.
constexpr std::uint32_t kObjectMedals = 264;
constexpr std::uint32_t kMedalSlots = 3;
// Nonzero from the start of the closing flash until the fade reports idle. It selects the branch
// taken in both end-logic methods, and the displays hold back their prompt banner while it is set.
constexpr std::uint32_t kObjectClosingFade = 361;
constexpr std::uint32_t kObjectResults = 176;
constexpr std::uint32_t kResultsStep = 4;

// Guest words around the object.
constexpr std::uint32_t kHumanCharacters = 0x568A2C;
constexpr std::uint32_t kParticipantSetUp = 0x518638;  // -1 a computer, else the human player
constexpr std::uint32_t kComputer = 0xFFFFFFFF;
// comp_init also uses this value to mark that no character was free, which works because the
// characters it hands out end at 19.
constexpr std::uint8_t kNoPlayer = 0xFF;
constexpr std::uint32_t kTick = 0x56E31C;
constexpr std::uint32_t kEndingResult = 0x525780;  // 1 all golds, 2 otherwise
constexpr std::uint32_t kEndingMovie = 0x56A94C;
constexpr std::uint32_t kStatusAfterMovie = 0x534110;
constexpr std::uint32_t kCompetitionLevelBits = 0x56A41C;
constexpr std::uint32_t kCareerUnlockEvents = 0x568A6D;  // + 260c
constexpr std::uint8_t kSecretEnding = 0x40;
constexpr std::uint32_t kCharacterMovies = 0x53A520;     // + 368c
constexpr std::uint32_t kCharacterRecordSize = 368;
constexpr std::uint32_t kShellMenu = 0x561C1C;
constexpr std::uint32_t kYesText = 0x52E410;
constexpr std::uint32_t kYesTextLimit = 64;
constexpr std::uint32_t kPadRecords[] = {0x56AFF8, 0x56B164};
// The all-golds path's front-end words.
constexpr std::uint32_t kAllGoldsByte = 0x561BF0;
// Pairs of address and value, each stored as a 32-bit word, whereas kAllGoldsByte takes a single
// byte.
constexpr std::uint32_t kAllGoldsWords[][2] = {{0x561B9C, 7}, {0x561CDC, 1}, {0x561CA0, 1}};

// Computer participants draw from characters 0 to 19 only. The table of characters in use is
// wider, so that a human's number up to 255 can be marked without leaving it.
constexpr std::uint32_t kCharacters = 20;
constexpr std::uint32_t kMarkedCharacters = 256;
constexpr std::array<std::uint16_t, kScaleCount> kScalePoints = {975, 920, 870, 820, 520};
constexpr std::int32_t kJudgeChoices = 8, kBiasChoices = 10;
// A generator that keeps repeating a taken participant would never let the
// set-up end; far more draws than any working one needs.
constexpr std::uint64_t kMostJudgeDraws = 10000;

// Front-end statuses handed back.
constexpr std::uint32_t kLeaveStatus = 7, kNoMedalsStatus = 14, kAfterHeatStatus = 36, kEndLevelStatus = 48;
constexpr std::int32_t kSecretMovie = -35, kEndingCompetitionMovie = -17;
constexpr std::uint32_t kUnlockReturn = 7;

// Retail texts.
constexpr std::uint32_t kNoFreeCharacter = 0x5257B8;
constexpr std::uint32_t kBadEndingResult = 0x525814;
constexpr std::uint32_t kAllGoldsLog = 0x525804;
constexpr std::uint32_t kOtherEndingLog = 0x5257F4;

namespace calls {
constexpr std::uint32_t kVectorConstruct = 0x500400;  // C-runtime vector constructor
constexpr std::uint32_t kVectorDestruct = 0x50030C;   // C-runtime vector destructor
constexpr std::uint32_t kInitialRand = 0x4C9320;      // Utils_InitialRand
constexpr std::uint32_t kFadeUpdate = 0x4498F0;       // Fade_Update
constexpr std::uint32_t kFadeIsIdle = 0x449800;       // Fade_IsIdle
constexpr std::uint32_t kFadeStartFlash = 0x4498A0;   // Fade_StartFlash
constexpr std::uint32_t kCheckUnlocks = 0x452A80;     // Front_CheckUnlocks
constexpr std::uint32_t kCrowdStop = 0x42F370;        // Crowd_Stop
constexpr std::uint32_t kFindEntry = 0x44B800;        // CMenu__FindEntry
constexpr std::uint32_t kSetLine = 0x44B770;          // CMenu__SetLine
constexpr std::uint32_t kStopMovie = 0x454E60;        // jump to PCMOVIE_StopFMV
constexpr std::uint32_t kPadClearAll = 0x489610;      // Pad_ClearAll
constexpr std::uint32_t kPadClearTriggers = 0x489670; // Pad_ClearTriggers
constexpr std::uint32_t kActuatorOff = 0x489850;      // Pad_ActuatorOff
constexpr std::uint32_t kParticipantConstruct = 0x41ADF0, kParticipantDestruct = 0x41AE00;
constexpr std::uint32_t kJudgeConstruct = 0x41AE10, kJudgeDestruct = 0x41AE20;
}  // namespace calls

constexpr std::uint32_t kFlashFrames = 32;

}  // namespace

std::uint32_t GoalScreens::comp_construct_global() { return comp_construct(kObject); }

// Follows the order of a C++ constructor: base vtable, member arrays, fields, and last the
// object's own vtable. The participants start right after the vtable word, at offset 4.
std::uint32_t GoalScreens::comp_construct(std::uint32_t object) {
  auto& memory = screen.memory;
  write_scalar(memory, object, kBaseVtable);
  screen.engine(calls::kVectorConstruct, {object + 4, kParticipantSize, kParticipantCount,
                                          calls::kParticipantConstruct, calls::kParticipantDestruct});
  screen.engine(calls::kVectorConstruct,
                {object + kObjectJudges, kJudgeSize, kJudgeCount, calls::kJudgeConstruct, calls::kJudgeDestruct});
  // The slots must start empty: comp_destroy_medals makes a virtual call on any nonzero word, so
  // leftover memory here would be taken for a medal object.
  for (std::uint32_t i = 0; i < kMedalSlots; ++i) write_scalar<std::uint32_t>(memory, object + kObjectMedals + 4 * i, 0);
  write_scalar(memory, object, kObjectVtable);
  return object;
}

// Mirrors comp_construct in reverse, with the judges destroyed before the participants and the
// base vtable restored last. Medal objects are not released here; comp_destroy_medals does that.
std::uint32_t GoalScreens::comp_destroy(std::uint32_t object) {
  screen.engine(calls::kVectorDestruct, {object + kObjectJudges, kJudgeSize, kJudgeCount, calls::kJudgeDestruct});
  screen.engine(calls::kVectorDestruct, {object + 4, kParticipantSize, kParticipantCount, calls::kParticipantDestruct});
  write_scalar(screen.memory, object, kBaseVtable);
  return object;
}

// Bit 0 of flags asks for the memory to be freed as well. The address is returned in either case,
// so after a call with that bit set the caller must not read through it.
std::uint32_t GoalScreens::comp_delete(std::uint32_t object, std::uint32_t flags) {
  comp_destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// Despite its name, this only stores the participant vtable in the record's first word; no other
// field is touched and nothing is freed.
std::uint32_t GoalScreens::comp_participant_destroy(std::uint32_t record) {
  write_scalar(screen.memory, record, kParticipantVtable);
  return record;
}

std::uint32_t GoalScreens::comp_judge_destroy(std::uint32_t record) {
  write_scalar(screen.memory, record, kJudgeVtable);
  return record;
}

std::uint32_t GoalScreens::comp_participant_construct(std::uint32_t record) {
  write_scalar(screen.memory, record, kBaseVtable);
  return record;
}

// Puts the base vtable into the record through comp_participant_construct, which does nothing
// beyond that store, and then frees the record if bit 0 of flags is set.
std::uint32_t GoalScreens::comp_participant_delete(std::uint32_t record, std::uint32_t flags) {
  comp_participant_construct(record);
  if ((flags & 1) != 0) screen.operator_delete(record);
  return record;
}

// A judge record needs the same two steps as a participant record, the base vtable and the
// optional free, so the work is shared.
std::uint32_t GoalScreens::comp_judge_delete(std::uint32_t record, std::uint32_t flags) {
  return comp_participant_delete(record, flags);
}

bool GoalScreens::replay_level_flag() const { return competition_run(screen.memory); }

void GoalScreens::comp_init_if_active(std::uint32_t object) {
  if (replay_level_flag()) comp_init(object);
}

// Prepares everything a new competition starts from: counters, participants, ranking, the first
// skater's character and costume, the scale points and the judges' leanings. The human characters
// are marked before any computer participant is filled in, so that none of them is handed out
// twice.
void GoalScreens::comp_init(std::uint32_t object) {
  auto& memory = screen.memory;
  for (std::uint32_t at : kObjectCounters) write_scalar<std::uint32_t>(memory, object + at, 0);
  write_scalar<std::uint8_t>(memory, object + kObjectResultsSound, 0);
  write_scalar<std::uint8_t>(memory, object + kObjectClosingFade, 0);
  // The current tick is passed as the seed ahead of the costume and judge draws further down.
  // Moved below them, it could no longer influence them.
  screen.engine(calls::kInitialRand, {read_scalar<std::uint32_t>(memory, kTick)});

  const std::uint8_t humans = 1;
  write_scalar(memory, object + kObjectHumanCount, humans);
  // The character of human player 0 goes into guest memory first, because both the marking loop
  // and the human branch below read it back from there.
  write_scalar(memory, kHumanCharacters, static_cast<std::uint32_t>(skaters->select_slot(-1)));
  std::array<bool, kMarkedCharacters> in_use{};
  for (std::uint32_t h = 0; h < humans; ++h) {
    const std::uint32_t c = read_scalar<std::uint32_t>(memory, kHumanCharacters + 4 * h);
    // The word read from the guest is a full 32 bits, so a number of 256 or more is skipped here
    // instead of indexing past the table.
    if (c < kMarkedCharacters) in_use[c] = true;
  }

  for (std::uint32_t k = 0; k < kParticipantCount; ++k) {
    const std::uint32_t record = object + 4 + kParticipantSize * k;
    const std::uint32_t v = read_scalar<std::uint32_t>(memory, kParticipantSetUp + 4 * k);
    if (v == kComputer) {
      write_scalar<std::uint8_t>(memory, record + kHumanFlag, 0);
      std::uint8_t character = kNoPlayer;
      // Takes the lowest character not yet in use and marks it at once. With the human on
      // character 1, the computer participants get 0, 2, 3, 4 and so on in record order.
      for (std::uint32_t c = 0; c < kCharacters; ++c) {
        if (!in_use[c]) {
          character = static_cast<std::uint8_t>(c);
          in_use[c] = true;
          break;
        }
      }
      write_scalar(memory, record + kCharacter, character);
      // With no character left the byte stays 255, the assertion is raised, and no costume is
      // drawn, since there is no character whose costumes could be counted.
      if (character == kNoPlayer) {
        screen.services.assert_failed(kNoFreeCharacter);
      } else {
        write_scalar(memory, record + kCostume,
                     static_cast<std::uint8_t>(competition->rand(skaters->count_costume_names(character))));
      }
      write_scalar(memory, record + kPlayerBit, kNoPlayer);
      write_scalar(memory, record + kPlayerIndex, kNoPlayer);
    } else {
      // For a human, the set-up word is the player number, which indexes both the character table
      // and the costume slots. Player 1, for instance, gets player bit 1 and player index 1.
      write_scalar<std::uint8_t>(memory, record + kHumanFlag, 1);
      write_scalar(memory, record + kCharacter,
                   static_cast<std::uint8_t>(read_scalar<std::uint32_t>(memory, kHumanCharacters + 4 * v)));
      write_scalar(memory, record + kCostume, static_cast<std::uint8_t>(skaters->costume_of_slot(v)));
      write_scalar(memory, record + kPlayerBit, static_cast<std::uint8_t>(v & 1));
      write_scalar(memory, record + kPlayerIndex, static_cast<std::uint8_t>(v));
    }
    // The three heat scores are 16-bit values side by side: one 32-bit store clears the first two
    // and the next store clears the third.
    write_scalar<std::uint32_t>(memory, record + kHeatScores, 0);
    write_scalar<std::uint16_t>(memory, record + kHeatScores + 4, 0);
    write_scalar<std::uint16_t>(memory, record + kTotal, 0);
    // The ranking starts as the identity, participant k at rank k, so it names every participant
    // exactly once before any sorting.
    write_scalar(memory, object + kObjectRanking + k, static_cast<std::uint8_t>(k));
  }
  write_scalar<std::uint8_t>(memory, object + kObjectHeat, 0);
  write_scalar<std::uint8_t>(memory, object + kObjectCurrent, 0);

  const std::uint32_t first = object + 4;
  skaters->select_character(0, read_scalar<std::uint8_t>(memory, first + kCharacter));
  // The current byte was set to zero just above, so this is the same record as the first one, and
  // the character and the costume come from one participant.
  const std::uint32_t current = object + 4 + kParticipantSize * read_scalar<std::uint8_t>(memory, object + kObjectCurrent);
  skaters->select_costume(0, read_scalar<std::uint8_t>(memory, current + kCostume), true);
  competition->assign_heat_order();
  for (std::uint32_t i = 0; i < kScaleCount; ++i) write_scalar(memory, kScale + 2 * i, kScalePoints[i]);

  // Each judge favours and dislikes a participant no earlier judge did.
  for (std::uint32_t j = 0; j < kJudgeCount; ++j) {
    const std::uint32_t record = object + kObjectJudges + kJudgeSize * j;
    // Draws again until no earlier judge holds the pick in the same field. Only that field is
    // compared, so one judge may favour and dislike the same participant. If judge 0 favours 5 and
    // judge 1 draws 5 and then 2, judge 1 keeps 2.
    auto draw_unique = [&](std::uint32_t field) {
      BoundedLoop draws("Competition_Init", "the draw of a judge's participant", kMostJudgeDraws);
      for (;;) {
        draws.step();
        const auto pick = static_cast<std::uint8_t>(competition->rand(kJudgeChoices));
        bool taken = false;
        for (std::uint32_t e = 0; e < j; ++e) {
          taken = taken || read_scalar<std::uint8_t>(memory, object + kObjectJudges + kJudgeSize * e + field) == pick;
        }
        if (!taken) return pick;
      }
    };
    write_scalar(memory, record + kFavourite, draw_unique(kFavourite));
    write_scalar(memory, record + kDisliked, draw_unique(kDisliked));
    write_scalar(memory, record + kFavourBonus, static_cast<std::uint8_t>(competition->rand(kBiasChoices)));
    write_scalar(memory, record + kDislikePenalty, static_cast<std::uint8_t>(competition->rand(kBiasChoices)));
  }
}

// Deletes the medal objects that exist and marks the current level for the player's character,
// even when all slots were empty. Repeating the call is harmless to both: emptied slots are
// skipped and the level bit is already set.
void GoalScreens::comp_destroy_medals(std::uint32_t object) {
  auto& memory = screen.memory;
  for (std::uint32_t i = 0; i < kMedalSlots; ++i) {
    const std::uint32_t medal = read_scalar<std::uint32_t>(memory, object + kObjectMedals + 4 * i);
    // The argument 1 matches the flags convention of comp_delete, where bit 0 asks for the
    // object's memory to be freed too.
    if (medal != 0) screen.menus->vcall("virtual_delete", 0, medal, {1});
  }
  for (std::uint32_t i = 0; i < kMedalSlots; ++i) write_scalar<std::uint32_t>(memory, object + kObjectMedals + 4 * i, 0);
  const std::uint32_t level = read_scalar<std::uint32_t>(memory, kCurrentLevel);
  const std::uint32_t skater = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t c = read_scalar<std::uint32_t>(memory, skater + kSkaterCharacter);
  const std::uint32_t bits = kCompetitionLevelBits + 4 * c;
  // The bit is added to those of earlier levels, not stored over them. Level 3 turns a word of
  // 0x01 into 0x09; the mask of 31 keeps the shift within the word.
  write_scalar(memory, bits, read_scalar<std::uint32_t>(memory, bits) | (1u << (level & 31)));
}

// The seeding and the scoring of participant slot 0 happen only on the call that finds the counter
// at zero. The counter rises on every call, so later steps merely count until something such as
// comp_init clears it.
void GoalScreens::comp_reset_marquee(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t counter = object + kObjectCounters[0];
  if (read_scalar<std::uint32_t>(memory, counter) == 0) {
    write_scalar<std::uint8_t>(memory, object + kObjectHeatScoreShown, 0);
    const std::uint32_t skater = read_scalar<std::uint32_t>(memory, kPlayerOne);
    screen.engine(calls::kInitialRand,
                  {read_scalar<std::uint32_t>(memory, skater + 8) + read_scalar<std::uint32_t>(memory, kTick)});
    competition->judge_score(0);
  }
  write_scalar(memory, counter, read_scalar<std::uint32_t>(memory, counter) + 1);
}

void GoalScreens::menu_line_yes() {
  auto& memory = screen.memory;
  const std::uint32_t menu = read_scalar<std::uint32_t>(memory, kShellMenu);
  const std::uint32_t yes = read_scalar<std::uint32_t>(memory, kYesText);
  // The kYesText word holds the address of the text, not the text itself. The engine call receives
  // that address along with the characters read from it, at most 64.
  const std::uint32_t line = screen.engine_value(calls::kFindEntry, {menu, yes}, memory.cstring(yes, kYesTextLimit));
  screen.engine(calls::kSetLine, {menu, line});
}

void GoalScreens::clear_pads_and_messages() {
  screen.engine(calls::kStopMovie);
  screen.engine(calls::kPadClearAll);
  for (std::uint32_t pad : kPadRecords) screen.engine(calls::kPadClearTriggers, {pad});
  screen.engine(calls::kActuatorOff, {0, 0});
  screen.engine(calls::kActuatorOff, {0, 1});
  mess_delete_all();
}

namespace {

// Whether the unlock check started an announcement (its low byte).
bool unlock_announced(ScreenKit& screen) {
  // The engine's result is a byte, so the upper bits of the returned word are masked off. Callers
  // write no leave status when this is true.
  return (screen.engine_value(calls::kCheckUnlocks, {kUnlockReturn}) & 0xFF) != 0;
}

// One step of the closing flash; true once the fade is idle.
bool fade_done(ScreenKit& screen) {
  // The update has to come before the question, so that the step which finishes the fade is
  // noticed in the same call.
  screen.engine(calls::kFadeUpdate);
  return (screen.engine_value(calls::kFadeIsIdle) & 0xFF) != 0;
}

// Setting the byte sends later calls of the end logic into their fade branch, and the flash must
// be started along with it, since that branch waits for the fade to go idle.
void start_closing_flash(ScreenKit& screen, std::uint32_t object) {
  write_scalar<std::uint8_t>(screen.memory, object + kObjectClosingFade, 1);
  screen.engine(calls::kFadeStartFlash, {kFlashFrames, 0});
}

}  // namespace

// Runs once per step; status and buttons are guest addresses, not values. Without a flash it waits
// for a button and a finished medal display, then either starts the all-golds flash or leaves
// directly. During a flash it only advances the fade, and the ending is settled on the call that
// finds it idle.
void GoalScreens::comp_win_lose_logic(std::uint32_t object, std::uint32_t status, std::uint32_t buttons) {
  auto& memory = screen.memory;
  if (read_scalar<std::uint8_t>(memory, object + kObjectClosingFade) != 0) {
    if (!fade_done(screen)) return;
    write_scalar<std::uint8_t>(memory, object + kObjectClosingFade, 0);
    comp_destroy_medals(object);
    clear_pads_and_messages();
    switch (read_scalar<std::uint32_t>(memory, kEndingResult)) {
      case 1: {
        const std::int32_t c = skaters->current_character();
        // Character 0 in costume 2 gets the secret movie and the career bit 0x40, set by OR so
        // that the other unlock bits survive. Any other combination plays the movie number kept in
        // the character's own 368-byte record.
        if (c == 0 && skaters->current_costume() == 2) {
          write_scalar(memory, kEndingMovie, kSecretMovie);
          const std::uint32_t events = kCareerUnlockEvents + kCareerRecordSize * static_cast<std::uint32_t>(c);
          write_scalar(memory, events, static_cast<std::uint8_t>(read_scalar<std::uint8_t>(memory, events) | kSecretEnding));
        } else {
          write_scalar(memory, kEndingMovie,
                       read_scalar<std::uint32_t>(memory, kCharacterMovies +
                                                              kCharacterRecordSize * static_cast<std::uint32_t>(c)));
        }
        write_scalar(memory, status, kEndLevelStatus);
        // Two statuses are set: the one acted on now ends the level, while the second word holds
        // the leave status for use after the movie.
        write_scalar(memory, kStatusAfterMovie, kLeaveStatus);
        return;
      }
      case 2:
        if (unlock_announced(screen)) return;
        write_scalar(memory, status, kLeaveStatus);
        return;
      default:
        screen.services.assert_failed(kBadEndingResult);
        // A status is written even after the assertion, so the screen is still left if the
        // assertion returns.
        write_scalar(memory, status, kLeaveStatus);
        return;
    }
  }

  if (read_scalar<std::uint32_t>(memory, buttons) == 0 || !competition->medal_display_done()) return;
  menu_line_yes();
  if (competition->all_golds_won()) {
    write_scalar<std::uint8_t>(memory, kAllGoldsByte, 1);
    for (const auto& word : kAllGoldsWords) write_scalar(memory, word[0], word[1]);
    screen.services.note("printf_log", {kAllGoldsLog}, {});
    // This must be stored before the flash ends, because the fade branch of a later call reads it
    // to choose the ending. The medals stay alive until then.
    write_scalar<std::uint32_t>(memory, kEndingResult, 1);
    start_closing_flash(screen, object);
    return;
  }
  screen.services.note("printf_log", {kOtherEndingLog}, {});
  write_scalar<std::uint32_t>(memory, kEndingResult, 2);
  // The medals go whether or not an announcement started, but the status is left alone in the case
  // of one.
  if (!unlock_announced(screen)) write_scalar(memory, status, kLeaveStatus);
  comp_destroy_medals(object);
}

// The final counterpart of comp_win_lose_logic, with the same flash byte. An empty first medal
// slot leaves at once with status 14, and a finished medal display leads to the flash or the
// unlock check.
void GoalScreens::comp_end_game_logic(std::uint32_t object, std::uint32_t status, std::uint32_t buttons) {
  auto& memory = screen.memory;
  if (read_scalar<std::uint8_t>(memory, object + kObjectClosingFade) != 0) {
    if (fade_done(screen)) {
      write_scalar<std::uint8_t>(memory, object + kObjectClosingFade, 0);
      menu_line_yes();
      // The medals were already deleted when the flash began, but the displays create one whenever
      // they find slot 0 empty, so the slots are cleared once more here.
      comp_destroy_medals(object);
      clear_pads_and_messages();
      write_scalar(memory, kEndingMovie, kEndingCompetitionMovie);
      write_scalar(memory, kStatusAfterMovie, kAfterHeatStatus);
      write_scalar(memory, status, kEndLevelStatus);
    }
  } else {
    screen.engine(calls::kCrowdStop);
    if (read_scalar<std::uint32_t>(memory, buttons) != 0) {
      if (read_scalar<std::uint32_t>(memory, object + kObjectMedals) == 0) {
        write_scalar(memory, status, kNoMedalsStatus);
        comp_destroy_medals(object);
      } else if (competition->medal_display_done()) {
        if (competition->all_medals_won()) {
          start_closing_flash(screen, object);
        } else if (!unlock_announced(screen)) {
          write_scalar(memory, status, kLeaveStatus);
          menu_line_yes();
        }
        comp_destroy_medals(object);
      }
    }
  }
  // Advances on every call, in the fade branch as well, and by 4 each time: five calls bring it
  // from 0 to 20.
  const std::uint32_t results = object + kObjectResults;
  write_scalar(memory, results, read_scalar<std::uint32_t>(memory, results) + kResultsStep);
}

}  // namespace plankrun::runtime::frontend
