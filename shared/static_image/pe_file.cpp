/*
 * Parses PE headers in steps: the DOS header gives the offset of the NT headers, whose file header
 * gives the size and count needed to find and walk the section table. The stricter header reader
 * reuses the lenient one and adds a length check.
 */
#include "shared/static_image/pe_file.h"

namespace plankrun::static_image {

std::optional<NtHeaders> read_nt_file_header(ByteView file) {
  if (file.size() < kDosHeaderSize || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
  // The 64-byte minimum covers bytes 60 to 63, so this read has a value. As signed, 0xFFFFFFF0 is
  // -16 and is refused below.
  const auto offset = static_cast<std::int32_t>(*read_u32(file, kHeaderOffsetField));
  if (offset <= 0 || !fits(file, static_cast<std::uint64_t>(offset), kFileHeaderEnd)) return std::nullopt;

  NtHeaders nt;
  nt.offset = static_cast<std::uint32_t>(offset);
  const std::uint8_t* signature = file.data() + nt.offset;
  nt.has_signature = signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0 && signature[3] == 0;
  // These lie inside the 24 bytes checked above.
  nt.section_count = *read_u16(file, nt.offset + 6ull);
  nt.time_stamp = *read_u32(file, nt.offset + 8ull);
  nt.optional_header_size = *read_u16(file, nt.offset + 20ull);
  // The optional header may be cut short.
  nt.image_base = read_u32(file, nt.offset + 52ull).value_or(0);
  nt.size_of_image = read_u32(file, nt.offset + 80ull).value_or(0);
  return nt;
}

std::optional<NtHeaders> read_nt_headers(ByteView file) {
  std::optional<NtHeaders> nt = read_nt_file_header(file);
  if (!nt || !fits(file, nt->offset, kNtHeadersSize)) return std::nullopt;
  return nt;
}

std::uint64_t section_table_offset(const NtHeaders& nt) {
  // Widened before adding, so the sum cannot wrap in 32 bits. Offset 128 with an optional header
  // of 224 bytes gives 376.
  return static_cast<std::uint64_t>(nt.offset) + kFileHeaderEnd + nt.optional_header_size;
}

std::vector<SectionHeader> section_headers(ByteView file, std::uint64_t table_offset, std::uint32_t count) {
  std::vector<SectionHeader> headers;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = table_offset + i * kSectionHeaderSize;
    // Stops rather than skips, since later headers lie even further on. The 40 bytes checked cover
    // the field reads below, the last ending at byte 40.
    if (!fits(file, at, kSectionHeaderSize)) break;
    SectionHeader header;
    header.virtual_size = *read_u32(file, at + 8);
    header.virtual_address = *read_u32(file, at + 12);
    header.size_of_raw_data = *read_u32(file, at + 16);
    header.pointer_to_raw_data = *read_u32(file, at + 20);
    header.characteristics = *read_u32(file, at + 36);
    headers.push_back(header);
  }
  return headers;
}

std::vector<SectionHeader> section_headers(ByteView file, const NtHeaders& nt) {
  return section_headers(file, section_table_offset(nt), nt.section_count);
}

}  // namespace plankrun::static_image
