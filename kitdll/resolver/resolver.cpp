#include "kitdll/resolver/resolver.h"

#include <optional>
#include <utility>

#include "kitdll/natives/native_tables.h"
#include "kitdll/options/option_call_hooks.h"
#include "kitdll/resolver/call_audit.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/resolver/caller_control_word.h"
#include "kitdll/resolver/fitting_calls.h"
#include "kitdll/resolver/live_address.h"
#include "kitdll/resolver/music_level_scope.h"
#include "kitdll/resolver/native_adaptation.h"
#include "kitdll/resolver/native_lookup.h"
#include "kitdll/resolver/watch_log.h"
#include "kitdll/scenario/scenario_hooks.h"
#include "kitdll/seams/seam_dispatch.h"
#include "kitdll/session/session_overrides.h"
#include "platform/environment.h"
#include "runtime/bridge/address_names.h"
#include "runtime/bridge/faults.h"
#include "runtime/guest/hex_text.h"

namespace plankrun::kitdll {

namespace {

using Words = std::vector<std::uint32_t>;
using runtime::ServiceFault;

void translate(Words& words) {
  for (std::uint32_t& word : words) word = scenario_live_address(word);
}

std::uint32_t call_native(const NativeMatch& native, std::uint32_t address, Words words, const CallWhat& what,
                          bool virtual_call) {
  const CallTarget& target = native.target;
  adapt_native_words(words, target.code, target.stack_words, virtual_call);
  const std::size_t expected = native_word_count(target.code, target.stack_words);
  if (words.size() != expected) {
    throw ServiceFault(what.str() + ": reported with " + std::to_string(words.size()) + " arguments, the native " +
                       native.name + " (0x" + hex_address(address) + ") takes " + std::to_string(expected));
  }
  translate(words);
  const bool method = target.code == 2;
  const std::uint32_t object = method ? words[0] : 0;
  const std::uint32_t* stack = words.data() + (method ? 1 : 0);
  HandedControlWord control;
  return call_target(target, object, stack);
}

// The hooks that run before and after a call: the scenario's while one is
// active, else the watching option hooks.
template <typename Before, typename After>
std::uint32_t call_between(Before before, After after, std::uint32_t address, Words& words, const std::string& text,
                           const CallWhat& what, bool virtual_call) {
  std::uint32_t result = 0;
  if (before(address, words, running_native(), &scenario_live_address, result)) return result;
  result = resolve_and_call_raw(address, words, text, what, virtual_call);
  after(address, words, &scenario_live_address);
  return result;
}

std::uint32_t call_with_hooks(std::uint32_t address, Words& words, const std::string& text, const CallWhat& what,
                              bool virtual_call) {
  if (scenario_active()) {
    return call_between(&scenario_before_call, &scenario_after_call, address, words, text, what, virtual_call);
  }
  if (address == kCareerApplyLoadedSave || address == kOptionsInit) {
    const std::uint32_t result = resolve_and_call_raw(address, std::move(words), text, what, virtual_call);
    options_after_options_reset();
    return result;
  }
  if (options_watch_call(address)) {
    return call_between(&options_before_call, &options_after_call, address, words, text, what, virtual_call);
  }
  return resolve_and_call_raw(address, std::move(words), text, what, virtual_call);
}

// Whether the address has hooks of its own: the level loop's music scope,
// the option reset after the two option routines, the session's answers to
// the start-up media.
bool hooked_address(std::uint32_t address) {
  return address == kGameLevelLoop || address == kCareerApplyLoadedSave || address == kOptionsInit ||
         session_may_override(address);
}

// True when the scenario, the option hooks or the watch list want to see the
// call.
bool watched_call(std::uint32_t address) {
  return scenario_active() || options_watch_call(address) || watched(address);
}

// The calls that go straight to their natives: every native that takes its
// words without adaptation, at an address without hooks of its own; each
// call hands the caller's control word to the thunk it enters, and finds
// nothing through find_open while anything watches calls. Built when the
// library loads; a call made before then takes the full path.
FittingCalls g_fitting_calls;
const bool g_fitting_calls_built = [] {
  g_fitting_calls.build(kNatives, kNativeCount, &hooked_address,
                        call_mapped<&scenario_live_address, &hand_control_word_to_thunk>);
  g_fitting_calls.set_gate(&detail::g_call_watchers);
  start_call_audit();
  return true;
}();

// The native's answer over words that fit it, straight from its entry thunk:
// scratch words become their live addresses on the way, and the thunk takes
// the caller's control word.
[[gnu::always_inline]] inline std::uint32_t call_fitting(const FittingCall& call, const std::uint32_t* words) {
  return call.call(call.entry, words);
}

// The call to a native whose words fit it, when nothing watches calls; null
// otherwise. A virtual call fits only a method, whose words the full path
// leaves as they are.
[[gnu::always_inline]] inline const FittingCall* unwatched_fitting_call(std::uint32_t address, std::size_t count,
                                                                       bool virtual_call = false) {
  return g_fitting_calls.find_open(address, count, virtual_call);
}

}  // namespace

std::uint32_t call_unwatched_or(std::uint32_t address, const std::uint32_t* words, std::uint32_t count,
                                WordsCall otherwise) {
  if (words != nullptr || count == 0) {
    if (const FittingCall* call = unwatched_fitting_call(address, count)) return call_fitting(*call, words);
  }
  return otherwise(address, words, count);
}

std::uint32_t resolve_and_call_words(std::uint32_t address, const std::uint32_t* words, std::uint32_t count,
                                     const CallWhat& what) {
  const FittingCall* call = watched_call(address) ? nullptr : g_fitting_calls.find(address, count);
  if (call == nullptr) {
    static const std::string no_text;
    return resolve_and_call(address, Words(words, words + count), no_text, what, false);
  }
  return call_fitting(*call, words);
}

namespace {

// resolve_address_call's full path, out of line: the straight path then
// keeps no frame of its own and hands the words on with a jump.
[[gnu::noinline, gnu::cold]] std::uint32_t resolve_unfitting_address_call(std::uint32_t address,
                                                                         runtime::CallWords words,
                                                                         const std::string& text, bool virtual_call) {
  const CallWhat what =
      CallWhat::address_service(virtual_call ? runtime::kVcallNamePrefix : runtime::kEngineNamePrefix, address);
  return resolve_and_call(address, words.vector(), text, what, virtual_call);
}

}  // namespace

std::uint32_t resolve_address_call(std::uint32_t address, runtime::CallWords words, const std::string& text,
                                   bool virtual_call) {
  if (const FittingCall* call = unwatched_fitting_call(address, words.size(), virtual_call)) [[likely]] {
    return call_fitting(*call, words.data());
  }
  return resolve_unfitting_address_call(address, words, text, virtual_call);
}

std::uint32_t resolve_and_call(std::uint32_t address, Words words, const std::string& text, const CallWhat& what,
                               bool virtual_call) {
  if (const FittingCall* call = unwatched_fitting_call(address, words.size(), virtual_call)) {
    return call_fitting(*call, words.data());
  }
  if (address == kGameLevelLoop) {
    MusicLevelScope level_running;
    return call_with_hooks(address, words, text, what, virtual_call);
  }
  return call_with_hooks(address, words, text, what, virtual_call);
}

std::uint32_t resolve_and_call_raw(std::uint32_t address, Words words, const std::string& text, const CallWhat& what,
                                   bool virtual_call) {
  log_watched_call(address, words);

  std::uint32_t result = 0;
  const bool second_word_set = words.size() >= 2 && (words[1] & 0xFF) != 0;
  if (session_overrides(address, second_word_set, result)) return result;

  if (const std::optional<NativeMatch> native = lookup_native(address)) {
    return call_native(*native, address, std::move(words), what, virtual_call);
  }

  translate(words);
  if (call_seam(address, words, text, result)) return result;

  if (const std::optional<std::uint32_t> target = jump_thunk_target(address)) {
    return resolve_and_call(*target, std::move(words), text, what, virtual_call);
  }

  throw ServiceFault(what.str() + ": 0x" + hex_address(address) +
                     " is neither a native nor a seam with an implementation");
}

const runtime::DirectCalls& direct_calls() { return g_fitting_calls; }

std::uint32_t call_native_or_seam(std::uint32_t address, const Words& words) {
  static const std::string no_text;
  return resolve_and_call(address, words, no_text, CallWhat::origin(CallWhat::kSeam), false);
}

bool lenient() {
  static const bool on = platform::get_env("PN_RESOLVER_LENIENT").has_value();
  return on;
}

std::string hex_address(std::uint32_t address) { return runtime::guest::hex(address); }

}  // namespace plankrun::kitdll
