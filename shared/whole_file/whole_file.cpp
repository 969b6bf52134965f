#include "shared/whole_file/whole_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace plankrun::files {

namespace {

bool write_with(const std::filesystem::path& path, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();  // the last bytes reach the file only here
  return !out.fail();
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_with(path, bytes, std::ios::trunc);
}

bool append_to_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_with(path, bytes, std::ios::app);
}

bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  std::error_code renamed;
  std::filesystem::rename(temporary, target, renamed);
  if (!renamed) return true;
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return false;
}

}  // namespace plankrun::files
