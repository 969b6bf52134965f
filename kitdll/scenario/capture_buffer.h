#pragma once
// The capture buffer of a scenario run: a header, the scenario section, the
// timing section and fixed-size frame records (the skater record before and
// after its physics step, a few global words and clock samples), laid out
// little-endian in one buffer the size of the capture file. The four
// functions with C linkage configure, fail, query and append to a buffer of
// that form; the header's progress words are written with atomic exchanges
// so that a reader of a shared capture can follow them.

#include <cstdint>

namespace plankrun::kitdll::capture {

inline constexpr std::uint32_t kVersion = 3;
inline constexpr std::uint32_t kHeaderBytes = 108;
inline constexpr std::uint32_t kScenarioOffset = 108;
inline constexpr std::uint32_t kScenarioBytes = 1592;
inline constexpr std::uint32_t kTimingOffset = 1700;
inline constexpr std::uint32_t kTimingBytes = 56;
inline constexpr std::uint32_t kFirstFrame = 4096;
inline constexpr std::uint32_t kFrameBytes = 29812;
inline constexpr std::uint32_t kSkaterBytes = 0x3210;
inline constexpr std::uint32_t kMostIntervals = 128;
inline constexpr std::uint32_t kMostSamples = 32;
inline constexpr std::uint32_t kMostRecords = 32;
inline constexpr std::uint32_t kExtraRecordBytes = 80;
inline constexpr std::uint32_t kFrameWords = 6;

// Header words by byte offset.
inline constexpr std::uint32_t kFramesEnd = 40;
inline constexpr std::uint32_t kFramesWritten = 44;
inline constexpr std::uint32_t kFramesWanted = 48;
inline constexpr std::uint32_t kState = 52;
inline constexpr std::uint32_t kDetail = 56;

enum State : std::uint32_t { kConfigured = 1, kRecording = 2, kComplete = 3, kConfigRefused = 4, kFrameRefused = 5 };

// The magic: "PNCAP", two zero bytes and the version byte.
inline constexpr char kMagic[8] = {'P', 'N', 'C', 'A', 'P', 0, 0, 3};

}  // namespace plankrun::kitdll::capture

extern "C" {

struct PnCaptureContext {
  std::uint8_t* header;  // the capture buffer (word-aligned), null when none
  std::uint32_t length;  // its length in bytes
};

struct CaptureActionInterval {
  std::uint32_t mask;
  std::uint32_t first_frame;
  std::uint32_t frame_count;
};

struct CaptureTimerSample {
  std::uint32_t kind;   // 1 frame start, 4 frame end
  std::uint32_t frame;  // start: the frame index; end: index + 1
  std::uint32_t words[6];  // guest 0x6A05A4, 0x6A05AC, 0x56E31C, 0x56E320, 0x561C04, 0x56A8E0
  double simulation_time;
  double play_time;
};
static_assert(sizeof(CaptureActionInterval) == 12);
static_assert(sizeof(CaptureTimerSample) == 48);

// Stores the buffer in the context and checks its header; 1 when valid, else
// 0 with state and detail 4 (0 at once for a null context or header or a
// length below 1700).
int pn_capture_buffer_init(PnCaptureContext* context, void* header, std::uint32_t length);
// Sets detail, then state.
void pn_capture_buffer_fail(PnCaptureContext* context, std::uint32_t state, std::uint32_t detail);
// The OR of the masks of the section's intervals that contain `frame`.
std::uint32_t pn_capture_action_mask(const void* scenario_section, std::uint32_t frame);
// Appends frame `index`, which must be the next one and fit; 1 when written.
int pn_capture_append_frame(PnCaptureContext* context, std::uint32_t index, std::uint32_t action,
                            std::uint32_t flags, std::uint32_t skater, const void* start_snapshot,
                            const void* end_snapshot, const std::uint32_t* start_words,
                            const std::uint32_t* end_words, const void* records, std::uint32_t record_count,
                            const CaptureTimerSample* samples, std::uint32_t sample_count);

}  // extern "C"
