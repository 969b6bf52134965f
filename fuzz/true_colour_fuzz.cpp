// The true-colour converter: a bitmap it refuses leaves its outputs alone; a
// picture it makes has the bitmap's size, every pixel opaque or the colour
// key's transparent black, and the bitmap written again from the picture
// converts to the same picture and texture key.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "launcher/texture/true_colour/true_colour.h"
#include "tests/support/bmp_builder.h"

using bowlside2::png::Image;

namespace {

constexpr std::uint64_t kUntouched = 0x5EED5EED5EED5EEDull;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes = plankrun::fuzz::bytes_of(data, size);
  std::uint64_t key = kUntouched;
  Image image;
  bool transparent = false;
  if (!bowlside2::true_colour::convert(bytes, key, image, transparent)) {
    FUZZ_REQUIRE(key == kUntouched && image.width == 0 && image.pixels.empty() && !transparent);
    return 0;
  }
  FUZZ_REQUIRE(image.width >= 1 && image.width <= 256 && image.height >= 1 && image.height <= 256);
  FUZZ_REQUIRE(image.pixels.size() == 4 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));

  std::vector<plankrun::testing::Rgb> pixels;
  bool keyed = false;
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    const std::uint8_t* pixel = image.pixels.data() + at;
    if (pixel[3] == 0) {
      FUZZ_REQUIRE(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0);
      keyed = true;
      pixels.push_back({255, 0, 255});
    } else {
      FUZZ_REQUIRE(pixel[3] == 255);
      pixels.push_back({pixel[0], pixel[1], pixel[2]});
    }
  }
  FUZZ_REQUIRE(keyed == transparent);

  const std::string again = plankrun::testing::bmp_24(image.width, image.height, pixels);
  std::uint64_t key_again = 0;
  Image image_again;
  bool transparent_again = false;
  FUZZ_REQUIRE(bowlside2::true_colour::convert(std::vector<std::uint8_t>(again.begin(), again.end()), key_again,
                                               image_again, transparent_again));
  FUZZ_REQUIRE(key_again == key && image_again.pixels == image.pixels && transparent_again == transparent);
  return 0;
}
