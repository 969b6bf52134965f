// Small routines of the skater world object: the two 2-D line routines of
// the ground shading, the half turn that lines the skater up with its
// velocity, the grunt, the per-frame copy of the analog stick, the dying
// mark and the binding of a player model's hook packet.

#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/caller_precision.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;
namespace gs = guest::skater;

constexpr std::uint32_t kTurningAnimation = 0x22;
// The test below is a strict less-than, so a dot product of 0x5000 does not turn the skater and
// 0x5001 does.
constexpr std::int32_t kFlipDot = 0x5001;
constexpr std::uint32_t kStanceMirror = 2;
constexpr std::uint32_t kSoundVolume = 0x2000;
constexpr std::uint32_t kFirstGrunt = 28;
constexpr std::uint32_t kPadStickY = 0x148;
constexpr std::uint32_t kPadStickX = 0x149;
constexpr std::uint32_t kHookPacketSize = 20;


// The terrain sound a grunt begins with; 0 for none.
std::uint32_t terrain_sound(std::uint32_t terrain) {
  switch (terrain) {
    case 7:
      return 53;
    case 9:
      return 40;
    case 10:
      return 342;
    case 11:
      return 343;
    default:
      return 0;
  }
}

}  // namespace

// 0x46D1D0 Skater_DistanceToLine
std::int32_t WorldKit::distance_to_line(std::int32_t px, std::int32_t pz, std::int32_t ax, std::int32_t az,
                                        std::int32_t bx, std::int32_t bz) {
  // The result is signed: the cross product of the line and the point's offset, divided by the
  // line's length. For a line from (0,0) to (3,4) and the point (5,0) it is (5*4 - 0*3) / 5 = 4.
  // Swapping the line's ends flips the sign.
  const std::int32_t dx = wrap_sub(bx, ax);
  const std::int32_t dz = wrap_sub(bz, az);
  const std::int32_t n = wrap_add(wrap_mul(dx, dx), wrap_mul(dz, dz));
  // Two equal ends give 0, and a squared length that wraps can come out negative. Both stop here,
  // before the root and the division.
  if (n <= 0) throw RetailFailure(std::string(kWorldDivisionFault));
  const std::int32_t length = mathkit::q12::floor_sqrt(n);
  return world_divide(wrap_sub(wrap_mul(wrap_sub(px, ax), dz), wrap_mul(wrap_sub(pz, az), dx)), length);
}

// 0x46D220 Skater_LineIntersection
void WorldKit::line_intersection(std::int32_t p1x, std::int32_t p1z, std::int32_t p2x, std::int32_t p2z,
                                 std::int32_t q1x, std::int32_t q1z, std::int32_t q2x, std::int32_t q2z,
                                 std::uint32_t out_x, std::uint32_t out_z, std::uint32_t out_num,
                                 std::uint32_t out_den) {
  const SkaterFields globals(bridge.memory, 0);
  const std::int32_t d1x = wrap_sub(p2x, p1x), d1z = wrap_sub(p2z, p1z);
  const std::int32_t d2x = wrap_sub(q2x, q1x), d2z = wrap_sub(q2z, q1z);
  // A zero cross product of the two directions means parallel lines, or a line whose ends
  // coincide.
  const std::int32_t den = wrap_sub(wrap_mul(d2z, d1x), wrap_mul(d2x, d1z));
  if (den == 0) {
    // The fallback is the start of the second line with the fraction 0/1, so a caller can still
    // divide by the denominator.
    globals.set32(out_x, q1x);
    globals.set32(out_z, q1z);
    globals.set32(out_num, 0u);
    globals.set32(out_den, 1u);
    bridge.log_line(kParallelText);
    return;
  }
  // num/den is how far along the second line the crossing lies. For (0,0)-(10,0) and (4,-5)-(4,5),
  // den is 100 and num is 50, giving (4, 0). Both lines count as endless, so a fraction outside 0
  // to 1 is a crossing beyond the second segment.
  const std::int32_t num = wrap_add(wrap_mul(wrap_sub(p1z, q1z), d1x), wrap_mul(wrap_sub(q1x, p1x), d1z));
  // Multiplying before dividing keeps the fraction, which num/den alone would lose in integers.
  globals.set32(out_x, wrap_add(q1x, world_divide(wrap_mul(d2x, num), den)));
  globals.set32(out_z, wrap_add(q1z, world_divide(wrap_mul(d2z, num), den)));
  globals.set32(out_num, num);
  globals.set32(out_den, den);
}

// 0x46D970 CBrolk__FlipToVelocity
std::uint32_t WorldKit::flip_to_velocity(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  // A turn already playing or pending refuses another; returning 0 means nothing was changed.
  if (s.u16(record::kAnimation) == kTurningAnimation || s.u32(gs::kPendingHalfTurn) != 0 ||
      s.u32(gs::kPendingMirrorFlip) != 0) {
    return 0;
  }
  // The dot product rounds at the precision of the physics code that asks.
  const auto vector = [&](std::uint32_t offset) {
    return mathkit::q12::Vector3{s.i32(offset), s.i32(offset + 4), s.i32(offset + 8)};
  };
  if (mathkit::q12::dot(vector(gs::kForward), vector(gs::kVelocity), caller_precision()) < kFlipDot) return 0;
  struct Pair {
    std::uint32_t basis, entry;
  };
  // The entries are 16-bit cells of a 3x3 matrix with rows 6 bytes apart: right fills the first
  // column and forward the third. Negating both is a half turn about the middle axis, which stays
  // as it is; negating just one would mirror the skater.
  constexpr Pair kPairs[] = {{gs::kForward, 0x2E5C},    {gs::kForward + 4, 0x2E62}, {gs::kForward + 8, 0x2E68},
                             {gs::kRight, 0x2E58},      {gs::kRight + 4, 0x2E5E},   {gs::kRight + 8, 0x2E64}};
  for (const Pair& pair : kPairs) {
    // Only the low 16 bits are negated, and the result goes to both copies so they agree: 4096
    // becomes 0xF000 in the matrix and -4096 in the 32-bit basis. -32768 stays -32768.
    const auto turned = static_cast<std::int16_t>(-static_cast<std::int16_t>(s.u16(pair.basis)));
    s.set16(pair.entry, static_cast<std::uint16_t>(turned));
    s.set32(pair.basis, std::int32_t{turned});
  }
  // The exclusive or toggles the stance bit, so a second turn restores it.
  s.set32(gs::kClassWord, s.u32(gs::kClassWord) ^ kStanceMirror);
  return 1;
}

// 0x46E1D0 SFX_Grunt
void WorldKit::skater_grunt(std::uint32_t /*unread*/) {
  const std::uint32_t sound = terrain_sound(SkaterFields(bridge.memory, 0).u32(kTerrainWord));
  // The terrain sound is added to the grunt and does not replace it; terrains without one play the
  // grunt alone.
  if (sound != 0) bridge.engine(kPlaySound, {sound, kSoundVolume, 0});
  bridge.engine(kPlaySound, {kFirstGrunt + rnd(3), kSoundVolume, 0});
}

// 0x46D6E0 Skater_InputProfilePrep
void WorldKit::input_profile_prep(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  const SkaterFields globals(bridge.memory, 0);
  const std::uint32_t pad = s.u32(gs::kPadRecord);
  s.set8(kStickY, globals.u8(pad + kPadStickY));
  const std::uint32_t x = globals.u8(pad + kPadStickX);
  // The stick is mirrored only when the remap word is set and there is exactly one player.
  const bool mirrored = globals.u32(kPadRemap) != 0 && globals.u32(kPlayerCount) == 1;
  // Stored as a byte, the negation turns 0x30 into 0xD0, which is -0x30 when read as signed. 0 and
  // 0x80 are unchanged.
  s.set8(kStickX, mirrored ? 0u - x : x);
}

// 0x46D750 Skater_MarkDyingAndVisible
void WorldKit::mark_dying_and_visible(std::uint32_t object) {
  // An object already dying is left alone, so its visible bits are not set again.
  if (is_dying(object) != 0) return;
  const SkaterFields o(bridge.memory, object);
  // Both bytes are combined with their old values, so the other state and flag bits survive.
  o.set8(record::kState, o.u8(record::kState) | record::kDying);
  o.set8(record::kFlags, o.u8(record::kFlags) | 0x41);
}

// 0x46D940 Player_BindHookPacket
void WorldKit::player_bind_hook_packet(std::uint32_t player, std::uint32_t region) {
  // The region is selected before the hook packet is read.
  select_psx_region(player, region);
  const std::uint32_t character = SkaterFields(bridge.memory, player).u32(gs::kCharacter);
  // Packets lie 20 bytes apart by character, so character 3 reads at offset 60.
  bridge.engine(kReadHooksPacket, {player, kHookPackets + kHookPacketSize * character});
}

}  // namespace plankrun::runtime::worldkit
