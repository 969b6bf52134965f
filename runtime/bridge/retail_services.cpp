#include "runtime/bridge/retail_services.h"

#include <cstdio>
#include <utility>

#include "platform/environment.h"
#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/faults.h"

namespace plankrun::runtime {

thread_local detail::PendingServiceCall RetailServices::pending_ __attribute__((tls_model("initial-exec")));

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
  audit_call(name, args.data(), args.size());
  if (host == nullptr) {
    calls.push_back(Call{std::move(name), std::move(args), std::move(text)});
    return;
  }
  const std::uint32_t result = host->call(name, args, text);
  pending_.name = std::move(name);
  pending_.result = result;
  pending_.valid = true;
}

std::uint32_t RetailServices::value(const std::string& name, int fallback) {
  if (host == nullptr) {
    const auto found = scripted.find(name);
    if (found == scripted.end() || found->second.empty()) return static_cast<std::uint32_t>(fallback);
    const std::int32_t front = found->second.front();
    found->second.pop_front();
    return static_cast<std::uint32_t>(front);
  }
  if (pending_.valid && pending_.name == name) {
    if (!keeps_result(name)) pending_.valid = false;
    return pending_.result;
  }
  if (!audit_enabled()) {
    throw ServiceFault("live service value '" + name + "' has no call before it (a replay-only scripted value)");
  }
  std::fprintf(stderr, "audit: live service value '%s' has no call before it\n", name.c_str());
  return static_cast<std::uint32_t>(fallback);
}

void RetailServices::rename_pending(std::string name) {
  if (pending_.valid) pending_.name = std::move(name);
}

std::uint32_t RetailServices::query(const std::string& name, int fallback) {
  note(name, {}, {});
  return value(name, fallback);
}

void RetailServices::assert_failed(std::uint32_t text_address) { note("assert", {text_address}, {}); }

}  // namespace plankrun::runtime
