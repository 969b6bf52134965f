// The two-player tag game's rules: the roles, the catch test, the swap with
// its banners and the network start-up that picks the first "it".

#include <algorithm>
#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/frontend/goal_screens/goal_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using guest::read_scalar;
using guest::write_scalar;

// Tag globals.
constexpr std::uint32_t kIt = 0x56DB5C;
constexpr std::uint32_t kRunner = 0x56DB60;
constexpr std::uint32_t kState = 0x56DB64;  // 0 waiting, 1 opening shown, 2 running
constexpr std::uint32_t kPlayerTwoFlag = 0x56DB68;
constexpr std::uint32_t kPlayerOneFlag = 0x56DB69;
constexpr std::uint32_t kItBanner = 0x52E470;  // words holding the texts' addresses
constexpr std::uint32_t kRunnerBanner = 0x52E474;
constexpr std::uint32_t kOpeningMessage = 0x52E478;
constexpr std::uint32_t kWaiting = 0, kOpeningShown = 1, kRunning = 2;

// Game words.
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kFrontStatus = 0x561BFC;
constexpr std::uint32_t kLeavingStatus = 51;
constexpr std::uint32_t kPlayerOne = 0x56A858, kPlayerTwo = 0x56A85C;
constexpr std::uint32_t kSessionState = 0x6A3A90, kSessionPlayers = 0x6A18B0;
constexpr std::int32_t kSessionReady = 18, kPlayersReady = 17;
constexpr std::uint32_t kGameFrames = 0x5685F4;
constexpr std::uint32_t kFirstChoiceFrame = 601;

// Gameplay skater record fields.
constexpr std::uint32_t kPosition = 8;
constexpr std::uint32_t kCountedScore = 364;
constexpr std::uint32_t kLandedScore = 680;
constexpr std::uint32_t kSharedWord = 0x2CC8;  // "it"'s, copied to the runner before the start
constexpr std::uint32_t kCatchSuspended = 0x2F64;

// Reach: 150 units, a unit more for every 20 counted points up to 2000.
constexpr std::int32_t kBaseReach = 150, kReachScoreCap = 2000, kPointsPerUnit = 20;

constexpr std::uint32_t kTextLimit = 256;

namespace calls {
constexpr std::uint32_t kMessDeleteByText = 0x4736C0;   // Mess_DeleteByText
constexpr std::uint32_t kAddViewportMessage = 0x4B83B0; // Mess_AddViewportMessage
constexpr std::uint32_t kNameReset = 0x46CE60;          // Skater_NameReset
constexpr std::uint32_t kPlayerTagged = 0x4DE7C0;       // NetGame_PlayerTagged
constexpr std::uint32_t kIsHost = 0x4DE040;             // NetGame_IsHost
constexpr std::uint32_t kSquaredLength = 0x4CA940;      // Math_Vector3SquaredLength
constexpr std::uint32_t kSqrtTruncated = 0x4F53B0;      // Math_SqrtTruncated
constexpr std::uint32_t kBail = 0x4904D0;               // CBrolk__Bail
}  // namespace calls

}  // namespace

void GoalScreens::tag_show_banners() {
  auto& memory = screen.memory;
  const std::uint32_t it_text = read_scalar<std::uint32_t>(memory, kItBanner);
  const std::uint32_t runner_text = read_scalar<std::uint32_t>(memory, kRunnerBanner);
  auto text = [&](std::uint32_t address) { return memory.cstring(address, kTextLimit); };
  screen.engine(calls::kMessDeleteByText, {it_text}, text(it_text));
  screen.engine(calls::kMessDeleteByText, {runner_text}, text(runner_text));
  screen.engine(calls::kAddViewportMessage, {read_scalar<std::uint32_t>(memory, kIt), it_text}, text(it_text));
  screen.engine(calls::kAddViewportMessage, {read_scalar<std::uint32_t>(memory, kRunner), runner_text},
                text(runner_text));
}

void GoalScreens::tag_swap_roles() {
  auto& memory = screen.memory;
  const std::uint32_t it = read_scalar<std::uint32_t>(memory, kRunner);
  const std::uint32_t runner = read_scalar<std::uint32_t>(memory, kIt);
  write_scalar(memory, kIt, it);
  write_scalar(memory, kRunner, runner);
  write_scalar<std::int32_t>(memory, it + kCountedScore, 0);
  write_scalar<std::int32_t>(memory, runner + kCountedScore, 0);
  screen.engine(calls::kNameReset, {it});
  screen.engine(calls::kNameReset, {runner});
  tag_show_banners();
  screen.engine(calls::kPlayerTagged, {it, runner, 1});
}

void GoalScreens::tag_check_caught() {
  auto& memory = screen.memory;
  const std::uint32_t it = read_scalar<std::uint32_t>(memory, kIt);
  if (read_scalar<std::int32_t>(memory, it + kCatchSuspended) != 0) return;

  // Player 1's position less player 2's, into the scratch vector.
  const std::uint32_t one = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t two = read_scalar<std::uint32_t>(memory, kPlayerTwo);
  scratch_difference(one + kPosition, two + kPosition);
  // The whole-unit length, as the skaters' own contact test measures it.
  const auto bytes = memory.bytes(kScratchLine, 12);
  const std::uint32_t squared =
      screen.engine_value(calls::kSquaredLength, {kScratchLine}, std::string(bytes.begin(), bytes.end()));
  const auto distance =
      static_cast<std::int32_t>(screen.engine_value(calls::kSqrtTruncated, {squared}));

  const std::int32_t reach =
      std::min(read_scalar<std::int32_t>(memory, it + kCountedScore), kReachScoreCap) / kPointsPerUnit + kBaseReach;
  if (distance < reach) {
    screen.engine(calls::kBail, {read_scalar<std::uint32_t>(memory, kRunner), 0, 0});
    tag_swap_roles();
  }
}

void GoalScreens::tag_versus_update() {
  auto& memory = screen.memory;
  if (read_scalar<std::uint32_t>(memory, kGameMode) != kTagMode) return;
  if (read_scalar<std::uint32_t>(memory, kFrontStatus) == kLeavingStatus) return;

  const std::uint32_t state = read_scalar<std::uint32_t>(memory, kState);
  const std::uint32_t one = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t two = read_scalar<std::uint32_t>(memory, kPlayerTwo);
  if (state == kWaiting) {
    if (read_scalar<std::int32_t>(memory, kSessionState) < kSessionReady) return;
    if (read_scalar<std::int32_t>(memory, kSessionPlayers) < kPlayersReady) return;
    const std::uint32_t opening = read_scalar<std::uint32_t>(memory, kOpeningMessage);
    const std::string text = memory.cstring(opening, kTextLimit);
    screen.engine(calls::kAddViewportMessage, {one, opening}, text);
    screen.engine(calls::kAddViewportMessage, {two, opening}, text);
    write_scalar(memory, kState, kOpeningShown);
    return;
  }
  if (state != kOpeningShown) return;

  const std::uint32_t it = read_scalar<std::uint32_t>(memory, kIt);
  const std::uint32_t runner = read_scalar<std::uint32_t>(memory, kRunner);
  write_scalar(memory, runner + kSharedWord, read_scalar<std::int32_t>(memory, it + kSharedWord));
  if ((screen.engine_value(calls::kIsHost) & 0xFF) == 0) return;

  auto whole_score = [&](std::uint32_t skater) {
    return read_scalar<std::int32_t>(memory, skater + kLandedScore) +
           read_scalar<std::int32_t>(memory, skater + kCountedScore);
  };
  const std::int32_t s1 = whole_score(one), s2 = whole_score(two);
  if (read_scalar<std::uint32_t>(memory, kGameFrames) < kFirstChoiceFrame) return;
  write_scalar(memory, kState, kRunning);
  bool two_is_it = s2 < s1;
  if (s1 == s2) {
    two_is_it = (rnd(256) & 1) != 0;
  }
  write_scalar(memory, kIt, two_is_it ? two : one);
  write_scalar(memory, kRunner, two_is_it ? one : two);
  tag_show_banners();
}

std::uint32_t GoalScreens::rnd(std::uint32_t n) {
  screen.services.note("rnd", {n}, {});
  return screen.services.value("rnd", 0);
}

std::uint32_t GoalScreens::tag_flag_one() { return read_scalar<std::uint8_t>(screen.memory, kPlayerOneFlag) != 0; }

std::uint32_t GoalScreens::tag_flag_two() { return read_scalar<std::uint8_t>(screen.memory, kPlayerTwoFlag) != 0; }

}  // namespace plankrun::runtime::frontend
