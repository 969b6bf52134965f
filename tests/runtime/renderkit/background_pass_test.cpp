#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/runtime/renderkit/scene_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRenderBackground = 0x460CA0;

struct BackgroundPass : Scene {
  BackgroundPass() {
    model(0, 0, 10, 0);
    a.put_i16s(0x563A44, {900});
    a.put_i16s(kCamera + 116, {0, -4096, 0, 4096, 0, 0, 0, 0, 4096});  // a quarter turn about z
  }
  void render(std::uint32_t list) { call(kRenderBackground, list); }
  std::vector<int> rotation() const {
    std::vector<int> out;
    for (std::uint32_t i = 0; i < 9; ++i) out.push_back(a.i16(kGte + 0x10 + 2 * i));
    return out;
  }
};

TEST_F(BackgroundPass, AnEmptyListStillSetsTheRenderFlagsAndTheOffset) {
  a.put(0x5620A4, std::uint32_t{0x800});
  a.put(0x563AF8, std::int32_t{5});
  a.put_i16s(0x563A54, {123});
  render(0);
  EXPECT_EQ(u32(0x5620A4), 0x10u);
  EXPECT_EQ(a.i32(0x563AF8), 0);
  EXPECT_EQ(a.i16(0x563A54), 123);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(BackgroundPass, VisibleObjectsAreSubmittedAsBackgroundModelsWithTheCamerasMatrix) {
  model(1, 0, 10, 0);
  put_object(0, 0x0001, 100, 0, 0, 0, object(1));  // never drawn here
  put_object(1, 0x8000, 100, 0, 0, 0, object(2));
  put_object(2, 0, 5000, 7000, 9000, 1);
  a.put(0x56437C, std::uint32_t{0});
  a.put(0x564358, std::uint32_t{0});
  a.put_i16s(0x563B08, {3});
  std::vector<int> during;
  a.host.during = [this, &during](const SeenCall& call) {
    if (call.name == "engine_004d14d0") during = {a.i16(0x563A54)};
  };
  render(object(0));
  EXPECT_EQ(submissions(), (std::vector<SeenCall>{{"engine_004d14d0", {model_record(1), 0x10}, ""}}));
  EXPECT_EQ(during, (std::vector<int>{0x7FFF}));
  EXPECT_EQ(a.i16(0x563A54), 900);
  EXPECT_EQ(a.i16(0x563B08), 0);
  EXPECT_EQ(u32(0x564358), 0xFFFF0000u);
  EXPECT_EQ(u32(0x563A58), kPalettes);
  EXPECT_EQ(u32(0x563A84), kPalettes);
  // Unrotated and unscaled: the camera's own matrix and translation, whatever the position.
  EXPECT_EQ(a.memory.bytes(0x563A18, 32), a.memory.bytes(kCamera + 116, 32));
  EXPECT_EQ(rotation(), (std::vector<int>{0, -4096, 0, 4096, 0, 0, 0, 0, 4096}));
}

TEST_F(BackgroundPass, RotatedAndScaledObjectsEndWithTheCameraTimesTheObject) {
  // A half scale on x: camera x scale = the camera's first column halved.
  put_object(0, 0x0200, 0, 0, 0, 0);
  a.put_i16s(object(0) + 40, {2048, 4096, 4096});
  render(object(0));
  const std::vector<int> product{0, -4096, 0, 2048, 0, 0, 0, 0, 4096};
  EXPECT_EQ(rotation(), product);
  std::vector<int> state;
  for (std::uint32_t i = 0; i < 9; ++i) state.push_back(a.i16(0x563A18 + 2 * i));
  EXPECT_EQ(state, product);
  EXPECT_EQ(a.i32(0x563A18 + 20), 11);  // the camera's translation is kept

  // Rotated by a quarter turn about z without scale: camera x object.
  a.put(0x7FF01710 + 20, std::int32_t{-7});
  put_object(0, 0, 0, 0, 0, 0);
  a.put_i16s(object(0) + 20, {0, 0, 1024});
  render(object(0));
  // The camera takes row 1 of the object's rotation, negated, to row 0 and row 0 to row 1.
  std::vector<int> own;
  for (std::uint32_t i = 0; i < 9; ++i) own.push_back(a.i16(0x7FF01730 + 2 * i));
  EXPECT_NE(own, (std::vector<int>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  const std::vector<int> turned{-own[3], -own[4], -own[5], own[0], own[1], own[2], own[6], own[7], own[8]};
  EXPECT_EQ(rotation(), turned);
  state.clear();
  for (std::uint32_t i = 0; i < 9; ++i) state.push_back(a.i16(0x563A18 + 2 * i));
  EXPECT_EQ(state, turned);
  EXPECT_EQ(a.i32(0x563A18 + 20), -7);  // the rotated path leaves the scratch translation
}

TEST_F(BackgroundPass, AListThatLoopsIsAnErrorNotAHang) {
  put_object(0, 0x0001, 0, 0, 0, 0, object(0));
  auto& kit = kits->render_kit;
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.render_background(object(0)); }),
            "endless loop in M3d_RenderBackground: the background list did not end within 1048576 steps");
}

}  // namespace
}  // namespace plankrun::testing
