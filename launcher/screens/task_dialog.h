#pragma once
// The modal dialogs of both screens: the task dialog that follows an
// import, a preparation or an upscale; the Upscale Textures dialog; the key
// capture's "Bind" dialog.

#include <cstdint>
#include <string>

namespace bowlside2 {

namespace upscale_setup {
struct SetupState;
}

class App;
struct ImportPlan;
struct Task;

void task_dialog(App& app);
void upscale_dialog(App& app);
void capture_dialog(App& app);

// The running task's progress bar label, or empty for the animated
// "Working..." bar; `fraction` gets the bar's fill.
std::string task_progress_label(Task& task, float& fraction);

// The upscale scale suited to a display of that height (0: not known).
std::int32_t recommended_scale(std::int32_t resolution_y, std::int32_t desktop_height);

// The upscale dialog's status rows.
std::string upscaler_status(const upscale_setup::SetupState& state);
std::string textures_status(const upscale_setup::SetupState& state);
std::string upscaled_status(const upscale_setup::SetupState& state);

// Removes the upscaled pack, switches it off and reports in the status.
void delete_upscaled_pack(App& app);

// The import section's contents row: "Game, N music tracks, M movies (S MB)".
std::string import_contents(const ImportPlan& plan);

// The first two lines of the "Bind" dialog.
std::string capture_prompt(const App& app);
const char* capture_help(const App& app);

}  // namespace bowlside2
