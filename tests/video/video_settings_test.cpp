// The arithmetic of the video start-up's settings, and the frame dump's
// picture file and surface lines.
#include "video/video_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "video/frame_dump.h"

namespace plankrun::video {
namespace {

// With 480 rows, 16:9 gives 853.3 and is expected as the even 854, while 21:9 gives exactly 1120.
// 1:1 would give 480 but is held at 640, and 40:9 would give 2133.3 but is held at 1708.
TEST(VideoSettings, PictureWidthFollowsTheClampedAspect) {
  struct Case {
    const char* text;
    std::int32_t width;
    bool stretch;
  };
  // Text that gives no usable ratio, such as "junk" or "0:9", falls back to 640 without
  // stretching. "stretch" has the same width and differs only in its flag.
  for (const Case& c : {Case{"16:9", 854, false}, Case{"1:1", 640, false}, Case{"40:9", 1708, false},
                        Case{"stretch", 640, true}, Case{"", 640, false}, Case{"0:9", 640, false},
                        Case{"junk", 640, false}, Case{"21:9", 1120, false}}) {
    SCOPED_TRACE(c.text);
    const Aspect aspect = parse_aspect(std::string(c.text));
    EXPECT_EQ(picture_width_of(aspect.ratio), c.width);
    EXPECT_EQ(aspect.stretch, c.stretch);
  }
  // "auto" is reported as a flag, since the text alone holds no ratio.
  EXPECT_TRUE(parse_aspect(std::string("auto")).from_window);
  EXPECT_EQ(picture_width_of(parse_aspect(std::nullopt).ratio), 640);
}

TEST(VideoSettings, FrameListsStopWhereNoNumberCanBeRead) {
  EXPECT_EQ(parse_frame_list("3,10,200"), (std::vector<std::uint32_t>{3, 10, 200}));
  EXPECT_EQ(parse_frame_list(""), (std::vector<std::uint32_t>{}));
  // These never ended before: the rest after an unreadable place is dropped.
  EXPECT_EQ(parse_frame_list("1,x"), (std::vector<std::uint32_t>{1}));
  // The empty place ends the list, so the 2 behind it is lost and not joined to the 1.
  EXPECT_EQ(parse_frame_list("1,,2"), (std::vector<std::uint32_t>{1}));
}

TEST(VideoSettings, WindowSizesNeedTwoNumbersOfAtLeast320By240) {
  std::int32_t w = 0, h = 0;
  // This size and the next each miss the minimum in one dimension only, so width and height are
  // checked separately.
  EXPECT_FALSE(parse_window_size(std::string("300x240"), &w, &h));
  EXPECT_FALSE(parse_window_size(std::string("320x239"), &w, &h));
  EXPECT_FALSE(parse_window_size(std::string("800"), &w, &h));
  EXPECT_FALSE(parse_window_size(std::nullopt, &w, &h));
  ASSERT_TRUE(parse_window_size(std::string("800x600"), &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

std::map<std::string, std::string> g_env;
// An absent name gives nullopt, which keeps it distinct from a variable that is set to an empty
// text.
std::optional<std::string> fake_get(const std::string& name) {
  const auto it = g_env.find(name);
  return it == g_env.end() ? std::nullopt : std::optional<std::string>(it->second);
}

TEST(VideoSettings, RendererOptionsFromTheEnvironment) {
  g_env = {{"PN_INTERNAL_RESOLUTION", "psx"}};
  PnHalGlOptions o = gl_options_from(fake_get, 854, false, false, false);
  // The width follows the picture width passed in: four fifths of 854 is 683.2, expected as the
  // even 684.
  EXPECT_EQ(o.internal_width, 684);
  EXPECT_EQ(o.internal_height, 240);
  g_env = {{"PN_INTERNAL_RESOLUTION", "119"}};
  // A height that is too small is not raised to a minimum; it gives 0.
  EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).internal_height, 0);
  g_env = {{"PN_INTERNAL_RESOLUTION", "window"}};
  // The window is followed only if the setting asks for it and the third argument is true.
  EXPECT_EQ(gl_options_from(fake_get, 640, true, false, false).follow_window, 1);
  EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).follow_window, 0);

  struct Msaa {
    const char* text;
    std::int32_t samples;
  };
  // Sample counts go down to the nearest of 8, 4 and 2, so 7 gives 4. Anything above 8 gives 8,
  // and 1 gives 0.
  for (const Msaa& m : {Msaa{"9", 8}, Msaa{"8", 8}, Msaa{"7", 4}, Msaa{"4", 4}, Msaa{"3", 2}, Msaa{"2", 2},
                        Msaa{"1", 0}}) {
    g_env = {{"PN_MSAA", m.text}};
    EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).samples, m.samples) << m.text;
  }
  // The struct is reused, with samples holding the expected anisotropy. Numbers again go down to a
  // power of two, 15 to 8, but here 1 stays 1, the value "trilinear" gives as well.
  for (const Msaa& a : {Msaa{"trilinear", 1}, Msaa{"16", 16}, Msaa{"15", 8}, Msaa{"4", 4}, Msaa{"2", 2},
                        Msaa{"1", 1}, Msaa{"0", 0}}) {
    g_env = {{"PN_ANISOTROPY", a.text}};
    EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).anisotropy, a.samples) << a.text;
  }
  // Supersampling only with an internal resolution other than "psx" and "pc".
  g_env = {{"PN_SUPERSAMPLE", "1.5"}, {"PN_INTERNAL_RESOLUTION", "720"}};
  // The factor is held in percent: 1.5 becomes 150, and 5 is capped at 400.
  EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).supersample, 150);
  g_env["PN_SUPERSAMPLE"] = "5";
  EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).supersample, 400);
  g_env["PN_INTERNAL_RESOLUTION"] = "psx";
  EXPECT_EQ(gl_options_from(fake_get, 640, false, false, false).supersample, 0);
  g_env = {{"PN_SCALING", "crt"}, {"PN_TEXTURE_FILTER", "smooth"}, {"PN_AMBIENT_OCCLUSION", "high"},
           {"PN_HUD_FILTER", "sharp"}, {"PN_PSX_DITHER", "1"}, {"PN_CRT_CURVE", "0"}};
  // The last two arguments, false in the calls above, come back as stretch and timing.
  o = gl_options_from(fake_get, 640, false, true, true);
  EXPECT_EQ(o.scaling, 3);
  EXPECT_EQ(o.texture_filter, 2);
  EXPECT_EQ(o.ambient_occlusion, 2);
  EXPECT_EQ(o.sharp_hud, 1);
  EXPECT_EQ(o.psx_dither, 1);
  EXPECT_EQ(o.crt_curve, 0);
  EXPECT_EQ(o.stretch, 1);
  EXPECT_EQ(o.timing, 1);
}

TEST(FrameDump, PictureFileHeaderAndRowsWithoutPadding) {
  // Two rows of two 4-byte pixels at a pitch of 12: the last four bytes of each row are padding,
  // filled with 0xEE so that they would show up in the file.
  const std::uint8_t rows[2 * 12] = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE,
                                     9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
  const std::vector<std::uint8_t> file = picture_dump_file(2, 2, rows, 12);
  ASSERT_EQ(file.size(), 48u + 16u);
  // Twelve 32-bit words, low byte first. The three after the 32 are the masks 0xFF0000, 0xFF00 and
  // 0xFF.
  const std::vector<std::uint8_t> header = {'P', 'N', 'T', 'X', 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                                            32, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0,
                                            0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 48), header);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 48, file.end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(FrameDump, SurfaceLinesShowOnlyPixelsTheSurfaceHas) {
  const std::uint8_t pixels[6] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A};
  // The id is printed in hex, and each pair of bytes is read low byte first, so 34 12 prints as
  // 1234.
  EXPECT_EQ(surface_dump_text(0x1f, 3, 1, 2, pixels, sizeof pixels),
            "surface 1f: 3 x 1, 2 bytes a pixel\n  1234 5678 9abc \n");
  // A wide, short surface: one row, 24 values, never past the buffer.
  std::vector<std::uint8_t> wide(4000 * 2, 0x11);
  const std::string text = surface_dump_text(2, 4000, 1, 2, wide.data(), wide.size());
  // After the heading come two spaces of indent, 24 values of four digits and a space each, and
  // the newline.
  EXPECT_EQ(text.size(), std::string("surface 2: 4000 x 1, 2 bytes a pixel\n").size() + 2 + 24 * 5 + 1);
  // Pixels the buffer does not hold are not printed.
  EXPECT_EQ(surface_dump_text(3, 2, 2, 4, pixels, sizeof pixels), "surface 3: 2 x 2, 4 bytes a pixel\n  1234 9abc \n  \n");
}

}  // namespace
}  // namespace plankrun::video
