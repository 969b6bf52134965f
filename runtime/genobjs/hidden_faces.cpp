// Hidden-face removal between neighbouring piece objects: each pair of wall
// faces that look at each other across a side has the area both cover taken
// off the area each has left; a face left with little is hidden, and the
// hidden faces are then marked in the piece's model data.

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
constexpr std::uint32_t kNoNeighbour = 0x52B094, kSelfNeighbour = 0x52B070;
constexpr std::uint32_t kNoPieceA = 0x52B060, kNoPieceB = 0x52B050, kNoNodeM = 0x52B040, kNoNodeL = 0x52B030;
constexpr std::uint32_t kNoInfo = 0x52B018;
constexpr std::uint32_t kFaceCountsDiffer = 0x52B0C4, kMarkWithoutOwner = 0x52B0B0;

// In out_remove_hidden this kind bit adds 2 to the side handed on, so sides 0 and 1 become 2 and
// 3; out_mark_faces leaves pieces with the bit alone.
constexpr std::uint32_t kKindSidesRaised = 0x08;
// Area left at which a face may still stay visible: 300 hides it, 301 does not, provided the share
// test in out_hide_pair passes as well.
constexpr std::int32_t kHiddenBelow = 301;
constexpr std::uint32_t kHiddenFlag = 0x80;

// Swaps the facings 0 and 2 and keeps 1 and 3.
constexpr std::uint32_t flip(std::uint32_t x) { return (x & 1) != 0 ? x : (2 - x) & 3; }

}  // namespace

// 0x4407C0 EditorOutModel_RemoveAllHiddenFaces
void GenObjs::out_remove_hidden(std::uint32_t piece) {
  auto& memory = bridge.memory;
  // Both the piece and each neighbour must pass this test, as a pair needs wall faces on both
  // sides to be compared.
  const auto analysed = [&](std::uint32_t object) {
    const std::uint32_t model = views::word_at(memory, object + kObjInModel);
    return (views::byte_at(memory, model + kInKind) & kKindNoFaces) == 0 &&
           !piece_is_special(views::byte_at(memory, model + kInPiece));
  };
  if (!analysed(piece)) return;
  const std::uint32_t kind = views::byte_at(memory, views::word_at(memory, piece + kObjInModel) + kInKind);
  // The neighbour count is a byte and could reach 255, so the loop also stops at the slot limit.
  constexpr std::uint32_t kNeighbourSlots = 128;
  for (std::uint32_t i = 0; i < views::byte_at(memory, piece + kObjNeighbourCount) && i < kNeighbourSlots; ++i) {
    const std::uint32_t n = views::word_at(memory, piece + kObjNeighbours + 4 * i);
    if (n == 0) {
      bridge.services.assert_failed(kNoNeighbour);
      continue;  // nothing to compare with
    }
    // A piece listed as its own neighbour is reported only; the comparison still goes ahead.
    if (n == piece) bridge.services.assert_failed(kSelfNeighbour);
    if (!analysed(n)) continue;
    // A pair is worked on when at least one of the two has a state other than 0; with both at 0
    // the areas and visible bytes stay as they are.
    if (views::byte_at(memory, piece + kObjState) == 0 && views::byte_at(memory, n + kObjState) == 0) continue;
    // The neighbour list is ordered: its first kObjFarCount entries lie on side 1, the rest on
    // side 0. With a count of 2, slots 0 and 1 give side 1 and slot 2 gives side 0.
    std::uint32_t side = i < views::byte_at(memory, piece + kObjFarCount) ? 1 : 0;
    if ((kind & kKindSidesRaised) != 0) side += 2;
    out_hide_against(piece, n, side);
  }
}

// 0x4402F0 EditorOutModel_HideAgainst. A piece next to an edit measures its
// visible faces afresh.
void GenObjs::out_hide_against(std::uint32_t a, std::uint32_t b, std::uint32_t side) {
  auto& memory = bridge.memory;
  // Visits the output nodes by their kNodeNext links up to a zero link; the step limit is tied to
  // the size of the node pool.
  const auto nodes = [&](std::uint32_t piece, auto&& visit) {
    BoundedLoop walk("EditorOutModel_HideAgainst", "the output nodes of a piece object", kPoolNodes + 1);
    for (std::uint32_t node = views::word_at(memory, piece + kObjFirstNode); node != 0;
         node = views::word_at(memory, node + kNodeNext)) {
      walk.step();
      visit(node);
    }
  };
  const auto visible = [&](std::uint32_t node) { return views::byte_at(memory, node + kNodeVisible) != 0; };
  // Puts the kNodeTaken mark in place of an area; the ring step of out_hide_pair then measures the
  // face from its points before anything is taken off.
  const auto unmeasure = [&](std::uint32_t node) {
    views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(kNodeTaken));
  };
  // State 2 on either piece starts the areas over. The nodes of b are reset in a pass of their
  // own, because a reset inside the pair loop would lose what earlier nodes of a had taken off. A
  // node of a can be reset just before its own pairs, the only ones here that change it. Hidden
  // nodes keep their areas but are still paired, which refreshes their facings.
  if (views::byte_at(memory, a + kObjState) == 2 || views::byte_at(memory, b + kObjState) == 2) {
    nodes(b, [&](std::uint32_t l) {
      if (visible(l)) unmeasure(l);
    });
    nodes(a, [&](std::uint32_t m) {
      if (visible(m)) unmeasure(m);
      nodes(b, [&](std::uint32_t l) { out_hide_pair(a, b, m, l, side); });
    });
    return;
  }
  // Here the remaining areas carry over from earlier pairs. The node of a is tested once, before
  // its inner loop, so if one pair hides it, it still meets the later nodes of b; those are tested
  // pair by pair.
  nodes(a, [&](std::uint32_t m) {
    if (!visible(m)) return;
    nodes(b, [&](std::uint32_t l) {
      if (visible(l)) out_hide_pair(a, b, m, l, side);
    });
  });
}

// 0x4403C0 EditorOutModel_HidePair. A node without a model info, or a model
// info without points, gives no ring and the pair is left after its facings.
void GenObjs::out_hide_pair(std::uint32_t a, std::uint32_t b, std::uint32_t m, std::uint32_t l, std::uint32_t side) {
  auto& memory = bridge.memory;
  if (a == 0) bridge.services.assert_failed(kNoPieceA);
  if (b == 0) bridge.services.assert_failed(kNoPieceB);
  if (m == 0) bridge.services.assert_failed(kNoNodeM);
  if (l == 0) bridge.services.assert_failed(kNoNodeL);
  // An assertion call can return, so missing arguments have to end the work here before they are
  // used as addresses.
  if (a == 0 || b == 0 || m == 0 || l == 0) return;
  // Ring points are built anew for each pair, so the reset has to come before the first point_new.
  points_reset();
  // Each step of piece rotation lowers the facing by one, modulo 4, since the flips on both sides
  // turn the addition round. Plane 0 with rotation 1 gives flip(0) = 2, then 3, and flip(3) = 3.
  // The result is also kept in the node, where out_mark_faces reads it.
  const auto facing_of = [&](std::uint32_t node, std::uint32_t piece) -> std::int32_t {
    const std::uint32_t info = views::word_at(memory, node + kNodeInfo);
    if (info == 0) {
      bridge.services.assert_failed(kNoInfo);
      return -1;
    }
    const std::uint32_t facing =
        flip((flip(views::byte_at(memory, info + kInfoPlane) & 3) + views::byte_at(memory, piece + kObjRotation)) & 3);
    views::set_byte_at(memory, node + kNodeFacing, facing);
    return static_cast<std::int32_t>(facing);
  };
  // Both facings are worked out before either is tested, so both nodes store theirs even when the
  // pair is then dropped.
  const std::int32_t fm = facing_of(m, a), fl = facing_of(l, b);
  if (fm < 0 || fl < 0) return;
  // The face of b must look towards the side itself and the face of a the opposite way, which
  // differs by 2: for side 1, fl has to be 1 and fm 3.
  if (static_cast<std::uint32_t>(fl) != (side & 0xFF)) return;
  if (((side & 3) ^ static_cast<std::uint32_t>(fm)) != 2) return;

  // The face ring of a node in world units; 0 when its model info has no points.
  const auto ring = [&](std::uint32_t node, std::uint32_t piece, std::uint32_t facing) -> std::uint32_t {
    const std::uint32_t info = views::word_at(memory, node + kNodeInfo);
    // The count is read as signed, so a byte of 128 or more counts as negative and gives no ring.
    const std::int32_t count = static_cast<std::int8_t>(views::byte_at(memory, info + kInfoCount));
    if (count <= 0) return 0;
    const std::int32_t ox = static_cast<std::int16_t>(views::half_at(memory, piece + kObjWorldX));
    const std::int32_t oy = static_cast<std::int16_t>(views::half_at(memory, piece + kObjWorldY));
    const std::int32_t oz = static_cast<std::int16_t>(views::half_at(memory, piece + kObjWorldZ));
    std::uint32_t first = 0, last = 0;
    // An info has room for five points, so a larger count reads no further than that.
    for (std::int32_t k = 0; k < count && k < 5; ++k) {
      const std::uint32_t at = info + kInfoPoints + 6 * static_cast<std::uint32_t>(k);
      const std::int32_t x = static_cast<std::int16_t>(views::half_at(memory, at));
      const std::int32_t y = static_cast<std::int16_t>(views::half_at(memory, at + 2));
      const std::int32_t z = static_cast<std::int16_t>(views::half_at(memory, at + 4));
      std::int32_t u = 0, w = 0;
      // Undoes the mirroring of in_set_data and adds the piece position: u runs along the face, w
      // is where its plane stands. Facings 0 and 2 both lie across x, 1 and 3 across z, so
      // opposite faces share their axes. With ox = 100, a stored position of -20 at facing 0 and
      // one of 20 at facing 2 both give w = 120.
      switch (facing) {
        case 0: u = oz - x, w = ox - z; break;
        case 1: u = ox - x, w = oz + z; break;
        case 2: u = oz + x, w = ox + z; break;
        default: u = ox + x, w = oz - z; break;
      }
      const std::uint32_t p = point_new();
      views::set_word_at(memory, p + kFaceU, static_cast<std::uint32_t>(u));
      views::set_word_at(memory, p + kFaceV, static_cast<std::uint32_t>(oy + y));
      views::set_word_at(memory, p + kFaceW, static_cast<std::uint32_t>(w));
      if (first == 0) first = p;
      if (last != 0) views::set_word_at(memory, last + kFaceNext, p);
      last = p;
    }
    views::set_word_at(memory, last + kFaceNext, first);
    // Facings 0 and 1 take u with a minus sign, which mirrors the polygon and reverses its turn.
    // Reversing the links makes up for it, so A-B-C-D becomes A-D-C-B and the two rings of a pair
    // turn the same way.
    if (facing <= 1) {
      // Every link turned round; the first point stays first.
      std::uint32_t previous = last, p = first;
      for (std::int32_t k = 0; k < count && k < 5; ++k) {
        const std::uint32_t n = views::word_at(memory, p + kFaceNext);
        views::set_word_at(memory, p + kFaceNext, previous);
        previous = p;
        p = n;
      }
    }
    // Only a node marked by kNodeTaken is measured; otherwise the area is what earlier pairs left
    // and must not be replaced by the full one.
    if (views::int_at(memory, node + kNodeArea) == kNodeTaken) {
      views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(points_area(first)));
    }
    return first;
  };
  const std::uint32_t ring_m = ring(m, a, static_cast<std::uint32_t>(fm));
  const std::uint32_t ring_l = ring(l, b, static_cast<std::uint32_t>(fl));
  if (ring_m == 0 || ring_l == 0) return;
  // One overlap is taken off both faces alike.
  const std::int32_t overlap = faces_overlap(ring_m, ring_l);
  for (const std::uint32_t node : {m, l}) {
    const std::int32_t before = views::int_at(memory, node + kNodeArea);
    const std::int32_t after = worldkit::wrap_sub(before, overlap);
    views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(after));
    // The second bound is a 32nd of the area held before this pair, not of the full face. With
    // 20000 before and 600 after, 20000 >> 5 is 625, so the face is hidden although 600 is above
    // 301. The byte is only ever cleared here; no pair makes a face visible again.
    if (!(after >= kHiddenBelow && after > (before >> 5))) views::set_byte_at(memory, node + kNodeVisible, 0);
  }
}

// 0x440E80 EditorOutModel_MarkHiddenFaces
void GenObjs::out_mark_faces(std::uint32_t piece, std::uint32_t mark, std::uint32_t owner, std::uint32_t side) {
  // Reads coverage from the input model's data but writes flags to the piece's own model data,
  // walking both face lists in step. The facings it compares are those stored by out_hide_pair, so
  // that has to run first.
  auto& memory = bridge.memory;
  const std::uint32_t model = views::word_at(memory, piece + kObjInModel);
  if ((views::byte_at(memory, model + kInKind) & kKindSidesRaised) != 0) return;
  const std::uint32_t out_data = views::word_at(memory, piece + kObjModelData);
  const std::uint32_t in_data = views::word_at(memory, model + kInData);
  const std::uint32_t faces = views::half_at(memory, in_data + kModelFaces);
  // The two walks match face by face only when the counts agree; a difference is reported and the
  // input model's count is used.
  if (views::half_at(memory, piece + kObjFaces) != faces) bridge.services.assert_failed(kFaceCountsDiffer);
  // Only the low byte of mark decides between setting and clearing; owner serves the assertion
  // alone.
  const bool marking = (mark & 0xFF) != 0;
  if (marking && owner == 0) bridge.services.assert_failed(kMarkWithoutOwner);
  if (faces == 0) return;
  std::uint32_t out_face = first_face(memory, out_data);
  for_each_covered_face(memory, first_face(memory, in_data), faces, views::word_at(memory, model + kInInfos),
                        views::word_at(memory, piece + kObjFirstNode), [&](std::uint32_t, std::uint32_t covering) {
                          if (covering != 0) {
                            const std::uint32_t flags = views::half_at(memory, out_face + kFaceFlags);
                            // Clearing ignores the side, so every covered face loses the flag.
                            // Setting needs a stored facing opposite to side: facing 3 with side 1
                            // gives 3 ^ 1 = 2 and is marked, facing 1 gives 0 and is not.
                            if (!marking) {
                              views::set_half_at(memory, out_face + kFaceFlags, flags & ~kHiddenFlag);
                            } else if (((views::byte_at(memory, covering + kNodeFacing) ^ side) & 3) == 2) {
                              views::set_half_at(memory, out_face + kFaceFlags, flags | kHiddenFlag);
                            }
                          }
                          // The step is taken for uncovered faces too; without it the flags of
                          // later faces would land on the wrong ones.
                          out_face += views::half_at(memory, out_face + kFaceLength);
                        });
}

}  // namespace plankrun::runtime::genobjs
