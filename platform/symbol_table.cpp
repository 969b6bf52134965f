/*
 * Turns an unordered list of function symbols into an array sorted by start address plus one
 * character buffer holding the names, and answers address lookups by binary search. Filtering,
 * sorting, demangling and copying all happen while building; a lookup only reads the two finished
 * vectors and returns a pointer into the name buffer, so that pointer is good only while the table
 * lives and is not moved or assigned to.
 */
#include "platform/symbol_table.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace plankrun::platform {

namespace {

// The demangled form of `name`, or `name` itself when it is no C++ name.
std::string demangled(std::string_view name) {
  const std::string stored(name);
  int status = 0;
  // Given no buffer, __cxa_demangle allocates its result with malloc, hence std::free as the
  // deleter.
  const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(stored.c_str(), nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && text != nullptr ? std::string(text.get()) : stored;
}

}  // namespace

SymbolTable SymbolTable::build(std::span<const FunctionSymbol> functions, SymbolNames names) {
  std::vector<const FunctionSymbol*> kept;
  kept.reserve(functions.size());
  for (const FunctionSymbol& function : functions) {
    if (function.size != 0 && function.size <= std::numeric_limits<std::uint32_t>::max()) kept.push_back(&function);
  }
  // By start; of one start, the longest first, then in the order given.
  std::stable_sort(kept.begin(), kept.end(), [](const FunctionSymbol* a, const FunctionSymbol* b) {
    return a->start != b->start ? a->start < b->start : a->size > b->size;
  });
  SymbolTable table;
  table.entries_.reserve(kept.size());
  for (const FunctionSymbol* function : kept) {
    // The sort put the longest function of one start first, so the later ones are dropped here.
    if (!table.entries_.empty() && table.entries_.back().start == function->start) continue;
    std::string name = names == SymbolNames::demangled ? demangled(function->name) : std::string(function->name);
    if (name.size() > kMaxName) name.resize(kMaxName);
    // Entries hold 32-bit name offsets. Once the buffer would outgrow them the table ends, keeping
    // the lower addresses.
    if (table.names_.size() + name.size() + 1 > std::numeric_limits<std::uint32_t>::max()) break;
    table.entries_.push_back({function->start, static_cast<std::uint32_t>(function->size),
                              static_cast<std::uint32_t>(table.names_.size())});
    table.names_.insert(table.names_.end(), name.begin(), name.end());
    table.names_.push_back('\0');
  }
  table.entries_.shrink_to_fit();
  table.names_.shrink_to_fit();
  return table;
}

const char* SymbolTable::find(std::uint64_t address, std::uint64_t& offset) const {
  // The first entry that starts above `address`; the one before it is the candidate.
  std::size_t low = 0, high = entries_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (entries_[middle].start <= address) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == 0) return nullptr;
  const Entry& entry = entries_[low - 1];
  // The subtraction cannot wrap, as the start is at or below `address`. With start 0x100 and size
  // 0x20, 0x11f is found at offset 0x1f, while 0x120 falls in a gap.
  if (address - entry.start >= entry.size) return nullptr;
  offset = address - entry.start;
  return names_.data() + entry.name;
}

}  // namespace plankrun::platform
