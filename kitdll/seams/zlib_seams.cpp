// zlib's compress (0x4F9D30, at the default level) and uncompress
// (0x4F9D50) on guest buffers. Every buffer is checked to lie in committed
// guest memory first: the lengths come from retail data.

#include <zlib.h>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/crt_seams.h"

namespace plankrun::kitdll::seams {

namespace {

using ZlibCall = int (*)(Bytef* destination, uLongf* destination_length, const Bytef* source, uLong source_length);

// Words: (destination, address of the destination length, source, source length).
std::uint32_t run_on_guest_buffers(const SeamWords& words, ZlibCall call) {
  if (words.size() < 4) return signed_result(Z_STREAM_ERROR);
  const auto capacity = arena::read_word(words[1]);
  if (!capacity || !arena::committed(words[1], 4, true)) return signed_result(Z_STREAM_ERROR);
  std::byte* destination = arena::host_range(words[0], *capacity, true);
  const std::byte* source = arena::host_range(words[2], words[3], false);
  if (destination == nullptr || source == nullptr) return signed_result(Z_STREAM_ERROR);
  uLongf length = *capacity;
  const int code = call(reinterpret_cast<Bytef*>(destination), &length, reinterpret_cast<const Bytef*>(source), words[3]);
  arena::store_word(words[1], static_cast<std::uint32_t>(length));
  return signed_result(code);
}

}  // namespace

std::uint32_t zlib_compress_seam(const SeamWords& words, const std::string&) {
  return run_on_guest_buffers(words, &compress);
}

std::uint32_t zlib_uncompress_seam(const SeamWords& words, const std::string&) {
  return run_on_guest_buffers(words, &uncompress);
}

}  // namespace plankrun::kitdll::seams
