#pragma once
// A small read-only ISO 9660 reader: images of 2048-byte sectors and raw
// images of 2352-byte sectors (Mode 1 and Mode 2 Form 1), the Joliet volume
// (UCS-2 names) when the disc has one and the primary volume otherwise.
// Lists directories, finds files by path ignoring ASCII case and copies a file
// out through a ".part" file. Used by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bowlside2 {

class DiscImage {
 public:
  static constexpr std::uint32_t kSectorBytes = 2048;

  // One directory record.
  struct Entry {
    std::string name;  // UTF-8 on a Joliet volume, the recorded bytes otherwise; ";1" and one final "." cut
    bool is_dir = false;
    std::uint32_t extent = 0;  // first logical sector
    std::uint32_t size = 0;    // bytes
  };

  // Called with the byte count of each piece written; false cancels.
  using Progress = std::function<bool(std::uint64_t)>;

  // The reader of the image, or nothing with the reason in `error`.
  static std::unique_ptr<DiscImage> open(const std::filesystem::path& path, std::string& error);

  // Reads logical sector `sector`'s 2048 data bytes into `buffer`.
  bool read_sector(std::uint32_t sector, std::uint8_t* buffer);

  // The directory's children in recorded order, without "." and "..". A
  // sector that cannot be read ends the list.
  std::vector<Entry> list(const Entry& directory);

  // The entry a "/" or "\" separated path names, ignoring ASCII case; the
  // root for an empty path.
  std::optional<Entry> find(std::string_view path);

  // Copies the file's bytes to `destination` through destination + ".part".
  bool extract(const Entry& file, const std::filesystem::path& destination, const Progress& progress);

  const Entry& root() const { return root_; }
  bool joliet() const { return joliet_; }
  std::uint32_t sector_size() const { return sector_size_; }
  std::uint32_t data_offset() const { return data_offset_; }

  // The entry of one directory record (at least 34 bytes; its identifier must
  // lie inside it). Nothing when the record is too short for its identifier.
  static std::optional<Entry> entry_of(std::span<const std::uint8_t> record, bool joliet);

 private:
  DiscImage() = default;
  bool read_at(std::uint64_t offset, std::uint8_t* buffer, std::size_t count);
  bool take_volume(std::string& error, const std::string& file_name);

  std::ifstream in_;
  std::uint32_t sector_size_ = kSectorBytes;
  std::uint32_t data_offset_ = 0;
  bool joliet_ = false;
  Entry root_;
};

}  // namespace bowlside2
