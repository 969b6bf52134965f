#pragma once
// The cheat entry's own numbers: the word pair each watched button folds into
// the two rolling hash words, the hash's rotations and multiplier, and the
// 35 effects, each bound to a button sequence whose expected hash words are
// computed here at compile time. A sequence is entered right after the hash
// words were reset (both to 0, as the main menu does) while the entry is
// polled, one button a frame.
//
// A sequence is written as the record numbers of its buttons in the first pad
// record, one hexadecimal digit each: 0, 1, 2 and 3 are the four face buttons
// (3 is the cross), 8 and 9 left and right, a and b records 10 and 11.

#include <array>
#include <cstdint>
#include <string_view>

namespace plankrun::runtime::bitkit::cheat {

inline constexpr std::uint32_t kHashA = 0x56C574;
inline constexpr std::uint32_t kHashB = 0x56C578;
inline constexpr std::uint32_t kStartA = 0, kStartB = 0;

// The watched button records, in the order their trigger bytes are looked at.
inline constexpr std::array<std::uint32_t, 8> kButtonOrder{10, 9, 11, 8, 0, 2, 3, 1};

struct WordPair {
  std::uint32_t x, y;
};

// The pair of each button record (records 4 to 7 are not watched).
inline constexpr std::array<WordPair, 12> kButtonWords{{{0x6B43A9E5u, 0x1F0C3D27u},
                                                        {0xC2B2AE35u, 0x5A4E8B91u},
                                                        {0x27D4EB2Fu, 0x8E1C2F63u},
                                                        {0x165667B1u, 0xD3A7F04Bu},
                                                        {0, 0},
                                                        {0, 0},
                                                        {0, 0},
                                                        {0, 0},
                                                        {0x85EBCA77u, 0x3C6EF372u},
                                                        {0x9E3779B9u, 0xB5297A4Du},
                                                        {0x68E31DA4u, 0x1B873593u},
                                                        {0xF1357AEAu, 0x7FEB352Du}}};

inline constexpr std::uint32_t kRotateA = 13, kMultiplier = 0x2C1B3C6Du, kShiftB = 11, kRotateB = 7;

constexpr std::uint32_t rotate_left(std::uint32_t v, std::uint32_t n) { return v << n | v >> (32 - n); }

struct HashWords {
  std::uint32_t a, b;
};

// One button's pair folded into the hash words.
constexpr HashWords fold(HashWords h, WordPair pair) {
  const std::uint32_t a = rotate_left(h.a ^ pair.x, kRotateA) * kMultiplier;
  const std::uint32_t b = rotate_left(pair.y ^ h.b ^ (a >> kShiftB), kRotateB);
  return {a, b};
}

constexpr std::uint32_t record_of(char digit) {
  return digit >= '0' && digit <= '9' ? static_cast<std::uint32_t>(digit - '0')
                                      : static_cast<std::uint32_t>(digit - 'a' + 10);
}

// The hash words after entering the sequence from the reset values.
constexpr HashWords hash_of(std::string_view sequence) {
  HashWords h{kStartA, kStartB};
  for (const char digit : sequence) h = fold(h, kButtonWords[record_of(digit)]);
  return h;
}

enum class Effect {
  toggle,               // Career_ToggleCheat(value, 0)
  toggle_with_flag,     // Career_ToggleCheat(value, flag != 0)
  cheat_mode,           // the cheat-mode word becomes value, or 0 when it holds value
  flip_bit,             // bit 0 of the guest word at value flips
  cash_and_points,      // the current character's cash and points rise by 5000
  clear_game,           // in a career game, the first player's character's career cleared
  clear_with_everyone,  // the career cleared with every character
  all_gaps,             // every gap found
  all_characters,       // every character unlocked
  fatten,               // both players' skaters fattened to value
  end_level,            // the run ends at once
};

// Further conditions: the second hash word, and the flag argument.
enum class Flag { any, set, clear };

struct CheatEffect {
  std::string_view sequence;
  Effect effect;
  std::uint32_t value;
  bool needs_b;
  Flag flag;
};

inline constexpr std::array<CheatEffect, 35> kCheatEffects{{
    {"a9b80231", Effect::toggle, 5, false, Flag::any},
    {"aa99bb88", Effect::toggle, 6, false, Flag::any},
    {"01230123", Effect::toggle, 7, false, Flag::any},
    {"89ab89ab", Effect::toggle, 9, false, Flag::any},
    {"ba98ba98", Effect::toggle, 10, false, Flag::any},
    {"32103210", Effect::toggle, 12, false, Flag::any},
    {"a0a0b1b1", Effect::toggle, 13, false, Flag::any},
    {"98983232", Effect::toggle, 14, false, Flag::any},
    {"0a1b2839", Effect::toggle, 15, false, Flag::any},
    {"a8a8a8a8", Effect::toggle_with_flag, 4, false, Flag::any},
    {"b9b9b9b9", Effect::toggle_with_flag, 11, false, Flag::any},
    {"3a3b3839", Effect::toggle_with_flag, 3, true, Flag::any},
    {"00aa11bb", Effect::toggle, 16, true, Flag::any},
    {"22882299", Effect::cheat_mode, 5, false, Flag::any},
    {"aab00b33", Effect::cheat_mode, 6, false, Flag::any},
    {"1a2b3a0b", Effect::cheat_mode, 7, false, Flag::any},
    {"88990011", Effect::cheat_mode, 8, false, Flag::any},
    {"9a9b9a9b", Effect::cheat_mode, 9, false, Flag::any},
    {"03120312", Effect::cheat_mode, 13, false, Flag::any},
    {"a1a2a3a0", Effect::flip_bit, 0x533FA0, false, Flag::any},
    {"b1b2b3b0", Effect::flip_bit, 0x56A86C, false, Flag::any},
    {"81828380", Effect::flip_bit, 0x56A904, false, Flag::any},
    {"91929390", Effect::flip_bit, 0x56A948, false, Flag::any},
    {"0a0b0809", Effect::flip_bit, 0x56B7F0, true, Flag::any},
    {"1a1b1819", Effect::flip_bit, 0x56A8E4, true, Flag::any},
    {"2a2b2829", Effect::flip_bit, 0x56B7EC, true, Flag::any},
    {"3a3b3a3b", Effect::flip_bit, 0x56B760, true, Flag::any},
    {"ab01ab23", Effect::cash_and_points, 5000, false, Flag::any},
    {"bbbb0000", Effect::clear_game, 0, true, Flag::any},
    {"bbbb1111", Effect::clear_with_everyone, 0, true, Flag::any},
    {"8a9b8a9b", Effect::all_gaps, 0, true, Flag::any},
    {"a9a9b8b8", Effect::all_characters, 0, true, Flag::clear},
    {"aaaa3333", Effect::fatten, 150, true, Flag::set},
    {"bbbb3333", Effect::fatten, 67, true, Flag::set},
    {"98ab0123", Effect::end_level, 0, false, Flag::set},
}};

// The hash words each effect expects, in the order of the effects.
inline constexpr std::array<HashWords, kCheatEffects.size()> kExpected = [] {
  std::array<HashWords, kCheatEffects.size()> expected{};
  for (std::size_t i = 0; i < kCheatEffects.size(); ++i) expected[i] = hash_of(kCheatEffects[i].sequence);
  return expected;
}();

// Every sequence uses watched buttons only, and no two effects, nor any
// state a sequence passes through on its way, share an expected first word.
constexpr bool sequences_are_sound() {
  for (const CheatEffect& e : kCheatEffects) {
    for (const char digit : e.sequence) {
      const std::uint32_t record = record_of(digit);
      bool watched = false;
      for (const std::uint32_t r : kButtonOrder) watched = watched || r == record;
      if (!watched) return false;
    }
  }
  std::array<std::uint32_t, kCheatEffects.size()> expected{};
  for (std::size_t i = 0; i < kCheatEffects.size(); ++i) expected[i] = hash_of(kCheatEffects[i].sequence).a;
  for (std::size_t i = 0; i < kCheatEffects.size(); ++i) {
    const std::string_view sequence = kCheatEffects[i].sequence;
    HashWords h{kStartA, kStartB};
    for (std::size_t n = 1; n <= sequence.size(); ++n) {
      h = fold(h, kButtonWords[record_of(sequence[n - 1])]);
      for (std::size_t j = 0; j < expected.size(); ++j) {
        const bool own_end = j == i && n == sequence.size();
        if (!own_end && h.a == expected[j]) return false;
      }
    }
  }
  return true;
}
static_assert(sequences_are_sound());

}  // namespace plankrun::runtime::bitkit::cheat
