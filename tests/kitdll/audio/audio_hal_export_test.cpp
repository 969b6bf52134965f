// Installing the audio table, and the ambience loops' builder.

#include <gtest/gtest.h>

#include <stdexcept>

#include "kitdll/audio/ambience_loops.h"
#include "kitdll/audio/ambience_player.h"
#include "kitdll/audio/silent_audio.h"
#include "kitdll/audio/standalone_audio.h"
#include "runtime/drawkit/draw_output.h"
#include "shared/kit_abi/kit_abi.h"

// Checks that installing an audio table also settles who plays the ambience: a real table
// registers a player, a null one selects kSilent and registers none. It then runs build_loops
// directly, on the test's own thread, so no waiting is needed. The connection, the draw kit's
// player and the loops are process-wide, so each test sets what it depends on.
extern "C" const PnHalAudio* pn_standalone_set_audio_hal(const PnHalAudio* table);

namespace plankrun::kitdll {
namespace {

AmbiencePlayer g_registered = nullptr;
void take_stand_in(const runtime::weather_sound::Mix*) {}

TEST(AudioHalExport, ANullTableInstallsTheSilentOneAndRegistersNoPlayer) {
  g_registered = nullptr;
  // The lambda becomes a plain function pointer, so it cannot capture and reports through
  // g_registered.
  connect_ambience({[](AmbiencePlayer player) { g_registered = player; }, take_stand_in});
  EXPECT_EQ(standalone_audio_backend(), &kSilent);  // before any installation

  PnHalAudio video_table = kSilent;
  video_table.name = "video";
  EXPECT_EQ(pn_standalone_set_audio_hal(&video_table), &video_table);
  EXPECT_EQ(standalone_audio_backend(), &video_table);
  EXPECT_EQ(g_registered, &take_stand_in);

  g_registered = nullptr;
  EXPECT_EQ(pn_standalone_set_audio_hal(nullptr), &kSilent);
  EXPECT_EQ(standalone_audio_backend(), &kSilent);
  EXPECT_EQ(g_registered, nullptr);
  // Installing a table reaches the draw kit again after this, as the next test expects.
  connect_ambience({});
  EXPECT_STREQ(kit_abi::kSetAudioHal, "pn_standalone_set_audio_hal");
}

TEST(AudioHalExport, InstallingATableRegistersTheProcessPlayerWithTheDrawKit) {
  runtime::drawkit::set_ambience(nullptr);
  PnHalAudio video_table = kSilent;
  pn_standalone_set_audio_hal(&video_table);
  EXPECT_EQ(runtime::drawkit::ambience(), &take_ambience);
  runtime::drawkit::set_ambience(nullptr);
}

TEST(AmbienceLoops, TheBuilderMakesFiveLoopsInOrderThenPublishesThem) {
  AmbienceLoops& loops = ambience_loops();
  loops.build.store(kLoopsBuilding);
  build_loops([](int loop) { return std::vector<std::int16_t>(static_cast<std::size_t>(loop) + 1, static_cast<std::int16_t>(loop)); });
  EXPECT_EQ(loops.build.load(), kLoopsReady);
  for (std::size_t loop = 0; loop < kAmbienceLoops; ++loop) {
    EXPECT_EQ(loops.pcm[loop], std::vector<std::int16_t>(loop + 1, static_cast<std::int16_t>(loop)));
  }
  EXPECT_LT(loops.build_ms, 1000u);

  loops.build.store(kLoopsBuilding);
  testing::internal::CaptureStderr();
  build_loops([](int loop) -> std::vector<std::int16_t> {
    // Fails with three loops already made. build_loops has to catch this itself, because an
    // exception that leaves a thread's function ends the process.
    if (loop == 3) throw std::bad_alloc();
    return {1};
  });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ambience: the loops cannot be made (std::bad_alloc)\n");
  EXPECT_EQ(loops.build.load(), kLoopsBuilding);  // the player stays silent
}

}  // namespace
}  // namespace plankrun::kitdll
