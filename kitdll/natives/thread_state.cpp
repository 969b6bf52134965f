#include "kitdll/natives/thread_state.h"

#include "kitdll/natives/x87_control.h"

namespace plankrun::kitdll {

constinit thread_local std::uint16_t t_caller_x87 PN_THUNK_TLS = kInitialCallerControlWord;
constinit thread_local const char* t_native PN_THUNK_TLS = nullptr;
constinit thread_local std::int32_t t_handed_x87 PN_THUNK_TLS = -1;

}  // namespace plankrun::kitdll
