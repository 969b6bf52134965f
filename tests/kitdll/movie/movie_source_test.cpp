// The movie source over FFmpeg: the loader's texts, the decoded planes and
// samples of movies and sounds written by the installed FFmpeg, the expected
// length of a movie's sound, refused and damaged files, and the colour
// conversion into locked movie frames.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kitdll/movie/ffmpeg_api.h"
#include "kitdll/movie/movie_source.h"
#include "shared/hal/pn_hal.h"
#include "tests/support/movie/movie_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::hal {
namespace {

using testing::MovieSound;
using testing::MovieSpec;

// Opens a source and records a failure with the loader's or opener's text. EXPECT does not end the
// test, so a null pointer can still come back and callers must check it before use.
std::unique_ptr<MovieSource> open_ok(const std::filesystem::path& path, bool video = true, bool audio = true) {
  std::string error;
  auto source = MovieSource::open(path.string(), video, audio, error);
  EXPECT_NE(source, nullptr) << error;
  return source;
}

TEST(FfmpegLoader, NamesTheInstalledMajorsAndListsEveryAttempt) {
  const FfmpegLibraryNames installed = installed_ffmpeg_names();
  EXPECT_EQ(installed.avutil, "libavutil.so.57");
  EXPECT_EQ(installed.avcodec, "libavcodec.so.59");
  EXPECT_EQ(installed.avformat, "libavformat.so.59");

  const FfmpegLibraryNames missing{"libpn-missing-util.so.1", "libpn-missing-codec.so.1", "libpn-missing-format.so.1"};
  // The same api and status go through the failing loads below and then the good one, so a failed
  // load must leave nothing behind that spoils the next.
  FfmpegApi api;
  std::string status;
  // An empty folder name is skipped, and the plain library name is tried last through the system's
  // search path.
  EXPECT_FALSE(load_ffmpeg(missing, {"", "/opt/game"}, api, status));
  EXPECT_EQ(status,
            "FFmpeg 59 libraries did not load (tried /opt/game/libpn-missing-util.so.1; "
            "libpn-missing-util.so.1 (search path))");
  // After a failure the function pointers are null, so a caller can tell from them that nothing is
  // bound.
  EXPECT_EQ(api.frame_alloc, nullptr);

  // The slash at the end of "/ffmpeg/" is not doubled when the library name is joined to it.
  EXPECT_FALSE(load_ffmpeg(missing, {"/ffmpeg/", "/opt/game"}, api, status));
  EXPECT_EQ(status,
            "FFmpeg 59 libraries did not load (tried /ffmpeg/libpn-missing-util.so.1; /opt/game/libpn-missing-util.so.1; "
            "libpn-missing-util.so.1 (search path))");

  // The second library missing: the first loaded, the list goes on with the second.
  const FfmpegLibraryNames second{installed.avutil, "libpn-missing-codec.so.1", installed.avformat};
  // The text also lists libavutil, which did load: it records the attempts made, not just the
  // failed ones.
  EXPECT_FALSE(load_ffmpeg(second, {}, api, status));
  EXPECT_EQ(status, "FFmpeg 59 libraries did not load (tried libavutil.so.57 (search path); "
                    "libpn-missing-codec.so.1 (search path))");
  EXPECT_FALSE(api.avutil.loaded()) << "every binding is cleared";

  // A library that loads but lacks the functions.
  const FfmpegLibraryNames wrong{"libz.so.1", installed.avcodec, installed.avformat};
  // libz opens like any shared library, so the failure comes later, when the functions are looked
  // up. The names listed are those of libavutil, whose place libz takes; the two real libraries
  // add none.
  EXPECT_FALSE(load_ffmpeg(wrong, {}, api, status));
  EXPECT_EQ(status, "the FFmpeg libraries lack: av_frame_alloc, av_frame_free, av_frame_unref, av_log_set_level");

  // A good load after four failed ones: the status now names the last library of the three and
  // where it was found.
  ASSERT_TRUE(load_ffmpeg(installed, {}, api, status)) << status;
  EXPECT_EQ(status, "loaded from libavformat.so.59 (search path)");
  EXPECT_NE(api.close_input, nullptr);
  EXPECT_TRUE(MovieSource::available(status)) << status;
}

// Every decoded picture's planes hold the builder's samples; chroma is half
// the size rounded up, alpha only where the file has it.
TEST(FfmpegSource, DecodesEveryPlaneOfPlanarPictures) {
  testing::TempDir dir;
  for (const bool alpha : {false, true}) {
    MovieSpec spec;
    // Both sizes are odd, so the rounding shows: chroma is (5 + 1) / 2 = 3 wide and (3 + 1) / 2 =
    // 2 high.
    spec.width = 5;
    spec.height = 3;
    spec.frames = 3;
    spec.alpha = alpha;
    write_movie(dir / "five.mov", spec);
    auto source = open_ok(dir / "five.mov");
    ASSERT_NE(source, nullptr);
    const SourceInfo info = source->info();
    EXPECT_EQ(info.has_video, 1);
    EXPECT_EQ(info.has_audio, 0);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.rate_numerator, 30);
    EXPECT_EQ(info.rate_denominator, 1);
    if (!alpha) {
      EXPECT_EQ(info.frame_count, 3);
    }
    // The expected samples depend on the picture number f as well as the place, so pictures out of
    // order or repeated would be noticed.
    for (int f = 0; f < 3; ++f) {
      VideoFrame frame;
      ASSERT_TRUE(source->next_video(frame)) << f;
      EXPECT_EQ(frame.width, 5);
      EXPECT_EQ(frame.chroma_stride, 3) << "chroma of width 5 is 3 samples wide";
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          // Rows are found through the stride and not the width, since a frame's rows may be
          // longer than its picture.
          ASSERT_EQ(frame.luma[y * frame.luma_stride + x], testing::movie_luma(x, y, f)) << x << "," << y;
          if (alpha) {
            ASSERT_EQ(frame.alpha[y * frame.alpha_stride + x], testing::movie_alpha(x, y, f));
          }
        }
      }
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          ASSERT_EQ(frame.blue[y * frame.chroma_stride + x], testing::movie_blue(x, y, f));
          ASSERT_EQ(frame.red[y * frame.chroma_stride + x], testing::movie_red(x, y, f));
        }
      }
      // A file without alpha gives a null plane and not an opaque one, and the colour conversion
      // relies on telling these apart.
      EXPECT_EQ(frame.alpha != nullptr, alpha);
    }
    // Three pictures were written and three were read, so a fourth request must report the end.
    VideoFrame past;
    EXPECT_FALSE(source->next_video(past));
  }
}

// The sound is opened without video, as music is. Each format goes through the source's own
// conversion to 16 bits, and the result is compared sample by sample.
TEST(FfmpegSource, ConvertsSoundOfEverySampleFormatToSixteenBits) {
  testing::TempDir dir;
  const MovieSound sounds[] = {MovieSound::u8,      MovieSound::s16,          MovieSound::s16_planar, MovieSound::s32,
                               MovieSound::float32, MovieSound::float_planar, MovieSound::float64};
  for (const MovieSound sound : sounds) {
    MovieSpec spec;
    spec.sound = sound;
    spec.channels = 2;
    spec.samples = 3000;
    write_movie(dir / "sound.mov", spec);
    auto source = open_ok(dir / "sound.mov", false, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->info().sample_rate, 8000);
    EXPECT_EQ(source->info().channels, 2);
    // There is room for 4000 frames of two channels though 3000 are expected: the last read asks
    // for 700 more at frame 3000, which would reach 3700.
    std::vector<std::int16_t> samples(2 * 4000);
    std::uint64_t total = 0;
    while (const std::uint64_t n = source->read_audio(samples.data() + 2 * total, 700)) total += n;
    // read_audio counts frames, not single samples, which is why the write position above is twice
    // the total.
    ASSERT_EQ(total, 3000u) << static_cast<int>(sound);
    for (int i = 0; i < 3000; ++i) {
      for (int c = 0; c < 2; ++c) {
        // One expected value serves for the seven formats, so the builder's samples have to
        // survive even the narrowest of them, 8 bits, without loss.
        ASSERT_EQ(samples[2 * i + c], testing::movie_sample(i, c)) << static_cast<int>(sound) << " " << i;
      }
    }
    // Rewound, the sound starts over.
    ASSERT_TRUE(source->rewind());
    std::int16_t first[4] = {};
    EXPECT_EQ(source->read_audio(first, 2), 2u);
    // Index 2 is the second frame's first channel: two channels to a frame, counted from 0.
    EXPECT_EQ(first[2], testing::movie_sample(1, 0));
  }
}

TEST(FfmpegSource, AMovieSoundEndsAtThePicturesLength) {
  testing::TempDir dir;
  MovieSpec spec;
  spec.width = 4;
  spec.height = 2;
  spec.frames = 3;  // 0.1 s at 30 a second: 800 sample frames at 8000 Hz
  spec.sound = MovieSound::s16;
  // Twice as much sound as the pictures last, 0.2 s against 0.1 s, so the cut at 800 frames is the
  // source's doing and not the file's end.
  spec.samples = 1600;
  write_movie(dir / "long.avi", spec);
  auto source = open_ok(dir / "long.avi");
  ASSERT_NE(source, nullptr);
  std::vector<std::int16_t> samples(2000);
  EXPECT_EQ(source->read_audio(samples.data(), 500), 500u);
  // 500 of the 800 frames are gone, so a request for 500 more is answered with the 300 that
  // remain; after that, reads give 0.
  EXPECT_EQ(source->read_audio(samples.data(), 500), 300u);
  EXPECT_EQ(source->read_audio(samples.data(), 500), 0u) << "past the expected length";
  // As music (no video wanted) the pictures are dropped and the sound still ends there.
  auto music = open_ok(dir / "long.avi", false, true);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->info().has_video, 0);
  // The request is far larger than the limit, and a single read still stops at 800. The length
  // comes from the picture stream even when no pictures are wanted.
  EXPECT_EQ(music->read_audio(samples.data(), 2000), 800u);
  VideoFrame frame;
  // A source opened without video answers false to a request for a picture, though the file has
  // some.
  EXPECT_FALSE(music->next_video(frame));
}

// An H.264 movie of two seconds at 30 frames a second in Matroska, whose
// streams carry neither a frame count nor a length: the count comes from the
// container's length; written as to a pipe the container has none either, and
// the count stays unknown (0). Either way every picture decodes.
TEST(FfmpegSource, AMatroskaMovieCountsItsFramesByTheContainersLength) {
  testing::TempDir dir;
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "seekable");
    MovieSpec spec;
    spec.width = 32;
    spec.height = 16;
    spec.frames = 60;
    spec.container = "matroska";
    spec.encoder = "libx264";
    spec.streamed = streamed;
    write_movie(dir / "clip.mkv", spec);
    auto source = open_ok(dir / "clip.mkv");
    ASSERT_NE(source, nullptr);
    const SourceInfo info = source->info();
    EXPECT_EQ(info.has_video, 1);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.rate_numerator, 30);
    EXPECT_EQ(info.rate_denominator, 1);
    // Two seconds at 30 a second make 60. A caller must take 0 as "not known", not as an empty
    // movie.
    EXPECT_EQ(info.frame_count, streamed ? 0 : 60);
    // Counted by decoding to the end. An H.264 decoder can hold pictures back until it is told
    // that the input has ended, so a source that stopped with the file's last packet could come
    // out short of 60.
    int pictures = 0;
    VideoFrame frame;
    while (source->next_video(frame)) ++pictures;
    EXPECT_EQ(pictures, 60);
  }
}

TEST(FfmpegSource, RefusesFilesItCannotUseWithAText) {
  testing::TempDir dir;
  // A readable file whose pictures are in a format that store_picture refuses; the error must name
  // the format.
  MovieSpec rgb;
  rgb.width = 4;
  rgb.height = 2;
  rgb.frames = 1;
  rgb.rgb = true;
  write_movie(dir / "rgb.nut", rgb);
  MovieSpec silent;
  silent.width = 4;
  silent.height = 2;
  silent.frames = 1;
  write_movie(dir / "silent.avi", silent);
  // 3000 equal bytes form no container that can be recognised, while the next file has no bytes at
  // all.
  testing::write_file(dir / "noise.bik", std::string(3000, '\x5A'));
  testing::write_file(dir / "empty.bik", "");

  struct Case {
    std::string file;
    bool video;
    bool audio;
    std::string error;
  };
  const std::string d = dir.path().string() + "/";
  // The first two files open but lack something usable, and their errors begin with the path. The
  // other three cannot be opened, and a missing, an empty and a meaningless file share one text.
  const Case cases[] = {
      {"rgb.nut", true, true, d + "rgb.nut: pictures in pixel format rgb24 cannot be shown (yuv420p, yuvj420p or yuva420p only)"},
      {"silent.avi", false, true, d + "silent.avi has no audio stream"},
      {"missing.bik", true, true, "cannot open " + d + "missing.bik"},
      {"empty.bik", true, true, "cannot open " + d + "empty.bik"},
      {"noise.bik", true, true, "cannot open " + d + "noise.bik"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MovieSource::open(d + c.file, c.video, c.audio, error), nullptr) << c.file;
    EXPECT_EQ(error, c.error);
  }
  // A name is always a file name, never another of FFmpeg's protocols.
  std::string error;
  // The plain name opens first, so the refusal that follows is due to the "concat:" prefix and not
  // to the file.
  EXPECT_NE(MovieSource::open(d + "silent.avi", true, false, error), nullptr) << error;
  EXPECT_EQ(MovieSource::open("concat:" + d + "silent.avi", true, false, error), nullptr);
  EXPECT_EQ(error, "cannot open concat:" + d + "silent.avi");
  // Without video or sound wanted there is nothing to open.
  EXPECT_EQ(MovieSource::open(d + "silent.avi", false, false, error), nullptr);
  EXPECT_EQ(error, d + "silent.avi has no  stream");
}

TEST(FfmpegSource, ATruncatedMovieEndsEarlyWithoutFault) {
  testing::TempDir dir;
  MovieSpec spec;
  spec.width = 8;
  spec.height = 6;
  spec.frames = 10;
  spec.sound = MovieSound::s16;
  spec.samples = 2000;
  write_movie(dir / "whole.avi", spec);
  const std::string whole = testing::read_file(dir / "whole.avi");
  // Three cuts: the middle of the data, 100 bytes short of the end, and 600 bytes from the start.
  // Whether a cut file still opens is left free.
  for (const std::size_t keep : {whole.size() / 2, whole.size() - 100, std::size_t{600}}) {
    testing::write_file(dir / "cut.avi", whole.substr(0, keep));
    std::string error;
    auto source = MovieSource::open((dir / "cut.avi").string(), true, true, error);
    // A refusal is a good outcome as long as it comes with a text.
    if (source == nullptr) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    int pictures = 0;
    VideoFrame frame;
    while (source->next_video(frame)) ++pictures;
    // Only the cut at half is sure to lose pictures; for the other two, reaching the end of both
    // loops is the test.
    if (keep == whole.size() / 2) {
      EXPECT_LT(pictures, 10);
    }
    std::int16_t samples[2048];
    // Read until 0, so the damaged end of the sound is met as well; the buffer holds more than the
    // 1024 mono frames asked for.
    while (source->read_audio(samples, 1024) != 0) {
    }
  }
}

// Luma, blue and red samples in 4:2:0 planes, for the conversion cases.
struct Picture {
  std::vector<std::uint8_t> luma, blue, red, alpha;
  // The frame points into this object's vectors, so the Picture must outlive it. Chroma rows are
  // half the width rounded up, and an empty alpha vector becomes a null plane with stride 0.
  VideoFrame frame(int width, int height) const {
    return {width, height, luma.data(), blue.data(), red.data(), alpha.empty() ? nullptr : alpha.data(),
            width, (width + 1) / 2, alpha.empty() ? 0 : width};
  }
};

TEST(ConvertToPixels, StudioRangeColoursInBothFormats) {
  struct Case {
    std::uint8_t y, u, v;
    std::uint32_t bgra;
    std::uint16_t rgb565;
  };
  // With chroma at 128 the result is grey: (y - 16) * 1.1643835, cut to a whole number. 126 gives
  // 128.08, so 0x80; 235 gives 254.99999, so 0xFE and not 0xFF; 10 lies below 16 and clamps to 0.
  // For RGB565 the low bits are dropped: 128 becomes 16, 32 and 16, which is 0x8410.
  const Case cases[] = {
      {16, 128, 128, 0xFF000000u, 0x0000},   {10, 128, 128, 0xFF000000u, 0x0000},
      {235, 128, 128, 0xFFFEFEFEu, 0xFFFF},  {126, 128, 128, 0xFF808080u, 0x8410},
  };
  for (const Case& c : cases) {
    Picture p{{c.y}, {c.u}, {c.v}, {}};
    std::uint32_t word = 0;
    ASSERT_TRUE(convert_to_pixels(p.frame(1, 1), PN_TEXTURE_BGRA8888, &word, 4, 1, 1));
    EXPECT_EQ(word, c.bgra) << int(c.y);
    std::uint16_t half = 0;
    ASSERT_TRUE(convert_to_pixels(p.frame(1, 1), PN_TEXTURE_RGB565, &half, 2, 1, 1));
    EXPECT_EQ(half, c.rgb565) << int(c.y);
  }
  // Saturated differences clamp each channel: red 75 + 202 -> 255, blue 75 - 258 -> 0.
  Picture red{{81}, {0}, {255}, {}};
  std::uint32_t word = 0;
  convert_to_pixels(red.frame(1, 1), PN_TEXTURE_BGRA8888, &word, 4, 1, 1);
  // In a BGRA word blue is the lowest byte, and red sits 16 bits up.
  EXPECT_EQ(word >> 16 & 0xFF, 255u);
  EXPECT_EQ(word & 0xFF, 0u);
  // Alpha comes from the alpha plane.
  Picture seen{{126}, {128}, {128}, {0x40}};
  convert_to_pixels(seen.frame(1, 1), PN_TEXTURE_BGRA8888, &word, 4, 1, 1);
  EXPECT_EQ(word, 0x40808080u);
  // The word still holds the last result, so an unsupported format must be refused before the
  // first write.
  EXPECT_FALSE(convert_to_pixels(seen.frame(1, 1), PN_TEXTURE_ARGB1555, &word, 4, 1, 1));
  EXPECT_EQ(word, 0x40808080u) << "another format writes nothing";
}

TEST(ConvertToPixels, WritesOnlyWhatBothThePictureAndTheFrameHave) {
  // A 5 x 3 picture: chroma column x / 2, row y / 2.
  Picture p;
  // Steps of 10 from 16 up to 156 give each of the 15 pixels its own grey, so a wrong row or
  // column shows. The chroma of 128 keeps colour out of it.
  for (int i = 0; i < 15; ++i) p.luma.push_back(static_cast<std::uint8_t>(16 + 10 * i));
  p.blue.assign(6, 128);
  p.red.assign(6, 128);
  // Into a 3 x 2 frame with a pitch of 4 pixels: the rest stays untouched.
  std::vector<std::uint32_t> pixels(4 * 3, 0x12345678u);
  // The pitch is in bytes: 16 for 4 pixels of 4 bytes. The frame is 3 x 2 inside a 4 x 3 buffer,
  // so the fourth column and the third row must keep their marker.
  ASSERT_TRUE(convert_to_pixels(p.frame(5, 3), PN_TEXTURE_BGRA8888, pixels.data(), 16, 3, 2));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t word = pixels[4 * y + x];
      if (x < 3 && y < 2) {
        // The source row is 5 samples long though only 3 are written. Pixel (2, 1) is sample 7
        // with luma 86: 70 * 1.1643835 = 81.5, cut to 81.
        const auto grey = static_cast<std::uint32_t>(10 * (5 * y + x) * 1.1643835);
        EXPECT_EQ(word, 0xFF000000u | grey << 16 | grey << 8 | grey) << x << "," << y;
      } else {
        EXPECT_EQ(word, 0x12345678u) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace plankrun::hal
