#include "launcher/core/retail_tables.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "launcher/core/retail_segments.h"
#include "shared/ini/text.h"
#include "shared/retail_build/retail_build.h"
#include "shared/static_image/pe_file.h"
#include "shared/static_image/static_image_format.h"
#include "shared/static_image/static_image_reader.h"

namespace bowlside2 {

namespace {

namespace image = plankrun::static_image;

constexpr std::string_view kNotExecutable = "not an executable";
constexpr std::string_view kNotPe = "not a PE executable";
constexpr std::string_view kOtherBuild =
    "Zalbo2.exe is not the Corvane Value re-release; its tables are read from the unpacked game data once it is "
    "prepared";
constexpr std::string_view kDamagedImage = "the static-data image is damaged";
constexpr std::string_view kBadKeyNames = "the key-name table is not where the Corvane Value re-release keeps it";
constexpr std::string_view kBadKeyboardTable =
    "the keyboard bindings table is not the one of the Corvane Value re-release";

constexpr std::size_t kMinimumFileSize = 24;
constexpr std::uint32_t kMostImageBlocks = 64;
constexpr std::string_view kExecutableName = "Zalbo2.exe";

// Sets the message and gives the empty result.
std::nullopt_t fail(std::string& message, std::string_view text) {
  message = std::string(text);
  return std::nullopt;
}

// The blocks of a static image as segments. Only the magic and the block
// table are looked at; the header's other words are not checked here.
bool static_image_segments(image::ByteView content, RetailSegments& segments) {
  const auto header = image::read_static_image_header(content);
  if (!header || header->block_count > kMostImageBlocks) return false;
  const image::StaticImageBlocks blocks = image::read_static_image_blocks(content, *header);
  if (blocks.status != image::BlockStatus::kOk) return false;
  for (const image::Part& block : blocks.blocks) segments.add(block.address, {block.data, block.size});
  return true;
}

// Every section of the targeted executable as a segment at image base plus
// its virtual address. A section maps its raw size when its virtual size is
// 0, else the smaller of the two; one whose bytes run past the end of the
// file is left out.
//
// Only the signature and the file header (24 bytes from the NT headers'
// offset) must be there: a file cut short after them is still told apart by
// its link timestamp, and its missing section headers leave it without
// segments. The image base reads 0 when the file ends before it.
std::optional<std::string_view> executable_segments(image::ByteView content, RetailSegments& segments) {
  if (content.size() < image::kDosHeaderSize || content[0] != 'M' || content[1] != 'Z') return kNotExecutable;
  const auto nt = image::read_nt_file_header(content);
  if (!nt || !nt->has_signature) return kNotPe;
  if (nt->time_stamp != plankrun::retail_build::kTimeStamp) return kOtherBuild;
  for (const image::SectionHeader& section : image::section_headers(content, *nt)) {
    const std::uint32_t size = section.virtual_size == 0
                                   ? section.size_of_raw_data
                                   : std::min(section.virtual_size, section.size_of_raw_data);
    if (!image::fits(content, section.pointer_to_raw_data, size)) continue;
    segments.add(nt->image_base + section.virtual_address, content.subspan(section.pointer_to_raw_data, size));
  }
  return std::nullopt;
}

bool read_key_names(const RetailSegments& segments, RetailTables& tables) {
  for (std::uint32_t code = 0; code < kKeyCodeCount; ++code) {
    const auto address = segments.word(kKeyNameTableAddress + 4 * code);
    if (!address) return false;
    auto name = segments.text(*address, kMaxKeyNameLength);
    if (!name) return false;
    tables.key_names[code] = std::move(*name);
  }
  return true;
}

// The keyboard bindings table: the read order of the actions and their
// default keys. On failure gives the message.
std::optional<std::string> read_keyboard_table(const RetailSegments& segments, RetailTables& tables) {
  std::array<bool, kActionCount> listed{};
  std::size_t count = 0;
  for (std::uint32_t record = 0; record < kKeyboardTableMaxRecords; ++record) {
    const std::uint32_t at = kKeyboardTableAddress + 8 * record;
    const auto key_address = segments.word(at);
    if (!key_address || *key_address == 0) break;
    const auto key = segments.text(*key_address, kMaxKeyNameLength);
    const auto keys_address = segments.word(at + 4);
    if (!key || !keys_address) return std::string(kBadKeyboardTable);
    const std::size_t action = action_index(*key);
    if (action == kActionCount || listed[action] || count == kActionCount) return std::string(kBadKeyboardTable);
    listed[action] = true;
    tables.read_order[count++] = action;
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
      tables.defaults.keys[action][slot] = segments.byte(*keys_address + slot).value_or(0);
    }
  }
  if (count != kActionCount) {
    return "the keyboard bindings table has " + std::to_string(count) + " actions, not 14";
  }
  return std::nullopt;
}

void read_pad_defaults(const RetailSegments& segments, RetailTables& tables) {
  for (const JoystickDefault& entry : kJoystickDefaults) {
    const std::uint32_t word = segments.word(entry.address).value_or(0);
    tables.defaults.pad[action_index(entry.key)] = static_cast<std::int32_t>(word);
  }
  std::int32_t& pause = tables.defaults.pad[kPauseAction];
  if (pause == -1) pause = kDefaultPauseButton;
  std::int32_t& camera = tables.defaults.pad[kCameraAction];
  if (camera == -1) camera = kDefaultCameraButton;
}

// The whole file as raw bytes, or nothing when it cannot be opened as a file.
std::optional<std::vector<std::uint8_t>> file_bytes(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of the folder named like the retail executable, in listing
// order; none when the folder cannot be listed. Listing stops at the first
// entry that cannot be read.
std::vector<std::filesystem::path> executables_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    if (equal_nocase(path.filename().string(), kExecutableName)) found.push_back(path);
  }
  return found;
}

}  // namespace

std::optional<RetailTables> read_retail_tables(std::span<const std::uint8_t> content, std::string& message) {
  if (content.size() < kMinimumFileSize) return fail(message, kNotExecutable);
  RetailSegments segments;
  if (image::has_static_image_magic(content)) {
    if (!static_image_segments(content, segments)) return fail(message, kDamagedImage);
  } else if (const auto problem = executable_segments(content, segments)) {
    return fail(message, *problem);
  }

  RetailTables tables;
  if (!read_key_names(segments, tables)) return fail(message, kBadKeyNames);
  if (const auto problem = read_keyboard_table(segments, tables)) return fail(message, *problem);
  read_pad_defaults(segments, tables);
  return tables;
}

std::optional<RetailTables> load_retail_tables(const std::filesystem::path& game_folder,
                                               const std::filesystem::path& static_image, std::string& message) {
  std::vector<std::filesystem::path> candidates = executables_in(game_folder);
  candidates.push_back(static_image);
  message = "neither Zalbo2.exe in " + game_folder.string() + " nor " + static_image.string() + " can be read";
  for (const std::filesystem::path& candidate : candidates) {
    const auto content = file_bytes(candidate);
    if (!content) continue;
    if (auto tables = read_retail_tables(*content, message)) return tables;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> key_code_of(const RetailTables& tables, std::string_view name) {
  for (std::size_t code = 0; code < kKeyCodeCount; ++code) {
    if (equal_nocase(tables.key_names[code], name)) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

bool key_bindable(const RetailTables& tables, std::uint8_t code) {
  if (code == 0) return false;
  const std::string& name = tables.key_names[code];
  if (name.empty() || name != trim(name) || name.find_first_of(",;") != std::string::npos) return false;
  return key_code_of(tables, name) == code;
}

std::string key_label(std::string_view name) {
  if (name.size() >= 4 && name.substr(0, 3) == "PAD") return "Numpad " + std::string(name.substr(3));
  return std::string(name);
}

Bindings default_bindings(const RetailTables& tables) { return tables.defaults; }

}  // namespace bowlside2
