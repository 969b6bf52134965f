// The SDL table: loading (each case runs in a process of its own, so the
// table starts empty), and the adapters' SDL3 behaviour over SDL2. The test
// links SDL2 itself to feed events and read what the adapters did; it is the
// same library the table loads.
#include "video/sdl_api.h"

#include <SDL2/SDL.h>
#include "video/sdl_audio_stream.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/png_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace plankrun::video {
namespace {

// Checks a function table shaped like SDL3 by calling its entries and comparing the answers with
// SDL2's own state in the same process. The SdlLoad cases load and unload the table themselves,
// while the SdlAdapters cases get it loaded by the fixture. Events go in through SDL_PushEvent and
// come out translated through the table's poll. The audio cases work in two ways: one calls the
// mixing helpers directly so that every sample is predictable, the other opens a device and waits
// for its callback to do the same work.
const PnSdlApi& api = pn_sdl_api;

// Compares raw bytes, so a single pointer or flag left over from a failed load or an unload makes
// it false.
bool table_is_empty() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&pn_sdl_api);
  return std::all_of(bytes, bytes + sizeof pn_sdl_api, [](unsigned char b) { return b == 0; });
}

// Steps over the first pointer-sized word of the table and reads the next kSdlApiSlots words as
// function pointers. It relies on the slots lying side by side from that offset, so a field of
// another kind put among them would be read as a slot.
bool every_slot_filled() {
  const auto* slots = reinterpret_cast<void* const*>(&pn_sdl_api) + 1;
  return std::all_of(slots, slots + kSdlApiSlots, [](void* slot) { return slot != nullptr; });
}

TEST(SdlLoad, FillsAll138SlotsFromTheSystemAndAnswersAtOnceWhenLoaded) {
  const char* missing = "untouched";
  // The preset text shows that a successful load leaves the caller's pointer as it was.
  ASSERT_EQ(pn_sdl_load(nullptr, &missing), 1);
  EXPECT_STREQ(missing, "untouched");
  EXPECT_EQ(pn_sdl_api.loaded, 1);
  EXPECT_TRUE(every_slot_filled());
  // Nothing was unloaded since the first call, so the table still counts as loaded and the folder,
  // which does not exist, makes no difference.
  EXPECT_EQ(pn_sdl_load("/no/such/folder/", &missing), 1);
}

TEST(SdlLoad, ALibraryLackingAFunctionNamesTheFirstMissingOneAndLeavesNothingLoaded) {
  const char* missing = nullptr;
  const std::string folder = std::string(PLANKRUN_SDL_STAND_IN_DIR) + "/";
  EXPECT_EQ(pn_sdl_load(folder.c_str(), &missing), 0);
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing, "SDL_InitSubSystem");
  EXPECT_TRUE(table_is_empty());
}

// The folder text goes directly before the name: without its separator the
// first attempt misses and the system's search finds the real library.
TEST(SdlLoad, AFolderWithoutItsSeparatorOrTooLongFallsBackToTheSystemSearch) {
  const char* missing = nullptr;
  EXPECT_EQ(pn_sdl_load(PLANKRUN_SDL_STAND_IN_DIR, &missing), 1);
  EXPECT_EQ(missing, nullptr);
  // Without this unload the next load would answer from the table that is already loaded, and the
  // long folder would never be looked at.
  pn_sdl_unload();
  EXPECT_TRUE(table_is_empty());
  // 251 characters: the stand-in's folder padded with "/./" steps is never tried.
  std::string padded = PLANKRUN_SDL_STAND_IN_DIR;
  while (padded.size() < 249) padded += "/.";
  padded.resize(250);
  if (padded.back() == '/') padded.back() = '.';
  padded += "/";
  ASSERT_EQ(padded.size(), 251u);
  EXPECT_EQ(pn_sdl_load(padded.c_str(), &missing), 1);
  EXPECT_EQ(missing, nullptr);
}

// The driver variables are set before a case starts a subsystem, because SDL chooses its driver at
// that moment. There is no TearDown, so a case that calls SDL_Init has to call SDL_Quit itself.
class SdlAdapters : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
  }
};

TEST_F(SdlAdapters, ResultsAreSdl3sBoolsVersionsAndNanoseconds) {
  EXPECT_TRUE(api.SDL_Init(sdl::kInitVideo | sdl::kInitEvents));
  EXPECT_NE(api.SDL_WasInit(sdl::kInitVideo), 0u);
  EXPECT_FALSE(api.SDL_InitSubSystem(0x80000000u) && api.SDL_SetHint(nullptr, nullptr));
  SDL_version version;
  SDL_GetVersion(&version);
  // The three numbers are packed in steps of a thousand: 2, 3 and 4, for instance, would give
  // 2003004.
  EXPECT_EQ(api.SDL_GetVersion(), version.major * 1000000 + version.minor * 1000 + version.patch);
  const std::uint64_t before = api.SDL_GetTicksNS();
  api.SDL_DelayPrecise(3000000);
  const std::uint64_t slept = api.SDL_GetTicksNS() - before;
  EXPECT_GE(slept, 3000000u);
  // The upper bound is loose enough for a busy machine but still catches a wrong unit: 3000000
  // taken as microseconds would sleep for three seconds.
  EXPECT_LT(slept, 200000000u);
  api.SDL_Quit();
}

TEST_F(SdlAdapters, TheGpuSlotsFailWithAnErrorSayingSdl2HasNone) {
  EXPECT_EQ(api.SDL_CreateGPUDevice(0xFF, false, nullptr), nullptr);
  EXPECT_STREQ(api.SDL_GetError(), "SDL2 has no GPU interface");
  // Clearing the text between the calls proves that the second failure sets the error again and
  // does not just inherit it.
  SDL_ClearError();
  EXPECT_FALSE(api.SDL_ClaimWindowForGPUDevice(nullptr, nullptr));
  EXPECT_STREQ(api.SDL_GetError(), "SDL2 has no GPU interface");
}

TEST_F(SdlAdapters, PropertySetsHoldOneValueOfOneKindByName) {
  const sdl::PropertiesID props = api.SDL_CreateProperties();
  ASSERT_NE(props, 0u);
  int anchor = 0;
  EXPECT_TRUE(api.SDL_SetPointerProperty(props, "p", &anchor));
  EXPECT_TRUE(api.SDL_SetNumberProperty(props, "n", 7));
  EXPECT_EQ(api.SDL_GetPointerProperty(props, "p", nullptr), &anchor);
  // The default is deliberately not null here, so the check tells "default returned" apart from
  // both a null and the stored 7 read as an address.
  EXPECT_EQ(api.SDL_GetPointerProperty(props, "n", &anchor), &anchor);  // a number is no pointer
  api.SDL_DestroyProperties(props);
  // A destroyed set refuses writes, and reading from it gives the default although "p" had been
  // stored. The next set gets a different id, so an old id does not reach it straight away.
  EXPECT_FALSE(api.SDL_SetBooleanProperty(props, "b", true));
  EXPECT_EQ(api.SDL_GetPointerProperty(props, "p", nullptr), nullptr);
  EXPECT_NE(api.SDL_CreateProperties(), props);
}

TEST_F(SdlAdapters, WindowEventsArriveAsSdl3TypesAndKeysKeepTheirRepeatFlag) {
  ASSERT_TRUE(api.SDL_Init(sdl::kInitVideo | sdl::kInitEvents));
  struct Case {
    Uint8 sub_code;
    std::uint32_t type;
  };
  // SDL2 sends one event type with a sub-code, where SDL3 has a type for each kind. RESIZED and
  // SIZE_CHANGED stay apart as 0x206 and 0x207.
  const Case cases[] = {{SDL_WINDOWEVENT_SHOWN, 0x202},     {SDL_WINDOWEVENT_RESIZED, 0x206},
                        {SDL_WINDOWEVENT_SIZE_CHANGED, 0x207}, {SDL_WINDOWEVENT_MINIMIZED, 0x209},
                        {SDL_WINDOWEVENT_RESTORED, 0x20B},  {SDL_WINDOWEVENT_FOCUS_GAINED, 0x20E},
                        {SDL_WINDOWEVENT_FOCUS_LOST, 0x20F}, {SDL_WINDOWEVENT_CLOSE, 0x210}};
  api.SDL_PumpEvents();
  sdl::Event drained;
  // Starting video can queue events of its own; they are removed first so that none is taken for
  // the first pushed case.
  while (api.SDL_PollEvent(&drained)) {
  }
  // All pushed first: a poll that meets SDL's end-of-pump marker answers false once.
  for (const Case& c : cases) {
    SDL_Event in{};
    in.type = SDL_WINDOWEVENT;
    in.window.event = c.sub_code;
    // No window with this id exists. The adapter has to hand the id and the data words on without
    // looking the window up.
    in.window.windowID = 9;
    in.window.data1 = 300;
    in.window.data2 = 200;
    ASSERT_EQ(SDL_PushEvent(&in), 1);
  }
  for (const Case& c : cases) {
    sdl::Event out{};
    ASSERT_TRUE(api.SDL_PollEvent(&out)) << int(c.sub_code);
    EXPECT_EQ(out.type, c.type) << int(c.sub_code);
    EXPECT_EQ(out.window.windowID, 9u);
    EXPECT_EQ(out.window.data1, 300);
  }
  sdl::Event none{};
  // One SDL2 event must give exactly one translated event, so the queue is empty after the eight.
  EXPECT_FALSE(api.SDL_PollEvent(&none));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.repeat = 1;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  sdl::Event out{};
  ASSERT_TRUE(api.SDL_PollEvent(&out));
  EXPECT_EQ(out.type, static_cast<std::uint32_t>(sdl::kEventKeyDown));
  EXPECT_EQ(out.key.scancode, SDL_SCANCODE_A);
  EXPECT_TRUE(out.key.down);
  EXPECT_TRUE(out.key.repeat);
  EXPECT_FALSE(api.SDL_PollEvent(&out));
  api.SDL_Quit();
}

TEST_F(SdlAdapters, GamepadsAreListedAndOpenedByInstanceId) {
  ASSERT_TRUE(api.SDL_Init(sdl::kInitGamepad | sdl::kInitEvents));
  const sdl::VirtualJoystickDesc desc{0, sdl::kJoystickTypeGamepad, 0, 0, 0, 6, 15, 0, 0, nullptr};
  const sdl::JoystickID id = api.SDL_AttachVirtualJoystick(&desc);
  ASSERT_NE(id, 0u) << api.SDL_GetError();
  int count = 0;
  // The list ends with a 0 after its count entries, which works as an end mark because 0 is no
  // valid id. The caller owns the list and releases it with SDL_free.
  sdl::JoystickID* ids = api.SDL_GetGamepads(&count);
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(ids[0], id);
  EXPECT_EQ(ids[1], 0u);
  api.SDL_free(ids);
  sdl::Gamepad* pad = api.SDL_OpenGamepad(id);
  ASSERT_NE(pad, nullptr) << api.SDL_GetError();
  EXPECT_EQ(api.SDL_GetGamepadID(pad), id);
  // The same device is opened a second time as a plain joystick, since the virtual state is set
  // through that handle and read back through the gamepad one.
  sdl::Joystick* stick = api.SDL_OpenJoystick(id);
  ASSERT_NE(stick, nullptr);
  EXPECT_TRUE(api.SDL_SetJoystickVirtualButton(stick, 0, true));
  EXPECT_TRUE(api.SDL_SetJoystickVirtualAxis(stick, 1, -20000));
  // SDL2 only stores the virtual values when they are set and applies them on an update, so
  // without this call the getters would still see the button up and the axis at rest.
  SDL_GameControllerUpdate();
  EXPECT_TRUE(api.SDL_GetGamepadButton(pad, 0));
  EXPECT_EQ(api.SDL_GetGamepadAxis(pad, 1), -20000);
  // The added event names the instance, not SDL2's device index.
  api.SDL_PumpEvents();
  sdl::Event event{};
  bool added = false;
  while (api.SDL_PollEvent(&event)) {
    if (event.type == sdl::kEventGamepadAdded) added = event.gdevice.which == id;
  }
  EXPECT_TRUE(added);
  api.SDL_CloseJoystick(stick);
  api.SDL_CloseGamepad(pad);
  EXPECT_TRUE(api.SDL_DetachVirtualJoystick(id));
  // The first detach ended the id, so the same id now fails.
  EXPECT_FALSE(api.SDL_DetachVirtualJoystick(id));
  api.SDL_Quit();
}

TEST_F(SdlAdapters, GlobListsTheFolderTreeThroughAPattern) {
  testing::TempDir dir;
  testing::write_file(dir / "00000000000000ab.png", "x");
  testing::write_file(dir / "Notes.TXT", "x");
  std::filesystem::create_directory(dir / "sub");
  testing::write_file(dir / "sub" / "inner.png", "x");
  int count = -1;
  // A null pattern takes everything. The names are copied out before the single SDL_free, which
  // releases the list and its strings together.
  char** all = api.SDL_GlobDirectory(dir.path().c_str(), nullptr, 0, &count);
  ASSERT_NE(all, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(all[i]);
  EXPECT_EQ(all[count], nullptr);
  api.SDL_free(all);
  // Folder order depends on the file system, so the names are sorted before the comparison. The
  // subfolder is listed itself, and its file carries a path relative to the start with a forward
  // slash.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"00000000000000ab.png", "Notes.TXT", "sub", "sub/inner.png"}));
  char** png = api.SDL_GlobDirectory(dir.path().c_str(), "*.png", 0, &count);
  // Both the top-level picture and sub/inner.png match, so a pattern without a slash still reaches
  // into subfolders.
  EXPECT_EQ(count, 2);
  api.SDL_free(png);
  // With flag 1 upper and lower case match each other, and the question mark stands for the X in
  // "TXT".
  char** txt = api.SDL_GlobDirectory(dir.path().c_str(), "notes.t?t", 1, &count);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(txt[0], "Notes.TXT");
  api.SDL_free(txt);
  EXPECT_EQ(api.SDL_GlobDirectory((dir / "absent").c_str(), nullptr, 0, &count), nullptr);
  // The count still held 1 from the search before, so a failed search must reset it.
  EXPECT_EQ(count, 0);
}

TEST_F(SdlAdapters, PngPicturesLoadAsSurfacesAndConvertToArgb) {
  testing::TempDir dir;
  // 2 x 1 RGBA: opaque red, half-transparent blue.
  const std::string rows = std::string("\0", 1) + std::string("\xFF\x00\x00\xFF\x00\x00\xFF\x80", 8);
  testing::write_file(dir / "p.png", testing::build_png(testing::png_ihdr(2, 1, 6), rows));
  sdl::Surface* surface = api.SDL_LoadPNG((dir / "p.png").c_str());
  ASSERT_NE(surface, nullptr) << api.SDL_GetError();
  EXPECT_EQ(surface->w, 2);
  EXPECT_EQ(surface->h, 1);
  sdl::Surface* argb = api.SDL_ConvertSurface(surface, sdl::kPixelFormatARGB8888);
  ASSERT_NE(argb, nullptr);
  std::uint32_t words[2];
  std::memcpy(words, argb->pixels, sizeof words);
  EXPECT_EQ(words[0], 0xFFFF0000u);
  // Read as a whole word, alpha is the top byte and blue the lowest, so alpha 0x80 with full blue
  // gives 0x800000FF whatever the machine's byte order.
  EXPECT_EQ(words[1], 0x800000FFu);
  api.SDL_DestroySurface(argb);
  api.SDL_DestroySurface(surface);
  // A bare signature without chunks must fail, and the error has to name the file.
  testing::write_file(dir / "cut.png", testing::png_signature());
  EXPECT_EQ(api.SDL_LoadPNG((dir / "cut.png").c_str()), nullptr);
  EXPECT_NE(std::string(api.SDL_GetError()).find("cut.png"), std::string::npos);
}

// Only notes what was asked for and puts no data, so the stream stays empty.
void SDLCALL ask_once(void* userdata, sdl::AudioStream* /*stream*/, int additional, int total) {
  auto* asked = static_cast<std::pair<int, int>*>(userdata);
  *asked = {additional, total};
}

TEST_F(SdlAdapters, StreamsAreResampledByRateAndRatioScaledByGainAndStopWhenDry) {
  const sdl::AudioSpec device{sdl::kAudioF32, 2, 48000};
  const sdl::AudioSpec pcm{sdl::kAudioS16, 1, 24000};
  sdl::AudioStream* stream = api.SDL_CreateAudioStream(&pcm, &device);
  ASSERT_NE(stream, nullptr);
  std::vector<std::int16_t> half(100, 16384);
  ASSERT_TRUE(api.SDL_PutAudioStreamData(stream, half.data(), 200));
  ASSERT_TRUE(api.SDL_SetAudioStreamGain(stream, 0.5f));
  std::vector<float> out(20, 0.0f);
  adapters::mix_stream(*stream, out.data(), 10, device);
  // A sample of 16384 is 0.5 of full scale, and the gain of 0.5 makes it 0.25. The mono value goes
  // to both output channels.
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
  // Ten frames at 48000 use five source frames at 24000, which is 10 of the 200 bytes.
  EXPECT_EQ(api.SDL_GetAudioStreamQueued(stream), 190);  // half a source frame an output frame
  ASSERT_TRUE(api.SDL_SetAudioStreamFrequencyRatio(stream, 2.0f));
  adapters::mix_stream(*stream, out.data(), 10, device);
  // The doubled ratio makes ten output frames use ten source frames, so another 20 bytes go.
  EXPECT_EQ(api.SDL_GetAudioStreamQueued(stream), 170);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // added to what was there
  // Two frames left: one output frame interpolates between them, the rest stays.
  ASSERT_TRUE(api.SDL_ClearAudioStream(stream));
  const std::int16_t two[2] = {0, 16384};
  ASSERT_TRUE(api.SDL_PutAudioStreamData(stream, two, 4));
  ASSERT_TRUE(api.SDL_SetAudioStreamFrequencyRatio(stream, 1.0f));
  ASSERT_TRUE(api.SDL_SetAudioStreamGain(stream, 1.0f));
  std::fill(out.begin(), out.end(), 7.0f);
  adapters::mix_stream(*stream, out.data(), 10, device);
  EXPECT_FLOAT_EQ(out[0], 7.0f);
  // Output frame 1 lies at source position 0.5, halfway between 0 and 0.5, and adds 0.25 to the 7
  // already there. Frame 2 would need a source frame after the last one, so out[4] stays at 7.
  EXPECT_FLOAT_EQ(out[2], 7.25f);
  EXPECT_FLOAT_EQ(out[4], 7.0f);
  // An empty stream asks its get-callback for whole source frames.
  ASSERT_TRUE(api.SDL_ClearAudioStream(stream));
  std::pair<int, int> asked{-1, -1};
  ASSERT_TRUE(api.SDL_SetAudioStreamGetCallback(stream, ask_once, &asked));
  adapters::top_up_stream(*stream, 10, 48000);
  // Ten output frames cover five source frames, and the request is for one more than that. With
  // nothing queued, the additional and the total amount are equal.
  EXPECT_EQ(asked.first, 12);  // 6 frames of 16-bit mono
  EXPECT_EQ(asked.second, 12);
  api.SDL_DestroyAudioStream(stream);
  const sdl::AudioSpec odd{0x9999, 2, 48000};
  EXPECT_EQ(api.SDL_CreateAudioStream(&odd, &device), nullptr);
}

// The callback writes these while the test thread reads them, hence the atomics. The object has to
// outlive the stream that points to it.
struct Feed {
  std::atomic<int> calls{0};
  std::atomic<int> last_additional{0};
};

void SDLCALL feed_silence(void* userdata, sdl::AudioStream* stream, int additional, int total) {
  auto* feed = static_cast<Feed*>(userdata);
  feed->calls.fetch_add(1);
  feed->last_additional.store(additional);
  EXPECT_GE(total, additional);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(additional), 0);
  // This puts data from inside the stream's own callback, so the put must not wait for a lock that
  // the caller of the callback holds.
  pn_sdl_api.SDL_PutAudioStreamData(stream, bytes.data(), additional);
}

TEST_F(SdlAdapters, BoundStreamsAreMixedAndAskTheirGetCallbackForWhatIsWanted) {
  ASSERT_TRUE(api.SDL_Init(sdl::kInitAudio));
  const sdl::AudioSpec want{sdl::kAudioF32, 2, 48000};
  const sdl::AudioDeviceID device = api.SDL_OpenAudioDevice(sdl::kAudioDeviceDefaultPlayback, &want);
  ASSERT_NE(device, 0u) << api.SDL_GetError();
  sdl::AudioSpec have{};
  ASSERT_TRUE(api.SDL_GetAudioDeviceFormat(device, &have, nullptr));
  EXPECT_EQ(have.format, sdl::kAudioF32);
  const sdl::AudioSpec pcm{sdl::kAudioS16, 1, 22050};
  sdl::AudioStream* queued = api.SDL_CreateAudioStream(&pcm, &have);
  sdl::AudioStream* fed = api.SDL_CreateAudioStream(&pcm, &have);
  ASSERT_NE(queued, nullptr);
  std::vector<std::uint8_t> second(44100, 0);  // one second of 16-bit mono
  ASSERT_TRUE(api.SDL_PutAudioStreamData(queued, second.data(), static_cast<int>(second.size())));
  EXPECT_EQ(api.SDL_GetAudioStreamQueued(queued), 44100);
  Feed feed;
  ASSERT_TRUE(api.SDL_SetAudioStreamGetCallback(fed, feed_silence, &feed));
  EXPECT_FALSE(api.SDL_SetAudioStreamFrequencyRatio(queued, 0.0f));
  // At twice the speed the queue loses 88200 bytes a second, so the second of sound lasts half a
  // second.
  ASSERT_TRUE(api.SDL_SetAudioStreamFrequencyRatio(queued, 2.0f));
  ASSERT_TRUE(api.SDL_BindAudioStream(device, queued));
  ASSERT_TRUE(api.SDL_BindAudioStream(device, fed));
  plankrun::testing::wait_until(
      [&] { return api.SDL_GetAudioStreamQueued(queued) < 44100 && feed.calls.load() >= 2; });
  EXPECT_LT(api.SDL_GetAudioStreamQueued(queued), 44100);
  EXPECT_GE(feed.calls.load(), 2);
  EXPECT_EQ(feed.last_additional.load() % 2, 0);  // whole 16-bit frames
  api.SDL_UnbindAudioStream(queued);
  const int left = api.SDL_GetAudioStreamQueued(queued);
  // Still bound, the stream would lose about 5292 bytes in 60 ms from a queue that held them, so
  // an unchanged count shows that unbinding took effect.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(api.SDL_GetAudioStreamQueued(queued), left);  // an unbound stream is not played
  EXPECT_TRUE(api.SDL_ClearAudioStream(queued));
  EXPECT_EQ(api.SDL_GetAudioStreamQueued(queued), 0);
  // This stream is still bound, so destroying it must also take it out of the mix. It goes before
  // feed leaves scope.
  api.SDL_DestroyAudioStream(fed);
  api.SDL_DestroyAudioStream(queued);
  api.SDL_CloseAudioDevice(device);
  api.SDL_Quit();
}

}  // namespace
}  // namespace plankrun::video
