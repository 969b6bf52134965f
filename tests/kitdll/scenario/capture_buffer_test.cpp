// The four capture functions over buffers the tests lay out.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kitdll/scenario/capture_buffer.h"

namespace plankrun::kitdll {
namespace {

using namespace capture;

// Room for exactly three frames, which makes 4 the smallest wanted count that doesn't fit.
constexpr std::uint32_t kLength = kFirstFrame + 3 * kFrameBytes;

// A configured header wanting `wanted` frames, with the given intervals.
std::vector<std::uint32_t> configured(std::uint32_t wanted, const std::vector<CaptureActionInterval>& intervals = {}) {
  // The buffer is made of 32-bit words so that the header fields are aligned and word() can index
  // them by offset / 4. What isn't written below stays zero.
  std::vector<std::uint32_t> buffer(kLength / 4);
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
  std::memcpy(bytes, kMagic, 8);
  const std::uint32_t head[] = {3, 108, 108, 1592, 1700, 56, 4096, kLength, 4096, 0, wanted, 1, 0};
  std::memcpy(bytes + 8, head, sizeof head);
  // The scenario section starts at 108 and takes 1592 bytes, so it ends at 1700, where the timing
  // section begins. It repeats the wanted frame count, and the two must agree for the header to be
  // accepted.
  const std::uint32_t section[] = {3, 1592, wanted, static_cast<std::uint32_t>(intervals.size())};
  std::memcpy(bytes + 108, section, sizeof section);
  // The intervals start 56 bytes into the section. The copy is skipped for an empty list because
  // its data pointer may be null, which memcpy doesn't allow even for zero bytes.
  if (!intervals.empty()) std::memcpy(bytes + 164, intervals.data(), intervals.size() * sizeof(CaptureActionInterval));
  buffer[1700 / 4] = 56;
  return buffer;
}

std::uint32_t word(const std::vector<std::uint32_t>& buffer, std::uint32_t offset) { return buffer[offset / 4]; }

// There are two kinds of refusal. A null argument or a length of 1699, which stops short of the
// timing section, leaves the context untouched. A header that can be read but is wrong gets 4
// written to both its state and its detail.
TEST(CaptureBuffer, InitChecksTheHeaderAndMarksARefusal) {
  PnCaptureContext context{nullptr, 0};
  std::vector<std::uint32_t> good = configured(3);
  EXPECT_EQ(pn_capture_buffer_init(nullptr, good.data(), kLength), 0);
  EXPECT_EQ(pn_capture_buffer_init(&context, nullptr, kLength), 0);
  EXPECT_EQ(pn_capture_buffer_init(&context, good.data(), 1699), 0);
  EXPECT_EQ(context.header, nullptr) << "refused at once, nothing stored";
  EXPECT_EQ(pn_capture_buffer_init(&context, good.data(), kLength), 1);
  EXPECT_EQ(context.length, kLength);

  struct Breakage {
    const char* what;
    std::uint32_t offset;
    std::uint32_t value;
  };
  // Each row changes one word of an otherwise good header, so a refusal can be put down to that
  // word. Offset 116, for example, says 2 frames in the section while the header still says 3.
  const Breakage cases[] = {
      {"magic", 4, 1},          {"version", 8, 2},          {"header size", 12, 100},
      {"length", 36, 4096},     {"scenario outside", 16, kLength - 100},
      {"scenario size", 20, 1500}, {"timing size", 28, 60},  {"timing outside", 24, kLength},
      {"first frame too early", 32, 1756}, {"first frame past the end", 40, 0},
      {"no frames", 48, 0},     {"more frames than fit", 48, 4},
      {"section version", 108, 2}, {"section frames", 116, 2}, {"interval count", 120, 129},
  };
  for (const Breakage& c : cases) {
    std::vector<std::uint32_t> bad = configured(3);
    bad[c.offset / 4] = c.value;
    EXPECT_EQ(pn_capture_buffer_init(&context, bad.data(), kLength), 0) << c.what;
    EXPECT_EQ(word(bad, kState), 4u) << c.what;
    EXPECT_EQ(word(bad, kDetail), 4u) << c.what;
  }
}

// An interval holds its mask, first frame and frame count, and its end is exclusive: {0x1, 10, 5}
// covers frames 10 to 14. Frame 12 also falls in {0x4, 12, 1}, so its mask is 1 | 4 = 5.
TEST(CaptureBuffer, ActionMaskOrsTheIntervalsThatHoldTheFrame) {
  const std::vector<std::uint32_t> buffer =
      configured(3, {{0x1, 10, 5}, {0x4, 12, 1}, {0x100, 0, 1}});
  const auto* section = reinterpret_cast<const std::uint8_t*>(buffer.data()) + 108;
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0x100}, {9, 0}, {10, 1}, {12, 5}, {14, 1}, {15, 0}};
  for (const auto& [frame, mask] : cases) EXPECT_EQ(pn_capture_action_mask(section, frame), mask) << frame;
  EXPECT_EQ(pn_capture_action_mask(nullptr, 0), 0u);
  const std::vector<std::uint32_t> none = configured(3);
  EXPECT_EQ(pn_capture_action_mask(reinterpret_cast<const std::uint8_t*>(none.data()) + 108, 0), 0u);
}

TEST(CaptureBuffer, FramesAppendInOrderUpToTheFramesWanted) {
  std::vector<std::uint32_t> buffer = configured(2);
  PnCaptureContext context{nullptr, 0};
  ASSERT_EQ(pn_capture_buffer_init(&context, buffer.data(), kLength), 1);
  std::vector<std::uint8_t> start(kSkaterBytes, 0x11), end(kSkaterBytes, 0x22);
  const std::uint32_t start_words[6] = {1, 2, 3, 4, 5, 6}, end_words[6] = {7, 8, 9, 10, 11, 12};
  CaptureTimerSample samples[33] = {};
  samples[0].kind = 1;
  samples[1].kind = 4;
  samples[1].play_time = 2.5;
  // Appends a frame with fixed contents, so that the calls below differ just in the index or the
  // sample count.
  const auto append = [&](std::uint32_t index, std::uint32_t count = 2, const void* snapshot = nullptr) {
    return pn_capture_append_frame(&context, index, 0xA0, 3, 0x700000, snapshot ? snapshot : start.data(),
                                   end.data(), start_words, end_words, nullptr, 0, samples, count);
  };
  EXPECT_EQ(append(0, 33), 0) << "more than 32 samples";
  EXPECT_EQ(pn_capture_append_frame(&context, 0, 0, 0, 0, start.data(), end.data(), nullptr, nullptr, nullptr, 1,
                                    nullptr, 0),
            0)
      << "records counted but missing";
  EXPECT_EQ(word(buffer, kState), 1u) << "plain refusals change nothing";

  EXPECT_EQ(append(0), 1);
  EXPECT_EQ(word(buffer, kFramesWritten), 1u);
  EXPECT_EQ(word(buffer, kFramesEnd), 4096u + kFrameBytes);
  EXPECT_EQ(word(buffer, kState), 2u);
  const auto* frame = reinterpret_cast<const std::uint8_t*>(buffer.data()) + 4096;
  std::uint32_t head[9];
  std::memcpy(head, frame, sizeof head);
  EXPECT_EQ(std::vector<std::uint32_t>(head, head + 9),
            (std::vector<std::uint32_t>{0, 0xA0, 3, 0x700000, 2, 0, kSkaterBytes, kSkaterBytes, 0}));
  // The frame has a 36-byte head, then the start and end snapshots, six start words at 25668, six
  // end words at 25692 and the samples from 25716, 48 bytes each.
  EXPECT_EQ(frame[36], 0x11);
  EXPECT_EQ(frame[36 + kSkaterBytes - 1], 0x11);
  EXPECT_EQ(frame[12852], 0x22);
  EXPECT_EQ(word(buffer, 4096 + 25668), 1u);
  EXPECT_EQ(word(buffer, 4096 + 25692 + 20), 12u);
  double play_time;
  // The play time lies at an offset that is a multiple of 4 but not of 8, so it is copied out
  // instead of being read through a double pointer.
  std::memcpy(&play_time, frame + 25716 + 48 + 40, 8);
  EXPECT_EQ(play_time, 2.5);

  // A gap in the indices marks the buffer with 5 but doesn't close it: index 1 is still accepted
  // afterwards. The next refusal comes from the wanted count of 2, although the buffer has room
  // for a third frame.
  EXPECT_EQ(append(2), 0) << "a skipped index";
  EXPECT_EQ(word(buffer, kState), 5u);
  EXPECT_EQ(word(buffer, kDetail), 5u);
  EXPECT_EQ(word(buffer, kFramesWritten), 1u);
  EXPECT_EQ(append(1), 1);
  EXPECT_EQ(append(2), 0) << "past the frames wanted";

  pn_capture_buffer_fail(&context, 9, 7);
  EXPECT_EQ(word(buffer, kState), 9u);
  EXPECT_EQ(word(buffer, kDetail), 7u);
  pn_capture_buffer_fail(nullptr, 1, 1);
}

}  // namespace
}  // namespace plankrun::kitdll
