#include "kitdll/natives/thread_state.h"

#include <type_traits>

#include "kitdll/export.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {

constinit thread_local NativeThread t_native_thread PN_THUNK_TLS;

}  // namespace plankrun::kitdll

// The record is in the static thread-local block (initial-exec), so its
// address is at hand on every thread without an allocation.
PN_EXPORT const char* const* pn_standalone_running_native() { return &plankrun::kitdll::running_native(); }

static_assert(std::is_same_v<decltype(&pn_standalone_running_native), PnRunningNativeFn>);
