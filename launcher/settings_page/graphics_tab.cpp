// The Graphics tab: render resolution and output, quality, textures, and
// the distances of fog and detail.

#include <imgui.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "launcher/core/settings_options.h"
#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/screens/task_dialog.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_rules.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

namespace {

// Draws the picture options in four groups and greys out the rows whose requirement another
// setting does not meet, with a short note beside them. Rows either bind a settings field directly
// or turn a stored value into a combo index and back, writing only when the user picks something.
// Settings are read again after the rows that can change them, so a choice higher up takes effect
// on the dependent rows below it in the same frame. Disabling a row leaves its stored value alone,
// so it comes back when the requirement is met again.
constexpr std::array<std::string_view, 4> kMsaa = {"Off", "2x MSAA", "4x MSAA", "8x MSAA"};
// This and the next array serve bool fields through bool_combo_row: the first entry stands for
// false, the second for true.
constexpr std::array<std::string_view, 2> kTextureSets = {"PC (higher quality)", "PlayStation (lower quality)"};
constexpr std::array<std::string_view, 2> kColours = {"PC (lighter)", "PlayStation (richer colour)"};

// These two texts are the tooltip of the upscaled row once the textures exist: this one when the
// filtering allows them, the next when it does not.
constexpr const char* kUpscaledAdvice =
    "Replaces the game's textures with the high-resolution set. At 4x, uses up to about 190 MB of extra video memory "
    "and adds about a second of loading, spread over the first moments of a level.";
constexpr const char* kUpscaledNeeds =
    "Requires smooth texture filtering with anisotropic filtering, which keeps high-resolution textures from "
    "shimmering in the distance.";

// A combo row over a bool field: index 1 is true.
void bool_combo_row(App& app, const char* label, const char* tip, bool& value,
                    const std::array<std::string_view, 2>& options) {
  // The combo needs an integer to write to, so the bool passes through a local and is set only
  // after a pick.
  std::int32_t index = value ? 1 : 0;
  if (combo_row(app, label, tip, index, options)) value = index == 1;
}

// InternalResolution is 0 for PlayStation, 1 for PC and 2 for Native. Output applies to 0 and 1,
// the dither to 0 alone, and the curved screen to all three, which is why each row has its own
// condition.
void output_rows(App& app) {
  Settings& s = app.settings;
  combo_row(app, "Render resolution", "The resolution the game draws at. Native matches the window.",
            s.InternalResolution, kInternalResolutionOptions);
  const char* output_tip =
      "How the picture is scaled to the window. Clean: smooth. Sharp pixels: whole-number steps with soft edges. "
      "Nearest pixels: hard edges. CRT: scanlines and a phosphor mask. Not used at Native.";
  if (s.InternalResolution < 2) {
    combo_row(app, "Output", output_tip, s.Scaling, kScalingOptions);
  } else {
    // At Native the stored output is kept for when a fixed resolution returns.
    std::int32_t clean = 0;
    // The disabled combo is bound to the local, so it shows the first output option whatever is
    // stored, and s.Scaling is not touched.
    ImGui::BeginDisabled();
    combo_row(app, "Output", output_tip, clean, kScalingOptions);
    ImGui::EndDisabled();
    dim_note("Needs Render resolution: PlayStation or PC");
  }
  checkbox_row(app, "Curved screen",
               "Bends the picture like the glass of a CRT tube, with rounded corners. It works with any output and "
               "any render resolution.",
               s.CrtCurve);
  // This row stays bound to the real field while disabled, so a ticked dither still shows as
  // ticked at the other resolutions.
  ImGui::BeginDisabled(s.InternalResolution != 0);
  checkbox_row(app, "PlayStation dither",
               "Adds the PlayStation's 4 x 4 dither pattern and 15-bit colour, like the console's own picture. It is "
               "applied to the finished picture, not to each polygon as the console did, so it is an approximation. "
               "Only at Render resolution PlayStation (512 x 240).",
               s.PSXDither);
  // The disabled scope is closed before the note is drawn; inside it the note would be faded as
  // well.
  ImGui::EndDisabled();
  if (s.InternalResolution != 0) dim_note("Needs Render resolution: PlayStation");
}

void quality_rows(App& app) {
  Settings& s = app.settings;
  const bool native = s.InternalResolution == 2;
  // The field holds a value from kSupersampleValues, not a position, so it is turned into an index
  // for the combo. It is turned back only on a pick; drawing the row alone never rewrites the
  // setting.
  std::int32_t supersample = supersample_option_index(s.Supersample);
  ImGui::BeginDisabled(!native);
  if (combo_row(app, "Supersampling",
                "Draws larger and scales down for the cleanest picture, at a high GPU cost: 2x is four times the "
                "pixels. Lowered automatically when the GPU cannot hold it. Needs Render resolution: Native.",
                supersample, kSupersampleOptions))
    s.Supersample = kSupersampleValues[static_cast<std::size_t>(supersample)];
  ImGui::EndDisabled();
  if (!native) dim_note("Needs Render resolution: Native");

  std::int32_t msaa = msaa_option_index(s.MSAA);
  if (combo_row(app, "Anti-aliasing", "Smooths the edges of polygons.", msaa, kMsaa)) s.MSAA = msaa_value(msaa);
  // Tested after the anti-aliasing row has stored its choice, so picking Off greys out this
  // checkbox at once. Its own value is kept.
  ImGui::BeginDisabled(s.MSAA == 0);
  checkbox_row(app, "Transparency anti-aliasing",
               "Also smooths fences, grass and other cut-out textures. Needs anti-aliasing.", s.SmoothCutouts);
  ImGui::EndDisabled();
  if (s.MSAA == 0) dim_note("Needs anti-aliasing");
  combo_row(app, "Ambient occlusion",
            "Darkens creases and contact areas where surfaces meet, such as under ramps, along walls and around the "
            "skater's feet, to add depth to the scene. High uses more samples than Low, at a small GPU cost.",
            s.AmbientOcclusion, kAmbientOcclusionOptions);
}

// Combines three requirements: the textures exist, filtering is smooth, and anisotropic filtering
// is on. Only the checkbox depends on them; the button beside it must stay usable, since it is the
// way to create the textures in the first place.
void upscaled_row(App& app) {
  Settings& s = app.settings;
  const upscale_setup::SetupState& state = app.upscale_state();
  // Some upscaled textures and the stamp are both required; a count alone is not enough. The
  // presets bar and the reset use the same test, so the three must change together.
  const bool ready = state.upscaled > 0 && state.stamped;
  const bool smooth = s.TextureFilter != 0;
  const char* advice = smooth && s.Anisotropy != 0 ? kUpscaledAdvice : kUpscaledNeeds;
  const bool usable = ready && smooth && s.Anisotropy != 0;
  const char* tip = ready ? advice : "Create the high-resolution textures first with Upscale textures...";
  // The row is built from begin_row and end_row so that the disabled scope covers the checkbox
  // alone and the label keeps its normal colour.
  begin_row(app, "Upscaled textures", tip);
  ImGui::BeginDisabled(!usable);
  ImGui::Checkbox("##v", &s.UpscaledTextures);
  ImGui::EndDisabled();
  end_row(app, tip);
  ImGui::SameLine();
  if (app.button("Upscale textures...", "Create, update or delete the high-resolution textures.")) {
    app.upscale_readiness_valid = false;
    // A scale is suggested only while there is no finished set; with one, the scale already held
    // in the app is kept.
    if (!ready) app.upscale_scale = recommended_scale(s.ResolutionY, sdl3::desktop_size().second);
    app.upscale_dialog = true;
  }
  if (usable) {
    char text[64];
    // Dividing by 1048576 (1024 x 1024) turns bytes into the MB shown: 199229440 bytes read as
    // "190 MB".
    std::snprintf(text, sizeof text, "%d textures, %.0f MB", state.upscaled,
                  static_cast<double>(state.upscaled_bytes) / 1048576.0);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextDisabled("%s", text);
  } else {
    // Not usable although ready leaves filtering as the only cause, so the two texts cover every
    // case.
    warning_note(ready ? "Requires smooth filtering with anisotropic filtering" : "Not created yet");
  }
}

// The order matters: upscaled_row comes last because it reads the filter and the anisotropy that
// the rows above may just have changed.
void texture_rows(App& app) {
  Settings& s = app.settings;
  bool_combo_row(app, "Texture set",
                 "PC uses the PC version's higher-resolution textures. PlayStation uses the console's originals, "
                 "which are lower resolution.",
                 s.UsePSXTextures, kTextureSets);
  bool_combo_row(app, "Colour balance",
                 "PC is the PC version's lighter gamma. PlayStation is the console's richer colour.", s.PSXColor,
                 kColours);
  // True colour concerns the PC textures only, so it is greyed out as soon as the texture set
  // above is switched to PlayStation.
  ImGui::BeginDisabled(s.UsePSXTextures);
  checkbox_row(app, "True-colour textures",
               "Draws the PC textures in all 24 bits of colour instead of 15, which removes the banding in skies and "
               "soft shading. The first Play after a change takes a few seconds to prepare them. Upscaled textures, "
               "when on, take priority.",
               s.TrueColour);
  ImGui::EndDisabled();
  if (s.UsePSXTextures) dim_note("Not used with the PlayStation textures");
  combo_row(app, "Texture filtering", "Smooth blends textures. Sharp keeps the original blocky look.",
            s.TextureFilter, kTextureFilterOptions);

  // Taken after the filtering combo, so the rows below follow a new choice without a frame of
  // delay.
  const bool sharp = s.TextureFilter == 0;
  std::int32_t anisotropy = anisotropy_option_index(s.Anisotropy);
  ImGui::BeginDisabled(sharp);
  if (combo_row(app, "Anisotropic filtering",
                "Keeps ground and walls sharp in the distance and at steep angles. Needs smooth filtering.",
                anisotropy, kAnisotropyOptions))
    s.Anisotropy = kAnisotropyValues[static_cast<std::size_t>(anisotropy)];
  ImGui::EndDisabled();
  if (sharp) dim_note("Needs smooth filtering");
  // A second disabled scope rather than one around both rows, because the note between them
  // belongs outside.
  ImGui::BeginDisabled(sharp);
  checkbox_row(app, "Crisp HUD and menus", "Keeps 2D art and text sharp when scaled up. Needs smooth filtering.",
               s.SharpHud);
  ImGui::EndDisabled();
  if (sharp) dim_note("Needs smooth filtering");
  upscaled_row(app);
}

void distance_rows(App& app) {
  Settings& s = app.settings;
  // combo_row wants plain names while kFogOptions pairs each label with a value. The names are
  // copied in the same order, so the picked index also finds the right value below.
  std::array<std::string_view, kFogOptions.size()> fog_names{};
  for (std::size_t i = 0; i < kFogOptions.size(); ++i) fog_names[i] = kFogOptions[i].label;
  std::int32_t fog = fog_option_index(s.FogDistance);
  if (combo_row(app, "Fog",
                "How far you see before the level fades into fog, as a multiple of each level's own fog distance "
                "(the PlayStation's).",
                fog, fog_names))
    s.FogDistance = kFogOptions[static_cast<std::size_t>(fog)].value;
  std::int32_t detail = detail_option_index(s.DetailDistance);
  if (combo_row(app, "Object detail", "How far away objects keep their full model and stay drawn.", detail,
                kDetailOptions))
    s.DetailDistance = kDetailValues[static_cast<std::size_t>(detail)];
}

}  // namespace

// Output comes before quality because supersampling depends on the render resolution chosen there.
void graphics_tab(App& app) {
  section_heading("Resolution and output");
  output_rows(app);
  section_heading("Quality");
  quality_rows(app);
  section_heading("Textures");
  texture_rows(app);
  section_heading("Distance and detail");
  distance_rows(app);
}

}  // namespace bowlside2
