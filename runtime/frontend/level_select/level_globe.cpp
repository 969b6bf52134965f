// The level globe of the level select screen: the globe model drawn in a
// small viewport that follows the element, turned the shortest way until the
// selected level's place faces the viewer, with a marker picture at the
// level's height; a level with no place on the globe leaves it spinning and
// shows no marker.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/framework/retail_image.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/level_select/level_select_layout.h"
#include "runtime/frontend/level_select/preview_camera.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace levelselect;

// LevelGlobe, 164 bytes: a screen element with the globe model's object record.
constexpr std::uint32_t kGlobeVtable = 0x518AD0;
constexpr std::uint32_t kObject = 44;         // the 76-byte object record
constexpr std::uint32_t kObjectTurn = 66;     // i16, its turn angle
constexpr std::uint32_t kObjectRegion = 75;   // byte, the region of its model
constexpr std::uint32_t kRegion = 120;        // the globe model's region
constexpr std::uint32_t kMarker = 124;        // the marker picture, 0 none
constexpr std::uint32_t kMarkerHeight = 128, kMarkerTarget = 132;  // -1: no place on the globe
constexpr std::uint32_t kTurn = 136, kTurnTarget = 140;            // 4096 a turn
constexpr std::uint32_t kView = 144;  // the view record: right, bottom, left, top, near, far, distance (i16)
constexpr std::uint32_t kViewRight = 144, kViewBottom = 146, kViewLeft = 148, kViewTop = 150;

constexpr std::uint32_t kGlobeModel = 0x52DF6C, kMarkerPicture = 0x52DF5C;
constexpr std::int32_t kNoPlace = -1;
constexpr std::int32_t kFullTurn = 4096, kHalfTurn = 2048;
constexpr std::int32_t kSpin = 64;  // the target's lead while spinning: 16 units a frame
constexpr std::int32_t kSnap = 3;
constexpr std::int32_t kViewHalfWidth = 65, kViewHalfHeight = 40;  // 512 x 240 units

// Guest words.
constexpr std::uint32_t kDisplayWidth = 0x29DA394, kDisplayHeight = 0x29DA398;
constexpr std::int32_t kGlobeDistance = -300;
constexpr std::uint32_t kFrontView = 0x55F7C8;  // the front end's 3-D view object
constexpr std::uint32_t kDisplayBuffer = 0x560FD4, kOrderingTableStart = 136;
constexpr std::uint32_t kRegionRecords = 0x56D428, kRegionRecordSize = 68;

// Retail routines.
constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;    // PSX_InitObjectRecord
constexpr std::uint32_t kDestroyObjectRecord = 0x47FE20; // PSX_DestroyObjectRecord
constexpr std::uint32_t kQueueResource = 0x4B37A0;       // PSX_QueueResource
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;        // PSX_DrainSpooler
constexpr std::uint32_t kClearRegion = 0x4B32F0;         // PSX_ClearRegion
constexpr std::uint32_t kBeginRenderView = 0x45E8E0;     // M3D_BeginRenderView
constexpr std::uint32_t kRenderObjects = 0x45F530;       // M3D_RenderObjects
constexpr std::uint32_t kRenderCleanup = 0x45F3F0;       // M3d_RenderCleanup

constexpr std::uint64_t kNameLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// One scaled viewport edge: the display size times the edge in 512 x 240
// units taken as an unsigned 16-bit value, over the unit span.
std::uint32_t scaled_edge(std::uint32_t size, std::int32_t edge, bool vertical) {
  const std::uint64_t product = std::uint64_t{size} * static_cast<std::uint16_t>(edge);
  return static_cast<std::uint32_t>(vertical ? product / 240 : product >> 9);
}

}  // namespace

std::uint32_t LevelSelect::globe_construct(std::uint32_t globe, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                           std::int32_t start_y) {
  auto& memory = screen.memory;
  screen.windows->element_construct(globe, x, y, start_x, start_y);
  screen.engine(kInitObjectRecord, {globe + kObject});
  set_word_at(memory, globe, kGlobeVtable);
  const std::uint32_t region =
      screen.engine_value(kQueueResource, {kGlobeModel, 0, 0, 1}, memory.cstring(kGlobeModel, kNameLimit));
  set_word_at(memory, globe + kRegion, region);
  screen.engine(kDrainSpooler);

  const std::uint32_t width = global_word(memory, kDisplayWidth), height = global_word(memory, kDisplayHeight);
  set_half_at(memory, globe + kViewRight, static_cast<std::uint32_t>((std::uint64_t{width} * 342) >> 9));
  set_half_at(memory, globe + kViewBottom, static_cast<std::uint32_t>(std::uint64_t{height} * 120 / 240));
  set_half_at(memory, globe + kViewLeft, static_cast<std::uint32_t>((std::uint64_t{width} * 171) >> 9));
  set_half_at(memory, globe + kViewTop, 0);
  set_half_at(memory, globe + kView + 8, 10);      // near
  set_half_at(memory, globe + kView + 10, 30000);  // far
  set_half_at(memory, globe + kView + 12, 3413);   // projection distance

  for (const std::uint32_t half : {48u, 50u, 64u, 66u, 68u, 70u}) set_half_at(memory, globe + half, 0);
  for (const std::uint32_t field : {52u, 56u, 76u}) set_word_at(memory, globe + field, 0);
  set_word_at(memory, globe + 60, word(-0x50000));
  for (const std::uint32_t byte : {72u, 73u, 74u}) set_byte_at(memory, globe + byte, 0);
  set_byte_at(memory, globe + kObjectRegion, region & 0xFF);
  set_word_at(memory, globe + 80, 0xFF00);

  // The globe sits 300 units in front of the view.
  set_preview_camera(screen, kGlobeDistance);

  const std::uint32_t marker = construct_image(screen, kMarkerPicture);
  set_word_at(memory, globe + kMarker, marker);
  screen.services.note("sprite_init", {marker}, {});
  // No marker picture: nothing to anchor (nor to draw).
  if (marker != 0) {
    set_byte_at(memory, marker + element::kImageAnchorX, 1);
    set_byte_at(memory, marker + element::kImageAnchorY, 1);
  }

  // At rest on the selected level: the targets equal the current values.
  const std::int32_t level = int_at(memory, kShownLevel);
  set_word_at(memory, globe + kTurn, word_at(memory, level_field(kLevelTurns, level)));
  set_word_at(memory, globe + kMarkerHeight, word_at(memory, level_field(kLevelMarkers, level)));
  globe_set_level(globe, level);
  return globe;
}

void LevelSelect::globe_set_level(std::uint32_t globe, std::int32_t level) {
  auto& memory = screen.memory;
  set_word_at(memory, globe + kTurnTarget, word_at(memory, level_field(kLevelTurns, level)));
  set_word_at(memory, globe + kMarkerTarget, word_at(memory, level_field(kLevelMarkers, level)));
}

std::uint32_t LevelSelect::globe_delete(std::uint32_t globe, std::uint32_t flags) {
  globe_destroy(globe);
  if ((flags & 1) != 0) screen.operator_delete(globe);
  return globe;
}

void LevelSelect::globe_destroy(std::uint32_t globe) {
  auto& memory = screen.memory;
  set_word_at(memory, globe, kGlobeVtable);
  const std::uint32_t region = word_at(memory, globe + kRegion);
  screen.engine(kClearRegion, {region, 1, 0});
  set_byte_at(memory, kRegionRecords + kRegionRecordSize * region, 0);
  const std::uint32_t marker = word_at(memory, globe + kMarker);
  if (marker != 0) screen.menus->vcall_item("virtual_delete", marker, element::kSlotDelete, {1});
  screen.engine(kDestroyObjectRecord, {globe + kObject});
  screen.windows->element_destroy(globe);
}

void LevelSelect::globe_update(std::uint32_t globe) {
  auto& memory = screen.memory;
  const std::int32_t place = int_at(memory, globe + kMarkerTarget);
  std::int32_t turn = int_at(memory, globe + kTurn);
  std::int32_t target = int_at(memory, globe + kTurnTarget);
  set_half_at(memory, globe + kObjectTurn, word(turn) & 0xFFFF);

  if (place == kNoPlace) target = wrap_add(turn, kSpin);
  std::int32_t error = wrap_sub(target, turn);
  if (error > kHalfTurn) {
    target = wrap_sub(target, kFullTurn);
    error = wrap_sub(error, kFullTurn);
  } else if (error < -kHalfTurn) {
    target = wrap_add(target, kFullTurn);
    error = wrap_add(error, kFullTurn);
  }
  // The snap comes first; the quarter step is taken after it (so an error
  // of -2 ends one unit below the target, and the next frame snaps back).
  if (error >= -kSnap && error <= kSnap) turn = target;
  turn = wrap_add(turn, error >> 2);
  if (turn < 0) {
    turn = wrap_add(turn, kFullTurn);
    target = wrap_add(target, kFullTurn);
  } else if (turn >= kFullTurn) {
    turn = wrap_sub(turn, kFullTurn);
    target = wrap_sub(target, kFullTurn);
  }
  set_word_at(memory, globe + kTurn, word(turn));
  set_word_at(memory, globe + kTurnTarget, word(target));

  std::int32_t height = int_at(memory, globe + kMarkerHeight);
  const std::int32_t distance = wrap_sub(place, height);
  if (distance >= -kSnap && distance <= kSnap) height = place;
  height = wrap_add(height, distance >> 2);
  set_word_at(memory, globe + kMarkerHeight, word(height));

  screen.windows->element_update(globe);
}

void LevelSelect::globe_draw(std::uint32_t globe, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::int32_t current_x = int_at(memory, globe + element::kCurrentX);
  const std::int32_t current_y = int_at(memory, globe + element::kCurrentY);
  const auto centre_x = static_cast<std::int16_t>(wrap_add(current_x, x));
  const auto centre_y = static_cast<std::int16_t>(wrap_add(current_y, y));
  const std::uint32_t width = global_word(memory, kDisplayWidth), height = global_word(memory, kDisplayHeight);
  set_half_at(memory, globe + kViewLeft, scaled_edge(width, centre_x - kViewHalfWidth, false));
  set_half_at(memory, globe + kViewRight, scaled_edge(width, centre_x + kViewHalfWidth, false));
  set_half_at(memory, globe + kViewTop, scaled_edge(height, centre_y - kViewHalfHeight, true));
  set_half_at(memory, globe + kViewBottom, scaled_edge(height, centre_y + kViewHalfHeight, true));

  const std::uint32_t buffer = global_word(memory, kDisplayBuffer);
  screen.engine(kBeginRenderView, {kFrontView, globe + kView, word_at(memory, buffer + kOrderingTableStart)});
  screen.engine(kRenderObjects, {globe + kObject});
  screen.engine(kRenderCleanup);

  if (int_at(memory, globe + kMarkerTarget) == kNoPlace) return;
  const std::uint32_t marker = word_at(memory, globe + kMarker);
  if (marker == 0) return;
  screen.menus->vcall_item(
      "sprite_draw", marker, 3,
      {word(wrap_add(x, current_x)), word(wrap_add(wrap_add(y, current_y), int_at(memory, globe + kMarkerHeight))), 0});
}

}  // namespace plankrun::runtime::frontend
