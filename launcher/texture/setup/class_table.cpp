// The built-in texture class table and the chosen options.
//
// The table's rows name the retail game's own textures (their keys, sizes and
// classes, found by a census and by play of the game); they are not known to
// this build, which carries the table's comment lines and header only.

#include "launcher/texture/setup/class_table.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "shared/process/text_paths.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::upscale_setup {

const std::string& class_table_text() {
  static const std::string text =
      "# Generated from the texture census and from play of the game.\n"
      "# It holds texture keys (hashes of the texels), never pictures.\n"
      "# A row's class may be edited by hand with its evidence set to \"person\"; the generator keeps it.\n"
      "# key\twidth\theight\tclass\tevidence\tcensus\n";
  return text;
}

namespace {

bool holds(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size != text.size()) return false;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes == text;
}

}  // namespace

bool write_class_table(const std::filesystem::path& path, std::string& error) {
  const std::string& text = class_table_text();
  if (holds(path, text)) return true;
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  // Aside and renamed into place: the pass never reads half a table.
  if (!plankrun::files::write_atomically(path, text)) {
    error = "cannot write " + utf8_of(path);
    return false;
  }
  return true;
}

bool write_class_table_if_missing(const std::filesystem::path& path, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) return true;
  return write_class_table(path, error);
}

upscale::Options chosen_options() {
  upscale::Options options;
  options.scale = 4;
  options.model_3d = "ultrasharp-4x";
  options.model_2d = "nearest";
  options.alpha_bicubic = false;
  options.border = 16;
  options.min_world = 16;
  options.batch = 400;
  return options;
}

}  // namespace bowlside2::upscale_setup
