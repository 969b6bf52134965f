/*
 * Carries service calls to the attached host, or logs them when there is none. In live mode a call
 * leaves its name and result in a per-thread record, and value takes the result from there by
 * name, so value must follow its call on the same thread. In replay the record is not used: value
 * draws from the scripted queues instead. Calls by address follow the same two paths under a name
 * built from the address.
 */
#include "runtime/bridge/retail_services.h"

#include <cstdio>
#include <utility>

#include "platform/environment.h"
#include "runtime/bridge/address_names.h"
#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/faults.h"

namespace plankrun::runtime {

// Static as well as per thread: all RetailServices objects used on one thread share this record,
// and a later live call on any of them replaces it.
thread_local detail::PendingServiceCall RetailServices::pending_ __attribute__((tls_model("initial-exec")));
constinit thread_local bool RetailServices::pending_valid_ __attribute__((tls_model("initial-exec"))) = false;

namespace {

// Results of these names stay readable until the next call replaces them.
bool keeps_result(const std::string& name) { return name.compare(0, 6, "win32_") == 0; }

// PN_SERVICE_AUDIT, read once per process at the first unmatched value.
bool audit_enabled() {
  static const bool enabled = platform::get_env("PN_SERVICE_AUDIT").has_value();
  return enabled;
}

}  // namespace

void RetailServices::note(std::string name, std::vector<std::uint32_t> args, std::string text) {
  // The audit comes first because both branches below move the name away.
  audit_call(name, args.data(), args.size(), host == nullptr);
  if (host == nullptr) {
    calls.push_back(Call{std::move(name), std::move(args), std::move(text)});
    return;
  }
  const std::uint32_t result = host->call(name, args, text);
  pending_.name = std::move(name);
  pending_.result = result;
  pending_valid_ = true;
}

// Needs a host: both callers deal with the null case first. The pending record is left to them, as
// one stores the result and the other drops it.
std::uint32_t RetailServices::live_address_call(std::uint32_t address, CallWords words, const std::string& text,
                                                bool virtual_call) {
  if (call_audit_on()) [[unlikely]] {
    audit_call(address_service_name(address, virtual_call), words.data(), words.size(), /*replay=*/false);
  }
  return host->call_address(address, virtual_call, words, text);
}

void RetailServices::note_address(std::uint32_t address, CallWords words, const std::string& text, bool virtual_call) {
  if (host == nullptr) {
    // The mark is set before note, since note is what makes the audit call.
    if (virtual_call) mark_virtual_call();
    note(address_service_name(address, false), words.vector(), text);
    return;
  }
  const std::uint32_t result = live_address_call(address, words, text, virtual_call);
  pending_.name = address_service_name(address, virtual_call);
  pending_.result = result;
  pending_valid_ = true;
}

std::uint32_t RetailServices::call_address_named(std::uint32_t address, CallWords words, const std::string& text,
                                                 bool virtual_call, int fallback) {
  if (host == nullptr) {
    if (virtual_call) mark_virtual_call();
    // The logged name is also the key for the scripted values, so a virtual call in replay takes
    // its value from the queue of its "engine_" name.
    const std::string name = address_service_name(address, false);
    note(name, words.vector(), text);
    return value(name, fallback);
  }
  const std::uint32_t result = live_address_call(address, words, text, virtual_call);
  // This also discards a result that an earlier note left untaken on this thread.
  pending_valid_ = false;  // taken at once, as in call_address
  return result;
}

std::uint32_t RetailServices::value(const std::string& name, int fallback) {
  if (host == nullptr) {
    const auto found = scripted.find(name);
    if (found == scripted.end() || found->second.empty()) return static_cast<std::uint32_t>(fallback);
    // Scripted values are signed and come back as the same 32 bits: -1 returns 0xFFFFFFFF. A queue
    // that has run empty stays in the map and yields the fallback.
    const std::int32_t front = found->second.front();
    found->second.pop_front();
    return static_cast<std::uint32_t>(front);
  }
  // A name that does not match leaves the record in place, so its result can still be taken under
  // the right name.
  if (pending_valid_ && pending_.name == name) {
    if (!keeps_result(name)) pending_valid_ = false;
    return pending_.result;
  }
  if (!audit_enabled()) {
    throw ServiceFault("live service value '" + name + "' has no call before it (a replay-only scripted value)");
  }
  std::fprintf(stderr, "audit: live service value '%s' has no call before it\n", name.c_str());
  return static_cast<std::uint32_t>(fallback);
}

void RetailServices::rename_pending(std::string name) {
  // Result and flag stay as they are. Since value judges by the name it is given, a result renamed
  // to a "win32_" name becomes readable more than once.
  if (pending_valid_) pending_.name = std::move(name);
}

std::uint32_t RetailServices::query(const std::string& name, int fallback) {
  note(name, {}, {});
  return value(name, fallback);
}

// The answer is not taken here: in live mode it stays pending under "assert", in place of any
// earlier untaken result.
void RetailServices::assert_failed(std::uint32_t text_address) { note("assert", {text_address}, {}); }

}  // namespace plankrun::runtime
