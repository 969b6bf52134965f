// The camera generator: the game's random step over three words of its own,
// seeded once at start-up and also answering the host's "rand" calls; the
// identity quaternion built before the game starts; and the vector jitter.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/random_step.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr core::RandomWords kCameraRandom{0x55F9A8, 0x55F7B8, 0x55F7BC};  // state, multiplier, increment

constexpr std::uint32_t kQuaternionConstruct = 0x40E000;  // Camera_QuaternionConstruct
constexpr std::uint32_t kIdentityQuaternion = 0x55F738;
constexpr std::uint32_t kOne = 4096;

}  // namespace

// 0x40B4E0 Camera_RandSeed
void BitKit::camera_seed(std::uint32_t seed) { core::random_seed(bridge.memory, kCameraRandom, seed); }

// 0x40B500 Camera_Rand
std::int32_t BitKit::camera_rand(std::int32_t n) { return core::random_step(bridge.memory, kCameraRandom, n); }

// 0x40B570 Camera_QuaternionIdentity
void BitKit::camera_quaternion_identity() { thiscall(kQuaternionConstruct, kIdentityQuaternion, {0, 0, 0, kOne}); }

// 0x40B410 Vector_Jitter
// Each axis draws its own number; the vertical one moves half as far.
void BitKit::jitter_vector(std::uint32_t v, std::int32_t amount) {
  const std::int32_t half = amount >> 1;
  constexpr std::uint32_t kScales[3] = {4, 2, 4};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t at = v + 4 * i;
    const std::uint32_t offset = rnd(static_cast<std::uint32_t>(amount)) - static_cast<std::uint32_t>(half);
    views::set_word_at(bridge.memory, at, views::word_at(bridge.memory, at) + offset * kScales[i]);
  }
}

}  // namespace plankrun::runtime::bitkit
