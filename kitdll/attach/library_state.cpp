/*
 * Defines the objects both attach paths share and owns the Kits aggregate behind g_kits.
 */
#include "kitdll/attach/library_state.h"

#include <memory>
#include <string>

namespace plankrun::kitdll {

PnKitHost* g_host = nullptr;
runtime::flat_memory::RetailMemory g_memory;
runtime::RetailServices g_services;
StandaloneHost g_standalone_host;
LiveHost g_live_host;

namespace {

std::unique_ptr<Kits> g_kits_owner;

}  // namespace

void host_log(std::string_view line) {
  if (g_host == nullptr || g_host->log == nullptr) return;
  const std::string text(line);
  g_host->log(text.c_str());
}

Kits* make_kits() {
  auto kits = std::make_unique<Kits>(g_memory, g_services);
  // g_kits moves to the new aggregate before the next line destroys the previous one.
  g_kits = kits.get();
  g_kits_owner = std::move(kits);
  return g_kits;
}

}  // namespace plankrun::kitdll
