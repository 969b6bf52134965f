#pragma once
// What steers the upscale pass: its options, the two tables it reads (the
// merged texture dump index and the texture class table) and the stamp that
// describes everything that decides how the pack's pictures come out.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bowlside2::upscale {

struct Options {
  std::int32_t scale = 4;                  // final factor: 2 or 4
  std::string model_3d = "ultrasharp-4x";  // world textures: a model name, "nearest" or "none"
  std::string model_2d = "nearest";        // 2D textures: the same choice
  bool alpha_bicubic = false;              // a world texture's alpha by bicubic, else by the model
  std::int32_t border = 16;                // padding on every side while the model works
  std::int32_t min_world = 16;             // world textures whose smaller side is under this stay out
  std::int32_t batch = 400;                // textures a batch holds
  std::vector<std::string> keys;           // when not empty: only these keys
  std::filesystem::path true_colour_dir;   // when not empty: full-colour pictures to prefer
};

// What the pass keeps of a row of the dump index.
struct DumpRow {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t alpha = 0;  // 1 "cutout", 2 "smooth", 0 anything else
  std::uint8_t wrap = 0;   // 1 "wrap", 2 "clamp", 3 "both", 0 anything else
  bool is_volatile = false;
};

inline constexpr std::uint8_t kWrapClamp = 2;

enum class Class : std::uint8_t { world = 0, two_d = 1 };

using DumpIndex = std::map<std::string, DumpRow>;
using ClassTable = std::map<std::string, Class>;

// Reads the rows of the dump index into `rows` (added to, a later row of a
// key replacing an earlier one). Malformed rows are skipped. False only when
// the file cannot be opened: "cannot open <path>".
bool read_index(const std::filesystem::path& path, DumpIndex& rows, std::string& error);

// Reads the class table into `classes` and its FNV-1a hash over the file's
// raw bytes into `table_hash`. False with "cannot open <path>" (the hash left
// alone) or "no rows in <path>".
bool read_classes(const std::filesystem::path& path, ClassTable& classes, std::uint64_t& table_hash,
                  std::string& error);

// The fields of one line, cut at each tab (no empty field after a last tab).
std::vector<std::string_view> split_tabs(std::string_view line);

// The stamp: nine lines, a tenth when true-colour pictures are preferred.
std::string stamp_text(const Options& options, const std::string& tool_text, std::uint64_t table_hash);

}  // namespace bowlside2::upscale

namespace bowlside2 {

// The upscaler's file name and its size in bytes (0 when it is not a regular
// file), so that another build of the upscaler gives another stamp.
std::string upscaler_stamp_name(const std::filesystem::path& program);

}  // namespace bowlside2
