#pragma once
// The kits' only way to reach code they do not contain: a service call by
// name with argument words and a text, and afterwards the 32-bit value of
// that call by the same name.
//
// Live mode (a host attached): the host answers at once and its result waits
// in the calling thread's pending record until `value` takes it. Replay mode
// (no host): calls are only logged, and values come from `scripted`.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/call_words.h"
#include "runtime/bridge/service_host.h"

namespace plankrun::runtime {

namespace detail {

// The result of the calling thread's last live call (readable while the
// thread's pending flag is set).
struct PendingServiceCall {
  std::string name;
  std::uint32_t result = 0;
};

}  // namespace detail

// The text of a call that has none: one shared empty text, so that a call
// without a text builds none. (Not constinit: clang cannot evaluate the
// standard library's empty string at compile time; g++ initialises it so.)
inline const std::string kNoServiceText;

class RetailServices {
 public:
  // One call logged in replay mode.
  struct Call {
    std::string name;
    std::vector<std::uint32_t> args;
    std::string text;
  };

  std::vector<Call> calls;                                   // replay mode's log, in issue order
  std::map<std::string, std::deque<std::int32_t>> scripted;  // replay values per name, front first
  ServiceHost* host = nullptr;                               // null: replay mode

  // Issues a service call. Live mode: the host's answer becomes the pending
  // result only after the host returns (so nested calls cannot disturb it);
  // an exception leaves the pending record as it was. Replay mode: logged.
  void note(std::string name, std::vector<std::uint32_t> args, std::string text);

  // A call by retail address, as `note` under its service name: "engine_%08x",
  // or for a live virtual call (the object first) "vcall_%08x"; replay logs
  // a virtual call under its target's "engine_" name, marked virtual for the
  // audit. The name is built only where it is kept or printed (the replay
  // log, the pending result, the audit, a host that answers by name); the
  // words are copied only where they are kept.
  void note_address(std::uint32_t address, CallWords words, const std::string& text, bool virtual_call);

  // `note_address`, then `value` of the same name: the answer of a live host
  // straight away, the next scripted value (else `fallback`) in replay. A live
  // call with the audit off goes to the host with nothing built, or, found in
  // the host's direct calls, straight to its callee.
  std::uint32_t call_address(std::uint32_t address, CallWords words, const std::string& text, bool virtual_call,
                             int fallback) {
    if (host == nullptr || call_audit_on()) [[unlikely]] {
      return call_address_named(address, words, text, virtual_call, fallback);
    }
    const DirectCall* direct = host->direct_calls.find_open(address, words.size(), virtual_call);
    const std::uint32_t result = direct != nullptr ? direct->call(direct->entry, words.data())
                                                   : host->call_address(address, virtual_call, words, text);
    // The value is taken at once, as `value` of the same name takes it: what
    // the pending record then holds is never read.
    pending_valid_ = false;
    return result;
  }

  // The value of the last call of that name. Live mode: the pending result
  // when its name matches (used up, except for "win32_" names); otherwise
  // ServiceFault, or with PN_SERVICE_AUDIT set an audit line on standard error
  // and `fallback`. Replay mode: the next scripted value, else `fallback`.
  std::uint32_t value(const std::string& name, int fallback);

  // Gives the calling thread's pending result, when there is one, the name
  // `name`: a caller that forwarded a call under a service name of its own
  // choosing lets its callers take the result under another.
  void rename_pending(std::string name);

  // `note` with no words and no text, then `value`.
  std::uint32_t query(const std::string& name, int fallback);

  // A retail assertion failed: the service "assert" with the guest address of
  // the assertion text. The game goes on.
  void assert_failed(std::uint32_t text_address);

 private:
  // `call_address` in replay, or live with the audit on (which sees the name).
  std::uint32_t call_address_named(std::uint32_t address, CallWords words, const std::string& text, bool virtual_call,
                                   int fallback);
  // The live host's answer to a call by address, after the audit.
  std::uint32_t live_address_call(std::uint32_t address, CallWords words, const std::string& text, bool virtual_call);

  // Reached on every service call: the initial-exec model (one load from the
  // thread pointer) in the game library too, which is loaded at start-up.
  static thread_local detail::PendingServiceCall pending_ __attribute__((tls_model("initial-exec")));
  // Whether pending_ holds a result; constant-initialised, so that a call
  // inlined anywhere reaches it with no initialisation check.
  static constinit thread_local bool pending_valid_ __attribute__((tls_model("initial-exec")));
};

}  // namespace plankrun::runtime
