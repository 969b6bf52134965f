/*
 * Writes text in binary mode, so line ends stay as given; replacing and appending differ only in
 * the open mode.
 */
#include "runner/log_files.h"

#include <fstream>

namespace plankrun::runner {

namespace {

bool write_text(const std::filesystem::path& path, std::string_view text, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error still shows in fail().
  out.close();
  return !out.fail();
}

}  // namespace

bool replace_file(const std::filesystem::path& path, std::string_view text) {
  return write_text(path, text, std::ios::trunc);
}

bool append_file(const std::filesystem::path& path, std::string_view text) {
  return write_text(path, text, std::ios::app);
}

}  // namespace plankrun::runner
