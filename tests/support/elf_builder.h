#pragma once
// Builds a 64-bit little-endian ELF module file with a full symbol table: the
// 64-byte file header, a code section, the symbol table (a null entry first),
// its string table, the section name table and the section headers last
// (sections 0 null, 1 ".text", 2 ".symtab", 3 ".strtab", 4 ".shstrtab"; a
// stripped file has no 2 and 3). The offsets of the fields a malformed-input
// case changes come with the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

inline constexpr std::uint8_t kElfFunction = 2;  // STT_FUNC
inline constexpr std::uint8_t kElfObject = 1;    // STT_OBJECT
inline constexpr std::uint8_t kElfLocal = 0;     // STB_LOCAL
inline constexpr std::uint8_t kElfGlobal = 1;    // STB_GLOBAL
inline constexpr std::uint16_t kElfUndefined = 0;  // SHN_UNDEF
inline constexpr std::uint16_t kElfAbsolute = 0xFFF1;  // SHN_ABS

struct ElfSymbol {
  std::string name;
  std::uint64_t value = 0;
  std::uint64_t size = 0;
  std::uint8_t type = kElfFunction;
  std::uint8_t bind = kElfLocal;
  std::uint16_t section = 1;  // the code section
};

struct ElfModule {
  std::uint16_t type = 3;  // ET_DYN, a shared library
  bool stripped = false;   // no symbol table and no string table
  std::vector<ElfSymbol> symbols;
};

struct BuiltElf {
  std::string bytes;
  std::size_t section_headers = 0;  // offset of section header 0
  std::size_t symtab_header = 0;    // offset of the symbol table's section header (0 when stripped)
  std::size_t strtab_header = 0;    // offset of its string table's section header
  std::size_t symbols = 0;          // offset of symbol entry 0 (the null entry)
  std::size_t names = 0;            // offset of the string table
};

// Offsets of fields inside a 64-byte section header and a 24-byte symbol entry.
inline constexpr std::size_t kSectionType = 4, kSectionOffset = 24, kSectionSize = 32, kSectionLink = 40,
                             kSectionEntrySize = 56;
inline constexpr std::size_t kSymbolName = 0;

BuiltElf build_elf(const ElfModule& module);

}  // namespace plankrun::testing
