// The display record with its clamps, the presentation pushed to the draw
// kit, the movie volume offset and the controller words.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "kitdll/options/connect_options.h"
#include "kitdll/options/display_record.h"
#include "kitdll/options/option_words.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/options/free_look_options.h"
#include "shared/kit_abi/kit_abi.h"
#include "tests/kitdll/arena_fixture.h"

// Declared by hand with C linkage. The export test assigns it to a PnSetDisplayFn, so a signature
// that differs from the shared type does not compile.
extern "C" void pn_standalone_set_display(std::int32_t width, std::int32_t height, std::int32_t picture_width,
                                          std::int32_t stretch);

namespace plankrun::testing {
namespace {

using kitdll::DisplayRecord;
using kitdll::Presentation;

TEST(DisplayRecord, SizesAreClamped) {
  struct Case {
    std::int32_t width, height, picture, stretch;
    DisplayRecord want;
  };
  // The screen is at least 320 by 240, and the picture is between 320 and the screen width after
  // that width has been clamped. So 200 wide with a 1000 picture gives 320 for both, and 800 with
  // 1000 gives 800. Any stretch other than 0, such as 5, counts as true.
  const Case cases[] = {
      {200, 100, 1000, 0, {320, 240, 320, false}},
      {1280, 720, 960, 1, {1280, 720, 960, true}},
      {800, 600, 1000, 0, {800, 600, 800, false}},
      {800, 600, 100, 0, {800, 600, 320, false}},
      {640, 480, 640, 5, {640, 480, 640, true}},
      {-5, -5, -5, 0, {320, 240, 320, false}},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps values of the previous one from hiding a field that was not
    // written.
    DisplayRecord record;
    kitdll::set_display(record, c.width, c.height, c.picture, c.stretch);
    EXPECT_EQ(record.width, c.want.width) << c.width;
    EXPECT_EQ(record.height, c.want.height) << c.width;
    EXPECT_EQ(record.picture_width, c.want.picture_width) << c.width;
    EXPECT_EQ(record.stretch, c.want.stretch) << c.width;
  }
  const DisplayRecord fresh;
  EXPECT_EQ(fresh.width, 640);
  EXPECT_EQ(fresh.height, 480);
  EXPECT_EQ(fresh.picture_width, 640);
}

TEST(DisplayRecord, PresentationOfEachLayout) {
  runtime::HostOptions plain;
  runtime::HostOptions anchored;
  anchored.hud_anchor = true;
  runtime::HostOptions scaled;
  scaled.hud_scale = 1.5f;
  runtime::HostOptions margin;
  margin.hud_margin = 0.05f;
  struct Case {
    DisplayRecord display;
    const runtime::HostOptions* host;
    bool psx;
    Presentation want;
  };
  // A 640 by 480 display with a full-width picture and no HUD option gives 0 for both widths. One
  // HUD anchor, scale or margin, or a picture of 320, is enough to get the real widths. The colour
  // flag follows psx alone and is set even when both widths are 0.
  const Case cases[] = {
      {{1280, 720, 960, false}, &plain, false, {1280, 960, 0}},
      {{800, 600, 800, false}, &plain, true, {800, 800, 1}},
      {{640, 480, 640, false}, &plain, false, {0, 0, 0}},
      {{640, 480, 640, false}, &plain, true, {0, 0, 1}},
      {{640, 480, 640, false}, &anchored, false, {640, 640, 0}},
      {{640, 480, 640, false}, &scaled, false, {640, 640, 0}},
      {{640, 480, 640, false}, &margin, false, {640, 640, 0}},
      {{640, 480, 320, false}, &plain, false, {640, 320, 0}},
  };
  for (const Case& c : cases) {
    const Presentation p = kitdll::presentation_for(c.display, *c.host, c.psx);
    EXPECT_EQ(p.screen_width, c.want.screen_width) << c.display.width << " " << c.display.picture_width;
    EXPECT_EQ(p.picture_width, c.want.picture_width) << c.display.width << " " << c.display.picture_width;
    EXPECT_EQ(p.psx_colour, c.want.psx_colour) << c.display.width << " " << c.display.picture_width;
  }
}

// Empty until the link is called, so a missing push is told apart from a push of zeros. It is a
// global because the link's lambda captures nothing.
std::optional<Presentation> g_pushed;

TEST(DisplayRecord, ExportStoresTheRecordAndPushesThePresentation) {
  const PnSetDisplayFn set_display = &pn_standalone_set_display;
  set_display(1280, 720, 960, 0);  // no draw kit connected: only stored
  EXPECT_EQ(kitdll::display()->width, 1280);

  kitdll::connect_host_links({});
  kitdll::connect_game_options();
  // The connected links are copied and one entry is replaced, so display_size and
  // freelook_each_poll stay as connect_game_options set them and can be checked below.
  kitdll::HostLinks links = kitdll::host_links();
  links.set_presentation = [](std::int32_t screen, std::int32_t picture, std::uint8_t colour) {
    g_pushed = Presentation{screen, picture, colour};
  };
  kitdll::connect_host_links(links);
  // The push must carry the clamped widths: 200 and 1000 go in, 320 and 320 come out.
  set_display(200, 100, 1000, 1);
  const DisplayRecord& record = *kitdll::display();
  EXPECT_EQ(record.width, 320);
  EXPECT_EQ(record.height, 240);
  EXPECT_EQ(record.picture_width, 320);
  EXPECT_TRUE(record.stretch);
  ASSERT_TRUE(g_pushed.has_value());
  EXPECT_EQ(g_pushed->screen_width, 320);
  EXPECT_EQ(g_pushed->picture_width, 320);

  // The boot and the resolution switch read the screen size through the link.
  std::int32_t width = 0, height = 0;
  kitdll::host_links().display_size(width, height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(kitdll::host_links().freelook_each_poll, &kitdll::freelook_each_poll);
  // The links are shared by the whole process, so the test's own callback is taken out again
  // before other tests run.
  kitdll::connect_host_links({});
}

TEST(OptionWords, MovieVolumeOffsetFromTheMusicVolume) {
  commit_guest(0x55F000, 0x1000);
  struct Case {
    std::uint32_t volume;
    std::int32_t millibels;
  };
  // From 1 to 12 the values match 2000 * log10(volume / 12), rounded to nearest: volume 6 gives
  // -602.06, so -602, and 11 gives -75.6, so -76. Volume 0 has no logarithm and gets -10000. A
  // volume above 12 gives 0, as 12 does, so 0xFFFFFFFF does not amplify.
  const Case cases[] = {{0, -10000}, {1, -2158}, {6, -602}, {11, -76}, {12, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    poke_word(0x55FB40, c.volume);
    EXPECT_EQ(kitdll::movie_volume_offset_mb(), c.millibels) << c.volume;
  }
}

TEST(OptionWords, ControllerOptionsReachBothPlayersTwice) {
  commit_guest(0x55F000, 0x1000);
  commit_guest(0x56A000, 0x1000);
  const std::uint32_t autokick[] = {0x56A3D8, 0x55FC2C, 0x56A3DC, 0x55FC30};
  const std::uint32_t vibration[] = {0x56A3E0, 0x55FC34, 0x56A3E4, 0x55FC38};
  // The filler is neither 0 nor 1, so a word the call leaves alone can be told from one it writes.
  for (const std::uint32_t a : autokick) poke_word(a, 0xAAAAAAAA);
  for (const std::uint32_t a : vibration) poke_word(a, 0xAAAAAAAA);
  kitdll::GameOptions options;
  // Vibration keeps its default of -1, which means the game's own setting stays and its four words
  // are not written.
  options.autokick = 0;
  kitdll::write_controller_options(options);
  for (const std::uint32_t a : autokick) EXPECT_EQ(peek_word(a), 0u) << std::hex << a;
  for (const std::uint32_t a : vibration) EXPECT_EQ(peek_word(a), 0xAAAAAAAAu) << std::hex << a;
  // Back at -1, autokick is no longer written, so the zeros from the first call must still be
  // there.
  options.autokick = -1;
  options.vibration = 1;
  kitdll::write_controller_options(options);
  for (const std::uint32_t a : autokick) EXPECT_EQ(peek_word(a), 0u) << std::hex << a;
  for (const std::uint32_t a : vibration) EXPECT_EQ(peek_word(a), 1u) << std::hex << a;
}

}  // namespace
}  // namespace plankrun::testing
