#pragma once
// The table of resources linked into the launcher. Its source is written at
// build time by make_launcher_resources, which draws the launcher's art.

#include <cstdint>
#include <span>

namespace bowlside2::resources {

enum class ResourceKind : std::uint8_t {
  icon,      // one image of an icon group (a PNG)
  raw_data,  // a raw data resource
};

struct EmbeddedResource {
  ResourceKind kind;
  int id;
  std::span<const std::uint8_t> bytes;
};

// Every embedded resource; the images of one icon group are adjacent, smallest
// first.
std::span<const EmbeddedResource> embedded_resources();

}  // namespace bowlside2::resources
