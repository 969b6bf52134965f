#include "platform/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

#include "platform/memory.h"

namespace plankrun::platform {

namespace {

void copy_path(char (&to)[LoadedModule::kMaxPath], const char* from) {
  std::size_t n = std::strlen(from);
  if (n >= sizeof to) n = sizeof to - 1;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

int add_module(dl_phdr_info* info, std::size_t, void* data) {
  auto& snapshot = *static_cast<ModuleSnapshot*>(data);
  if (snapshot.count >= ModuleSnapshot::kMaxModules) return 1;
  LoadedModule& module = snapshot.modules[snapshot.count];
  module = LoadedModule{};
  const std::uintptr_t page_mask = ~(static_cast<std::uintptr_t>(page_size()) - 1);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = (info->dlpi_addr + header.p_vaddr) & page_mask;
    const std::uintptr_t end = info->dlpi_addr + header.p_vaddr + header.p_memsz;
    if (module.segment_count < LoadedModule::kMaxSegments) {
      module.segments[module.segment_count++] = {begin, end};
    }
    if (module.base == 0 || begin < module.base) module.base = begin;
    if (end > module.end) module.end = end;
  }
  if (module.segment_count == 0) return 0;
  const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (snapshot.count == 0 && name[0] == '\0') {
    // The program itself: the loader gives no name, the system link does.
    const ssize_t n = readlink("/proc/self/exe", module.path, sizeof module.path - 1);
    module.path[n > 0 ? n : 0] = '\0';
  } else {
    copy_path(module.path, name);
  }
  ++snapshot.count;
  return 0;
}

}  // namespace

void snapshot_modules(ModuleSnapshot& snapshot) {
  snapshot.count = 0;
  dl_iterate_phdr(add_module, &snapshot);
}

std::uintptr_t own_image_base() {
  // The loader lists the program first.
  std::uintptr_t base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& lowest = *static_cast<std::uintptr_t*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_LOAD) continue;
          const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
          if (lowest == 0 || begin < lowest) lowest = begin;
        }
        return 1;
      },
      &base);
  return base & ~(static_cast<std::uintptr_t>(page_size()) - 1);
}

std::string module_file_of(std::uintptr_t address, std::uintptr_t& base) {
  Dl_info info{};
  base = 0;
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fbase == nullptr) return "?";
  base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
  if (path.empty()) {
    // The program itself may be listed without a name.
    char own[LoadedModule::kMaxPath];
    const ssize_t n = readlink("/proc/self/exe", own, sizeof own - 1);
    path.assign(own, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? "?" : name;
}

}  // namespace plankrun::platform
