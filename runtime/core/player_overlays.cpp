// The two overlays the render stage draws inside a view: the first skater
// redrawn flattened onto a plane (in front), and the tag game's pointer.
// Both use the natives' scratch window for their temporary records.

#include <array>
#include <bit>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/core_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/lenient_call.h"

namespace plankrun::runtime::core {

namespace {

using mathkit::x87::Extended;

namespace calls {
constexpr std::uint32_t kBuildTransform = 0x461BF0;
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
constexpr std::uint32_t kSubmitObjectList = 0x460A90;
constexpr std::uint32_t kPointerDirection = 0x465F60;
constexpr std::uint32_t kImageRender = 0x456580;
}  // namespace calls

// Scratch records.
constexpr std::uint32_t kFlatMatrix = 0x7FF00D40;  // Q12 matrix: 9 x i16, 2 bytes, i32[3] translation at +20
constexpr std::uint32_t kZeroVector = 0x7FF00D60;
constexpr std::uint32_t kDifference = 0x7FF00E00;
constexpr std::uint32_t kDirection = 0x7FF00D00;

constexpr std::uint32_t kRedrawFlag = 0x564378;
constexpr std::uint32_t kFadeValue = 0x563A5C;  // f32
constexpr std::uint32_t kVideoOption = 0x29DA3A0;
constexpr std::uint32_t kLevelEventFirstPlayer = 0x56DB5C;
constexpr std::uint32_t kLevelEventSecondPlayer = 0x56DB60;
constexpr std::uint32_t kPointerImage = 0x568614;
constexpr std::uint32_t kImageAngle = 0x16;

// Skater record fields.
constexpr std::uint32_t kPosition = 8;
constexpr std::uint32_t kPlanePoint = 0x90;
constexpr std::uint32_t kNormal = 0x9C;  // i16 nx, ny, nz
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kTranslation = 0x2E6C;
constexpr std::uint32_t kFadeLevel = 0x317C;
constexpr std::uint32_t kCamera = 0x29B0;

// Entry 3k + j: the row-major index of row j of column k.
constexpr std::array<std::uint32_t, 9> kColumns = {0, 3, 6, 1, 4, 7, 2, 5, 8};

// 1/255 as the retail single-precision constant 0x3B808081.
constexpr float kOneOver255 = 0.00392156886f;
static_assert(std::bit_cast<std::uint32_t>(kOneOver255) == 0x3B808081);

}  // namespace

void CoreKit::draw_player_in_front() {
  auto& memory = bridge.memory;
  GuestWords g(memory);
  const auto s1 = [&] { return g.u32(globals::kFirstPlayer); };

  views::set_vector(guest::RuntimeIntVector3View(memory, kZeroVector), 0, 0, 0);
  math.matrix_set_translation(kFlatMatrix, kZeroVector);

  // The plane's normal; a zero ny is repaired so that the division cannot fail.
  if (g.i16(s1() + kNormal + 2) == 0) g.set_i16(s1() + kNormal + 2, 1);
  const std::int32_t nx = g.i16(s1() + kNormal);
  const std::int32_t ny = g.i16(s1() + kNormal + 2);
  const std::int32_t nz = g.i16(s1() + kNormal + 4);
  const auto a = static_cast<std::int16_t>(checked_divide(-(nx * 4096), ny, "draw_player_in_front"));
  const auto b = static_cast<std::int16_t>(checked_divide(-(nz * 4096), ny, "draw_player_in_front"));

  const guest::RuntimeGteRegisterFileView gte(memory);
  const std::array<std::int32_t, 9> flattening = {4096, 0, 0, a, 0, b, 0, 0, 4096};
  for (std::uint32_t i = 0; i < 9; ++i) gte.set_matrix(gte.kRotation, i / 3, i % 3, flattening[i]);
  for (std::uint32_t k = 0; k < 3; ++k) {
    for (std::uint32_t j = 0; j < 3; ++j) gte.set_ir(j, g.i16(s1() + kMatrix + 2 * kColumns[3 * k + j]));
    math.rtir();
    for (std::uint32_t j = 0; j < 3; ++j) {
      g.set_i16(kFlatMatrix + 2 * kColumns[3 * k + j], static_cast<std::int16_t>(gte.ir(j)));
    }
  }
  const std::vector<std::uint8_t> entries = memory.bytes(kFlatMatrix, 18);
  memory.write(s1() + kMatrix, entries.data(), entries.size());
  for (std::uint32_t i = 0; i < 3; ++i) {
    g.set_u32(s1() + kTranslation + 4 * i, g.u32(kFlatMatrix + 20 + 4 * i));
  }

  std::array<std::uint32_t, 3> position{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    position[i] = g.u32(s1() + kPosition + 4 * i);
    g.set_u32(s1() + kPosition + 4 * i, g.u32(s1() + kPlanePoint + 4 * i));
  }
  bridge.engine(calls::kBuildTransform, {s1()});
  g.set_u32(kRedrawFlag, 1);

  // The fade value 1 - clamp(level / 255, 0, 1), rounded as the caller's precision stores it.
  const int precision = math.precision;
  const Extended x = mathkit::x87::round_mode(
      static_cast<Extended>(g.i32(s1() + kFadeLevel)) * static_cast<Extended>(kOneOver255),
      precision);
  const Extended c = x < 0 ? 0 : (x > 1 ? 1 : x);
  const Extended r = 1 - c;
  const float fade = precision == 0 ? static_cast<float>(r) : static_cast<float>(static_cast<double>(r));
  guest::write_scalar(memory, kFadeValue, fade);

  const auto option = g.i32(kVideoOption);
  if ((bridge.engine_value(calls::kVideoPlaying) & 0xFF) == 0 && (option == 0 || option >= 2)) {
    bridge.engine(calls::kSubmitObjectList, {g.u32(globals::kSkaterList)});
  }
  g.set_u32(kRedrawFlag, 0);
  for (std::uint32_t i = 0; i < 3; ++i) g.set_u32(s1() + kPosition + 4 * i, position[i]);
}

void CoreKit::versus_pointer() {
  auto& memory = bridge.memory;
  GuestWords g(memory);
  // The (x, z) direction of position p relative to position q.
  const auto direction = [&](std::uint32_t p, std::uint32_t q) {
    vector_subtract_out(kDifference, p, q);
    const std::array<std::uint32_t, 3> flat = {g.u32(kDifference), 0, g.u32(kDifference + 8)};
    memory.write(kDirection, flat.data(), sizeof flat);
    // The retail routine that turns the direction has nothing to answer it
    // yet: a refused call leaves the vector as it is.
    pcplatform::engine_or_leave(bridge, calls::kPointerDirection, {kDirection}, {}, "versus_pointer");
    take_filled(kDirection, 12, pcplatform::engine_service_name(calls::kPointerDirection));
    return std::array<std::int32_t, 2>{g.i32(kDirection),
                                       g.i32(kDirection + 8)};
  };

  const std::uint32_t a = g.u32(kLevelEventFirstPlayer);
  const std::uint32_t b = g.u32(kLevelEventSecondPlayer);
  const std::uint32_t camera = g.u32(a + kCamera);
  const auto [x1, z1] = direction(a + kPosition, camera + kPosition);
  const auto [x2, z2] = direction(b + kPosition, a + kPosition);
  const std::int32_t t = math.ratan2(z2, x2);
  const std::int32_t u = math.ratan2(z1, x1);
  g.set_u16(g.u32(kPointerImage) + kImageAngle,
                              static_cast<std::uint16_t>(static_cast<std::uint32_t>(u - t) & 0xFFF));
  bridge.engine(calls::kImageRender, {g.u32(kPointerImage)});
}

}  // namespace plankrun::runtime::core
