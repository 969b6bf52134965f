// The start of the competition intro: the camera goes into point mode from
// its first frame, the competition is set up once, and its opening message
// is formatted for the fly-in to show.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kCompetitionInit = 0x419600, kSprintf = 0x5002A1;

// The competition object and its fields.
constexpr std::uint32_t kCompetition = 0x55FE28;
constexpr std::uint32_t kSetUp = kCompetition + 0xF4, kMessage = kCompetition + 0x114;
constexpr std::uint32_t kMessageText = kCompetition + 0x118, kDisplayTimer = kCompetition + 0x164;
constexpr std::uint32_t kMessageTextSize = 16;

// Retail data: the message format and, per level, its text and a word.
constexpr std::uint32_t kFormat = 0x524C40, kLevel = 0x56A898, kLevelRecordSize = 428;
constexpr std::uint32_t kLevelText = 0x53C1F8, kLevelWord = 0x53C238;

// Camera object fields.
constexpr std::uint32_t kMode = 0x504, kPointCounter = 0x55C, kPointMode = 23;

}  // namespace

// 0x410BB0 Camera_StartCompetitionIntro
void CameraKit::start_competition_intro(std::uint32_t camera) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, camera + kPointCounter, 0);
  views::set_word_at(memory, camera + kMode, kPointMode);
  if (views::global_half(memory, kSetUp) == 0) bridge.thiscall(kCompetitionInit, kCompetition);
  const std::uint32_t n = views::global_byte(memory, kSetUp);
  views::set_global_word(memory, kDisplayTimer, 0);
  views::set_global_word(memory, kMessage, 0);
  const std::uint32_t level = kLevelRecordSize * views::global_word(memory, kLevel);
  bridge.engine(kSprintf, {kMessageText, kFormat, kLevelText + level, views::global_word(memory, kLevelWord + level), n + 1});
  core.take_filled(kMessageText, kMessageTextSize, pcplatform::engine_service_name(kSprintf));
  views::set_global_word(memory, kMessage, kMessageText);
}

}  // namespace plankrun::runtime::camerakit
