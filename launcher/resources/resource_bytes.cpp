/*
 * Looks resources up by scanning the embedded table and copies their bytes out. Kind and id must
 * both match, so two kinds may share an id.
 */
#include "launcher/resources/resources.h"

#include "launcher/resources/resource_table.h"

namespace bowlside2 {

using resources::EmbeddedResource;
using resources::ResourceKind;

std::vector<std::uint8_t> resource_bytes(int id) {
  for (const EmbeddedResource& resource : resources::embedded_resources()) {
    if (resource.kind == ResourceKind::raw_data && resource.id == id)
      return {resource.bytes.begin(), resource.bytes.end()};
  }
  return {};
}

std::vector<std::vector<std::uint8_t>> icon_group_images(int id) {
  std::vector<std::vector<std::uint8_t>> images;
  // Matches keep the table's order, and that alone makes them smallest first.
  for (const EmbeddedResource& resource : resources::embedded_resources()) {
    if (resource.kind == ResourceKind::icon && resource.id == id)
      images.emplace_back(resource.bytes.begin(), resource.bytes.end());
  }
  return images;
}

}  // namespace bowlside2
