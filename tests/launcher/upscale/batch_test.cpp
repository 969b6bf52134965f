/*
 * Runs upscaling passes over a small dump of textures and checks the pictures that arrive in the
 * pack. The ModelBatch tests go through an upscaler program whose behaviour set_modes() chooses
 * and whose inputs it can record or keep; the NearestBatch tests need no model. The expected
 * pictures are mostly computed with the image functions nearest(), pad(), bicubic() and crop(), so
 * a fault in one of those can show up here too.
 */
#include <gtest/gtest.h>

#include "launcher/texture/upscale/image_ops.h"
#include "launcher/texture/upscale/model_runner.h"
#include "shared/process/text_paths.h"
#include "tests/launcher/upscale/pass_runner.h"
#include "tests/launcher/upscale/upscaler_fixture.h"

namespace bowlside2::upscale {
namespace {

namespace fs = std::filesystem;
using testing::DumpFixture;
using testing::filled;
using testing::key;
using testing::kModel;
using testing::patterned;
using testing::run_pass;
using testing::StandInUpscaler;

png::Image with_alpha(png::Image image, std::uint8_t low) {
  // Pixels are four bytes with alpha last, so steps of 8 from byte 3 change every second pixel and
  // the picture has both alphas in it.
  for (std::size_t at = 3; at < image.pixels.size(); at += 8) image.pixels[at] = low;
  return image;
}

std::vector<std::uint8_t> alpha_of(const png::Image& image) {
  std::vector<std::uint8_t> alpha;
  for (std::size_t at = 3; at < image.pixels.size(); at += 4) alpha.push_back(image.pixels[at]);
  return alpha;
}

class ModelBatch : public ::testing::Test {
 protected:
  // World and 2D textures both go to the same model, so a test can add either kind without more
  // options.
  ModelBatch() { options_.model_3d = options_.model_2d = kModel; }
  ModelRunner runner() const { return upscaler_model_runner(upscaler_.program(), upscaler_.models()); }
  testing::PassRun run() { return run_pass(dump_, options_, runner()); }

  DumpFixture dump_;
  StandInUpscaler upscaler_;
  Options options_;
};

TEST_F(ModelBatch, OpaqueWorldTextureAtBothScales) {
  const png::Image source = patterned(32, 16);
  dump_.add(key(1), source, "world");
  upscaler_.set_modes({"record"});
  const testing::PassRun four = run();
  EXPECT_EQ(four.report.written, 1);
  EXPECT_EQ(four.report.failed, 0);
  // The input has a border of 16 pixels on every side: 32 + 2 * 16 = 64 and 16 + 2 * 16 = 48.
  EXPECT_NE(upscaler_.record().find("input " + key(1) + ".png 64 48\n"), std::string::npos) << upscaler_.record();
  png::Image picture;
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  EXPECT_EQ(picture.width, 128);
  EXPECT_EQ(picture.height, 64);
  // Equality with plain repetition shows that the border was cut off at the right place, since an
  // offset would shift the pattern.
  EXPECT_EQ(picture.pixels, nearest(source, 4).pixels);
  // In PNG, colour type 2 is RGB without alpha and 6 is RGB with alpha. An opaque picture is
  // stored without.
  EXPECT_EQ(dump_.pack_colour_type(key(1)), 2);
  EXPECT_FALSE(fs::exists(dump_.out() / ".work"));

  options_.scale = 2;  // another stamp: the pack starts afresh
  EXPECT_EQ(run().report.written, 1);
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 32);
  EXPECT_EQ(picture.pixels, nearest(source, 2).pixels);
}

TEST_F(ModelBatch, ClampedTexturesRepeatTheirEdgesOthersTile) {
  options_.border = 2;
  // Admits world textures as small as these 4x4 ones.
  options_.min_world = 1;
  const png::Image source = patterned(4, 4);
  dump_.add(key(1), source, "world", "clamp");
  dump_.add(key(2), source, "world", "both");
  dump_.add(key(3), source, "world", "unknown");
  upscaler_.set_modes({"keep"});
  EXPECT_EQ(run().report.written, 3);
  std::string error;
  for (unsigned k : {1u, 2u, 3u}) {
    png::Image input;
    ASSERT_TRUE(png::read(upscaler_.folder() / "kept" / (key(k) + ".png"), input, error));
    // Compares what the upscaler was given, 4 + 2 * 2 = 8 pixels a side. Only key 1, "clamp", has
    // its edges repeated; "unknown" is tiled just like "both".
    EXPECT_EQ(input.pixels, pad(source, 2, k != 1).pixels) << k;
  }
}

TEST_F(ModelBatch, AlphaComesFromTheModelBicubicOrPixelRepetition) {
  options_.min_world = 1;
  const png::Image source = with_alpha(patterned(4, 4), 0);
  dump_.add(key(1), source, "world");
  upscaler_.set_modes({"record"});
  ASSERT_EQ(run().report.written, 1);
  // Alpha goes to the model as a picture of its own, named after the texture with "_a" added.
  EXPECT_NE(upscaler_.record().find(key(1) + "_a.png"), std::string::npos);
  png::Image picture;
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  EXPECT_EQ(alpha_of(picture), alpha_of(nearest(source, 4)));  // grey A gives back (3A + 1) div 3 = A
  EXPECT_EQ(dump_.pack_colour_type(key(1)), 6);

  upscaler_.set_modes({"grey_alpha"});
  // Besides its effect on the input, another border makes the pass do the texture again. The
  // upscaler's mode is no part of the options and would not show there.
  options_.border = 8;
  ASSERT_EQ(run().report.written, 1);
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  EXPECT_EQ(alpha_of(picture), std::vector<std::uint8_t>(16 * 16, 60));  // (30 + 60 + 90 + 1) div 3

  options_.alpha_bicubic = true;
  upscaler_.set_modes({"record"});
  ASSERT_EQ(run().report.written, 1);
  // The first run did record an alpha picture, so this also relies on the record not reaching back
  // to it.
  EXPECT_EQ(upscaler_.record().find("_a.png"), std::string::npos);
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  // The border of 8 is scaled along with the picture: (4 + 2 * 8) * 4 = 80 pixels a side, less 32
  // at each edge, leaves the 16 wanted.
  EXPECT_EQ(alpha_of(picture), alpha_of(crop(bicubic(pad(source, 8, true), 4), 32)));
}

// The colours still go through the model. Only the alpha skips it, without alpha_bicubic being
// set, so no "_a" picture may be recorded.
TEST_F(ModelBatch, TwoDimensionalTexturesTakeTheirAlphaByPixelRepetition) {
  const png::Image source = with_alpha(patterned(2, 2), 100);
  dump_.add(key(1), source, "2d");
  upscaler_.set_modes({"record"});
  ASSERT_EQ(run().report.written, 1);
  EXPECT_EQ(upscaler_.record().find("_a.png"), std::string::npos);
  png::Image picture;
  ASSERT_TRUE(dump_.read_pack(key(1), picture));
  EXPECT_EQ(alpha_of(picture), alpha_of(nearest(source, 4)));
}

TEST_F(ModelBatch, WrongResultsAreFailuresOfTheirTexture) {
  options_.min_world = 1;
  dump_.add(key(1), patterned(4, 4), "world");
  const struct {
    const char* mode;
    png::Image source;
    std::string error;
  } cases[] = {
      {"short", patterned(4, 4), ": the model's picture is missing or not 4x"},
      {"no_alpha", with_alpha(patterned(4, 4), 3), ": the model's alpha picture is missing or not 4x"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Replaces the picture in the dump under the key added above, so each case has its own source
    // without a second entry.
    ASSERT_TRUE(png::write(dump_.dump() / (key(1) + ".png"), c.source, true, error));
    // A picture left in the pack would make the last check of the case fail for the wrong reason.
    fs::remove(dump_.out() / (key(1) + ".png"));
    upscaler_.set_modes({c.mode});
    const testing::PassRun pass = run();
    EXPECT_EQ(pass.report.failed, 1) << c.mode;
    EXPECT_EQ(pass.report.errors, std::vector<std::string>{key(1) + c.error}) << c.mode;
    EXPECT_FALSE(fs::exists(dump_.out() / (key(1) + ".png"))) << c.mode;
  }
}

TEST_F(ModelBatch, AnUpscalerThatCannotRunFailsTheWholeBatch) {
  dump_.add(key(1), patterned(16, 16), "world");
  dump_.add(key(2), patterned(16, 16), "world");
  fs::remove(upscaler_.program());
  const testing::PassRun pass = run();
  // The text names the model and not a texture. Each of the two textures is counted as failed and
  // brings its own copy of it.
  const std::string text = std::string(kModel) + ": no upscaler at " + utf8_of(upscaler_.program());
  EXPECT_EQ(pass.report.failed, 2);
  EXPECT_EQ(pass.report.errors, (std::vector<std::string>{text, text}));
  EXPECT_EQ(pass.report.written, 0);
}

TEST(NearestBatch, TwoDimensionalPicturesAreRepeatedPixelForPixel) {
  DumpFixture dump;
  // An alpha of 254 is the least transparency there is, and it is enough to have the picture
  // stored with alpha.
  const png::Image see_through = with_alpha(patterned(2, 2), 254);
  dump.add(key(1), see_through, "2d");
  dump.add(key(2), patterned(2, 2), "2d");
  const testing::PassRun pass = run_pass(dump, Options{});
  EXPECT_EQ(pass.report.written, 2);
  png::Image picture;
  ASSERT_TRUE(dump.read_pack(key(1), picture));
  EXPECT_EQ(picture.width, 8);
  EXPECT_EQ(picture.pixels, nearest(see_through, 4).pixels);
  EXPECT_EQ(dump.pack_colour_type(key(1)), 6);
  EXPECT_EQ(dump.pack_colour_type(key(2)), 2);
}

TEST(NearestBatch, TrueColourPicturesOfTheSameSizeAreUsed) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 1, 1), "2d");
  dump.add(key(2), filled(2, 2, 1, 1, 1), "2d");
  fs::create_directories(dump.true_colour());
  std::string error;
  ASSERT_TRUE(png::write(dump.true_colour() / (key(1) + ".png"), filled(2, 2, 9, 8, 7), false, error));
  // One pixel wider than the 2x2 texture, so it is passed over: key 2 is written from the dump's
  // own picture and does not fail.
  ASSERT_TRUE(png::write(dump.true_colour() / (key(2) + ".png"), filled(3, 2, 9, 8, 7), false, error));
  Options options;
  options.true_colour_dir = dump.true_colour();
  EXPECT_EQ(run_pass(dump, options).report.written, 2);
  png::Image picture;
  ASSERT_TRUE(dump.read_pack(key(1), picture));
  EXPECT_EQ(picture.pixels, filled(8, 8, 9, 8, 7).pixels);
  ASSERT_TRUE(dump.read_pack(key(2), picture));
  EXPECT_EQ(picture.pixels, filled(8, 8, 1, 1, 1).pixels);
}

}  // namespace
}  // namespace bowlside2::upscale
