/*
 * Lists the loaded modules with their segments, file paths and symbol tables, and resolves
 * addresses to symbols and file names. snapshot_modules has the loader call add_module for the
 * modules in turn; find_symbols then records where the symbol and name tables lie in memory.
 * module_symbol later reads those tables directly, so a snapshot serves for symbols only while its
 * modules stay loaded. own_image_base and module_file_of ask the loader themselves and need no
 * snapshot.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

#include "platform/memory.h"

namespace plankrun::platform {

namespace {

// Cuts a path that is too long to kMaxPath - 1 characters, so that the terminating zero fits.
void copy_path(char (&to)[LoadedModule::kMaxPath], const char* from) {
  std::size_t n = std::strlen(from);
  if (n >= sizeof to) n = sizeof to - 1;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// A table address of the dynamic section: the loader has usually relocated
// it in place; an entry it left alone (a read-only section) is an offset.
std::uintptr_t table_address(const dl_phdr_info* info, ElfW(Addr) value) {
  // With a load address of 0x7f0000000000, the value 0x3c8 lies below it and is added to it, while
  // 0x7f00000003c8 is taken as it is.
  return value < info->dlpi_addr ? info->dlpi_addr + value : value;
}

// The number of entries of a GNU hash section's symbol table: one past the
// highest symbol any bucket's chain reaches (its last entry has bit 0 set).
std::size_t gnu_hash_symbols(const std::uint32_t* table) {
  // The table starts with four 32-bit words, then come the bloom filter in address-sized words,
  // the buckets and the chains. The chains have no entries for the symbols below `first`, so
  // symbol s is at chain[s - first].
  const std::uint32_t buckets = table[0];
  const std::uint32_t first = table[1];
  const std::uint32_t bloom_words = table[2];
  const auto* bucket = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const ElfW(Addr)*>(table + 4) +
                                                              bloom_words);
  const std::uint32_t* chain = bucket + buckets;
  std::uint32_t last = 0;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    if (bucket[b] > last) last = bucket[b];
  }
  // No bucket is in use, so the table holds just the symbols in front of the hashed ones.
  if (last < first) return first;
  while ((chain[last - first] & 1u) == 0) ++last;
  // For example, with first 5 and a highest bucket of 9, chain[4] has bit 0 clear and chain[5] has
  // it set: last becomes 10 and the count 11.
  return static_cast<std::size_t>(last) + 1;
}

// Where the module's dynamic symbols and their names lie, from its dynamic section.
void find_symbols(const dl_phdr_info* info, LoadedModule& module) {
  module.load_bias = info->dlpi_addr;
  const ElfW(Dyn)* dynamic = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_DYNAMIC) {
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    }
  }
  if (dynamic == nullptr) return;
  std::uintptr_t hash = 0, gnu_hash = 0;
  std::size_t entry_size = 0;
  for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_SYMTAB: module.symbols = table_address(info, d->d_un.d_ptr); break;
      case DT_STRTAB: module.names = table_address(info, d->d_un.d_ptr); break;
      case DT_STRSZ: module.names_size = d->d_un.d_val; break;
      case DT_SYMENT: entry_size = d->d_un.d_val; break;
      case DT_HASH: hash = table_address(info, d->d_un.d_ptr); break;
      case DT_GNU_HASH: gnu_hash = table_address(info, d->d_un.d_ptr); break;
      default: break;
    }
  }
  // module_symbol steps through the table as an array of ElfW(Sym), so another entry size rules
  // the table out.
  if (module.symbols == 0 || module.names == 0 || entry_size != sizeof(ElfW(Sym))) return;
  if (hash != 0) {
    // A DT_HASH table has one chain entry per symbol, so its chain count is also the symbol count.
    module.symbol_count = reinterpret_cast<const std::uint32_t*>(hash)[1];  // the chain count
  } else if (gnu_hash != 0) {
    module.symbol_count = gnu_hash_symbols(reinterpret_cast<const std::uint32_t*>(gnu_hash));
  }
}

// Callback of dl_iterate_phdr, where a result other than 0 ends the walk. It fills the slot behind
// the last module and raises the count at the very end, so the next module overwrites an entry
// that was given up.
int add_module(dl_phdr_info* info, std::size_t, void* data) {
  auto& snapshot = *static_cast<ModuleSnapshot*>(data);
  if (snapshot.count >= ModuleSnapshot::kMaxModules) return 1;
  LoadedModule& module = snapshot.modules[snapshot.count];
  module = LoadedModule{};
  const std::uintptr_t page_mask = ~(static_cast<std::uintptr_t>(page_size()) - 1);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    // The loader maps whole pages, so the start is rounded down to one: 0x3d10 becomes 0x3000 with
    // 4 KiB pages. The end stays exact.
    const std::uintptr_t begin = (info->dlpi_addr + header.p_vaddr) & page_mask;
    const std::uintptr_t end = info->dlpi_addr + header.p_vaddr + header.p_memsz;
    // Segments beyond the limit are not stored but still widen base and end below.
    if (module.segment_count < LoadedModule::kMaxSegments) {
      module.segments[module.segment_count++] = {begin, end};
    }
    if (module.base == 0 || begin < module.base) module.base = begin;
    if (end > module.end) module.end = end;
  }
  if (module.segment_count == 0) return 0;
  find_symbols(info, module);
  const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (snapshot.count == 0 && name[0] == '\0') {
    // The program itself: the loader gives no name, the system link does.
    const ssize_t n = readlink("/proc/self/exe", module.path, sizeof module.path - 1);
    // readlink writes no terminating zero. A failure leaves an empty path.
    module.path[n > 0 ? n : 0] = '\0';
  } else {
    copy_path(module.path, name);
  }
  ++snapshot.count;
  return 0;
}

}  // namespace

void snapshot_modules(ModuleSnapshot& snapshot) {
  // add_module appends at count, so a snapshot that is used again must start from 0.
  snapshot.count = 0;
  dl_iterate_phdr(add_module, &snapshot);
}

// Returns a name inside the module's own string table, not a copy, or null when no symbol covers
// the address; `offset` is set only on a hit.
const char* module_symbol(const LoadedModule& module, std::uintptr_t address, std::uintptr_t& offset) {
  const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(module.symbols);
  for (std::size_t i = 0; i < module.symbol_count; ++i) {
    const ElfW(Sym)& symbol = symbols[i];
    const unsigned type = ELF64_ST_TYPE(symbol.st_info);
    // Leaves out data symbols, imports that another module defines, and names outside the string
    // table.
    if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF || symbol.st_value == 0 ||
        symbol.st_name >= module.names_size) {
      continue;
    }
    const std::uintptr_t start = module.load_bias + symbol.st_value;
    // The first test keeps the unsigned difference from wrapping. A symbol at 0x1000 of size 0x40
    // covers 0x1010 with offset 0x10; one of size 0 covers nothing.
    if (address >= start && address - start < symbol.st_size) {
      offset = address - start;
      return reinterpret_cast<const char*>(module.names + symbol.st_name);
    }
  }
  return nullptr;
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
        // Ends the walk after the first object.
        return 1;
      },
      &base);
  return base & ~(static_cast<std::uintptr_t>(page_size()) - 1);
}

// Gives the file name without its folders, "libm.so.6" for "/usr/lib/libm.so.6". An address in no
// module gives "?" and base 0.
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
