// The synthetic level drawn by the video library: the quick start into the
// synthetic level with the window of the video library, its frames' draw
// streams, diagnostic lines and shots. The level's environment (floor, ramp,
// rail) and the skater's boxes are untextured faces of flat colours, so each
// of them shows in a frame as an untextured 3-D quad of its own colour, and
// in a shot as pixels of that colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/spike/synthetic_road.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kFrames = 700;
const char* const kShots = "100,200,300,400,500,600";
constexpr std::uint32_t kShotList[] = {100, 200, 300, 400, 500, 600};

// A face colour (retail order: byte 0 red, byte 1 green, byte 2 blue) as
// the video library's vertices carry it (0xAARRGGBB, opaque).
constexpr std::uint32_t drawn(std::uint32_t retail) {
  return 0xFF000000u | (retail & 0xFF) << 16 | (retail & 0xFF00) | (retail >> 16 & 0xFF);
}

struct Piece {
  const char* name;
  std::uint32_t colour;  // as drawn
};
const Piece kPieces[] = {{"the floor", drawn(kFloorColour)},
                         {"the ramp", drawn(kRampColour)},
                         {"the rail", drawn(kRailColour)},
                         {"the skater", drawn(kSkaterColour)}};

// One untextured draw of a frame's stream: its vertex count, whether it is
// 3-D (some vertex's rhw is not 1) and the colour when every vertex has the
// same one.
struct PlainDraw {
  std::uint32_t vertices;
  bool three_d;
  std::optional<std::uint32_t> colour;
};

std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The untextured draws of a frame's draw stream ("PNVH", version, frame,
// record count, then records of kind, payload length, payload; a draw's
// payload is the 24-byte head (texture, flags, blend bytes, batch key,
// primitive, count) and 32-byte vertices). Nothing when the file is not
// whole: the case then fails on the frame's missing draws.
std::vector<PlainDraw> plain_draws(const std::string& file) {
  constexpr std::size_t kHeader = 16, kRecordHead = 8, kDrawHead = 24, kVertex = 32;
  std::vector<PlainDraw> draws;
  if (file.size() < kHeader || file.compare(0, 4, "PNVH") != 0) return draws;
  const std::uint32_t records = le32(file, 12);
  std::size_t at = kHeader;
  for (std::uint32_t i = 0; i < records && at + kRecordHead <= file.size(); ++i) {
    const std::uint32_t kind = le32(file, at), length = le32(file, at + 4);
    at += kRecordHead;
    if (length > file.size() - at) break;
    if (kind == 1 && length >= kDrawHead) {
      const std::uint32_t texture = le32(file, at), count = le32(file, at + 20);
      if (texture == 0 && count <= (length - kDrawHead) / kVertex) {
        PlainDraw d{count, false, std::nullopt};
        for (std::uint32_t v = 0; v < count; ++v) {
          const std::size_t vertex = at + kDrawHead + kVertex * v;
          float rhw = 0;
          std::memcpy(&rhw, file.data() + vertex + 12, 4);
          d.three_d = d.three_d || rhw != 1.0f;
          const std::uint32_t colour = le32(file, vertex + 16);
          if (v == 0) d.colour = colour;
          if (d.colour && *d.colour != colour) d.colour.reset();
        }
        draws.push_back(d);
      }
    }
    at += length;
  }
  return draws;
}

// The frame's diagnostic line: its draws and the textured ones among them.
struct FrameLine {
  unsigned draws = 0, textured = 0, vertices = 0;
};
std::optional<FrameLine> frame_line(const std::string& output, std::uint32_t frame) {
  const std::string mark = "video: frame " + std::to_string(frame) + " draws ";
  const std::size_t at = output.find(mark);
  if (at == std::string::npos) return std::nullopt;
  FrameLine line;
  if (std::sscanf(output.c_str() + at + mark.size(), "%u (%u textured, %u vertices)", &line.draws, &line.textured,
                  &line.vertices) != 3) {
    return std::nullopt;
  }
  return line;
}

// The number of pixels of the colour (0xAARRGGBB, alpha not compared) in a
// shot (48-byte header, then 640 x 480 pixels of 4 bytes: blue, green, red,
// alpha).
std::size_t pixels_of(const std::string& shot, std::uint32_t colour) {
  std::size_t n = 0;
  for (std::size_t at = 48; at + 4 <= shot.size(); at += 4) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(shot[at + k]); };
    n += byte(0) == (colour & 0xFF) && byte(1) == (colour >> 8 & 0xFF) && byte(2) == (colour >> 16 & 0xFF);
  }
  return n;
}

// One run of the quick start into the level under the video library, shared
// by the cases.
class SyntheticLevelDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    spike_ = new SyntheticRun;
    frames_ = spike_->dir / "frames";
    spike_->env["PN_SPIKE_FRAMES"] = std::to_string(kFrames);
    spike_->env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
    spike_->env["PN_VIDEO_SDL"] = "";
    spike_->env["PN_VIDEO_DIR"] = frames_.string();
    spike_->env["PN_VIDEO_SHOTS"] = kShots;
    spike_->env["PN_DIAG"] = "1";
    spike_->env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    result_ = new ProgramResult(spike_->boot());
  }
  static void TearDownTestSuite() {
    delete result_;
    delete spike_;
  }

  static std::string all() { return result_->out + result_->err; }

  // The video frame the level's scene starts at ("diag: scene 3: level 0
  // free skate | frame N").
  static std::optional<std::uint32_t> level_start() {
    const std::string mark = "diag: scene 3: level 0 free skate | frame ";
    const std::size_t at = result_->out.find(mark);
    if (at == std::string::npos) return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(result_->out.substr(at + mark.size())));
  }

  static std::vector<PlainDraw> frame_draws(std::uint32_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05u.pnvh", frame);
    const std::filesystem::path path = frames_ / name;
    return std::filesystem::exists(path) ? plain_draws(read_file(path)) : std::vector<PlainDraw>{};
  }

  static SyntheticRun* spike_;
  static std::filesystem::path frames_;
  static ProgramResult* result_;
};

SyntheticRun* SyntheticLevelDraw::spike_ = nullptr;
std::filesystem::path SyntheticLevelDraw::frames_;
ProgramResult* SyntheticLevelDraw::result_ = nullptr;

TEST_F(SyntheticLevelDraw, TheRunReachesTheLevelUnderTheVideoLibraryAndEndsClean) {
  EXPECT_EQ(result_->exit_code, 0) << tail(all());
  EXPECT_TRUE(contains(result_->out, "video: SDL GL (recorded), frames to " + frames_.string())) << tail(all());
  EXPECT_TRUE(contains(all(), "frame limit: " + std::to_string(kFrames) + " frames of Game_FrameTick")) << tail(all());
  ASSERT_TRUE(level_start().has_value()) << tail(all());
  expect_no_failure_lines(all());
}

// Every piece of the level and the skater is drawn, each face as an
// untextured 3-D quad of its piece's flat colour (the other untextured draws
// are the skater's shadow, of one grey).
TEST_F(SyntheticLevelDraw, EachPieceAndTheSkaterIsDrawnAsUntexturedQuadsOfItsColour) {
  const std::optional<std::uint32_t> start = level_start();
  ASSERT_TRUE(start.has_value()) << tail(all());
  std::map<std::uint32_t, std::set<std::uint32_t>> frames_of;  // colour -> frames that draw it
  std::uint32_t level_frames = 0;
  for (std::uint32_t frame = *start; frame < kFrames; ++frame) {
    const std::vector<PlainDraw> draws = frame_draws(frame);
    if (draws.empty()) continue;
    ++level_frames;
    for (const PlainDraw& d : draws) {
      ASSERT_TRUE(d.colour.has_value()) << "frame " << frame << ": an untextured draw of several colours";
      for (const Piece& p : kPieces) {
        if (*d.colour != p.colour) continue;
        // A quad, or a quad cut by the near plane (one to three corners cut off).
        EXPECT_TRUE(d.vertices >= 3 && d.vertices <= 6) << p.name << " in frame " << frame << ": " << d.vertices;
        EXPECT_TRUE(d.three_d) << p.name << " in frame " << frame;
        frames_of[p.colour].insert(frame);
      }
    }
  }
  EXPECT_GT(level_frames, kFrames / 2) << "frames of the level with untextured draws";
  for (const Piece& p : kPieces) {
    EXPECT_FALSE(frames_of[p.colour].empty()) << p.name << " is drawn in no frame of the level";
  }
  // The floor and the skater, whom the camera follows, are in view most of
  // the time (a skater posed from animations it does not have is thrown out
  // of view in most frames).
  EXPECT_GT(frames_of[drawn(kFloorColour)].size(), level_frames / 2);
  EXPECT_GT(frames_of[drawn(kSkaterColour)].size(), level_frames / 2);
}

// The video library's own count of each shot frame agrees with the frame's
// stream, and the shots show the floor, the ramp and the skater in their
// colours.
TEST_F(SyntheticLevelDraw, TheShotsShowThePiecesAndTheirFrameLinesCountTheirDraws) {
  std::map<std::uint32_t, std::size_t> pixels;  // colour -> pixels over the shots
  std::size_t skater_most = 0;                  // the skater's pixels in the shot that shows most of it
  for (const std::uint32_t frame : kShotList) {
    const std::optional<FrameLine> line = frame_line(result_->out, frame);
    ASSERT_TRUE(line.has_value()) << "no line of frame " << frame << "\n" << tail(all());
    const std::vector<PlainDraw> draws = frame_draws(frame);
    EXPECT_EQ(line->draws - line->textured, draws.size()) << "frame " << frame;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05u.pntx", frame);
    const std::string shot = read_file(frames_ / name);
    ASSERT_EQ(shot.size(), 48u + 640u * 480u * 4u) << name;
    for (const Piece& p : kPieces) pixels[p.colour] += pixels_of(shot, p.colour);
    skater_most = std::max(skater_most, pixels_of(shot, drawn(kSkaterColour)));
  }
  for (const Piece& p : kPieces) {
    if (p.colour == drawn(kRailColour)) continue;  // thin, and behind the camera once the skater has left it
    EXPECT_GT(pixels[p.colour], 20u) << p.name << " shows in none of the shots";
  }
  // A skater 8 units wide and 56 tall a few hundred units from the camera
  // covers hundreds of pixels; one drawn at a sixteenth of its size, a few.
  EXPECT_GT(skater_most, 100u) << "the skater is drawn far smaller than its size";
}

}  // namespace
}  // namespace plankrun::testing
