#include "kitdll/seams/seam_dispatch.h"

#include "kitdll/audio/standalone_audio.h"
#include "kitdll/files/file_seams.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/seams/fixed_seams.h"
#include "kitdll/seams/host_seams.h"

namespace plankrun::kitdll {

namespace {

struct SeamFamily {
  bool (*has)(std::uint32_t address);
  bool (*call)(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);
};

// In the order they are asked: the movie, file and audio families come
// before the host seams, so an address claimed twice goes to the family
// asked first.
constexpr SeamFamily kFamilies[] = {
    {has_movie_seam, call_movie_seam},
    {has_file_seam, call_file_seam},
    {has_audio_seam, call_audio_seam},
    {has_host_seam, call_host_seam},
};

}  // namespace

bool seam_implemented(std::uint32_t address) {
  for (const SeamFamily& family : kFamilies) {
    if (family.has(address)) return true;
  }
  return has_fixed_seam(address);
}

bool call_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  for (const SeamFamily& family : kFamilies) {
    if (family.call(address, words, text, result)) return true;
  }
  return call_fixed_seam(address, words, text, result);
}

}  // namespace plankrun::kitdll
