// The trick-script interpreter: the byte code of a trick in the loaded trick
// data, run from the skater's script position once a frame until a command
// ends the frame (end of frame, end of script, a retry or a wait). The
// position lives in the skater record and is read again before every
// command, so a callee that starts another script (a bail) is followed.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/trick_history.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kTrickDataBase;
using globals::kFrameStep;
using globals::kSfxPlay;
namespace rec = guest::skater;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;

// The assertion stamp's file name of the interpreter's retail checks.
const std::string kScriptFile = "trickscript";

// Catches a script whose jumps form a loop without an end of frame or a wait in it, which would
// otherwise never give control back.
constexpr std::uint64_t kCommandLimit = 1000000;  // commands a call may run without ending the frame
constexpr std::uint64_t kTextLimit = 0x10000;     // bytes a script text may take before its NUL
constexpr std::int32_t kEndFrame = 10001;         // a frame operand naming the animation's end frame

// Retail routines the opcodes call by address.
constexpr std::uint32_t kRequestStart = 0x4903F0;
constexpr std::uint32_t kRequestFull = 0x490480;
constexpr std::uint32_t kBail = 0x4904D0;
constexpr std::uint32_t kStateTransition = 0x4900B0;
constexpr std::uint32_t kVibrate = 0x48FFC0;
constexpr std::uint32_t kBoardOn = 0x46C630;
constexpr std::uint32_t kBoardOff = 0x46C5F0;
constexpr std::uint32_t kBloodSplat = 0x46DD20;
constexpr std::uint32_t kCompleteRailGap = 0x490C70;
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kLand = 0x48F8F0;
constexpr std::uint32_t kAdvancePointTimer = 0x48F720;
// Unlike the routines above, this one is called on the skater's dust record and not on the skater;
// the random routine below gets no object, only its argument.
constexpr std::uint32_t kDustReset = 0x431260;
constexpr std::uint32_t kRnd = 0x4C9340;

// Retail texts.
constexpr std::uint32_t kFacingSignText = 0x541708;
constexpr std::uint32_t kNestedCallText = 0x54168C;
constexpr std::uint32_t kReturnWithoutCallText = 0x54166C;
constexpr std::uint32_t kBadMotorText = 0x5416E4;
constexpr std::uint32_t kBadLevelText = 0x5416C0;
constexpr std::uint32_t kLipSoundText = 0x5416A0;
constexpr std::uint32_t kUnknownOpcodeLog = 0x541650;
constexpr std::uint32_t kUnknownOpcodeText = 0x541620;

// Script words of the skater record that only the opcodes use.
constexpr std::uint32_t kFrameSpanStart = 0xFA;     // i16
constexpr std::uint32_t kFrameSpanEnd = 0xFC;       // i16
constexpr std::uint32_t kFrameSpanTime = 0xFE;      // i16
constexpr std::uint32_t kStartFrame = 0x114;        // i16
constexpr std::uint32_t kLogWord = 0x29EC;
// These two words must keep the offsets that start_pending_trick writes, since the held test
// depends on them.
constexpr std::uint32_t kStartedCode = 0x2A0C;
constexpr std::uint32_t kStartedFrame = 0x2A10;
// Opcodes 36 to 40 test the first five words. The sixth lies at 0x2BE8 + 20 = 0x2BFC and has its
// own name and its own opcode, 65.
constexpr std::uint32_t kBranchWords = 0x2BE8;      // six words; the last the ledge side
constexpr std::uint32_t kLedgeSide = 0x2BFC;
constexpr std::uint32_t kLedgeSideFlag = 0x2C04;
constexpr std::uint32_t kWord46 = 0x2C10;
// Three parallel arrays, 12 bytes apart, with one word per slot in each.
constexpr std::uint32_t kSlotValues = 0x2C94;       // three i32
constexpr std::uint32_t kSlotTimers = 0x2CA0;       // three i32
constexpr std::uint32_t kSlotExtras = 0x2CAC;       // three i32
// The slots of opcode 43, unrelated to history::kSlots; code that walks the button history has to
// use the qualified name.
constexpr std::int32_t kSlots = 3;
constexpr std::uint32_t kAnimationSetChoice = 0x2DD8;
constexpr std::uint32_t kGroundTrickPoints = 0x2F00;
constexpr std::uint32_t kWord49 = 0x2F2C;
constexpr std::uint32_t kGrindContact = 0x2EA8;     // i32[3]
constexpr std::uint32_t kFacingSign = 0x2ED8;
constexpr std::uint32_t kTerrain = 0x30B0;
constexpr std::uint32_t kLandingBonus = 0x3078;
constexpr std::uint32_t kWord78 = 0x31F8;

// Shared scratch memory, overwritten at each use: nothing may be expected to survive there from
// one command to the next.
constexpr std::uint32_t kTurnAngles = 0x7FF04A00;   // scratch: three s16 angles
constexpr std::uint32_t kTurnMatrix = 0x7FF04A10;   // scratch: the turn's matrix
constexpr std::uint32_t kSideways = 0x7FF04A30;     // scratch: the sideways unit vector

// The value next runs the following command within the same call; end returns to the caller, and
// the script resumes at the stored position on the next call.
enum class Flow { next, end };

// One call of the interpreter on one skater.
class ScriptRun {
 public:
  // The base of the trick data is read once here, so every jump and script address of this run
  // counts from the same base.
  ScriptRun(SkaterKit& kit, std::uint32_t skater)
      : kit_(kit), f_(kit.bridge.memory, skater), skater_(skater),
        base_(views::global_word(kit.bridge.memory, kTrickDataBase)) {}

  void run() {
    for (std::uint64_t commands = 0;; ++commands) {
      // The counter covers one call only, so a script may wait over any number of frames without
      // coming near the limit.
      if (commands == kCommandLimit + 1) {
        throw RetailFailure("TrickScript_Execute: the script did not return to the frame loop");
      }
      if (command(read_byte()) == Flow::end) return;
    }
  }

 private:
  // Operand readers: the position in the record moves past what they read.
  std::uint32_t pc() const { return f_.u32(rec::kScriptPc); }
  // Const because it changes the skater record and no member; the run itself holds no position.
  void set_pc(std::uint32_t position) const { f_.set32(rec::kScriptPc, position); }
  std::uint32_t read_byte() const {
    const std::uint32_t at = pc();
    set_pc(at + 1);
    return views::byte_at(memory(), at);
  }
  // Operands are signed 16-bit values, so the bytes FF FF read as -1. Offsets are read this way
  // too and can point in front of the base.
  std::int32_t read_word() const {
    const std::uint32_t at = pc();
    set_pc(at + 2);
    return static_cast<std::int16_t>(views::half_at(memory(), at));
  }
  // Leaves the position behind the terminating NUL, on the next opcode. An empty text still takes
  // one byte.
  void skip_text() const {
    std::uint32_t at = pc();
    BoundedLoop bound("TrickScript_Execute", "a script text", kTextLimit);
    while (views::byte_at(memory(), at) != 0) {
      bound.step();
      ++at;
    }
    set_pc(at + 1);
  }
  // Targets count from the start of the trick data, not from the current command, so scripts can
  // jump into each other.
  void jump(std::int32_t target) const { set_pc(base_ + static_cast<std::uint32_t>(target)); }
  // A wait or a retry: the position goes back to the opcode.
  Flow back(std::uint32_t bytes) const {
    // The count must cover everything read so far: 3 for an opcode with one word operand, 1 for a
    // bare opcode. Any other number would resume in the middle of a command.
    set_pc(pc() - bytes);
    return Flow::end;
  }

  flat_memory::RetailMemory& memory() const { return kit_.bridge.memory; }
  // The skater is passed as the object of the call, so the word list holds only the remaining
  // arguments.
  void call(std::uint32_t address, std::vector<std::uint32_t> words = {}) const {
    kit_.thiscall(address, skater_, std::move(words));
  }
  void play(std::int32_t sound, std::int32_t volume, std::int32_t third) const {
    kit_.bridge.engine(kSfxPlay, {static_cast<std::uint32_t>(sound), static_cast<std::uint32_t>(volume),
                                  static_cast<std::uint32_t>(third)});
  }
  void check(std::uint32_t line, bool holds, std::uint32_t text) const {
    assertion_point(kit_.bridge, line, kScriptFile, holds, text);
  }

  // The frame-not-reached test for a resolved frame.
  bool before(std::int32_t resolved) const {
    // Multiplying both sides by the step makes one comparison serve both directions. Forward,
    // frame 3 is before 5; with step -1, frame 20 is before 5 because -20 < -5. A finished
    // animation is never before a frame, so waits cannot hang on it.
    const std::int32_t step = f_.i8(rec::kAnimationStep);
    return step * f_.i16(rec::kAnimationFrame) < step * static_cast<std::int16_t>(resolved) &&
           f_.u8(rec::kAnimationDone) == 0;
  }
  // True as long as no release of the starting button has been recorded after the trick's starting
  // press.
  bool held() const { return kit_.trick_history_clear(skater_) == 1; }
  void set_velocity(std::int32_t x, std::int32_t y, std::int32_t z) const {
    f_.set32(rec::kVelocity + 0, x);
    f_.set32(rec::kVelocity + 4, y);
    f_.set32(rec::kVelocity + 8, z);
  }
  std::int32_t state() const { return f_.i32(rec::kPhysicsState); }

  Flow command(std::uint32_t opcode);
  // The full stop of a script: both script flags go off and the landed word is set. Opcode 32
  // clears only the active word and lets the commands go on.
  Flow end_script() const {
    f_.set32(rec::kScriptActive, 0u);
    f_.set32(rec::kScriptRunning, 0u);
    f_.set32(rec::kScriptLanded, 1u);
    return Flow::end;
  }
  Flow unknown() const {
    kit_.bridge.log_line(kUnknownOpcodeLog);
    check(1331, false, kUnknownOpcodeText);
    f_.set32(rec::kScriptActive, 0u);
    return Flow::next;
  }

  SkaterKit& kit_;
  SkaterFields f_;
  std::uint32_t skater_;
  std::uint32_t base_;
};

// Runs one command whose opcode has already been read. Each case has to read all its operands,
// also when it does not jump, because the next opcode is found only by the position they leave
// behind. Operands are read into locals first where their order matters, since C++ does not fix
// the order in which call arguments are evaluated.
Flow ScriptRun::command(std::uint32_t opcode) {
  switch (opcode) {
    case 1:  // set animation
      // Only the id and the frame are stored here; the animation is requested by opcode 2, which
      // reads this id.
      f_.set16(rec::kAnimationId, static_cast<std::uint32_t>(read_word()));
      f_.set16(rec::kAnimationFrame, 0);
      return Flow::next;
    case 2:  // start animation
      call(kRequestStart, {f_.u16(rec::kAnimationId), 216});
      return Flow::next;
    case 3: {  // reverse animation
      // Start and end change places and the step changes sign: 0 to 30 with step 1 becomes 30 to 0
      // with step -1. The old start is saved first because its field is overwritten before it is
      // needed. The done flag is cleared so that waits work again for the way back.
      const std::int32_t start = f_.i16(kStartFrame);
      f_.set8(rec::kAnimationStep, static_cast<std::uint32_t>(-f_.i8(rec::kAnimationStep)));
      f_.set16(kStartFrame, static_cast<std::uint32_t>(f_.i8(rec::kAnimationEnd)));
      f_.set8(rec::kAnimationEnd, static_cast<std::uint32_t>(start));
      f_.set8(rec::kAnimationDone, 0);
      return Flow::next;
    }
    case 7:  // end of script
      return end_script();
    case 9: {  // step frame, clamped between the start and end frames
      const std::int32_t step = f_.i8(rec::kAnimationStep);
      const std::int32_t w = read_word();
      // The distance is multiplied by the step, so a positive operand always moves in the playing
      // direction.
      f_.set16(rec::kAnimationFrame, static_cast<std::uint32_t>(f_.i16(rec::kAnimationFrame) + w * step));
      std::int32_t frame = f_.i16(rec::kAnimationFrame);
      const std::int32_t start = f_.i16(kStartFrame);
      const std::int32_t end = f_.i8(rec::kAnimationEnd);
      // The bounds swap roles in reverse. Forward from 0 to 30, frame 28 plus 5 stops at 30;
      // backward from 30 to 0, frame 3 minus 5 stops at 0.
      if (step >= 1) {
        frame = std::min(std::max(frame, start), end);
      } else {
        frame = std::max(std::min(frame, start), end);
      }
      f_.set16(rec::kAnimationFrame, static_cast<std::uint32_t>(frame));
      return Flow::next;
    }
    case 10:  // set trick points
      f_.set16(rec::kTrickValue, static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 11:  // set trick name
      // The name is kept as the address of the text inside the script data, not as a copy, so it
      // is valid only while that data stays loaded.
      f_.set32(rec::kTrickName, pc());
      skip_text();
      return Flow::next;
    case 12: {  // apply the trick's gap
      std::uint32_t flag = 1;
      // State 4 goes straight to the gap with flag 1. Elsewhere the take-off routine runs first if
      // word 3064 is still zero, and the flag then tells whether the manual word is set.
      if (state() != 4) {
        if (f_.u32(rec::kWord3064) == 0) call(kTakeOff);
        flag = f_.u32(rec::kManual) != 0 ? 1 : 0;
      }
      call(kApplyGap, {f_.u32(rec::kTrickName), static_cast<std::uint32_t>(f_.i16(rec::kTrickValue)), flag, 0xFFFFFFFF});
      f_.set32(rec::kTakeOffTrick, 1u);
      return Flow::next;
    }
    case 13:  // wait for frame
      // The whole command is read again on the next call, so a relative frame is resolved afresh
      // each time.
      if (before(kit_.trick_resolve_frame(skater_, read_word()))) return back(3);
      return Flow::next;
    case 14:
      f_.set16(rec::kPhysicsHold, static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 15: {  // set velocity
      // Whole units become Q12 values, so 5 is stored as 20480. The shift is done unsigned because
      // the operands may be negative.
      const std::int32_t x = read_word(), y = read_word(), z = read_word();
      set_velocity(static_cast<std::int32_t>(static_cast<std::uint32_t>(x) << 12),
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(y) << 12),
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(z) << 12));
      return Flow::next;
    }
    case 16:  // wait for frame while the button is held
      // Ends on whichever comes first, the frame or the release; a later held test has to tell
      // which it was.
      if (before(kit_.trick_resolve_frame(skater_, read_word())) && held()) return back(3);
      return Flow::next;
    case 17: {  // points while the button is held
      const std::int32_t points = read_word();
      // The release is tested before the points are given, so the frame that sees the release adds
      // none. While held, the command pays once per call and repeats.
      if (!held()) return Flow::next;
      call(kAdvancePointTimer, {static_cast<std::uint32_t>(points)});
      return back(3);
    }
    case 18: {
      const std::int32_t target = read_word();
      if (held()) jump(target);
      return Flow::next;
    }
    case 19:
      f_.set8(rec::kPlaybackMode, 2);
      return Flow::next;
    case 20:
      f_.set8(rec::kPlaybackMode, 0);
      return Flow::next;
    case 21:
      jump(read_word());
      return Flow::next;
    case 22:  // end of frame
      // The position is already past this opcode, so the next call goes on with the command after
      // it.
      return Flow::end;
    case 23: {  // timed hold points
      const std::int32_t w1 = read_word(), w2 = read_word();
      const std::int32_t v = f_.i32(rec::kPointTimer) >> 12;
      // The fixed part is scaled by the frame step, where 256 means unchanged, unless fine steps
      // are on and it is used as it is. With w1 = 100, w2 = 5, a timer of 20 whole units and a
      // step of 256, the result is 5 * 20 * 20 / 1000 + 100 = 102.
      const std::int32_t paced =
          framepacing::pacing().fine_steps ? w1 : wrap_mul(w1, views::global_int(memory(), kFrameStep)) >> 8;
      call(kAdvancePointTimer, {static_cast<std::uint32_t>(wrap_add(wrap_mul(wrap_mul(w2, v), v) / 1000, paced))});
      return Flow::next;
    }
    case 24: {  // frame span
      const std::int32_t resolved = kit_.trick_resolve_frame(skater_, read_word());
      // The span runs from the current frame to the resolved one. Its start time is a 16-bit
      // field, so it holds only the low half of the frame counter.
      f_.set16(kFrameSpanStart, f_.u16(rec::kAnimationFrame));
      f_.set16(kFrameSpanEnd, static_cast<std::uint32_t>(resolved));
      f_.set16(kFrameSpanTime, views::global_word(memory(), history::kFrameCounter));
      f_.set8(rec::kPlaybackMode, 3);
      return Flow::next;
    }
    case 25:
      // Stores an address for later and does not jump; opcode 42 does the same for the take-off
      // script.
      f_.set32(rec::kExitScript, base_ + static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 26:  // wait while grinding
      // There is no operand, so going back one byte is enough to meet this opcode again.
      if (f_.u32(rec::kPositionWriteHold) != 0) return back(1);
      return Flow::next;
    case 27: {
      const std::int32_t sign = read_word();
      f_.set32(kFacingSign, sign);
      check(508, sign == 1 || sign == -1, kFacingSignText);
      return Flow::next;
    }
    case 28:
      f_.set8(rec::kPlaybackMode, 4);
      return Flow::next;
    case 29:  // animation speed: w = 30 gives 0x10000
      // The result is w / 60 in a scale where 0x20000 is one. Up to w = 16383 the shift stays
      // within a positive 32-bit value.
      f_.set32(rec::kPlaybackSpeed, static_cast<std::int32_t>(static_cast<std::uint32_t>(read_word()) << 17) / 60);
      return Flow::next;
    case 30:
      call(kBail, {0, 0});
      return Flow::next;
    case 31:
      f_.set32(kLogWord, read_word());
      return Flow::next;
    case 32:
      f_.set32(rec::kScriptActive, 0u);
      return Flow::next;
    case 33: {  // turn about the vertical axis
      const std::int32_t angle = read_word();
      views::set_half_at(memory(), kTurnAngles + 0, 0);
      // The mask wraps the angle into one turn of 4096 units, so -1024 becomes 3072, the same
      // quarter turn.
      views::set_half_at(memory(), kTurnAngles + 2, static_cast<std::uint32_t>(angle) & 0xFFF);
      views::set_half_at(memory(), kTurnAngles + 4, 0);
      kit_.math.rotation_from_angles(kTurnAngles, kTurnMatrix);
      kit_.multiply_columns(f_.at(rec::kRotationMatrix), kTurnMatrix, f_.at(rec::kRotationMatrix));
      // The direction vectors are derived from the matrix, so this has to follow the
      // multiplication; otherwise they would still show the heading before the turn.
      kit_.fru_from_rotation_matrix(skater_);
      return Flow::next;
    }
    case 34:
      f_.set32(rec::kClassWord, f_.u32(rec::kClassWord) ^ rec::kMirrorBit);
      return Flow::next;
    case 35:
      f_.set32(kGroundTrickPoints, read_word());
      return Flow::next;
    case 36: case 37: case 38: case 39: case 40: {
      const std::int32_t target = read_word();
      // The opcode picks the word: 38 tests the third one, at 0x2BE8 + 8.
      if (f_.u32(kBranchWords + 4 * (opcode - 36)) != 0) jump(target);
      return Flow::next;
    }
    case 41:
      f_.set32(rec::kGrindVariant, read_word());
      return Flow::next;
    case 42:
      f_.set32(rec::kTakeOffScript, base_ + static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 43: {  // set slot i
      const std::int32_t i = read_word(), v = read_word(), c = read_word();
      // A slot outside the three stops the script before anything is written.
      if (i < 0 || i >= kSlots) {
        throw RetailFailure("TrickScript_Execute: set slot " + std::to_string(i) + " is outside the three slots");
      }
      const std::uint32_t slot = 4 * static_cast<std::uint32_t>(i);
      f_.set32(kSlotTimers + slot, v);
      f_.set32(kSlotValues + slot, c);
      // A value of 0 empties the slot. Its timer is cleared even if the script gave one, so that
      // opcode 44 does not wait for an empty slot.
      if (c == 0) {
        f_.set32(kSlotTimers + slot, 0u);
        f_.set32(kSlotExtras + slot, 0u);
      }
      return Flow::next;
    }
    case 44:  // wait for the slots
      // All three timers have to be zero. Nothing in the interpreter counts them down, so the
      // command just looks again on the next call.
      if (f_.u32(kSlotTimers) != 0 || f_.u32(kSlotTimers + 4) != 0 || f_.u32(kSlotTimers + 8) != 0) return back(1);
      return Flow::next;
    case 45: {
      const std::int32_t window = read_word();
      // Only the size of the window counts: -20 and 20 store the same value.
      f_.set32(rec::kTrickWindow, window < 0 ? -window : window);
      return Flow::next;
    }
    case 46:
      f_.set32(kWord46, read_word());
      return Flow::next;
    case 47: {
      const std::int32_t target = read_word();
      if (state() == 1 || state() == 2) jump(target);
      return Flow::next;
    }
    case 48:
      call(kBloodSplat, {0, 250});
      return Flow::next;
    case 49: {  // stop and board on
      f_.set32(rec::kBailFlag, 0u);
      f_.set32(kWord46, 0u);
      f_.set32(kWord49, 4u);
      const std::uint32_t pad = f_.u32(rec::kPadRecord);
      // The longer request needs both the set choice and a nonzero pad byte. Otherwise the choice
      // is dropped as well, so later tests of that word see 0.
      if (f_.u32(kAnimationSetChoice) != 0 && views::byte_at(memory(), pad + 16) != 0) {
        call(kRequestFull, {8, 0, 26, 19, 948});
      } else {
        f_.set32(kAnimationSetChoice, 0u);
        call(kRequestStart, {0, 953});
      }
      // The velocity and the bail flag are cleared after the animation request, so they end at 0
      // whatever the requested routine leaves in them.
      f_.set32(rec::kVelocity + 8, 0u);
      f_.set32(rec::kVelocity + 4, 0u);
      f_.set32(rec::kBailFlag, 0u);
      f_.set32(rec::kVelocity + 0, 0u);
      call(kBoardOn);
      return Flow::next;
    }
    case 50:
      call(kBoardOn);
      return Flow::next;
    case 51:
      call(kBoardOff);
      return Flow::next;
    case 52: {
      const std::int32_t target = read_word();
      if (f_.u32(kLedgeSideFlag) != 0) jump(target);
      // Cleared whether or not the jump was taken, so one setting of the flag answers one test.
      f_.set32(kLedgeSideFlag, 0u);
      return Flow::next;
    }
    case 53:
      f_.set32(rec::kPendingMirrorFlip, 1u);
      return Flow::next;
    case 54:
      play(read_word(), 8192, 0);
      return Flow::next;
    case 55: {
      // Opcodes 54, 55 and 56 play a sound with one, two or three operands; the shorter forms fill
      // in volume 8192 and a third argument of 0.
      const std::int32_t sound = read_word(), volume = read_word();
      play(sound, volume, 0);
      return Flow::next;
    }
    case 56: {
      const std::int32_t sound = read_word(), volume = read_word(), third = read_word();
      play(sound, volume, third);
      return Flow::next;
    }
    case 57: {  // random jump among n targets
      const std::int32_t n = read_word();
      const std::uint32_t k = kit_.bridge.engine_value(kRnd, {static_cast<std::uint32_t>(n)});
      // Skips the k targets in front of the chosen one. For n = 3 and k = 2 the position moves 4
      // bytes and the third target is read. The targets behind it need no skipping, because the
      // jump replaces the position.
      set_pc(pc() + 2 * k);
      jump(read_word());
      return Flow::next;
    }
    case 58: {
      const std::int32_t target = read_word();
      // Compares the stance byte with bit 1 of the class word and jumps when they differ.
      if (f_.u8(rec::kNaturalStance) != ((f_.u32(rec::kClassWord) >> 1) & 1)) jump(target);
      return Flow::next;
    }
    case 59:
      f_.set32(rec::kScriptTurnLock, 1u);
      return Flow::next;
    case 60:
      f_.set32(rec::kScriptTurnLock, 0u);
      return Flow::next;
    case 61: {  // call: one level of return address
      const std::int32_t target = read_word();
      check(1092, f_.u32(rec::kScriptReturn) == 0, kNestedCallText);
      // Saved after the target has been read, so it names the command behind the call. There is a
      // single return word, which is why a nested call is checked for first.
      f_.set32(rec::kScriptReturn, pc());
      jump(target);
      return Flow::next;
    }
    case 62:  // return
      check(1104, f_.u32(rec::kScriptReturn) != 0, kReturnWithoutCallText);
      // Without a call to return to, the script ends as at its end.
      if (f_.u32(rec::kScriptReturn) == 0) return end_script();
      set_pc(f_.u32(rec::kScriptReturn));
      // Cleared so that the next call passes its check and a second return is recognised as having
      // no call.
      f_.set32(rec::kScriptReturn, 0u);
      return Flow::next;
    case 63:
      f_.set16(rec::kLandingBailKind, static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 64:
      f_.set16(rec::kBailKind, static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 65: {
      const std::int32_t target = read_word();
      if (f_.u32(kLedgeSide) != 0) jump(target);
      return Flow::next;
    }
    case 66: {  // push sideways along the unit right vector on the ground plane
      const std::int32_t distance = read_word();
      views::set_word_at(memory(), kSideways + 0, f_.u32(rec::kRight + 0));
      // Dropping the vertical part before normalizing gives the push its full length on the ground
      // plane even when the skater is tilted.
      views::set_word_at(memory(), kSideways + 4, 0);
      views::set_word_at(memory(), kSideways + 8, f_.u32(rec::kRight + 8));
      kit_.normalize_fixed12(kSideways);
      for (std::uint32_t i = 0; i < 3; ++i) {
        const std::int32_t unit = views::int_at(memory(), kSideways + 4 * i);
        // The unit vector is in Q12, so a distance of 10 along an axis adds 10 * 4096 = 40960,
        // which is 10 whole units of position.
        f_.set32(rec::kPosition + 4 * i, wrap_add(f_.i32(rec::kPosition + 4 * i), wrap_mul(distance, unit)));
      }
      return Flow::next;
    }
    case 67: {
      const std::int32_t target = read_word();
      if ((f_.u8(rec::kClassWord) & rec::kMirrorBit) != 0) jump(target);
      return Flow::next;
    }
    case 68:
      f_.set16(rec::kGravityPercent, static_cast<std::uint32_t>(read_word()));
      return Flow::next;
    case 69: {  // vibrate
      const std::int32_t w1 = read_word(), w2 = read_word(), w3 = read_word();
      // The cast folds two tests into one: a negative operand turns into a huge unsigned number
      // and fails the upper bound.
      check(935, static_cast<std::uint32_t>(w2) <= 1, kBadMotorText);
      check(936, static_cast<std::uint32_t>(w3) <= 255, kBadLevelText);
      call(kVibrate, {static_cast<std::uint32_t>(w1 < 0 ? -w1 : w1), static_cast<std::uint32_t>(w2),
                      static_cast<std::uint32_t>(w3)});
      return Flow::next;
    }
    case 70:
      kit_.thiscall(kDustReset, f_.at(rec::kDust), {f_.u32(kTerrain), 1});
      return Flow::next;
    case 71: {  // jump if faster than a whole-unit speed
      const std::int32_t limit = read_word(), target = read_word();
      const std::int32_t d = kit_.math.dot_q12(f_.at(rec::kVelocity), f_.at(rec::kVelocity));
      // The root of a Q12 number has to be multiplied by 64, the root of 4096, to be Q12 again. A
      // speed of 100 units has d = 40960000, whose root is 6400; 6400 * 64 >> 12 gives 100. The
      // fraction is dropped, so 100.9 does not exceed a limit of 100.
      const std::int32_t speed = d <= 0 ? 0 : (64 * mathkit::q12::floor_sqrt(d)) >> 12;
      if (speed > limit) jump(target);
      return Flow::next;
    }
    case 72: {
      const std::int32_t frame = read_word(), target = read_word();
      // The reverse of the frame wait: it jumps once the frame is reached or the animation is
      // done, and goes straight on otherwise.
      if (!before(kit_.trick_resolve_frame(skater_, frame))) jump(target);
      return Flow::next;
    }
    case 73: {  // place at the handplant
      f_.set32(rec::kPointTimerLimit, read_word());
      f_.set32(rec::kPointTimer, 0u);
      // The vertical speed is turned round and the rest is dropped. The old value is read before
      // set_velocity writes anything.
      set_velocity(0, static_cast<std::int32_t>(0u - f_.u32(rec::kVelocity + 4)), 0);
      f_.set32(rec::kPositionWriteHold, 0u);
      f_.set32(rec::kPhysicsState, 8u);
      for (std::uint32_t i = 0; i < 3; ++i) {
        // Places the skater 30 units from the contact point along the up vector; in Q12 a full
        // component adds 30 * 4096 = 122880.
        f_.set32(rec::kPosition + 4 * i, wrap_add(f_.i32(kGrindContact + 4 * i), wrap_mul(30, f_.i32(rec::kUp + 4 * i))));
      }
      call(kCompleteRailGap);
      f_.set32(rec::kTrickWord2C74, 0u);
      f_.set32(rec::kScriptActive, 0u);
      return Flow::next;
    }
    case 74: {  // leave the handplant
      // The ledge side decides whether the skater lands, through transition 0 and the landing
      // call, or goes into transition 1 without it. The upward speed below is set for both.
      if (f_.u32(kLedgeSide) != 0) {
        f_.set32(rec::kLaunchFlag, 0u);
        call(kStateTransition, {0, 620});
        f_.set32(rec::kTakeOffTrick, 1u);
        call(kLand);
      } else {
        f_.set32(rec::kTakeOffTrick, 1u);
        call(kStateTransition, {1, 629});
      }
      const std::int32_t v = f_.i32(rec::kPointTimer) >> 12;
      // The upward speed is one and a half times the whole units on the timer plus 40, as 0x28000
      // is 40 * 4096. A timer of 20 gives 30 + 40 = 70 units. It is written after the transition,
      // so that value is the one that stays.
      f_.set32(rec::kVelocity + 4, wrap_add(wrap_mul(wrap_mul(3, v) / 2, 4096), 0x28000));
      return Flow::next;
    }
    case 75: {
      const std::int32_t target = read_word();
      // In Q12, -2048 is minus one half, so a slight backward drift does not yet count as moving
      // backwards.
      if (kit_.math.dot_q12(f_.at(rec::kForward), f_.at(rec::kVelocity)) < -2048) jump(target);
      return Flow::next;
    }
    case 76: {
      // The state operand is a single byte, which makes this command four bytes long instead of
      // five.
      const std::uint32_t wanted = read_byte();
      const std::int32_t target = read_word();
      if (f_.u32(rec::kPhysicsState) == wanted) jump(target);
      return Flow::next;
    }
    case 77:
      f_.set32(rec::kPendingHalfTurn, 1u);
      return Flow::next;
    case 78: {
      const std::int32_t target = read_word();
      if (f_.u32(kWord78) != 0) {
        // Used up by the jump: opcode 85 has to set the word again before this can jump a second
        // time.
        f_.set32(kWord78, 0u);
        jump(target);
      }
      return Flow::next;
    }
    case 79: {  // the lip sound of the rail type
      std::int32_t sounds[4];
      // All four sounds are read before the type is looked at, so the position is past the
      // operands whichever one plays.
      for (std::int32_t& sound : sounds) sound = read_word();
      const std::uint32_t type = f_.u32(rec::kRailSurface);
      // The type is unsigned, so this one test also catches negative values before they index the
      // array.
      if (type > 3) throw RetailFailure("TrickScript_Execute: TRICK_LIPSND index out of range (retail reads its stack)");
      play(sounds[type], 8192, 0);
      if (f_.u32(kLogWord) != 0) kit_.bridge.log_line(kLipSoundText);
      return Flow::next;
    }
    case 80:
      skip_text();
      return Flow::next;
    case 81: case 88:  // the trick database's cost and flag words
      // The operand has no effect on the running script, but it must be stepped over to reach the
      // next opcode.
      read_word();
      return Flow::next;
    case 82:
      f_.set32(rec::kManual, read_byte());
      // A skater who has spun keeps the landing bonus; without any spin it is reset when the
      // manual word is set.
      if (f_.u32(rec::kSpinCount) == 0) f_.set32(kLandingBonus, 0u);
      return Flow::next;
    case 83: {
      const std::int32_t target = read_word();
      if (f_.u32(rec::kManualArgument) != 0) jump(target);
      return Flow::next;
    }
    case 84:
      f_.set32(rec::kManualHold, read_word());
      return Flow::next;
    case 85:
      f_.set32(kWord78, read_byte());
      return Flow::next;
    case 86:  // the ground exit animation
      if (f_.u32(kAnimationSetChoice) != 0) {
        call(kRequestFull, {8, 19, 26, 19, 1295});
      } else {
        call(kRequestStart, {0, 1299});
      }
      return Flow::next;
    case 87:
      f_.set32(rec::kFlipHold, 1u);
      return Flow::next;
    case 89:
      f_.set8(rec::kScriptByte3210, read_byte());
      return Flow::next;
    default:
      return unknown();
  }
}

}  // namespace

// 0x4BE450 TrickScript_Execute
void SkaterKit::trick_script_execute(std::uint32_t skater) { ScriptRun(*this, skater).run(); }

// Walks the history back from the newest record; a release of the started
// trick's code recorded after its frame means the button was let go.
std::uint32_t SkaterKit::trick_history_clear(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t index = f.u32(history::kWriteIndex);
  const std::uint32_t code = f.u32(kStartedCode);
  const std::uint32_t started = f.u32(kStartedFrame);
  // Starts one behind the write index and stops before coming round to it, so the slot about to be
  // overwritten is not looked at.
  for (std::uint32_t back = 1; back < history::kSlots; ++back) {
    const std::uint32_t record = history::record_address(skater, index - back);
    // The frame test is strict: a release in the very frame of the starting press does not count,
    // nor does one left over from an earlier press.
    if (views::byte_at(memory, record) == code && views::byte_at(memory, record + 1) == 0 &&
        views::word_at(memory, record + 4) > started) {
      return 0;
    }
  }
  return 1;
}

// Turns a script's frame operand into an animation frame. The end marker gives the end frame,
// other values from 0 up are cut to the last frame, and negative values count back from the end
// against the playing direction.
std::int32_t SkaterKit::trick_resolve_frame(std::uint32_t skater, std::int32_t frame) {
  const SkaterFields f(bridge.memory, skater);
  const std::int32_t end = f.i8(rec::kAnimationEnd);
  if (frame == kEndFrame) return end;
  const std::int32_t last = static_cast<std::int32_t>(f.u8(rec::kFrameCount)) - 1;
  if (frame >= 0) return std::min(frame, last);
  // Forward with end 30, -5 gives 25, and anything before the start is cut to 0. In reverse the
  // end is the low frame, so with end 0 the same operand gives 0 + 5 = 5, limited by the last
  // frame.
  if (f.i8(rec::kAnimationStep) > 0) return std::max(end + frame, 0);
  return std::min(end - frame, last);
}

}  // namespace plankrun::runtime::skaterkit
