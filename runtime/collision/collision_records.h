#pragma once
// The guest records and globals of the level collision: the runtime
// blockmap, the face masks and query option words, the face cache (20 slots
// over a ring of 500 face boxes), the hit-face words and the retail routines
// the walk reaches by address.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::collision {

// Retail routines called by address.
namespace address {
inline constexpr std::uint32_t kInitCollisionQuery = 0x4624D0;       // M3D_InitCollisionQuery
inline constexpr std::uint32_t kQueryZoneCollision = 0x466090;       // M3D_QueryZoneCollision
inline constexpr std::uint32_t kPrepareCollisionObjects = 0x4628F0;  // M3D_PrepareCollisionObjectList
inline constexpr std::uint32_t kCollisionCell = 0x4638D0;            // M3D_CollisionCell
inline constexpr std::uint32_t kCollisionFaceTest = 0x462A20;        // M3D_CollisionFaceTest
inline constexpr std::uint32_t kCommitCollisionSurface = 0x463D50;   // M3D_CommitCollisionSurface
inline constexpr std::uint32_t kCullObjectsAgainstBox = 0x4F4940;    // Collision_CullObjectsAgainstBox
inline constexpr std::uint32_t kCullLinkedObjects = 0x4F43E0;        // Collision_CullLinkedObjects
inline constexpr std::uint32_t kTestLinkedObjectFaces = 0x463E50;    // Collision_TestLinkedObjectFaces
inline constexpr std::uint32_t kSpoolGetEnvIndex = 0x4B3990;         // Spool_GetEnvIndex
inline constexpr std::uint32_t kTriggerCommandPoint = 0x4C4BD0;      // Trig_TriggerCommandPoint
}  // namespace address

// Guest globals.
namespace globals {
inline constexpr std::uint32_t kQueryGeneration = 0x533AB4;  // u16, 1..0xFFFF
inline constexpr std::uint32_t kEnvironmentObjects = 0x56DB28;  // u32 head of the environment object list
inline constexpr std::uint32_t kLinkedObjects = 0x56AF40;       // u32 head of the linked collision object list
inline constexpr std::uint32_t kYawMatrix = 0x567BB0;           // Q12 matrix record, scratch of the set-up and commit

inline constexpr std::uint32_t kExcludeMask = 0x567A60;  // a face counts when (flag word AND mask) = 0
inline constexpr std::uint32_t kRequireMask = 0x567A68;  // a face counts when (flag word OR mask) = all ones
// Query option words set by the callers before a query, each named by what
// it does to the face masks (surface bits are the high half of a flag word).
inline constexpr std::uint32_t kOptionNeedSurface10 = 0x567C74;   // non-zero: only faces with surface bit 0x10
inline constexpr std::uint32_t kOptionAllowSurface20 = 0x567C78;  // zero: faces with surface bit 0x20 do not count
inline constexpr std::uint32_t kOptionFlipSurface40 = 0x567C7C;   // non-zero: toggles the exclusion of bit 0x40
inline constexpr std::uint32_t kOptionNeedCommandPoint = 0x567C80;  // non-zero: only command-point faces; cleared when one fires
inline constexpr std::uint32_t kOptionLineOfSight = 0x567C84;     // non-zero: faces with surface bit 0x40 do not count

inline constexpr std::uint32_t kHitFace = 0x56438C;     // u32 the last hit face record
inline constexpr std::uint32_t kHitNormal = 0x564390;   // i32 x, y, z of its model-space normal
inline constexpr std::uint32_t kCommandPointTables = 0x56D41C;  // u32 per environment index
inline constexpr std::uint32_t kCommandPointEnvironment = 0x56DB2C;  // environment index XOR 1

// Surface words published from the hit face.
inline constexpr std::uint32_t kSurfaceBit40 = 0x56B768;
inline constexpr std::uint32_t kSurfaceNot100 = 0x56B7B8;
inline constexpr std::uint32_t kSurfaceNot80 = 0x56B7A8;
inline constexpr std::uint32_t kBaseBit80 = 0x56B7AC;
inline constexpr std::uint32_t kSurfaceTerrain = 0x56B7E8;
inline constexpr std::uint32_t kSurfaceFace = 0x56B77C;
}  // namespace globals

// Retail assertion texts and the source names of the assertion stamps.
namespace texts {
inline constexpr std::uint32_t kNoBlockmap = 0x533E20;
inline constexpr std::uint32_t kCellOutsideGrid = 0x533E08;
inline constexpr std::uint32_t kRotatedObject = 0x533B70;
inline constexpr std::uint32_t kSlotObject = 0x533B3C;
inline constexpr std::uint32_t kSlotModel = 0x533B2C;
inline constexpr std::uint32_t kSlotFaceCount = 0x533B20;
inline constexpr std::uint32_t kTooManyFaces = 0x533B08;
inline constexpr std::uint32_t kTwoCommandModels = 0x533AEC;
inline constexpr std::uint32_t kNoEnvironment = 0x533AC0;
inline constexpr std::uint32_t kOldestIndex = 0x533BE8;
inline constexpr std::uint32_t kModelTooLarge = 0x533BB0;
inline constexpr std::uint32_t kCacheEmpty = 0x533C1C;
inline constexpr std::uint32_t kStorageMismatch = 0x533C88;
inline constexpr char kColijFile[] = "m3dcolij.cpp";
inline constexpr char kZoneFile[] = "m3dzone.cpp";
}  // namespace texts

// The runtime blockmap at 0x567F80 (1632 bytes): a grid of at most 20 x 20
// cells over the X-Z plane, each cell word the guest address of a
// 0-terminated list of static collision objects (0: an empty cell).
class RuntimeBlockmapView {
 public:
  static constexpr std::uint32_t kAddress = 0x567F80;
  static constexpr std::uint32_t kPresent = 0;   // u32, non-zero once loaded
  static constexpr std::uint32_t kLow = 4;       // i32 X0, Z0
  static constexpr std::uint32_t kHigh = 12;     // i32 X1, Z1
  static constexpr std::uint32_t kCellSize = 20; // i32 S, Q12
  static constexpr std::uint32_t kCountX = 28;   // i16
  static constexpr std::uint32_t kCountZ = 30;   // i16
  static constexpr std::uint32_t kCells = 32;    // u32 [x][20]
  static constexpr std::uint32_t kColumnBytes = 80;
  static constexpr std::uint32_t kSize = 1632;

  explicit RuntimeBlockmapView(flat_memory::RetailMemory& memory) : memory(&memory) {}

  std::uint32_t present() const { return u32(kPresent); }
  std::int32_t x0() const { return i32(kLow); }
  std::int32_t z0() const { return i32(kLow + 4); }
  std::int32_t x1() const { return i32(kHigh); }
  std::int32_t z1() const { return i32(kHigh + 4); }
  std::int32_t cell_size() const { return i32(kCellSize); }
  std::int32_t count_x() const { return guest::read_scalar<std::int16_t>(*memory, kAddress + kCountX); }
  std::int32_t count_z() const { return guest::read_scalar<std::int16_t>(*memory, kAddress + kCountZ); }
  std::uint32_t cell(std::int32_t cx, std::int32_t cz) const {
    return u32(kCells + kColumnBytes * static_cast<std::uint32_t>(cx) + 4 * static_cast<std::uint32_t>(cz));
  }

  flat_memory::RetailMemory* memory;

 private:
  std::uint32_t u32(std::uint32_t offset) const { return guest::read_scalar<std::uint32_t>(*memory, kAddress + offset); }
  std::int32_t i32(std::uint32_t offset) const { return guest::read_scalar<std::int32_t>(*memory, kAddress + offset); }
};

// The face cache's control words and records.
namespace cache {
inline constexpr std::uint32_t kSlots = 0x567A70;        // 20 slots of 16 bytes
inline constexpr std::uint32_t kSlotSize = 16;
inline constexpr std::uint32_t kSlotCount = 20;
inline constexpr std::uint32_t kBoxes = 0x5643B0;        // 500 face boxes of 28 bytes, up to 0x567A60
inline constexpr std::uint32_t kBoxSize = 28;
inline constexpr std::uint32_t kBoxCount = 500;
inline constexpr std::uint32_t kOldestSlot = 0x533AB8;   // i32, -1: empty
inline constexpr std::uint32_t kOldestIndex = 0x533ABC;  // i32 first box of the oldest slot, -1: empty
inline constexpr std::uint32_t kNextSlot = 0x567C88;     // i32 slot of the next admission
inline constexpr std::uint32_t kNextIndex = 0x567C8C;    // i32 first free box of the next admission

inline constexpr std::uint32_t slot_address(std::uint32_t slot) { return kSlots + kSlotSize * slot; }
inline constexpr std::uint32_t box_address(std::uint32_t index) { return kBoxes + kBoxSize * index; }
}  // namespace cache

// One cache slot: the object it holds (0: free), its model, the face count
// and the first face box.
class CollisionCacheSlotView {
 public:
  static constexpr std::uint32_t kObject = 0;
  static constexpr std::uint32_t kModel = 4;
  static constexpr std::uint32_t kFaceCount = 8;
  static constexpr std::uint32_t kFirstBox = 12;

  CollisionCacheSlotView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::uint32_t object() const { return u32(kObject); }
  std::uint32_t model() const { return u32(kModel); }
  std::uint32_t face_count() const { return u32(kFaceCount); }
  std::int32_t first_box() const { return static_cast<std::int32_t>(u32(kFirstBox)); }
  void set_object(std::uint32_t value) const { set(kObject, value); }
  void fill(std::uint32_t object, std::uint32_t model, std::uint32_t faces, std::int32_t first) const {
    set(kObject, object);
    set(kModel, model);
    set(kFaceCount, faces);
    set(kFirstBox, static_cast<std::uint32_t>(first));
  }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  std::uint32_t u32(std::uint32_t offset) const { return guest::read_scalar<std::uint32_t>(*memory, address + offset); }
  void set(std::uint32_t offset, std::uint32_t value) const { guest::write_scalar(*memory, address + offset, value); }
};

// One face box: the face's base flags, then its world-space minimum and
// maximum x, y, z (Q12).
class CollisionFaceBoxView {
 public:
  static constexpr std::uint32_t kBaseFlags = 0;
  static constexpr std::uint32_t kMin = 4;
  static constexpr std::uint32_t kMax = 16;

  CollisionFaceBoxView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::int32_t min(std::uint32_t axis) const { return i32(kMin + 4 * axis); }
  std::int32_t max(std::uint32_t axis) const { return i32(kMax + 4 * axis); }
  void set_base_flags(std::uint32_t value) const { guest::write_scalar(*memory, address + kBaseFlags, value); }
  void set_min(std::uint32_t axis, std::int32_t value) const { guest::write_scalar(*memory, address + kMin + 4 * axis, value); }
  void set_max(std::uint32_t axis, std::int32_t value) const { guest::write_scalar(*memory, address + kMax + 4 * axis, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  std::int32_t i32(std::uint32_t offset) const { return guest::read_scalar<std::int32_t>(*memory, address + offset); }
};

}  // namespace plankrun::runtime::collision
