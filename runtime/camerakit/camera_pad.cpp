// A tuning aid driven from the second pad: left and right pick one of two
// rigs of a camera, up and down one of the rows, and the held buttons turn
// the picked rig's orientation about one axis or change its distance. The
// debug bars show the pick.

#include <array>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/pcplatform/pad_globals.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

namespace {

// The pick is kept in guest globals, not in the camera, so handle_pad and draw_debug_bars share it
// and it carries over from one camera to another. The display flag is read as a byte, the row and
// the selector as 16-bit words.
constexpr std::uint32_t kDebugDisplay = 0x55FA40, kRow = 0x55FA42, kRigSelector = 0x55FA44;

// The second pad's button records: byte +0 held, byte +1 the trigger.
constexpr std::uint32_t kSecondPad = 1, kHeld = 0, kTrigger = 1;
enum Button : std::uint32_t {
  kButton10 = 0, kButton80 = 1, kButton20 = 2, kButton40 = 3, kButton08 = 6, kButton02 = 7,
  kLeft = 8, kRight = 9, kUp = 10, kDown = 11,
};

constexpr std::uint32_t kRightText = 0x524BC4, kLeftText = 0x524BB4, kRowText = 0x524BC4, kRigText = 0x524BA0;

constexpr std::uint32_t kRowCount = 11;
// Each table gives the row reached from its index, and the two are inverses: down runs 0, 1, 2, 3,
// 5, 6, 8, 9, 10 and back to 0. Rows 4 and 7 hold -1; no step leads to them, and a step from one
// asserts. A change to one table needs its mirror in the other.
constexpr std::array<std::int32_t, kRowCount> kNext{1, 2, 3, 5, -1, 6, 8, -1, 9, 10, 0};
constexpr std::array<std::int32_t, kRowCount> kPrevious{10, 0, 1, 2, -1, 3, 5, -1, 6, 8, 9};
// Only these two rows change a rig; on the others the held buttons do nothing.
constexpr std::uint32_t kTurnRow = 5, kDistanceRow = 6;
constexpr std::int32_t kTurnStep = 10, kDistanceStep = 10;

// The camera's first and fourth rigs, and the rig fields used.
constexpr std::uint32_t kFirstRig = 0xCC, kFourthRig = 0x2E8;
constexpr std::uint32_t kRigOrientation = 0x1C, kRigDistance = 0x3C;

// The rotation and the composed result in the camera's scratch.
constexpr std::uint32_t kRotation = 0x7FF014E0, kComposed = 0x7FF01500;

constexpr std::uint32_t kDrawFlatPoly = 0x48B620;

std::uint32_t pad_record(Button button) { return pcplatform::pads::button_record(kSecondPad, button); }

}  // namespace

// 0x40F270 Camera_HandlePad
void CameraKit::handle_pad(std::uint32_t camera) {
  auto& memory = bridge.memory;
  // Reading a trigger consumes it, so one press moves the pick once however long the button stays
  // down.
  const auto triggered = [&](Button button) {
    const std::uint32_t at = pad_record(button) + kTrigger;
    if (views::byte_at(memory, at) == 0) return false;
    views::set_byte_at(memory, at, 0);
    return true;
  };
  const auto held = [&](Button button) { return views::byte_at(memory, pad_record(button) + kHeld) != 0; };
  // The check is on the stored selector, not the new one: a value above 1 asserts and stays as it
  // was.
  const auto pick_rig = [&](std::uint32_t selector, std::uint32_t text) {
    if (views::global_half(memory, kRigSelector) <= 1) {
      views::set_global_half(memory, kRigSelector, selector);
    } else {
      bridge.services.assert_failed(text);
    }
  };
  const auto move_row = [&](const std::array<std::int32_t, kRowCount>& table) {
    const std::uint32_t row = views::global_half(memory, kRow);
    if (row < kRowCount && table[row] >= 0) {
      views::set_global_half(memory, kRow, static_cast<std::uint32_t>(table[row]));
    } else {
      bridge.services.assert_failed(kRowText);
    }
  };
  // Right is handled before left, so with both triggered rig 0 wins. Down and up together cancel
  // out: row 3 goes to 5 and back to 3.
  if (triggered(kRight)) pick_rig(1, kRightText);
  if (triggered(kLeft)) pick_rig(0, kLeftText);
  if (triggered(kDown)) move_row(kNext);
  if (triggered(kUp)) move_row(kPrevious);

  const std::uint32_t selector = views::global_half(memory, kRigSelector);
  if (selector > 1) {
    bridge.services.assert_failed(kRigText);
    return;
  }
  const std::uint32_t rig = camera + (selector == 0 ? kFirstRig : kFourthRig);
  const std::uint32_t row = views::global_half(memory, kRow);
  const auto turn = [&](std::uint32_t (CameraKit::*about)(std::uint32_t, std::uint32_t), std::int32_t angle) {
    (this->*about)(kRotation, static_cast<std::uint32_t>(angle));
    // The new rotation goes on the left of the rig's orientation. A step of 10 is 10/4096 of a
    // turn, just under one degree.
    compose(kComposed, rig + kRigOrientation, kRotation);
    // Copies x, y, z and w only; the vtable word at +0 stays the rig's own.
    for (std::uint32_t at = 4; at <= 16; at += 4) {
      views::set_word_at(memory, rig + kRigOrientation + at, views::word_at(memory, kComposed + at));
    }
  };
  // The distance wraps at 16 bits with no clamp: 5 less 10 is stored as 0xFFFB.
  const auto change_distance = [&](std::int32_t by) {
    const std::uint32_t at = rig + kRigDistance;
    views::set_half_at(memory, at, (views::half_at(memory, at) + static_cast<std::uint32_t>(by)) & 0xFFFF);
  };
  // Held buttons act again on every call, without a trigger.
  if (held(kButton10)) {
    if (row == kDistanceRow) change_distance(-kDistanceStep);
    if (row == kTurnRow) turn(&CameraKit::about_x, kTurnStep);
  }
  if (held(kButton40)) {
    if (row == kTurnRow) turn(&CameraKit::about_x, -kTurnStep);
    if (row == kDistanceRow) change_distance(kDistanceStep);
  }
  if (row != kTurnRow) return;
  if (held(kButton80)) turn(&CameraKit::about_y, -kTurnStep);
  if (held(kButton20)) turn(&CameraKit::about_y, kTurnStep);
  if (held(kButton08)) turn(&CameraKit::about_z, kTurnStep);
  if (held(kButton02)) turn(&CameraKit::about_z, -kTurnStep);
}

// 0x40F200 Camera_DrawDebugBars
void CameraKit::draw_debug_bars() {
  auto& memory = bridge.memory;
  if (views::global_byte(memory, kDebugDisplay) == 0) return;
  const std::uint32_t selector = views::global_half(memory, kRigSelector);
  const std::uint32_t row = views::global_half(memory, kRow);
  // The pick moves this bar: selector 1 and row 5 give 296 and 89.
  bridge.engine(kDrawFlatPoly, {196 + 100 * selector, 49 + 8 * row, 90, 8, 0, 0, 0, 0});
  bridge.engine(kDrawFlatPoly, {90, 30, 300, 180, 20, 20, 20, 0});
}

}  // namespace plankrun::runtime::camerakit
