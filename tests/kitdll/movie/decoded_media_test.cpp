// What the movie source keeps of decoded pictures and sound: the pixel
// formats taken, planes that are missing or too narrow, bottom-up pictures,
// and sound of every sample format scaled to -1..1.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "kitdll/movie/decoded_media.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

namespace plankrun::hal {
namespace {

// A 4 x 2 picture with rows of 6 bytes; chroma 2 x 1 in rows of 3.
struct Planes {
  // Two zero bytes pad each row's four samples, so a copy that ignored the line size would leave
  // zeros among the packed samples.
  std::vector<std::uint8_t> luma{1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 0, 0};
  std::vector<std::uint8_t> blue{10, 11, 0};
  std::vector<std::uint8_t> red{20, 21, 0};
  std::vector<std::uint8_t> alpha{30, 31, 32, 33, 0, 0, 34, 35, 36, 37, 0, 0};
  // The result points into this object's vectors, so the Planes must outlive it. The fourth
  // pointer is set whatever the format, which lets the yuv420p case prove that the format, not the
  // pointer, decides about alpha.
  DecodedPicture picture(std::int32_t format) const {
    DecodedPicture p;
    p.width = 4;
    p.height = 2;
    p.pixel_format = format;
    p.planes[0] = luma.data();
    p.planes[1] = blue.data();
    p.planes[2] = red.data();
    p.planes[3] = alpha.data();
    p.line_sizes[0] = 6;
    p.line_sizes[1] = 3;
    p.line_sizes[2] = 3;
    p.line_sizes[3] = 6;
    return p;
  }
};

TEST(DecodedMedia, PicturesArePackedAndOnlyPlanar420IsTaken) {
  const Planes planes;
  StoredFrame frame;
  ASSERT_TRUE(store_picture(planes.picture(AV_PIX_FMT_YUV420P), frame));
  EXPECT_EQ(frame.luma, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(frame.blue, (std::vector<std::uint8_t>{10, 11}));
  EXPECT_EQ(frame.red, (std::vector<std::uint8_t>{20, 21}));
  EXPECT_TRUE(frame.alpha.empty()) << "yuv420p has no alpha plane, whatever the fourth pointer";
  EXPECT_EQ(frame.chroma_stride, 2);
  // The same frame is stored into again, so a new picture has to replace the earlier planes and
  // not add to them.
  ASSERT_TRUE(store_picture(planes.picture(AV_PIX_FMT_YUVJ420P), frame));
  ASSERT_TRUE(store_picture(planes.picture(AV_PIX_FMT_YUVA420P), frame));
  EXPECT_EQ(frame.alpha, (std::vector<std::uint8_t>{30, 31, 32, 33, 34, 35, 36, 37}));
  EXPECT_EQ(frame.alpha_stride, 4);

  // Bottom up: the first row is the plane's last, the line size negative.
  DecodedPicture flipped = planes.picture(AV_PIX_FMT_YUV420P);
  // Offset 6 is the start of the second row, and a step of -6 from there lands on the first, so 5
  // to 8 come out before 1 to 4.
  flipped.planes[0] = planes.luma.data() + 6;
  flipped.line_sizes[0] = -6;
  ASSERT_TRUE(store_picture(flipped, frame));
  EXPECT_EQ(frame.luma, (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));

  struct Refused {
    const char* why;
    DecodedPicture picture;
  };
  // Each entry differs in one point, its format or one field, from a picture that is taken, so a
  // refusal can be put down to that point.
  std::vector<Refused> refused;
  refused.push_back({"rgb24", planes.picture(AV_PIX_FMT_RGB24)});
  refused.push_back({"a 10-bit format", planes.picture(AV_PIX_FMT_YUV420P10LE)});
  refused.push_back({"no format", planes.picture(-1)});
  refused.push_back({"no red plane", planes.picture(AV_PIX_FMT_YUV420P)});
  refused.back().picture.planes[2] = nullptr;
  refused.push_back({"luma rows narrower than the width", planes.picture(AV_PIX_FMT_YUV420P)});
  refused.back().picture.line_sizes[0] = 3;
  refused.push_back({"chroma rows narrower than half the width", planes.picture(AV_PIX_FMT_YUV420P)});
  refused.back().picture.line_sizes[1] = 1;
  // The format has to be yuva420p for the alpha line size to matter; 2 bytes cannot hold a row of
  // four samples.
  refused.push_back({"alpha rows too narrow", planes.picture(AV_PIX_FMT_YUVA420P)});
  refused.back().picture.line_sizes[3] = 2;
  refused.push_back({"no width", planes.picture(AV_PIX_FMT_YUV420P)});
  refused.back().picture.width = 0;
  refused.push_back({"a negative height", planes.picture(AV_PIX_FMT_YUV420P)});
  refused.back().picture.height = -2;
  for (const Refused& r : refused) {
    StoredFrame untouched;
    // A marker: a refusal must leave it standing, so the checks have to come before the width is
    // stored.
    untouched.width = 99;
    EXPECT_FALSE(store_picture(r.picture, untouched)) << r.why;
    EXPECT_EQ(untouched.width, 99) << r.why;
  }
  char number[32];
  EXPECT_STREQ(pixel_format_name(AV_PIX_FMT_RGB24, number), "rgb24");
  EXPECT_STREQ(pixel_format_name(250, number), "number 250");
}

// Copies the values' bytes in the machine's own order, as a decoder's plane holds them. T has to
// be named by the caller, since whole-number literals in braces would otherwise be taken as int.
template <typename T>
std::vector<std::uint8_t> bytes_of(std::initializer_list<T> values) {
  std::vector<std::uint8_t> out(values.size() * sizeof(T));
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

TEST(DecodedMedia, SoundOfEverySampleFormatBecomesInterleavedFloats) {
  struct Case {
    std::int32_t format;
    // Packed formats have one plane with the channels already interleaved; planar ones have a
    // plane for each channel.
    std::vector<std::vector<std::uint8_t>> planes;
    std::vector<float> expected;  // two channels, two frames, interleaved
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Unsigned bytes are centred on 128, so 192 gives (192 - 128) / 128 = 0.5. Signed formats divide
  // by the size of their lowest value, so 16384 / 32768 = 0.5 and the highest value stays just
  // under 1. Floating formats pass 2.0 through unclamped, but NaN becomes 0.
  const Case cases[] = {
      {AV_SAMPLE_FMT_U8, {{0, 128, 192, 255}}, {-1.0f, 0.0f, 0.5f, 127 / 128.0f}},
      {AV_SAMPLE_FMT_S16, {bytes_of<std::int16_t>({-32768, 16384, 0, 32767})}, {-1.0f, 0.5f, 0.0f, 32767 / 32768.0f}},
      {AV_SAMPLE_FMT_S16P, {bytes_of<std::int16_t>({-32768, 0}), bytes_of<std::int16_t>({16384, 32767})},
       {-1.0f, 0.5f, 0.0f, 32767 / 32768.0f}},
      {AV_SAMPLE_FMT_S32, {bytes_of<std::int32_t>({INT32_MIN, 1 << 30, 0, -(1 << 29)})}, {-1.0f, 0.5f, 0.0f, -0.25f}},
      {AV_SAMPLE_FMT_S64P, {bytes_of<std::int64_t>({INT64_MIN, 0}), bytes_of<std::int64_t>({1ll << 62, 0})},
       {-1.0f, 0.5f, 0.0f, 0.0f}},
      {AV_SAMPLE_FMT_FLT, {bytes_of<float>({0.25f, nan, 2.0f, -0.5f})}, {0.25f, 0.0f, 2.0f, -0.5f}},
      {AV_SAMPLE_FMT_FLTP, {bytes_of<float>({0.25f, 2.0f}), bytes_of<float>({0.75f, -0.5f})},
       {0.25f, 0.75f, 2.0f, -0.5f}},
      {AV_SAMPLE_FMT_DBLP, {bytes_of<double>({0.125, -1.0}), bytes_of<double>({std::nan(""), 0.5})},
       {0.125f, 0.0f, -1.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    std::vector<const std::uint8_t*> pointers;
    for (const auto& plane : c.planes) pointers.push_back(plane.data());
    const DecodedSound sound{c.format, pointers.data(), static_cast<std::int32_t>(pointers.size()), 2, 2};
    // The 9 stands for sound already queued; new samples must go behind it.
    std::deque<float> out{9.0f};
    ASSERT_TRUE(append_samples(sound, out)) << c.format;
    EXPECT_EQ(std::vector<float>(out.begin(), out.end()),
              (std::vector<float>{9.0f, c.expected[0], c.expected[1], c.expected[2], c.expected[3]}))
        << c.format;
  }

  // Refused: nothing appended.
  const std::vector<std::uint8_t> plane(64, 0);
  const std::uint8_t* one[] = {plane.data()};
  const std::uint8_t* missing[] = {plane.data(), nullptr};
  // In order: no format, an unknown format, one plane for two planar channels, a null second
  // plane, no channels, a negative frame count, and no plane list.
  const DecodedSound refused[] = {
      {AV_SAMPLE_FMT_NONE, one, 1, 1, 4}, {99, one, 1, 1, 4},      {AV_SAMPLE_FMT_FLTP, one, 1, 2, 4},
      {AV_SAMPLE_FMT_S16P, missing, 2, 2, 4}, {AV_SAMPLE_FMT_S16, one, 1, 0, 4}, {AV_SAMPLE_FMT_S16, one, 1, 1, -1},
      {AV_SAMPLE_FMT_S16, nullptr, 0, 1, 4},
  };
  for (const DecodedSound& sound : refused) {
    std::deque<float> out;
    EXPECT_FALSE(append_samples(sound, out)) << sound.sample_format << " " << sound.channels;
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace plankrun::hal
