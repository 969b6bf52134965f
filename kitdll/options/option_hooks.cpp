/*
 * Applies the chosen options to the running game by writing its memory words through the arena.
 * One hooks object, built on first use, joins the option record, the display record, the challenge
 * and the quick start; the free functions pass the host's calls on to it. Values are written after
 * loading and again after an option reset, and many are checked once more on every poll because
 * the game may overwrite them. Most of the repeated writes first compare, so memory already right
 * is left alone.
 */
#include "kitdll/options/option_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kitdll/arena/guest_access.h"
#include "kitdll/options/option_words.h"
#include "kitdll/options/retail_globals.h"
#include "kitdll/records/standalone_scores.h"
#include "kitdll/records/standalone_stats.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

namespace {

using namespace globals;

constexpr std::uint32_t kFogFactor = 0x5485A0;        // f32
constexpr std::uint32_t kPcTextures = 0x549F24;       // byte
constexpr std::uint32_t kTrickTips = 0x55FCC0;
constexpr std::uint32_t kTrickTipsCopy = 0x56A46C;
constexpr std::uint32_t kMusicVolume = 0x55FB40;      // 0..12, then × 21, then a copy
constexpr std::uint32_t kMusicVolumeScaled = 0x52BE48;
constexpr std::uint32_t kMusicVolumeCopy = 0x56A2EC;
constexpr std::uint32_t kSoundVolume = 0x55FB3C;      // 0..12, then × 1365, then a copy
constexpr std::uint32_t kSoundVolumeScaled = 0x52BE44;
constexpr std::uint32_t kSoundVolumeCopy = 0x56A2E8;
constexpr std::uint32_t kFovWords[2] = {0x563A6C, 0x563A70};
constexpr std::uint32_t kLevelsOpen = 0x56A8E4;
constexpr std::uint32_t kCareerDeck = 52;
constexpr std::uint32_t kGameInitials = 0x55FC5C;     // 3 bytes and the byte after them
constexpr std::uint32_t kTrickCheckPolls = 60;

void write_volume(std::int32_t level, std::uint32_t word, std::uint32_t scaled, std::uint32_t copy,
                  std::uint32_t scale) {
  // A negative level means the game's own volume and writes nothing.
  if (level < 0) return;
  // Maps 0..10 onto the game's 0..12 with integer division: 5 gives 6, and 10 gives 12. The scaled
  // words for 12 are 252 for music and 16380 for sound.
  const auto v = static_cast<std::uint32_t>(level * 6 / 5);
  arena::store_word(word, v);
  arena::store_word(scaled, v * scale);
  arena::store_word(copy, v);
}

void store_byte_if_different(std::uint32_t address, std::uint8_t value) {
  if (arena::load_byte(address) != value) arena::store_byte(address, value);
}

// A number option of the challenge tests: its value when it is 0 or more, else -1.
std::int64_t test_number(const std::optional<std::string>& value) {
  if (!given(value)) return -1;
  char* end = nullptr;
  const long long number = std::strtoll(value->c_str(), &end, 10);
  // "12abc" gives 12, while "-3" and "abc" give -1, which stands for no test number.
  return end != value->c_str() && number >= 0 ? number : -1;
}

}  // namespace

std::int32_t fov_scale(const DisplayRecord& display, bool fov_fixed) {
  // Only modes wider than 640 and exactly 480 high are adjusted; -1 tells the caller to leave the
  // words alone.
  if (display.width < 641 || display.height != 480) return -1;
  if (fov_fixed) return 4096;
  // The scale shrinks with the square root of the widening: width 1280 gives 0.7071 * 4096,
  // rounded to 2896. A fixed view uses 4096, the value this formula would give at 640.
  return static_cast<std::int32_t>(std::lround(std::sqrt(640.0 / display.width) * 4096.0));
}

void rumble(const PnHalInput* input, std::uint32_t pad, std::uint32_t units, std::uint32_t motor,
            std::uint32_t strength) {
  // Only the low byte of the pad number counts, and only pad 0 is served.
  if (input == nullptr || input->rumble == nullptr || (pad & 0xFF) != 0) return;
  // Each unit adds 66 up to the cap: 10 units give 660, and 31 would give 2046 but are cut to
  // 2000.
  const std::uint32_t duration = std::min<std::uint32_t>(66 * (units & 0xFFFF), 2000);
  std::uint32_t low = 0;
  std::uint32_t high = 32767;
  if ((motor & 0xFF) != 0) {
    const std::uint32_t s = std::min<std::uint32_t>(strength & 0xFFFF, 255);
    // Strength 0 gives 12288 and 255 gives 12288 + 53247 = 65535, the largest 16-bit value, so the
    // cast below loses nothing. With motor 0 the strength is ignored and the fixed pair above is
    // used.
    low = 12288 + s * 53247 / 255;
    high = low / 2;
  }
  input->rumble(0, static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high), duration);
}

OptionHooks::OptionHooks(const GameOptions& options, runtime::HostOptions& host, const DisplayRecord& display,
                         const Environment& environment, ScoreSink sink)
    : options_(options),
      host_(host),
      display_(display),
      challenge_(options, host, sink, test_number(environment("PN_SPEED_RUN_TEST")),
                 test_number(environment("PN_COMPETITION_TEST"))),
      quick_(options, challenge_, environment("PN_SPEED_RUN_TEST").has_value()) {}

void OptionHooks::after_load() {
  apply_fog_and_textures();
  after_options_reset();
  // Sends the stored sizes again, for a draw kit that was not connected when they were first set.
  push_presentation();
}

void OptionHooks::after_options_reset() {
  if (options_.trick_tips >= 0) {
    arena::store_word(kTrickTips, static_cast<std::uint32_t>(options_.trick_tips));
    arena::store_word(kTrickTipsCopy, static_cast<std::uint32_t>(options_.trick_tips));
    log_line("options: trick tips %s\n", options_.trick_tips != 0 ? "on" : "off");
  }
  write_volume(options_.music_level, kMusicVolume, kMusicVolumeScaled, kMusicVolumeCopy, 21);
  write_volume(options_.sfx_level, kSoundVolume, kSoundVolumeScaled, kSoundVolumeCopy, 1365);
  // The reset puts the game's own controller options back (the game's
  // start-up runs it after the boot wrote the chosen ones, and a loaded save
  // brings its own): the chosen ones are written again.
  write_controller_options(options_);
}

void OptionHooks::after_input() {
  write_controller_options(options_);
  each_poll();
}

void OptionHooks::each_poll() {
  // Checked first, because std::exit does not return: the challenge, scores and stats are shut
  // down before it, and nothing else of this poll runs.
  if (host_.quit_requested) {
    log_line("options: quick start: quit to the launcher\n");
    challenge_.shutdown();
    scores_shutdown();
    stats_shutdown();
    std::exit(0);
  }
  const std::int32_t fov = fov_scale(display_, options_.fov_fixed);
  // Either word being wrong rewrites both, so the two stay equal.
  if (fov >= 0 && (arena::load_word(kFovWords[0]) != static_cast<std::uint32_t>(fov) ||
                   arena::load_word(kFovWords[1]) != static_cast<std::uint32_t>(fov))) {
    for (const std::uint32_t word : kFovWords) arena::store_word(word, static_cast<std::uint32_t>(fov));
  }
  apply_unlocks();
  // The copy follows the word's present value, not the option, so a change made during play is
  // kept.
  if (options_.trick_tips >= 0) arena::store_word(kTrickTipsCopy, arena::load_word(kTrickTips));
  scores_each_poll();
  stats_each_poll();
  // The counter rises only when all conditions before it hold, so it counts polls inside the
  // started level. The equality makes the trick check run once, on the 60th, and not on every poll
  // after it.
  if (options_.quick_tricks_valid && quick_.state().stage == 3 && quick_.state().level_started &&
      ++polls_in_level_ == static_cast<std::int32_t>(kTrickCheckPolls)) {
    check_trick_set(options_);
  }
  challenge_.each_poll();
  quick_.release_keys();
  // Repeated at the end of each poll, so a fog or texture value the game puts back does not last.
  apply_fog_and_textures();
}

void OptionHooks::before_bindings() {
  if (quick_.in_progress() && arena::load_word(kInputControlMode) != 0) quick_.enter_step();
}

void OptionHooks::apply_unlocks() {
  // Only a zero is replaced; any other value already there stands.
  if (options_.unlock_levels && arena::load_word(kLevelsOpen) == 0) arena::store_word(kLevelsOpen, 1);
  if (options_.unlock_skaters) {
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
      const std::uint32_t flags_word = kRosterFlags + kRosterBytes * c;
      const std::uint32_t available_word = kAvailability + kRosterBytes * c;
      const std::uint32_t flags = arena::load_word(flags_word);
      // Roster entries with none of these bits set are left as they are.
      if ((flags & 0x3C0) == 0) continue;
      // After the two stores this condition is false, so later polls write nothing until the game
      // changes the entry. Flags of 0x58, for example, become 0x40.
      if ((flags & 0x18) != 0 || arena::load_word(available_word) == 0) {
        arena::store_word(available_word, 1);
        arena::store_word(flags_word, flags & ~0x18u);
      }
    }
  }
  if (options_.unlock_cheats) {
    for (std::uint32_t k = 0; k < kCheatCount; ++k) {
      if (arena::load_byte(kCheatRecords + 4 * k) == 0) arena::store_byte(kCheatRecords + 4 * k, 1);
    }
  }
  if (options_.unlock_decks) {
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
      const std::uint32_t deck = career_record(c) + kCareerDeck;
      const std::uint32_t value = arena::load_word(deck);
      // Sets the low 20 bits and keeps the upper 12: 0x00300001 becomes 0x003FFFFF.
      if ((value & 0xFFFFF) != 0xFFFFF) arena::store_word(deck, value | 0xFFFFF);
    }
  }
  if (options_.initials_set) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const auto letter = static_cast<std::uint8_t>(options_.initials[i]);
      store_byte_if_different(kDefaultInitials + i, letter);
      store_byte_if_different(kGameInitials + i, letter);
    }
    // The byte after the three letters must be 0 to end the text.
    store_byte_if_different(kGameInitials + 3, 0);
  }
}

void OptionHooks::apply_fog_and_textures() {
  if (options_.fog > 0) {
    float stored = 0;
    arena::load(kFogFactor, &stored, sizeof stored);
    // The stored bits are a plain copy of the option, so the exact float comparison settles after
    // one write.
    if (stored != options_.fog) arena::store(kFogFactor, &options_.fog, sizeof options_.fog);
  }
  if (options_.psx_textures && arena::load_byte(kPcTextures) != 0) arena::store_byte(kPcTextures, 0);
}

OptionHooks& option_hooks() {
  // The first use also reads the game options if nothing has done so yet, so the host links must
  // be connected before any hook runs.
  static OptionHooks hooks(*game_options(), runtime::host_options(), *display(), process_environment(),
                           recorder_sink());
  return hooks;
}

Challenge& challenge() { return option_hooks().challenge(); }

void options_after_load() { option_hooks().after_load(); }
void options_after_options_reset() { option_hooks().after_options_reset(); }
void options_after_input() { option_hooks().after_input(); }
void options_each_poll() { option_hooks().each_poll(); }
void options_before_bindings() { option_hooks().before_bindings(); }
std::int32_t options_choose_skater(std::int32_t character, std::int32_t look) {
  return choose_skater(character, look);
}
bool options_watch_calls() { return option_hooks().quick().in_progress(); }
void challenge_shutdown() { option_hooks().challenge().shutdown(); }

bool options_watch_call(std::uint32_t address) {
  const QuickStart& quick = option_hooks().quick();
  // Reports whether the quick start may still watch calls each time the resolver asks, before this
  // address is answered.
  note_call_watcher(CallWatcher::kOptions, quick.may_watch_calls());
  return quick.watch_call(address);
}

bool options_before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                         LiveAddressMap live, std::uint32_t& result) {
  return option_hooks().quick().before_call(address, words, native, live, result);
}

void options_after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live) {
  option_hooks().quick().after_call(address, words, live);
}

void options_rumble(std::uint32_t pad, std::uint32_t units, std::uint32_t motor, std::uint32_t strength) {
  const auto input = host_links().platform_input;
  // Both the link and the pointer it returns may be null; rumble() treats a null input as nothing
  // to do.
  rumble(input != nullptr ? input() : nullptr, pad, units, motor, strength);
}

void options_rumble_stop() {
  const auto link = host_links().platform_input;
  const PnHalInput* input = link != nullptr ? link() : nullptr;
  if (input != nullptr && input->rumble != nullptr) input->rumble(0, 0, 0, 0);
}

void connect_option_hooks() {
  // Works on a copy of the present links and puts the whole set back, so links connected by others
  // survive.
  HostLinks links = host_links();
  links.options_after_load = &options_after_load;
  links.options_after_input = &options_after_input;
  links.options_rumble = &options_rumble;
  links.options_rumble_stop = &options_rumble_stop;
  links.scores_shutdown = &scores_shutdown;
  links.stats_shutdown = &stats_shutdown;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
