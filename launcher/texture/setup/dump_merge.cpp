// Merging the census runs' texture dumps. A row met again keeps what the
// first run saw and widens its use, wrap and mod2x words to "both" where the
// runs disagree; a texture drawn volatile once stays volatile.

#include "launcher/texture/setup/dump_merge.h"

#include <array>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "shared/process/text_paths.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::upscale_setup {

namespace files = plankrun::files;

const char* const kIndexHeader = "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag";

namespace {

constexpr std::size_t kFields = 10;
constexpr std::size_t kKeyLength = 16;
enum Column : std::size_t { kUse = 5, kWrap = 6, kMod2x = 7, kVolatile = 8 };

using IndexRow = std::vector<std::string>;

// The index lines of at least ten fields whose key field has sixteen
// characters.
void parse_index_rows(std::string_view text, std::vector<IndexRow>& rows) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    IndexRow row;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      row.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (row.size() < kFields || row[0].size() != kKeyLength) continue;
    // Only ten fields are written back, the tenth ending the line, where a
    // carriage return reads as the line's end: the row is kept as it will
    // read again.
    row.resize(kFields);
    while (!row.back().empty() && row.back().back() == '\r') row.back().pop_back();
    rows.push_back(std::move(row));
  }
}

// Reads the index's rows; the step that failed when it does not read whole
// (a missing file cannot be opened either).
files::ReadFault read_index_rows(const std::filesystem::path& path, std::vector<IndexRow>& rows) {
  const files::WholeRead read = files::read_whole_file(path);
  if (read.fault == files::ReadFault::kNone) {
    parse_index_rows(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), rows);
  }
  return read.fault;
}

// A key names the files the merge renames: only 16 lower-case hexadecimal
// digits are taken, so that no key can lead out of the folders.
bool is_key(std::string_view key) {
  if (key.size() != kKeyLength) return false;
  for (char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

int bits_of(const std::string& text, const char* first, const char* second) {
  if (text == first) return 1;
  if (text == second) return 2;
  if (text == "both") return 3;
  return 0;
}

std::string combine(const std::string& a, const std::string& b, const char* first, const char* second) {
  const std::array<std::string, 4> words{"unknown", first, second, "both"};
  return words[static_cast<std::size_t>(bits_of(a, first, second) | bits_of(b, first, second))];
}

class Merged {
 public:
  explicit Merged(std::filesystem::path output) : output_(std::move(output)) {}

  // Adds or combines one row; `source` empty for rows of the existing merged
  // index, whose pictures are there already.
  void merge(IndexRow row, const std::filesystem::path& source) {
    if (!is_key(row[0])) return;
    const auto found = position_.find(row[0]);
    if (found != position_.end()) {
      IndexRow& kept = rows_[found->second];
      kept[kUse] = combine(kept[kUse], row[kUse], "world", "2d");
      kept[kWrap] = combine(kept[kWrap], row[kWrap], "wrap", "clamp");
      kept[kMod2x] = combine(kept[kMod2x], row[kMod2x], "yes", "no");
      if (row[kVolatile] == "1") kept[kVolatile] = "1";
      return;
    }
    if (!source.empty() && !bring_picture(row[0], source)) return;
    position_.emplace(row[0], rows_.size());
    rows_.push_back(std::move(row));
  }

  std::string text() const {
    std::string text = std::string(kIndexHeader) + "\n";
    for (const IndexRow& row : rows_) {
      for (std::size_t i = 0; i < kFields; ++i) {
        if (i > 0) text += '\t';
        text += row[i];
      }
      text += '\n';
    }
    return text;
  }

  std::int32_t count() const { return static_cast<std::int32_t>(rows_.size()); }

 private:
  // Moves the key's picture from `source` unless the output has one; copies
  // it when it cannot be moved. False when the output has none afterwards.
  bool bring_picture(const std::string& key, const std::filesystem::path& source) {
    const std::filesystem::path target = output_ / (key + ".png");
    std::error_code error;
    if (std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found &&
        !error) {
      return true;
    }
    const std::filesystem::path from = source / (key + ".png");
    std::filesystem::rename(from, target, error);
    if (error) {
      std::filesystem::copy_file(from, target, error);
      if (error) return false;
    }
    return std::filesystem::exists(target, error);
  }

  std::filesystem::path output_;
  std::vector<IndexRow> rows_;
  std::unordered_map<std::string, std::size_t> position_;
};

bool is_missing(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

std::string why_unreadable(const std::filesystem::path& path, files::ReadFault fault) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return "it is a folder";
  if (fault == files::ReadFault::kOpen) return "it cannot be opened";
  if (fault == files::ReadFault::kSize) return "its size cannot be found";
  return "it does not read whole";
}

// The number of distinct keys the runs' indexes list: the rows a merge
// would take from them.
std::size_t keys_listed(const std::vector<std::filesystem::path>& runs) {
  std::unordered_set<std::string> keys;
  for (const std::filesystem::path& run : runs) {
    std::vector<IndexRow> rows;
    if (read_index_rows(run / "index.tsv", rows) != files::ReadFault::kNone) continue;
    for (const IndexRow& row : rows) {
      if (is_key(row[0])) keys.insert(row[0]);
    }
  }
  return keys.size();
}

}  // namespace

std::int32_t merge_dumps(const std::vector<std::filesystem::path>& runs, const std::filesystem::path& output,
                         std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(output, ignored);
  Merged merged(output);
  const std::filesystem::path index = output / "index.tsv";
  std::vector<IndexRow> rows;
  const files::ReadFault fault = read_index_rows(index, rows);
  if (fault != files::ReadFault::kNone && !is_missing(index)) {
    // Merging into what could not be read would write over its rows: the
    // index stays, and so do the runs' pictures, for a later merge.
    error = "cannot read " + utf8_of(index) + ": " + why_unreadable(index, fault) +
            "; it is left as it is and the runs' " + std::to_string(keys_listed(runs)) +
            " rows are not merged (they stay in the run folders)";
    return -1;
  }
  for (IndexRow& row : rows) merged.merge(std::move(row), {});
  for (const std::filesystem::path& run : runs) {
    rows.clear();
    if (read_index_rows(run / "index.tsv", rows) != files::ReadFault::kNone) continue;
    for (IndexRow& row : rows) merged.merge(std::move(row), run);
  }

  const std::filesystem::path temporary = output / "index.tsv.tmp";
  if (!files::write_whole_file(temporary, merged.text())) {
    error = "cannot write " + utf8_of(temporary);
    return -1;
  }
  std::error_code why;
  if (!files::replace_with(temporary, index, files::Flush::kToDisk, &why)) {
    error = "cannot replace " + utf8_of(index) + ": " + why.message();
    return -1;
  }
  return merged.count();
}

}  // namespace bowlside2::upscale_setup
