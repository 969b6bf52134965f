// The button-sequence cheat entry: every frame in which one of eight watched
// buttons of the first pad is newly pressed, its word pair is folded into two
// rolling hash words, and when the first word then matches the expected
// value of an effect, that effect applies at once (some only when the second
// word matches too, some only with or without the caller's flag). The entry
// is off in network games and in game mode 7.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/cheat_table.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kButtonRecords = 0x56AFF8;  // first pad, 16 bytes a button
constexpr std::uint32_t kButtonRecordSize = 16;
constexpr std::uint32_t kTrigger = 1;               // non-zero in the frame of the press
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::int32_t kCareerMode = 1, kEntryOffMode = 7;

constexpr std::uint32_t kCheatModeWord = 0x56B7F4;
constexpr std::uint32_t kGapTable = 0x56A23C;
constexpr std::uint32_t kGapWords = 33;
constexpr std::uint32_t kCharacterUnlocked = 0x53A510;  // the flag word follows it
constexpr std::uint32_t kCharacterRecordSize = 368;
constexpr std::uint32_t kCharacters = 20;
constexpr std::uint32_t kLockBits = 8 | 16;
constexpr std::uint32_t kSkaterManager = 0x56C580;
constexpr std::uint32_t kCareerCash = 4, kCareerPoints = 8;
constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
constexpr std::uint32_t kEndLevelWords[2] = {0x568658, 0x568818};
constexpr std::uint32_t kSkaterRunScore = 364, kSkaterRunClock = 10328;
constexpr std::uint32_t kEndLevelScore = 100000;

constexpr std::uint32_t kModeUsesNet = 0x4DE150;              // NetGame_ModeUsesNet
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30;         // SkaterManager_CurrentCharacter
constexpr std::uint32_t kSelectManagerSlot = 0x4B18A0;        // Skater_SelectManagerSlot
constexpr std::uint32_t kFindByCharacter = 0x416050;          // TrickConfig_FindByCharacter
constexpr std::uint32_t kToggleCheat = 0x416C90;              // Career_ToggleCheat
constexpr std::uint32_t kClearGame = 0x416790;                // Career_ClearGame
constexpr std::uint32_t kClearGameWithEveryone = 0x416890;    // Career_ClearGameWithEveryone
constexpr std::uint32_t kSwitchOnEndLevel = 0x44E0F0;         // Front_SwitchOnEndLevel
constexpr std::uint32_t kFatten = 0x48FD60;                   // Skater_Fatten

bool conditions_hold(const cheat::CheatEffect& e, std::uint32_t expected_b, std::uint32_t hash_b, std::uint32_t flag) {
  if (e.needs_b && hash_b != expected_b) return false;
  if (e.flag == cheat::Flag::set) return flag != 0;
  if (e.flag == cheat::Flag::clear) return flag == 0;
  return true;
}

}  // namespace

// 0x4AF660 Cheat_Hash
void BitKit::cheat_hash(std::uint32_t x, std::uint32_t y) {
  auto& memory = bridge.memory;
  const cheat::HashWords h = cheat::fold(
      {views::global_word(memory, cheat::kHashA), views::global_word(memory, cheat::kHashB)}, {x, y});
  views::set_global_word(memory, cheat::kHashA, h.a);
  views::set_global_word(memory, cheat::kHashB, h.b);
}

// 0x4AF6B0 Cheat_Code
// One button a frame, the first pressed in the watched order. Answers 1 when
// the first word matched an effect's, whether or not the effect's further
// conditions held.
std::uint32_t BitKit::cheat_code(std::uint32_t flag) {
  auto& memory = bridge.memory;
  if (bridge.engine_value(kModeUsesNet) != 0) return 0;
  if (views::global_int(memory, kGameMode) == kEntryOffMode) return 0;
  const std::uint32_t* pressed = nullptr;
  for (const std::uint32_t& record : cheat::kButtonOrder) {
    if (views::global_byte(memory, kButtonRecords + kButtonRecordSize * record + kTrigger) != 0) {
      pressed = &record;
      break;
    }
  }
  if (pressed == nullptr) return 0;
  const cheat::WordPair pair = cheat::kButtonWords[*pressed];
  cheat_hash(pair.x, pair.y);

  const std::uint32_t hash_a = views::global_word(memory, cheat::kHashA);
  for (std::size_t i = 0; i < cheat::kCheatEffects.size(); ++i) {
    if (cheat::kExpected[i].a != hash_a) continue;
    const cheat::CheatEffect& e = cheat::kCheatEffects[i];
    if (conditions_hold(e, cheat::kExpected[i].b, views::global_word(memory, cheat::kHashB), flag)) {
      apply_cheat(e, flag);
    }
    return 1;
  }
  return 0;
}

void BitKit::apply_cheat(const cheat::CheatEffect& e, std::uint32_t flag) {
  auto& memory = bridge.memory;
  using cheat::Effect;
  switch (e.effect) {
    case Effect::toggle:
      bridge.engine(kToggleCheat, {e.value, 0});
      return;
    case Effect::toggle_with_flag:
      bridge.engine(kToggleCheat, {e.value, flag != 0 ? 1u : 0u});
      return;
    case Effect::cheat_mode:
      views::set_global_word(memory, kCheatModeWord, views::global_word(memory, kCheatModeWord) == e.value ? 0 : e.value);
      return;
    case Effect::flip_bit:
      views::set_global_word(memory, e.value, views::global_word(memory, e.value) ^ 1u);
      return;
    case Effect::cash_and_points: {
      const std::uint32_t character = bridge.engine_value(kCurrentCharacter, {kSkaterManager});
      const std::uint32_t career = bridge.engine_value(kFindByCharacter, {character});
      for (const std::uint32_t field : {kCareerCash, kCareerPoints}) {
        views::set_word_at(memory, career + field, views::word_at(memory, career + field) + e.value);
      }
      return;
    }
    case Effect::clear_game:
      if (views::global_int(memory, kGameMode) == kCareerMode) {
        bridge.engine(kClearGame, {bridge.engine_value(kSelectManagerSlot, {0})});
      }
      return;
    case Effect::clear_with_everyone:
      bridge.engine(kClearGameWithEveryone);
      return;
    case Effect::all_gaps:
      for (std::uint32_t i = 0; i < kGapWords; ++i) views::set_global_word(memory, kGapTable + 4 * i, 0xFFFFFFFFu);
      return;
    case Effect::all_characters:
      for (std::uint32_t c = 0; c < kCharacters; ++c) {
        const std::uint32_t record = kCharacterUnlocked + kCharacterRecordSize * c;
        views::set_global_word(memory, record, 1);
        views::set_global_word(memory, record + 4, views::global_word(memory, record + 4) & ~kLockBits);
      }
      return;
    case Effect::fatten:
      bridge.thiscall(kFatten, views::global_word(memory, kFirstSkater), {e.value, 0, 0});
      if (views::global_word(memory, kSecondSkater) != 0) {
        bridge.thiscall(kFatten, views::global_word(memory, kSecondSkater), {e.value, 0, 0});
      }
      return;
    case Effect::end_level: {
      bridge.engine(kSwitchOnEndLevel);
      for (const std::uint32_t word : kEndLevelWords) views::set_global_word(memory, word, 1);
      const std::uint32_t skater = views::global_word(memory, kFirstSkater);
      views::set_word_at(memory, skater + kSkaterRunScore, kEndLevelScore);
      views::set_word_at(memory, skater + kSkaterRunClock, 0);
      return;
    }
  }
}

}  // namespace plankrun::runtime::bitkit
