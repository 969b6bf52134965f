// The PNG decoder: a picture it reads is encoded, in both colour types, and
// decoded again to the same pixels.

#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/texture/png.h"

using bowlside2::png::Image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Image image;
  std::string error;
  if (!bowlside2::png::decode(plankrun::fuzz::bytes_of(data, size), image, error)) {
    FUZZ_REQUIRE(!error.empty());
    return 0;
  }
  FUZZ_REQUIRE(image.width > 0 && image.height > 0);
  FUZZ_REQUIRE(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4);

  Image again;
  FUZZ_REQUIRE(bowlside2::png::decode(bowlside2::png::encode(image, true), again, error));
  FUZZ_REQUIRE(again.width == image.width && again.height == image.height && again.pixels == image.pixels);

  Image opaque;
  FUZZ_REQUIRE(bowlside2::png::decode(bowlside2::png::encode(image, false), opaque, error));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    FUZZ_REQUIRE(opaque.pixels[i] == (i % 4 == 3 ? 255 : image.pixels[i]));
  }
  return 0;
}
