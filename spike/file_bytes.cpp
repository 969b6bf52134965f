/*
 * Reads in binary mode, so line endings and zero bytes arrive unchanged; a failed read and an
 * empty file look alike to the caller.
 */
#include "spike/file_bytes.h"

#include <fstream>
#include <iterator>

namespace plankrun::spike {

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return bytes;
}

}  // namespace plankrun::spike
