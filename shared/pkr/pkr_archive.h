#pragma once
// The game's PKR2 package: a 16-byte header ("PKR2", a header word, the
// directory count D and the file count F), D directory records of 40 bytes
// (32-byte name, file table offset, file count) and 48-byte file records
// (32-byte name, marker, payload offset, stored size, decoded size). All
// integers are little-endian; offsets count from the package's first byte.
//
// The whole package is validated when it is read, so every entry's payload
// lies inside it and no two archive paths name one file on disk (no "."
// component, no "." or ".." file, no file that is also another's folder). Every error is a PkrFormatError whose text ends with the
// package's path (or, where said, with the archive path concerned).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plankrun::assets {

class PkrFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Payload kinds.
inline constexpr std::int32_t kPkrBibd = 0;  // runs of {count: u8, value}
inline constexpr std::int32_t kPkrWibd = 1;  // runs of {count: u16, value}
inline constexpr std::int32_t kPkrZlib = 2;  // a zlib stream
inline constexpr std::int32_t kPkrRaw = -2;  // stored as it is

struct PkrDirectory {
  std::string name;
  std::uint64_t file_table_offset = 0;
  std::uint32_t file_count = 0;
};

struct PkrFileEntry {
  std::string directory;  // the name of its directory
  std::string name;
  std::int32_t marker = 0;
  std::uint64_t offset = 0;
  std::uint32_t stored_size = 0;
  std::uint32_t decoded_size = 0;

  // The directory name and the file name joined with "/"; no "/" is added
  // when the directory name is empty or already ends with one.
  std::string archive_path() const;
};

class PkrArchive {
 public:
  // Names to entry indexes, looked up by std::string_view without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

  // Reads the whole file and parses it.
  static PkrArchive load(const std::filesystem::path& path);
  // Reads and validates, as load does, only the header and the tables: the
  // payloads stay in the file, at each entry's offset, so the memory taken
  // does not grow with them. stored_payload and decode refuse this archive's
  // entries.
  static PkrArchive load_tables(const std::filesystem::path& path);
  // Parses package bytes; `path` ends every error message but the two about
  // archive paths (a duplicate, one that is both a file and a folder), which
  // end with the archive path concerned.
  static PkrArchive parse(std::vector<std::uint8_t> bytes, std::string path);

  const std::string& path() const { return path_; }
  // The size of the whole package in bytes.
  std::uint64_t size() const { return size_; }
  std::uint32_t header_word() const { return header_word_; }
  const std::vector<PkrDirectory>& directories() const { return directories_; }
  // The files of the first directory in record order, then of the second...
  const std::vector<PkrFileEntry>& files() const { return files_; }

  const PkrFileEntry& entry(std::size_t index) const;

  // The index of the first entry whose archive path equals `archive_path`
  // byte for byte, or none. Like find_resource, a lookup in an index built
  // when the package is read.
  std::optional<std::size_t> find(std::string_view archive_path) const;

  // The index of a file found without regard to ASCII letter case: only the
  // first directory whose name matches (one trailing "/" ignored on both
  // sides) is searched, for the first file whose name matches. None when
  // either is missing.
  std::optional<std::size_t> find_resource(std::string_view directory, std::string_view name) const;

  // The entry's stored bytes, undecoded, inside the archive's own buffer.
  std::span<const std::uint8_t> stored_payload(std::size_t index) const;

  // The entry's decoded content: exactly `decoded_size` bytes.
  std::vector<std::uint8_t> decode(std::size_t index) const;
  std::vector<std::uint8_t> decode(std::string_view archive_path) const;

 private:
  PkrArchive(std::vector<std::uint8_t> bytes, std::string path, std::uint64_t size);

  void read_all();
  void index_resources();
  static std::string folded_directory(std::string_view name);
  static std::string resource_key(std::uint32_t directory, std::string_view name);
  std::uint32_t u32(std::uint64_t offset) const;
  std::string fixed_name(std::uint64_t offset, bool directory) const;
  [[noreturn]] void error(std::string_view message) const;

  std::vector<std::uint8_t> bytes_;  // the whole package, or for load_tables its tables
  std::string path_;
  std::uint64_t size_ = 0;
  std::uint32_t header_word_ = 0;
  std::vector<PkrDirectory> directories_;
  std::vector<PkrFileEntry> files_;
  NameIndex path_index_;       // archive path -> its entry (paths are unique)
  NameIndex directory_index_;  // folded directory name -> its first directory
  NameIndex resource_index_;   // resource_key -> the first such file of the directory
};

}  // namespace plankrun::assets
