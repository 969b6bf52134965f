#pragma once
// Builds a PE32 file with chosen sections: a 64-byte DOS header ("MZ", the
// NT header offset at byte 60), the NT headers (signature, 20-byte file
// header, 224-byte optional header), the section table and the sections' raw
// bytes one after the other.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plankrun::testing {

struct PeSection {
  std::string name = ".data";
  std::uint32_t virtual_address = 0x1000;
  std::uint32_t virtual_size = 0;
  std::uint32_t characteristics = 0xC0000040;  // initialised data, readable, writable
  std::string raw;                             // the raw bytes placed in the file
  std::optional<std::uint32_t> raw_size;       // SizeOfRawData to write instead of raw.size()
  std::optional<std::uint32_t> raw_pointer;    // PointerToRawData to write instead of the bytes' offset
};

inline constexpr std::uint32_t kPeCodeSection = 0x60000020;

struct PeFile {
  std::uint32_t header_offset = 0x80;  // where the NT headers start
  std::uint32_t time_stamp = 0;
  std::uint32_t image_base = 0x400000;
  std::uint32_t size_of_image = 0x10000;
  std::vector<PeSection> sections;
};

std::string build_pe(const PeFile& file);

}  // namespace plankrun::testing
