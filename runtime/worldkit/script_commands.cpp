// The base command set of the object scripts, which every scripted class
// inherits: labels and jumps, yields and waits, arithmetic on fields through
// a scratch copy of the destination's words, conditional blocks, the
// object's model, animation, visibility and death, sounds and sparks, node
// signals and pulses, career flags and collectibles, fades and shakes.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/baddy_object_view.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/object_script.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using guest::RuntimeBaddyObjectView;
using namespace baddy;
using namespace script;

// Retail routines.
constexpr std::uint32_t kSkipBlock = 0x4014A0;            // TRG_SkipConditionalBlock
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;   // TRG_DecodeNodePosition
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;         // TRG_GetNodeLinks
constexpr std::uint32_t kSendSignalToNodes = 0x4C5B60;    // TRG_SendSignalToNodes
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;   // TRG_ExecuteCommandList
constexpr std::uint32_t kSendSignalToNode = 0x4C5B30;     // SendSignalToNode
constexpr std::uint32_t kSendPulse = 0x4C58B0;            // TRG_SendPulse
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;         // Video_Playing
constexpr std::uint32_t kFindTrickConfig = 0x416050;      // TrickConfig_FindByCharacter
constexpr std::uint32_t kGotGoalType = 0x414650;          // Career_GotGoalType
constexpr std::uint32_t kCollectibleCounted = 0x48D8A0;   // Panel_CollectibleCounted
constexpr std::uint32_t kSelectRegion = 0x47FE30;         // Object_SelectNamedPsxRegion
constexpr std::uint32_t kAnimationCycle = 0x480890;       // Animation_Cycle
constexpr std::uint32_t kAnimationStart = 0x480730;       // Animation_Start
constexpr std::uint32_t kPlayX = 0x4AD620;                // SFX_PlayX
constexpr std::uint32_t kPlayPositional = 0x4AD7D0;       // Audio_PlayPositionalSound
constexpr std::uint32_t kNothing2 = 0x4ADC50;             // SFX_Nothing2
constexpr std::uint32_t kNothing1 = 0x4ADC30;             // SFX_Nothing1
constexpr std::uint32_t kSparkTrajectory = 0x406070;      // Bit_SetSparkTrajectory
constexpr std::uint32_t kSparkCone = 0x406090;            // Bit_SetSparkTrajectoryCone
constexpr std::uint32_t kSparkSize = 0x406160;            // Bit_SetSparkSize
constexpr std::uint32_t kSparkRgb = 0x4061C0;             // Bit_SetSparkRGB
constexpr std::uint32_t kSparkFadeRgb = 0x4061E0;         // Bit_SetSparkFadeRGB
constexpr std::uint32_t kMemGetFree = 0x46F2C0;           // Mem_GetFree
constexpr std::uint32_t kBitNew = 0x403D30;               // CBit_New
constexpr std::uint32_t kSparkConstruct = 0x406200;       // CSpark_Construct
constexpr std::uint32_t kApplyShake = 0x40BD40;           // Camera_ApplyShake
constexpr std::uint32_t kFadeStart = 0x449810;            // Fade_Start
constexpr std::uint32_t kPowerupCreate = 0x4A8E50;        // Powerup_CreateFromTrigger
constexpr std::uint32_t kPowerupSetFields = 0x4A8260;     // Powerup_SetFields

// Guest words.
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kCareerMode = 1;
constexpr std::uint32_t kPlayerOne = 0x56A858;
constexpr std::uint32_t kPlayerTwo = 0x56A85C;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kReplayCareerFlags = 0x56A838;
constexpr std::uint32_t kBitCount = 0x55F72C;
constexpr std::uint32_t kEffectsWord = 0x5244CC;
constexpr std::uint32_t kCameraWord = 0x55FA38;
constexpr std::uint32_t kWaterLevelFirst = 0x533F90;
constexpr std::uint32_t kWaterLevelSecond = 0x533F94;
constexpr std::uint32_t kLevelWord = 0x568684;
constexpr std::uint32_t kTickCounter = 0x56E320;

// Record fields of other classes.
constexpr std::uint32_t kSkaterCharacter = 0x2CC0;
constexpr std::uint32_t kSkaterCamera = 0x29B0;
constexpr std::uint32_t kCareerFlags = 0x26;   // byte per level
constexpr std::uint32_t kGoalWords = 0x0C;     // i16 per level
constexpr std::uint32_t kScriptNodeType = 1000;
constexpr std::uint32_t kNodeScriptStart = 6;
constexpr std::uint32_t kTimedFlag = 0x100;    // flag word bit of a platform's timed wait

// Retail assertion and log texts.
constexpr std::uint32_t kLabelIndexText = 0x524380;
constexpr std::uint32_t kUnsetLabelText = 0x524360;
constexpr std::uint32_t kSetLabelIndexText = 0x524398;
constexpr std::uint32_t kNotScriptNodeText = 0x5243B8;
constexpr std::uint32_t kNotVariableText = 0x524324;
constexpr std::uint32_t kCareerFlagText = 0x52434C;
constexpr std::uint32_t kGoalBitText = 0x524338;
constexpr std::uint32_t kPositionModeText = 0x524290;
constexpr std::uint32_t kCommand42A3Text = 0x524248;
constexpr std::uint32_t kCommand450AText = 0x52420C;
constexpr std::uint32_t kUnknownCommandText = 0x524230;
constexpr std::uint32_t kLog4293 = 0x5242F4;
constexpr std::uint32_t kLog4294 = 0x5242D0;
constexpr std::uint32_t kLog4299 = 0x5242A4;
constexpr std::uint32_t kLog429D = 0x524260;

constexpr std::uint64_t kLabelScanLimit = std::uint64_t{1} << 20;

constexpr std::int32_t s16(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
constexpr std::uint32_t sign_extend(std::uint32_t value) { return static_cast<std::uint32_t>(s16(value)); }


}  // namespace

namespace {

// The script commands that need more than a line, on the kit they run in.
class ScriptCommands {
 public:
  ScriptCommands(WorldKit& kit, std::uint32_t object)
      : kit(kit), memory(kit.bridge.memory), object(object), view(kit.bridge.memory, object) {}

  std::uint32_t cursor() const { return word_at(memory, object + kCursor); }
  void set_cursor(std::uint32_t at) { view.set_field_17c(at); }
  std::uint32_t position() const { return object + record::kPosition; }

  // Ends the script: after an assertion that left it nowhere sound to go.
  std::uint32_t stop() {
    view.set_field_16c(0);
    return 0;
  }

  // 0x4101 and 0x4102: the label, or the script stops after the assertion.
  std::uint32_t jump(std::uint32_t first_line, std::uint32_t result) {
    const std::uint32_t n = kit.script_raw(object);
    kit.baddy_stamp(first_line);
    if (n >= kLabelCount) {
      kit.bridge.services.assert_failed(kLabelIndexText);
      return stop();
    }
    kit.baddy_stamp(first_line + 1);
    const std::uint32_t label = word_at(memory, object + kLabels + 4 * n);
    if (label == 0) {
      kit.bridge.services.assert_failed(kUnsetLabelText);
      return stop();
    }
    set_cursor(label);
    return result;
  }

  void set_label(std::uint32_t n, std::uint32_t line) {
    kit.baddy_stamp(line);
    if (n >= kLabelCount) {
      kit.bridge.services.assert_failed(kSetLabelIndexText);
      return;
    }
    set_word_at(memory, object + kLabels + 4 * n, cursor());
  }

  // 0x4105: a label for every 0x4104 before the end word; the cursor stays.
  std::uint32_t scan_labels() {
    const std::uint32_t saved = cursor();
    BoundedLoop loop("TRG_ExecuteBaddyScriptOpcode", "the label scan", kLabelScanLimit);
    for (;;) {
      loop.step();
      if (half_at(memory, cursor()) == kEndOfScript) break;
      if (kit.script_raw(object) == 0x4104) set_label(kit.script_raw(object), 935);
    }
    set_cursor(saved);
    return 1;
  }

  // 0x4106: on to the script of a script node.
  std::uint32_t jump_to_node() {
    const std::uint32_t n = kit.script_value(object) & 0xFFFF;
    const std::uint32_t node = word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * n);
    kit.baddy_stamp(910);
    if (half_at(memory, node) != kScriptNodeType) {
      kit.bridge.services.assert_failed(kNotScriptNodeText);
      return stop();
    }
    clear_scratch_position();
    set_cursor(kit.bridge.engine_value(kDecodeNodePosition, {kScratchPosition, n}) + kNodeScriptStart);
    return 1;
  }

  void clear_scratch_position() {
    for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, kScratchPosition + i, 0);
  }

  // 0x4110 and 0x4111: the destination variable read, changed by the source
  // and written back through the field operation from a scratch copy of the
  // destination's words.
  std::uint32_t arithmetic(bool add) {
    const std::uint32_t destination = kit.script_raw(object);
    kit.baddy_stamp(1061);
    if ((destination & kVariableBit) == 0) kit.bridge.services.assert_failed(kNotVariableText);
    const std::uint32_t operands = cursor();
    const std::uint32_t current = kit.script_variable(object, destination);
    std::uint32_t out = kScratchScript;
    for (std::uint32_t at = operands; at < cursor(); at += 2, out += 2) {
      if (out == kScratchScriptEnd) throw RetailFailure("script arithmetic destination has too many operand words");
      set_half_at(memory, out, half_at(memory, at));
    }
    const std::int32_t source = s16(kit.script_value(object));
    const std::uint32_t result = add ? current + static_cast<std::uint32_t>(source)
                                     : current - static_cast<std::uint32_t>(source);
    set_half_at(memory, out, result & 0xFFFF);
    const std::uint32_t after = cursor();
    set_cursor(kScratchScript);
    kit.bridge.engine(class_entry(memory, object, kFieldEntry), {object, destination},
                      guest_bytes(memory, kScratchScript, out + 2));
    set_cursor(after);
    return 1;
  }

  // The openers: past the block's closing word when the test fails.
  std::uint32_t block(bool holds) {
    if (!holds) kit.thiscall(kSkipBlock, object);
    return 1;
  }

  std::uint32_t compare(int relation) {
    const std::int32_t a = s16(kit.script_value(object));
    const std::int32_t b = s16(kit.script_value(object));
    return block(relation > 0 ? a > b : relation < 0 ? a < b : a == b);
  }

  bool replay_playing() { return kit.bridge.engine_value(kVideoPlaying) != 0; }

  // The first player's character record (0 when it has none).
  std::uint32_t character_record() {
    const std::uint32_t skater = global_word(memory, kPlayerOne);
    return kit.bridge.engine_value(kFindTrickConfig, {word_at(memory, skater + kSkaterCharacter)});
  }

  // 0x4121: a career flag of the current level set (career mode only).
  std::uint32_t set_career_flag() {
    const std::uint32_t k = kit.script_raw(object);
    if (global_word(memory, kGameMode) != kCareerMode) return 1;
    kit.baddy_stamp(992);
    if (k > 7) kit.bridge.services.assert_failed(kCareerFlagText);
    if (replay_playing()) return 1;
    const std::uint32_t record = character_record();
    if (record == 0) return 1;  // no character record to mark
    const std::uint32_t at = record + kCareerFlags + global_word(memory, kLevel);
    set_byte_at(memory, at, byte_at(memory, at) | ((1u << (k & 31)) & 0xFF));
    return 1;
  }

  // 0x4122: a block that runs when a career flag of the current level is set.
  std::uint32_t career_flag_block() {
    const std::uint32_t k = kit.script_raw(object);
    kit.baddy_stamp(1009);
    if (k > 7) kit.bridge.services.assert_failed(kCareerFlagText);
    std::uint32_t flags = 0;
    if (replay_playing()) {
      flags = byte_at(memory, kReplayCareerFlags);
    } else if (const std::uint32_t record = character_record(); record != 0) {
      flags = byte_at(memory, record + kCareerFlags + global_word(memory, kLevel));
    }
    return block(((flags >> (k & 31)) & 1) != 0);
  }

  // 0x4123: a block that runs when a goal bit of the current level is set.
  std::uint32_t goal_block() {
    const std::uint32_t k = kit.script_raw(object);
    kit.baddy_stamp(1040);
    if (k > 10) kit.bridge.services.assert_failed(kGoalBitText);
    std::int32_t goals = 0;
    if (const std::uint32_t record = character_record(); record != 0) {
      goals = core::views::short_at(memory, record + kGoalWords + 2 * global_word(memory, kLevel));
    }
    return block(((static_cast<std::uint32_t>(goals) >> (k & 31)) & 1) != 0);
  }

  // 0x4292: a burst of n sparks at the object while the bit pool has room.
  std::uint32_t spark_burst() {
    const std::uint32_t n = kit.script_raw(object);
    if (global_word(memory, kBitCount) > 249) return 1;
    auto& bridge = kit.bridge;
    bridge.engine(kSparkTrajectory, {object + record::kAngles});
    set_half_at(memory, kScratchShort, 0x200);
    set_half_at(memory, kScratchShort + 2, 0x1000);
    set_half_at(memory, kScratchShort + 4, 0);
    bridge.engine(kSparkCone, {kScratchShort}, guest_bytes(memory, kScratchShort, kScratchShort + 6));
    bridge.engine(kSparkSize, {1});
    bridge.engine(kSparkRgb, {128, 128, 128});
    bridge.engine(kSparkFadeRgb, {4, 4, 4});
    set_global_word(memory, kEffectsWord, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
      kit.script_step();
      if (bridge.engine_value(kMemGetFree, {1}) < 10001) continue;
      const std::uint32_t bit = bridge.engine_value(kBitNew, {0x50});
      if (bit != 0) kit.thiscall(kSparkConstruct, bit, {position(), 32, 0x2000, 32});
    }
    set_global_word(memory, kEffectsWord, 1);
    return 1;
  }

  // 0x4298: the player cameras shaken from the object.
  std::uint32_t shake() {
    const std::uint32_t w = kit.script_value(object) & 0xFFFF;
    if (global_word(memory, kCameraWord) == 0) return 1;
    const std::uint32_t kind = w == 0 ? 2 : w == 1 ? 1 : 0;
    for (std::uint32_t player : {kPlayerOne, kPlayerTwo}) {
      const std::uint32_t skater = global_word(memory, player);
      if (skater != 0) kit.thiscall(kApplyShake, word_at(memory, skater + kSkaterCamera), {position(), kind});
    }
    return 1;
  }

  // 0x429A and 0x42A6: a position in the scratch words, then the mode's words.
  std::uint32_t position_mode() {
    const std::uint32_t k = kit.script_raw(object);
    if (k == 2) {
      kit.script_operand(object);
      set_cursor(cursor() + 4);
    } else if (k > 2) {
      kit.baddy_stamp(676);
      kit.bridge.services.assert_failed(kPositionModeText);
    }
    return 1;
  }

  std::uint32_t node_position() {
    const std::uint32_t n = kit.script_value(object) & 0xFFFF;
    clear_scratch_position();
    kit.bridge.engine(kDecodeNodePosition, {kScratchPosition, n});
    return position_mode();
  }

  std::uint32_t own_position() {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      set_word_at(memory, kScratchPosition + i, word_at(memory, position() + i));
    }
    return position_mode();
  }

  // 0x429C: a screen fade from a block of five words.
  std::uint32_t fade() {
    const std::uint32_t at = cursor();
    std::uint32_t w[5];
    for (std::uint32_t i = 0; i < 5; ++i) w[i] = half_at(memory, at + 2 * i);
    kit.bridge.engine(kFadeStart, {w[0] & 0xFF, w[1] & 0xFF, w[2] & 0xFF, w[3], 0, w[4]});
    set_cursor(at + 10);
    return 1;
  }

  // 0x429E: the water level of the target skater (both, without one) at the object.
  std::uint32_t water_level() {
    const std::uint32_t y = view.field_c();
    const std::uint32_t target = view.field_1d8();
    if (target == 0) {
      set_global_word(memory, kWaterLevelFirst, y);
      set_global_word(memory, kWaterLevelSecond, y);
    } else {
      set_global_word(memory, target == global_word(memory, kSkaterList) ? kWaterLevelFirst : kWaterLevelSecond, y);
    }
    return 1;
  }

  // 0x42A0: a power-up made at the object.
  std::uint32_t powerup() {
    const std::uint32_t kind = kit.script_value(object);
    const std::uint32_t b = kit.script_raw(object);
    const std::uint32_t c = kit.script_raw(object);
    const std::uint32_t d = kit.script_raw(object);
    const std::uint32_t made = kit.bridge.engine_value(kPowerupCreate, {kind, position(), b, c, 0xFFFFFFFF});
    if (made != 0) kit.thiscall(kPowerupSetFields, made, {d * 4096, 5});
    return 1;
  }

  std::uint32_t node_links() { return kit.bridge.engine_value(kGetNodeLinks, {kit.script_value(object) & 0xFFFF}); }

  // 0x42C0: a collectible counted in career mode, outside replays, until the goal is got.
  std::uint32_t collectible() {
    kit.script_raw(object);  // the routine takes no word
    if (global_word(memory, kGameMode) != kCareerMode) return 1;
    if (kit.bridge.engine_value(kGotGoalType, {4}) != 0 || replay_playing()) return 1;
    kit.bridge.engine(kCollectibleCounted);
    return 1;
  }

  // 0x4280: a wait in frames (whole ticks for a timed platform).
  std::uint32_t wait() {
    const std::int32_t n = s16(kit.script_value(object));
    if ((half_at(memory, object + record::kFlags) & kTimedFlag) != 0) {
      view.set_field_1c0(static_cast<std::uint32_t>(n));
      view.set_field_1dc(0);
      view.set_field_1e0(global_word(memory, kTickCounter));
    } else {
      view.set_field_1c0(static_cast<std::uint32_t>(n) * 4096);
    }
    return 0;
  }

  WorldKit& kit;
  flat_memory::RetailMemory& memory;
  std::uint32_t object;
  RuntimeBaddyObjectView view;
};

}  // namespace

// 0x4015E0 TRG_ExecuteBaddyScriptOpcode: 1 to go on, 0 to end the run for this frame.
std::uint32_t WorldKit::base_script_command(std::uint32_t object, std::uint32_t word) {
  ScriptCommands c(*this, object);
  auto& memory = bridge.memory;
  switch (word) {
    case 0x4101: return c.jump(946, 1);
    case 0x4102: return c.jump(955, 0);
    case 0x4104: c.set_label(script_raw(object), 922); return 1;
    case 0x4105: return c.scan_labels();
    case 0x4106: return c.jump_to_node();
    case 0x4107: return 0;
    case 0x4110: return c.arithmetic(true);
    case 0x4111: return c.arithmetic(false);
    case 0x4112: return c.compare(1);
    case 0x4113: return c.compare(-1);
    case 0x4114: return c.compare(0);
    case 0x4115: {
      const std::uint32_t mask = script_raw(object);
      return c.block((c.view.field_178() & mask) == mask);
    }
    case 0x4116: return c.block((c.view.field_178() & script_raw(object)) == 0);
    case 0x4120: return 1;
    case 0x4121: return c.set_career_flag();
    case 0x4122: return c.career_flag_block();
    case 0x4123: return c.goal_block();
    case 0x4200: thiscall(kSelectRegion, object, {script_string(object)}); return 1;
    case 0x4201: {
      const std::uint32_t a = script_raw(object);
      thiscall(kAnimationCycle, object, {a, script_raw(object)});
      return 1;
    }
    case 0x4202:
      thiscall(kAnimationStart, object, {script_raw(object), 0, 0xFFFFFFFF, 0xFFFFFFFF});
      return 1;
    case 0x4203: set_half_at(memory, object + record::kFlags, half_at(memory, object + record::kFlags) & ~1u); return 1;
    case 0x4204: set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | 0x41); return 1;
    case 0x4205: bridge.virtual_call(object, kSlotDie); return 1;
    case 0x4226:
      for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + kVelocity + i, 0);
      return 1;
    case 0x4227: {
      const std::uint32_t a = script_raw(object);
      if (a == 0) {
        c.view.set_field_178(c.view.field_178() & ~2u);
      } else {
        c.view.set_field_172(a);
        c.view.set_field_173(0);
        c.view.set_field_178(c.view.field_178() | 2u);
      }
      return 1;
    }
    case 0x4240: return c.stop();
    case 0x4280: return c.wait();
    case 0x4281:
      if ((c.view.field_174() & 1) != 0) return 1;
      c.set_cursor(c.cursor() - 2);
      return 0;
    case 0x4290: bridge.engine(kPlayX, {sign_extend(script_raw(object)), 0x2000, 0}); return 1;
    case 0x4291: bridge.engine(kPlayPositional, {sign_extend(script_raw(object)), c.position(), 0}); return 1;
    case 0x4292: return c.spark_burst();
    case 0x4293: script_aligned_word(object); bridge.log_line(kLog4293); return 1;
    case 0x4294: bridge.log_line(kLog4294); return 1;
    case 0x4295: return 1;
    case 0x4296: bridge.engine(kNothing2, {script_raw(object)}); return 1;
    case 0x4297: bridge.engine(kNothing1, {script_raw(object)}); return 1;
    case 0x4298: return c.shake();
    case 0x4299: script_raw(object); bridge.log_line(kLog4299); return 1;
    case 0x429A: return c.node_position();
    case 0x429C: return c.fade();
    case 0x429D: bridge.log_line(kLog429D); return 1;
    case 0x429E: return c.water_level();
    case 0x42A0: return c.powerup();
    case 0x42A2: core::views::set_global_word(memory, kLevelWord, script_raw(object)); return 1;
    case 0x42A3: baddy_stamp(1221); bridge.services.assert_failed(kCommand42A3Text); return 1;
    case 0x42A6: return c.own_position();
    case 0x42B0: script_string(object); return 1;
    case 0x42B1: bridge.engine(kSendSignalToNodes, {c.node_links()}); return 1;
    case 0x42B2: bridge.engine(kExecuteCommandList, {c.node_links()}); return 1;
    case 0x42B3: {
      const std::uint32_t n = script_value(object) & 0xFFFF;
      bridge.engine(kSendSignalToNode, {global_word(memory, kBaddyList), n});
      bridge.engine(kSendSignalToNode, {global_word(memory, kPlatformList), n});
      return 1;
    }
    case 0x42B4: bridge.engine(kSendPulse, {script_value(object) & 0xFFFF}); return 1;
    case 0x42C0: return c.collectible();
    case 0x450A: baddy_stamp(1230); bridge.services.assert_failed(kCommand450AText); return 1;
    default: baddy_stamp(1275); bridge.services.assert_failed(kUnknownCommandText); return 1;
  }
}

}  // namespace plankrun::runtime::worldkit
