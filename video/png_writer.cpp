/*
 * Encodes the whole picture in memory, writes it to a temporary file and then moves that over the
 * target, so a failed encode or write leaves the target as it was.
 */
#include "video/png_writer.h"

#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shared/texture/png.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::video {

bool standalone_write_png(const char* path, std::int32_t width, std::int32_t height, std::int32_t channels,
                          const std::uint8_t* pixels, files::Flush flush) {
  if ((channels != 3 && channels != 4) || width < 1 || height < 1 || path == nullptr || pixels == nullptr) {
    return false;
  }
  std::vector<std::uint8_t> file;
  // Running out of memory while encoding becomes a false result; other exceptions pass through to
  // the caller.
  try {
    file = bowlside2::png::encode_unfiltered(width, height, channels, pixels);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::filesystem::path target = path;
  const std::filesystem::path temporary = std::string(path) + ".tmp";
  if (!files::write_whole_file(temporary,
                               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))) {
    // The error_code overload reports failure without throwing, and the result is dropped because
    // false is returned anyway.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return files::replace_with(temporary, target, flush);
}

}  // namespace plankrun::video
