// The object script machine over trigger-file byte-code: the input is the
// script of a scripted baddy and of a platform, laid so that it ends where
// guest memory ends, run through a few frames of each one's update with
// their class slots, the script routines, the platform's physics and bounce
// steps and the die operation routed to the kit. Every frame ends
// with a result, a RetailFailure that says why (an endless run, a run that
// takes too many steps, a block never closed, too many operand words,
// variables nested too deep, a sound interval of 0) or a MemoryFault at a
// guest address outside memory; a host crash, a hang or a nesting count left
// raised is a finding.

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/worldkit/world_kit.h"

namespace {

using plankrun::runtime::pcplatform::engine_service_name;
using plankrun::runtime::pcplatform::vcall_service_name;

constexpr std::size_t kLargest = 0x10000;
constexpr std::uint32_t kScratch = 0x7FF00000, kScratchSize = 0x10000;
constexpr std::uint32_t kObject = 0x800000, kClass = 0x810000, kSkater = 0x820000;
constexpr std::uint32_t kPlatform = 0x830000, kPlatformClass = 0x840000;
constexpr int kFrames = 4;

// The routines the kit answers, by their service names (made once: a script
// may make a million calls in a run).
enum class Route {
  kRunStream, kSkipBlock, kBaseCommand, kObjectCommand, kFieldWordThunk, kBaseField, kBaseVariable,
  kPlatformCommand, kPlatformField, kPlatformVariable, kPlatformPhysics, kBouncyAi, kDie,
};
const std::unordered_map<std::string, Route>& routes() {
  static const std::unordered_map<std::string, Route> by_name = {
      {engine_service_name(0x401520), Route::kRunStream},
      {engine_service_name(0x4014A0), Route::kSkipBlock},
      {engine_service_name(0x4015E0), Route::kBaseCommand},
      {engine_service_name(0x403410), Route::kObjectCommand},
      {engine_service_name(0x403400), Route::kFieldWordThunk},
      {engine_service_name(0x4027F0), Route::kBaseField},
      {engine_service_name(0x402BB0), Route::kBaseVariable},
      {engine_service_name(0x4A07E0), Route::kPlatformCommand},
      {engine_service_name(0x4A1060), Route::kPlatformField},
      {engine_service_name(0x4A1270), Route::kPlatformVariable},
      {engine_service_name(0x4A03E0), Route::kPlatformPhysics},
      {engine_service_name(0x49F780), Route::kBouncyAi},
      {vcall_service_name(0x4013B0), Route::kDie},
  };
  return by_name;
}

class ScriptArena final : public plankrun::runtime::ServiceHost {
 public:
  ScriptArena() : scratch_(kScratchSize), kit(window.memory, services) {
    window.memory.scratch_start = kScratch;
    window.memory.scratch_size = kScratchSize;
    window.memory.scratch_host = scratch_.data();
    services.host = this;
  }

  // A scripted baddy whose script is `script`, laid 4-aligned to end where
  // guest memory ends; the first player and the camera word are set.
  void lay(const std::uint8_t* script, std::size_t size) {
    window.clear();
    std::memset(scratch_.data(), 0, scratch_.size());
    const auto at = static_cast<std::uint32_t>((Window::kEnd - size) & ~3u);
    window.put(at, script, size);
    const std::uint32_t slots[10] = {0x4030B0, 0, 0x4013B0, 0x4031A0, 0, 0, 0, 0x403410, 0x403400, 0x402BB0};
    for (std::uint32_t i = 0; i < 10; ++i) window.put_u32(kClass + 4 * i, slots[i]);
    const std::uint32_t platform_slots[10] = {0x49F340, 0, 0x4013B0, 0x49FEF0, 0, 0, 0x4A0360, 0x4A07E0, 0x4A1060, 0x4A1270};
    for (std::uint32_t i = 0; i < 10; ++i) window.put_u32(kPlatformClass + 4 * i, platform_slots[i]);
    window.put_u32(kObject, kClass);
    window.put_u32(kObject + 0x17C, at);
    const std::uint8_t running = 1;
    window.put(kObject + 0x16C, &running, 1);
    // A platform as its trigger node makes it: a timed platform at speed 32.
    window.put_u32(kPlatform, kPlatformClass);
    window.put_u32(kPlatform + 0x17C, at);
    window.put(kPlatform + 0x16C, &running, 1);
    const std::uint8_t platform_flags[2] = {0x11, 0x01};
    window.put(kPlatform + 0x04, platform_flags, 2);
    const std::uint8_t speed[2] = {32, 0};
    window.put(kPlatform + 0x1A0, speed, 2);
    for (std::uint32_t word : {0x1D0u, 0x204u, 0x208u}) window.put_u32(kPlatform + word, 0xFFFFFFFF);
    window.put_u32(kObject + 0x1E8, 0xFFFFFFFF);
    window.put_u32(kObject + 0x1EC, 0xFFFFFFFF);
    for (std::uint32_t skater_word : {0x56A960u, 0x56A858u, 0x55FA38u}) window.put_u32(skater_word, kSkater);
    window.put_u32(0x56A93C, 0x10000);  // the frame step: long waits end in a few frames
  }

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "rnd") return args.at(0) / 2;
    const auto route = routes().find(name);
    if (route == routes().end()) return 0;
    auto& k = kit;
    switch (route->second) {
      case Route::kRunStream: k.trg_run_script_stream(args.at(0), args.at(1)); return 0;
      case Route::kSkipBlock: k.skip_conditional_block(args.at(0)); return 0;
      case Route::kBaseCommand: return k.base_script_command(args.at(0), args.at(1));
      case Route::kObjectCommand: return k.script_object_command(args.at(0), args.at(1));
      case Route::kFieldWordThunk: return k.apply_script_field_word_thunk(args.at(0), args.at(1));
      case Route::kBaseField: k.base_script_field(args.at(0), args.at(1)); return 0;
      case Route::kBaseVariable: return k.base_script_variable(args.at(0), args.at(1));
      case Route::kPlatformCommand: return k.platform_script_command(args.at(0), args.at(1));
      case Route::kPlatformField: k.platform_script_field(args.at(0), args.at(1)); return 0;
      case Route::kPlatformVariable: return k.platform_script_variable(args.at(0), args.at(1));
      case Route::kPlatformPhysics: k.platform_do_physics(args.at(0)); return 0;
      case Route::kBouncyAi: k.platform_bouncy_ai(args.at(0)); return 0;
      case Route::kDie: k.baddy_die(args.at(0)); return 0;
    }
    return 0;
  }

  using Window = plankrun::fuzz::GuestWindow<0x500000, 0x400000>;  // the retail globals up
  Window window;
  plankrun::runtime::RetailServices services;

 private:
  std::vector<std::byte> scratch_;

 public:
  plankrun::runtime::worldkit::WorldKit kit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static ScriptArena arena;
  arena.lay(data, size);
  for (const std::uint32_t object : {kObject, kPlatform}) {
    for (int frame = 0; frame < kFrames; ++frame) {
      try {
        if (object == kObject) {
          arena.kit.script_object_update(object);
        } else {
          arena.kit.platform_update(object);
        }
      } catch (const plankrun::runtime::RetailFailure& failure) {
        FUZZ_REQUIRE(std::strlen(failure.what()) > 0);
        break;
      } catch (const plankrun::runtime::MemoryFault&) {
        break;  // a script may name any guest address
      }
      FUZZ_REQUIRE(arena.kit.script_variable_depth == 0);
    }
    FUZZ_REQUIRE(arena.kit.script_variable_depth == 0);
    FUZZ_REQUIRE(arena.kit.script_run_depth == 0);
    // The platform's steps leave the core maths as they found them.
    FUZZ_REQUIRE(!arena.kit.core.computes_in_place);
  }
  return 0;
}
