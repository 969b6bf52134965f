/*
 * Copies a session image file to its fixed guest address, once its size is known to fit.
 */
#include <cstdio>

#include "spike/file_bytes.h"
#include "spike/guest_layout.h"
#include "spike/guest_setup.h"

namespace plankrun::spike {

int lay_session_image(GuestArena& arena, const std::string& path) {
  const std::vector<std::uint8_t> image = read_file(path);
  // An empty image is refused with the same message as one that is too large.
  if (image.empty() || image.size() > kLargestSessionImage) {
    std::fprintf(stderr, "session image %s does not fit .data\n", path.c_str());
    return kExitSessionImage;
  }
  arena.write(kSessionImageAddress, image.data(), image.size());
  std::printf("session image: %zu bytes laid over .data at %08x\n", image.size(), kSessionImageAddress);
  return 0;
}

}  // namespace plankrun::spike
