// RenderKit's object list submission (a list drawn through the super-item
// form, as the player in front of the scene) and the pass cleanup: the
// draw-area packet of the current view at the last entry of the pass's
// ordering-table section.

#include <bit>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

constexpr char kSubmitObjectList[] = "Render_SubmitObjectList";
constexpr char kRenderCleanup[] = "M3d_RenderCleanup";

constexpr std::uint32_t kNearNormals = 0x5620E8, kSideNormals = 0x5620C0;
constexpr std::uint32_t kFarPlaneD = 0x563A96, kNearPlaneD = 0x563A9E;
constexpr std::uint32_t kViewNumber = 0x55FA3C;
constexpr std::uint32_t kFirstViewMask = 1, kSecondViewMask = 64;
constexpr std::uint32_t kSecondPass = 0x563A8C, kWaterDistance = 0x5620B6, kWaterHeight = 0x533F90;
constexpr std::uint32_t kCurrentCamera = 0x5620E0, kCameraHeight = 8;
constexpr std::uint32_t kPacketMode = 0x56437C, kDefaultPacketMode = 0x564380;
constexpr std::uint32_t kObjectFlags = 4, kNextObject = 32;
constexpr std::uint32_t kTinted = 0x8;
constexpr std::uint32_t kRenderSuperItem = 0x4604F0;  // RenderSuperItemShadow

constexpr std::uint32_t kCurrentView = 0x563A38, kViewTable = 0x56433C;
constexpr std::uint32_t kRight = 0, kBottom = 2, kLeft = 4, kTop = 6, kNear = 8;
constexpr std::uint32_t kRatioWidth = 0x5620A0, kRatioHeight = 0x5620B8;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kNearFactor = 0x518D64;
// Holds four 16-bit values in the order x, y, width, height, 8 bytes in all, which render_cleanup
// fills before it hands the address to the library call.
constexpr std::uint32_t kScratchRectangle = 0x7FF01600;
constexpr std::uint32_t kInitRectPrimitive = 0x4E87F0;  // PsxLib_InitRectPrimitive
// The packet is 20 bytes: its link word is at 0 and its depth word at 16. 32760 is a byte offset
// into a table of 4-byte entries, so it names entry 8190.
constexpr std::uint32_t kRectPacketSize = 20, kDepth = 16, kLastEntry = 32760;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

// The model-state defaults a pass starts from.
void model_state_defaults(flat_memory::RetailMemory& memory) {
  const auto copy16 = [&memory](std::uint32_t to, std::uint32_t from) { memory.copy(to, from, 2); };
  const auto copy32 = [&memory](std::uint32_t to, std::uint32_t from) { memory.copy(to, from, 4); };
  // No address written here is also read here, so the order of the copies is free. What matters is
  // the width: a 2-byte copy leaves the halfword beside its target alone.
  copy16(0x563A54, 0x563A44);
  copy16(0x563A10, 0x56209C);
  // This halfword and the next two are the depth biases that submit_list_object in the object pass
  // changes for one object and puts back from the same three defaults.
  copy16(0x563A64, 0x564368);
  copy16(0x563A7C, 0x56436A);
  copy16(0x563A88, 0x56436C);
  copy32(0x563A80, 0x563AE4);
  copy32(0x563A14, 0x563B34);
  copy32(0x563AE8, 0x563A60);
  guest::write_scalar(memory, 0x563B08, std::int16_t{0});
}

}  // namespace

// 0x460A90 Render_SubmitObjectList
void RenderKit::submit_object_list(std::uint32_t head) {
  // An empty list returns before any write, so the light registers, the model state and the packet
  // mode keep what they held.
  if (head == 0) return;
  auto& memory = bridge.memory;
  m3d::detail::load_matrix_register(memory, Gte::kLight, kNearNormals);
  m3d::detail::load_matrix_register(memory, Gte::kLightColour, kSideNormals);
  const Gte registers(memory);
  registers.set32(Gte::kBackground + 8, 0);
  // The shift is arithmetic and rounds downwards, so a plane value of -5 gives -3 and not -2.
  registers.set32(Gte::kBackground, fields::i16_at(memory, kFarPlaneD) >> 1);
  registers.set32(Gte::kBackground + 4, fields::i16_at(memory, kNearPlaneD) >> 1);
  // The cull runs over the whole list before the walk starts, because the walk reads each object's
  // flags to decide whether to skip it.
  geometry.cull_objects_to_view(head, fields::u32_at(memory, kViewNumber) != 0 ? kSecondViewMask : kFirstViewMask);
  model_state_defaults(memory);

  BoundedLoop walk(kSubmitObjectList, "the object list", kObjectListLimit);
  for (std::uint32_t object = head; object != 0; object = fields::u32_at(memory, object + kNextObject)) {
    // The step is counted before the skip below, so objects that are not drawn count towards the
    // limit as well.
    walk.step();
    const std::int32_t flags = fields::i16_at(memory, object + kObjectFlags);
    // Bit 15 of the flags skips the object. The field is read signed, so flags of 0x8008 arrive as
    // -32760 and the sign test catches them.
    if (flags < 0) continue;
    // Written for each drawn object, as 1 or 0 over the whole word, so that the choice for one
    // object does not carry over to the next.
    guest::write_scalar(memory, kSecondPass, std::uint32_t{(flags & kTinted) != 0});
    const std::uint32_t camera = fields::u32_at(memory, kCurrentCamera);
    // The water height has 12 fraction bits. A height of 0x64000 is 100 units, and with a camera
    // height of 120 the difference is -20, stored as 0xFFEC. Only the low 16 bits are kept, so it
    // makes no difference that the shift and the subtraction are unsigned.
    const std::uint32_t distance =
        (fields::u32_at(memory, kWaterHeight) >> 12) - fields::u16_at(memory, camera + kCameraHeight);
    guest::write_scalar(memory, kWaterDistance, static_cast<std::uint16_t>(distance));
    bridge.engine(kRenderSuperItem, {object});
  }
  // Puts the default mode back, so that a mode set while an object was drawn does not outlast the
  // list.
  guest::write_scalar(memory, kPacketMode, fields::u32_at(memory, kDefaultPacketMode));
}

// 0x45F3F0 M3d_RenderCleanup
// The whole screen while the software renderer is selected, else the view's
// rectangle; the packet is built whatever the word holds.
void RenderKit::render_cleanup() {
  auto& memory = bridge.memory;
  const std::uint32_t view = fields::u32_at(memory, kCurrentView);
  std::uint32_t x = 0, y = 0, w, h;
  if (fields::u32_at(memory, pcplatform::screen::kSoftwareRenderer) != 0) {
    w = static_cast<std::uint32_t>(fields::i16_at(memory, kRatioWidth)) * 512;
    h = static_cast<std::uint32_t>(fields::i16_at(memory, kRatioHeight)) * 240;
  } else {
    // Edges are signed 16-bit fields, sign-extended to 32 bits. A span is cut to 16 bits again
    // after the subtraction, so 300 minus -20 gives 320.
    const auto edge = [&](std::uint32_t field) { return static_cast<std::uint32_t>(fields::i16_at(memory, view + field)); };
    const auto span = [&](std::uint32_t high, std::uint32_t low) {
      return static_cast<std::uint32_t>(static_cast<std::int16_t>(edge(high) - edge(low)));
    };
    // Edges in screen pixels are scaled to a space of 512 by 240, and the division by the screen
    // size comes later so that no precision is lost early. A left edge of 320 on a screen 640 wide
    // gives 320 * 512 / 640 = 256.
    x = edge(kLeft) * 512;
    y = edge(kTop) * 240;
    w = span(kRight, kLeft) * 512;
    h = span(kBottom, kTop) * 240;
  }
  const std::uint32_t width = fields::u32_at(memory, pcplatform::screen::kScreenWidth);
  const std::uint32_t height = fields::u32_at(memory, pcplatform::screen::kScreenHeight);
  const std::uint32_t rectangle[4] = {
      checked_divide_unsigned(x, width, kRenderCleanup), checked_divide_unsigned(y, height, kRenderCleanup),
      checked_divide_unsigned(w, width, kRenderCleanup), checked_divide_unsigned(h, height, kRenderCleanup)};
  for (std::uint32_t i = 0; i < 4; ++i) {
    guest::write_scalar(memory, kScratchRectangle + 2 * i, static_cast<std::uint16_t>(rectangle[i]));
  }

  // Only while the next-primitive pointer is inside the primitive storage.
  const std::uint32_t packet = fields::u32_at(memory, display::kNextPrimitive);
  // The test is strict, so a packet that starts exactly at the end value is still built. Past it
  // the primitive pointer and the table stay unchanged, though the scratch rectangle has already
  // been written.
  if (packet > fields::u32_at(memory, kPrimitiveEnd)) return;
  // The library call has to come before the depth and link words are written below, so that it
  // cannot overwrite them.
  bridge.engine(kInitRectPrimitive, {packet, kScratchRectangle}, bytes_text(kScratchRectangle, 8));
  guest::write_scalar(memory, display::kNextPrimitive, packet + kRectPacketSize);
  const std::uint32_t table = fields::u32_at(memory, kViewTable);
  const std::uint32_t buffer = fields::u32_at(memory, display::kCurrent);
  // Depth -1.0 stands when the view draws into the current buffer's own table. With another table
  // the depth is the view's near value times the near factor.
  std::uint32_t depth = kMinusOne;
  if (table != fields::u32_at(memory, buffer + display::kTableAllocation)) {
    // A 16-bit integer times a 24-bit float significand needs at most 40 bits, which fits the 53
    // of a double, so only the conversion to float rounds.
    const auto near = static_cast<double>(fields::u16_at(memory, view + kNear));
    // Exact in double: the float product is correctly rounded in either precision.
    depth = std::bit_cast<std::uint32_t>(
        static_cast<float>(near * static_cast<double>(guest::read_scalar<float>(memory, kNearFactor))));
  }
  guest::write_scalar(memory, packet + kDepth, depth);
  // The packet takes over the entry's old link before the entry is pointed at the packet. In the
  // other order the packet would link to itself and the rest of the chain would be lost.
  guest::write_scalar(memory, packet, fields::u32_at(memory, table + kLastEntry));
  guest::write_scalar(memory, table + kLastEntry, packet);
}

}  // namespace plankrun::runtime::renderkit
