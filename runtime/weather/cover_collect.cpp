/*
 * Walks the guest's linked list of environment objects, turns the faces of their models into
 * world-space triangles and rasterises these into the cover map. The triangles are gathered first,
 * because the grid can be sized only once the bounds of them all are known; the same walk widens
 * those bounds. The map is touched only after at least one face was found.
 */
#include <array>
#include <limits>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/weather/cover.h"

namespace plankrun::runtime::weather {

namespace {

// Bounds the walk, so that a list linked back into itself still ends.
constexpr int kMostObjects = 20000;
constexpr std::uint32_t kMostVertices = 4096;
constexpr std::uint32_t kMostFaces = 40000;
constexpr std::uint32_t kObjectNext = 32;
constexpr std::uint32_t kModelVertices = 28;  // first vertex record, 8 bytes each

using Point = std::array<float, 3>;
using Face = std::array<Point, 3>;

// Starts inside out, so the first point sets all four sides. Height is left out because the grid
// lies over x and z alone.
struct Bounds {
  float min_x = 1e30F, min_z = 1e30F, max_x = -1e30F, max_z = -1e30F;
  void widen(const Face& face) {
    for (const Point& p : face) {
      min_x = std::min(min_x, p[0]);
      max_x = std::max(max_x, p[0]);
      min_z = std::min(min_z, p[2]);
      max_z = std::max(max_z, p[2]);
    }
  }
};

template <typename T>
T read(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<T>(memory, address);
}

// The faces of one environment object's model, in world units.
void collect_object(flat_memory::RetailMemory& memory, std::uint32_t object, std::vector<Face>& faces,
                    Bounds& bounds) {
  const guest::RuntimeCollisionObjectView view(memory, object);
  const std::uint32_t model = collision::views::model_of(memory, view);
  if (model == 0) return;
  const std::uint32_t vertex_count = read<std::uint16_t>(memory, model + 2);
  const std::uint32_t normal_count = read<std::uint16_t>(memory, model + 4);
  const std::uint32_t face_count = read<std::uint16_t>(memory, model + 6);
  if (vertex_count < 1 || vertex_count > kMostVertices || face_count < 1 || face_count > kMostFaces) return;
  Point position{};
  for (std::uint32_t k = 0; k < 3; ++k) {
    // The position is fixed point with 12 fraction bits: 6144 becomes 1.5 units. Vertex
    // coordinates are whole units and need no scaling.
    position[k] = static_cast<float>(read<std::int32_t>(memory, object + 8 + 4 * k)) * (1.0F / 4096.0F);
  }
  const auto vertex = [&](std::uint32_t index) {
    Point p{};
    for (std::uint32_t k = 0; k < 3; ++k) {
      p[k] = static_cast<float>(read<std::int16_t>(memory, model + kModelVertices + index * 8 + 2 * k)) + position[k];
    }
    return p;
  };
  // Faces follow the vertices and normals, 8 bytes each: 10 vertices and 6 normals put the first
  // face at model + 28 + 80 + 48.
  std::uint32_t face = model + kModelVertices + vertex_count * 8 + normal_count * 8;
  for (std::uint32_t f = 0; f < face_count; ++f) {
    const std::uint32_t length = read<std::uint16_t>(memory, face + 2) & ~3U;
    // A zero length would never move on to another record; the faces already gathered stay.
    if (length == 0) return;
    const std::uint32_t kind = read<std::uint16_t>(memory, face + 14);
    const int corners = (read<std::uint16_t>(memory, face) & 0x10) != 0 ? 3 : 4;
    std::array<std::uint32_t, 4> index{};
    bool usable = kind != 1 && (kind & 2) == 0;
    for (int i = 0; i < corners && usable; ++i) {
      index[static_cast<std::size_t>(i)] = read<std::uint8_t>(memory, face + 4 + static_cast<std::uint32_t>(i));
      // One index past the vertices drops the whole face, so no vertex is read from outside the
      // table.
      usable = index[static_cast<std::size_t>(i)] < vertex_count;
    }
    if (usable) {
      const Point c0 = vertex(index[0]), c1 = vertex(index[1]), c2 = vertex(index[2]);
      faces.push_back({c0, c1, c2});
      bounds.widen(faces.back());
      if (corners == 4) {
        // Corners come in strip order: triangles 0-1-2 and 1-3-2 share the edge 1-2.
        faces.push_back({c1, vertex(index[3]), c2});
        bounds.widen(faces.back());
      }
    }
    face += length;
  }
}

}  // namespace

std::uint32_t environment_head(const flat_memory::RetailMemory& memory) {
  return read<std::uint32_t>(memory, kEnvironmentHead);
}

bool collect_cover(flat_memory::RetailMemory& memory, Cover& cover) {
  std::uint32_t object = environment_head(memory);
  if (object == 0) return false;
  std::vector<Face> faces;
  Bounds bounds;
  for (int walked = 0; object != 0 && walked < kMostObjects; ++walked) {
    collect_object(memory, object, faces, bounds);
    object = read<std::uint32_t>(memory, object + kObjectNext);
  }
  if (faces.empty()) return false;
  // The margin of 128 leaves one cell of the wanted size round the outermost points.
  cover.begin(bounds.min_x - 128, bounds.min_z - 128, bounds.max_x + 128, bounds.max_z + 128, 128);
  for (const Face& face : faces) cover.add_triangle(face[0].data(), face[1].data(), face[2].data());
  cover.valid = 1;
  return true;
}

}  // namespace plankrun::runtime::weather
