// RenderKit's geometry submission entries: the scene passes hand one model to
// the model pipeline through them, each adding its own model-state flags to
// the object render flags.

#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr std::uint32_t kObjectRenderFlags = 0x5620A4;
constexpr std::uint32_t kPacketMode = 0x56437C;         // non-zero: packets take its low two bits
constexpr std::uint32_t kDefaultPacketMode = 0x564380;  // reloaded after every submission
constexpr std::uint32_t kFlatColourRequest = 0x564378;

// Model-state flags.
constexpr std::uint32_t kObjectPath = 0x01;
constexpr std::uint32_t kFlatColour = 0x08;
constexpr std::uint32_t kBackgroundModel = 0x10;
constexpr std::uint32_t kPacketModeFlag = 0x200;

constexpr std::uint32_t kSubmitModelState = 0x4D14D0;

bool packet_mode(const flat_memory::RetailMemory& memory) { return fields::u32_at(memory, kPacketMode) != 0; }

void reload_packet_mode(flat_memory::RetailMemory& memory) {
  guest::write_scalar(memory, kPacketMode, fields::u32_at(memory, kDefaultPacketMode));
}

}  // namespace

void RenderKit::submit_with_flags(std::uint32_t model, std::uint32_t extra, bool packet_mode_switch) {
  std::uint32_t flags = fields::u32_at(bridge.memory, kObjectRenderFlags) | extra;
  if (packet_mode_switch && packet_mode(bridge.memory)) flags |= kPacketModeFlag;
  bridge.engine(kSubmitModelState, {model, flags});
}

// 0x461A50 M3D_SubmitStateGeometry, 0x461A90 M3D_SubmitStateGeometryVariant,
// 0x461B70 RenderModelNonRotated
void RenderKit::submit_state_geometry(std::uint32_t model) {
  submit_with_flags(model, 0, true);
  reload_packet_mode(bridge.memory);
}

// 0x461AD0 RenderBackgroundModel, 0x461BB0 RenderBackgroundModelNonRotated
void RenderKit::submit_background_model(std::uint32_t model) {
  const std::uint32_t extra = packet_mode(bridge.memory) ? kBackgroundModel | kPacketModeFlag : kBackgroundModel;
  submit_with_flags(model, extra, false);
  reload_packet_mode(bridge.memory);
}

// 0x461B10 M3D_SetGeometryState
void RenderKit::set_geometry_state(std::uint32_t model, std::uint32_t flags) {
  auto& memory = bridge.memory;
  if (packet_mode(memory)) flags |= kPacketModeFlag;
  flags |= fields::u32_at(memory, kFlatColourRequest) != 0 ? kFlatColour | kObjectPath : kObjectPath;
  bridge.engine(kSubmitModelState, {model, flags | fields::u32_at(memory, kObjectRenderFlags)});
  reload_packet_mode(memory);
}

// 0x461B50 RenderModelInSuperFast
void RenderKit::render_model_super_fast(std::uint32_t model, std::uint32_t flags) {
  bridge.engine(kSubmitModelState, {model, flags | fields::u32_at(bridge.memory, kObjectRenderFlags) | kObjectPath});
}

}  // namespace plankrun::runtime::renderkit
