// Setting a level up for recording or playing back a replay: the loaded
// header moved into place, each skater's replay stream set to record, to play
// from the start or to play one highlight, and the level values a replay must
// reproduce. The streams themselves are the replay kit's.

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kReplayPlaying = 0x452DE0;
constexpr std::uint32_t kStartPlayback = 0x4CDC20;
constexpr std::uint32_t kLoadCardBuffers = 0x47B6E0;
constexpr std::uint32_t kConfigureStream = 0x4CBCE0;
constexpr std::uint32_t kAdvanceHighlight = 0x4CBC40;
constexpr std::uint32_t kFadeReset = 0x4497E0;
constexpr std::uint32_t kGotGoalType = 0x414650;
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30;
constexpr std::uint32_t kFindByCharacter = 0x416050;
}  // namespace calls

// The replay stream records of player 0 and player 1.
constexpr std::uint32_t kStreams[] = {0x56E5D8, 0x56E450};
namespace stream {
constexpr std::uint32_t kState = 0;
constexpr std::uint32_t kBuffer = 4;
constexpr std::uint32_t kHeaderData = 8;
constexpr std::uint32_t kFrameCount = 32;
// Highlights count from 1: h = 1 lands on 84, the first entry, and h = 5 on 116, the last.
constexpr std::uint32_t kHighlights = 84;  // five entries of 8 bytes, highlight h at 76 + 8h
constexpr std::uint32_t kHighlightBytes = 40;
constexpr std::uint32_t kCurrentHighlight = 80;
constexpr std::uint32_t kRecording = 1;
constexpr std::uint32_t kPlaying = 2;
}  // namespace stream
// The largest signed 32-bit value, used as the end of a range that should have no end.
constexpr std::uint32_t kWholeRun = 2147483647;

// 0 record, negative play from the start, h > 0 play highlight h.
constexpr std::uint32_t kReplayMode = 0x56E774;
constexpr std::uint32_t kFrontEndReplay = 0x561990;  // u8
constexpr std::uint32_t kCardName = 0x52BE20;
// The fifth byte of the name text at kCardName, so changing it changes the name the next load is
// given.
constexpr std::uint32_t kCardLetter = 0x52BE24;  // u8, "A" to "J"
constexpr std::uint32_t kHeader = 0x56B8A8;
constexpr std::uint32_t kHeaderBytes = 640;
// This word and the selector after it lie inside the header, at offsets 44 and 46, so copying the
// header fills both.
constexpr std::uint32_t kReplayPlayers = 0x56B8D4;  // i16, negated once applied
constexpr std::uint32_t kHeaderSelector = 0x56B8D6;  // i8
constexpr std::uint32_t kReplaySelector = 0x56B8F4;
constexpr std::uint32_t kRunOver = 0x568658;
constexpr std::uint32_t kFrameTicks = 0x56E320;
constexpr std::uint32_t kPlaybackTimeLimit = 0x2CC8;  // skater field
constexpr std::uint32_t kPlaybackTicks = 216030;

// The level values a replay reproduces.
constexpr std::uint32_t kGoalMask = 0x568A24;        // u8
constexpr std::uint32_t kLevelTrickValue = 0x56A838;  // u8
constexpr std::uint32_t kLevelWords[] = {0x568608, 0x56860C};
constexpr std::uint32_t kSkaterManager = 0x56C580;
constexpr std::int32_t kLastLevel = 12;
constexpr std::uint32_t kCareerMode = 1;
constexpr std::uint32_t kReplayLoadFailed = 9;

namespace asserts {
constexpr std::uint32_t kCardLoad = 0x5342A8;
constexpr std::uint32_t kPlayerCount = 0x534288;
constexpr std::uint32_t kNoFirstPlayer = 0x534384;
constexpr std::uint32_t kNoStream = 0x53436C;
constexpr std::uint32_t kLevelRange = 0x525084;
}  // namespace asserts
namespace logs {
constexpr std::uint32_t kNoReplayHeader = 0x5342C8;
constexpr std::uint32_t kPlaybackValues = 0x534318;
constexpr std::uint32_t kRecordingValues = 0x534344;
}  // namespace logs

// The bytes pass through a host-side vector, so the source is read in full before the destination
// is written, and overlapping ranges copy correctly.
void copy_guest(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from, std::uint32_t count) {
  const std::vector<std::uint8_t> bytes = memory.bytes(from, count);
  memory.write(to, bytes.data(), bytes.size());
}

// A loaded stream buffer's frame count and highlight marks into its record.
void apply_stream_buffer(flat_memory::RetailMemory& memory, std::uint32_t record) {
  // The buffer opens with the frame count at offset 0, then 40 bytes of marks at 4 to 43. The same
  // bytes begin the header, whose player count follows at 44.
  GuestWords g(memory);
  const std::uint32_t buffer = g.u32(record + stream::kBuffer);
  g.set_u32(record + stream::kFrameCount, g.u32(buffer));
  copy_guest(memory, record + stream::kHighlights, buffer + 4, stream::kHighlightBytes);
}

// One end of a highlight: `second` 0 gives its first mark and 1 its last, each a 16-bit value
// sign-extended to a word. Highlight 2 with `second` 1 is read at record + 76 + 16 + 2 = 94. The
// highlight must be 1 to 5 to stay within the entries.
std::uint32_t mark(const GuestWords& g, std::uint32_t record, std::int32_t highlight, std::uint32_t second) {
  const std::uint32_t address = record + 76 + 8 * static_cast<std::uint32_t>(highlight) + second * 2;
  return static_cast<std::uint32_t>(std::int32_t{g.i16(address)});
}

}  // namespace

// Returns the playback routine's own value when a replay is already playing, 0 when there is
// nothing to load or the load succeeded, and 0xFFFFFFFF when it failed. Success leaves the replay
// mode at -1, which configure_replay_streams takes as play from the start.
std::uint32_t CoreKit::replay_apply_loaded_header() {
  GuestWords g(bridge.memory);
  // Only the low byte of the result is the answer; the upper bits are dropped before the test.
  if (static_cast<std::uint8_t>(bridge.engine_value(calls::kReplayPlaying)) != 0) {
    return bridge.engine_value(calls::kStartPlayback);
  }
  if (g.u8(kFrontEndReplay) == 0) return 0;
  const std::uint32_t failed = bridge.engine_value(
      calls::kLoadCardBuffers,
      {g.u32(kStreams[0] + stream::kBuffer), g.u32(kStreams[1] + stream::kBuffer), kCardName});
  // The card name's letter runs "A" to "J" whatever the load gave.
  const auto letter = static_cast<std::uint8_t>(g.u8(kCardLetter) + 1);
  // After "J" the next letter would be "K", which wraps to "A".
  g.set_u8(kCardLetter, letter >= 'K' ? 'A' : letter);
  // This exit comes before the header copy, so a failed load leaves the header, the stream records
  // and the replay mode as they were.
  if (failed != 0) {
    bridge.services.assert_failed(asserts::kCardLoad);
    g.set_u32(globals::kLevelExit, kReplayLoadFailed);
    return 0xFFFFFFFFu;
  }

  copy_guest(bridge.memory, kHeader, g.u32(kStreams[0] + stream::kBuffer), kHeaderBytes);
  // The selector is a signed byte: 0xFF becomes 0xFFFFFFFF, not 255. Its destination also lies
  // inside the 640-byte header, at offset 76, so this write must follow the copy or the copy would
  // overwrite it.
  g.set_u32(kReplaySelector, static_cast<std::uint32_t>(std::int32_t{static_cast<std::int8_t>(g.u8(kHeaderSelector))}));
  const std::int16_t players = g.i16(kReplayPlayers);
  if (players != 1 && players != 2) bridge.services.assert_failed(asserts::kPlayerCount);
  apply_stream_buffer(bridge.memory, kStreams[0]);
  // Player 1's stream record is touched only for a two-player replay.
  if (players == 2) apply_stream_buffer(bridge.memory, kStreams[1]);
  // Read back as a signed word, this is -1.
  g.set_u32(kReplayMode, 0xFFFFFFFFu);
  g.set_i16(kReplayPlayers, static_cast<std::int16_t>(-players));
  return 0;
}

// The sign of the replay mode picks the branch. Recording returns early; both kinds of playback go
// on to the shared end, which clears the run-over word, resets the fade and sets the time limits.
void CoreKit::configure_replay_streams() {
  GuestWords g(bridge.memory);
  const auto highlight = g.i32(kReplayMode);
  const auto configure = [this](std::uint32_t skater, std::uint32_t state, std::uint32_t first, std::uint32_t last) {
    bridge.engine(calls::kConfigureStream, {skater, state, first, last});
  };
  const std::uint32_t first = g.u32(globals::kFirstPlayer);
  if (highlight == 0) {
    if (first == 0) bridge.services.assert_failed(asserts::kNoFirstPlayer);
    configure(first, stream::kRecording, 1, kWholeRun);
    if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
      configure(second, stream::kRecording, 1, kWholeRun);
    }
    // Recording needs both the buffer and the header data of player 0's record, and they are
    // checked once the streams have been configured.
    if (g.u32(kStreams[0] + stream::kBuffer) == 0) bridge.services.assert_failed(asserts::kNoStream);
    if (g.u32(kStreams[0] + stream::kHeaderData) == 0) bridge.services.assert_failed(asserts::kNoStream);
    return;
  }

  if (highlight < 0) {
    // The request is used up here. With the mode at 0, a later call records, and
    // prepare_video_masks takes its recording branch, so for play from the start it has to run
    // before this point.
    g.set_u32(kReplayMode, 0);
    for (std::uint32_t record : kStreams) g.set_u32(record + stream::kCurrentHighlight, 0);
    configure(first, stream::kPlaying, 1, kWholeRun);
    if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
      configure(second, stream::kPlaying, 1, kWholeRun);
    }
  } else {
    // Both players play the marks of player 0's record.
    for (std::uint32_t record : kStreams) g.set_u32(record + stream::kCurrentHighlight, highlight);
    // The two marks become the first and last of the range to play. Highlight 3 takes them from
    // offsets 100 and 102 of the record.
    configure(first, stream::kPlaying, mark(g, kStreams[0], highlight, 0), mark(g, kStreams[0], highlight, 1));
    if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
      // The mode is read again because an engine call has run since the first read; the second
      // player follows the value as it stands now.
      const auto again = g.i32(kReplayMode);
      configure(second, stream::kPlaying, mark(g, kStreams[0], again, 0), mark(g, kStreams[0], again, 1));
    }
    bridge.engine(calls::kAdvanceHighlight);
  }

  g.set_u32(kRunOver, 0);
  bridge.engine(calls::kFadeReset);
  // Worked out once so that both skaters get the same limit: at tick 1000 it is 217030.
  const std::uint32_t limit = g.u32(kFrameTicks) + kPlaybackTicks;
  g.set_u32(first_player("Game_ConfigureReplayStreams") + kPlaybackTimeLimit, limit);
  if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
    g.set_u32(second + kPlaybackTimeLimit, limit);
  }
}

// Fills the goal mask, the trick value and two level words from one of two sources: the replay's
// header data when a replay is to be played, or the current game state when one is to be recorded.
// Both branches write the same four places, so the level code need not know which applied.
void CoreKit::prepare_video_masks() {
  GuestWords g(bridge.memory);
  if (g.u32(kReplayMode) != 0) {
    const std::uint32_t source = g.u32(kStreams[0] + stream::kHeaderData);
    // Without header data the four values keep what they held, and the stream state is not set to
    // playing.
    if (source == 0) {
      bridge.log_line(logs::kNoReplayHeader);
      return;
    }
    g.set_u32(kStreams[0] + stream::kState, stream::kPlaying);
    // The values sit together in the header data: two bytes at 0x38 and 0x39, then two words at
    // 0x3C and 0x40.
    g.set_u8(kGoalMask, g.u8(source + 0x38));
    g.set_u8(kLevelTrickValue, g.u8(source + 0x39));
    g.set_u32(kLevelWords[0], g.u32(source + 0x3C));
    g.set_u32(kLevelWords[1], g.u32(source + 0x40));
    bridge.log_line(logs::kPlaybackValues);
    return;
  }

  if (g.u32(globals::kGameMode) == kCareerMode) {
    // Cleared first, because the loop only adds bits and would otherwise keep those of an earlier
    // level.
    g.set_u8(kGoalMask, 0);
    std::uint8_t bit = 1;
    // The order of the list sets the bits: goal type 6 is bit 0, type 1 is bit 1 and type 3 is bit
    // 2. With types 6 and 3 reached, the mask is 1 + 4 = 5.
    for (std::uint32_t goal_type : {6u, 1u, 3u}) {
      if (bridge.engine_value(calls::kGotGoalType, {goal_type}) != 0) g.set_u8(kGoalMask, g.u8(kGoalMask) | bit);
      bit = static_cast<std::uint8_t>(bit << 1);
    }
  } else {
    // Outside career mode all three goal bits are set.
    g.set_u8(kGoalMask, 7);
  }
  const std::uint32_t character = bridge.engine_value(calls::kCurrentCharacter, {kSkaterManager});
  const std::uint32_t record = bridge.engine_value(calls::kFindByCharacter, {character});
  const std::uint32_t level = g.u32(globals::kLevelIndex);
  // The character's record keeps one byte per level from 0x26 and a pair of words per level from
  // 0x44. Level 2 reads the byte at 0x28 and the words at 0x54 and 0x58.
  g.set_u8(kLevelTrickValue, g.u8(record + 0x26 + level));
  // The last level is included: 12 passes and 13 asserts.
  if (static_cast<std::int32_t>(level) > kLastLevel) bridge.services.assert_failed(asserts::kLevelRange);
  g.set_u32(kLevelWords[0], g.u32(record + 0x44 + 8 * level));
  g.set_u32(kLevelWords[1], g.u32(record + 0x48 + 8 * level));
  bridge.log_line(logs::kRecordingValues);
}

// Returns 0 on every path, even when the header data was absent and nothing was set.
std::uint32_t CoreKit::prepare_video_masks_wrapper() {
  prepare_video_masks();
  return 0;
}

}  // namespace plankrun::runtime::core
