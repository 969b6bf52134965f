#include "kitdll/seams/host_links.h"

#include <string>

#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

HostLinks g_links;

}  // namespace

void connect_host_links(const HostLinks& links) { g_links = links; }

const HostLinks& host_links() { return g_links; }

[[noreturn]] void throw_not_connected(const char* seam, const char* owner) {
  throw runtime::ServiceFault(std::string(seam) + ": the " + owner + " is not connected");
}

}  // namespace plankrun::kitdll
