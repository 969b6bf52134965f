// The seventeen cheats: unlocking, switching with their side effects, the
// state the game acts on, and the characters that cheats unlock.

#include <array>

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

// The cheats the rules act on.
constexpr std::uint32_t kWideCheat = 4, kTimeCheat = 7, kValueCheat = 8, kThinCheat = 11, kDiscoCheat = 15,
                        kMirrorCheat = 16;
// get_cheat reports this for cheat 8 wherever it overrides the stored states.
constexpr std::uint8_t kValueCheatNetwork = 100;
constexpr std::int32_t kNetworkGameMode = 7;

// Side-effect words.
constexpr std::uint32_t kWideWord = 0x56A890, kTimeWord = 0x56B7F4, kDiscoWord = 0x56DB8C, kMirrorWord = 0x56A88C,
                        kCheat3Word = 0x56A8EC, kCheat9Word = 0x56437C;

// Character flags.
constexpr std::uint32_t kLockedFlags = 0x8 | 0x10;
constexpr std::uint32_t kSizeExempt = 0x100;
// The position in the array is the cheat number, so reordering the masks would change which
// characters each cheat unlocks.
constexpr std::array<std::uint32_t, 3> kCharacterCheatMasks = {0x200, 0x100, 0x40};  // cheats 0, 1, 2
constexpr std::uint32_t kUnlockFlagMask = 0x80;  // unlocked by bit 2 of the unlock flag word

constexpr std::int32_t kWideFactor = 2900, kNormalFactor = 4096;
// The cast keeps the bits of -120 (0xFFFFFF88), so the negative step fits among the unsigned
// arguments of the effect note.
constexpr std::uint32_t kSizeStep = static_cast<std::uint32_t>(-120);

// Where each cheat's name text address is kept.
constexpr std::array<std::uint32_t, kCheatCount> kCheatNames = {
    0x52E3E4, 0x52E3E8, 0x52E3EC, 0x52E98C, 0x52E3C0, 0x52E3A4, 0x52E3A8, 0x52E3AC, 0x52E3B0,
    0x52E3B4, 0x52E3B8, 0x52E3BC, 0x52E3C4, 0x52E3C8, 0x52E3D8, 0x52E3DC, 0x52E3E0};
constexpr std::uint32_t kFallbackName = 0x5253EC;

// Retail assertion texts.
constexpr std::uint32_t kCheatRange = 0x5253D4;
constexpr std::uint32_t kNameRange = 0x5253F0;
constexpr std::uint32_t kBlankAssertion = 0x55FE10;

constexpr std::uint32_t cheat_record(std::uint32_t cheat) { return kCheats + 4 * cheat; }

}  // namespace

// Marks the cheat unlocked and records the character it was unlocked with. It leaves the on/off
// state alone, which is set_cheat's job.
void Career::unlock_cheat(std::uint32_t cheat, std::int32_t c) {
  put<std::uint8_t>(cheat_record(cheat) + kCheatUnlocked, 1);
  // A custom skater stands for the first of the run of custom characters it is in.
  const auto custom = [this](std::int32_t i) {
    return (get<std::uint32_t>(character_flags(static_cast<std::uint32_t>(i))) & kCustomSkaterFlag) != 0;
  };
  // The walk stops at index 0 or at the first character without the flag. With the flag on 20, 21
  // and 22, c = 22 steps down to 20 and stops because 19 lacks it.
  if (custom(c)) {
    while (c > 0 && custom(c - 1)) --c;
  }
  put<std::uint8_t>(cheat_record(cheat) + kCheatCharacter, static_cast<std::uint8_t>(c));
  // The size test guards the array index: cheats 0 to 2 also unlock characters, and higher ones
  // end here.
  if (cheat < kCharacterCheatMasks.size()) unlock_character(kCharacterCheatMasks[cheat]);
}

bool Career::cheat_unlocked(std::uint32_t cheat) { return get<std::uint8_t>(cheat_record(cheat) + kCheatUnlocked) != 0; }

// The stored state as set_cheat left it, without the override that get_cheat applies.
std::uint8_t Career::cheat_state(std::uint32_t cheat) { return get<std::uint8_t>(cheat_record(cheat) + kCheatState); }

// The state the game should act on. When the query answers nonzero or the mode is the network one,
// stored states are ignored but not cleared, so they count again afterwards.
std::uint8_t Career::get_cheat(std::uint32_t cheat) {
  check(cheat <= 16, kCheatRange);
  if (bridge.services.query("pack_new_free", 0) != 0 || game_mode() == kNetworkGameMode) {
    return cheat == kValueCheat ? kValueCheatNetwork : 0;
  }
  return cheat_state(cheat);
}

// The size effect on each present player, after setting its three size
// factors when `factor` is not 0; with `spare_exempt` the characters exempt
// from the size change are left out.
void Career::size_players(std::uint32_t flag, std::uint32_t kind, std::int32_t factor, bool spare_exempt) {
  // Each word holds the address of a skater record, and 0 means that player is absent.
  for (std::uint32_t word : {kPlayerOne, kPlayerTwo}) {
    const std::uint32_t skater = get<std::uint32_t>(word);
    if (skater == 0) continue;
    if (spare_exempt) {
      const std::uint32_t c = get<std::uint32_t>(skater + kSkaterCharacter);
      // Skipping before the writes means an exempt character keeps its factors and gets no effect
      // note.
      if ((get<std::uint32_t>(character_flags(c)) & kSizeExempt) != 0) continue;
    }
    if (factor != 0) {
      for (std::uint32_t i = 0; i < 3; ++i) {
        put<std::int16_t>(skater + kSkaterSizeFactors + 2 * i, static_cast<std::int16_t>(factor));
      }
    }
    // The flag is 0 when a size cheat goes on and 1 when it goes off; the kind is 1 for cheat 4
    // and 2 for cheat 11.
    bridge.services.note("cheat_effect", {skater, kSizeStep, flag, kind}, {});
  }
}

// Stores the state, then runs the side effects of the change. Cheats 4 and 11 exclude each other:
// switching one on first calls back here with state 0 for the other. That inner call takes the
// switch-off half, which never calls back, so the recursion is one level deep.
void Career::set_cheat(std::uint32_t cheat, std::uint8_t state, bool apply) {
  const std::uint32_t address = cheat_record(cheat) + kCheatState;
  const std::int8_t old = get<std::int8_t>(address);
  put<std::uint8_t>(address, state);
  // Storing the same value again has no side effects. A change between two nonzero values, such as
  // 1 to 2, does run the switch-on half again.
  if (static_cast<std::int8_t>(state) == old) return;
  if (state != 0) {
    switch (cheat) {
      case kWideCheat:
        // The other size cheat must go off before this one's effect is noted, or its switch-off
        // note would come last.
        if (get_cheat(kThinCheat) != 0) set_cheat(kThinCheat, 0, apply);
        put<std::uint32_t>(kWideWord, 1);
        if (apply) size_players(0, 1, kWideFactor, true);
        break;
      case kTimeCheat: put<std::uint32_t>(kTimeWord, 10); break;
      case kThinCheat:
        if (get_cheat(kWideCheat) != 0) set_cheat(kWideCheat, 0, apply);
        // A factor of 0 leaves the three size factors untouched, so this cheat sends only the
        // effect note.
        if (apply) size_players(0, 2, 0, false);
        break;
      case kDiscoCheat:
        put<std::uint32_t>(kDiscoWord, 1);
        if (apply) bridge.services.note("disco_start", {}, {});
        break;
      case kMirrorCheat: put<std::uint32_t>(kMirrorWord, 1); break;
      default: break;
    }
    return;
  }
  switch (cheat) {
    // Cheats 3 and 9 have a side effect only here: their words are cleared on switch-off, while
    // switching on just stores the state.
    case 3: put<std::uint32_t>(kCheat3Word, 0); break;
    case kWideCheat:
      put<std::uint32_t>(kWideWord, 0);
      // Exempt characters are included this time, so every present skater ends with factors of
      // 4096.
      if (apply) size_players(1, 1, kNormalFactor, false);
      break;
    case kTimeCheat: put<std::uint32_t>(kTimeWord, 0); break;
    case 9: put<std::uint32_t>(kCheat9Word, 0); break;
    case kThinCheat:
      if (apply) size_players(1, 2, 0, false);
      break;
    case kDiscoCheat: put<std::uint32_t>(kDiscoWord, 0); break;
    case kMirrorCheat: put<std::uint32_t>(kMirrorWord, 0); break;
    default: break;
  }
}

// Works from the stored state, so any nonzero value toggles to 0, and 0 becomes 1.
void Career::toggle_cheat(std::uint32_t cheat, bool apply) { set_cheat(cheat, cheat_state(cheat) == 0 ? 1 : 0, apply); }

// Picks the cheat that goes with the character in kUnlockCharacter. The first matching test wins,
// so flags of 0x140 give 14, not 16, and the flag tests come before the test for character 0.
std::int32_t Career::new_cheat() {
  const std::uint32_t c = get<std::uint32_t>(kUnlockCharacter);
  const std::uint32_t flags = get<std::uint32_t>(character_flags(c));
  std::int32_t cheat;
  if ((flags & 0x40) != 0) {
    cheat = 14;
  } else if ((flags & 0x80) != 0) {
    cheat = 15;
  } else if ((flags & 0x100) != 0) {
    cheat = 16;
  } else if (c == 0) {
    cheat = 0;
  } else if ((flags & kCustomSkaterFlag) != 0) {
    cheat = 1;
  } else {
    // The first cheat still locked from 2 on; the last when all are unlocked.
    cheat = 2;
    while (cheat < kCheatCount - 1 && cheat_unlocked(static_cast<std::uint32_t>(cheat))) ++cheat;
  }
  // For the search above, this trips only when cheats 2 to 16 are all unlocked, since it then
  // stops on 16 without testing it.
  check(!cheat_unlocked(static_cast<std::uint32_t>(cheat)), kBlankAssertion);
  return cheat;
}

std::int32_t Career::count_unlocked_cheats() {
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < kCheatCount; ++i) count += cheat_unlocked(i) ? 1 : 0;
  return count;
}

// The table gives the address of a word, and that word holds the address of the text, hence the
// extra read.
std::uint32_t Career::cheat_name(std::int32_t cheat) {
  if (cheat < 0 || cheat >= kCheatCount) {
    bridge.services.assert_failed(kNameRange);
    return kFallbackName;
  }
  return get<std::uint32_t>(kCheatNames[static_cast<std::size_t>(cheat)]);
}

// Numbers outside the cheat range are not rejected and come out as type 1.
std::int32_t Career::cheat_type(std::int32_t cheat) {
  if (cheat >= 0 && cheat <= 2) return 0;
  return cheat == static_cast<std::int32_t>(kValueCheat) ? 2 : 1;
}

// Unlocks every character that has at least one bit of the mask. With mask 0x200, flags of 0x218
// become 0x200. Repeating the call changes nothing more.
void Career::unlock_character(std::uint32_t mask) {
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const std::uint32_t flags = get<std::uint32_t>(character_flags(c));
    if ((flags & mask) == 0) continue;
    put<std::uint32_t>(character_unlocked(c), 1);
    put<std::uint32_t>(character_flags(c), flags & ~kLockedFlags);
  }
}

// The first character matching the mask decides for the whole group. For mask 0x200 the answer
// comes from flag 0x8 rather than from the unlocked word.
bool Career::character_is_unlocked(std::uint32_t mask) {
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const std::uint32_t flags = get<std::uint32_t>(character_flags(c));
    if ((flags & mask) == 0) continue;
    if ((mask & 0x200) != 0) return (flags & 0x8) == 0;
    return get<std::uint32_t>(character_unlocked(c)) != 0;
  }
  bridge.services.assert_failed(kBlankAssertion);
  return false;
}

// Rebuilds the character unlocks from the stored cheat records and the unlock flag word. It can be
// run repeatedly, because unlock_character only sets the same values again.
void Career::apply_cheats() {
  for (std::uint32_t cheat = 0; cheat < kCharacterCheatMasks.size(); ++cheat) {
    if (cheat_unlocked(cheat)) unlock_character(kCharacterCheatMasks[cheat]);
  }
  if ((get<std::uint32_t>(kUnlockFlags) & 0x4) != 0) unlock_character(kUnlockFlagMask);
}

}  // namespace plankrun::runtime::career
