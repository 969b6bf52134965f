/*
 * Defines the audit's shared checker and virtual-call mark.
 */
#include "runtime/bridge/call_audit.h"

namespace plankrun::runtime {

namespace detail {
constinit CallChecker g_call_checker = nullptr;
// Per thread, so another thread's call cannot consume the mark.
constinit thread_local bool t_virtual_mark = false;
}  // namespace detail

void install_call_checker(CallChecker checker) { detail::g_call_checker = checker; }

}  // namespace plankrun::runtime
