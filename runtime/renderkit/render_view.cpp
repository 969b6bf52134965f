// RenderKit's render views: starting a view makes its camera and rectangle
// current, sets the projection, builds the clipping planes and the camera's
// view matrix, links a draw-area packet confining the view's drawing to its
// rectangle, and advances the frame's colour pulses and texture wibbles.

#include <bit>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/region_records.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

// Prepares everything drawing needs to know about a camera and a screen rectangle, all of it kept
// in guest memory. begin_render_view makes both current, queues the draw-area packet and derives
// the projection distance; view_planes then turns that distance into clipping planes, and
// view_matrices rotates six of them into the world and loads the projection registers. The order
// matters, since each step reads what the one before has stored. setup_camera repeats only the
// projection, plane and matrix steps, for another camera in the view that is already current.
constexpr char kBeginRenderView[] = "M3D_BeginRenderView";
constexpr char kSetupCamera[] = "M3d_RenderSetupCamera";

// Render view record fields (16-bit).
constexpr std::uint32_t kRight = 0, kBottom = 2, kLeft = 4, kTop = 6, kNear = 8, kFar = 10;
// The field of view is an input in Q12; the projection distance and the centre are outputs,
// written again at each view start and camera set-up.
constexpr std::uint32_t kFieldOfView = 12, kProjection = 14, kCentreX = 16, kCentreY = 18;

// Camera record fields.
constexpr std::uint32_t kCameraHeight = 8;
// This matrix and the two below hold nine 16-bit Q12 elements, row by row, in 18 bytes. The
// orientation is the input, the transposed one is derived from it, and the view matrix is the
// transposed one with its first two rows scaled.
constexpr std::uint32_t kOrientation = 52;
constexpr std::uint32_t kTransposed = 84;
constexpr std::uint32_t kViewMatrix = 116;

constexpr std::uint32_t kCurrentCamera = 0x5620E0;
constexpr std::uint32_t kCurrentView = 0x563A38;
constexpr std::uint32_t kViewTable = 0x56433C;
// Copied into the far field of the view, so a far value the caller put there is lost.
constexpr std::uint32_t kFogEnd = 0x563A3C;
// Q12 factors: 4096 leaves an axis as it is.
constexpr std::uint32_t kVerticalRatio = 0x563A6C, kHorizontalRatio = 0x563A70;
constexpr std::uint32_t kRatioScreenWidth = 0x5620A0, kRatioScreenHeight = 0x5620B8;
constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeight = 0x29DA398;
using pcplatform::screen::kSoftwareRenderer;
// Eight bytes each: 0 far, 1 near, 2 and 3 vertical, 4 and 5 horizontal with the window ratios
// applied, 6 and 7 vertical, 8 and 9 horizontal without them.
constexpr std::uint32_t kPlanes = 0x563A90;  // ten {x, y, z, d}
// Three 6-byte normals each, for planes 0 to 2 and 3 to 5, so the first vertical plane sits with
// the far and near ones.
constexpr std::uint32_t kNearNormals = 0x5620E8, kSideNormals = 0x5620C0;
constexpr std::uint32_t kWaterPlane = 0x5620B0;
constexpr std::uint32_t kWaterHeight = 0x533F90;
constexpr std::uint32_t kGameFrame = 0x56E320;
constexpr std::uint32_t kViewFrames = 0x564370;
constexpr std::uint32_t kEnvironmentRegions = 0x537C80;  // two words
constexpr std::uint32_t kExtraRegion = 0x56DCB4, kLevelRegion = 0x56DCAC;  // bytes
constexpr std::uint32_t kScratchRectangle = 0x7FF01600;

constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kRectPacketSize = 20;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

constexpr std::uint32_t kInitRectPrimitive = 0x4E87F0;
constexpr std::uint32_t kUpdateColourPulse = 0x462170;
constexpr std::uint32_t kApplyTextureWib = 0x461CF0;

std::uint32_t u16(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return fields::u16_at(memory, address);
}
// Keeps the low 16 bits, so a negative value passed as unsigned is stored as its two's complement:
// 0u - 5 becomes 0xFFFB.
void set16(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(memory, address, static_cast<std::uint16_t>(value));
}
void plane(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t x, std::uint32_t y, std::uint32_t z,
           std::uint32_t d) {
  set16(memory, at, x);
  set16(memory, at + 2, y);
  set16(memory, at + 4, z);
  set16(memory, at + 6, d);
}
// {0, v, w, 0} and {0, -v, w, 0}.
void vertical_pair(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t v, std::uint32_t w) {
  plane(memory, at, 0, v, w, 0);
  plane(memory, at + 8, 0, 0u - v, w, 0);
}
// {v, 0, w, 0} and {-v, 0, w, 0}.
void horizontal_pair(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t v, std::uint32_t w) {
  plane(memory, at, v, 0, w, 0);
  plane(memory, at + 8, 0u - v, 0, w, 0);
}

std::int32_t view_width(const flat_memory::RetailMemory& memory, std::uint32_t view) {
  return static_cast<std::int32_t>(u16(memory, view + kRight)) - static_cast<std::int32_t>(u16(memory, view + kLeft));
}

// The sums are formed in 32 bits, so two large edges cannot overflow before they are halved: edges
// 0 and 512 give 256.
void centre(flat_memory::RetailMemory& memory, std::uint32_t view) {
  set16(memory, view + kCentreX, (u16(memory, view + kRight) + u16(memory, view + kLeft)) >> 1);
  set16(memory, view + kCentreY, (u16(memory, view + kTop) + u16(memory, view + kBottom)) >> 1);
}

}  // namespace

std::string RenderKit::bytes_text(std::uint32_t address, std::uint32_t count) const {
  // The text is built from the byte range and not as a C string, so zero bytes inside the record
  // are kept.
  const std::vector<std::uint8_t> bytes = bridge.memory.bytes(address, count);
  return std::string(bytes.begin(), bytes.end());
}

// 0x45E8E0 M3D_BeginRenderView
void RenderKit::begin_render_view(std::uint32_t camera, std::uint32_t view, std::uint32_t table_entry) {
  auto& memory = bridge.memory;
  const std::uint32_t last_frame = fields::u32_at(memory, regions::kViewFrame);
  // The old frame has to be saved before it is replaced. A second view in the same game frame
  // leaves both words equal, and the counter below grows once per change of frame, not once per
  // view.
  guest::write_scalar(memory, regions::kPreviousViewFrame, last_frame);
  const std::uint32_t frame = fields::u32_at(memory, kGameFrame);
  guest::write_scalar(memory, regions::kViewFrame, frame);
  if (frame != last_frame) guest::write_scalar(memory, kViewFrames, fields::u32_at(memory, kViewFrames) + 1);

  guest::write_scalar(memory, kCurrentCamera, camera);
  guest::write_scalar(memory, kCurrentView, view);
  // Has to precede view_planes, which takes the far plane's distance from this field.
  set16(memory, view + kFar, fields::u32_at(memory, kFogEnd));
  guest::write_scalar(memory, kViewTable, table_entry);

  // The draw-area rectangle in the game's 512 x 240 screen space.
  const std::uint32_t w = fields::u32_at(memory, kScreenWidth), h = fields::u32_at(memory, kScreenHeight);
  // Screen pixels to 512 units: on a screen 1024 wide, 512 becomes 256. The lambda below does the
  // same with 240 lines, so 120 of 480 becomes 60.
  const auto across = [&](std::int32_t x) {
    return checked_divide_unsigned(static_cast<std::uint32_t>(x) << 9, w, kBeginRenderView);
  };
  const auto down = [&](std::int32_t y) {
    return checked_divide_unsigned(static_cast<std::uint32_t>(y) * 240, h, kBeginRenderView);
  };
  std::uint32_t rectangle[4];
  if (fields::u32_at(memory, kSoftwareRenderer) != 0) {
    const std::int32_t left = fields::i16_at(memory, view + kLeft), top = fields::i16_at(memory, view + kTop);
    rectangle[0] = across(left);
    rectangle[1] = down(top);
    rectangle[2] = across(static_cast<std::int16_t>(u16(memory, view + kRight) - u16(memory, view + kLeft)));
    rectangle[3] = down(static_cast<std::int16_t>(u16(memory, view + kBottom) - u16(memory, view + kTop)));
  } else {
    // Without the software renderer the view's edges are not used: the rectangle starts at 0, 0
    // and takes its size from the ratio screen words.
    rectangle[0] = 0;
    rectangle[1] = 0;
    rectangle[2] = across(fields::i16_at(memory, kRatioScreenWidth));
    rectangle[3] = down(fields::i16_at(memory, kRatioScreenHeight));
  }
  for (std::uint32_t i = 0; i < 4; ++i) set16(memory, kScratchRectangle + 2 * i, rectangle[i]);

  // The packet is written only while the next-primitive pointer is inside the
  // primitive storage; the room behind its end takes one packet.
  const std::uint32_t packet = fields::u32_at(memory, display::kNextPrimitive);
  // When the pointer is beyond the end, no packet is queued and the pointer stays put, but the
  // rest of the view is still set up.
  if (packet <= fields::u32_at(memory, kPrimitiveEnd)) {
    bridge.engine(kInitRectPrimitive, {packet, kScratchRectangle}, bytes_text(kScratchRectangle, 8));
    guest::write_scalar(memory, display::kNextPrimitive, packet + kRectPacketSize);
    const std::uint32_t buffer = fields::u32_at(memory, display::kCurrent);
    // A packet linked at the very start of the current buffer's table gets depth -1.0; at another
    // entry it gets the view's near distance as a float.
    const bool first_entry = table_entry == fields::u32_at(memory, buffer + display::kTableAllocation);
    const float near = static_cast<float>(u16(memory, view + kNear));
    guest::write_scalar(memory, packet + 16, first_entry ? kMinusOne : std::bit_cast<std::uint32_t>(near));
    // The packet must take over the old head of the list before the entry points to it; the other
    // way round it would link to itself and drop the packets queued earlier.
    guest::write_scalar(memory, packet, fields::u32_at(memory, table_entry));
    guest::write_scalar(memory, table_entry, packet);
  }

  // Projection: divide by the window ratio first.
  const auto ratio = static_cast<std::int32_t>(fields::u32_at(memory, kHorizontalRatio));
  // Half the width over the Q12 field-of-view factor gives the projection distance: with factor
  // and ratio both 4096, g is 4096 and a width of 512 gives 1048576 / 4096 = 256. The mask drops
  // an odd last pixel, so 513 counts as 512.
  const std::int32_t g =
      checked_divide(static_cast<std::int32_t>(u16(memory, view + kFieldOfView) << 12), ratio, kBeginRenderView);
  // Has to run before view_matrices, which loads the centre into the projection registers.
  centre(memory, view);
  set16(memory, view + kProjection,
        static_cast<std::uint32_t>(checked_divide((view_width(memory, view) & ~1) << 11, g, kBeginRenderView)));

  view_planes(view);
  view_matrices(camera, view);

  // Colour pulses run for both environment regions and the extra region, texture wibbles for the
  // extra and the level region. They are called by guest address through the bridge.
  bridge.engine(kUpdateColourPulse, {fields::u32_at(memory, kEnvironmentRegions)});
  bridge.engine(kUpdateColourPulse, {fields::u32_at(memory, kEnvironmentRegions + 4)});
  bridge.engine(kUpdateColourPulse, {guest::read_scalar<std::uint8_t>(memory, kExtraRegion)});
  bridge.engine(kApplyTextureWib, {guest::read_scalar<std::uint8_t>(memory, kExtraRegion)});
  bridge.engine(kApplyTextureWib, {guest::read_scalar<std::uint8_t>(memory, kLevelRegion)});

  for (std::uint32_t i = 0; i < 3; ++i) {
    // Offset 58 is the second row of the orientation matrix, which starts at 52; its negation is
    // the water plane's normal in view axes.
    set16(memory, kWaterPlane + 2 * i, 0u - static_cast<std::uint32_t>(fields::i16_at(memory, camera + 58 + 2 * i)));
  }
  // The water height carries 12 fraction bits and the camera height none: 409600 is 100, and a
  // camera height of 40 leaves a distance of 60. Only 16 bits are stored, so the unsigned shift
  // also serves negative heights.
  set16(memory, kWaterPlane + 6, (fields::u32_at(memory, kWaterHeight) >> 12) - u16(memory, camera + kCameraHeight));
}

// 0x45EF80 M3d_RenderSetupCamera
void RenderKit::setup_camera(std::uint32_t camera) {
  auto& memory = bridge.memory;
  // The view comes from the current-view word, so a view must have been made current before this
  // is called. The frame words, the draw-area packet and the water plane stay as they were.
  const std::uint32_t view = fields::u32_at(memory, kCurrentView);
  guest::write_scalar(memory, kCurrentCamera, camera);
  set16(memory, view + kFar, fields::u32_at(memory, kFogEnd));
  // Divide by the field-of-view factor first.
  const std::int32_t t = checked_divide((view_width(memory, view) & ~1) << 11,
                                        static_cast<std::int32_t>(u16(memory, view + kFieldOfView)), kSetupCamera);
  centre(memory, view);
  const auto ratio = static_cast<std::int32_t>(fields::u32_at(memory, kHorizontalRatio));
  set16(memory, view + kProjection,
        static_cast<std::uint32_t>(checked_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(t) << 12),
                                                  ratio, kSetupCamera)));
  view_planes(view);
  view_matrices(camera, view);
}

void RenderKit::view_planes(std::uint32_t view) {
  auto& memory = bridge.memory;
  // The name given to the divisions here, also when setup_camera is the caller.
  constexpr char kWho[] = "M3D_BeginRenderView";
  const std::uint32_t n = u16(memory, view + kProjection);
  const std::int32_t d = view_width(memory, view);
  // Reading a plane as normal * point / 4096 + d, this one is far - z and the next one z - near,
  // both positive between the two distances. 0xF000 is -4096 in 16 bits.
  plane(memory, kPlanes, 0, 0, 0xF000, u16(memory, view + kFar));
  plane(memory, kPlanes + 8, 0, 0, 0x1000, 0u - u16(memory, view + kNear));

  // Half the width in Q12, since shifting by 11 is halving and then shifting by 12. Both ratio
  // pairs use it, the vertical one too.
  const std::uint32_t across = static_cast<std::uint32_t>(d) << 11;
  const auto side_pair = [&](std::uint32_t ratio, std::uint32_t at, auto writer) {
    const std::uint32_t a = ratio * n;
    // The fraction bits go before squaring because 1048576 squared does not fit 32 bits. With
    // width 512, projection 256 and ratio 4096 both terms are 256 squared, the root is 362 and
    // both normal components become 1048576 / 362 = 2896, a 45 degree plane of about unit length
    // in Q12.
    const std::uint32_t s = (across >> 12) * (across >> 12) + (a >> 12) * (a >> 12);
    const auto t = static_cast<std::uint32_t>(mathkit::q12::floor_sqrt(static_cast<std::int32_t>(s)));
    writer(memory, at, checked_divide_unsigned(a, t, kWho), checked_divide_unsigned(across, t, kWho));
  };
  side_pair(fields::u32_at(memory, kVerticalRatio), kPlanes + 16, vertical_pair);
  side_pair(fields::u32_at(memory, kHorizontalRatio), kPlanes + 32, horizontal_pair);

  const auto n_signed = static_cast<std::int32_t>(n);
  // The same normal from whole pixels and without a ratio: projection 256 and half height 120 give
  // a root of 282 and components 3718 and 1742.
  const auto edge_pair = [&](std::int32_t half, std::uint32_t at, auto writer) {
    const std::uint32_t sum = static_cast<std::uint32_t>(n_signed * n_signed) +
                              static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(half);
    const std::int32_t t = mathkit::q12::floor_sqrt(static_cast<std::int32_t>(sum));
    writer(memory, at, static_cast<std::uint32_t>(checked_divide(n_signed << 12, t, kWho)),
           static_cast<std::uint32_t>(checked_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(half) << 12), t, kWho)));
  };
  const std::int32_t half_height =
      (static_cast<std::int32_t>(u16(memory, view + kBottom)) - static_cast<std::int32_t>(u16(memory, view + kTop))) >> 1;
  edge_pair(half_height, kPlanes + 48, vertical_pair);
  edge_pair(d >> 1, kPlanes + 64, horizontal_pair);
}

void RenderKit::view_matrices(std::uint32_t camera, std::uint32_t view) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  // Rotates one plane normal from view into world axes. Only x, y and z are copied, so the plane's
  // distance takes no part, and the result is fetched from IR before the next call replaces it.
  const auto normal = [&](std::uint32_t plane_index, std::uint32_t out) {
    memory.copy(registers.at(Gte::kRotation), camera + kOrientation, 18);
    memory.copy(registers.at(Gte::kVec0), kPlanes + 8 * plane_index, 6);
    geometry.math.rtv0();
    memory.copy(out, registers.at(Gte::kIr), 6);
  };
  for (std::uint32_t k = 0; k < 3; ++k) {
    normal(k, kNearNormals + 6 * k);
    normal(k + 3, kSideNormals + 6 * k);
  }
  // The projection distance and the centre are loaded as whole numbers, without fraction bits.
  guest::write_scalar(memory, registers.at(Gte::kH), u16(memory, view + kProjection));
  guest::write_scalar(memory, registers.at(Gte::kOfx), u16(memory, view + kCentreX));
  guest::write_scalar(memory, registers.at(Gte::kOfy), u16(memory, view + kCentreY));
  // The transpose of a rotation is its inverse, so this matrix leads from world to view axes. It
  // must be ready before scale_view_matrix, which reads it.
  geometry.transpose_matrix(camera + kOrientation, camera + kTransposed);
  scale_view_matrix(camera);
}

void RenderKit::scale_view_matrix(std::uint32_t camera) {
  auto& memory = bridge.memory;
  const std::uint32_t horizontal = fields::u32_at(memory, kHorizontalRatio);
  const std::uint32_t vertical = fields::u32_at(memory, kVerticalRatio);
  for (std::uint32_t j = 0; j < 3; ++j) {
    const auto scaled = [&](std::uint32_t at, std::uint32_t ratio) {
      // The element is sign-extended and the product shifted as a signed value, so signs survive:
      // -4096 with ratio 3072 gives -3072.
      return static_cast<std::uint32_t>(
          static_cast<std::int32_t>(static_cast<std::uint32_t>(fields::i16_at(memory, at)) * ratio) >> 12);
    };
    set16(memory, camera + kViewMatrix + 2 * j, scaled(camera + kTransposed + 2 * j, horizontal));
    set16(memory, camera + kViewMatrix + 6 + 2 * j, scaled(camera + kTransposed + 6 + 2 * j, vertical));
    // The third row yields depth, which the window ratios must not change, so it is copied
    // unscaled.
    set16(memory, camera + kViewMatrix + 12 + 2 * j, u16(memory, camera + kTransposed + 12 + 2 * j));
  }
}

}  // namespace plankrun::runtime::renderkit
