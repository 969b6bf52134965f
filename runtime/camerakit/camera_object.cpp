// The camera object's life: construction from its table of defaults in three
// stages around the tracked skater, the player index taken from the skater's
// pad, the list insertion and first viewport commit; destruction in the
// reverse order of its embedded objects; and the camera's assertion stamp.

#include <array>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/free_look_step.h"
#include "runtime/pcplatform/pad_globals.h"
#include "runtime/skaterkit/assertion_points.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;

namespace {

// Retail routines reached by address.
constexpr std::uint32_t kObjectConstruct = 0x480060, kObjectDestruct = 0x480160, kObjectFree = 0x47FD60;
constexpr std::uint32_t kListPushHead = 0x4801D0, kListRemove = 0x4801F0;

// Retail globals.
constexpr std::uint32_t kCameraCount = 0x55FA34;
constexpr std::uint32_t kFirstPad = pcplatform::pads::pad_record(0), kSecondPad = pcplatform::pads::pad_record(1);
constexpr std::uint32_t kUnknownPadText = 0x524B0C, kNoTrackedObjectText = 0x524AD4;
// The camera settings and the retail defaults they restart from.
constexpr std::uint32_t kPitchSetting = 0x524A44, kSetting50 = 0x524A50, kDistanceSetting = 0x524A40;
constexpr std::uint32_t kHeightSetting = 0x524A48;
constexpr std::uint32_t kPitchDefault = 0x524A72, kDistanceDefault = 0x524A74, kHeightDefault = 0x524A70;

constexpr std::uint32_t kCameraVtable = 0x5184B8, kTickReferenceVtable = 0x5184D4;

// Camera object fields written directly.
constexpr std::uint32_t kFlags = 0x04, kWord3c = 0x3C, kStateFlags = 0x6A, kWordAe = 0xAE, kPlayer = 0xC8;
constexpr std::uint32_t kTracked = 0x3A4, kTrackedPoint = 0x3C0, kWord3d8 = 0x3D8, kLookAtObject = 0x3DC;
constexpr std::uint32_t kLookAtPoint = 0x3F0, kWord408 = 0x408, kUpdateTick = 0x510, kTickReference = 0x518;
constexpr std::array<std::uint32_t, 4> kRigs{0xCC, 0x180, 0x234, 0x2E8};
// The embedded objects, in the order destruction resets them.
constexpr std::array<std::uint32_t, 10> kEmbedded{0x64C, 0x5A0, 0x580, 0x51C, 0x514, 0x494, 0x480, 0x46C, 0x458, 0x444};

// Object fields read from the skater.
constexpr std::uint32_t kObjectPosition = 0x08, kSkaterPad = 0x2CCC;

// One store of the construction table: field offset, width (1 a byte, 2 a
// 16-bit word, else a 32-bit word), stage, value (cut to the width).
struct ConstructStore {
  std::uint16_t offset;
  std::uint8_t width;
  std::uint8_t stage;
  std::int32_t value;
};

constexpr ConstructStore w1(std::uint16_t at, std::int32_t v = 0) { return {at, 4, 1, v}; }
constexpr ConstructStore h1(std::uint16_t at, std::int32_t v = 0) { return {at, 2, 1, v}; }
constexpr ConstructStore b1(std::uint16_t at, std::int32_t v = 0) { return {at, 1, 1, v}; }

// The camera's defaults in table order. A quaternion object is its four
// components, then its vtable word; the tick reference's vtable follows the
// quaternion at +0x51C.
#define PN_IDENTITY(at) w1(at + 4), w1(at + 8), w1(at + 12), w1(at + 16, kOne), w1(at, kQuaternionVtable)
constexpr ConstructStore kConstructStores[] = {
    b1(0x3AC, 1), w1(0x3B0), w1(0x3B4), w1(0x3B8), b1(0x3BC), w1(0x3CC), w1(0x3D0), w1(0x3D4),
    b1(0x3E0, 1), w1(0x3E4), w1(0x3E8), w1(0x3EC), w1(0x3FC), w1(0x400), w1(0x404), w1(0x40C, 12),
    b1(0x418), b1(0x419), w1(0x41C), w1(0x420), w1(0x424), w1(0x428), w1(0x42C), w1(0x430),
    h1(0x434), h1(0x436), w1(0x438), w1(0x43C), w1(0x440),
    PN_IDENTITY(0x444), PN_IDENTITY(0x458), PN_IDENTITY(0x46C), PN_IDENTITY(0x480), PN_IDENTITY(0x494),
    h1(0x4AA), h1(0x4AC), h1(0x4AE), w1(0x4B0), w1(0x4B4), w1(0x4B8), w1(0x4BC), w1(0x4C0), w1(0x4C4),
    w1(0x4C8), w1(0x4CC), w1(0x4D0), w1(0x4D4, -1), w1(0x4D8, -1), h1(0x4DC, 512), h1(0x4DE, 784),
    h1(0x4E0, 1384), h1(0x4F2), h1(0x4F4), h1(0x4F6), b1(0x4F8), b1(0x4F9), b1(0x4FA), h1(0x4FC), h1(0x4FE),
    h1(0x500), w1(0x504, 1), w1(0x508), w1(0x50C, 15),
    PN_IDENTITY(0x51C), w1(0x514, kTickReferenceVtable),
    b1(0x550), w1(0x554), w1(0x558), b1(0x560), w1(0x564), w1(0x568), w1(0x56C), w1(0x574), w1(0x578),
    w1(0x57C), PN_IDENTITY(0x580), w1(0x594), w1(0x598), w1(0x59C), PN_IDENTITY(0x5A0),
    w1(0x5B8), w1(0x5BC), w1(0x5C0), w1(0x5C4), w1(0x5C8), w1(0x5CC), h1(0x638), PN_IDENTITY(0x64C),
    // Stage 2: the camera's own vtable, the settle countdown and the look offset.
    {0x000, 4, 2, static_cast<std::int32_t>(kCameraVtable)}, {0x670, 4, 2, 0}, {0x63C, 4, 2, 0},
    {0x640, 4, 2, 0}, {0x644, 4, 2, 0},
    // Stage 3: the behind direction, the vertical lock, the distance counter, the yaw offset.
    {0x610, 4, 3, 0}, {0x614, 4, 3, 0}, {0x618, 4, 3, kOne}, {0x5D4, 1, 3, 0}, {0x5E8, 4, 3, 1000},
    {0x5B4, 4, 3, 0},
};
#undef PN_IDENTITY
// Every default of the field table once: 124 stores in stage 1, 5 in stage 2, 6 in stage 3.
static_assert(std::size(kConstructStores) == 135);

void apply_stage(flat_memory::RetailMemory& memory, std::uint32_t camera, std::uint8_t stage) {
  for (const ConstructStore& s : kConstructStores) {
    if (s.stage != stage) continue;
    const auto value = static_cast<std::uint32_t>(s.value);
    if (s.width == 1) {
      views::set_byte_at(memory, camera + s.offset, value & 0xFF);
    } else if (s.width == 2) {
      views::set_half_at(memory, camera + s.offset, value & 0xFFFF);
    } else {
      views::set_word_at(memory, camera + s.offset, value);
    }
  }
}

std::uint32_t sign_extended_half(const flat_memory::RetailMemory& memory, std::uint32_t at) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(views::half_at(memory, at))));
}

const std::string kCameraFile = "camera";

}  // namespace

void CameraKit::camera_stamp(std::uint32_t line) { skaterkit::stamp_assertion(bridge, line, kCameraFile); }

// 0x40B650 SkaterCamera_Construct
std::uint32_t CameraKit::construct(std::uint32_t camera, std::uint32_t skater, std::uint32_t player) {
  auto& memory = bridge.memory;
  bridge.thiscall(kObjectConstruct, camera);

  views::set_half_at(memory, camera + kPlayer, player & 0xFFFF);
  for (const std::uint32_t rig : kRigs) rig_clear(camera + rig);
  apply_stage(memory, camera, 1);

  views::set_word_at(memory, camera + kTracked, skater);
  views::set_word_at(memory, camera + kLookAtObject, skater);
  views::set_word_at(memory, camera + kUpdateTick, 0);
  views::set_word_at(memory, camera + kTickReference, camera + kUpdateTick);
  apply_stage(memory, camera, 2);
  // Without a skater there is no pad to read; the missing object is reported below.
  if (skater != 0) {
    const std::uint32_t pad = views::word_at(memory, skater + kSkaterPad);
    if (pad == kSecondPad) {
      views::set_half_at(memory, camera + kPlayer, 1);
    } else if (pad == kFirstPad) {
      views::set_half_at(memory, camera + kPlayer, 0);
    } else {
      bridge.log_line(kUnknownPadText);
    }
  }

  freelook::reset(static_cast<std::int16_t>(views::half_at(memory, camera + kPlayer)));
  apply_stage(memory, camera, 3);

  // The tracked and look-at points start at the object's position; without
  // an object they stay at the origin.
  const std::uint32_t tracked = views::word_at(memory, camera + kTracked);
  if (tracked == 0) bridge.services.assert_failed(kNoTrackedObjectText);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t at = 4 * i;
    views::set_word_at(memory, camera + kTrackedPoint + at,
                       tracked == 0 ? 0 : views::word_at(memory, tracked + kObjectPosition + at));
  }
  views::set_word_at(memory, camera + kWord3d8, 0);
  const std::uint32_t look_at = views::word_at(memory, camera + kLookAtObject);
  const auto look_at_word = [&](std::uint32_t at) {
    return look_at == 0 ? 0 : views::word_at(memory, look_at + kObjectPosition + at);
  };
  views::set_word_at(memory, camera + kLookAtPoint, look_at_word(0));
  views::set_word_at(memory, camera + kLookAtPoint + 4, look_at_word(4));
  views::set_word_at(memory, camera + kWord408, 0);
  views::set_word_at(memory, camera + kLookAtPoint + 8, look_at_word(8));
  views::set_half_at(memory, camera + kWord3c, 99);

  views::set_global_word(memory, kPitchSetting, sign_extended_half(memory, kPitchDefault));
  views::set_global_word(memory, kSetting50, 2);
  views::set_global_word(memory, kDistanceSetting, sign_extended_half(memory, kDistanceDefault));
  views::set_global_word(memory, kHeightSetting, sign_extended_half(memory, kHeightDefault));

  views::set_half_at(memory, camera + kFlags, 1);
  commit_viewport(camera);

  bridge.thiscall(kListPushHead, camera, {kCameraList});
  views::set_global_word(memory, kCameraCount, views::global_word(memory, kCameraCount) + 1);
  views::set_half_at(memory, camera + kStateFlags, views::half_at(memory, camera + kStateFlags) & ~2u);
  views::set_half_at(memory, camera + kWordAe, 0);
  return camera;
}

// 0x40BC00 Camera_Destruct
void CameraKit::destruct(std::uint32_t camera) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, camera, kCameraVtable);
  bridge.thiscall(kListRemove, camera, {kCameraList});
  views::set_global_word(memory, kCameraCount, views::global_word(memory, kCameraCount) - 1);
  for (const std::uint32_t at : kEmbedded) views::set_word_at(memory, camera + at, kBaseVtable);
  for (auto rig = kRigs.rbegin(); rig != kRigs.rend(); ++rig) rig_destruct(camera + *rig);
  bridge.thiscall(kObjectDestruct, camera);
}

// 0x40BBE0 Camera_ScalarDelete
std::uint32_t CameraKit::scalar_delete(std::uint32_t camera, std::uint32_t flags) {
  destruct(camera);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {camera});
  return camera;
}

}  // namespace plankrun::runtime::camerakit
