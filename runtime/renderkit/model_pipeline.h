#pragma once
// The model pipeline's shared words: the model state one submitted model
// leaves for its vertex, face and polygon stages, the transformed-vertex
// cache with its redirect rule, the shared-vertex save area and the light
// tables. Every address is the retail one; the stages read and write them in
// place.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::renderkit::pipeline {

// Model state words (f32 unless noted).
inline constexpr std::uint32_t kStateFlags = 0x57E884;  // u32
inline constexpr std::uint32_t kView = 0x563A38;        // u32: the render view record
inline constexpr std::uint32_t kNear = 0x58089C, kFar = 0x59D33C;
inline constexpr std::uint32_t kCentreX = 0x5808A0, kCentreY = 0x5808A4, kProjection = 0x5808A8;
inline constexpr std::uint32_t kRotation = 0x56E84C, kTranslation = 0x58F318, kHeightAxis = 0x57E878;
inline constexpr std::uint32_t kModel = 0x56E870, kVertices = 0x59D334, kNormals = 0x59D328, kFaces = 0x58F310;
inline constexpr std::uint32_t kFlatColourWord = 0x59D32C;  // u32, drawing order
inline constexpr std::uint32_t kFaceFlags = 0x58F30C;       // u32: the face being built
inline constexpr std::uint32_t kFaceCounter = 0x59D338;     // u32
inline constexpr std::uint32_t kColourSlots = 0x580888;     // four u32, drawing order
inline constexpr std::uint32_t kModelDepthOffset = 0x56E848;  // i32
inline constexpr std::uint32_t kLevel = 0x56A898;             // u32
inline constexpr std::uint32_t kCullThreshold = 0x518484;     // f32 retail constant
inline constexpr std::uint32_t kDepthScale = 0x518D70;        // f32 retail constant

// Model state flags.
inline constexpr std::uint32_t kObjectPath = 0x01, kResetSaves = 0x02, kTransformOnly = 0x04;
inline constexpr std::uint32_t kFlatColour = 0x08, kBackground = 0x10, kRaisedDepth = 0x20, kHeightTest = 0x40;
inline constexpr std::uint32_t kSoftwareMark = 0x80, kPacketModeFlag = 0x200, kNoFog = 0x400;
inline constexpr std::uint32_t kModelOffset = 0x800;

// The transformed-vertex cache: one 28-byte record per vertex of the model.
inline constexpr std::uint32_t kCache = 0x570878, kCacheEnd = 0x57E878;
inline constexpr std::uint32_t kRecordSize = 28, kMostVertices = 2048;
inline constexpr std::uint32_t kX = 0, kY = 4, kZ = 8, kQ = 12, kVertexFlags = 16, kOutcode = 20, kRedirect = 24;
// The shared-vertex save area and its append pointer.
inline constexpr std::uint32_t kSaveArea = 0x58F328, kSaveAreaEnd = 0x59D328, kSavePointer = 0x59D330;
// The light table (one u32 per normal) and the saved lights with their pointer.
inline constexpr std::uint32_t kMostNormals = 2048;
inline constexpr std::uint32_t kLightTable = 0x57E888, kSavedLights = 0x56E874;
inline constexpr std::uint32_t kSavedLightsEnd = kSavedLights + 4 * kMostNormals;
inline constexpr std::uint32_t kSavedLightPointer = 0x58F324;

// Outcode bits.
inline constexpr std::uint32_t kLeft = 0x01, kRight = 0x02, kTop = 0x04, kBottom = 0x08, kNearBit = 0x10;
inline constexpr std::uint32_t kFarBit = 0x20, kAboveHeight = 0x100;

// The general polygon packet (code 0xB0) of models and sprites: 192 bytes
// in the primitive buffer, linked through its first word.
inline constexpr std::uint32_t kPacketSize = 192, kPacketCode = 0xB0;
inline constexpr std::uint32_t kLink = 0, kCode = 7, kPacketFlags = 8, kPacketDepth = 12, kMaterial = 16;
inline constexpr std::uint32_t kCount = 20, kFirstVertex = 24;
inline constexpr std::uint32_t kTexturedStride = 28, kPlainStride = 20;
inline constexpr std::uint32_t kColour = 16, kU = 20, kV = 24;  // packet vertex fields after x, y, z, q
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0, kPrimitiveEnd = 0x568628;
inline constexpr std::uint32_t kOrderingTable = 0x56433C;
// A scene material's texture record and the texture record's fields.
inline constexpr std::uint32_t kMaterialTexture = 20, kTextureFlags = 16, kTextureWidth = 20, kTextureHeight = 22;

// Puts the packet at the head of the ordering-table slot's list.
inline void link_at_head(flat_memory::RetailMemory& memory, std::uint32_t slot, std::uint32_t packet) {
  guest::write_scalar(memory, packet + kLink, mathkit::fields::u32_at(memory, slot));
  guest::write_scalar(memory, slot, packet);
}

// The cache record of a vertex index, or the record its redirect names.
inline std::uint32_t cached_vertex(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  const std::uint32_t record = kCache + kRecordSize * index;
  const std::uint32_t redirect = mathkit::fields::u32_at(memory, record + kRedirect);
  return redirect != 0 ? redirect : record;
}

inline std::uint32_t byte_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}
inline float f32_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<float>(memory, address);
}
inline void set_f32(flat_memory::RetailMemory& memory, std::uint32_t address, float value) {
  guest::write_scalar(memory, address, value);
}

// Copies `size` guest bytes without a heap buffer (the pipeline copies a
// vertex or a packet at a time); the ranges may overlap.
inline void copy_guest(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from, std::uint32_t size) {
  const std::byte* source = memory.resolve(from, size, false);
  std::memmove(memory.resolve(to, size, true), source, size);
}

// The render view's screen edges as floats: u16 +4 left, +0 right, +6 top, +2 bottom.
struct ScreenEdges {
  float left, right, top, bottom;
};
inline ScreenEdges screen_edges(const flat_memory::RetailMemory& memory) {
  const std::uint32_t view = mathkit::fields::u32_at(memory, kView);
  const auto edge = [&memory, view](std::uint32_t offset) {
    return static_cast<float>(mathkit::fields::u16_at(memory, view + offset));
  };
  return {edge(4), edge(0), edge(6), edge(2)};
}

}  // namespace plankrun::runtime::renderkit::pipeline
