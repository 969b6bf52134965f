#pragma once
// The functions a module's file lists in its full symbol table: every
// function, hidden and local ones too, where the loaded module's dynamic
// table holds only its exports. The table is not loaded with the module, so
// it is read from the file, once, before any report needs it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/symbol_table.h"

namespace plankrun::platform {

// Reads the function symbols of the full symbol table of the module file
// `file` (the file's bytes; the names in `functions` point into them). True
// when the file is a module file of this system: `functions` is then empty if
// it has no full table (a stripped file). False, with the reason in `error`,
// when it is not, or when its tables do not lie inside `file`.
bool read_function_symbols(std::span<const std::uint8_t> file, std::vector<FunctionSymbol>& functions,
                           std::string& error);

// The table of the functions of the module file at `path`, names demangled;
// an empty table when the file has none. Null, with the reason in `error`,
// when the file cannot be read or is malformed. Allocates: call at load time.
std::unique_ptr<const SymbolTable> load_function_symbols(const std::string& path, std::string& error);

}  // namespace plankrun::platform
