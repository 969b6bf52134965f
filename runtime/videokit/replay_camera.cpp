// The replay camera: from the level's camera points, the nearest one that can
// see where the skater is heading becomes the camera's point, framed or
// zoomed; each call then applies the current point's framing or zoom.

#include <algorithm>
#include <array>
#include <string>

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kLineOfSight = 0x4CA0C0;
constexpr std::uint32_t kCrapDist = 0x4C9620;
constexpr std::uint32_t kDist = 0x4C9590;
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
constexpr std::uint32_t kRnd = 0x4C9340;

// The level's camera points and their camera words.
constexpr std::uint32_t kPointNodes = 0x55FA58;
constexpr std::uint32_t kPointCount = 0x55FAE4;
constexpr std::uint32_t kCameraWords = 0x524CB8;
// The low byte of a camera word is the strength the zooms use. Framed is tested before zoomed and
// fixed zoom before zoom by distance, so the earlier one wins when both bits are set.
constexpr std::uint32_t kFramed = 0x800, kZoomed = 0x400, kFixedZoom = 0x200, kZoomByDistance = 0x100;

// Scratch points.
constexpr std::uint32_t kPredicted = 0x7FF01740;
constexpr std::uint32_t kBestPoint = 0x7FF01750;
constexpr std::uint32_t kSecondPoint = 0x7FF01760;
constexpr std::uint32_t kDecoded = 0x7FF01770;
constexpr std::uint32_t kPointBytes = 12;

// Camera object fields.
constexpr std::uint32_t kCameraPosition = 8;
constexpr std::uint32_t kFollowSkater = 932;
constexpr std::uint32_t kFollowFlag = 940;
constexpr std::uint32_t kLookFlag = 956;
constexpr std::uint32_t kLookAt = 960;
constexpr std::uint32_t kLookSkater = 988;
constexpr std::uint32_t kActiveFlag = 992;
constexpr std::uint32_t kCameraMode = 1284;
constexpr std::uint32_t kFramingWord = 1460;

// The view value and the follow tuning the framings set.
constexpr std::uint32_t kViewRecord = 0x563A38;
constexpr std::uint32_t kViewValue = 12;
constexpr std::uint32_t kFollowTuning = 0x524A40;
constexpr std::uint32_t kZoomNear = 0x563A44, kZoomNearBase = 0x567CA4;
constexpr std::uint32_t kZoomFar = 0x563A3C, kZoomFarBase = 0x567CA8;

// Multiplies the velocity: 20 on an axis puts the predicted point 2200 units further along it.
constexpr std::int32_t kPrediction = 110;
constexpr std::int32_t kBlockedRun = 11;
constexpr std::uint32_t kFarthest = 9000;
constexpr std::uint32_t kDistantPoint = 4001;
constexpr std::uint32_t kSwitchBackTicks = 60;

// The framings of framed points: view value, three follow-tuning words and
// the camera's framing word. Row 3 is not used.
constexpr std::uint32_t kFramingRows = 7;
constexpr std::uint32_t kUnusedRow = 3;
// The second halfword of a point's node data picks the row. Rows 4 to 6 repeat rows 0 to 2 with
// another framing word, except that row 5 has 195 where row 1 has 175.
constexpr std::array<std::array<std::int32_t, 5>, kFramingRows> kFramings{{
    {2410, 245, 215, -70, 0},
    {2930, 175, 50, -17, 0},
    {3410, 290, 150, -108, 0},
    {0, 0, 0, 0, 0},
    {2410, 245, 215, -70, 0x800},
    {2930, 195, 50, -17, 0x800},
    {3410, 290, 150, -108, 0x800},
}};

}  // namespace

// With a host the engine routine gets the two addresses. Without one it gets the 24 bytes of both
// points as text, a first and then b, so both addresses must be readable for 12 bytes.
std::uint32_t VideoKit::point_query(std::uint32_t address, std::uint32_t a, std::uint32_t b) {
  if (bridge.services.host != nullptr) return bridge.engine_value(address, {a, b});
  std::string text;
  for (const std::uint32_t point : {a, b}) {
    for (const std::uint8_t byte : bridge.memory.bytes(point, kPointBytes)) text.push_back(static_cast<char>(byte));
  }
  return bridge.engine_value(address, {}, text);
}

// Leaves the node's position in kDecoded and returns the address where camera_trigger reads the
// point's kind and row. Each call reuses kDecoded, so a position needed later must be copied out
// first.
std::uint32_t VideoKit::decode_node(std::uint32_t node) {
  const std::uint32_t after = bridge.engine_value(kDecodeNodePosition, {kDecoded, node});
  take_filled(kDecoded, kPointBytes, pcplatform::engine_service_name(kDecodeNodePosition));
  return after;
}

// Counts how long the view has been blocked, looks for a better point and switches to it, then
// applies the current point's view. The last step also runs without a switch, so a zoom by
// distance keeps up with the skater.
void VideoKit::camera_trigger(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const std::uint32_t record = record_of(skater);
  const std::uint32_t camera = word_at(memory, skater + sk::kCamera);
  const std::uint32_t position = skater + sk::kPosition;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::uint32_t velocity = word_at(memory, skater + sk::kCameraVelocity + 4 * axis);
    // The sum is unsigned and wraps, which still works for negative speeds: a velocity of -2 adds
    // 0xFFFFFF24, the same as taking away 220.
    set_word_at(memory, kPredicted + 4 * axis, word_at(memory, position + 4 * axis) + kPrediction * velocity);
    set_word_at(memory, kBestPoint + 4 * axis, 0);
    set_word_at(memory, kSecondPoint + 4 * axis, 0);
  }

  if (point_query(kLineOfSight, kPredicted, camera + kCameraPosition) != 0) {
    set_word_at(memory, record + rec::kBlockedChecks, 0);
  } else {
    // Only an unbroken run counts, as one clear view sets the count back to 0. From the eleventh
    // blocked call in a row the current point is left out of the search below, so being nearest no
    // longer keeps the camera there.
    const std::int32_t blocked = int_at(memory, record + rec::kBlockedChecks) + 1;
    set_word_at(memory, record + rec::kBlockedChecks, static_cast<std::uint32_t>(blocked));
    if (blocked >= kBlockedRun) set_word_at(memory, record + rec::kLeftOutPoint, word_at(memory, record + rec::kCameraPoint));
  }

  // The nearest point and the one it displaced.
  std::int32_t best = -1, second = -1;
  std::uint32_t best_distance = 0x7FFFFFFF, second_distance = 0;
  const auto count = int_at(memory, kPointCount);
  const auto left_out = int_at(memory, record + rec::kLeftOutPoint);
  for (std::int32_t i = 0; i < count; ++i) {
    if (i == left_out) continue;
    decode_node(static_cast<std::uint32_t>(static_cast<std::int32_t>(short_at(memory, kPointNodes + 2 * i))));
    const std::uint32_t distance = point_query(kCrapDist, position, kDecoded);
    // A tie keeps the lower index. The second point is the former best, not the true second
    // nearest: distances 500, 300, 400 give best 300 and second 500, while 300, 500 give no second
    // at all.
    if (distance < best_distance) {
      second = best;
      second_distance = best_distance;
      memory.copy(kSecondPoint, kBestPoint, kPointBytes);
      best = i;
      best_distance = distance;
      memory.copy(kBestPoint, kDecoded, kPointBytes);
    }
  }

  const std::int32_t current = int_at(memory, record + rec::kCameraPoint);
  std::int32_t candidate = -1;
  std::uint32_t distance = 0;
  // If the nearest point is already current, the candidate stays -1 and the camera does not move.
  // A new nearest point without a view of the predicted position gives way to the second one, if
  // that is new, has the view and lies within kFarthest.
  if (best != -1 && best != current && point_query(kLineOfSight, kPredicted, kBestPoint) == 0) {
    if (second != -1 && second != current && point_query(kLineOfSight, kPredicted, kSecondPoint) != 0) {
      memory.copy(kBestPoint, kSecondPoint, kPointBytes);
      if (second_distance <= kFarthest) {
        candidate = second;
        distance = second_distance;
      }
    }
  } else if (best != -1 && best != current && best_distance <= kFarthest) {
    candidate = best;
    distance = best_distance;
  }
  // Keeps the camera from flipping between two points. After a switch at tick 1000 the point just
  // left is refused up to tick 1059 and allowed again from 1060.
  if (candidate != -1 && candidate == int_at(memory, record + rec::kPreviousPoint) &&
      word_at(memory, kTickCounter) < word_at(memory, record + rec::kLastSwitch) + kSwitchBackTicks) {
    candidate = -1;
  }

  if (candidate != -1) {
    const auto c = static_cast<std::uint32_t>(candidate);
    const std::uint32_t data =
        decode_node(static_cast<std::uint32_t>(static_cast<std::int32_t>(short_at(memory, kPointNodes + 2 * c))));
    const std::int16_t kind = short_at(memory, data);
    const std::int16_t row = short_at(memory, data + 2);
    // The new word starts from the first entry of kCameraWords, whichever point was chosen. The
    // fixed and by-distance bits carry over. Adding equals setting here because both bits of 0xC00
    // were just cleared.
    std::uint32_t word = (word_at(memory, kCameraWords) & ~0xC00u) + (kind == 1 ? kZoomed : kFramed);
    word = (word & ~0xFFu) | ((bridge.engine_value(kRnd, {5}) * 10 + 50) & 0xFFu);
    set_word_at(memory, kCameraWords, word);
    set_word_at(memory, kCameraWords + 4 * c, word);
    if (distance >= kDistantPoint) {
      // Falls with distance: 4001 gives 179970 / 6000 + 10 = 39, and 9000, the largest distance
      // that gets here, gives 15, so the value fits a byte.
      const std::int32_t strength = (300000 - 30 * static_cast<std::int32_t>(distance)) / 6000 + 10;
      set_byte_at(memory, kCameraWords, static_cast<std::uint8_t>(strength));
    }
    set_word_at(memory, record + rec::kLastSwitch, word_at(memory, kTickCounter));
    // The value in current was read before the switch, so it still names the point being left.
    set_word_at(memory, record + rec::kPreviousPoint, static_cast<std::uint32_t>(current));
    set_word_at(memory, record + rec::kCameraPoint, c);
    memory.copy(record + rec::kPointPosition, kBestPoint, kPointBytes);

    const std::uint32_t point_word = word_at(memory, kCameraWords + 4 * c);
    if ((point_word & kFramed) != 0) {
      set_word_at(memory, camera + kCameraMode, 1);
      set_byte_at(memory, camera + kActiveFlag, 1);
      set_word_at(memory, camera + kLookSkater, skater);
      set_byte_at(memory, camera + kLookFlag, 1);
      set_byte_at(memory, camera + kFollowFlag, 1);
      set_word_at(memory, camera + kFollowSkater, skater);
      // Sign extension turns a negative row into a huge unsigned value, which the range test
      // further down rejects.
      set_word_at(memory, record + rec::kFramingRow, static_cast<std::uint32_t>(static_cast<std::int32_t>(row)));
    } else if ((point_word & kZoomed) != 0) {
      set_word_at(memory, camera + kCameraMode, 2);
      set_byte_at(memory, camera + kActiveFlag, 1);
      set_word_at(memory, camera + kLookSkater, skater);
      set_byte_at(memory, camera + kLookFlag, 1);
      set_byte_at(memory, camera + kFollowFlag, 0);
      // Relies on the record's point position having been updated just above.
      memory.copy(camera + kLookAt, record + rec::kPointPosition, kPointBytes);
      set_word_at(memory, camera + kFollowSkater, 0);
    }
  }

  // No current point reads as a camera word without framing or zoom.
  const std::int32_t now = int_at(memory, record + rec::kCameraPoint);
  if (now == -1) return;
  const std::uint32_t word = word_at(memory, kCameraWords + 4 * static_cast<std::uint32_t>(now));
  const std::uint32_t view = word_at(memory, kViewRecord) + kViewValue;
  const std::uint32_t strength = word & 0xFFu;
  if ((word & kFramed) != 0) {
    // Cleared first, so a row outside the table, or the unused one, leaves the framing word at 0
    // and the view and tuning as they were.
    set_word_at(memory, camera + kFramingWord, 0);
    const std::uint32_t row = word_at(memory, record + rec::kFramingRow);
    if (row < kFramingRows && row != kUnusedRow) {
      const auto& framing = kFramings[row];
      set_half_at(memory, view, static_cast<std::uint16_t>(framing[0]));
      for (std::uint32_t i = 0; i < 3; ++i) {
        set_word_at(memory, kFollowTuning + 4 * i, static_cast<std::uint32_t>(framing[1 + i]));
      }
      set_word_at(memory, camera + kFramingWord, static_cast<std::uint32_t>(framing[4]));
    }
  } else if ((word & kZoomed) != 0 && (word & kFixedZoom) != 0) {
    // A strength of 80 gives 2060, and even 255 gives 310, so the value stays positive.
    set_half_at(memory, view, static_cast<std::uint16_t>(2860 - 10 * strength));
  } else if ((word & kZoomed) != 0 && (word & kZoomByDistance) != 0) {
    const std::uint32_t d = point_query(kDist, position, record + rec::kPointPosition);
    // The limits keep the division away from 0 and the result within 16 bits: strength 80 gives
    // 6067 at 450 or nearer and 1137 at 2400 or farther. The two zoom words below take the
    // unlimited distance.
    const std::uint32_t limited = std::clamp(d, 450u, 2400u);
    set_half_at(memory, view, static_cast<std::uint16_t>(strength * 34130u / limited));
    set_word_at(memory, kZoomNear, d + word_at(memory, kZoomNearBase));
    set_word_at(memory, kZoomFar, d + word_at(memory, kZoomFarBase));
  }
}

}  // namespace plankrun::runtime::videokit
