// The resources linked into the launcher: the icon group's seven images and
// the logo are real PNGs of the right sizes, and lookups of anything else give
// nothing.

#include <gtest/gtest.h>

#include <string>

#include "launcher/resources/resources.h"
#include "shared/texture/png.h"

namespace bowlside2 {
namespace {

png::Image decoded(const std::vector<std::uint8_t>& file) {
  png::Image image;
  std::string error;
  EXPECT_TRUE(png::decode(file, image, error)) << error;
  return image;
}

std::uint8_t alpha_at(const png::Image& image, int x, int y) {
  return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST(LauncherResources, IconGroupHoldsTheSevenSizesSmallestFirst) {
  std::vector<std::vector<std::uint8_t>> images = icon_group_images(kIconGroupResource);
  const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
  ASSERT_EQ(images.size(), std::size(sizes));
  for (size_t i = 0; i < images.size(); ++i) {
    png::Image image = decoded(images[i]);
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(image.width, sizes[i]);
    EXPECT_EQ(image.height, sizes[i]);
    // A rounded tile: the corner is clear, the middle is covered.
    EXPECT_EQ(alpha_at(image, 0, 0), 0);
    EXPECT_EQ(alpha_at(image, sizes[i] / 2, sizes[i] / 2), 255);
  }
}

TEST(LauncherResources, LogoIsA96PixelPictureOnAClearGround) {
  png::Image logo = decoded(resource_bytes(kLogoResource));
  EXPECT_EQ(logo.width, 96);
  EXPECT_EQ(logo.height, 96);
  int opaque = 0, clear = 0;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      opaque += alpha_at(logo, x, y) == 255;
      clear += alpha_at(logo, x, y) == 0;
    }
  }
  EXPECT_GT(opaque, 96 * 96 / 10);
  EXPECT_GT(clear, 96 * 96 / 4);
}

TEST(LauncherResources, UnknownResourcesAreEmpty) {
  // The icon group is not a raw data resource, and the logo is no icon group.
  for (int id : {-1, 0, kIconGroupResource, 3, 1000}) EXPECT_TRUE(resource_bytes(id).empty()) << id;
  for (int id : {0, kLogoResource, 3}) EXPECT_TRUE(icon_group_images(id).empty()) << id;
}

}  // namespace
}  // namespace bowlside2
