// RenderKit's compressed animations: the channel stream decoder over guest
// memory and the current pose of an animated object. Plain poses are read in
// place (or tweened); a compressed animation is decoded whole into the
// object's cache on its first use and on every change of animation, and a
// frame's pose is then built from the cached channels, bone by bone from the
// root.

#include <algorithm>
#include <string>

#include "runtime/bridge/guest_access.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/renderkit/animated_layout.h"
#include "runtime/renderkit/channel_stream.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace animated;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

constexpr char kGetPose[] = "Animation_GetDecompressedPose";

constexpr std::uint32_t kNullObject = 0x52802C, kNoTable = 0x528010, kIndexPast = 0x527FF4;
constexpr std::uint32_t kEmptyAnimation = 0x527FC8, kTimePast = 0x527FAC, kOtherTag = 0x527FA0;
constexpr std::uint32_t kCountsDiffer = 0x527F74, kNoHierarchy = 0x527F4C, kOrderPresent = 0x527F24;
constexpr std::uint32_t kSecondRoot = 0x527F04, kNoRoot = 0x527EE8, kTooManyChildren = 0x527ECC;

constexpr std::uint32_t kAngles = 0x7FF01640;  // three i16
// One bone's channels for one frame are six i16, 12 bytes: three rotation angles, then three
// translation components.
constexpr std::uint32_t kChannelsPerBone = 6, kChannelBytes = 12;
constexpr std::uint32_t kCacheHeap = 1, kOrderHeap = 0;
constexpr std::uint16_t kUnreached = 0xFFFF;   // a bone-order entry the walk did not reach

// The stream's bytes through a guest access (direct or checked).
template <typename Access>
struct GuestSource {
  // Offsets given to byte() count from base, so the decoder works from 0 and its result can be
  // added to the stream's address.
  Access guest;
  std::uint32_t base;
  std::uint8_t byte(std::uint32_t offset) const { return guest.template read<std::uint8_t>(base + offset); }
};

}  // namespace

// 0x4305F0 Animation_DecompressStream
std::uint32_t RenderKit::anim_decompress_stream(std::uint32_t stream, std::uint32_t out, std::uint32_t stride,
                                                std::int32_t count) {
  // The stride counts i16 values, not bytes. Value i lands at out + i * step, so one channel can
  // be written as a column through interleaved frames.
  const std::uint32_t step = 2 * stride;
  return guest::with_access(bridge.memory, [stream, out, step, count](auto guest) {
    GuestSource<decltype(guest)> source{guest, stream};
    auto sink = [guest, out, step](std::int32_t index, std::int16_t value) {
      guest.write(out + static_cast<std::uint32_t>(index) * step, value);
    };
    // The decoder's result is added to the start address; anim_pose takes the sum as the start of
    // the next channel's stream, so channels have to be decoded in the order they are stored.
    return stream + channels::decode(source, sink, count);
  });
}

// 0x430920 Animation_GetDecompressedPose
std::uint32_t RenderKit::anim_pose(std::uint32_t object) {
  // Returns the guest address of a block of 24-byte bone transforms: inside the animation data for
  // a plain pose, the tween buffer for an interpolated one, or the start of the object's own cache
  // for a compressed one.
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  if (object == 0) services.assert_failed(kNullObject);
  const std::uint32_t region = regions::record(guest::read_scalar<std::uint8_t>(memory, object + kRegion));
  const std::uint32_t table = fields::u32_at(memory, region + kAnimationTable);
  // The part count of the model is the word just before its model table.
  const std::uint32_t parts = fields::u32_at(memory, fields::u32_at(memory, region + regions::kModelTable) - 4);
  const std::uint32_t table_parts = fields::u32_at(memory, fields::u32_at(memory, region + kPartTable) + 8);

  if (table == 0) services.assert_failed(kNoTable);
  const std::uint32_t animations = fields::u32_at(memory, table);
  const std::uint32_t index = fields::u16_at(memory, object + kAnimation);
  if (index >= animations) services.assert_failed(kIndexPast);
  const std::uint32_t frames = fields::u32_at(memory, entry_word(table, index));
  if (frames == 0) services.assert_failed(kEmptyAnimation);
  const std::int32_t time = fields::i16_at(memory, object + kTime);
  // The unsigned comparison covers both ends: a time of -1 becomes 0xFFFFFFFF, which no frame
  // count exceeds.
  if (frames <= static_cast<std::uint32_t>(time)) services.assert_failed(kTimePast);
  const std::uint32_t data = table + fields::u32_at(memory, entry_offset(table, index));

  const std::uint32_t tag = fields::u32_at(memory, table - kTagBefore);
  if (tag == kPlainPoses) {
    // A word of 0x10000 or more has its key step field set, so the pose is interpolated. The
    // address returned is the same for every object, so a caller must use the pose before another
    // one is tweened.
    if (frames >= 0x10000) {
      interpolate_animation_pose(object);
      return kTweenBuffer;
    }
    // Plain frames lie one after another, each with one transform per part: with 20 parts, frame 3
    // starts 3 * 20 * 24 = 1440 bytes into the data.
    return data + table_parts * static_cast<std::uint32_t>(time) * kBoneSize;
  }
  if (tag != kCompressed) {
    services.assert_failed(kOtherTag);
    return 0;
  }
  // From here one count sizes the cache and indexes both the hierarchy and the streams, so the
  // model and the animation must agree on it.
  if (parts != table_parts) services.assert_failed(kCountsDiffer);
  const std::uint32_t p = parts;

  std::uint32_t cache = fields::u32_at(memory, object + kCache);
  const bool first_use = cache == 0;
  if (first_use) {
    // The cache is allocated once per object, so it is sized for the longest animation in the
    // table; a later change of animation decodes into the same block.
    std::uint32_t longest = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(animations); ++i) {
      longest = std::max(longest, fields::u32_at(memory, entry_word(table, static_cast<std::uint32_t>(i))));
    }
    // The two extra 12-byte rows per bone make room for the 24-byte transforms ahead of the
    // channels. With 20 bones and 50 frames that is 20 * 52 * 12 = 12480 bytes, the first 480 of
    // them transforms. The 64-bit product lets the check below see a size past 32 bits.
    const std::uint64_t size = std::uint64_t{p} * (std::uint64_t{longest} + 2) * kChannelBytes;
    if (size > 0xFFFFFFFFu) {
      throw RetailFailure("an animation cache of " + std::to_string(size) + " bytes is past the guest heap in " +
                          kGetPose);
    }
    cache = alloc(static_cast<std::uint32_t>(size), kCacheHeap);
    if (cache == 0) throw RetailFailure(std::string("no memory for the animation cache in ") + kGetPose);
    guest::write_scalar(memory, object + kCache, cache);

    const std::uint32_t hierarchy = fields::u32_at(memory, region + kHierarchy);
    if (hierarchy == 0) services.assert_failed(kNoHierarchy);
    if (fields::u32_at(memory, object + kBoneOrder) != 0) services.assert_failed(kOrderPresent);
    const std::uint32_t order = alloc(2 * p, kOrderHeap);
    if (order == 0) throw RetailFailure(std::string("no memory for the bone order in ") + kGetPose);
    guest::write_scalar(memory, object + kBoneOrder, order);

    const auto parent = [&](std::uint32_t bone) { return fields::u16_at(memory, hierarchy + 2 * bone); };
    std::int32_t root = -1;
    guest::write_scalar(memory, object + kRoot, std::int16_t{-1});
    for (std::uint32_t i = 0; i < p; ++i) {
      // The root is the bone that names itself as its parent.
      if (parent(i) != i) continue;
      if (root != -1) services.assert_failed(kSecondRoot);
      root = static_cast<std::int32_t>(i);
      guest::write_scalar(memory, object + kRoot, static_cast<std::int16_t>(i));
    }
    if (root == -1) services.assert_failed(kNoRoot);

    // Breadth first from the root, children in increasing bone index. The
    // walk ends when it has read every entry it wrote; it never writes past
    // the P entries, and entries it did not reach name no bone.
    const auto root16 = static_cast<std::uint16_t>(root);
    guest::write_scalar(memory, order, root16);
    // Counts the bones still to be placed after the root, and so the free entries of the order
    // block.
    std::int32_t remaining = static_cast<std::int32_t>(p) - 1;
    std::uint32_t read = 0, written = 1;
    while (remaining > 0 && read < written) {
      const std::uint32_t bone = fields::u16_at(memory, order + 2 * read);
      for (std::uint32_t j = 0; j < p; ++j) {
        // The root is its own parent, so without the first test it would be queued again as its
        // own child. With parents 1, 1, 1, 0 the root is bone 1, its children 0 and 2 follow, then
        // bone 3 under bone 0: the order is 1, 0, 2, 3.
        if (j == root16 || parent(j) != bone) continue;
        if (--remaining < 0) {
          services.assert_failed(kTooManyChildren);
          continue;
        }
        guest::write_scalar(memory, order + 2 * written++, static_cast<std::uint16_t>(j));
      }
      ++read;
    }
    // The marker lets the pose loop below skip these entries through its k >= p test.
    for (std::uint32_t e = written; e < p; ++e) guest::write_scalar(memory, order + 2 * e, kUnreached);
  }

  const std::uint32_t channels = cache + p * kBoneSize;
  // On first use nothing has been decoded yet, so the cached animation byte cannot be relied on
  // even if it equals the index.
  const bool decode = first_use || index != guest::read_scalar<std::uint8_t>(memory, object + kCachedAnimation);
  if (decode) {
    std::uint32_t stream = data;
    for (std::uint32_t b = 0; b < p; ++b) {
      for (std::uint32_t c = 0; c < kChannelsPerBone; ++c) {
        // Each stream holds one channel for all frames, while the cache keeps whole frames
        // together. With 20 bones the stride is 120 values, 240 bytes: channel 4 of bone 3 at
        // frame 2 goes to 36 + 8 + 480 = 524 bytes into the channels.
        stream = anim_decompress_stream(stream, channels + b * kChannelBytes + 2 * c, p * kChannelsPerBone,
                                        static_cast<std::int32_t>(frames));
      }
    }
    guest::write_scalar(memory, object + kCachedAnimation, static_cast<std::uint8_t>(index));
  }
  const auto cached_frame = static_cast<std::int8_t>(guest::read_scalar<std::uint8_t>(memory, object + kCachedFrame));
  // After a decode the transforms still belong to the previous animation, so they are rebuilt even
  // when the frame number is unchanged.
  if (!decode && time == cached_frame) return cache;

  // The frame's pose: absolute angles per bone; a bone's translation is its
  // channels turned by its parent's rotation, plus the parent's translation.
  const std::uint32_t frame = cache + static_cast<std::uint32_t>(time + 2) * p * kChannelBytes;
  const std::uint32_t order = fields::u32_at(memory, object + kBoneOrder);
  const std::uint32_t hierarchy = fields::u32_at(memory, region + kHierarchy);
  const auto bone_at = [&](std::uint32_t bone) { return cache + kBoneSize * bone; };
  // Turns the bone's three angles into the rotation part of its transform; the translation is left
  // to the caller. The angle buffer is shared, so each call overwrites the last bone's angles.
  const auto rotation = [&](std::uint32_t bone) {
    memory.copy(kAngles, frame + kChannelBytes * bone, 6);
    geometry.math.rotation_from_angles(kAngles, bone_at(bone));
  };
  const auto root = static_cast<std::uint16_t>(fields::u16_at(memory, object + kRoot));
  // A root of -1 reads as 0xFFFF here and is skipped. The root has no parent to turn or shift it,
  // so its translation channels are copied unchanged.
  if (root < p) {
    rotation(root);
    memory.copy(bone_at(root) + kBoneTranslation, frame + kChannelBytes * root + 6, 6);
  }
  const Gte registers(memory);
  // Entry 0 is the root, already built. Parents come before their children in this order, so the
  // parent transform read below is finished.
  for (std::uint32_t e = 1; e < p; ++e) {
    const std::uint32_t k = fields::u16_at(memory, order + 2 * e);
    if (k >= p) continue;  // not reached from the root
    const std::uint32_t parent = fields::u16_at(memory, hierarchy + 2 * k);
    rotation(k);
    memory.copy(registers.at(Gte::kVec0), frame + kChannelBytes * k + 6, 6);
    m3d::detail::load_matrix_register(memory, Gte::kRotation, bone_at(parent));
    // Multiplies the parent's rotation by the translation vector; both registers must be loaded
    // first, and the result is read back from the IR registers.
    geometry.math.mvmva(1, 0);
    for (std::uint32_t a = 0; a < 3; ++a) {
      const std::uint32_t t = kBoneTranslation + 2 * a;
      // The sum keeps its low 16 bits: 20000 + 15000 is stored as -30536.
      guest::write_scalar(memory, bone_at(k) + t,
                          static_cast<std::int16_t>(registers.ir(a) + fields::i16_at(memory, bone_at(parent) + t)));
    }
  }
  // Recorded only once all transforms are written, since a later call with the same animation and
  // frame returns them without rebuilding.
  guest::write_scalar(memory, object + kCachedFrame, static_cast<std::uint8_t>(time));
  // The transforms sit at the start of the cache, so the next pose built for this object replaces
  // them.
  return cache;
}

}  // namespace plankrun::runtime::renderkit
