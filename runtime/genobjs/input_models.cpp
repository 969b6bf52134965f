// Input models and model infos: the grid size of each theme piece and its
// vertical wall faces, described as flat polygons in their own planes for the
// hidden-face removal, with the block pool the infos come from.

#include <array>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/genobjs/model_faces.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kPoolNotEmpty = 0x52AF24;
constexpr std::uint32_t kPoolFull = 0x52AF60;
constexpr std::uint32_t kOddFace = 0x52AF78;

// Holds a model corner at first; in face coordinates x runs along the face, y goes up and z is the
// position of the plane.
struct Point3 {
  std::int32_t x, y, z;
};


// Cells of `length` on a grid of `cell`: a remainder counts only above cell - 4.
std::uint32_t cells(std::int32_t length, std::int32_t cell) {
  // With a cell of 20, a length of 57 leaves 17, which is above 16, and gives 3 cells; a length of
  // 56 leaves 16 and gives 2.
  const std::int32_t q = checked_divide(length, cell, "EditorInModel_SetData");
  const std::int32_t r = length - q * cell;
  return static_cast<std::uint32_t>(q + (r > cell - 4 ? 1 : 0));
}

// Allows corners to be one unit off the plane. The caller compares each with the first corner, so
// two others may lie two units apart.
bool within_one(std::int32_t a, std::int32_t b) { return a - b >= -1 && a - b <= 1; }

}  // namespace

// 0x43F730 ModelInfo_ClearTable: no block is freed.
void GenObjs::model_info_clear(bool discard) {
  auto& memory = bridge.memory;
  // Table entries are only zeroed, so blocks still listed have to be freed beforehand with
  // model_info_free_all. Without discard, an entry still in use is reported and then dropped all
  // the same.
  for (std::uint32_t k = 0; k < kInfoPoolBlocks; ++k) {
    const std::uint32_t entry = kInfoPool + 4 * k;
    if (!discard && views::word_at(memory, entry) != 0) bridge.services.assert_failed(kPoolNotEmpty);
    views::set_word_at(memory, entry, 0);
  }
  views::set_global_word(memory, kInfoBlockCount, 0);
}

// 0x43F7B0 EditorInModel_KillModelInfo: the full blocks, then the one being filled.
void GenObjs::model_info_free_all() {
  auto& memory = bridge.memory;
  // The count of full blocks is also the index of the block being filled. With a count of 2,
  // entries 0 and 1 go in the loop and entry 2 after it. The infos live inside these blocks, so no
  // model's kInInfos chain may be followed afterwards.
  const std::uint32_t count = views::global_word(memory, kInfoBlockCount);
  const std::uint32_t full = count < kInfoPoolBlocks ? count : kInfoPoolBlocks;
  for (std::uint32_t k = 0; k < full; ++k) {
    free_block(views::word_at(memory, kInfoPool + 4 * k));
    views::set_word_at(memory, kInfoPool + 4 * k, 0);
  }
  if (count < kInfoPoolBlocks) {
    const std::uint32_t entry = kInfoPool + 4 * count;
    // The entry is still 0 when the last block was filled exactly and no info has been asked for
    // since.
    if (views::word_at(memory, entry) != 0) {
      free_block(views::word_at(memory, entry));
      views::set_word_at(memory, entry, 0);
    }
  }
  views::set_global_word(memory, kInfoBlockCount, 0);
}

// 0x43F820 EditorInModel_NewModelInfo. A full pool is reported and answers 0;
// nothing is written past the table's hundred words.
std::uint32_t GenObjs::model_info_alloc() {
  auto& memory = bridge.memory;
  const std::uint32_t count = views::global_word(memory, kInfoBlockCount);
  if (count > kInfoPoolBlocks - 1) {
    bridge.services.assert_failed(kPoolFull);
    return 0;
  }
  const std::uint32_t entry = kInfoPool + 4 * count;
  std::uint32_t block = views::word_at(memory, entry);
  // A block is made only when its first info is needed. Its first word counts the infos handed out
  // and must start at 0; the infos themselves are not cleared, so the caller fills them in.
  if (block == 0) {
    block = alloc_block(kInfoBlockBytes, 0, "model info block", "EditorInModel_NewModelInfo");
    views::set_word_at(memory, entry, block);
    views::set_word_at(memory, block, 0);
  }
  const std::uint32_t used = views::word_at(memory, block);
  views::set_word_at(memory, block, used + 1);
  // Handing out the last place moves the count on, so the next call looks at the following table
  // entry.
  if (used + 1 >= kInfosPerBlock) views::set_global_word(memory, kInfoBlockCount, count + 1);
  // Infos follow the counter word: with two already used, the third starts at block + 4 + 2 *
  // kInfoBytes.
  return block + 4 + kInfoBytes * used;
}

// 0x43F900 EditorInModel_Destruct: the polygon list goes; the infos and the model data stay.
void GenObjs::in_destruct(std::uint32_t model) {
  auto& memory = bridge.memory;
  const std::uint32_t list = views::word_at(memory, model + kInPolygons);
  if (list == 0) return;
  // The entries go before the list that leads to them, and the word is zeroed at the end so that a
  // second call finds nothing to free.
  plist_free_all(list);
  free_block(list);
  views::set_word_at(memory, model + kInPolygons, 0);
}

// 0x43F930 EditorInModel_SetData. When the info pool runs out the model keeps
// the infos it has.
void GenObjs::in_set_data(std::uint32_t model, std::uint32_t data, std::uint32_t piece) {
  auto& memory = bridge.memory;
  // The model keeps the address of the data, and in_set_transparency later reads the faces through
  // it, so the data has to stay in place.
  views::set_word_at(memory, model + kInData, data);
  views::set_byte_at(memory, model + kInPiece, piece);
  const std::int32_t cell = views::global_int(memory, kCellSize);
  const std::int32_t step = views::global_int(memory, kHeightStep);
  const std::int32_t x_hi = views::short_at(memory, data + kModelMaxX), x_lo = views::short_at(memory, data + kModelMinX);
  const std::int32_t y_hi = views::short_at(memory, data + kModelMaxY), y_lo = views::short_at(memory, data + kModelMinY);
  const std::int32_t z_hi = views::short_at(memory, data + kModelMaxZ), z_lo = views::short_at(memory, data + kModelMinZ);

  views::set_byte_at(memory, model + kInCellsX, cells(x_hi - x_lo, cell));
  const std::uint32_t height = cells(y_hi - y_lo, step);
  // The height is judged as a signed byte: 0 and anything from 128 to 255 are stored as 1.
  views::set_byte_at(memory, model + kInHeight, static_cast<std::int8_t>(height) <= 0 ? 1 : height);
  // Rounds up from a remainder of 4, unlike cells. With a step of 8, a height of 12 gives (12 + 4)
  // / 8 = 2 here, while cells leaves it at 1; a height of 11 gives 1 in both.
  const std::uint32_t ceiling =
      static_cast<std::uint32_t>(checked_divide(y_hi - y_lo + step - 4, step, "EditorInModel_SetData"));
  views::set_byte_at(memory, model + kInCeiling, (ceiling & 0x80) != 0 ? 0 : ceiling);
  views::set_byte_at(memory, model + kInCellsZ, cells(z_hi - z_lo, cell));
  views::set_half_at(memory, model + kInHighZ, static_cast<std::uint32_t>(z_hi));
  views::set_half_at(memory, model + kInHighX, static_cast<std::uint32_t>(x_hi));
  // The low bounds are stored negated, as distances from the origin: a lowest x of -10 is kept as
  // 10.
  views::set_half_at(memory, model + kInLowX, static_cast<std::uint32_t>(-x_lo));
  views::set_half_at(memory, model + kInLowZ, static_cast<std::uint32_t>(-z_lo));
  views::set_half_at(memory, model + kInHighY, static_cast<std::uint32_t>(y_hi));

  const std::uint32_t kind = piece_kind(piece);
  views::set_byte_at(memory, model + kInKind, kind);
  // Has to follow the measured height, which it replaces with 1 for kinds without the full-height
  // bit.
  if ((kind & kKindFullHeight) == 0) views::set_byte_at(memory, model + kInHeight, 1);
  // An empty chain is set first, so a model without wall faces ends with 0 here.
  views::set_word_at(memory, model + kInInfos, 0);

  if ((kind & kKindNoFaces) == 0 && views::half_at(memory, data + kModelFaces) != 0) {
    std::uint32_t last_info = 0;
    // The callback answers true for a face that is done or passed over, and false when no info
    // could be had.
    for_each_face(memory, data, [&](std::uint32_t face) {
      if ((views::half_at(memory, face + kFaceFlags) & 0x21) == 0x20) bridge.services.assert_failed(kOddFace);
      std::array<Point3, 4> v{};
      for (std::uint32_t i = 0; i < 4; ++i) {
        // Face indices are bytes that count vertices, which lie right behind the model header.
        const std::uint32_t at = data + kModelHeaderBytes + kVertexBytes * views::byte_at(memory, face + kFaceIndices + i);
        v[i] = {views::short_at(memory, at), views::short_at(memory, at + 2), views::short_at(memory, at + 4)};
      }
      bool x_plane = true, z_plane = true;
      for (std::uint32_t i = 1; i < 4; ++i) {
        x_plane = x_plane && within_one(v[i].x, v[0].x);
        z_plane = z_plane && within_one(v[i].z, v[0].z);
      }
      // Faces that are level or slanted fit neither plane and get no info.
      if (!x_plane && !z_plane) return true;
      // A face narrow enough to pass both tests is treated as lying across x, so exactly one plane
      // is chosen.
      if (x_plane) z_plane = false;
      // A triangle is stored with its third corner repeated as the fourth.
      const bool triangle = v[3].x == v[2].x && v[3].y == v[2].y && v[3].z == v[2].z;
      const std::uint32_t n = triangle ? 3 : 4;
      // Face coordinates: along the face, up, and the plane's position.
      std::array<Point3, 5> p{};
      for (std::uint32_t i = 0; i < n; ++i) {
        // For faces across z the position is negated; the switch in out_hide_pair takes it off
        // again, as oz - z at facing 3.
        p[i] = x_plane ? Point3{v[i].z, v[i].y, v[i].x} : Point3{v[i].x, v[i].y, worldkit::wrap16(-v[i].z)};
      }
      // The turn test below needs p[1] and p[2] to be neighbours along the outline, so the swap
      // has to come before it.
      if (!triangle) std::swap(p[2], p[3]);  // strip order to ring order
      p[n] = p[0];
      // Cross product of the first two edges; its sign tells which way the outline turns. Corners
      // (0,0), (10,0), (10,5) give 10 * 5 + 0 = 50, while (0,0), (0,5), (10,5) give 0 - 10 * 5 =
      // -50.
      const std::int32_t w = worldkit::wrap_add(worldkit::wrap_mul(p[1].x - p[0].x, p[2].y - p[1].y),
                                                worldkit::wrap_mul(p[1].x - p[2].x, p[1].y - p[0].y));
      // Negating the direction along the face turns a negative outline into a positive one, so the
      // stored polygons share one turn whichever way the face looks. The position changes sign
      // with it.
      if (w < 0) {
        for (std::uint32_t i = 0; i < n; ++i) p[i].x = worldkit::wrap16(-p[i].x), p[i].z = worldkit::wrap16(-p[i].z);
      }
      const std::uint32_t info = model_info_alloc();
      if (info == 0) return false;
      // Bit 1 carries the sign of the turn and bit 0 the axis: a face across x with w = 50 is
      // plane 2, one across z with w = -50 is plane 1. facing_of applies the piece's rotation to
      // this number.
      views::set_byte_at(memory, info + kInfoPlane, (w >= 0 ? 2u : 0u) | (z_plane ? 1u : 0u));
      views::set_byte_at(memory, info + kInfoCount, n);
      // This is an address inside the model data, valid only while that data stays where it is.
      views::set_word_at(memory, info + kInfoFace, face);
      views::set_word_at(memory, info + kInfoNext, 0);
      for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t at = info + kInfoPoints + 6 * i;
        views::set_half_at(memory, at, static_cast<std::uint32_t>(p[i].x));
        views::set_half_at(memory, at + 2, static_cast<std::uint32_t>(p[i].y));
        views::set_half_at(memory, at + 4, static_cast<std::uint32_t>(p[i].z));
      }
      // New infos go to the end, so the chain keeps the order of the faces.
      views::set_word_at(memory, last_info == 0 ? model + kInInfos : last_info + kInfoNext, info);
      last_info = info;
      return true;
    });
  }

  // Every model gets a polygon list, even one whose kind has no faces. The word in kInPolygons is
  // overwritten, so a list from an earlier call has to go through in_destruct first.
  const std::uint32_t list = alloc(kListBytes, 0, 1, 0);
  // A failed allocation is stored as 0, which in_destruct takes as no list.
  if (list != 0) {
    for (std::uint32_t k = 0; k < kListBytes; k += 4) views::set_word_at(memory, list + k, 0);
    plist_init(list);
  }
  views::set_word_at(memory, model + kInPolygons, list);
}

// 0x43FDA0 EditorInModel_SetTransparency: only faces that carry a transparency bit switch.
void GenObjs::in_set_transparency(std::uint32_t model, bool on) {
  auto& memory = bridge.memory;
  for_each_face(memory, views::word_at(memory, model + kInData), [&](std::uint32_t face) {
    const std::uint32_t flags = views::half_at(memory, face + kFaceFlags);
    if ((flags & 0xC0) != 0) {
      // Both bits are cleared before the new value goes in, so switching back and forth leaves no
      // trace of the other setting. The change is made in the model data itself and is seen by
      // whatever else uses that data.
      views::set_half_at(memory, face + kFaceFlags, (flags & ~0xC0u) | (on ? kFaceTransparencyOn : kFaceTransparencyOff));
    }
    return true;
  });
}

}  // namespace plankrun::runtime::genobjs
