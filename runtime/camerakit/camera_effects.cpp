// The camera effects: probes of the level around the camera (the ground every
// third call, one side on each of the others, and two lines back from the
// tracked point each call) give small angles whose pair means tilt and turn
// the follow orientation; the follow orientation is then blended from the
// camera orientation and turned by the effects' yaw offset.

#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/m3d/line_query_view.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;
using Vec = std::array<std::int32_t, 3>;

namespace {

constexpr std::uint32_t kQueryZoneCollision = 0x466090, kZoneMask = 1;

// Retail globals.
constexpr std::uint32_t kPause = 0x561C04, kReplayHold = 0x56A8E0, kEffectsCheat = 0x56A86C;
constexpr std::uint32_t kDistanceWord = 0x524A98, kFrameStep = 0x56865C, kRunEnd = 0x568658;
constexpr std::uint32_t kParkLevel = 0x5614C4, kCameraQuery = 0x567C74;
constexpr std::uint32_t kProbeLine = 589, kPairLine = 590;

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kTracked = 0x3A4, kPrevious = 0x3B0, kFiltered = 0x3C0;
constexpr std::uint32_t kOrientation = 0x444, kFollow = 0x458, kBlended = 0x494, kTransformValid = 0x4A8;
constexpr std::uint32_t kSnapBehind = 0x4A9, kOverrideA = 0x4D4, kSideGain = 0x4DC, kRearSwitch = 0x4E0;
constexpr std::uint32_t kUpdateTick = 0x510, kLeft = 0x530, kRight = 0x532, kGround = 0x534, kRear = 0x536;
constexpr std::uint32_t kLeftBefore = 0x540, kRightBefore = 0x542, kGroundBefore = 0x544, kRearBefore = 0x546;
constexpr std::uint32_t kPhase = 0x550, kCycles = 0x554, kGroundDistance = 0x558, kDipTimer = 0x5D8;
// kYawOffset is the half at 0x638 here; camera_follow.cpp uses the same name for another field,
// the word at 0x5B4.
constexpr std::uint32_t kSpeedTerm = 0x61C, kYawOffset = 0x638;

// Skater fields.
constexpr std::uint32_t kBail = 0x2F64, kPhysicsState = 0x30B8, kGrinding = 0x30C4;

// Scratch.
constexpr std::uint32_t kMatrix = 0x7FF0F180, kBlendedMatrix = 0x7FF0F1A0, kLineRecord = 0x7FF01540;
// kLookInput and kProduct are one scratch address, so a look vector and a quaternion product
// overwrite each other. A five-word quaternion there ends at 0x7FF0F0B4, exactly where kLeftSide
// begins.
constexpr std::uint32_t kInput = 0x7FF0F028, kLookInput = 0x7FF0F0A0, kUpOut = 0x7FF0F010, kAheadOut = 0x7FF0F168;
constexpr std::uint32_t kRightSide = 0x7FF0F044, kAcross = 0x7FF0F054, kRotation = 0x7FF0F064;
constexpr std::uint32_t kBack = 0x7FF0F078, kProduct = 0x7FF0F0A0, kLeftSide = 0x7FF0F0B4, kYawRotation = 0x7FF0F1C0;

constexpr std::uint32_t kFirstTick = 13;
// kGroundReach is 3000 and kGroundScale 120, both with 12 fraction bits. kNearGround is one below
// 120, so the ground formula still has a positive numerator at its limit.
constexpr std::int32_t kGroundReach = 0xBB8000, kNearGround = 119, kGroundScale = 0x78000, kFreeGround = 512;
constexpr std::int32_t kRearTurn = 1384, kHundredUnits = 0x64000, kLookLimit = 1900;
constexpr std::int32_t kCaptureRate = 3, kFollowRate = 1511;

// Samples are stored as 16 bits and may be negative, so the half is sign-extended: 0xFFFF reads
// back as -1.
std::int32_t half_int(const flat_memory::RetailMemory& memory, std::uint32_t at) {
  return static_cast<std::int16_t>(views::half_at(memory, at));
}
// Squares a Q12 value and returns to Q12: 2048 (one half) gives 1024 (one quarter). The shift is
// logical, so the result is not negative.
std::int32_t squared_q12(std::int32_t s) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(mul(s, s)) >> 12); }
Vec plus(const Vec& a, const Vec& b) { return {add(a[0], b[0]), add(a[1], b[1]), add(a[2], b[2])}; }
Vec minus(const Vec& a, const Vec& b) { return {sub(a[0], b[0]), sub(a[1], b[1]), sub(a[2], b[2])}; }

}  // namespace

// Runs one line query and returns whether it hit a body. The answer stays in the shared
// kLineRecord, so blocked_share and hit_distance must be read before the next probe replaces it.
// With flag set, kCameraQuery is 1 just for the duration of the query.
bool CameraKit::effects_probe(const Vec& start, const Vec& end, bool flag) {
  auto& memory = bridge.memory;
  start_line_query(start, end);
  if (flag) views::set_global_word(memory, kCameraQuery, 1);
  // The copy is taken between start_line_query and the engine call, so the text holds the record
  // as it was before the service ran.
  const std::vector<std::uint8_t> line_bytes = memory.bytes(kLineRecord, 24);
  std::string text(line_bytes.begin(), line_bytes.end());
  bridge.engine(kQueryZoneCollision, {kLineRecord, kZoneMask}, std::move(text));
  const guest::SLineInfoView line(memory, kLineRecord);
  // Without a host the answer is put into the record here. All three values are requested under
  // one service name, so their order is the only thing that ties each to its field.
  if (bridge.services.host == nullptr) {
    const std::string name = pcplatform::engine_service_name(kQueryZoneCollision);
    line.set_hit_body(bridge.services.value(name, 0));
    line.set_line_length(static_cast<std::int32_t>(bridge.services.value(name, 0)));
    line.set_hit_distance(static_cast<std::int32_t>(bridge.services.value(name, 0)));
  }
  if (flag) views::set_global_word(memory, kCameraQuery, 0);
  return line.hit_body() != 0;
}

// Gives the Q12 share of the last probe's line that lies beyond the hit: length 200 with a hit at
// 50 gives (150 << 12) / 200 = 3072. A zero length is replaced by 1, in the record too, so the
// division is defined.
std::int32_t CameraKit::blocked_share() {
  const guest::SLineInfoView line(bridge.memory, kLineRecord);
  std::int32_t length = line.line_length();
  if (length == 0) {
    line.set_line_length(1);
    length = 1;
  }
  return divide(shl(sub(length, line.hit_distance()), 12), length);
}

// The result is returned and also stays in memory at out; later steps pass those addresses on to
// vector_negate_out and dot_q12.
Vec CameraKit::turned_by(std::uint32_t matrix, const Vec& v, std::uint32_t input, std::uint32_t out) {
  set_vector(input, v[0], v[1], v[2]);
  math.convert_vector(matrix, input, out);
  return vector_at(out);
}

// The product is built in scratch first because the follow orientation is itself one of the
// inputs.
void CameraKit::rotate_follow(std::uint32_t camera, std::uint32_t (CameraKit::*about)(std::uint32_t, std::uint32_t),
                              std::int32_t angle, bool after, std::uint32_t rotation) {
  (this->*about)(rotation, word(angle));
  if (after) {
    compose(kProduct, rotation, camera + kFollow);  // Q times the rotation
  } else {
    compose(kProduct, camera + kFollow, rotation);  // the rotation times Q
  }
  copy_components(camera + kFollow, kProduct);
}

// 0x40C370 Camera_ApplyEffects
void CameraKit::apply_effects(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  if (views::global_word(memory, kPause) != 0 || views::global_word(memory, kReplayHold) != 0 ||
      views::global_word(memory, kEffectsCheat) != 0 || views::word_at(memory, camera + kUpdateTick) < kFirstTick) {
    return;
  }
  // Without a tracked skater there is nothing to probe around.
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater == 0) return;
  const auto field = [&](std::uint32_t at) { return half_int(memory, camera + at); };
  const auto set_field = [&](std::uint32_t at, std::int32_t value) {
    views::set_half_at(memory, camera + at, word(value) & 0xFFFF);
  };
  const auto set_word = [&](std::uint32_t at, std::int32_t value) { views::set_word_at(memory, camera + at, word(value)); };
  // The shift rounds down, so a sum of 1 gives 0 and a sum of -1 gives -1.
  const auto mean = [&](std::uint32_t a, std::uint32_t b) {
    camera_stamp(kPairLine);
    return add(field(a), field(b)) >> 1;
  };
  // Sums 0 and 1 are exactly those whose mean is 0, so an inactive pair is one that would turn
  // nothing.
  const auto active = [&](std::uint32_t a, std::uint32_t b) {
    camera_stamp(kPairLine);
    const std::int32_t sum = add(field(a), field(b));
    return sum != 0 && sum != 1;
  };
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  const bool grinding = views::word_at(memory, skater + kGrinding) != 0;
  const std::int32_t w = views::global_int(memory, kDistanceWord);
  const std::int32_t frame_step = views::global_int(memory, kFrameStep);
  const Vec p = vector_at(camera + kPosition);
  const Vec t = vector_at(camera + kFiltered);

  // The matrix is taken before any turn below. The probes and the later up-vector check all use
  // this orientation, not the turned one.
  to_matrix(camera + kFollow, kMatrix);
  // The phase runs 0, 1, 2 and back to 0, picking the left, right or ground probe; each wrap adds
  // one to kCycles, whose lowest bit selects the side probes' starting point.
  std::uint32_t phase = views::byte_at(memory, camera + kPhase) + 1;
  if (phase > 2) {
    phase = 0;
    views::set_word_at(memory, camera + kCycles, views::word_at(memory, camera + kCycles) + 1);
  }
  views::set_byte_at(memory, camera + kPhase, phase);

  if (phase == 2) {
    camera_stamp(kProbeLine);
    // The old sample moves to the "before" field ahead of the new probe, so a pair's mean spreads
    // a sudden change over two probes.
    set_field(kGroundBefore, field(kGround));
    if (effects_probe(p, {p[0], add(p[1], kGroundReach), p[2]}, false)) {
      const std::int32_t d = guest::SLineInfoView(memory, kLineRecord).hit_distance();
      set_word(kGroundDistance, d);
      std::int32_t sample = 0;
      // The sample grows with the square of the nearness: d = 0 gives f = 4096 and 512, d = 60
      // gives f = 2048 and 128, and d = 119 gives f = 34 and 0.
      if (d <= kNearGround) {
        const std::int32_t f = divide(sub(kGroundScale, shl(d, 12)), 120);
        sample = static_cast<std::int32_t>((static_cast<std::uint32_t>(mul(f, f)) >> 15) & 0xFFFF);
      }
      set_field(kGround, sample);
    } else {
      // A distance of -1 marks missing ground: below, it invalidates the blended orientation and
      // keeps a new one from being captured. Outside state 1 the previous sample is kept.
      set_word(kGroundDistance, -1);
      if (state == 1 && !grinding) set_field(kGround, kFreeGround);
    }
    if (grinding) {
      // While grinding, a second probe along the camera's own vertical axis replaces both the
      // sample and the distance. A share of 2048 squares to 1024 and gives 1024 * 300 >> 12 = 75;
      // a miss stores w, so the distance does not stay at -1.
      const Vec r = turned_by(kMatrix, {0, mul(w, 8192), 0}, kInput, kBack);
      const bool hit = effects_probe(p, plus(p, r), true);
      set_field(kGround, 0);
      if (hit) {
        const std::int32_t s = blocked_share();
        set_word(kGroundDistance, guest::SLineInfoView(memory, kLineRecord).hit_distance());
        set_field(kGround, static_cast<std::int32_t>(static_cast<std::uint32_t>(mul(squared_q12(s), 300)) >> 12));
      } else {
        set_word(kGroundDistance, w);
      }
    }
  }

  const Vec left = turned_by(kMatrix, {sub(0, mul(w, 8192)), 0, 0}, kInput, kLeftSide);
  core.vector_negate_out(kLeftSide, kRightSide);
  const Vec right = vector_at(kRightSide);
  // Odd cycles probe from the camera position out to the side; even cycles go from the tracked
  // point to the side of the midpoint between the two. The sample is left at 0, so a miss needs no
  // further store and a hit is filled in by the caller.
  const auto side_probe = [&](const Vec& v, std::uint32_t before, std::uint32_t sample) {
    camera_stamp(kProbeLine);
    set_field(before, field(sample));
    Vec start{}, end{};
    const bool from_eye = (views::word_at(memory, camera + kCycles) & 1) != 0;
    for (std::size_t i = 0; i < 3; ++i) {
      start[i] = from_eye ? p[i] : t[i];
      end[i] = from_eye ? add(p[i], v[i]) : add(add(t[i], p[i]) >> 1, v[i]);
    }
    const bool hit = effects_probe(start, end, true);
    set_field(sample, 0);
    return hit;
  };
  // With a gain of 1024, a share of 2048 gives 1024 * 1024 >> 12 = 256. set_field keeps bits 12 to
  // 27 of the product, which are the same for a logical and an arithmetic shift.
  const auto side_sample = [&](std::int32_t s) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mul(squared_q12(s), field(kSideGain))) >> 12);
  };
  if (views::int_at(memory, camera + kOverrideA) != 0) {
    // The && order matters: each side is probed in its own phase alone. The right sample is stored
    // negated, so for a positive gain the two sides turn opposite ways.
    if (phase == 0 && side_probe(left, kLeftBefore, kLeft)) set_field(kLeft, side_sample(blocked_share()));
    if (phase == 1 && side_probe(right, kRightBefore, kRight)) set_field(kRight, sub(0, side_sample(blocked_share())));
  }

  const Vec c = turned_by(kMatrix, {0, 0, sub(0, mul(w, 4096))}, kInput, kBack);
  const Vec d = turned_by(kMatrix, {kHundredUnits, 0, 0}, kInput, kAcross);
  const bool dipping = views::int_at(memory, camera + kDipTimer) > 0;
  if (!dipping && !grinding && field(kRearSwitch) != 0) {
    camera_stamp(kProbeLine);
    set_field(kRearBefore, field(kRear));
    std::int32_t u1 = 0, u2 = 0;
    // The two rear lines cross: each starts half of d to one side of the tracked point and ends a
    // full d to the other side, two lengths of c back.
    const Vec half_d{d[0] >> 1, d[1] >> 1, d[2] >> 1};
    const Vec two_c = plus(c, c);
    if (effects_probe(plus(t, half_d), minus(plus(t, two_c), d), true)) u2 = squared_q12(blocked_share());
    if (effects_probe(minus(t, half_d), plus(plus(t, d), two_c), true)) u1 = squared_q12(blocked_share());
    if (state == 4) u1 = u2 = 0;
    // The two tests below exclude each other, so the second still sees k = 1384; with u2 = 1024 it
    // stores 1384 * 1024 >> 12 = 346. When the side means cancel exactly, kRear stays 0.
    std::int32_t k = kRearTurn;
    set_field(kRear, 0);
    if (u1 != 0 || u2 != 0) {
      const std::int32_t m_left = mean(kLeftBefore, kLeft);
      const std::int32_t m_right = mean(kRightBefore, kRight);
      if (m_right != 0 && m_left < sub(0, m_right)) {
        k = mul(u1, kRearTurn) >> 12;
        set_field(kRear, sub(0, k));
      }
      if (m_left != 0 && m_left > sub(0, m_right)) {
        set_field(kRear, static_cast<std::int32_t>(static_cast<std::uint32_t>(mul(k, u2)) >> 12));
      }
    }
  } else if (dipping || grinding) {
    // Both halves of the pair are cleared so that no old rear turn lingers. If just kRearSwitch is
    // zero, the pair keeps its values.
    set_field(kRear, 0);
    set_field(kRearBefore, 0);
  }

  struct Turn {
    std::uint32_t a, b;
    std::uint32_t (CameraKit::*about)(std::uint32_t, std::uint32_t);
    bool after;
  };
  // The order counts: each turn is composed with the follow orientation the previous one left. The
  // rear turn alone multiplies from the other side.
  const Turn turns[] = {{kGround, kGroundBefore, &CameraKit::about_x, false},
                        {kLeftBefore, kLeft, &CameraKit::about_y, false},
                        {kRightBefore, kRight, &CameraKit::about_y, false},
                        {kRearBefore, kRear, &CameraKit::about_y, true}};
  for (const Turn& turn : turns) {
    if (active(turn.a, turn.b)) rotate_follow(camera, turn.about, mean(turn.a, turn.b), turn.after, kRotation);
  }

  const auto valid = [&] { return views::byte_at(memory, camera + kTransformValid) != 0; };
  const auto set_valid = [&](bool on) { views::set_byte_at(memory, camera + kTransformValid, on ? 1 : 0); };
  if (valid()) {
    turned_by(kMatrix, {0, kOne, 0}, kLookInput, kUpOut);
    to_matrix(camera + kBlended, kBlendedMatrix);
    turned_by(kBlendedMatrix, {0, 0, kOne}, kLookInput, kAheadOut);
    const std::int32_t cosine = math.dot_q12(kUpOut, kAheadOut);
    // 1900 is about 0.46 in Q12, so the blend is dropped once its forward axis comes within
    // roughly 62 degrees of the up axis in either direction, or when no ground was found.
    if (cosine > kLookLimit || cosine < -kLookLimit || views::int_at(memory, camera + kGroundDistance) < 0) {
      set_valid(false);
    }
  }
  views::set_byte_at(memory, camera + kSnapBehind, 0);
  // The tracked point has moved and the speed term, compared unsigned, is above 3: the blend is
  // abandoned and the turns made so far stand. The return also skips the yaw turn.
  if (views::word_at(memory, camera + kSpeedTerm) > 3 && !vectors_equal(camera + kFiltered, camera + kPrevious) &&
      views::word_at(memory, skater + kBail) == 0) {
    set_valid(false);
    set_field(kYawOffset, 0);
    return;
  }
  // Starts a new blend between the camera and follow orientations. The fraction is six times the
  // frame step: a step of 100 gives (51200 * 3) >> 8 = 600.
  if (!valid() && views::int_at(memory, camera + kGroundDistance) >= 0) {
    slerp(copy_quaternion(camera + kOrientation), copy_quaternion(camera + kFollow),
          word(mul(shl(frame_step, 9), kCaptureRate) >> 8), camera + kBlended);
    set_valid(true);
  }
  if (views::global_word(memory, kRunEnd) == 0 && valid()) {
    const std::int32_t m_left = mean(kLeftBefore, kLeft), m_right = mean(kRightBefore, kRight);
    const std::int32_t m_rear = mean(kRearBefore, kRear);
    // With no side or rear turn, the snap flag can be raised, which makes follow_target hold its
    // behind vector, and the blend is refreshed. Otherwise the stored blend is used as it is.
    if (m_left == 0 && m_right == 0 && m_rear == 0) {
      const bool snap = state != 8 && views::word_at(memory, skater + kBail) == 0;
      views::set_byte_at(memory, camera + kSnapBehind, snap ? 1 : 0);
      if (views::global_byte(memory, kParkLevel) == 0) {
        slerp(copy_quaternion(camera + kOrientation), copy_quaternion(camera + kFollow),
              word(mul(frame_step, kFollowRate) >> 8), camera + kBlended);
      }
    }
    // This replaces the turned follow orientation, so a side turn has to be applied again, and
    // that happens when exactly one side is non-zero and the rear mean is 0.
    copy_components(camera + kFollow, camera + kBlended);
    const std::int32_t again_left = mean(kLeftBefore, kLeft), again_right = mean(kRightBefore, kRight);
    if ((again_left != 0) != (again_right != 0) && mean(kRearBefore, kRear) == 0) {
      rotate_follow(camera, &CameraKit::about_y, again_left != 0 ? again_left : again_right, false, kRotation);
    }
  }
  if (const std::int32_t yaw = field(kYawOffset); yaw != 0) {
    rotate_follow(camera, &CameraKit::about_y, yaw, true, kYawRotation);
  }
}

}  // namespace plankrun::runtime::camerakit
