// RenderKit's background pass: the distant scenery of a level, drawn centred
// on the camera (its offset is 0, so only the camera's rotation and the
// object's own rotation and scale apply), neither culled, lit nor detailed.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/renderkit/scene_objects.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace scene;

constexpr std::uint32_t kBackgroundFlags = 0x10;

}  // namespace

// 0x460CA0 M3d_RenderBackground
void RenderKit::render_background(std::uint32_t list) {
  auto& memory = bridge.memory;
  guest::write_scalar(memory, kRenderFlags, kBackgroundFlags);
  for (std::uint32_t axis = 0; axis < 3; ++axis) guest::write_scalar(memory, kStateOffset + 4 * axis, std::uint32_t{0});
  if (list == 0) return;
  fields::set_i16_at(memory, kFogStartInForce, kNoFarLimitFogStart);
  fields::set_i16_at(memory, kFlip, 0);
  BoundedLoop walk("M3d_RenderBackground", "the background list", kObjectListLimit);
  for (std::uint32_t object = list; object != 0; object = fields::u32_at(memory, object + kNext)) {
    walk.step();
    const std::uint32_t region = region_of(guest::read_scalar<std::uint8_t>(memory, object + kRegion));
    if ((fields::u16_at(memory, object + kObjectFlags) & (kHidden | kCulled)) != 0 ||
        guest::read_scalar<std::uint8_t>(memory, region + kRegionLoaded) == 0) {
      continue;
    }
    guest::write_scalar(memory, kModifier, 0xFFFF0000u);
    load_camera_rotation();
    object_view_matrix(object, object_rotated(object));
    const std::uint32_t palettes = fields::u32_at(memory, region + kRegionPalettes);
    guest::write_scalar(memory, kRegionPalette, palettes);
    guest::write_scalar(memory, kPaletteTable, palettes);
    const std::uint32_t models = fields::u32_at(memory, region + kRegionModels);
    submit_background_model(fields::u32_at(memory, models + 4 * fields::u16_at(memory, object + kModelIndex)));
  }
  memory.copy(kFogStartInForce, kFogStart, 2);
}

}  // namespace plankrun::runtime::renderkit
