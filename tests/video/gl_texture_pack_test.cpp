// Texture packs in the OpenGL table: which pictures are listed, which upload
// is keyed, which picture is accepted, what the texture then shows, and the
// worker that loads pictures once play has settled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "shared/hal/texture_key_text.h"
#include "shared/texture/png.h"
#include "tests/support/wait_until.h"
#include "tests/video/gl_window_fixture.h"
#include "video/gl_state.h"

namespace plankrun::video::testing {
namespace {

namespace fs = std::filesystem;

// Each test writes PNG pictures into temporary folders under names made from texture keys, starts
// the table with those folders and then uploads game textures. A GameTexture's key gives name_of
// its file name, so an upload meets its picture only while texels, size and format agree with what
// was hashed. The outcome is judged by the counters in stats() and by the one pixel that
// shown_colour reads back. Pictures are written before start_with_folders runs, and the worker
// tests count their calls of frame() exactly.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A 64 x 32 texture of one colour (format 1) and its key.
struct GameTexture {
  std::vector<std::uint32_t> texels;
  std::uint64_t key = 0;
  explicit GameTexture(std::uint32_t colour, int width = 64, int height = 32)
      : texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour) {
    // The hash is given the size, the format and the raw bytes, so a test that edits texels
    // afterwards has to compute the key again before it names a picture.
    key = pn_hal_texture_key(width, height, PN_TEXTURE_BGRA8888, texels.data(), texels.size() * 4);
  }
};

void write_picture(const fs::path& path, int width, int height, std::uint32_t argb) {
  bowlside2::png::Image image(width, height);
  // The image wants its bytes as red, green, blue, alpha while argb holds alpha on top: 0xFFFF0000
  // is stored as FF 00 00 FF.
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = static_cast<std::uint8_t>(argb >> 16);
    image.pixels[i + 1] = static_cast<std::uint8_t>(argb >> 8);
    image.pixels[i + 2] = static_cast<std::uint8_t>(argb);
    image.pixels[i + 3] = static_cast<std::uint8_t>(argb >> 24);
  }
  std::string error;
  ASSERT_TRUE(bowlside2::png::write(path, image, true, error)) << error;
}

std::string name_of(std::uint64_t key) { return hal::texture_key_text(key) + ".png"; }

// Whether the pack worker has loaded every picture queued for it: each of
// its jobs is done (or free).
bool worker_finished_its_jobs() {
  const glr::PackState& pack = glr::renderer().pack;
  if (!pack.worker) return true;
  glr::PackWorker& worker = *pack.worker;
  // The worker thread changes job states as it loads, so they are read under its lock.
  std::lock_guard<std::mutex> held(worker.lock);
  for (const glr::PackJob& job : worker.jobs) {
    if (job.state == glr::PackJob::kQueued || job.state == glr::PackJob::kLoading) return false;
  }
  return true;
}

class GlTexturePack : public GlWindow {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("pack_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (int i = 0; i < 5; ++i) fs::create_directories(folder(i));
  }
  void TearDown() override {
    GlWindow::TearDown();
    const PnHalGlOptions none{};
    pn_hal_sdl_video_gl_options(&none);
    fs::remove_all(root);
  }
  fs::path folder(int i) const { return root / ("f" + std::to_string(i)); }
  void start_with_folders(int count, int pack_log = 0, int anisotropy = 0) {
    // The folders are joined by a bar, as in root/f0|root/f1. The text lives in the fixture
    // because the options hold only a pointer into it, and it is appended to, so a test calls this
    // once.
    for (int i = 0; i < count; ++i) text += (i > 0 ? "|" : "") + folder(i).string();
    PnHalGlOptions options{};
    options.pack_folders = text.c_str();
    options.pack_log = pack_log;
    options.anisotropy = anisotropy;
    start(options);
  }
  // A texture of the game's upload; its id.
  static std::uint32_t upload(const GameTexture& t, int width = 64, int height = 32) {
    const PnHalTextureDesc desc{width, height, PN_TEXTURE_BGRA8888, 0};
    const std::uint32_t id = video.texture_create(&desc);
    const PnHalRect whole{0, 0, width, height};
    video.texture_update(id, &whole, t.texels.data(), width * 4);
    return id;
  }
  static std::uint32_t shown_colour(std::uint32_t id) {
    // The sprite is drawn texel for pixel and read at its middle. The pictures tested this way
    // have one colour, so their own size and the linear filter do not alter the answer.
    const PnHalDrawState sprite = state(id, PN_DRAW_LINEAR);
    const PnHalRect source{0, 0, 64, 32};
    const PnHalRect destination{0, 0, 64, 32};
    video.draw_sprite(&sprite, &source, &destination, 0xFFFFFFFFu);
    return pixel(32, 16);
  }

  // Eight keyed uploads in one frame, then `frames` frames.
  static void burst_then_frames(const std::vector<GameTexture>& textures, int frames) {
    for (int i = 0; i < 8; ++i) upload(textures[static_cast<std::size_t>(i)]);
    for (int i = 0; i < frames; ++i) frame();
  }

  fs::path root;
  std::string text;
};

TEST_F(GlTexturePack, ListsLowerCaseNamesOfTheFirstFourFoldersAndTheFirstFolderOfAKeyWins) {
  const GameTexture twice(0xFF111111u), capital(0xFF222222u), fifth(0xFF333333u), lower(0xFF444444u);
  write_picture(folder(0) / name_of(twice.key), 128, 64, kRed);
  write_picture(folder(1) / name_of(twice.key), 128, 64, kBlue);
  std::string upper = hal::texture_key_text(capital.key);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  write_picture(folder(0) / (upper + ".png"), 128, 64, kRed);
  write_picture(folder(0) / (hal::texture_key_text(capital.key) + ".PNG"), 128, 64, kRed);
  write_picture(folder(4) / name_of(fifth.key), 128, 64, kRed);
  write_picture(folder(2) / name_of(lower.key), 64, 32, kBlue);
  start_with_folders(5);

  const std::uint32_t a = upload(twice);
  EXPECT_EQ(stats().pack_files_listed, 2u) << "the key in two folders once, the lower-case name of folder 2";
  EXPECT_EQ(shown_colour(a), kRed) << "the first folder's picture";
  upload(capital);
  upload(fifth);
  EXPECT_EQ(stats().pack_applied, 1u);
  EXPECT_EQ(shown_colour(upload(lower)), kBlue);
  EXPECT_EQ(stats().pack_textures_shown, 2u);
  // 128 x 64 x 4 is 32768 and 64 x 32 x 4 is 8192, so 40960 bytes: level zero of both pictures and
  // nothing for mip levels.
  EXPECT_EQ(stats().pack_bytes, 128u * 64 * 4 + 64u * 32 * 4);
}

TEST_F(GlTexturePack, APictureMustBeAtLeastTheTexturesSizeAtMost1024AndOfItsAspect) {
  // The game's texture is 64 x 32, two to one. 256 x 256 fails by aspect, 32 x 16 by being smaller
  // and 2048 x 1024 by the side limit alone, while 1024 x 512 sits exactly on that limit and
  // passes.
  const struct {
    int width, height;
    bool accepted;
  } cases[] = {{256, 128, true}, {256, 256, false}, {32, 16, false}, {2048, 1024, false}, {1024, 512, true}};
  std::vector<GameTexture> textures;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    textures.emplace_back(0xFF000000u + static_cast<std::uint32_t>(i));
    write_picture(folder(0) / name_of(textures.back().key), cases[i].width, cases[i].height, kRed);
  }
  start_with_folders(1);
  ::testing::internal::CaptureStderr();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::uint32_t applied = stats().pack_applied;
    const std::uint32_t refused = stats().pack_refused;
    upload(textures[i]);
    EXPECT_EQ(stats().pack_applied - applied, cases[i].accepted ? 1u : 0u) << cases[i].width << "x" << cases[i].height;
    EXPECT_EQ(stats().pack_refused - refused, cases[i].accepted ? 0u : 1u) << cases[i].width << "x" << cases[i].height;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(name_of(textures[3].key) + " not used: 2048x1024 is larger than 1024 a side"), std::string::npos)
      << err;

  const GameTexture wide(0xFF00FF00u, 600, 400);
  const std::uint32_t keyed = stats().pack_textures_keyed;
  upload(wide, 600, 400);
  EXPECT_EQ(stats().pack_textures_keyed, keyed) << "600 x 400 is not keyed";
}

TEST_F(GlTexturePack, AReplacedTextureShowsItsPictureUntilAPartialUpdate) {
  const GameTexture game(0xFFFFFFFFu);
  write_picture(folder(0) / name_of(game.key), 128, 64, kRed);
  start_with_folders(1, 1);
  const std::uint32_t id = upload(game);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(shown_colour(id), kRed);
  // A second draw adds to pack_2d_draws but must print no second line: the use is logged once for
  // this texture.
  shown_colour(id);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "video: pack use: " + hal::texture_key_text(game.key) + " 64x32 replaced 2d\n");
  EXPECT_EQ(stats().pack_2d_draws, 2u);

  // One texel is written with the value it already has, so it is the partial rectangle and not a
  // changed content that drops the picture.
  const PnHalRect corner{0, 0, 1, 1};
  video.texture_update(id, &corner, game.texels.data(), 4);
  EXPECT_EQ(stats().pack_textures_shown, 0u);
  EXPECT_EQ(stats().pack_bytes, 0u);
  ::testing::internal::CaptureStdout();
  EXPECT_NE(shown_colour(id), kRed) << "the picture is gone";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no longer keyed";
}

TEST_F(GlTexturePack, APictureWithSmoothEdgesKeepsItsCoverageWhenTheGameTextureWasACutOut) {
  // The game's 64 x 32 textures: a cut-out (left half clear, right half opaque) and an opaque one.
  GameTexture cutout(0xFFFFFFFFu);
  for (std::size_t i = 0; i < cutout.texels.size(); ++i) {
    // i % 64 is the column, so the left 32 texels of every row turn clear while their colour stays
    // white.
    if (i % 64 < 32) cutout.texels[i] = 0x00FFFFFFu;
  }
  cutout.key = pn_hal_texture_key(64, 32, PN_TEXTURE_BGRA8888, cutout.texels.data(), cutout.texels.size() * 4);
  const GameTexture opaque(0xFF808080u);
  // Their pictures: 128 x 64, clear on the left, opaque on the right, with an alpha ramp between.
  bowlside2::png::Image picture(128, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      std::uint8_t* p = &picture.pixels[static_cast<std::size_t>(y * 128 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // The ramp spans columns 60 to 67, from 28 to 224, so the product stays within a byte.
      p[3] = static_cast<std::uint8_t>(x < 60 ? 0 : x >= 68 ? 255 : (x - 59) * 28);
    }
  }
  std::string error;
  ASSERT_TRUE(bowlside2::png::write(folder(0) / name_of(cutout.key), picture, true, error)) << error;
  ASSERT_TRUE(bowlside2::png::write(folder(0) / name_of(opaque.key), picture, true, error)) << error;
  start_with_folders(1, 0, 4);

  upload(cutout);
  ASSERT_EQ(stats().pack_applied, 1u);
  EXPECT_EQ(stats().mip_chains, 1u) << "anisotropy builds the picture's chain at once";
  EXPECT_EQ(stats().cutout_mip_chains, 1u) << "the game's upload was a cut-out";
  upload(opaque);
  ASSERT_EQ(stats().pack_applied, 2u);
  EXPECT_EQ(stats().mip_chains, 2u);
  EXPECT_EQ(stats().cutout_mip_chains, 1u) << "the same picture over an opaque upload keeps no coverage";
}

TEST_F(GlTexturePack, OncePlaySettlesTheWorkerLoadsPicturesAndLateOnesAreDropped) {
  std::vector<GameTexture> textures;
  // Only the last four textures have pictures; the first eight serve as the burst, and their
  // uploads find none.
  for (std::uint32_t i = 0; i < 12; ++i) {
    textures.emplace_back(0xFF100000u + i);
    if (i >= 8) write_picture(folder(0) / name_of(textures.back().key), 128, 64, kRed);
  }
  start_with_folders(1);
  burst_then_frames(textures, 59);
  const std::uint32_t early = upload(textures[8]);
  EXPECT_EQ(stats().pack_applied, 1u) << "59 frames after the burst pictures still load at once";
  EXPECT_EQ(shown_colour(early), kRed);
  // This is the sixtieth frame after the burst. The single upload just before it has not set the
  // count back, since the next ones go to the worker.
  frame();

  const std::uint32_t a = upload(textures[9]);
  const std::uint32_t b = upload(textures[10]);
  const std::uint32_t c = upload(textures[11]);
  EXPECT_EQ(stats().pack_applied, 1u) << "queued for the worker";
  const PnHalRect corner{0, 0, 1, 1};
  video.texture_update(c, &corner, textures[11].texels.data(), 4);  // c changes while its job is queued
  // Waiting here without a frame separates loading from applying: the loaded pictures reach their
  // textures only in the frame() that follows.
  ASSERT_TRUE(plankrun::testing::wait_until(worker_finished_its_jobs)) << "the worker never loaded the three pictures";
  frame();
  EXPECT_EQ(stats().pack_applied, 3u) << "two a frame";
  frame();
  EXPECT_EQ(stats().pack_applied, 3u) << "c's late picture is dropped";
  // A dropped picture counts as neither applied nor refused.
  EXPECT_EQ(stats().pack_refused, 0u);
  EXPECT_EQ(shown_colour(a), kRed);
  EXPECT_EQ(shown_colour(b), kRed);
  EXPECT_NE(shown_colour(c), kRed);
}

TEST_F(GlTexturePack, AProcessThatEndsWhileTheWorkerRunsEndsCleanly) {
  // The threadsafe style runs the test program afresh for the child, so it builds its own window,
  // context and worker thread and inherits none through a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<GameTexture> textures;
  for (std::uint32_t i = 0; i < 9; ++i) textures.emplace_back(0xFF200000u + i);
  write_picture(folder(0) / name_of(textures[8].key), 128, 64, kRed);
  // std::exit is called with no shutdown before it, so the worker has not been stopped when the
  // process ends. A child killed by a signal on the way out fails the check, and code 3 marks a
  // run in which the picture was loaded at once and the worker was never used.
  EXPECT_EXIT(
      {
        start_with_folders(1);
        burst_then_frames(textures, 60);
        upload(textures[8]);
        if (stats().pack_applied != 0) std::exit(3);  // the picture was to go to the worker
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plankrun::video::testing
