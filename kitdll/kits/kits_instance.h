#pragma once
// The library's one Kits aggregate, created at attach and kept until the
// process ends. The entry thunks run their kit methods on it.

#include "kitdll/kits/kits.h"

namespace plankrun::kitdll {

// Null until attach creates the aggregate.
extern Kits* g_kits;

}  // namespace plankrun::kitdll
