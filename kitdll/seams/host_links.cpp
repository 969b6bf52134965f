#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

namespace {

HostLinks g_links;

}  // namespace

void connect_host_links(const HostLinks& links) { g_links = links; }

const HostLinks& host_links() { return g_links; }

}  // namespace plankrun::kitdll
