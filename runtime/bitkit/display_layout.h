#pragma once
// The guest words the display pass reads and writes: the render view and
// viewport records, the display buffer's ordering tables, the primitive
// buffer, the kit's camera copy, the box projection record and the packet
// forms the class displays build.

#include <cstdint>

namespace plankrun::runtime::bitkit::display {

// Render globals.
inline constexpr std::uint32_t kViewIndex = 0x55FA3C;
inline constexpr std::uint32_t kRenderViews = 0x55F7C8;  // 164-byte records
inline constexpr std::uint32_t kRenderViewSize = 164;
inline constexpr std::uint32_t kCurrentRenderView = 0x5620E0;
inline constexpr std::uint32_t kCurrentViewport = 0x563A38;
inline constexpr std::uint32_t kCurrentBuffer = 0x560FD4;
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0;
inline constexpr std::uint32_t kPrimitiveEnd = 0x568628;
inline constexpr std::uint32_t kDepthFloor = 0x518484;  // f32: bucket depths at or below it divide by 1
inline constexpr std::uint32_t kDrawModeTag = 0x55F6D0;

// Render view record fields.
inline constexpr std::uint32_t kCameraPosition = 4;  // 3 x i32
inline constexpr std::uint32_t kRotation = 116;      // 9 x i16

// Viewport record fields.
inline constexpr std::uint32_t kNearZ = 8;         // u16
inline constexpr std::uint32_t kFarZ = 10;         // u16
inline constexpr std::uint32_t kFocalLength = 14;  // u16
inline constexpr std::uint32_t kCentreX = 16;      // i16
inline constexpr std::uint32_t kCentreY = 18;      // i16

// Display buffer fields.
inline constexpr std::uint32_t kTableAllocation = 132;
inline constexpr std::uint32_t kViewTable = 140;

// The kit's camera copy and work vectors, and the box projection record.
inline constexpr std::uint32_t kCamera = 0x7FF02400;
inline constexpr std::uint32_t kShiftWord = kCamera + 0x40;
inline constexpr std::uint32_t kWorkA = kCamera + 0x50;
inline constexpr std::uint32_t kWorkB = kCamera + 0x60;
inline constexpr std::uint32_t kBox = 0x6A6D6C;
inline constexpr std::uint32_t kBoxScreenA = kBox + 24;
inline constexpr std::uint32_t kBoxScreenB = kBox + 28;
inline constexpr std::uint32_t kBoxDepthA = kBox + 40;
inline constexpr std::uint32_t kBoxDepthB = kBox + 44;
inline constexpr std::uint32_t kProjectBoxCorners = 0x4F3F30;

// Bits keep positions in 20.12 fixed point.
inline constexpr std::uint32_t kPositionShift = 12;
inline constexpr std::uint32_t kBucketMask = 0xFFF;

// Coprocessor words the displays touch.
inline constexpr std::uint32_t kGteScreen0 = 0x6A3E04;
inline constexpr std::uint32_t kGteScreen = 0x6A3E08;  // rtps result
inline constexpr std::uint32_t kGteScreen1 = 0x6A3E0C;
inline constexpr std::uint32_t kGteRotation = 0x6A3E10;
inline constexpr std::uint32_t kGteV0 = 0x6A3E58;
inline constexpr std::uint32_t kGteV1 = 0x6A3E60;
inline constexpr std::uint32_t kGteV2 = 0x6A3E68;
inline constexpr std::uint32_t kGteTranslation = 0x6A3EA0;
inline constexpr std::uint32_t kGteMac1 = 0x6A3EB8;
inline constexpr std::uint32_t kGteMac2 = 0x6A3EBC;
inline constexpr std::uint32_t kGteMac3 = 0x6A3EC0;
inline constexpr std::uint32_t kGteMac0 = 0x6A3F0C;

// Packet forms: size, depth word index and the tag when built.
struct PacketForm {
  std::uint32_t size;
  std::uint32_t depth_word;
  std::uint32_t tag;
};
inline constexpr PacketForm kDrawModePacket{16, 2, 0};
inline constexpr PacketForm kFlatLinePacket{20, 4, 0x03000000};
inline constexpr PacketForm kShadedLinePacket{24, 5, 0x04000000};
inline constexpr PacketForm kFlatTrianglePacket{24, 5, 0x04000000};
inline constexpr PacketForm kShadedTrianglePacket{32, 7, 0x06000000};
inline constexpr PacketForm kShadedQuadPacket{40, 9, 0x08000000};
inline constexpr PacketForm kRectanglePacket{20, 4, 0};  // the bit's own tag word
inline constexpr PacketForm kTexturedTrianglePacket{40, 8, 0x07000000};
inline constexpr PacketForm kTexturedQuadPacket{48, 10, 0x09000000};
inline constexpr PacketForm kChunkEdgePacket{16, 3, 0};

// Fields of an animation frame record and of a texture record.
inline constexpr std::uint32_t kFrameX = 0, kFrameY = 1, kFrameWidth = 2, kFrameHeight = 3, kFrameTexture = 4;
inline constexpr std::uint32_t kTextureUv0 = 0, kTextureUv1 = 4, kTextureUv2 = 8, kTextureUv3 = 10;
// The right and bottom texture edges of a textured quadrilateral packet: u1,
// v2, u3 and v3, moved in by one where the quad's edges would overlap.
inline constexpr std::uint32_t kTextureEdges[] = {20, 29, 36, 37};

// Code bit of semi-transparent drawing, in the code byte and in a colour word.
inline constexpr std::uint32_t kSemiTransparentCode = 0x02;
inline constexpr std::uint32_t kSemiTransparentWord = 0x02000000;

}  // namespace plankrun::runtime::bitkit::display
