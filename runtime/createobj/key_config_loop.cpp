// The key configuration screen's own frame loop: a black background, the
// KeyConfig window run frame by frame until accept or back, then the edited
// bindings saved (accept) or the stored ones reloaded (back). The loop
// neither polls the host nor tests the quit combination.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/createobj/key_config_layout.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace keyconfig;

constexpr std::uint32_t kUpdateSky = 0x42FC70;              // Db_UpdateSky
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;    // PSX_FreeUnusedMaterials
constexpr std::uint32_t kClearSourceLookup = 0x48A420;      // Palette_ClearSourceLookup
constexpr std::uint32_t kClearTriggers = 0x489670;          // Pad_ClearTriggers
constexpr std::uint32_t kLoadBindings = 0x4E4D10;           // PCInput_LoadBindings
constexpr std::uint32_t kSaveBindings = 0x4E5460;           // PCInput_SaveBindings
constexpr std::uint32_t kEnableJoystickButtons = 0x4E42B0;  // PCInput_EnableJoystickButtons
constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;   // FrameRate_Update
constexpr std::uint32_t kUpdateMenuSound = 0x418150;   // Front_UpdateMenuSound
constexpr std::uint32_t kFlipClear = 0x4304B0;         // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kUpdateActions = 0x489A10;  // Input_UpdateActionStates
constexpr std::uint32_t kEmpty8740 = 0x4E8740;      // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDisplayDraw = 0x430510;  // Db_DisplayDraw

constexpr std::uint32_t kSkyColour = 0x56114C;
constexpr std::uint32_t kTickWord = 0x56E31C;
constexpr std::uint32_t kFrameStamp = 0x568624;
constexpr std::uint32_t kStepSlot = 1;  // the element update, KeyConfig_Step

// Every frame lasts at least this many ticks of the tick word.
constexpr std::uint32_t kTicksPerFrame = 2;
// Rounds after which a tick word that never reaches the frame time (a replay
// with no tick values queued) counts as stuck.
constexpr std::uint64_t kFrameWaitLimit = std::uint64_t{1} << 16;
// Frames after which a replay whose triggers never end the screen counts as stuck.
constexpr std::uint64_t kReplayFrameLimit = std::uint64_t{1} << 20;

constexpr std::uint32_t kNone = 0xFFFFFFFF;

}  // namespace

std::uint32_t CreateObjKit::keyconfig_run() {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  const bool live = services.host != nullptr;
  const auto frame_tick = [&] {
    bridge.engine(kGameFrameTick);
    if (!live) set_global_word(memory, kTickWord, services.value(pcplatform::engine_service_name(kGameFrameTick), 0));
  };

  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  bridge.engine(kUpdateSky);
  bridge.engine(kFreeUnusedMaterials);
  bridge.engine(kClearSourceLookup);

  const std::uint32_t block = operator_new(kObjectSize);
  const std::uint32_t k = block == 0 ? 0 : keyconfig_construct(block);
  bridge.engine(kClearTriggers, {kFirstPad});
  bridge.engine(kClearTriggers, {kSecondPad});
  set_global_word(memory, kResultWord, kNone);
  bridge.engine(kLoadBindings);
  bridge.engine(kEnableJoystickButtons, {0});

  // Without an object there is no screen to run: it ends as back.
  BoundedLoop frames("the key configuration screen", "the frame loop", kReplayFrameLimit);
  while (k != 0) {
    if (!live) frames.step();
    frame_tick();
    bridge.engine(kUpdateFrameClock);
    bridge.engine(kFrameRateUpdate);
    bridge.engine(kUpdateMenuSound);
    bridge.engine(kFlipClear);
    bridge.engine(kCalcPolyBufferEnd);
    bridge.engine(kUpdateActions);
    if (!live) {
      const std::string name = pcplatform::engine_service_name(kUpdateActions);
      set_global_byte(memory, trigger_byte(kBack), services.value(name, 0));
      set_global_byte(memory, trigger_byte(kAccept), services.value(name, 0));
    }

    keyconfig_poll(k, kResultWord);
    bridge.virtual_call(k, kStepSlot);
    // The frame that ends the screen is stepped, not drawn.
    if (byte_at(memory, k + kDone) != 0) break;
    keyconfig_update(k);

    bridge.engine(kEmpty8740, {0});
    bridge.engine(kPause, {1});
    BoundedLoop wait("the key configuration screen", "the wait for the frame time", kFrameWaitLimit);
    while (global_word(memory, kTickWord) < global_word(memory, kFrameStamp) + kTicksPerFrame) {
      wait.step();
      frame_tick();
    }
    set_global_word(memory, kFrameStamp, global_word(memory, kTickWord));
    bridge.engine(kDisplayDraw);
  }

  set_global_word(memory, kSkyColour, sky);
  delete_object(k);
  bridge.engine(kEnableJoystickButtons, {1});
  if (global_word(memory, kResultWord) == kNone) {
    bridge.engine(kLoadBindings);
  } else {
    bridge.engine(kSaveBindings);
  }
  set_global_byte(memory, kHoverPicking, 1);
  return global_word(memory, kResultWord);
}

}  // namespace plankrun::runtime::createobj
