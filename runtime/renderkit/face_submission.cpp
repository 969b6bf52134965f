// RenderKit's face submission: the walk over the current model's face
// records, the face flags each one is drawn with, and the four corner colours
// (base colour, background-model level rules, light-table lighting or the
// override tint) that the polygon builder takes.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace pipeline;

// The table holds signed 16-bit offsets, 2000 to a level: level 2, model 5 is entry 4005, at byte
// 8010.
constexpr std::uint32_t kDepthOffsets = 0x5808AC, kModelsPerLevel = 2000, kModelIndex = 0x563A78;
// The low half holds flags forced on for every face, the high half a mask for the face's own
// flags.
constexpr std::uint32_t kModifier = 0x564358;
constexpr std::uint32_t kPaletteTable = 0x563A84, kOverrideColour = 0x563A74, kModeColour = 0x564384;

// Face flags.
constexpr std::uint32_t kTextured = 0x0001, kLit = 0x0004, kCornerLights = 0x0008, kTriangle = 0x0010;
// Two bits tested together: either one is enough for the face to be drawn.
constexpr std::uint32_t kDrawn = 0x00C0, kPaletteColours = 0x0800;
constexpr std::uint32_t kBiasShift = 13;

constexpr std::uint32_t kBackdropLevel = 6, kBrightLevel = 3;
constexpr std::uint32_t kModeDefault = 0x800080;

// Retail order (red in byte 0) to drawing order (blue in byte 0), alpha 0xFF.
std::uint32_t bgr(std::uint32_t c) { return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Byte 0 is the lowest. In a colour that has been through bgr, byte 0 is blue and byte 2 is red.
std::uint32_t byte_of(std::uint32_t word, int k) { return (word >> (8 * k)) & 0xFF; }

// Each of bytes 0, 1, 2 of `slot` times the byte of `light` named by `lane`: floor(x * y / 255).
std::uint32_t light(std::uint32_t slot, std::uint32_t light0, std::uint32_t light1, std::uint32_t light2) {
  const std::uint32_t lights[3] = {light0, light1, light2};
  // The top byte passes through unlit.
  std::uint32_t out = slot & 0xFF000000u;
  // A light of 255 leaves a channel unchanged, and 200 under 128 gives 25600 / 255 = 100. The
  // result never exceeds 255, so no lane spills into the next.
  for (int k = 0; k < 3; ++k) out |= (byte_of(slot, k) * lights[k] / 255) << (8 * k);
  return out;
}

// Lanes pair up without reordering, so `by` has to be in the same byte order as the slot.
std::uint32_t lit(std::uint32_t slot, std::uint32_t by) {
  return light(slot, byte_of(by, 0), byte_of(by, 1), byte_of(by, 2));
}

}  // namespace

// 0x4D18B0 M3D_SubmitFacePolygons
void RenderKit::model_submit_faces() {
  auto& memory = bridge.memory;
  const std::uint32_t level = fields::u32_at(memory, kLevel);
  const std::uint32_t column = fields::u32_at(memory, kModelIndex);
  fields::set_i32_at(memory, kModelDepthOffset,
                     fields::i16_at(memory, kDepthOffsets + 2 * (kModelsPerLevel * level + column)));
  const std::uint32_t state = fields::u32_at(memory, kStateFlags);
  std::uint32_t face = fields::u32_at(memory, kFaces);
  std::uint32_t modifier = fields::u32_at(memory, kModifier);
  // The face count is the 16-bit word at offset 6 of the model, read again on every pass.
  for (std::uint32_t i = 0; i < fields::u16_at(memory, fields::u32_at(memory, kModel) + 6); ++i) {
    // With modifier 0x00FF0004 and face flags 0x0841, the mask keeps 0x0041 and the forced bit
    // makes 0x0045. A modifier of 0xFFFF0000 leaves the face's flags as they are.
    std::uint32_t flags = (modifier & 0xFFFF) | ((modifier >> 16) & fields::u16_at(memory, face));
    // Flat-coloured models are never textured.
    if (state & kFlatColour) flags &= ~kTextured;
    // Stored before the calls below because model_face_colour takes its flags from memory, not as
    // an argument.
    guest::write_scalar(memory, kFaceFlags, flags);
    if (flags & kDrawn) {
      // Colours come first, since the polygon builder takes them from the slots this call fills.
      model_face_colour(face);
      model_build_polygon(face);
      // Read again after the calls, so a modifier changed during them applies from the next face
      // on.
      modifier = fields::u32_at(memory, kModifier);
    }
    // Records vary in size, and the halfword at offset 2 is the byte distance to the next one. A
    // zero would never advance.
    const std::uint32_t length = fields::u16_at(memory, face + 2);
    if (length == 0) {
      throw RetailFailure("M3D_SubmitFacePolygons: a face record of length 0 (retail walks it for ever)");
    }
    // Counts skipped faces too, not just drawn ones.
    guest::write_scalar(memory, kFaceCounter, fields::u32_at(memory, kFaceCounter) + 1);
    face += length;
  }
}

void RenderKit::model_face_colour(std::uint32_t face) {
  auto& memory = bridge.memory;
  const std::uint32_t state = fields::u32_at(memory, kStateFlags);
  const std::uint32_t flags = fields::u32_at(memory, kFaceFlags);
  std::uint32_t slot[4];
  // Starts from the stored colours because a palette-coloured triangle replaces only three of
  // them.
  for (int k = 0; k < 4; ++k) slot[k] = fields::u32_at(memory, kColourSlots + 4 * k);
  const auto store = [&memory, &slot] {
    for (std::uint32_t k = 0; k < 4; ++k) guest::write_scalar(memory, kColourSlots + 4 * k, slot[k]);
  };

  // The packet mode colour replaces the face's own colours completely: the early return skips the
  // palette, the level rules and the lighting.
  if (state & kPacketModeFlag) {
    const std::uint32_t mode = fields::u32_at(memory, kModeColour);
    // Half red in drawing order, kept when the mode colour is zero.
    std::uint32_t colour = 0xFF800000u;
    if (mode != 0 && mode != kModeDefault) {
      colour = bgr(mode);
    } else if (mode == kModeDefault) {
      // Bits 13 and 14 of the face flags choose the colour: 0 gives half red with half blue, 1
      // half green, and 2 or 3 half red.
      const std::uint32_t selector = (flags >> kBiasShift) & 3;
      colour = selector == 0 ? 0xFF800080u : selector == 1 ? 0xFF008000u : 0xFF800000u;
    }
    for (std::uint32_t& s : slot) s = colour;
    store();
    return;
  }

  // This word is either one packed colour for all corners or one palette index per byte, depending
  // on kPaletteColours.
  const std::uint32_t word = fields::u32_at(memory, face + 8);
  if (flags & kPaletteColours) {
    const std::uint32_t palette = fields::u32_at(memory, kPaletteTable);
    // A triangle keeps its fourth slot as the previous face left it.
    const int corners = (flags & kTriangle) ? 3 : 4;
    for (int k = 0; k < corners; ++k) slot[k] = bgr(fields::u32_at(memory, palette + 4 * byte_of(word, k)));
  } else {
    for (std::uint32_t& s : slot) s = bgr(word);
  }

  if (state & kBackground) {
    const std::uint32_t level = fields::u32_at(memory, kLevel);
    if (level == kBackdropLevel) {
      // The face's own colours are discarded here, but the lighting below still applies to the
      // white.
      for (std::uint32_t& s : slot) s = 0xFFFFFFFFu;
    } else if (level == kBrightLevel) {
      for (std::uint32_t& s : slot) {
        std::uint32_t out = s & 0xFF000000u;
        // Nearly doubles each channel: 64 becomes 127 and 128 becomes 255. The mask keeps larger
        // products out of the next lane.
        for (int k = 0; k < 3; ++k) out |= ((byte_of(s, k) * 255 >> 7) & 0xFF) << (8 * k);
        s = out;
      }
    }
  }

  // The two bits are read as a pair: both give a light per corner, kLit alone one light for the
  // face, kCornerLights alone the override tint, and neither leaves the colours unlit.
  const bool by_light = (flags & kLit) != 0, by_corner = (flags & kCornerLights) != 0;
  if (by_light && by_corner) {
    for (int k = 0; k < 4; ++k) {
      // Bytes 4 to 7 of the record are light-table indices, one per corner.
      slot[k] = lit(slot[k], fields::u32_at(memory, kLightTable + 4 * byte_at(memory, face + 4 + k)));
    }
  } else if (by_light) {
    // The halfword is divided by 8 to get the entry number: 80 selects entry 10, at byte 40 of the
    // table.
    const std::uint32_t by = fields::u32_at(memory, kLightTable + 4 * (fields::u16_at(memory, face + 12) / 8));
    for (std::uint32_t& s : slot) s = lit(s, by);
  } else if (by_corner) {
    // The override colour is in retail order: red tints byte 2.
    const std::uint32_t tint = fields::u32_at(memory, kOverrideColour);
    for (std::uint32_t& s : slot) s = light(s, byte_of(tint, 2), byte_of(tint, 1), byte_of(tint, 0));
  }
  store();
}

}  // namespace plankrun::runtime::renderkit
