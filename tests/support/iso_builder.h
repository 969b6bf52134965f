#pragma once
// ISO 9660 disc images made in code: a primary volume, a Joliet volume (UCS-2
// names) or both, in either descriptor order, with 2048-byte sectors or as a
// raw 2352-byte copy; and the pieces (directory records, descriptors) for
// images laid out by hand.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::testing::iso {

inline constexpr std::size_t kSector = 2048;

struct File {
  std::string path;   // "/" separated; the folders on the way are made; UTF-8
  std::string bytes;  // content; a path ending in "/" makes an empty folder
};

struct Options {
  bool primary = true;
  bool joliet = false;
  bool joliet_first = false;   // the Joliet descriptor before the primary one
  bool boot_record = false;    // a boot record descriptor first
  std::string version = ";1";  // appended to primary file identifiers
};

// The image of those files, with 2048-byte sectors.
std::string build(const std::vector<File>& files, const Options& options = {});

// The 2352-byte raw copy of an image of 2048-byte sectors: each sector's data
// at `data_offset` (16 for Mode 1, 24 for Mode 2 Form 1).
std::string raw(const std::string& image, std::size_t data_offset);

// One directory record of `identifier`'s raw bytes.
std::string directory_record(std::string_view identifier, std::uint32_t extent, std::uint32_t size, bool is_dir);

// A volume descriptor of that type whose root record points at the
// directory; `joliet` writes the escape sequence of Joliet level 3.
std::string volume_descriptor(std::uint8_t type, std::uint32_t root_extent, std::uint32_t root_size,
                              bool joliet = false);

// Sectors laid by hand; sector n starts at n * 2048, short ones are padded.
class Sectors {
 public:
  void put(std::uint32_t sector, const std::string& bytes);
  std::string bytes() const;

 private:
  std::vector<std::string> sectors_;
};

}  // namespace plankrun::testing::iso
