// Animated objects: the object record extended by a frame cursor over its
// model's animations, pose buffers and a table that maps its model's parts
// onto another model's. Construction and destruction, starting and stepping
// an animation, the update hooks every awake object runs, the pose update,
// the frame-window test and the model-part order.

#include "runtime/animation/animation_cursor.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/options/frame_count.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace record;

// Player model table: 68-byte records; +0x10 the animation table (u32 count,
// then 8-byte entries whose first byte is the animation's frame count).
constexpr std::uint32_t kPlayerModelTable = 0x56D434;
constexpr std::uint32_t kModelRecordSize = 68;
constexpr std::uint32_t kAnimationTableWord = 0x10;
constexpr std::uint32_t kAnimationEntries = 8;
constexpr std::uint32_t kAnimationEntrySize = 8;

// Clock globals of the engine core.
constexpr std::uint32_t kFrameStep = 0x56865C;       // frame length in 1/256 retail frames
constexpr std::uint32_t kAnimationClock = 0x5685F4;  // retail frames
constexpr std::uint32_t kWholeFrames = 0x56A940;     // whole retail frames this frame completes

// Retail routines reached by address.
constexpr std::uint32_t kObjectFree = 0x47FD60;         // Object_Free
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;       // Video_Playing
constexpr std::uint32_t kReadLinksPacket = 0x464C00;    // M3D_ReadLinksPacket
constexpr std::uint32_t kInterpolatePose = 0x465060;    // M3D_InterpolateAnimationPose
constexpr std::uint32_t kBuildTransform = 0x461BF0;     // M3d_BuildTransform
constexpr std::uint32_t kBuildPose = 0x465300;          // M3D_BuildPose

// Retail assertion texts.
constexpr std::uint32_t kAnimationPastTable = 0x535B88;
constexpr std::uint32_t kPartPastTable = 0x535C04;
constexpr std::uint32_t kIndexPastTable = 0x535BEC;
constexpr std::uint32_t kNoNamesA = 0x535C54;
constexpr std::uint32_t kNoNamesB = 0x535C38;
constexpr std::uint32_t kNoCountA = 0x535C28;
constexpr std::uint32_t kNoCountB = 0x535C18;

constexpr std::uint32_t kStartLine = 567;
constexpr std::uint32_t kLastPart = 18;
constexpr std::uint32_t kPlayedInstead = 46;  // the animation an id past the table plays

std::int16_t s16(std::uint32_t half) { return static_cast<std::int16_t>(half); }
std::int8_t s8(std::uint32_t byte) { return static_cast<std::int8_t>(byte); }

}  // namespace

// 0x480610 Animated_Construct
std::uint32_t WorldKit::animated_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  object_construct(object);
  set_byte_at(memory, object + kFlags, byte_at(memory, object + kFlags) | kAnimatedFlag);
  set_byte_at(memory, object + kFrameCount, 1);
  set_byte_at(memory, object + kDone, 1);
  set_byte_at(memory, object + kFlagByte163, 1);
  set_word_at(memory, object + kClassTable, kAnimatedClass);
  set_word_at(memory, object + kClassWordD8, 0);
  set_word_at(memory, object + kSpeed, 0x10000);
  set_word_at(memory, object + kPartOrderSet, 0);
  return object;
}

// 0x480680 Animated_Destruct
// The freed words keep their values.
void WorldKit::animated_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kClassTable, kAnimatedClass);
  for (std::uint32_t offset : {kPoseBuffer138, kPoseBuffer13C, kPoseBufferEC, kPoseBufferE8}) {
    const std::uint32_t block = word_at(memory, object + offset);
    if (block != 0) mem_delete(block);
  }
  object_destruct(object);
}

// 0x480660 Animated_ScalarDelete
std::uint32_t WorldKit::animated_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  animated_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

// 0x480730 Animation_Start
// Frames of -1 mean the last frame; both ends are then held within the
// animation. An id past the model's table plays animation 46.
void WorldKit::animation_start(std::uint32_t object, std::uint32_t animation, std::int32_t first, std::int32_t last,
                               std::uint32_t other_end) {
  auto& memory = bridge.memory;
  set_half_at(memory, object + kAnimation, animation);
  ob_stamp(kStartLine);
  const std::uint32_t slot = byte_at(memory, object + kModelSlot);
  const std::uint32_t table = word_at(memory, kPlayerModelTable + kModelRecordSize * slot + kAnimationTableWord);
  if (half_at(memory, object + kAnimation) >= word_at(memory, table)) {
    bridge.services.assert_failed(kAnimationPastTable);
    set_half_at(memory, object + kAnimation, kPlayedInstead);
  }
  const std::uint32_t id = half_at(memory, object + kAnimation);
  const std::uint32_t frames = byte_at(memory, table + kAnimationEntries + kAnimationEntrySize * id);
  set_byte_at(memory, object + kFrameCount, frames);
  const auto clamp = [frames](std::int32_t value) {
    if (value == -1) value = static_cast<std::int32_t>(frames) - 1;
    if (value <= 0) value = 0;
    if (static_cast<std::uint32_t>(value) >= frames) value = static_cast<std::int32_t>(frames) - 1;
    return value;
  };
  first = clamp(first);
  last = clamp(last);
  set_byte_at(memory, object + kMode, kRangeMode);
  set_byte_at(memory, object + kEndFrame, static_cast<std::uint32_t>(last));
  const std::int32_t direction = last > first ? 1 : last < first ? -1 : 0;
  set_byte_at(memory, object + kDirection, static_cast<std::uint32_t>(direction));
  set_byte_at(memory, object + kOtherEnd, other_end);
  set_half_at(memory, object + kStartFrame, static_cast<std::uint32_t>(first));
  set_half_at(memory, object + kFrame, static_cast<std::uint32_t>(first));
  set_half_at(memory, object + kFraction, 0);
  // The last frame is compared as the signed byte it is stored as.
  set_byte_at(memory, object + kDone, first == s8(static_cast<std::uint32_t>(last)) ? 1 : 0);
}

// 0x480950 Animation_Advance
// Only the words the step can change go back; the done flag only when its
// truth value changed.
void WorldKit::animation_advance(std::uint32_t object) {
  auto& memory = bridge.memory;
  AnimationCursor cursor;
  cursor.animation = static_cast<std::uint16_t>(half_at(memory, object + kAnimation));
  cursor.frame = s16(half_at(memory, object + kFrame));
  cursor.fraction = static_cast<std::uint16_t>(half_at(memory, object + kFraction));
  cursor.speed = static_cast<std::int32_t>(word_at(memory, object + kSpeed));
  cursor.mode = static_cast<std::uint8_t>(byte_at(memory, object + kMode));
  cursor.direction = s8(byte_at(memory, object + kDirection));
  cursor.end_frame = s8(byte_at(memory, object + kEndFrame));
  cursor.bounce_frame = s8(byte_at(memory, object + kOtherEnd));
  cursor.swing_low = s16(half_at(memory, object + kSwingLow));
  cursor.swing_high = s16(half_at(memory, object + kSwingHigh));
  cursor.swing_start = s16(half_at(memory, object + kSwingStart));
  cursor.frame_count = static_cast<std::uint8_t>(byte_at(memory, object + kFrameCount));
  const bool was_done = byte_at(memory, object + kDone) != 0;
  cursor.done = was_done ? 1 : 0;
  cursor.start_frame = s16(half_at(memory, object + kStartFrame));

  // The end of a range is a retail frame's step: at the high rates it is
  // taken on the sub-ticks that complete a whole frame.
  const bool whole_frame = framepacing::frame_count_step([&] { return global_word(memory, kWholeFrames); }) != 0;
  cursor.advance(static_cast<std::int32_t>(global_word(memory, kFrameStep)),
                 static_cast<std::int32_t>(global_word(memory, kAnimationClock)), whole_frame);

  set_half_at(memory, object + kFrame, static_cast<std::uint16_t>(cursor.frame));
  set_half_at(memory, object + kSwingLow, static_cast<std::uint16_t>(cursor.swing_low));
  set_byte_at(memory, object + kDirection, static_cast<std::uint8_t>(cursor.direction));
  set_byte_at(memory, object + kEndFrame, static_cast<std::uint8_t>(cursor.end_frame));
  set_byte_at(memory, object + kOtherEnd, static_cast<std::uint8_t>(cursor.bounce_frame));
  set_half_at(memory, object + kFraction, cursor.fraction);
  set_half_at(memory, object + kStartFrame, static_cast<std::uint16_t>(cursor.start_frame));
  if ((cursor.done != 0) != was_done) set_byte_at(memory, object + kDone, cursor.done);
}

// 0x480FA0 Animation_InvokeUpdateHooks
// While a replay plays back, the replay drives the frames instead.
void WorldKit::invoke_update_hooks(std::uint32_t object) {
  if ((half_at(bridge.memory, object + kFlags) & kAnimatedFlag) != 0 &&
      (bridge.engine_value(kVideoPlaying) & 0xFF) == 0) {
    animation_advance(object);
  }
  bridge.virtual_call(object, kUpdateHookSlot);
  bridge.virtual_call(object, kAiSlot);
}

// 0x480F50 Animation_UpdatePoseFrame
void WorldKit::update_pose_frame(std::uint32_t object, std::uint32_t links) {
  auto& memory = bridge.memory;
  if (word_at(memory, object + kPoseBuffer13C) == 0) {
    bridge.engine(kReadLinksPacket, {object, links});
    set_word_at(memory, object + kLinksPacket, links);
  }
  bridge.engine(kInterpolatePose, {object});
  if ((half_at(memory, object + kFlags) & kBuildPoseFlag) != 0) {
    bridge.engine(kBuildTransform, {object});
    bridge.engine(kBuildPose, {object});
  }
}

// 0x480C30 CSuper_FrameReached
// Whether the last step's window of the animation holds the frame: [start,
// end] going forward (wrapping when end < start), its outside going back.
std::uint32_t WorldKit::frame_reached(std::uint32_t object, std::uint32_t animation, std::int32_t frame) {
  auto& memory = bridge.memory;
  if (half_at(memory, object + kWindowAnimation) != animation) return 0;
  const bool backward = (byte_at(memory, object + kWindowDirection) & 0x80) != 0;
  return frame_in_window(s16(half_at(memory, object + kWindowStart)), s16(half_at(memory, object + kWindowEnd)),
                         backward, frame)
             ? 1
             : 0;
}

// 0x480CD0 Skater_AssignModelPartOrder
// A part past the 19-entry table is reported and not written (the byte
// would land past the table, and past the end of the smallest animated
// object); an index past it is reported and still stored.
void WorldKit::assign_model_part_order(std::uint32_t object, std::uint32_t part, std::uint32_t index) {
  auto& memory = bridge.memory;
  part &= 0xFF;
  index &= 0xFF;
  if (part > kLastPart) bridge.services.assert_failed(kPartPastTable);
  if (index > kLastPart) bridge.services.assert_failed(kIndexPastTable);
  if (part <= kLastPart) set_byte_at(memory, object + kPartOrder + part, index);
  set_word_at(memory, object + kPartOrderSet, 1);
}

// 0x480D90 Skater_MergeModelParts
// Entry i of the table becomes the index in list A of the name i of list B;
// a name of B that A lacks leaves its entry as it was.
void WorldKit::merge_model_parts(std::uint32_t object, std::uint32_t names_a, std::int32_t count_a,
                                 std::uint32_t names_b, std::int32_t count_b) {
  auto& memory = bridge.memory;
  if (names_a == 0) bridge.services.assert_failed(kNoNamesA);
  if (names_b == 0) bridge.services.assert_failed(kNoNamesB);
  if (count_a == 0) bridge.services.assert_failed(kNoCountA);
  if (count_b == 0) {
    bridge.services.assert_failed(kNoCountB);
    return;
  }
  if (count_a <= 0 || count_b <= 0) return;
  for (std::int32_t i = 0; i < count_b; ++i) {
    const std::uint32_t name_b = word_at(memory, names_b + 4 * static_cast<std::uint32_t>(i));
    for (std::int32_t j = 0; j < count_a; ++j) {
      if (strings_equal(name_b, word_at(memory, names_a + 4 * static_cast<std::uint32_t>(j))) != 0) {
        assign_model_part_order(object, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        break;
      }
    }
  }
}

std::uint32_t WorldKit::strings_equal(std::uint32_t first, std::uint32_t second) {
  auto& memory = bridge.memory;
  // Every byte of the address space at most once: the walk ends even where
  // both texts run on without a NUL.
  for (std::uint64_t i = 0; i <= 0xFFFFFFFFu; ++i) {
    const auto offset = static_cast<std::uint32_t>(i);
    const std::uint32_t a = byte_at(memory, first + offset);
    if (a != byte_at(memory, second + offset)) return 0;
    if (a == 0) return 1;
  }
  return 0;
}

}  // namespace plankrun::runtime::worldkit
