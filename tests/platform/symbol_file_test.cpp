// The full symbol table of a module file: read from the file's bytes into a
// table sorted by address, and asked by address.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "platform/symbol_file.h"
#include "platform/symbol_table.h"
#include "tests/support/byte_fields.h"
#include "tests/support/elf_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::platform {
namespace {

using testing::BuiltElf;
using testing::ElfModule;
using testing::ElfSymbol;

// The span only borrows the string's bytes. A temporary string passed in lives until the end of
// the full expression, which covers the call that reads it but nothing after.
std::span<const std::uint8_t> bytes_of(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Functions of every kind the reader keeps or leaves out.
ElfModule kit_module() {
  ElfModule module;
  // Four of the nine entries count as defined functions. The others are left out: a_table is an
  // object, imported is undefined, a_marker has length 0, absolute belongs to no section and one
  // has no name. an_alias shares its start with the first function, which matters to the table
  // tests.
  module.symbols = {
      {"_ZN3kit7MathKit9normalizeEjj", 0x1000, 0x40},
      {"pn_export", 0x1040, 0x10, testing::kElfFunction, testing::kElfGlobal},
      {"a_table", 0x2000, 0x100, testing::kElfObject},
      {"imported", 0, 0, testing::kElfFunction, testing::kElfGlobal, testing::kElfUndefined},
      {"a_marker", 0x1050, 0},
      {"absolute", 0x3000, 8, testing::kElfFunction, testing::kElfLocal, testing::kElfAbsolute},
      {"an_alias", 0x1000, 0x8},
      {"", 0x1100, 0x8},
      {"plain_c", 0x1060, 0x20},
  };
  return module;
}

std::vector<std::string> names_of(const std::vector<FunctionSymbol>& functions) {
  std::vector<std::string> names;
  for (const FunctionSymbol& f : functions) names.emplace_back(f.name);
  return names;
}

// The name at `address` with its offset as "name +offset", or "-" when none.
std::string named(const SymbolTable& table, std::uint64_t address) {
  std::uint64_t offset = 0;
  const char* name = table.find(address, offset);
  return name != nullptr ? std::string(name) + " +" + std::to_string(offset) : "-";
}

TEST(SymbolFile, ReadsTheDefinedFunctionsOfTheFullTable) {
  const BuiltElf elf = testing::build_elf(kit_module());
  std::vector<FunctionSymbol> functions;
  std::string error;
  ASSERT_TRUE(read_function_symbols(bytes_of(elf.bytes), functions, error)) << error;
  // The reader keeps the file's order: an_alias at 0x1000 comes after pn_export at 0x1040. Sorting
  // and dropping aliases is left to SymbolTable::build.
  EXPECT_EQ(names_of(functions),
            (std::vector<std::string>{"_ZN3kit7MathKit9normalizeEjj", "pn_export", "an_alias", "plain_c"}));
  EXPECT_EQ(functions[1].start, 0x1040u);
  EXPECT_EQ(functions[1].size, 0x10u);

  // More sections than the header's field holds: the count is in section 0.
  std::string extended = elf.bytes;
  // Offset 60 is the header's section count. Zero there sends the reader to the size field of
  // section header 0, which here gets the real count, 5.
  testing::put_u16(extended, 60, 0);
  testing::put_u64(extended, elf.section_headers + testing::kSectionSize, 5);
  std::vector<FunctionSymbol> again;
  ASSERT_TRUE(read_function_symbols(bytes_of(extended), again, error)) << error;
  EXPECT_EQ(names_of(again), names_of(functions));

  // A stripped file and one without sections have no full table: no functions, no error.
  const BuiltElf stripped = testing::build_elf({3, true, kit_module().symbols});
  EXPECT_TRUE(read_function_symbols(bytes_of(stripped.bytes), again, error));
  // The vector still held four functions from the read before, so this also shows that a
  // successful read replaces the old contents.
  EXPECT_TRUE(again.empty());
  std::string sectionless = elf.bytes;
  // Offset 40 is where the header keeps the position of the section table; 0 means there is none,
  // even though the count field still says 5.
  testing::put_u64(sectionless, 40, 0);
  EXPECT_TRUE(read_function_symbols(bytes_of(sectionless), again, error));
  EXPECT_TRUE(again.empty());
  ElfModule program = kit_module();
  program.type = 2;  // ET_EXEC
  EXPECT_TRUE(read_function_symbols(bytes_of(testing::build_elf(program).bytes), again, error)) << error;
  EXPECT_EQ(again.size(), 4u);
}

// Each case damages a fresh copy of a good file and expects the reason that fits the damage. Some
// use values whose sums or products pass 2^64, which a plain check of offset plus size against the
// file length would accept.
TEST(SymbolFile, TruncatedAndMalformedFilesAreRefusedWithTheirReason) {
  const ElfModule module = kit_module();
  const BuiltElf elf = testing::build_elf(module);
  // The cases below use this size to place a name just past the table (+ 3) and to cut off the
  // last name's zero (- 1).
  std::uint64_t names_size = 1;  // the string table: a zero, then each name and its zero
  for (const ElfSymbol& symbol : module.symbols) names_size += symbol.name.size() + 1;
  const std::size_t symtab = elf.symtab_header, strtab = elf.strtab_header;
  // A symbol entry is 24 bytes and entry 0 is the null one, so symbol 1 is the first of
  // kit_module's and symbol 9 the last, plain_c.
  const std::size_t first_symbol = elf.symbols + 24;  // after the null entry
  using testing::put_u16;
  using testing::put_u32;
  using testing::put_u64;
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    std::string error;
  };
  // Two of the numbers traced: with five headers of 64 bytes, a section table offset of 2^64 - 9
  // plus 320 wraps to 311, which is inside the file. A symbol table of 24 * 4 + 5 is 101 bytes,
  // four entries and a rest.
  const std::vector<Case> cases = {
      {"no bytes", [](std::string& b) { b.clear(); }, "not an ELF file"},
      {"another magic", [](std::string& b) { b[1] = 'X'; }, "not an ELF file"},
      {"the magic alone", [](std::string& b) { b.resize(4); }, "not a 64-bit little-endian ELF file"},
      {"32-bit", [](std::string& b) { b[4] = 1; }, "not a 64-bit little-endian ELF file"},
      {"big-endian", [](std::string& b) { b[5] = 2; }, "not a 64-bit little-endian ELF file"},
      {"cut in the header", [](std::string& b) { b.resize(40); }, "cut short in its header (40 bytes)"},
      {"an object file", [](std::string& b) { put_u16(b, 16, 1); }, "neither a program nor a shared library"},
      {"short section headers", [](std::string& b) { put_u16(b, 58, 40); }, "section headers of 40 bytes, not 64"},
      {"section table past the end", [](std::string& b) { put_u64(b, 40, b.size() + 8); },
       "section table outside the file"},
      {"section table offset wraps", [](std::string& b) { put_u64(b, 40, ~std::uint64_t{0} - 8); },
       "section table outside the file"},
      {"too many sections", [](std::string& b) { put_u16(b, 60, 200); },
       "section table outside the file (200 sections at "},
      {"extended count too large",
       [&](std::string& b) {
         // 2^60 sections of 64 bytes make 2^66 bytes, which is 0 in 64 bits, so a check made after
         // multiplying would let this count pass.
         put_u16(b, 60, 0);
         put_u64(b, elf.section_headers + testing::kSectionSize, std::uint64_t{1} << 60);
       },
       "section table outside the file"},
      {"extended count past the end",
       [&](std::string& b) {
         // The count has to come from section header 0, but only 10 bytes of the file remain
         // there, fewer than the 64 a header takes.
         put_u16(b, 60, 0);
         put_u64(b, 40, b.size() - 10);
       },
       "section table outside the file"},
      {"short symbol entries", [&](std::string& b) { put_u64(b, symtab + testing::kSectionEntrySize, 16); },
       "symbol entries of 16 bytes, not 24"},
      {"symbol table past the end", [&](std::string& b) { put_u64(b, symtab + testing::kSectionOffset, b.size()); },
       "symbol table outside the file"},
      {"symbol table size wraps", [&](std::string& b) { put_u64(b, symtab + testing::kSectionSize, ~std::uint64_t{0} - 7); },
       "symbol table outside the file"},
      {"symbol table of part entries", [&](std::string& b) { put_u64(b, symtab + testing::kSectionSize, 24 * 4 + 5); },
       "symbol table of 101 bytes, not whole entries"},
      {"names in no section", [&](std::string& b) { put_u32(b, symtab + testing::kSectionLink, 9); },
       "symbol table names section 9 of 5"},
      {"names in the code", [&](std::string& b) { put_u32(b, symtab + testing::kSectionLink, 1); },
       "symbol names not in a string table"},
      {"string table past the end", [&](std::string& b) { put_u64(b, strtab + testing::kSectionOffset, b.size() - 2); },
       "string table outside the file"},
      {"string table size wraps", [&](std::string& b) { put_u64(b, strtab + testing::kSectionSize, ~std::uint64_t{0}); },
       "string table outside the file"},
      {"a name past the string table",
       [&](std::string& b) { put_u32(b, first_symbol + testing::kSymbolName, static_cast<std::uint32_t>(names_size + 3)); },
       "symbol 1's name lies outside the string table"},
      {"a name without its end",  // the table ends inside the last name, "plain_c"
       [&](std::string& b) { put_u64(b, strtab + testing::kSectionSize, names_size - 1); },
       "symbol 9's name runs past the string table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = elf.bytes;
    c.change(bytes);
    // The entry put in beforehand shows that a refused file empties the output and leaves no old
    // results in it.
    std::vector<FunctionSymbol> functions = {{1, 1, "left over"}};
    std::string error;
    EXPECT_FALSE(read_function_symbols(bytes_of(bytes), functions, error));
    // Only the start of the message is compared, because some messages go on with numbers that
    // depend on the file's layout, such as the one after "200 sections at".
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_TRUE(functions.empty());
  }

  // Every shorter prefix of the file is refused: its section headers come last.
  for (std::size_t size = 0; size < elf.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    std::vector<FunctionSymbol> functions;
    std::string error;
    EXPECT_FALSE(read_function_symbols(bytes_of(elf.bytes.substr(0, size)), functions, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(SymbolTable, FindsTheFunctionThatHoldsAnAddress) {
  const BuiltElf elf = testing::build_elf(kit_module());
  std::vector<FunctionSymbol> functions;
  std::string error;
  ASSERT_TRUE(read_function_symbols(bytes_of(elf.bytes), functions, error)) << error;
  const SymbolTable table = SymbolTable::build(functions, SymbolNames::demangled);
  // an_alias and normalize both start at 0x1000, and the longer one, 0x40 against 0x8, is kept.
  EXPECT_EQ(table.size(), 3u) << "the shorter alias of one start is left out";
  struct Case {
    std::uint64_t address;
    std::string found;
  };
  // The end of a function is exclusive: normalize covers 0x1000 to 0x103F, so 0x103F is offset 63
  // and 0x1040 already belongs to pn_export. 0x1050 and 0x1080 are the first addresses past a
  // function, and the largest address checks the top of the range.
  const std::vector<Case> cases = {
      {0xFFF, "-"},
      {0x1000, "kit::MathKit::normalize(unsigned int, unsigned int) +0"},
      {0x103F, "kit::MathKit::normalize(unsigned int, unsigned int) +63"},
      {0x1040, "pn_export +0"},
      {0x1050, "-"},  // the function of length 0 names nothing
      {0x1060, "plain_c +0"},
      {0x107F, "plain_c +31"},
      {0x1080, "-"},
      {0x2000, "-"},  // an object, not a function
      {~std::uint64_t{0}, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(named(table, c.address), c.found) << std::hex << c.address;

  const SymbolTable stored = SymbolTable::build(functions, SymbolNames::as_stored);
  EXPECT_EQ(named(stored, 0x1004), "_ZN3kit7MathKit9normalizeEjj +4");

  std::uint64_t offset = 7;
  EXPECT_EQ(SymbolTable().find(0x1000, offset), nullptr);
  EXPECT_EQ(offset, 7u) << "no function leaves the offset as it was";
}

TEST(SymbolTable, BuildsFromAnyOrderAndBoundsWhatItKeeps) {
  const std::string long_name(SymbolTable::kMaxName + 40, 'n');
  // Of these six, two drop out: the second entry at 0x300, equal in start and length, and
  // too_long, whose 2^33 bytes are 8 GiB. The long name is not dropped but cut to kMaxName
  // characters.
  const std::vector<FunctionSymbol> functions = {
      {0x500, 0x10, "last"},
      {0x100, 0x10, "first"},
      {0x300, 0x20, "not_a_cxx_name_Z"},
      {0x300, 0x20, "same_start_and_length"},
      {0x400, std::uint64_t{1} << 33, "too_long"},
      {0x200, 4, long_name},
  };
  const SymbolTable table = SymbolTable::build(functions, SymbolNames::demangled);
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(named(table, 0x50F), "last +15");
  EXPECT_EQ(named(table, 0x101), "first +1");
  // A name without the _Z prefix is no mangled C++ name and stays as it is even when demangling is
  // asked for.
  EXPECT_EQ(named(table, 0x31F), "not_a_cxx_name_Z +31") << "the first of one start and length is kept";
  EXPECT_EQ(named(table, 0x400), "-") << "a function of more than 4 GiB is left out";
  EXPECT_EQ(named(table, 0x203), std::string(SymbolTable::kMaxName, 'n') + " +3");
}

// A function of this file, hidden from the dynamic table: the test program's
// own file names it.
[[gnu::noinline]] int a_hidden_function(int value) { return value * 3 + 1; }

TEST(SymbolFile, TheProgramsOwnFileNamesItsHiddenFunctions) {
  auto modules = std::make_unique<ModuleSnapshot>();
  snapshot_modules(*modules);
  ASSERT_GT(modules->count, 0u);
  const LoadedModule& program = modules->modules[0];
  std::string error;
  const std::unique_ptr<const SymbolTable> table = load_function_symbols(program.path, error);
  ASSERT_NE(table, nullptr) << error;
  EXPECT_GT(table->size(), 100u);
  // Reading the pointer through volatile keeps the compiler from working out the call in advance,
  // so the function is really called at its own address.
  int (*volatile function)(int) = &a_hidden_function;
  EXPECT_EQ(function(2), 7);
  const auto address = reinterpret_cast<std::uintptr_t>(function);
  std::uint64_t offset = 0;
  // The table holds addresses as the file gives them, so load_bias is taken off the running
  // address first. module_symbol below takes the running address as it is.
  const char* name = table->find(address + 2 - program.load_bias, offset);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "plankrun::platform::(anonymous namespace)::a_hidden_function(int)");
  EXPECT_EQ(offset, 2u);
  std::uintptr_t dynamic_offset = 0;
  EXPECT_EQ(module_symbol(program, address + 2, dynamic_offset), nullptr) << "the dynamic table does not name it";
}

// A null table with a reason means the file could not be used; a table of size 0 means it was read
// and has no functions, as with a stripped module. A caller can tell the two apart only by the
// pointer.
TEST(SymbolFile, FilesThatCannotBeReadGiveNoTable) {
  const testing::TempDir dir;
  testing::write_file(dir / "text.so", "just text, not a module");
  testing::write_file(dir / "stripped.so", testing::build_elf({3, true, kit_module().symbols}).bytes);
  testing::write_file(dir / "empty.so", "");
  struct Case {
    std::string path;
    std::string error;  // empty: a table
  };
  // An empty file is still a regular file, so it is refused for its contents with the same reason
  // as the text file, while the folder is refused for its kind.
  const std::vector<Case> cases = {
      {(dir / "missing.so").string(), "cannot open: No such file or directory"},
      {dir.path().string(), "not a regular file"},
      {(dir / "text.so").string(), "not an ELF file"},
      {(dir / "empty.so").string(), "not an ELF file"},
      {(dir / "stripped.so").string(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    const std::unique_ptr<const SymbolTable> table = load_function_symbols(c.path, error);
    if (c.error.empty()) {
      ASSERT_NE(table, nullptr) << error;
      EXPECT_EQ(table->size(), 0u);
    } else {
      EXPECT_EQ(table, nullptr);
      EXPECT_EQ(error, c.error);
    }
  }
}

}  // namespace
}  // namespace plankrun::platform
