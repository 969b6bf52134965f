/*
 * Holds the storage for the shared aggregate pointer, null at load.
 */
#include "kitdll/kits/kits_instance.h"

namespace plankrun::kitdll {

Kits* g_kits = nullptr;

}  // namespace plankrun::kitdll
