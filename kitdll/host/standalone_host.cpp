/*
 * Answers service calls by name or by address, sending each to a host routine or to the resolver.
 * A named call passes through call, which traces it and, in lenient mode, turns a ServiceFault
 * into a logged 0, and then resolve, which tries the possible handlers in a fixed order. Calls by
 * address skip the name unless tracing or lenient mode is on, a choice made at the first such call
 * and kept in address_calls_. The sets traced_ and reported_ keep repeated log lines out.
 */
#include "kitdll/host/standalone_host.h"

#include <optional>
#include <string_view>
#include <utility>

#include "kitdll/attach/library_state.h"
#include "kitdll/attach/mapped_probe.h"
#include "kitdll/files/guest_streams.h"
#include "kitdll/host/clock_wait.h"
#include "kitdll/host/service_names.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/movie/movie_service.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/live_address.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/surfaces/standalone_surfaces.h"
#include "platform/environment.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

using Words = std::vector<std::uint32_t>;

// The variable is read once, at the first call, so a later change has no effect in this process.
bool tracing() {
  static const bool on = platform::get_env("PN_RESOLVER_TRACE").has_value();
  return on;
}

// The text services: the text goes to the text scratch and its address joins
// the words (and for "font_draw" a further 0).
void place_text(const std::string& name, const std::string& text, Words& words) {
  // The added count depends on the caller's own word count, so it is taken before anything is
  // appended. A "font_draw" with three words leaves with five: the three, the text's address and a
  // 0.
  const std::size_t added = text_service_added_words(name, words.size());
  if (added == 0) return;
  // Longer text is cut at the limit, and the NUL comes on top of it. Every placement writes to the
  // same address, so a text lasts only until the next one is placed.
  std::string placed = text.substr(0, kTextScratchLimit);
  placed.push_back('\0');
  g_memory.write(kTextScratch, placed.data(), placed.size());
  words.push_back(kTextScratch);
  if (added == 2) words.push_back(0);
}

std::string in_native() {
  return running_native() != nullptr ? std::string(" (in ") + running_native() + ")" : std::string();
}

}  // namespace

std::uint32_t StandaloneHost::call(const std::string& name, const Words& args, const std::string& text) {
  if (tracing()) trace_once(name, "resolve: " + name + in_native());
  // Outside lenient mode a fault goes on to the caller. In lenient mode only ServiceFault is
  // caught; other exceptions still pass through.
  if (!lenient()) return resolve(name, args, text);
  try {
    return resolve(name, args, text);
  } catch (const runtime::ServiceFault& fault) {
    report_unresolved(name, args, fault.what());
    return 0;
  }
}

std::uint32_t StandaloneHost::call_address(std::uint32_t address, bool virtual_call, runtime::CallWords words,
                                          const std::string& text) {
  // Once the choice is by_number this test fails and the call goes straight to the resolver; the
  // first call and all by-name calls take the slower branch.
  if (address_calls_ != AddressCalls::by_number) [[unlikely]] {
    return call_address_first_or_named(address, virtual_call, words, text);
  }
  return resolve_address_call(address, words, text, virtual_call);
}

std::uint32_t StandaloneHost::call_address_first_or_named(std::uint32_t address, bool virtual_call,
                                                         runtime::CallWords words, const std::string& text) {
  if (address_calls_ == AddressCalls::unknown) {
    // Tracing and the lenient catch both sit in call, so either of them selects the route by name.
    // The choice is not looked at again for this host object.
    address_calls_ = tracing() || lenient() ? AddressCalls::by_name : AddressCalls::by_number;
    // By number, a call that fits its native is only found and made: the
    // kits make it themselves from here on.
    if (address_calls_ == AddressCalls::by_number) direct_calls = kitdll::direct_calls();
  }
  if (address_calls_ == AddressCalls::by_name) return ServiceHost::call_address(address, virtual_call, words, text);
  return resolve_address_call(address, words, text, virtual_call);
}

// The first handler that accepts the name wins, so the order of the tests matters. The words come
// by value because placed text and prepended words change them, while call still needs the
// caller's own words for its report.
std::uint32_t StandaloneHost::resolve(const std::string& name, Words words, const std::string& text) {
  place_text(name, text, words);
  const CallWhat what = CallWhat::service(name);

  std::uint32_t result = 0;
  if (name.starts_with("win32_")) {
    // The movie service gets a translated copy. If it declines the call, the later handlers still
    // see the words as they were given.
    Words live = words;
    for (std::uint32_t& word : live) word = scenario_live_address(word);
    if (call_movie_service(name, live, result)) return result;
  }
  if (surfaces::call_surface_service(g_memory, name, words, result)) return result;
  // The rename of the retail C runtime has no retail address: the host answers it by name.
  if (name == "crt_rename") return seams::crt_rename(words, text);
  // The frame pacing of the screens with a loop of their own has no retail address either.
  if (name == "clock_wait") return clock_wait();

  if (const auto address = address_after(name, kEnginePrefix)) {
    return resolve_and_call(*address, std::move(words), text, what, false);
  }
  if (const auto address = address_after(name, kVcallPrefix)) {
    return resolve_and_call(*address, std::move(words), text, what, true);
  }
  // Without an object word there is no virtual table to read, so such a call falls through to the
  // two address tables.
  if (const VirtualService* service = find_virtual_service(name); service != nullptr && !words.empty()) {
    return call_virtual(name, service->slot, std::move(words), text);
  }
  if (const LiveCall* live = find_live_call(name)) {
    // The row's fixed words go in front of the caller's: with a count of 1 and a value of 0, the
    // words (a, b) become (0, a, b).
    words.insert(words.begin(), live->prepend_count, live->prepend_value);
    return resolve_and_call(live->address, std::move(words), text, what, false);
  }
  if (const ServiceAddress* service = find_service(name)) {
    return resolve_and_call(service->address, std::move(words), text, what, false);
  }
  throw runtime::ServiceFault("service '" + name +
                              "' has no address (not in services.live_calls, no probe stub names it)");
}

std::uint32_t StandaloneHost::call_virtual(const std::string& name, std::uint32_t slot, Words words,
                                           const std::string& text) {
  // The object's first word is its virtual table, and entries are 4 bytes wide, so slot 3 is read
  // at table + 12. Both reads happen at each call, so the target follows the object passed.
  const std::uint32_t table = mapped_word_or_fault(words[0]);
  const std::uint32_t target = mapped_word_or_fault(table + 4 * slot);
  if (tracing()) {
    // The whole line serves as the key, so one service name is logged again for each new target or
    // table.
    const std::string line =
        "resolve: " + name + " -> 0x" + hex_address(target) + " (vtable 0x" + hex_address(table) + ")";
    trace_once(line, line);
  }
  return resolve_and_call(target, std::move(words), text, CallWhat::service(name), true);
}

void StandaloneHost::trace_once(const std::string& key, const std::string& line) {
  // The insertion reports whether the key is new, so the line is logged only the first time.
  if (traced_.insert(key).second) host_log(line);
}

void StandaloneHost::report_unresolved(const std::string& name, const Words& args, const std::string& fault) {
  // Keyed by the fault text alone: the same fault from another native or object is not logged
  // again, and the context shown is that of the first.
  if (!reported_.insert(fault).second) return;
  std::string context;
  if (running_native() != nullptr) context = std::string(" (in ") + running_native();
  if (name.starts_with("vcall_") && !args.empty()) {
    const auto table = mapped_word(args[0]);
    // Whichever part comes first opens the bracket and later parts follow a comma, so the single
    // closing bracket below fits every combination. A table word that can't be read shows as
    // question marks.
    context += context.empty() ? " (" : ", ";
    context += "object " + hex_address(args[0]) + ", vtable " + (table ? hex_address(*table) : "????????");
  }
  if (!context.empty()) context += ")";
  host_log("unresolved: " + fault + context);
}

}  // namespace plankrun::kitdll
