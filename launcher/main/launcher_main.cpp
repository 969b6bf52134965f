// The launcher's start-up, window loop and shutdown.

#include "launcher/main/launcher_main.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "launcher/core/presets_file.h"
#include "launcher/core/settings_file.h"
#include "launcher/main/app.h"
#include "launcher/main/file_tests.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"
#include "launcher/main/window_loop.h"
#include "launcher/resources/resources.h"
#include "launcher/texture/job/upscale_command.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/update/cut_off_update.h"
#include "launcher/update/version.h"
#include "shared/process/last_session_line.h"
#include "shared/process/program_paths.h"
#include "shared/process/text_paths.h"
#include "shared/texture/png.h"

namespace bowlside2 {

namespace {

// The logo of resource 2 as a texture; null when it is missing or does not decode.
SDL_Texture* load_logo(SDL_Renderer* renderer) {
  png::Image image;
  std::string error;
  if (!png::decode(resource_bytes(kLogoResource), image, error) || image.width <= 0 || image.height <= 0)
    return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) return nullptr;
  // The last argument is the bytes in one row, four for each RGBA32 pixel: a 256-pixel-wide logo
  // passes 1024.
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// Steps 13 to 22 of the start-up: the App's settings, lists, game folder,
// screen, update state and console mode.
void prepare_app(App& app, const CommandLine& line, const plankrun::layout::Layout& layout) {
  app.layout = layout;
  // A file that cannot be read is told now and never written over; its
  // settings, sets or presets read as the defaults meanwhile.
  const std::optional<IniFile> settings_file = app.read_for_writing(layout.ini());
  app.settings_unread = !settings_file;
  app.ini = settings_file.value_or(IniFile{});
  app.settings = read_settings(app.ini);
  const bool upscale_ready = app.upscale_state().upscaled > 0 && app.upscale_state().stamped;
  // A file without SettingsVersion counts as 0. Below 2, upscaled textures are switched on only
  // when finished ones exist, TextureFilter is 1 and Anisotropy is not 0; from 2 on, the file's
  // own choice stands.
  if (app.ini.get_int("Launcher", "SettingsVersion", 0) < 2 && upscale_ready && app.settings.TextureFilter == 1 &&
      app.settings.Anisotropy != 0)
    app.settings.UpscaledTextures = true;
  // Copied after the adjustment above, so the two start equal and the switched-on textures make no
  // difference between them.
  app.saved_settings = app.settings;

  const std::optional<IniFile> trick_sets = app.read_for_writing(app.trick_sets_file());
  app.trick_sets_unread = !trick_sets;
  app.trick_sets = read_trick_sets(trick_sets.value_or(IniFile{}));
  app.saved_trick_sets = app.trick_sets;
  const std::optional<IniFile> presets = app.read_for_writing(app.presets_file());
  app.presets_unread = !presets;
  app.presets = read_presets(presets.value_or(IniFile{}));
  app.refresh_display_modes();

  // A GameDir in the settings wins even if that folder turns out unusable; the launcher's own game
  // folder is tried only when GameDir is empty, and loaded only when it passes the check.
  if (!app.settings.GameDir.empty()) {
    app.load_game(path_from_utf8(app.settings.GameDir));
  } else if (game_usable(check_game_folder(layout.game(), layout.unpacked(), false))) {
    app.load_game(layout.game());
  }
  // Screen 1 needs a usable game, so this must follow the loading above; "--page setup" leads to
  // screen 0 even with one.
  app.screen = game_usable(app.game_check) && app.page != "setup" ? 1 : 0;
  app.import_destination = utf8_of(layout.game());
  app.last_session = last_session_line(layout.sessions());

  if (app.updates_allowed) {
    // The failure mark is looked for before discard may run, and discard is skipped when it is
    // there.
    app.update_failed = path_exists(UpdateInstall::staging(layout.root()) / "failed.txt");
    if (!app.update_failed) UpdateInstall::discard(layout.root());
    // "--update-now" starts the check even when the setting is off.
    if (app.update_now || app.settings.CheckForUpdates) app.start_update_check();
  }
  // A screenshot run stays in its window, whatever the console settings say.
  if ((app.settings.ConsoleMode || app.settings.StartInConsole) && line.screenshot.empty()) {
    app.console = true;
    app.focus_reset = true;
    if (!app.console_keeps_window) sdl3::set_window_fullscreen(app.window, true);
    app.rescale();
  }
}

// Builds SDL, the window, the renderer, the interface context and the App in that order, runs the
// loop, then takes them down in reverse, because each one uses those made before it.
int run_window(const CommandLine& line, const plankrun::layout::Layout& layout,
               const std::function<void(App&)>& install) {
  // SDL does not supply this program's main, so it must be told that start-up is done before it is
  // initialised.
  SDL_SetMainReady();
  SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0");
  // The joystick hint has to be set before SDL starts its joystick code. That is why the settings
  // file is read here once already, ahead of the full read in prepare_app.
  if (!read_settings(IniFile::load(layout.ini())).DirectInput) SDL_SetHint("SDL_JOYSTICK_DIRECTINPUT", "0");
  if (sdl3::init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "Bowlside2: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  // Asked after SDL's video part has started, since the DPI comes from it. The same scale then
  // sizes the window, the style and the fonts.
  const float scale = sdl3::primary_display_content_scale();
  const WindowPixels size = window_pixels(line, scale);
  // Created hidden and shown only after the icon, minimum size and position are set, so it does
  // not visibly jump or resize.
  SDL_Window* window = SDL_CreateWindow("Bowlside2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                                        size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!window || !renderer) {
    // The error text is copied first, as later SDL calls may replace it.
    const std::string message = std::string("The launcher window cannot be opened: ") + SDL_GetError();
    // Without a display the box cannot show either: then standard error says it.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Bowlside2", message.c_str(), nullptr) != 0)
      std::fprintf(stderr, "Bowlside2: %s\n", message.c_str());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  set_window_icon(window);
  SDL_RenderSetVSync(renderer, 1);
  const WindowPixels minimum = minimum_window_pixels(scale);
  SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Keeps the interface library from writing its own layout file to the working folder.
  io.IniFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  // The metrics replace the whole style, colours included, so the theme has to come second.
  apply_style_metrics(scale);
  apply_theme(false);
  const float font_size = load_fonts(system_font_faces(), scale);
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);

  int exit_code = 0;
  {
    // The inner block destroys App while the interface context, the renderer and SDL still exist.
    App app;
    app.window = window;
    app.ui_scale = app.base_scale = scale;
    app.font_size = font_size;
    app.upscale_scale = upscale_setup::chosen_options().scale;
    if (const char* pack = std::getenv("PN_TEXTURE_PACK")) app.texture_pack_override = pack;
    app.logo = load_logo(renderer);
    // The command line's values go in before prepare_app, which reads page, updates_allowed and
    // update_now.
    app.page = line.page;
    app.play_on_start = line.play;
    // A screenshot run does not check for updates either, and "--update-now" cannot override that.
    app.updates_allowed = !line.no_update_check && line.screenshot.empty();
    // Text that does not parse as a version leaves the real one in place.
    if (update::parse_version(line.pretend_version)) app.version = line.pretend_version;
    app.update_now = line.update_now && app.updates_allowed;
    prepare_app(app, line, layout);
    // The hooks are filled in after the App is loaded and before the first frame. An empty
    // function is skipped because calling it would throw.
    if (install) install(app);

    LoopState loop;
    loop.renderer = renderer;
    loop.line = line;
    // quit is tested once per pass, so a quit set while draining events still lets that pass's
    // iteration run.
    while (!app.quit) {
      drain_events(app, loop);
      loop_iteration(app, loop);
    }

    // Unsaved changes are written only from screen 1; leaving from screen 0 drops them.
    if (app.screen == 1 && app.anything_unsaved()) app.save(false);
    // Stopped before App is destroyed, because destroying a std::thread that is still joinable
    // ends the process.
    app.stop_task();
    // Destroying the renderer also frees its textures, so the logo has to go first.
    if (app.logo) SDL_DestroyTexture(app.logo);
    app.logo = nullptr;
  }
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exit_code;
}

}  // namespace

int run_launcher(int argc, char** argv, const std::function<void(App&)>& install) {
  const plankrun::layout::Layout layout = plankrun::layout::from_program_directory(executable_directory());
  // Before anything reads a program file, also when updates are not asked for.
  update::put_right_cut_off_update(layout.root());
  int exit_code = 0;
  // The console texture mode ends here with its own code, before SDL is started or a window is
  // made.
  if (upscale_command(layout, argc, argv, exit_code)) return exit_code;
  return run_window(parse_command_line(argc, argv), layout, install);
}

}  // namespace bowlside2
