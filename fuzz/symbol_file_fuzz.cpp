// The module file's full symbol table reader and the table built of what it
// reads: any bytes give functions whose names lie inside the input, or a
// reason and no functions; the table names each function at its start.

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/symbol_file.h"
#include "platform/symbol_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plankrun::platform;
  std::vector<FunctionSymbol> functions;
  std::string error;
  const bool read = read_function_symbols({data, size}, functions, error);
  FUZZ_REQUIRE(read == error.empty());
  if (!read) {
    FUZZ_REQUIRE(functions.empty());
    return 0;
  }
  const auto* begin = reinterpret_cast<const char*>(data);
  for (const FunctionSymbol& f : functions) {
    FUZZ_REQUIRE(f.size != 0 && !f.name.empty());
    FUZZ_REQUIRE(f.name.data() >= begin && f.name.data() + f.name.size() < begin + size);
    FUZZ_REQUIRE(f.name.data()[f.name.size()] == '\0');
  }
  const SymbolTable table = SymbolTable::build(functions, SymbolNames::demangled);
  FUZZ_REQUIRE(table.size() <= functions.size());
  for (const FunctionSymbol& f : functions) {
    if (f.size > 0xFFFFFFFFu) continue;  // left out of the table
    std::uint64_t offset = 1;
    const char* name = table.find(f.start, offset);
    FUZZ_REQUIRE(name != nullptr && offset == 0);
    FUZZ_REQUIRE(std::strlen(name) <= SymbolTable::kMaxName);
  }
  return 0;
}
