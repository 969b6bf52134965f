#pragma once
// The maths precision flag of the code that called the running native (1:
// round to double, 0: to float), for kits whose natives take the caller's
// precision themselves instead of through the aggregate's list.

#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"

namespace plankrun::kitdll {

inline int caller_precision_flag() { return precision_flag(caller_x87()); }

}  // namespace plankrun::kitdll
