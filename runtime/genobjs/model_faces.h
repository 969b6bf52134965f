#pragma once
// The faces of model data in order: they start after the header, the
// vertices and the normals, and each next face lies at the previous one plus
// its length, for the face count the header gives.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"

namespace plankrun::runtime::genobjs {

// The first face of the model data.
inline std::uint32_t first_face(const flat_memory::RetailMemory& memory, std::uint32_t data) {
  const std::uint32_t vertices = core::views::half_at(memory, data + layout::kModelVertices);
  const std::uint32_t normals = core::views::half_at(memory, data + layout::kModelNormals);
  return data + layout::kModelHeaderBytes + layout::kVertexBytes * (vertices + normals);
}

// visit(face address) for `count` faces from `face` on, each next face at the
// previous one plus its length; a visit that answers false ends the walk.
template <typename Visit>
void for_each_face_from(const flat_memory::RetailMemory& memory, std::uint32_t face, std::uint32_t count,
                        Visit visit) {
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!visit(face)) return;
    face += core::views::half_at(memory, face + layout::kFaceLength);
  }
}

// visit(face address) for each face; a visit that answers false ends the walk.
template <typename Visit>
void for_each_face(const flat_memory::RetailMemory& memory, std::uint32_t data, Visit visit) {
  for_each_face_from(memory, first_face(memory, data), core::views::half_at(memory, data + layout::kModelFaces),
                     visit);
}

// visit(face, covering node) for `count` faces from `face` on, with the
// input model's infos (from `info`) and the piece object's output nodes (from
// `node`) in step, one node per model info: a face that is an info's face is
// covered by that info's node when the node is not visible; the covering node
// is 0 for a face nothing covers. A model info without its node (the nodes
// released) covers nothing.
template <typename Visit>
void for_each_covered_face(const flat_memory::RetailMemory& memory, std::uint32_t face, std::uint32_t count,
                           std::uint32_t info, std::uint32_t node, Visit visit) {
  namespace views = core::views;
  for_each_face_from(memory, face, count, [&](std::uint32_t at) {
    std::uint32_t covering = 0;
    if (info != 0 && views::word_at(memory, info + layout::kInfoFace) == at) {
      if (node != 0 && views::byte_at(memory, node + layout::kNodeVisible) == 0) covering = node;
      info = views::word_at(memory, info + layout::kInfoNext);
      node = node != 0 ? views::word_at(memory, node + layout::kNodeNext) : 0;
    }
    visit(at, covering);
    return true;
  });
}

}  // namespace plankrun::runtime::genobjs
