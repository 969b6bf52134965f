#pragma once
// A module's functions by address: a compact table sorted by start address,
// built once and then only read. A lookup allocates nothing and takes no
// lock, so a crash handler or a watchdog may ask it while another thread holds
// the allocator's or the loader's lock.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plankrun::platform {

// A function as a module's file lists it: its start address as linked (before
// the module's load bias), its length in bytes and its stored name.
struct FunctionSymbol {
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  std::string_view name;
};

enum class SymbolNames {
  as_stored,  // the names as the file stores them
  demangled,  // C++ names demangled at build time; a name that does not demangle stays as stored
};

class SymbolTable {
 public:
  // The longest name kept, in bytes; a longer one is cut to this length.
  static constexpr std::size_t kMaxName = 256;

  SymbolTable() = default;

  // The table of `functions`, in any order. Names are copied (cut to
  // kMaxName). A function of length 0 or of more than 4 GiB is left out; of
  // functions that start at one address, the longest (then the first) is kept.
  static SymbolTable build(std::span<const FunctionSymbol> functions, SymbolNames names);

  // The name of the function whose bytes [start, start + size) hold `address`
  // (an address as linked), with the address's distance from its start in
  // `offset`; null, and `offset` untouched, when none does. Where functions
  // overlap, only the one that starts last at or below `address` is asked.
  const char* find(std::uint64_t address, std::uint64_t& offset) const;

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t start;
    std::uint32_t size;
    std::uint32_t name;  // offset of its zero-terminated name in names_
  };

  std::vector<Entry> entries_;
  std::vector<char> names_;
};

}  // namespace plankrun::platform
