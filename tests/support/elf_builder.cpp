/*
 * Writes the file front to back, noting each section's offset and size as its bytes go in, and
 * appends the section headers once those are all known. The file header is 64 zero bytes until the
 * end, when it is patched in place, because it holds the position and number of the section
 * headers. The offsets in the result are read off the growing string on the way.
 */
#include "tests/support/elf_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kProgbits = 1, kSymtab = 2, kStrtab = 3;

// append_section writes the fields in this order, and their widths add up to the 64 bytes of one
// section header.
struct Section {
  std::uint32_t name = 0;  // offset in the section name table
  std::uint32_t type = 0;
  std::uint64_t flags = 0, address = 0, offset = 0, size = 0;
  std::uint32_t link = 0, info = 0;
  std::uint64_t align = 1, entry_size = 0;
};

void pad_to_eight(std::string& out) {
  while (out.size() % 8 != 0) out.push_back('\0');
}

void append_section(std::string& out, const Section& s) {
  append_u32(out, s.name);
  append_u32(out, s.type);
  append_u64(out, s.flags);
  append_u64(out, s.address);
  append_u64(out, s.offset);
  append_u64(out, s.size);
  append_u32(out, s.link);
  append_u32(out, s.info);
  append_u64(out, s.align);
  append_u64(out, s.entry_size);
}

}  // namespace

BuiltElf build_elf(const ElfModule& module) {
  BuiltElf built;
  std::string& out = built.bytes;
  out.assign(64, '\0');
  std::vector<Section> sections(1);

  Section text{1, kProgbits, 6, 0x1000, out.size(), 64, 0, 0, 16, 0};  // allocated, executable
  out.append(64, '\xCC');
  sections.push_back(text);

  // The explicit length is needed because the text starts with a NUL. The names begin at 1, 7, 15
  // and 23, the values used as name offsets in the section entries.
  const std::string section_names = std::string("\0.text\0.symtab\0.strtab\0.shstrtab\0", 33);
  if (!module.stripped) {
    std::string names(1, '\0');
    std::vector<std::uint32_t> name_at;
    for (const ElfSymbol& symbol : module.symbols) {
      // Byte 0 is the empty name, so the first symbol's name is at 1; the names "ab" and "c" get
      // offsets 1 and 4.
      name_at.push_back(static_cast<std::uint32_t>(names.size()));
      names += symbol.name;
      names.push_back('\0');
    }
    built.names = out.size();
    out += names;
    pad_to_eight(out);
    built.symbols = out.size();
    out.append(24, '\0');
    for (std::size_t i = 0; i < module.symbols.size(); ++i) {
      const ElfSymbol& symbol = module.symbols[i];
      append_u32(out, name_at[i]);
      // Binding goes in the high four bits and type in the low four: a global function gives 0x12.
      out.push_back(static_cast<char>((symbol.bind << 4) | (symbol.type & 0xF)));
      out.push_back('\0');
      append_u16(out, symbol.section);
      append_u64(out, symbol.value);
      append_u64(out, symbol.size);
    }
    // The symbol table's own entry is pushed first and takes index 2, so the string table it links
    // to will be 3.
    const auto strtab_index = static_cast<std::uint32_t>(sections.size() + 1);
    sections.push_back({7, kSymtab, 0, 0, built.symbols, out.size() - built.symbols, strtab_index,
                        static_cast<std::uint32_t>(module.symbols.size() + 1), 8, 24});
    sections.push_back({15, kStrtab, 0, 0, built.names, names.size(), 0, 0, 1, 0});
  }
  const std::size_t section_names_at = out.size();
  out += section_names;
  sections.push_back({23, kStrtab, 0, 0, section_names_at, section_names.size(), 0, 0, 1, 0});
  pad_to_eight(out);

  built.section_headers = out.size();
  for (const Section& section : sections) append_section(out, section);
  if (!module.stripped) {
    built.symtab_header = built.section_headers + 2 * 64;
    built.strtab_header = built.section_headers + 3 * 64;
  }

  // The file header.
  const char ident[16] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  out.replace(0, 16, ident, 16);
  put_u16(out, 16, module.type);
  put_u16(out, 18, 62);  // x86-64
  put_u32(out, 20, 1);
  put_u64(out, 40, built.section_headers);
  put_u16(out, 52, 64);
  put_u16(out, 58, 64);
  put_u16(out, 60, static_cast<std::uint16_t>(sections.size()));
  // The section name table is pushed last in both layouts, so the last index finds it: 4 with
  // symbols, 2 when stripped.
  put_u16(out, 62, static_cast<std::uint16_t>(sections.size() - 1));
  return built;
}

}  // namespace plankrun::testing
