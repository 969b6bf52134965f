/*
 * Checks a prepared capture buffer, tells which actions are due on a frame, and appends frame
 * records in strict order. Init must come first, because it fills the context that the fail and
 * append functions work on. Progress is kept in the buffer's own header words, so append reads the
 * next index and the room left from there. The action query needs no context, only a pointer to a
 * scenario section.
 */
#include "kitdll/scenario/capture_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace plankrun::kitdll::capture {
namespace {

std::uint32_t word_at(const std::uint8_t* bytes, std::uint64_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

void exchange(std::uint8_t* header, std::uint32_t offset, std::uint32_t value) {
  // atomic_ref needs the word aligned; init refuses a misaligned header, and the offsets passed
  // here are multiples of four.
  std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(header + offset)).exchange(value);
}

// The 64-bit sum cannot wrap, so an offset near the 32-bit limit is still refused.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint32_t length) { return offset + size <= length; }

bool valid(const std::uint8_t* header, std::uint32_t length) {
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
  if (word_at(header, 8) != kVersion || word_at(header, 12) != kHeaderBytes || word_at(header, 36) != length) {
    return false;
  }
  const std::uint32_t scenario = word_at(header, 16);
  if (word_at(header, 20) != kScenarioBytes || !inside(scenario, kScenarioBytes, length)) return false;
  const std::uint64_t timing = word_at(header, 24);
  const std::uint32_t timing_size = word_at(header, 28);
  if (timing_size != kTimingBytes || !inside(timing, timing_size, length)) return false;
  const std::uint32_t first = word_at(header, 32);
  // 4151 is the 56 timing bytes plus 4095, so this rounds the end of the timing section up to a
  // 4096-byte boundary: a section at 1700 ends at 1756 and gives 4096.
  const std::uint64_t earliest = (timing + 4151) & ~std::uint64_t{0xFFF};
  if (first >= length || first < earliest || first > word_at(header, kFramesEnd)) return false;
  const std::uint32_t wanted = word_at(header, kFramesWanted);
  // Dividing the room left avoids the overflow that multiplying the wanted frames by the frame
  // size could cause.
  if (wanted == 0 || wanted > (length - first) / kFrameBytes) return false;
  // The section repeats the version, its size and the wanted frames, and must agree with the
  // header. Its 1592 bytes are 56 plus 128 intervals of 12, hence the limit on the interval count.
  return word_at(header, scenario) == kVersion && word_at(header, scenario + 4) == kScenarioBytes &&
         word_at(header, scenario + 8) == wanted && word_at(header, scenario + 12) <= kMostIntervals;
}

}  // namespace
}  // namespace plankrun::kitdll::capture

using namespace plankrun::kitdll::capture;

extern "C" int pn_capture_buffer_init(PnCaptureContext* context, void* header, std::uint32_t length) {
  // This minimum length keeps the header reads in valid() within the buffer.
  if (context == nullptr || header == nullptr || length < kTimingOffset) return 0;
  if (reinterpret_cast<std::uintptr_t>(header) % alignof(std::uint32_t) != 0) return 0;
  context->header = static_cast<std::uint8_t*>(header);
  context->length = length;
  if (valid(context->header, length)) return 1;
  // The context is filled before the check so that the refusal can be written into the buffer. It
  // stays filled after a refusal.
  pn_capture_buffer_fail(context, kConfigRefused, kConfigRefused);
  return 0;
}

extern "C" void pn_capture_buffer_fail(PnCaptureContext* context, std::uint32_t state, std::uint32_t detail) {
  if (context == nullptr || context->header == nullptr) return;
  exchange(context->header, kDetail, detail);
  // State goes last, so a reader that sees the new state also finds its detail.
  exchange(context->header, kState, state);
}

extern "C" std::uint32_t pn_capture_action_mask(const void* scenario_section, std::uint32_t frame) {
  if (scenario_section == nullptr) return 0;
  const auto* section = static_cast<const std::uint8_t*>(scenario_section);
  // The count is clamped because this function takes the section as given; a larger one would run
  // past its end.
  const std::uint32_t count = std::min(word_at(section, 12), kMostIntervals);
  std::uint32_t mask = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* interval = section + 56 + 12 * i;
    const std::uint64_t first = word_at(interval, 4);
    // An interval from frame 10 with count 5 covers frames 10 to 14, and a count of 0 covers none.
    // The 64-bit start keeps the sum from wrapping.
    if (frame >= first && frame < first + word_at(interval, 8)) mask |= word_at(interval, 0);
  }
  return mask;
}

extern "C" int pn_capture_append_frame(PnCaptureContext* context, std::uint32_t index, std::uint32_t action,
                                       std::uint32_t flags, std::uint32_t skater, const void* start_snapshot,
                                       const void* end_snapshot, const std::uint32_t* start_words,
                                       const std::uint32_t* end_words, const void* records,
                                       std::uint32_t record_count, const CaptureTimerSample* samples,
                                       std::uint32_t sample_count) {
  if (context == nullptr || context->header == nullptr || start_snapshot == nullptr || end_snapshot == nullptr) {
    return 0;
  }
  // Bad arguments return 0 and leave the header as it is, whereas an index out of order or beyond
  // the room also marks the buffer as refused.
  if (record_count > kMostRecords || sample_count > kMostSamples) return 0;
  if ((record_count != 0 && records == nullptr) || (sample_count != 0 && samples == nullptr)) return 0;
  std::uint8_t* header = context->header;
  const std::uint32_t first = word_at(header, 32);
  const std::uint32_t capacity = first < context->length ? (context->length - first) / kFrameBytes : 0;
  if (index != word_at(header, kFramesWritten) || index >= capacity || index >= word_at(header, kFramesWanted)) {
    pn_capture_buffer_fail(context, kFrameRefused, kFrameRefused);
    return 0;
  }
  std::uint8_t* frame = header + first + std::uint64_t{kFrameBytes} * index;
  // Clearing the whole record leaves zeros in unused sample and record slots and in global words
  // that were not supplied.
  std::memset(frame, 0, kFrameBytes);
  const std::uint32_t head[9] = {index, action, flags, skater, sample_count, record_count, kSkaterBytes, kSkaterBytes, 0};
  std::memcpy(frame, head, sizeof head);
  std::memcpy(frame + 36, start_snapshot, kSkaterBytes);
  std::memcpy(frame + 36 + kSkaterBytes, end_snapshot, kSkaterBytes);
  // The parts lie end to end: 36 head bytes and two snapshots of 12816 reach 25668, six words each
  // lead to 25692 and 25716, 32 samples of 48 to 27252, and 32 records of 80 to the full 29812.
  if (start_words != nullptr) std::memcpy(frame + 25668, start_words, 4 * kFrameWords);
  if (end_words != nullptr) std::memcpy(frame + 25692, end_words, 4 * kFrameWords);
  if (sample_count != 0) std::memcpy(frame + 25716, samples, sizeof(CaptureTimerSample) * sample_count);
  if (record_count != 0) std::memcpy(frame + 27252, records, kExtraRecordBytes * record_count);
  // The progress words change only after the record is complete, so a reader that follows the
  // written count does not meet a half-filled frame. With first at 4096, frame 0 moves the end to
  // 33908.
  exchange(header, kFramesEnd, first + kFrameBytes * (index + 1));
  exchange(header, kFramesWritten, index + 1);
  exchange(header, kState, kRecording);
  return 1;
}
