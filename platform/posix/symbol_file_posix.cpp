/*
 * Reads the function symbols of a 64-bit little-endian ELF file and builds a lookup table from
 * them. `load_function_symbols` maps the file read-only, hands the bytes to
 * `read_function_symbols` and unmaps them once the table is built. The reader goes from the file
 * header to the section table, then to the symbol table and the string table it links to, and
 * checks each range against the file's length before reading there. A file without a symbol table
 * counts as success with no functions; a malformed one gives false and a reason.
 */
#include "platform/symbol_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plankrun::platform {

namespace {

// Whether [offset, offset + size) lies inside a file of `length` bytes.
bool inside(std::uint64_t offset, std::uint64_t size, std::size_t length) {
  // Subtracts instead of adding, because `offset + size` could wrap around: with offset 16 and
  // size 2^64 - 8 the sum is 8 and would pass, while here the size is compared with length - 16
  // and refused.
  return offset <= length && size <= length - offset;
}

// The record at `offset`, which the caller has checked lies inside `file`.
template <typename Record>
Record record_at(std::span<const std::uint8_t> file, std::uint64_t offset) {
  // Copied out, not read through a cast pointer, because an offset taken from the file need not be
  // aligned for `Record`.
  Record record;
  std::memcpy(&record, file.data() + offset, sizeof record);
  return record;
}

bool fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

std::string number(std::uint64_t value) { return std::to_string(value); }

bool is_function(const Elf64_Sym& symbol) {
  const unsigned type = ELF64_ST_TYPE(symbol.st_info);
  // Leaves out imports, which are defined elsewhere, symbols with a reserved section index such as
  // absolute ones, and those of size zero, which cover no addresses.
  return (type == STT_FUNC || type == STT_GNU_IFUNC) && symbol.st_shndx != SHN_UNDEF &&
         symbol.st_shndx < SHN_LORESERVE && symbol.st_size != 0;
}

}  // namespace

bool read_function_symbols(std::span<const std::uint8_t> file, std::vector<FunctionSymbol>& functions,
                           std::string& error) {
  functions.clear();
  if (file.size() < SELFMAG || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) return fail(error, "not an ELF file");
  if (file.size() <= EI_DATA || file[EI_CLASS] != ELFCLASS64 || file[EI_DATA] != ELFDATA2LSB) {
    return fail(error, "not a 64-bit little-endian ELF file");
  }
  if (file.size() < sizeof(Elf64_Ehdr)) return fail(error, "cut short in its header (" + number(file.size()) + " bytes)");
  const auto header = record_at<Elf64_Ehdr>(file, 0);
  // ET_DYN covers position-independent programs as well as shared libraries.
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN) return fail(error, "neither a program nor a shared library");
  if (header.e_shoff == 0) return true;  // no section table, so no full symbol table
  if (header.e_shentsize != sizeof(Elf64_Shdr)) {
    return fail(error, "section headers of " + number(header.e_shentsize) + " bytes, not " +
                           number(sizeof(Elf64_Shdr)));
  }
  std::uint64_t count = header.e_shnum;
  if (count == 0) {
    // More sections than the header's field holds: section 0 gives the count.
    if (!inside(header.e_shoff, sizeof(Elf64_Shdr), file.size())) return fail(error, "section table outside the file");
    count = record_at<Elf64_Shdr>(file, header.e_shoff).sh_size;
  }
  // Dividing the room left avoids an overflow in count * 64: in a file of 1000 bytes with the
  // table at 360, 640 / 64 allows at most 10 sections. The first test keeps the subtraction from
  // wrapping.
  if (header.e_shoff > file.size() || count > (file.size() - header.e_shoff) / sizeof(Elf64_Shdr)) {
    return fail(error, "section table outside the file (" + number(count) + " sections at " +
                           number(header.e_shoff) + ")");
  }
  // Does no check of its own: the index must be below `count`, which the test above has shown to
  // fit in the file.
  const auto section = [&](std::uint64_t index) {
    return record_at<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr));
  };
  std::uint64_t symtab_index = 0;
  while (symtab_index < count && section(symtab_index).sh_type != SHT_SYMTAB) ++symtab_index;
  if (symtab_index == count) return true;  // stripped
  const Elf64_Shdr symtab = section(symtab_index);
  if (symtab.sh_entsize != sizeof(Elf64_Sym)) {
    return fail(error, "symbol entries of " + number(symtab.sh_entsize) + " bytes, not " + number(sizeof(Elf64_Sym)));
  }
  if (!inside(symtab.sh_offset, symtab.sh_size, file.size())) return fail(error, "symbol table outside the file");
  if (symtab.sh_size % sizeof(Elf64_Sym) != 0) {
    return fail(error, "symbol table of " + number(symtab.sh_size) + " bytes, not whole entries");
  }
  // For a symbol table, `sh_link` is the index of the section that holds its names; it comes from
  // the file, so it is checked before `section` uses it.
  if (symtab.sh_link >= count) {
    return fail(error, "symbol table names section " + number(symtab.sh_link) + " of " + number(count));
  }
  const Elf64_Shdr strtab = section(symtab.sh_link);
  if (strtab.sh_type != SHT_STRTAB) return fail(error, "symbol names not in a string table");
  if (!inside(strtab.sh_offset, strtab.sh_size, file.size())) return fail(error, "string table outside the file");
  const auto* names = reinterpret_cast<const char*>(file.data() + strtab.sh_offset);

  const std::uint64_t symbols = symtab.sh_size / sizeof(Elf64_Sym);
  for (std::uint64_t i = 0; i < symbols; ++i) {
    const auto symbol = record_at<Elf64_Sym>(file, symtab.sh_offset + i * sizeof(Elf64_Sym));
    if (!is_function(symbol)) continue;
    if (symbol.st_name >= strtab.sh_size) {
      // Drops the functions gathered so far, so a failure never leaves a partial list.
      functions.clear();
      return fail(error, "symbol " + number(i) + "'s name lies outside the string table");
    }
    // The search stops at the string table's end, so a name without a terminator is reported
    // instead of being read on into whatever follows.
    const void* end = std::memchr(names + symbol.st_name, '\0', strtab.sh_size - symbol.st_name);
    if (end == nullptr) {
      functions.clear();
      return fail(error, "symbol " + number(i) + "'s name runs past the string table");
    }
    // A view into the file's bytes, not a copy, so it is valid only as long as `file` is.
    const std::string_view name(names + symbol.st_name, static_cast<const char*>(end) - (names + symbol.st_name));
    if (!name.empty()) functions.push_back({symbol.st_value, symbol.st_size, name});
  }
  return true;
}

std::unique_ptr<const SymbolTable> load_function_symbols(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  // mmap refuses a length of zero, so an empty file is not mapped; it reaches the reader as an
  // empty span and fails there as not ELF.
  const auto length = static_cast<std::size_t>(status.st_size);
  // Only the pages of the tables are read: the file may be large.
  void* bytes = length != 0 ? ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  ::close(fd);
  if (bytes == MAP_FAILED) {
    error = std::string("cannot map: ") + std::strerror(errno);
    return nullptr;
  }
  std::vector<FunctionSymbol> functions;
  std::unique_ptr<const SymbolTable> table;
  if (read_function_symbols({static_cast<const std::uint8_t*>(bytes), bytes != nullptr ? length : 0}, functions,
                            error)) {
    // Built before the unmapping below, while the bytes that the names were read from are still
    // there.
    table = std::make_unique<const SymbolTable>(SymbolTable::build(functions, SymbolNames::demangled));
  }
  if (bytes != nullptr) ::munmap(bytes, length);
  return table;
}

}  // namespace plankrun::platform
