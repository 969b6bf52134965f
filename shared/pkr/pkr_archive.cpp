/*
 * Reads a package into directory and file records, checks them, and builds the indexes that answer
 * path and resource lookups. load, load_tables and parse each construct an archive and run
 * read_all on it before handing it out, so the accessors work on checked tables. The buffer may
 * hold less than the package: bytes_ bounds what can be read, while size_ bounds what offsets may
 * claim. read_all fills directories_ before files_, and index_resources runs last because it
 * relies on the order of both.
 */
#include "shared/pkr/pkr_archive.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "shared/whole_file/whole_file.h"

namespace plankrun::assets {

namespace {

constexpr std::uint64_t kHeaderSize = 16;
constexpr std::uint64_t kDirectoryRecordSize = 40;
constexpr std::uint64_t kFileRecordSize = 48;
// The name field fills the first 32 bytes of both record kinds, so the integers that follow start
// at record + 32.
constexpr std::uint64_t kNameFieldSize = 32;

bool known_marker(std::int32_t marker) {
  return marker == kPkrBibd || marker == kPkrWibd || marker == kPkrZlib || marker == kPkrRaw;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view without_trailing_slash(std::string_view name) {
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);
  return name;
}

// Looks at the text between slashes piece by piece: "a/./b" gives "a", then "." and stops. A
// missing slash is taken as the end of the text, and `<=` lets the empty piece after a trailing
// "/" be looked at before start passes the size and ends the loop.
bool has_dot_component(std::string_view directory) {
  std::size_t start = 0;
  while (start <= directory.size()) {
    const std::size_t slash = std::min(directory.find('/', start), directory.size());
    if (directory.substr(start, slash - start) == ".") return true;
    start = slash + 1;
  }
  return false;
}

// The first folder of an archive path (every text before one of its "/")
// that is also the archive path of a file: unpacked, the two would be one
// name on disk.
std::optional<std::string> file_used_as_folder(const std::vector<PkrFileEntry>& files,
                                               const PkrArchive::NameIndex& file_paths) {
  for (const PkrFileEntry& file : files) {
    const std::string path = file.archive_path();
    // Searching from 1 passes over a leading "/", which would give an empty folder name. For
    // "a/b/c.x" the folders tried are "a" and "a/b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      std::string folder = path.substr(0, slash);
      if (file_paths.contains(folder)) return folder;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string PkrFileEntry::archive_path() const {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

PkrArchive::PkrArchive(std::vector<std::uint8_t> bytes, std::string path, std::uint64_t size)
    : bytes_(std::move(bytes)), path_(std::move(path)), size_(size) {}

PkrArchive PkrArchive::load(const std::filesystem::path& path) {
  return parse(files::read_format_file<PkrFormatError>(path, "PKR"), path.string());
}

PkrArchive PkrArchive::parse(std::vector<std::uint8_t> bytes, std::string path) {
  const std::uint64_t size = bytes.size();
  PkrArchive archive(std::move(bytes), std::move(path), size);
  archive.read_all();
  return archive;
}

PkrArchive PkrArchive::load_tables(const std::filesystem::path& path) {
  std::ifstream in;
  std::error_code ignored;
  // A folder opens as a stream here but has no size to read.
  if (!std::filesystem::is_directory(path, ignored)) in.open(path, std::ios::binary | std::ios::ate);
  if (!in.is_open()) throw PkrFormatError(files::read_fault_message(files::ReadFault::kOpen, "PKR", path));
  const std::streamoff end = in.tellg();
  if (end < 0) throw PkrFormatError(files::read_fault_message(files::ReadFault::kSize, "PKR", path));
  const std::uint64_t size = static_cast<std::uint64_t>(end);

  // The first `length` bytes of the file (all of it when it is shorter).
  const auto prefix = [&](std::uint64_t length) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(length, size)));
    in.seekg(0, std::ios::beg);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      throw PkrFormatError(files::read_fault_message(files::ReadFault::kRead, "PKR", path));
    }
    return bytes;
  };
  const auto le32 = [](const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };

  // The tables end where the last file table ends; what read_all would refuse
  // is left out of the reckoning, and read_all then refuses it.
  std::vector<std::uint8_t> bytes = prefix(kHeaderSize);
  if (bytes.size() == kHeaderSize) {
    // With 3 directories this is 16 + 40 * 3 = 136. The 64-bit constants keep the sum from
    // wrapping at any 32-bit count.
    const std::uint64_t directories_end = kHeaderSize + kDirectoryRecordSize * le32(bytes, 8);
    bytes = prefix(directories_end);
    std::uint64_t tables_end = bytes.size();
    for (std::uint64_t record = kHeaderSize; record + kDirectoryRecordSize <= bytes.size(); record += kDirectoryRecordSize) {
      // A table at 136 with 2 files ends at 136 + 48 * 2 = 232.
      const std::uint64_t table_end = le32(bytes, record + 32) + kFileRecordSize * le32(bytes, record + 36);
      if (table_end <= size) tables_end = std::max(tables_end, table_end);
    }
    bytes = prefix(tables_end);
  }
  PkrArchive archive(std::move(bytes), path.string(), size);
  archive.read_all();
  return archive;
}

void PkrArchive::error(std::string_view message) const { throw PkrFormatError(std::string(message) + path_); }

std::uint32_t PkrArchive::u32(std::uint64_t offset) const {
  // The offset is compared first so that the unsigned subtraction cannot wrap. At offset 15 of an
  // 18-byte buffer only 3 bytes remain, and the read is refused.
  if (offset > bytes_.size() || bytes_.size() - offset < 4) error("PKR u32 is truncated: ");
  const std::uint8_t* p = bytes_.data() + offset;
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Gives the text before the first NUL of a 32-byte field, so a name has 1 to 31 bytes and a field
// without a NUL is refused. A directory name may hold single slashes, a file name none; a
// backslash is refused in both.
std::string PkrArchive::fixed_name(std::uint64_t offset, bool directory) const {
  if (offset > bytes_.size() || bytes_.size() - offset < kNameFieldSize) error("PKR name is truncated: ");
  const char* field = reinterpret_cast<const char*>(bytes_.data() + offset);
  std::size_t length = 0;
  while (length < kNameFieldSize && field[length] != '\0') ++length;
  if (length == 0 || length == kNameFieldSize) error("PKR name is empty or unterminated: ");
  const std::string name(field, length);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' || (!directory && name[i] == '/')) error("PKR name contains a path separator: ");
    if (directory && name[i] == '/' && i + 1 < name.size() && name[i + 1] == '/') {
      error("PKR directory contains an empty component: ");
    }
  }
  // "." names the folder it stands in, so "d/." and "d" would be one folder;
  // ".." is refused here for a file, and by the unpack anywhere in a path.
  if (directory && has_dot_component(name)) error("PKR directory contains a \".\" component: ");
  if (!directory && (name == "." || name == "..")) error("PKR file name is \".\" or \"..\": ");
  return name;
}

void PkrArchive::read_all() {
  const std::uint64_t size = size_;
  // The size test comes first because the four byte tests index the buffer directly.
  if (size < kHeaderSize || bytes_[0] != 'P' || bytes_[1] != 'K' || bytes_[2] != 'R' || bytes_[3] != '2') {
    error("PKR header is not PKR2: ");
  }
  header_word_ = u32(4);
  const std::uint32_t directory_count = u32(8);
  const std::uint32_t file_count = u32(12);

  const std::uint64_t table_end = kHeaderSize + kDirectoryRecordSize * directory_count;
  if (table_end > size) error("PKR directory table is outside the archive: ");

  directories_.reserve(directory_count);
  for (std::uint64_t d = 0; d < directory_count; ++d) {
    const std::uint64_t record = kHeaderSize + kDirectoryRecordSize * d;
    PkrDirectory directory;
    directory.name = fixed_name(record, true);
    directory.file_table_offset = u32(record + 32);
    directory.file_count = u32(record + 36);
    // A file table must start at or after the end of the directory table and fit before the
    // package's end. The order matters: the subtraction is reached only once the offset is known
    // not to exceed size.
    if (directory.file_table_offset < table_end || directory.file_table_offset > size ||
        kFileRecordSize * directory.file_count > size - directory.file_table_offset) {
      error("PKR directory entries are outside the archive: ");
    }
    directories_.push_back(std::move(directory));
  }

  // The path index doubles as the duplicate check: it gives the same first
  // duplicate as comparing each new path with every one before it, without
  // the quadratic cost on big packages.
  for (const PkrDirectory& directory : directories_) {
    for (std::uint64_t i = 0; i < directory.file_count; ++i) {
      const std::uint64_t record = directory.file_table_offset + kFileRecordSize * i;
      PkrFileEntry entry;
      entry.directory = directory.name;
      entry.name = fixed_name(record, false);
      // The cast turns a stored 0xFFFFFFFE into -2, the raw marker.
      entry.marker = static_cast<std::int32_t>(u32(record + 32));
      if (!known_marker(entry.marker)) error("PKR entry has an unsupported marker: ");
      entry.offset = u32(record + 36);
      entry.stored_size = u32(record + 40);
      entry.decoded_size = u32(record + 44);
      // decode copies a raw payload by its stored size, so only equal sizes give the decoded size
      // it promises.
      if (entry.marker == kPkrRaw && entry.stored_size != entry.decoded_size) {
        error("PKR raw entry has mismatched sizes: ");
      }
      // Checked against the package size, not the buffer, since load_tables may leave payload
      // bytes out of the buffer.
      if (entry.offset > size || entry.stored_size > size - entry.offset) {
        error("PKR payload is outside the archive: ");
      }
      std::string archive_path = entry.archive_path();
      // The index recorded is the one the entry gets from push_back below, so nothing may be added
      // to files_ in between.
      if (!path_index_.try_emplace(archive_path, files_.size()).second) {
        throw PkrFormatError("PKR has a duplicate archive path: " + archive_path);
      }
      files_.push_back(std::move(entry));
    }
  }
  if (files_.size() != file_count) error("PKR file count does not match directory entries: ");
  // Needs the finished path index, since the file that clashes with a folder may come later than
  // the files inside that folder.
  if (const std::optional<std::string> both = file_used_as_folder(files_, path_index_)) {
    throw PkrFormatError("PKR has a path that is both a file and a folder: " + *both);
  }
  index_resources();
}

// The keys of the resource lookups: a directory name folded to lower case
// without one trailing "/", and a directory's index (four bytes) followed by
// a file name folded to lower case.
std::string PkrArchive::folded_directory(std::string_view name) {
  std::string folded(without_trailing_slash(name));
  for (char& c : folded) c = ascii_lower(c);
  return folded;
}

std::string PkrArchive::resource_key(std::uint32_t directory, std::string_view name) {
  // The index has a fixed width and comes first, so keys of different directories cannot be equal
  // whatever the names are. Its bytes are in the machine's own order, which suits keys that are
  // built and compared only in memory.
  std::string key(reinterpret_cast<const char*>(&directory), sizeof directory);
  key.reserve(key.size() + name.size());
  for (char c : name) key.push_back(ascii_lower(c));
  return key;
}

// The first directory of each folded name, and in it the first file of each
// folded name: the answers of the scans find_resource stands for.
void PkrArchive::index_resources() {
  std::size_t first_file = 0;
  for (std::size_t d = 0; d < directories_.size(); ++d) {
    // For "Data/" followed by "DATA" the second insertion fails, `first` is false and the second
    // directory's files get no resource key; find still reaches them by their exact paths.
    const auto [at, first] = directory_index_.try_emplace(folded_directory(directories_[d].name), d);
    // files_ holds each directory's files as one run, in directory order, so the run of d starts
    // where that of d - 1 ended.
    const std::size_t end = first_file + directories_[d].file_count;
    if (first) {
      for (std::size_t i = first_file; i < end; ++i) {
        resource_index_.try_emplace(resource_key(static_cast<std::uint32_t>(d), files_[i].name), i);
      }
    }
    // Moves on for a skipped directory too, or the ones after it would be matched with the wrong
    // files.
    first_file = end;
  }
}

const PkrFileEntry& PkrArchive::entry(std::size_t index) const {
  if (index >= files_.size()) error("PKR entry index is outside the archive: ");
  return files_[index];
}

std::optional<std::size_t> PkrArchive::find(std::string_view archive_path) const {
  const auto found = path_index_.find(archive_path);
  if (found == path_index_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> PkrArchive::find_resource(std::string_view directory, std::string_view name) const {
  const auto found_directory = directory_index_.find(folded_directory(directory));
  if (found_directory == directory_index_.end()) return std::nullopt;
  // The directory is settled before the name is looked up, so a name absent there gives none even
  // when a later directory of the same folded name has it.
  const auto found = resource_index_.find(resource_key(static_cast<std::uint32_t>(found_directory->second), name));
  if (found == resource_index_.end()) return std::nullopt;
  return found->second;
}

std::span<const std::uint8_t> PkrArchive::stored_payload(std::size_t index) const {
  const PkrFileEntry& file = entry(index);
  // For an archive from load or parse, read_all has already ensured this range. After load_tables
  // the buffer is only a prefix of the package, and a payload reaching past it is refused here.
  if (file.offset > bytes_.size() || file.stored_size > bytes_.size() - file.offset) {
    error("PKR payload was not read (only the tables were): ");
  }
  return {bytes_.data() + file.offset, file.stored_size};
}

std::vector<std::uint8_t> PkrArchive::decode(std::string_view archive_path) const {
  const std::optional<std::size_t> index = find(archive_path);
  if (!index) throw PkrFormatError("PKR entry was not found: " + std::string(archive_path));
  return decode(*index);
}

}  // namespace plankrun::assets
