// One frame of the interface: the theme, a dialog's answer, the reaction to
// a finished task, the screens in their order and the automatic save.

#include <imgui.h>

#include <cinttypes>
#include <cstdio>

#include "launcher/main/app.h"
#include "launcher/main/play_text.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"
#include "shared/process/last_session_line.h"
#include "shared/process/text_paths.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace {

// The system theme is asked for at most twice a second, not in each frame.
constexpr std::uint64_t kThemePollMs = 500;

// An empty hook is skipped, so a frame can run with just some of the hooks set.
template <typename Hook, typename... Args>
void run_hook(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// The board tab of the High Scores page that a new best opens.
std::int32_t badge_tab_of(plankrun::scores::Mode mode) {
  using plankrun::scores::Mode;
  // The mode of the first new best picks the tab. Both speed run modes share tab 1 and are told
  // apart by badge_cash, which frame_task_end sets.
  switch (mode) {
    case Mode::competition: return 2;
    case Mode::combo: return 3;
    case Mode::speedrun:
    case Mode::speedrun_cash: return 1;
    default: return 0;
  }
}

}  // namespace

// The cast to unsigned keeps the bit pattern of a negative code: -1073741819 is shown as
// 0xC0000005. Eight digits and the terminator fit in the 16 bytes.
std::string game_stopped_text(std::int32_t exit_code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08" PRIX32, static_cast<std::uint32_t>(exit_code));
  return std::string("The game stopped unexpectedly (0x") + hex + "). See System > Open logs.";
}

// The order matters. The focused tip is cleared before the screens are drawn, because tooltip()
// fills it again. A finished task is handled before the screens, so they show its outcome in the
// same frame. The automatic save comes last and sees the edits made in this frame.
void App::frame() {
  frame_theme();
  g_focused_tip.clear();
  g_pad_help = console && pad_active;
  frame_dialog_result();
  if (task.finished) frame_task_end();
  run_hook(hooks.console_and_pad, *this);
  // The flag is cleared before the attempt, so a start that start_play refuses is not repeated in
  // each later frame.
  if (play_on_start && screen == 1 && !task.running) {
    play_on_start = false;
    start_play(-1);
  }
  run_hook(hooks.navigation_switches, *this);
  run_hook(hooks.begin_root, *this);
  run_hook(screen == 1 ? hooks.main_screen : hooks.game_files_page, *this);
  run_hook(hooks.task_dialog, *this);
  if (screen == 1) run_hook(hooks.upscale_dialog, *this);
  run_hook(hooks.capture_dialog, *this);
  run_hook(hooks.end_root, *this);
  frame_auto_save();
}

// Theme 1 is light, 2 follows the system and any other value is dark. apply_theme runs just when
// the result changes.
void App::frame_theme() {
  bool wanted = light_theme;
  if (settings.Theme == 1) {
    wanted = true;
  } else if (settings.Theme == 2) {
    const std::uint64_t now = now_ms();
    if (theme_polled_ms == 0 || now - theme_polled_ms >= kThemePollMs) {
      // 0 marks a theme that was not yet polled, so a clock reading of 0 is stored as 1.
      theme_polled_ms = now == 0 ? 1 : now;
      theme_poll_light = sdl3::system_theme_is_light();
    }
    wanted = theme_poll_light;
  } else {
    wanted = false;
  }
  if (wanted != light_theme) {
    light_theme = wanted;
    apply_theme(wanted);
  }
}

// The answer is copied out under the lock and acted on after it is released, so the folder checks
// below never hold the dialog's mutex. Clearing ready makes each answer count once.
void App::frame_dialog_result() {
  std::int32_t kind = 0;
  std::string path;
  {
    std::lock_guard<std::mutex> lock(g_dialog.mutex);
    if (!g_dialog.ready) return;
    g_dialog.ready = false;
    kind = g_dialog.kind;
    path = g_dialog.path;
  }
  if (path.empty()) return;
  switch (kind) {
    case 1: take_game_folder(path_from_utf8(path)); break;
    case 2: prepare_import(path_from_utf8(path)); break;
    case 3: import_destination = path; break;
    default: break;
  }
}

// A usable folder is taken into use at once. Otherwise it is tried as a source to import from, and
// if that fails too, the check's summary becomes the setup error.
void App::take_game_folder(const std::filesystem::path& folder) {
  const GameCheck check = check_game_folder(folder, layout.unpacked(), true);
  if (game_usable(check)) {
    settings.GameDir = stored_game_dir(folder);
    load_game(folder);
    save_settings_only();
    // load_game has just renewed game_check. Unpacked data opens the main screen; otherwise the
    // data is prepared first, and frame_task_end changes the screen.
    if (game_check.unpacked) {
      screen = 1;
    } else if (begin_task(Task::prepare)) {
      start_prepare(false);
    }
    return;
  }
  if (check.exe.empty() || build_supported(check.build) || check.build == GameBuild::release_2000_protected) {
    ImportPlan plan = plan_import(folder);
    if (plan.error.empty()) {
      setup_status.clear();
      setup_status_error = false;
      import_plan = std::move(plan);
      return;
    }
  }
  setup_status = utf8_of(folder) + ": " + check.summary();
  setup_status_error = true;
}

void App::frame_task_end() {
  // finished is taken back first, so this end is handled once; the join then waits for the
  // worker's last steps before its results are read.
  task.finished.exchange(false);
  if (task.thread.joinable()) task.thread.join();
  switch (task.kind) {
    case Task::import:
      if (task.ok) {
        import_plan.reset();
        const std::filesystem::path destination = path_from_utf8(import_destination);
        settings.GameDir = stored_game_dir(destination);
        load_game(destination);
        save_settings_only();
      }
      // The import worker also ran the preparation, so a good import ends like a good Prepare.
      [[fallthrough]];
    case Task::prepare:
      if (!task.ok) break;
      load_game(game_dir);
      if (game_usable(game_check)) {
        screen = 1;
        task.kind = Task::none;
        status = "Game files ready.";
        status_error = false;
      }
      break;
    case Task::play: {
      last_session = last_session_line(layout.sessions());
      run_hook(hooks.note_crash, *this, last_session);
      run_hook(hooks.load_scores, *this);
      run_hook(hooks.load_stats, *this);
      // scores_before_play is the record count that start_play took, which lets new_bests tell
      // this run's records from older ones.
      const std::vector<plankrun::scores::Record> bests = plankrun::scores::new_bests(scores, scores_before_play);
      new_best_badge = !bests.empty();
      if (new_best_badge) {
        badge_tab = badge_tab_of(bests.front().mode);
        badge_cash = bests.front().mode == plankrun::scores::Mode::speedrun_cash;
      }
      run_hook(hooks.note_last_card, *this, last_session);
      focus_reset = true;
      if (task.exit_code == -1) {
        status = task.error;
        status_error = true;
      } else if (task.ok) {
        status.clear();
        status_error = false;
      } else {
        status = game_stopped_text(task.exit_code);
        status_error = true;
      }
      // The game may have reset and saved its bindings. Read after the run's
      // own status, so that a settings file that no longer reads is told.
      read_bindings_file();
      task.kind = Task::none;
      break;
    }
    case Task::upscale:
      // The cached state is dropped whatever the outcome, since a failed or cancelled run may also
      // have changed the files it describes.
      upscale_readiness_valid = false;
      if (task.ok) {
        if (settings.TextureFilter == 1 && settings.Anisotropy != 0) settings.UpscaledTextures = true;
        status = "Upscaled textures are ready.";
      } else if (task.error.rfind("Cancelled", 0) == 0) {
        status = task.error;
      } else {
        status = "Texture upscaling failed: " + task.error;
      }
      status_error = !task.ok;
      break;
    default:
      break;
  }
}

// Saving waits while a widget is being edited or a key is being captured, so half-entered values
// are not written.
void App::frame_auto_save() {
  if (screen != 1 || ImGui::IsAnyItemActive() || capture.active) return;
  if (anything_unsaved()) save(false);
}

}  // namespace bowlside2
