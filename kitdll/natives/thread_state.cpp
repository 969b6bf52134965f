#include "kitdll/natives/thread_state.h"

namespace plankrun::kitdll {

constinit thread_local NativeThread t_native_thread PN_THUNK_TLS;

}  // namespace plankrun::kitdll
