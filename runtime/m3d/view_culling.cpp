// M3dKit's view culling: decides for every object of a world-object list
// whether it can be seen in the view being drawn, from a distance cube around
// the camera, a bounding sphere against the six cull planes and, for
// unrotated detailed models, their bounding box against the same planes. On
// top of the retail tests it applies the host's drawing distance, draws
// objects that the game hides only by area, and hides traffic cars whose
// path runs below the level.

#include "runtime/m3d/view_culling.h"

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/trigger_node_height.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/x87.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::m3d {

using Object = guest::RuntimeCollisionObjectView;
using mathkit::x87::Extended;
namespace fields = mathkit::fields;

namespace {

constexpr char kCullObjectsToView[] = "Render_FlagObjectsOutsideView";

// Retail floats and words read by the cull.
constexpr std::uint32_t kNormalScale = 0x518910;   // f32: Q12 plane normals to floats
constexpr std::uint32_t kRadiusFactor = 0x519A74;  // f32: radius factor of objects with kRadiusScaled
constexpr std::uint32_t kCubeLow = 0x519A78;       // f32: lower bound of the distance cube
constexpr std::uint32_t kCubeHigh = 0x519A7C;      // f32: upper bound of the distance cube
constexpr std::uint32_t kSideOffset = 0x518484;    // f32: offset of the four side planes in the box test
constexpr std::uint32_t kFarScale = 0x549D98;      // f32: far-distance scale
constexpr std::uint32_t kCameraRecord = 0x5620E0;  // u32: camera record of the view; i32 x, y, z at +4
constexpr std::uint32_t kNearPlanes = 0x5620E8;    // planes 0-2: i16 nx, ny, nz, 6 bytes apart
constexpr std::uint32_t kFarPlanes = 0x5620C0;     // planes 3-5
constexpr std::uint32_t kFarDistance = 0x563A96;   // i16: the view's far distance (plane 0)
constexpr std::uint32_t kPlane1Offset = 0x563A9E;  // i16: the negated near distance (plane 1)
constexpr std::uint32_t kBufferSize = 0x561150;    // u32: size of the current primitive buffer
constexpr std::uint32_t kBufferNext = 0x560FD0;    // u32: next free address in it
constexpr std::uint32_t kBufferEnd = 0x568628;     // u32: its end address

// Trigger node types of the traffic height cull.
constexpr std::uint32_t kRestartNode = 8;
constexpr std::uint32_t kRailNode = 10;
constexpr std::uint32_t kRailNodeEnd = 11;
constexpr std::uint32_t kMaxTrafficNodes = 65536;
constexpr std::int32_t kTrafficDepth = 2048;

float f32_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<float>(memory, address);
}

// Whether the traffic height cull hides the car (`object`): the node the car
// heads for, or the node after it, lies below the lowest restart or rail node
// of the level minus 2048. Any node data it cannot follow leaves the car to
// the other tests.
bool traffic_below_level(flat_memory::RetailMemory& memory, const Object& car) {
  HostOptions& options = host_options();
  const std::uint32_t node = car.traffic_node();
  const std::uint32_t table = fields::u32_at(memory, kTriggerNodeTable);
  const std::uint32_t count = fields::u32_at(memory, kTriggerNodeCount);
  if (table == 0 || count < 1 || count > kMaxTrafficNodes) return false;

  if (options.traffic_nodes != table || options.traffic_node_count != count) {
    options.traffic_nodes = table;
    options.traffic_node_count = count;
    options.traffic_threshold_valid = false;
    for (std::uint32_t j = 0; j < count; ++j) {
      const std::uint32_t type = fields::u16_at(memory, fields::u32_at(memory, table + 4 * j));
      if (type != kRestartNode && type != kRailNode && type != kRailNodeEnd) continue;
      std::int32_t height;
      if (!trg_record_height(memory, table, count, j, height)) continue;
      if (!options.traffic_threshold_valid || height < options.traffic_threshold) {
        options.traffic_threshold = height;
        options.traffic_threshold_valid = true;
      }
    }
    if (!options.traffic_threshold_valid) return false;
    options.traffic_threshold = mathkit::gte::wrap_sub(options.traffic_threshold, kTrafficDepth);
  }
  if (node >= count || !options.traffic_threshold_valid) return false;

  const std::uint32_t address = fields::u32_at(memory, table + 4 * node);
  const std::uint32_t type = fields::u16_at(memory, address);
  std::uint32_t links;
  if (type == kNamedNode) {
    links = address + 6;
  } else if (type == 1000 || type == 1001 || type == 3) {
    links = address + 2;
  } else {
    return false;
  }
  if (fields::u16_at(memory, links) == 0) return false;
  const std::uint32_t next = fields::u16_at(memory, links + 2);
  if (next >= count) return false;

  std::int32_t here, there;
  if (!trg_record_height(memory, table, count, node, here) || !trg_record_height(memory, table, count, next, there)) {
    return false;
  }
  return here < options.traffic_threshold || there < options.traffic_threshold;
}

// One cull plane: its Q12 normal and the offsets it adds in the sphere and
// the box test.
struct Plane {
  std::int32_t nx, ny, nz;
  Extended sphere_offset;
  Extended box_offset;
};

// The state of one call: the set-up read once, and the verdict on one object.
class ViewCull {
 public:
  ViewCull(flat_memory::RetailMemory& memory, int precision, std::uint32_t area_bit)
      : memory_(memory), options_(host_options()), precision_(precision) {
    normal_scale_ = f32_at(memory, kNormalScale);
    if (options_.detail_distance != 100 || options_.area_drawing) {
      const std::uint32_t size = fields::u32_at(memory, kBufferSize);
      const std::uint32_t next = fields::u32_at(memory, kBufferNext);
      const std::uint32_t end = fields::u32_at(memory, kBufferEnd);
      headroom_ = size + next - end < size / 4 * 3;
    }
    hiding_mask_ = area_bit | Object::kAlwaysHidden;
  }

  // Clears the object's outside-view bit and sets it again when the object
  // cannot be seen.
  void cull(const Object& object) {
    object.set_flags(object.flags() & ~Object::kOutsideView);
    const std::uint32_t f = object.flags();
    if (!visible(object, f)) object.set_flags(f | Object::kOutsideView);
  }

 private:
  Extended M(Extended value) const { return mathkit::x87::round_mode(value, precision_); }

  bool visible(const Object& object, std::uint32_t f) {
    const std::uint32_t hiding = hiding_mask_ & f;
    if (hiding != 0 && !(headroom_ && hidden_only_by_area(object.address, f, hiding))) return false;
    if (options_.traffic_height_cull && object.class_word() == Object::kTrafficCarClass &&
        traffic_below_level(memory_, object)) {
      return false;
    }

    // Distance cube around the camera.
    const std::uint32_t camera = fields::u32_at(memory_, kCameraRecord);
    const float dx = offset(object, 0, camera), dy = offset(object, 1, camera), dz = offset(object, 2, camera);
    float high = f32_at(memory_, kCubeHigh);
    float low = f32_at(memory_, kCubeLow);
    if (headroom_ && options_.detail_distance != 100) {
      high = scaled_bound(high);
      low = scaled_bound(low);
    }
    const bool far_limit = (f & Object::kNoFarLimit) == 0;
    if (low > dy || high <= dy || high <= dx || low > dx || (far_limit && high <= dz) || low > dz) return false;

    // Bounding sphere against the planes.
    const guest::RuntimePsxModelView model(memory_, collision::views::model_of(memory_, object));
    std::int32_t r = model.radius() >> 12;
    if ((f & Object::kScaled) != 0) {
      const std::int32_t smallest = std::min({object.scale(0), object.scale(1), object.scale(2)});
      r = mathkit::gte::wrap_mul(r, smallest) >> 12;
    }
    float v;
    if ((f & Object::kRadiusScaled) != 0) {
      v = static_cast<float>(M(static_cast<Extended>(r) * static_cast<Extended>(f32_at(memory_, kRadiusFactor))));
    } else {
      v = static_cast<float>(r);
    }
    const Extended t = -static_cast<Extended>(v);

    const std::uint32_t first_plane = far_limit ? 0 : 1;
    read_planes();
    const Extended s = normal_scale_;
    for (std::uint32_t k = first_plane; k < 6; ++k) {
      const Plane& p = planes_[k];
      Extended d = M(M(M(M(s * p.nz) * dz) + M(M(s * p.ny) * dy)) + M(M(s * p.nx) * dx));
      if (k < 2) d = M(d + p.sphere_offset);
      if (t > d) return false;
    }
    if ((f & (Object::kScaled | Object::kRadiusScaled)) != 0) return true;

    // Bounding box against the planes, for unrotated objects with enough faces.
    if (object.angle(2) != 0 || object.angle(1) != 0 || object.angle(0) != 0 || model.face_count() < 11) return true;
    const float x[2] = {box_coordinate(dx, model.low(0)), box_coordinate(dx, model.high(0))};
    const float y[2] = {box_coordinate(dy, model.low(1)), box_coordinate(dy, model.high(1))};
    const float z[2] = {box_coordinate(dz, model.low(2)), box_coordinate(dz, model.high(2))};
    for (std::uint32_t k = first_plane; k < 6; ++k) {
      const Plane& p = planes_[k];
      const Extended ax = s * p.nx, ay = s * p.ny, az = s * p.nz;
      bool rejected = true;
      // Corners in the order (xL, yL, zL), (xL, yL, zH), (xL, yH, zL), ... (xH, yH, zH).
      for (std::uint32_t corner = 0; corner < 8 && rejected; ++corner) {
        const Extended cx = M(ax * x[corner >> 2]);
        const Extended cy = M(ay * y[(corner >> 1) & 1]);
        const Extended cz = M(az * z[corner & 1]);
        rejected = t > M(M(M(cx + cz) + cy) + p.box_offset);
      }
      if (rejected) return false;
    }
    return true;
  }

  // (position >> 12) - camera on one axis, as a single float.
  float offset(const Object& object, std::uint32_t axis, std::uint32_t camera) const {
    return static_cast<float>(
        mathkit::gte::wrap_sub(object.position(axis) >> 12, fields::i32_at(memory_, camera + 4 + 4 * axis)));
  }

  // A bound of the distance cube times the drawing distance, in double precision.
  float scaled_bound(float bound) const {
    return static_cast<float>(static_cast<double>(bound) * static_cast<double>(options_.detail_distance) / 100.0);
  }

  // A distance plus a model bound, mode-rounded, stored as a single float.
  float box_coordinate(float distance, std::int32_t bound) const {
    return static_cast<float>(M(static_cast<Extended>(distance) + static_cast<Extended>(bound)));
  }

  void read_planes() {
    for (std::uint32_t k = 0; k < 6; ++k) {
      const std::uint32_t normal = k < 3 ? kNearPlanes + 6 * k : kFarPlanes + 6 * (k - 3);
      planes_[k] = {fields::i16_at(memory_, normal), fields::i16_at(memory_, normal + 2),
                    fields::i16_at(memory_, normal + 4), 0, f32_at(memory_, kSideOffset)};
    }
    const Extended far_offset = M(static_cast<Extended>(fields::i16_at(memory_, kFarDistance)) *
                           static_cast<Extended>(f32_at(memory_, kFarScale)));
    const Extended near_offset = fields::i16_at(memory_, kPlane1Offset);
    planes_[0].sphere_offset = planes_[0].box_offset = far_offset;
    planes_[1].sphere_offset = planes_[1].box_offset = near_offset;
  }

  flat_memory::RetailMemory& memory_;
  HostOptions& options_;
  int precision_;
  Extended normal_scale_ = 0;
  bool headroom_ = false;
  std::uint32_t hiding_mask_ = 0;
  Plane planes_[6] = {};
};

}  // namespace

bool hidden_only_by_area(std::uint32_t object, std::uint32_t flags, std::uint32_t hiding_bits) {
  if ((hiding_bits & 0xFFBE) != 0) return false;
  const HostOptions& options = host_options();
  if (!options.area_drawing) return false;
  const auto found = options.area_hidden.find(object);
  if (found == options.area_hidden.end()) return false;
  return found->second == (flags & 0x7FFF);
}

// 0x4F39F0 Render_FlagObjectsOutsideView
// Sets the outside-view bit of every object of the list that cannot be seen
// in this view and clears it on every other. The precision flag is read once.
void M3dKit::cull_objects_to_view(std::uint32_t list, std::uint32_t area_bit) {
  if (list == 0) return;
  auto& memory = bridge.memory;
  ViewCull cull(memory, math.precision, area_bit);
  BoundedLoop walk(kCullObjectsToView, "the object list", kObjectListLimit);
  for (std::uint32_t address = list; address != 0; address = Object(memory, address).next()) {
    walk.step();
    cull.cull(Object(memory, address));
  }
}

}  // namespace plankrun::runtime::m3d
