#pragma once
// The call audit's one check on the call path: every call a kit issues by
// service name (a call by retail address, a virtual call, a named service) is
// handed here with its words before it goes out, whether a host answers it or
// replay logs it and answers by script. The library that holds the natives
// table installs the checker that compares the words with the callee's row;
// until then, and whenever the audit is off, the check is one predictable
// branch on a flag.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plankrun::runtime {

// One call as its caller issued it.
struct AuditedCall {
  std::string_view name;        // the service name ("engine_%08x", "vcall_%08x" or a named service)
  const std::uint32_t* words;   // the caller's words (object first for a method or a virtual call)
  std::size_t count;
  bool virtual_call;            // a call through the object's virtual table (its first word is the object)
  bool replay;                  // logged and answered by script: no service host runs it
};

using CallChecker = void (*)(const AuditedCall& call);

namespace detail {
extern constinit CallChecker g_call_checker;
extern constinit thread_local bool t_virtual_mark;
}  // namespace detail

// Whether a checker is installed: a caller that builds the name only for the
// audit asks first.
inline bool call_audit_on() { return detail::g_call_checker != nullptr; }

// Installs the checker (null turns the audit off).
void install_call_checker(CallChecker checker);

// Replay logs a virtual call under its target's "engine_" name, which does
// not say that the first word is the object: its caller marks the next call
// on the thread as virtual. (A host sees such a call as "vcall_".)
inline void mark_virtual_call() { detail::t_virtual_mark = true; }

// The audit of one call (`replay`: no host runs it, replay logs it): nothing
// when no checker is installed. A "vcall_"
// name, or the mark above, makes it a virtual call.
[[gnu::always_inline]] inline void audit_call(std::string_view name, const std::uint32_t* words, std::size_t count,
                                              bool replay) {
  if (detail::g_call_checker != nullptr) [[unlikely]] {
    const bool marked = detail::t_virtual_mark;
    detail::t_virtual_mark = false;
    detail::g_call_checker(AuditedCall{name, words, count, marked || name.starts_with("vcall_"), replay});
  }
}

}  // namespace plankrun::runtime
