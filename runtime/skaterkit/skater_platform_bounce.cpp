// Bouncing platforms near a move: the box around the object's move this
// frame, widened by 20 units every way, against the model box of every
// platform flagged for bouncing; each platform it overlaps bounces the
// object through the platform's own routine.

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::int32_t kWidening = 81920;
constexpr std::uint32_t kObjectFlags = 0x04;     // u16
constexpr std::uint32_t kModelIndex = 0x1A;      // u16
constexpr std::uint32_t kRegionIndex = 0x1F;     // u8
constexpr std::uint32_t kNextPlatform = 0x20;    // u32
constexpr std::uint32_t kPlatformFlags = 0x178;  // u8
constexpr std::uint32_t kMayBounce = 0x100;      // object flag
constexpr std::uint32_t kTested = 0x20;          // object flag set on every candidate
constexpr std::uint32_t kBouncing = 0x10;        // platform flag
constexpr std::uint32_t kDoNotTest = 0x20;       // platform flag
constexpr std::uint32_t kRegionModelTables = 0x56D43C;  // + 68 x region: the region's model table
constexpr std::uint32_t kRegionRecordSize = 68;
constexpr std::uint32_t kModelBox = 12;          // i16 x low, x high, y low, y high, z low, z high, whole units

struct Span {
  std::int32_t low;
  std::int32_t high;
};

// A platform that may bounce and has bouncing on gets the tested flag; it
// is tested unless its platform flags say not to.
bool candidate(const SkaterFields& platform) {
  const std::uint32_t flags = platform.u16(kObjectFlags);
  if ((flags & kMayBounce) == 0 || (platform.u8(kPlatformFlags) & kBouncing) == 0) return false;
  platform.set16(kObjectFlags, flags | kTested);
  return (platform.u8(kPlatformFlags) & kDoNotTest) == 0;
}

// The model box placed at the platform against the move box, x, then z,
// then y, each bound included.
bool overlaps_model_box(const SkaterFields& platform, const Span (&box)[3]) {
  const std::uint32_t region = platform.u8(kRegionIndex);
  const SkaterFields globals(platform.memory, 0);
  const std::uint32_t table = globals.u32(kRegionModelTables + kRegionRecordSize * region);
  const SkaterFields model(platform.memory, globals.u32(table + 4 * platform.u16(kModelIndex)));
  const auto bound = [&](std::uint32_t entry, std::uint32_t axis) {
    return wrap_add(wrap_mul(model.i16(kModelBox + 2 * entry), 4096), platform.i32(kPosition + 4 * axis));
  };
  for (const std::uint32_t axis : {0u, 2u, 1u}) {
    if (!(box[axis].high >= bound(2 * axis + 1, axis))) return false;
    if (!(box[axis].low <= bound(2 * axis, axis))) return false;
  }
  return true;
}

}  // namespace

// 0x4A12D0 Platform_HandleBounce
std::uint32_t SkaterKit::platform_bounce(std::uint32_t object) {
  auto& memory = bridge.memory;
  const SkaterFields mover(memory, object);
  Span box[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t from = mover.i32(kOldPosition + 4 * axis);
    const std::int32_t to = mover.i32(kPosition + 4 * axis);
    box[axis] = {wrap_sub(from < to ? from : to, kWidening), wrap_add(from < to ? to : from, kWidening)};
  }
  const SkaterFields globals(memory, 0);
  BoundedLoop walk("Platform_HandleBounce", "the platform list", kObjectListLimit);
  for (std::uint32_t p = globals.u32(kPlatformListHead); p != 0;) {
    walk.step();
    const SkaterFields platform(memory, p);
    if (candidate(platform) && overlaps_model_box(platform, box)) {
      thiscall(calls::kPlatformBounce, p, {globals.u32(kSkaterListHead), object + kVelocity});
    }
    p = platform.u32(kNextPlatform);
  }
  return static_cast<std::uint32_t>(box[2].low);
}

}  // namespace plankrun::runtime::skaterkit
