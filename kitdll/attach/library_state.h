#pragma once
// The game library's one instance of each bridge object, made when the
// library loads and kept until the process ends: the attach record last
// passed in, the guest memory, the service bridge and its two service hosts.
// The Kits aggregate (g_kits) is made by attach.

#include <string_view>

#include "kitdll/host/live_host.h"
#include "kitdll/host/standalone_host.h"
#include "kitdll/kits/kits_instance.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {

extern PnKitHost* g_host;  // null before the first attach
extern runtime::flat_memory::RetailMemory g_memory;
extern runtime::RetailServices g_services;
extern StandaloneHost g_standalone_host;
extern LiveHost g_live_host;

// Passes one line (no trailing newline) to the attach record's log, when
// there is a record with a log.
void host_log(std::string_view line);

// Makes the Kits aggregate over g_memory and g_services, replaces g_kits with
// it and returns it. A construction failure leaves g_kits as it was and
// passes the exception on.
Kits* make_kits();

}  // namespace plankrun::kitdll
