#pragma once
// The headers of a PE32 file held in memory: the NT headers (signature, file
// header, optional header) and the section table. Every field is read through
// bounds-checked reads, so a truncated or hostile file never makes a reader
// look outside its buffer.

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/static_image/little_endian.h"

namespace plankrun::static_image {

inline constexpr std::uint64_t kDosHeaderSize = 64;
inline constexpr std::uint64_t kHeaderOffsetField = 60;  // signed 32-bit offset of the NT headers
inline constexpr std::uint64_t kFileHeaderEnd = 24;      // signature and file header
inline constexpr std::uint64_t kNtHeadersSize = 248;     // signature, file header, PE32 optional header
inline constexpr std::uint64_t kSectionHeaderSize = 40;
inline constexpr std::uint32_t kCodeSectionFlag = 0x20;

struct NtHeaders {
  std::uint32_t offset = 0;                // file offset of the NT headers
  bool has_signature = false;              // "PE" and two zero bytes at `offset`
  std::uint16_t section_count = 0;         // file header, offset + 6
  std::uint32_t time_stamp = 0;            // file header, offset + 8
  std::uint16_t optional_header_size = 0;  // file header, offset + 20
  std::uint32_t image_base = 0;            // optional header, offset + 52
  std::uint32_t size_of_image = 0;         // optional header, offset + 80
};

// The NT headers of `file`, or none when it is not a PE file: shorter than 64
// bytes, not beginning with "MZ", a header offset (byte 60, signed) of 0 or
// less, or fewer than 248 bytes from that offset to the end. The signature is
// reported, not required.
std::optional<NtHeaders> read_nt_headers(ByteView file);

// As read_nt_headers, but only the signature and the file header (24 bytes
// from the offset) must be in the file; optional-header fields past its end
// read 0.
std::optional<NtHeaders> read_nt_file_header(ByteView file);

// File offset of the section table: right after the optional header.
std::uint64_t section_table_offset(const NtHeaders& nt);

struct SectionHeader {
  std::uint32_t virtual_size = 0;         // header byte 8
  std::uint32_t virtual_address = 0;      // header byte 12
  std::uint32_t size_of_raw_data = 0;     // header byte 16
  std::uint32_t pointer_to_raw_data = 0;  // header byte 20
  std::uint32_t characteristics = 0;      // header byte 36
};

// The section headers from `table_offset`, in table order: `count` of them, or
// fewer when a header does not lie wholly inside the file (the headers from
// there on are left out).
std::vector<SectionHeader> section_headers(ByteView file, std::uint64_t table_offset, std::uint32_t count);

// The section headers named by the NT headers.
std::vector<SectionHeader> section_headers(ByteView file, const NtHeaders& nt);

}  // namespace plankrun::static_image
