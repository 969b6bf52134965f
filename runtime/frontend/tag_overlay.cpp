// The two-player games' overlay: the flat-triangle primitive, rotated lines
// and triangles with the arrow built from them, and the score boxes.

#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/frontend/goal_screens.h"
#include "runtime/frontend/mess_calls.h"
#include "runtime/frontend/retail_format.h"
#include "runtime/pcplatform/lenient_call.h"

namespace plankrun::runtime::frontend {

namespace {

using guest::read_scalar;
using guest::write_scalar;

// Drawing globals.
constexpr std::uint32_t kNextPrimitive = 0x560FD0;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kScreenSlot = 132;  // the address of the ordering-table entry of screen primitives
constexpr std::uint32_t kHostWidth = 0x29DA394, kHostHeight = 0x29DA398;

// The flat-triangle primitive.
constexpr std::uint32_t kTriangleSize = 24;
// Sits in the top byte of the colour word, above the 24 colour bits.
constexpr std::uint32_t kFlatTriangleCode = 0x20000000;
constexpr std::uint32_t kTriangleDepth = 0xBF800000;  // -1.0f
// Heights are given on a 240-line screen and widths on one of 512 units, and both are scaled to
// the host size when a triangle is stored.
constexpr std::uint32_t kDesignHeight = 240;

// 1.0 in the 12-bit fixed point of the sine and cosine.
constexpr std::int32_t kQ12 = 4096;

// Score boxes.
constexpr std::uint32_t kTick = 0x56E31C;
constexpr std::uint32_t kWinnerLabel = 0x52E29C, kOtherLabel = 0x52E2A0;
constexpr std::uint32_t kHeadingText = 0x52EAF4;
// Each of these words holds the address of a label text; the order matches row1, row2 and row3 of
// tag_player_box.
constexpr std::uint32_t kRowLabels[] = {0x52E49C, 0x52E4A0, 0x52E4A4};
constexpr std::uint32_t kPlayerId = 0x2CC4;
constexpr std::uint32_t kLastWinner = 0x6A3D48;  // byte: 0 player 1
constexpr std::uint32_t kPlayerOne = 0x56A858, kPlayerTwo = 0x56A85C;
constexpr std::uint32_t kWins[] = {0x56B7DC, 0x56B7E0};
constexpr std::uint32_t kLosses[] = {0x56B79C, 0x56B798};
constexpr std::uint32_t kStreaks[] = {0x56B7B0, 0x56B7B4};
constexpr std::uint32_t kNormalScale = 256, kBoxesScale = 224;
// The phase runs over 60 and folds back at 30; it advances by 2 a tick, so a full pulse lasts 30
// ticks.
constexpr std::uint32_t kPulsePeriod = 60, kPulsePeak = 30;
constexpr std::uint32_t kTextLimit = 256;
constexpr std::uint32_t kBannerStyle = 0x4DC0C0;  // NetMenu_BannerStyle

// The pointer.
constexpr std::uint32_t kPosition = 8;
constexpr std::uint32_t kCamera = 0x29B0;
constexpr std::uint32_t kIt = 0x56DB5C;
constexpr std::uint32_t kSplit = 0x56A928;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kArrowColour = 0x208020;
constexpr std::int32_t kAngleMask = 0xFFF;

namespace calls {
constexpr std::uint32_t kPanelLine = 0x48AB20;        // Panel_Line
constexpr std::uint32_t kSinQ12 = 0x4F39B0;           // Math_SinQ12
constexpr std::uint32_t kCosQ12 = 0x4F3980;           // Math_CosQ12
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;   // NetGame_IsRemotePlayer
constexpr std::uint32_t kSubtract = 0x4CABF0;         // Vector3_Subtract
constexpr std::uint32_t kViewTransform = 0x465F60;    // the pointer's view transform, in place
constexpr std::uint32_t kRatan2 = 0x4E8560;           // orig_ratan2 (y, x)
}  // namespace calls

// Keeps the bit pattern, so a negative coordinate survives the trip through an unsigned call word:
// -20 travels as 0xFFFFFFEC.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

struct Point {
  std::int32_t x, y;
};

// A point turned about (cx, cy), the horizontal offset stretched by 16/10
// for the screen's aspect.
Point turn(std::int32_t cx, std::int32_t cy, Point p, std::int32_t s, std::int32_t c) {
  // Each sum is divided by 4096 before the stretch, which drops the fraction first. With s = 4096
  // and c = 0, the point (0, -20) gives 81920 / 4096 = 20, then 20 * 16 / 10 = 32, so a point
  // above the centre lands 32 units to its right: positive angles turn clockwise on a screen whose
  // y grows downward.
  return {cx + (p.x * c - p.y * s) / kQ12 * 16 / 10, cy + (p.x * s + p.y * c) / kQ12};
}

}  // namespace

// Takes 24 bytes from the frame's primitive buffer and links them into the screen list. The layout
// is the link at 0, colour and code at 4, three pairs of 16-bit corners from 8 to 19, and the
// depth at 20.
void GoalScreens::tag_push_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
  auto& memory = screen.memory;
  const std::uint32_t p = read_scalar<std::uint32_t>(memory, kNextPrimitive);
  // A triangle that does not fit is dropped before anything is written; one that ends exactly at
  // the limit still fits.
  if (p + kTriangleSize > read_scalar<std::uint32_t>(memory, kPrimitiveEnd)) return;
  write_scalar(memory, kNextPrimitive, p + kTriangleSize);

  const std::int32_t width = read_scalar<std::int32_t>(memory, kHostWidth);
  const std::uint32_t height = read_scalar<std::uint32_t>(memory, kHostHeight);
  // The code is added, not masked in, so the colour must stay within 24 bits: 0x208020 becomes
  // 0x20208020.
  write_scalar(memory, p + 4, colour + kFlatTriangleCode);
  const std::int32_t corners[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Coordinates are cut to 16 bits before scaling. On a 1024 by 480 host, x = 384 becomes 384 *
    // 1024 / 512 = 768 and y = 80 becomes 80 * 480 / 240 = 160.
    const std::int32_t x = static_cast<std::int16_t>(corners[i][0]);
    const std::int32_t y = static_cast<std::int16_t>(corners[i][1]);
    write_scalar(memory, p + 8 + 4 * i, static_cast<std::int16_t>((x * width) >> 9));
    write_scalar(memory, p + 10 + 4 * i,
                 static_cast<std::int16_t>(static_cast<std::uint32_t>(y) * height / kDesignHeight));
  }
  write_scalar(memory, p + 20, kTriangleDepth);

  // The field holds the entry's address: the primitive goes at the head of
  // that entry's list, and the field itself stays as it is.
  const std::uint32_t buffer = read_scalar<std::uint32_t>(memory, kDisplayBuffer);
  const std::uint32_t slot = read_scalar<std::uint32_t>(memory, buffer + kScreenSlot);
  // The old head has to be saved in the link word before the slot is overwritten, or the rest of
  // the list would be lost. A later triangle therefore stands ahead of an earlier one.
  write_scalar(memory, p, read_scalar<std::uint32_t>(memory, slot));
  write_scalar(memory, slot, p);
}

// The end points are offsets from (cx, cy), which is the pivot. The angle goes unchanged to the
// sine and cosine routines, and the turned ends to the panel's line routine.
void GoalScreens::tag_rotated_line(std::int32_t cx, std::int32_t cy, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2, std::int32_t angle, std::uint32_t colour) {
  const auto s = static_cast<std::int32_t>(screen.engine_value(calls::kSinQ12, {word(angle)}));
  const auto c = static_cast<std::int32_t>(screen.engine_value(calls::kCosQ12, {word(angle)}));
  const Point a = turn(cx, cy, {x1, y1}, s, c), b = turn(cx, cy, {x2, y2}, s, c);
  screen.engine(calls::kPanelLine, {word(a.x), word(a.y), word(b.x), word(b.y), colour});
}

// Turns the three corners about the same pivot and by the same formula as tag_rotated_line, so a
// head and a shaft given the same centre and angle stay joined.
void GoalScreens::tag_rotated_triangle(std::int32_t cx, std::int32_t cy, std::int32_t x1, std::int32_t y1,
                                       std::int32_t x2, std::int32_t y2, std::int32_t x3, std::int32_t y3,
                                       std::int32_t angle, std::uint32_t colour) {
  const auto s = static_cast<std::int32_t>(screen.engine_value(calls::kSinQ12, {word(angle)}));
  const auto c = static_cast<std::int32_t>(screen.engine_value(calls::kCosQ12, {word(angle)}));
  const Point a = turn(cx, cy, {x1, y1}, s, c), b = turn(cx, cy, {x2, y2}, s, c), d = turn(cx, cy, {x3, y3}, s, c);
  tag_push_triangle(a.x, a.y, b.x, b.y, d.x, d.y, colour);
}

// At angle 0 the arrow points up from (cx, cy), its tip at (0, -length) and the base of its head
// head_length below the tip. A length of 20, a head of 7 and a half width of 2 give the corners
// (2, -13), (-2, -13) and (0, -20), the shape tag_pointer_to_skater draws.
void GoalScreens::tag_draw_arrow(std::int32_t cx, std::int32_t cy, std::int32_t length, std::int32_t head_length,
                                 std::int32_t half_width, std::int32_t angle, std::uint32_t colour) {
  tag_rotated_line(cx, cy, 0, 0, 0, -length, angle, colour);
  tag_rotated_triangle(cx, cy, half_width, head_length - length, -half_width, head_length - length, 0, -length,
                       angle, colour);
}

// Runs the subtraction on two guest vectors through the shared scratch line and answers a copy of
// the three words. The copy matters because the next scratch call blanks and reuses the same line.
GoalScreens::ScratchVector GoalScreens::scratch_difference(std::uint32_t a, std::uint32_t b) {
  auto& memory = screen.memory;
  const std::string blank(kScratchLineSize, '\0');
  memory.write(kScratchLine, blank.data(), blank.size());
  screen.engine(calls::kSubtract, {kScratchLine, a, b});
  // Without a host the three result words are filled from the services' values instead, so the
  // read below works the same way in both cases.
  if (screen.services.host == nullptr) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      write_scalar(memory, kScratchLine + 4 * i, screen.services.value(engine_name(calls::kSubtract), 0));
    }
  }
  return {read_scalar<std::int32_t>(memory, kScratchLine), read_scalar<std::int32_t>(memory, kScratchLine + 4),
          read_scalar<std::int32_t>(memory, kScratchLine + 8)};
}

// Only x and z are passed in. The blanked line leaves the middle word 0, so height plays no part
// in the transformed direction.
GoalScreens::ScratchVector GoalScreens::scratch_view_transform(std::int32_t x, std::int32_t z) {
  auto& memory = screen.memory;
  const std::string blank(kScratchLineSize, '\0');
  memory.write(kScratchLine, blank.data(), blank.size());
  write_scalar(memory, kScratchLine, x);
  write_scalar(memory, kScratchLine + 8, z);
  // The input bytes are gathered ahead of the call because the transform works in place and would
  // replace them.
  const auto bytes = memory.bytes(kScratchLine, 12);
  // No native turns the vector yet: a refused call leaves it as it is.
  pcplatform::PcKit bridge(screen.memory, screen.services);
  pcplatform::engine_or_leave(bridge, calls::kViewTransform, {kScratchLine}, std::string(bytes.begin(), bytes.end()),
                              "tag_pointer_to_skater");
  if (screen.services.host == nullptr) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      write_scalar(memory, kScratchLine + 4 * i, screen.services.value(engine_name(calls::kViewTransform), 0));
    }
  }
  return {read_scalar<std::int32_t>(memory, kScratchLine), read_scalar<std::int32_t>(memory, kScratchLine + 4),
          read_scalar<std::int32_t>(memory, kScratchLine + 8)};
}

// Compares two directions in the same view space: from the camera to the viewer, which counts as
// straight ahead, and from the viewer to the target. Their difference in heading turns an arrow
// that otherwise points up.
void GoalScreens::tag_pointer_to_skater(std::uint32_t viewer, std::uint32_t target, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::uint32_t camera = read_scalar<std::uint32_t>(memory, viewer + kCamera);
  const ScratchVector v = scratch_difference(viewer + kPosition, camera + kPosition);
  const ScratchVector a = scratch_view_transform(v.x, v.z);
  const ScratchVector w = scratch_difference(target + kPosition, viewer + kPosition);
  const ScratchVector b = scratch_view_transform(w.x, w.z);
  const auto heading = [&](const ScratchVector& d) {
    return static_cast<std::int32_t>(screen.engine_value(calls::kRatan2, {word(d.z), word(d.x)}));
  };
  // Headings count 4096 to the turn, and the mask brings a negative difference back into 0..4095.
  // With ahead at 1024, a target at heading 0 gives 1024 and the arrow points right; one at 2048
  // gives -1024, masked to 3072, and it points left.
  const std::int32_t angle = (heading(a) - heading(b)) & kAngleMask;
  tag_rotated_line(x, y, 0, 0, 0, -20, angle, kArrowColour);
  tag_rotated_triangle(x, y, 2, -13, -2, -13, 0, -20, angle, kArrowColour);
  // Its black outline, a pixel right and down.
  tag_rotated_line(x + 1, y + 1, 0, 0, 0, -20, angle, 0);
  // The black head is one unit wider on each side and its base one unit lower. Being pushed later,
  // it stands ahead of the coloured head in the list.
  tag_rotated_triangle(x + 1, y + 1, 3, -12, -3, -12, 0, -20, angle, 0);
}

// Draws one pointer, from the player who is it toward the other, placed in the chaser's part of
// the screen. If the word does not hold player one's address, player two counts as it.
void GoalScreens::tag_draw_pointers() {
  auto& memory = screen.memory;
  const std::uint32_t one = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t two = read_scalar<std::uint32_t>(memory, kPlayerTwo);
  const bool one_is_it = read_scalar<std::uint32_t>(memory, kIt) == one;
  const std::int32_t h = read_scalar<std::int32_t>(memory, kScreenHeight);
  // The default places the arrow in the left or right half of a 512-unit screen.
  Point at{one_is_it ? 128 : 384, 80};
  switch (read_scalar<std::uint32_t>(memory, kSplit)) {
    // Mode 2 stacks the views, so the arrow is centred across and moves by height: for a height of
    // 240 it sits at 60 - 30 = 30 or 180 - 30 = 150. Mode 3 shifts it both ways, to the upper left
    // or the lower right.
    case 2: at = {256, one_is_it ? h / 4 - 30 : 3 * h / 4 - 30}; break;
    case 3: at = {one_is_it ? 128 : 384, one_is_it ? h / 4 - 30 : 3 * h / 4 - 30}; break;
    default: break;
  }
  if (one_is_it) {
    tag_pointer_to_skater(one, two, at.x, at.y);
  } else {
    tag_pointer_to_skater(two, one, at.x, at.y);
  }
}

// Draws one player's box relative to (x, y). Role 1 shows the winner label, role 0 the other one,
// and a role of 2 or more no label. Scale, colour and justification are set ahead of the text
// calls, which take none of them, so their order matters.
void GoalScreens::tag_player_box(std::uint32_t skater, std::int32_t x, std::int32_t y, std::uint32_t red,
                                 std::uint32_t green, std::uint32_t blue, std::int32_t row1, std::int32_t row2,
                                 std::int32_t row3, std::uint32_t /*spare*/, std::uint32_t role) {
  auto& memory = screen.memory;
  const std::uint32_t t = read_scalar<std::uint32_t>(memory, kTick);
  mess_justify(0);
  if (role < 2) {
    // A triangle wave 0..30..0 every 30 ticks.
    const std::uint32_t p = (2 * t) % kPulsePeriod;
    // Folds the phase: tick 10 gives p = 20 and h = 20, tick 15 the peak of 30, and tick 20 gives
    // p = 40 and again h = 20.
    const std::uint32_t h = p < kPulsePeak + 1 ? p : kPulsePeriod - p;
    // Red rises while blue falls back to its base. For a grey of 128 and h = 20 this gives red
    // 148, blue 138 and a scale of 296. A base above 225 would wrap past 255 during the pulse.
    mess_rgb((red + h) & 0xFF, green, (blue - h + kPulsePeak) & 0xFF);
    mess_scale(kNormalScale + 2 * h);
    const std::uint32_t label = read_scalar<std::uint32_t>(memory, role == 1 ? kWinnerLabel : kOtherLabel);
    // Only the low byte of the answer counts. For a remote player the pulse set just above is
    // replaced by the plain colour and size, so the label stands still.
    if ((screen.engine_value(calls::kIsRemotePlayer, {skater}) & 0xFF) != 0) {
      mess_scale(kNormalScale);
      mess_rgb(red, green, blue);
    }
    mess_text(x + 98, y + 30, label);
  }
  // Ends the pulse's colour and scale, which would otherwise carry over into the heading and the
  // rows.
  mess_rgb(red, green, blue);
  mess_scale(kNormalScale);
  mess_justify(1);
  const std::string heading = memory.cstring(read_scalar<std::uint32_t>(memory, kHeadingText), kTextLimit);
  // Player ids count from 0 and are shown from 1.
  mess_line(x + 20, y + 55,
            retail_format("%s %d", {heading}, {read_scalar<std::int32_t>(memory, skater + kPlayerId) + 1}));
  for (std::uint32_t i = 0; i < 3; ++i) {
    mess_text(x + 20, y + 80 + 20 * static_cast<std::int32_t>(i), read_scalar<std::uint32_t>(memory, kRowLabels[i]));
  }
  mess_justify(2);
  const std::int32_t rows[3] = {row1, row2, row3};
  // Uses the same heights as the labels, y + 80, 100 and 120, so each number stays level with its
  // label.
  for (std::uint32_t i = 0; i < 3; ++i) {
    mess_line(x + 164, y + 80 + 20 * static_cast<std::int32_t>(i), retail_format("%d", {}, {rows[i]}));
  }
}

// Draws both boxes, 256 units apart, half of the 512-unit width.
void GoalScreens::tag_draw_boxes() {
  auto& memory = screen.memory;
  const bool second_won = read_scalar<std::uint8_t>(memory, kLastWinner) != 0;
  mess_scale(kBoxesScale);
  const std::uint32_t players[2] = {read_scalar<std::uint32_t>(memory, kPlayerOne),
                                    read_scalar<std::uint32_t>(memory, kPlayerTwo)};
  for (std::uint32_t i = 0; i < 2; ++i) {
    // True for player one when the byte is 0 and for player two otherwise, so exactly one box gets
    // the winner role.
    const bool winner = (i == 1) == second_won;
    tag_player_box(players[i], i == 0 ? 30 : 286, 40, 128, 128, 128, read_scalar<std::int32_t>(memory, kWins[i]),
                   read_scalar<std::int32_t>(memory, kLosses[i]), read_scalar<std::int32_t>(memory, kStreaks[i]), 0,
                   winner ? 1 : 0);
  }
}

void GoalScreens::mess_justify(std::uint32_t justification) { mess_calls::justify(screen, justification); }

void GoalScreens::mess_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  mess_calls::rgb(screen, red, green, blue);
}

void GoalScreens::mess_scale(std::uint32_t scale) { mess_calls::scale(screen, scale); }

void GoalScreens::mess_text(std::int32_t x, std::int32_t y, std::uint32_t text) { mess_calls::text(screen, x, y, text); }

void GoalScreens::mess_line(std::int32_t x, std::int32_t y, const std::string& line) {
  mess_calls::line(screen, x, y, line);
}

void GoalScreens::mess_colour(const std::uint32_t (&colour)[3]) { mess_rgb(colour[0], colour[1], colour[2]); }

void GoalScreens::prompt_banner() { screen.engine(kBannerStyle); }

// The value counts tenths: 37 is shown as 3.7 and 5 as 0.5.
std::string GoalScreens::score_text(std::int32_t value) {
  return retail_format("%d.%d", {}, {value / 10, value % 10});
}

}  // namespace plankrun::runtime::frontend
