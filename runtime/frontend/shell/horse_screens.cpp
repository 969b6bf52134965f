// The game of HORSE in the shell: the two-line message of a letter earned or
// the word completed (zooming in, then falling apart), the word entry that
// opens a game, the turn title and the turn's outcome with the next turn's
// words.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace inrun;

namespace retail {
constexpr std::uint32_t kFallingUpdate = 0x4B9820;    // FallingTextEffect_Update
constexpr std::uint32_t kFallingScale = 0x4B9D50;     // FallingTextEffect_SetScale
constexpr std::uint32_t kFallingBind = 0x4B9D60;      // FallingTextEffect_Bind
constexpr std::uint32_t kFallingFinished = 0x4B9DE0;  // FallingTextEffect_Finished
constexpr std::uint32_t kUnbind = 0x4B95A0;           // TextEffect_Unbind
constexpr std::uint32_t kFontDraw = 0x44A070;         // Font_Draw
constexpr std::uint32_t kSetScale = 0x4734F0;         // Mess_SetScale
constexpr std::uint32_t kDrawText = 0x4739E0;         // Mess_DrawText
constexpr std::uint32_t kBannerStyle = 0x4DC0C0;      // NetMenu_BannerStyle
}  // namespace retail

// The message.
constexpr std::uint32_t kDone = 0x561BE4, kFalling = 0x561BE8, kSoundPlayed = 0x561730, kHold = 0x568650;
constexpr std::uint32_t kEffect = 0x5617A0, kFont = 0x56A9A0, kFontScale = 0x56A9D0;
// From a counter of 0 the top line stops growing after 12 calls, at 384, and the bottom line after
// 16, at 512.
constexpr std::int32_t kFull = 512, kZoomStep = 32, kTopLimit = 384;
constexpr std::uint32_t kHoldFrames = 45;
constexpr std::uint32_t kTopScale = 0x1800, kBottomScale = 0x2000;
constexpr std::int32_t kTopY = 152, kBottomY = 188;
constexpr std::uint64_t kTextLimit = 256;

// The word entry.
constexpr std::uint32_t kHorseEntry = 0x561BF8, kHorseWord = 0x56A478, kPromptWord = 0x52E4FC;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kEntrySize = 884, kEntryDelay = 172, kEntryDelayFrames = 30;
constexpr std::uint32_t kAssertAlreadyEntering = 0x52C854, kAssertEntryExists = 0x526874;
constexpr std::uint64_t kWordLimit = 64;

// The HORSE state and its next-turn copies.
constexpr std::uint32_t kSetFlag = 0x568680, kTarget = 0x568660, kPlayer = 0x56A854;
constexpr std::uint32_t kLetters = 0x568A60, kRestartIndex = 0x56867C, kWordLength = 0x56A474;
constexpr std::uint32_t kRestartCount = 0x56E208;
constexpr std::uint32_t kNextSetFlag = 0x561998, kNextTarget = 0x561758, kNextPlayer = 0x561774;
constexpr std::uint32_t kNextLetters = 0x56174C, kNextRestartIndex = 0x561938;
constexpr std::uint32_t kGameOver = 2;
constexpr std::uint32_t kMessageCounter = 0x561B2C;
constexpr std::uint32_t kLostSound = 386, kLetterSound = 189;
constexpr std::uint32_t kAssertNoTarget = 0x52C710;
constexpr std::uint32_t kLandedScore = 0x2A8;

std::uint32_t word_of(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Takes both texts from guest memory. Callers that already hold the strings use the longer
// overload, which still needs the guest addresses for the engine calls.
void FrontScreens::horse_message(std::uint32_t top, std::uint32_t bottom, std::uint32_t counter, std::uint32_t sound) {
  horse_message(top, bottom, counter, sound, screen.memory.cstring(top, kTextLimit),
                screen.memory.cstring(bottom, kTextLimit));
}

// The counter is a guest address whose value carries the zoom from call to call. Below 512 the
// lines grow; at 512 they stand still until kFalling is set, then fall, and once kDone is set
// nothing more is drawn. Standing still has no branch of its own: it runs through the zoom code,
// which clamps the counter back to 512 and redraws.
void FrontScreens::horse_message(std::uint32_t top, std::uint32_t bottom, std::uint32_t counter, std::uint32_t sound,
                                 const std::string& top_text, const std::string& bottom_text) {
  auto& memory = screen.memory;
  const std::int32_t value = core::views::int_at(memory, counter);
  if (value >= kFull) {
    if (global_byte(memory, kDone) != 0) return;
    if (global_word(memory, kFalling) != 0) {
      screen.engine(retail::kFallingUpdate, {kEffect});
      // The effect is bound to the font just for this one draw and unbound straight after, so text
      // drawn later with the same font does not fall with it. The scale is set first, both in the
      // font and in the effect, because the two lines differ in size.
      auto falling_line = [&](std::uint32_t scale, std::int32_t y, std::uint32_t text, const std::string& shown) {
        set_global_word(memory, kFontScale, scale);
        screen.engine(retail::kFallingScale, {kEffect, scale});
        screen.engine(retail::kFallingBind, {kEffect, kFont});
        screen.engine(retail::kFontDraw, {kFont, 256, word_of(y), text, 0}, shown);
        screen.engine(retail::kUnbind, {kEffect, kFont});
      };
      falling_line(kBottomScale, kBottomY, bottom, bottom_text);
      falling_line(kTopScale, kTopY, top, top_text);
      // While the lines still fall, the hold is topped up to 45 on each call. The call that finds
      // them finished sets kDone instead and leaves the hold at its last value.
      if (screen.engine_value(retail::kFallingFinished, {kEffect}) != 0) {
        set_global_byte(memory, kDone, 1);
      } else {
        set_global_word(memory, kHold, kHoldFrames);
      }
      return;
    }
  }
  std::int32_t grown = value + kZoomStep;
  set_word_at(memory, counter, word_of(grown));
  if (grown >= kFull) {
    grown = kFull;
    set_word_at(memory, counter, word_of(grown));
    // The counter sits at full for many calls, so this flag limits the sound to the first of them.
    // Nothing in this method clears it again.
    if (global_word(memory, kSoundPlayed) == 0) {
      play(sound, kLoudLevel);
      set_global_word(memory, kSoundPlayed, 1);
    }
    // The colour changes at full size; while growing, the lines keep whatever colour the caller
    // had set.
    mess_rgb(255, 50, 50);
  }
  // Both lines share one counter but have different ceilings: at 448 the top is drawn at 384 and
  // the bottom at 448.
  screen.engine(retail::kSetScale, {word_of(grown < kTopLimit ? grown : kTopLimit)});
  screen.engine(retail::kDrawText, {256, word_of(kTopY), top, 0}, top_text);
  screen.engine(retail::kSetScale, {word_of(grown < kFull ? grown : kFull)});
  screen.engine(retail::kDrawText, {256, word_of(kBottomY), bottom, 0}, bottom_text);
  set_global_word(memory, kHold, kHoldFrames);
}

void FrontScreens::print_horse_letters() {
  auto& memory = screen.memory;
  // The status is read before set_status asks for the same value, so the check catches a second
  // opening and not this one.
  if (global_word(memory, shell::kStatus) == status::kHorseNameEntry) {
    screen.services.assert_failed(kAssertAlreadyEntering);
  }
  set_status(0, status::kHorseNameEntry);
  screen.engine(inrun::calls::kEnableCursors, {1});
  if (global_word(memory, kHorseEntry) != 0) screen.services.assert_failed(kAssertEntryExists);
  mess_justify(0);
  const std::uint32_t block = screen.operator_new(kEntrySize);
  // The word entry cannot be left without its object: its delay word would
  // be written at guest 172.
  if (block == 0) throw RetailFailure("operator new gave no block for the word entry in Front_PrintHorseLetters");
  const std::int32_t height = global_int(memory, kScreenHeight);
  const std::uint32_t entry =
      screen.menus->name_entry_construct(block, kFont, 10, 256, 80, 256, height / 2 + 30, 3, 0, 0, 0, 0);
  set_global_word(memory, kHorseEntry, entry);
  // The delay goes in after the constructor has run, so nothing the constructor writes there can
  // replace it.
  set_word_at(memory, entry + kEntryDelay, kEntryDelayFrames);
  screen.menus->name_entry_set_name(entry, kHorseWord);
  screen.menus->name_entry_set_prompt(entry, str(kPromptWord), 256, 60);
  switch_on_end_heat();
}

// Draws the letters from the current counts in kLetters, whereas display_horse_game draws them
// from the next-turn copies it has just worked out.
void FrontScreens::display_horse_title() {
  auto& memory = screen.memory;
  mess_scale(256);
  const bool second = global_word(memory, kPlayer) != 0;
  if (second) {
    mess_rgb(128, 80, 80);
  } else {
    mess_rgb(80, 80, 128);
  }
  if (global_word(memory, kSetFlag) != 0) {
    mess_text(256, 120, str(second ? 0x52E4B8 : 0x52E4B4));
    mess_line(256, 140, retail_format("%d", {}, {global_int(memory, kTarget)}));
  } else {
    mess_text(256, 120, str(second ? 0x52E4B0 : 0x52E4AC));
  }
  horse_display_words(kLetters);
  screen.engine(retail::kBannerStyle);
}

// Works out the next turn in the kNext words and leaves the current player, flag and letters
// alone. Each call copies the current state afresh before applying the outcome, so repeating it
// frame after frame gives the same result and never adds a second letter. The target is the
// exception: it is written directly when none was set.
void FrontScreens::display_horse_game() {
  auto& memory = screen.memory;
  auto word = [&](std::uint32_t address) { return global_word(memory, address); };
  auto put = [&](std::uint32_t address, std::uint32_t value) { set_global_word(memory, address, value); };
  auto formatted = [&](std::uint32_t text_word, std::uint32_t value) {
    return retail_format(memory.cstring(str(text_word), kWordLimit), {}, {static_cast<std::int32_t>(value)});
  };
  put(kNextSetFlag, word(kSetFlag));
  put(kNextTarget, word(kTarget));
  put(kNextRestartIndex, word(kRestartIndex));
  put(kNextPlayer, word(kPlayer));
  put(kNextLetters, word(kLetters));
  put(kNextLetters + 4, word(kLetters + 4));
  const std::uint32_t player = word(kPlayer);
  if (player != 0) {
    mess_rgb(128, 80, 80);
  } else {
    mess_rgb(80, 80, 128);
  }
  const std::uint32_t score = word_at(memory, word(kFirstSkater) + kLandedScore);

  bool pass_turn = true;
  if (word(kSetFlag) == 0) {
    // With no target set, the landed score becomes the target. A score above zero turns the next
    // set flag from 0 to 1, so the other player must match it; zero leaves the flag at 0 and the
    // other player gets to set one.
    put(kTarget, score);
    if (score != 0) {
      mess_line(256, 80, formatted(0x52E4E8, score));
      put(kNextSetFlag, word(kNextSetFlag) == 0 ? 1 : 0);
    } else {
      mess_text(256, 80, str(0x52E4D0));
    }
  } else {
    const std::uint32_t target = word(kTarget);
    if (target == 0) screen.services.assert_failed(kAssertNoTarget);
    mess_line(256, 80, formatted(0x52E4EC, target));
    mess_line(256, 104, formatted(0x52E4F0, score));
    // With a target of 500, a score of 500 keeps it, 700 raises the next target to 700, and 300
    // costs a letter. The first two leave the turn to be passed at the end.
    if (score == target) {
      mess_text(256, 128, str(0x52E4D4));
    } else if (score > target) {
      mess_text(256, 128, str(0x52E4E0));
      put(kNextTarget, score);
    } else {
      // This branch handles the turn itself: an earned letter flips the player below, while a
      // completed word leaves the player as it is.
      pass_turn = false;
      const std::uint32_t count = kNextLetters + 4 * (player & 1);
      const std::uint32_t letters = word(count);
      put(count, letters + 1);
      // The letter just earned counts here, so with a five-letter word a player who had four has
      // now lost.
      if (letters + 1 == word(kWordLength)) {
        const std::uint8_t initial = byte_at(memory, kHorseWord);
        const bool vowel = initial == 'A' || initial == 'E' || initial == 'I' || initial == 'O' || initial == 'U';
        const std::string article = memory.cstring(str(vowel ? 0x52E4D8 : 0x52E4DC), kWordLimit);
        // The message needs a guest address as well as the string, so the article is first placed
        // in a scratch line.
        const std::uint32_t top = screen.scratch_line(article);
        horse_message(top, kHorseWord, kMessageCounter, kLostSound, article, memory.cstring(kHorseWord, kWordLimit));
        put(kNextSetFlag, kGameOver);
      } else {
        const std::uint32_t text = str(0x52E5DC);
        // The count before the increment is the index of the new letter: a player with none gets
        // the first. A zero byte becomes an empty string, not a string holding a zero.
        const std::uint8_t earned = byte_at(memory, kHorseWord + letters);
        const std::string letter = earned == 0 ? std::string() : std::string(1, static_cast<char>(earned));
        const std::uint32_t bottom = screen.scratch_line(letter);
        horse_message(text, bottom, kMessageCounter, kLetterSound, memory.cstring(text, 128), letter);
        // The restart index wraps round: with a count of 4, index 3 goes back to 0.
        const std::uint32_t next = word(kNextRestartIndex) + 1;
        put(kNextRestartIndex, next >= word(kRestartCount) ? 0 : next);
        // Set after the message was drawn, so falling can start on the next call at the earliest,
        // and then only once the zoom is full.
        put(kFalling, 1);
        put(kNextPlayer, word(kNextPlayer) ^ 1);
        put(kNextSetFlag, word(kNextSetFlag) ^ 1);
      }
    }
  }
  if (pass_turn) put(kNextPlayer, word(kNextPlayer) ^ 1);
  // Drawn last, from the updated copies, so a letter earned this turn shows at once.
  horse_display_words(kNextLetters);
}

}  // namespace plankrun::runtime::frontend
