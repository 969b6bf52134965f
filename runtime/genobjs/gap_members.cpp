// Gap members: the edge of the piece a gap end stands on and the curtain
// model standing on that edge; and the flat start marker model of a start
// record.

#include <algorithm>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kNoPiece = 0x52B0EC;
constexpr std::uint32_t kNoObjectRecord = 0x52B110;

constexpr std::uint32_t kHiddenCurtainFlags = kCurtainFlags | kModelHidden;  // 0x438
constexpr std::uint32_t kCurtainFaceFlags = 0x80;
constexpr std::uint32_t kGreyShades = 0x8080;
constexpr std::uint32_t kShadeTail = 0x00FF;
// Serves two purposes: the length of a normal's single nonzero component, and the scale from park
// units to the object record's position words.
constexpr std::int32_t kUnit = 4096;


// A 16-byte face of four vertices with grey shades.
void put_face(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t v0, std::uint32_t v1,
              std::uint32_t v2, std::uint32_t v3, std::uint32_t word_a, std::uint32_t word_b) {
  // The writes below cover all 16 bytes of the record, so the destination need not be cleared
  // first.
  views::set_half_at(memory, at + kFaceFlags, kCurtainFaceFlags);
  views::set_half_at(memory, at + kFaceLength, kFaceBytes);
  // An index is one byte. The curtain's largest is 48, the last of its 49 vertices.
  for (const auto& [k, v] : {std::pair{0u, v0}, std::pair{1u, v1}, std::pair{2u, v2}, std::pair{3u, v3}}) {
    views::set_byte_at(memory, at + kFaceIndices + k, v);
  }
  views::set_half_at(memory, at + kFaceShades, kGreyShades);
  views::set_half_at(memory, at + kFaceShades + 2, kShadeTail);
  views::set_half_at(memory, at + kFaceWordA, word_a);
  views::set_half_at(memory, at + kFaceWordB, word_b);
}

void put_vector(flat_memory::RetailMemory& memory, std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t z) {
  views::set_half_at(memory, at, static_cast<std::uint32_t>(x));
  views::set_half_at(memory, at + 2, static_cast<std::uint32_t>(y));
  views::set_half_at(memory, at + 4, static_cast<std::uint32_t>(z));
  views::set_half_at(memory, at + 6, 0);
}

}  // namespace

// 0x4410B0 LevelGen_InitGapMember
std::uint32_t GenObjs::gap_init(std::uint32_t member) {
  auto& memory = bridge.memory;
  // The edge, side and size fields are not cleared here; gap_compute_edges and gap_set_constants
  // fill them and must run before the curtain is built. A zero kGapModel is what gap_set_visible
  // takes as "no model yet".
  for (const std::uint32_t field : {kGapPiece, kGapOther, kGapNext, kGapModel, kGapPsxObject}) {
    views::set_word_at(memory, member + field, 0);
  }
  views::set_byte_at(memory, member + kGapFirstEnd, 0);
  views::set_byte_at(memory, member + kGapActive, 1);
  views::set_byte_at(memory, member + kGapVisible, 0);
  return member;
}

// 0x4410E0 LevelGen_ComputeGapMemberEdges: the edge along one side of the
// piece's turned footprint, stretched by a and b cells. A member without a
// piece is reported and keeps its edge.
void GenObjs::gap_compute_edges(std::uint32_t member, std::uint32_t side, std::int32_t a, std::int32_t b) {
  auto& memory = bridge.memory;
  const std::uint32_t piece = views::word_at(memory, member + kGapPiece);
  if (piece == 0) {
    bridge.services.assert_failed(kNoPiece);
    return;
  }
  const std::int32_t cell = views::global_int(memory, kCellSize), step = views::global_int(memory, kHeightStep);
  views::set_word_at(memory, member + kGapSide, side);
  // Height runs negative upwards: layer 2 with a step of 170 gives 16 - 340 = -324.
  views::set_word_at(memory, member + kGapFootY,
                     static_cast<std::uint32_t>(16 - worldkit::wrap_mul(static_cast<std::int32_t>(views::byte_at(memory, piece + kObjLayer)), step)));
  // A side above 3 is still stored but leaves the four end coordinates as they were; the
  // differences at the end are taken from those.
  if (side <= 3) {
    const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
    const auto column = static_cast<std::int32_t>(views::byte_at(memory, piece + kObjColumn));
    const auto row = static_cast<std::int32_t>(views::byte_at(memory, piece + kObjRow));
    // The footprint is held in signed bytes, so the sign must be extended before the
    // multiplication.
    const std::int32_t fx = static_cast<std::int8_t>(views::byte_at(memory, piece + kObjCellsX));
    const std::int32_t fz = static_cast<std::int8_t>(views::byte_at(memory, piece + kObjCellsZ));
    // The shift rounds down, so an odd width puts the extra cell on the negative side: W = 5
    // starts at -3 cells, while H = 5 below gives +2. With W = 16, column 3 and a cell of 340,
    // left is -1700.
    const std::int32_t left = worldkit::wrap_mul(((-w) >> 1) + column, cell);  // the arithmetic half of -W
    // Rows count towards smaller z, hence the subtraction: H = 16 and row 3 give 5 * 340 = 1700.
    const std::int32_t top = worldkit::wrap_mul((h >> 1) - row, cell);
    const auto cells = [cell](std::int32_t n) { return worldkit::wrap_mul(n, cell); };
    std::int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    // Sides 0 and 2 lie at the far and near x of the footprint and run along z; sides 1 and 3 lie
    // at its upper and lower z and run along x. Going round 0, 1, 2, 3, a stretches the end where
    // a side begins and b the end where it stops, so the two swap between low and high
    // coordinates. With left -1700, top 1700, fx 2, fz 1, a 1 and b 0, side 0 runs from (-1020,
    // 1020) to (-1020, 1700).
    switch (side) {
      case 0:
        x0 = left + cells(fx), z0 = top - cells(fz) - cells(a), x1 = left + cells(fx), z1 = top + cells(b);
        break;
      case 1:
        x0 = left - cells(b), z0 = top, x1 = left + cells(a + fx), z1 = top;
        break;
      case 2:
        x0 = left, z0 = top - cells(fz) - cells(b), x1 = left, z1 = top + cells(a);
        break;
      default:
        x0 = left - cells(a), z0 = top - cells(fz), x1 = left + cells(fx + b), z1 = top - cells(fz);
        break;
    }
    for (const auto& [field, v] : {std::pair{kGapX0, x0}, std::pair{kGapZ0, z0}, std::pair{kGapX1, x1},
                                   std::pair{kGapZ1, z1}}) {
      views::set_word_at(memory, member + field, static_cast<std::uint32_t>(v));
    }
  }
  // Unsigned subtraction wraps without undefined behaviour. Along sides 0 and 2 the x difference
  // is 0, along 1 and 3 the z difference.
  views::set_word_at(memory, member + kGapDX,
                     views::word_at(memory, member + kGapX1) - views::word_at(memory, member + kGapX0));
  views::set_word_at(memory, member + kGapDZ,
                     views::word_at(memory, member + kGapZ1) - views::word_at(memory, member + kGapZ0));
}

// 0x441240 LevelGen_SetGapMemberConstants
std::uint32_t GenObjs::gap_set_constants(std::uint32_t member) {
  auto& memory = bridge.memory;
  // These fields must agree: 49 vertices and 72 normals of 8 bytes make 968, and 28 + 968 + 72
  // faces of 16 bytes make 2148. The builders read offsets and counts back from the member.
  views::set_word_at(memory, member + kGapHeaderSize, kModelHeaderBytes);
  views::set_word_at(memory, member + kGapNormalCount, kCurtainFaces);
  views::set_word_at(memory, member + kGapVertexCount, kCurtainVertices);
  views::set_word_at(memory, member + kGapVertexBytes, kCurtainVertexAndNormalBytes);
  views::set_word_at(memory, member + kGapModelSize, kCurtainBytes);
  return kCurtainBytes;
}

// 0x441270 GapMember_BuildPrims: a curtain of 6 x 6 cells, a front and a back
// face each; hidden unless the member is active and visible.
std::uint32_t GenObjs::gap_build_prims(std::uint32_t member, std::uint32_t destination) {
  auto& memory = bridge.memory;
  // Stored before the header is built, because gap_build_header finds the destination through this
  // field. The destination must have room for the whole 2148 bytes, and the edge and constants
  // must already be set.
  views::set_word_at(memory, member + kGapModel, destination);
  const bool active = views::byte_at(memory, member + kGapActive) != 0;
  const bool shown = active && views::byte_at(memory, member + kGapVisible) != 0;
  views::set_half_at(memory, destination + kModelFlags, shown ? kCurtainFlags : kHiddenCurtainFlags);
  const std::uint32_t vertices = views::word_at(memory, member + kGapVertexCount);
  const std::uint32_t normals = views::word_at(memory, member + kGapNormalCount);
  views::set_half_at(memory, destination + kModelVertices, vertices);
  views::set_half_at(memory, destination + kModelNormals, normals);
  // One normal per face, so the same count serves both.
  views::set_half_at(memory, destination + kModelFaces, normals);
  views::set_half_at(memory, destination + kModelMark, views::global_half(memory, kModelMarkWord));
  views::set_half_at(memory, destination + kModelTail, 0xFFFF);
  gap_build_header(member);
  // Faces follow the header, vertices and normals: 28 + 392 + 576 puts the first one at byte 996.
  std::uint32_t face = destination + views::word_at(memory, member + kGapHeaderSize) + kVertexBytes * vertices +
                       kVertexBytes * normals;
  // Fixed at build time; gap_set_active does not rewrite it in faces already built.
  const std::uint32_t word_b = active ? 2 : 0;
  for (std::uint32_t i = 0; i + 1 < kCurtainSide; ++i) {
    for (std::uint32_t j = 0; j + 1 < kCurtainSide; ++j) {
      // Vertices are numbered row by row, as gap_build_header writes them. Cell i = 2, j = 3 has v
      // = 17, and its corners are 17, 18, 24 and 25.
      const std::uint32_t v = kCurtainSide * i + j;
      put_face(memory, face, v, v + 1, v + kCurtainSide, v + kCurtainSide + 1, 16 * i * j + 8, word_b);
      // The same four corners with each pair swapped, which turns the winding round so that this
      // face looks the other way.
      put_face(memory, face + kFaceBytes, v + 1, v, v + kCurtainSide + 1, v + kCurtainSide, 16 * i * j, word_b);
      face += 2 * kFaceBytes;
    }
  }
  return views::word_at(memory, member + kGapModelSize);
}

// 0x441400 GapMember_BuildHeader: the curtain about the middle of its edge,
// rows of 680 units up to -4080. Without an object record the position is
// reported and not written.
void GenObjs::gap_build_header(std::uint32_t member) {
  auto& memory = bridge.memory;
  const std::uint32_t data = views::word_at(memory, member + kGapModel);
  const std::int32_t x0 = views::int_at(memory, member + kGapX0), x1 = views::int_at(memory, member + kGapX1);
  const std::int32_t z0 = views::int_at(memory, member + kGapZ0), z1 = views::int_at(memory, member + kGapZ1);
  // The middle is rounded down when the sum is odd.
  const std::int32_t cx = worldkit::wrap_add(x0, x1) >> 1, cz = worldkit::wrap_add(z0, z1) >> 1;
  // Vertices are 16-bit, so they are kept relative to the middle. Ends at z 1020 and 1700 have the
  // middle 1360 and become -340 and 340.
  const std::int32_t lx0 = worldkit::wrap16(x0 - cx), lx1 = worldkit::wrap16(x1 - cx), lz0 = worldkit::wrap16(z0 - cz), lz1 = worldkit::wrap16(z1 - cz);
  const std::int32_t max_x = std::max(lx0, lx1), max_z = std::max(lz0, lz1);
  views::set_half_at(memory, data + kModelMaxX, static_cast<std::uint32_t>(max_x));
  views::set_half_at(memory, data + kModelMinX, static_cast<std::uint32_t>(std::min(lx0, lx1)));
  // The foot row is at y 0 and the others go negative, so 0 is the maximum and the top row the
  // minimum.
  views::set_half_at(memory, data + kModelMaxY, 0);
  views::set_half_at(memory, data + kModelMinY, static_cast<std::uint32_t>(kCurtainTop));
  views::set_half_at(memory, data + kModelMaxZ, static_cast<std::uint32_t>(max_z));
  views::set_half_at(memory, data + kModelMinZ, static_cast<std::uint32_t>(std::min(lz0, lz1)));
  // 0xFF0000 is 4080 * 4096, the curtain's height in the same scale, so the word is the sum of the
  // largest x, height and z extents times 4096. For extents 0 and 340 that is 4420 * 4096.
  views::set_word_at(memory, data + kModelWord, static_cast<std::uint32_t>(worldkit::wrap_mul(max_z + max_x, kUnit)) + 0xFF0000u);

  const std::uint32_t vertices_at = data + views::word_at(memory, member + kGapHeaderSize);
  // Six steps between seven columns, cut towards zero: a length of 680 gives 113, which puts the
  // last column at 338, while the bounds above keep the exact 340.
  const std::int32_t sx = (lx1 - lx0) / 6, sz = (lz1 - lz0) / 6;
  for (std::uint32_t r = 0; r < kCurtainSide; ++r) {
    for (std::uint32_t k = 0; k < kCurtainSide; ++k) {
      const auto kk = static_cast<std::int32_t>(k);
      // 56 is one row of seven 8-byte vertices and has to change together with kCurtainSide.
      put_vector(memory, vertices_at + 56 * r + kVertexBytes * k, lx0 + kk * sx,
                 kCurtainRowStep * static_cast<std::int32_t>(r), lz0 + kk * sz);
    }
  }
  const std::uint32_t side = views::word_at(memory, member + kGapSide);
  std::int32_t nx = sz, nz = sz;  // a side above 3 leaves the z step in both
  // The normal stands across the edge: along x for edges that run in z, along z for edges that run
  // in x.
  if (side == 0 || side == 2) nx = kUnit, nz = 0;
  if (side == 1 || side == 3) nx = 0, nz = -kUnit;
  const std::uint32_t normals_at = vertices_at + kVertexBytes * views::word_at(memory, member + kGapVertexCount);
  const std::uint32_t normals = views::word_at(memory, member + kGapNormalCount);
  for (std::uint32_t k = 0; k < normals; ++k) {
    // Even normals belong to front faces and odd ones to back faces, the order in which
    // gap_build_prims writes each pair.
    const std::int32_t sign = k % 2 == 0 ? 1 : -1;
    put_vector(memory, normals_at + kVertexBytes * k, sign * nx, 0, sign * nz);
  }

  // Checked last, so bounds, vertices and normals are complete even when there is no record to
  // place.
  const std::uint32_t object = views::word_at(memory, member + kGapPsxObject);
  if (object == 0) {
    bridge.services.assert_failed(kNoObjectRecord);
    return;
  }
  // The sum times 2048 is the middle times 4096, and it keeps the half unit that the shift for cx
  // drops: (1020 + 1700) * 2048 = 1360 * 4096.
  views::set_word_at(memory, object + kPsxObjectX, static_cast<std::uint32_t>(worldkit::wrap_mul(worldkit::wrap_add(x0, x1), 2048)));
  views::set_word_at(memory, object + kPsxObjectZ, static_cast<std::uint32_t>(worldkit::wrap_mul(worldkit::wrap_add(z0, z1), 2048)));
  views::set_word_at(memory, object + kPsxObjectY,
                     static_cast<std::uint32_t>(worldkit::wrap_mul(views::int_at(memory, member + kGapFootY), kUnit)));
}

// 0x441630 LevelGen_SetGapMemberActive: the model is not touched.
void GenObjs::gap_set_active(std::uint32_t member, std::uint8_t active) {
  // A built model follows only at the next gap_build_prims or when gap_set_visible is given a
  // value that differs from the stored one.
  views::set_byte_at(bridge.memory, member + kGapActive, active);
}

// 0x441640 GapMember_SetVisible: an unchanged value changes nothing; an
// inactive member stays hidden. A member without its model data yet keeps
// only the flag: there are no model flags to write.
void GenObjs::gap_set_visible(std::uint32_t member, std::uint8_t visible) {
  auto& memory = bridge.memory;
  if (views::byte_at(memory, member + kGapVisible) == visible) return;
  // Stored before the model is looked up, so that a later gap_build_prims starts with the right
  // flags.
  views::set_byte_at(memory, member + kGapVisible, visible);
  const std::uint32_t data = views::word_at(memory, member + kGapModel);
  if (data == 0) return;
  const std::uint32_t flags = views::half_at(memory, data + kModelFlags);
  const bool shown = visible != 0 && views::byte_at(memory, member + kGapActive) != 0;
  // Only bit 0x20 changes and the other display flags survive: 0x438 becomes 0x418 and back.
  views::set_half_at(memory, data + kModelFlags, shown ? flags & 0xFFDFu : flags | kModelHidden);
}

// 0x441690 LevelGen_SetGapMemberDefaults
std::uint32_t GenObjs::gap_set_defaults(std::uint32_t start) {
  auto& memory = bridge.memory;
  // The sizes add up as 28 for the header, 40 for four vertices and one normal, and 16 for one
  // face, 84 in all. gap_build_quad reads the header and model sizes back, so this must run first.
  views::set_word_at(memory, start + kStartHeaderSize, kModelHeaderBytes);
  views::set_word_at(memory, start + kStartVertexBytes, kMarkerVertexAndNormalBytes);
  views::set_word_at(memory, start + kStartModelSize, kMarkerBytes);
  return kMarkerBytes;
}

// 0x4416B0 GapPiece_BuildQuad: a flat square of two cells a side, one step up.
std::uint32_t GenObjs::gap_build_quad(std::uint32_t start, std::uint32_t destination) {
  auto& memory = bridge.memory;
  // Only the low half of each global is used, sign-extended, since the vertices are 16-bit.
  const std::int32_t cell = static_cast<std::int16_t>(views::global_half(memory, kCellSize));
  const std::int32_t step = static_cast<std::int16_t>(views::global_half(memory, kHeightStep));
  const std::uint32_t d = destination;
  // These flags include kModelHidden, so the marker starts out hidden.
  views::set_half_at(memory, d + kModelFlags, kMarkerFlags);
  views::set_half_at(memory, d + kModelVertices, 4);
  views::set_half_at(memory, d + kModelNormals, 1);
  views::set_half_at(memory, d + kModelFaces, 1);
  // The sum of the largest extents times 4096, as for the curtain: with step 170 and cell 340, 850
  // * 4096.
  views::set_word_at(memory, d + kModelWord, static_cast<std::uint32_t>(worldkit::wrap_mul(step + 2 * cell, kUnit)));
  // The order must match the header's consecutive halves: maximum then minimum for x, y and z.
  // Both y bounds are the step because the square is flat.
  const std::int32_t bounds[6] = {cell, -cell, step, step, cell, -cell};
  for (std::uint32_t k = 0; k < 6; ++k) {
    views::set_half_at(memory, d + kModelMaxX + 2 * k, static_cast<std::uint32_t>(bounds[k]));
  }
  views::set_half_at(memory, d + kModelMark, views::global_half(memory, kModelMarkWord));
  views::set_half_at(memory, d + kModelTail, 0xFFFF);
  const std::uint32_t vertices = d + views::word_at(memory, start + kStartHeaderSize);
  put_vector(memory, vertices, -cell, step, cell);
  put_vector(memory, vertices + 8, cell, step, cell);
  put_vector(memory, vertices + 16, -cell, step, -cell);
  put_vector(memory, vertices + 24, cell, step, -cell);
  // The single normal directly follows the four vertices and points towards negative y, which is
  // upwards.
  put_vector(memory, vertices + 32, 0, -kUnit, 0);
  put_face(memory, vertices + 40, 0, 1, 2, 3, 0, 2);
  return views::word_at(memory, start + kStartModelSize);
}

}  // namespace plankrun::runtime::genobjs
