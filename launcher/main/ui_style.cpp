/*
 * Sets the interface library's metrics, colours and fonts, and holds the state shared with the
 * drawing code: the status colours, the heading font and the slot for a file dialog's answer.
 * apply_style_metrics replaces the whole style, so apply_theme must follow it. apply_theme changes
 * only colours and can run again alone to switch themes.
 */
#include "launcher/main/ui_style.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace bowlside2 {

// These four start with the dark theme's values and are overwritten by each apply_theme, so read
// them when drawing and keep no copy.
ImVec4 kGood{0.45f, 0.85f, 0.45f, 1.0f};
ImVec4 kBad{1.00f, 0.45f, 0.40f, 1.0f};
ImVec4 kNote{0.95f, 0.78f, 0.35f, 1.0f};
ImVec4 kDim{0.62f, 0.64f, 0.68f, 1.0f};

DialogSlot g_dialog;
std::string g_focused_tip;
bool g_pad_help = false;
ImFont* g_heading_font = nullptr;

namespace {

ImVec4 accent(float alpha) { return ImVec4(kAccent.x, kAccent.y, kAccent.z, alpha); }

// An empty path or a failed lookup counts as no file.
bool file_exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}


// The slots one theme sets over the library's own palette.
struct Palette {
  std::optional<ImVec4> text;  // the library's own when absent
  ImVec4 window, popup, tab, border, frame, frame_hovered, frame_active, separator, tab_selected, table_header,
      table_row_alt, modal_dim;
  ImVec4 good, bad, note, dim;
};

// The values go to the members by position, so a slot added to or moved in Palette needs the same
// change in both tables.
const Palette kDarkPalette = {
    std::nullopt,
    {0.080f, 0.085f, 0.095f, 1.0f},
    {0.120f, 0.125f, 0.140f, 1.0f},
    {0.120f, 0.125f, 0.140f, 1.0f},
    {0.30f, 0.32f, 0.36f, 1.0f},
    {0.16f, 0.17f, 0.19f, 1.0f},
    {0.22f, 0.23f, 0.26f, 1.0f},
    {0.27f, 0.28f, 0.32f, 1.0f},
    {0.22f, 0.23f, 0.25f, 1.0f},
    {0.20f, 0.21f, 0.23f, 1.0f},
    {0.140f, 0.145f, 0.160f, 1.0f},
    {1.0f, 1.0f, 1.0f, 0.025f},
    {0.0f, 0.0f, 0.0f, 0.60f},
    {0.45f, 0.85f, 0.45f, 1.0f},
    {1.00f, 0.45f, 0.40f, 1.0f},
    {0.95f, 0.78f, 0.35f, 1.0f},
    {0.62f, 0.64f, 0.68f, 1.0f},
};

// Alternate rows are tinted with thin black here, where the dark theme uses thin white, and the
// status colours are darker so that they stand out on the pale window.
const Palette kLightPalette = {
    ImVec4{0.09f, 0.10f, 0.12f, 1.0f},
    {0.950f, 0.955f, 0.965f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.86f, 0.87f, 0.90f, 1.0f},
    {0.58f, 0.61f, 0.67f, 1.0f},
    {0.89f, 0.90f, 0.92f, 1.0f},
    {0.83f, 0.85f, 0.89f, 1.0f},
    {0.77f, 0.80f, 0.86f, 1.0f},
    {0.76f, 0.78f, 0.81f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.88f, 0.89f, 0.92f, 1.0f},
    {0.0f, 0.0f, 0.0f, 0.035f},
    {0.0f, 0.0f, 0.0f, 0.35f},
    {0.10f, 0.50f, 0.16f, 1.0f},
    {0.78f, 0.16f, 0.12f, 1.0f},
    {0.62f, 0.38f, 0.02f, 1.0f},
    {0.36f, 0.38f, 0.43f, 1.0f},
};

}  // namespace

// The kind travels as a number inside the pointer, which is never dereferenced. A null or empty
// list stores an empty path and still sets ready, so the reader gets an answer. All three fields
// change under one lock, and a newer answer overwrites one not yet read.
void on_dialog(void* user_data, const char* const* files, int /*filter*/) {
  std::lock_guard<std::mutex> lock(g_dialog.mutex);
  g_dialog.kind = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(user_data));
  g_dialog.path = files && files[0] ? files[0] : "";
  g_dialog.ready = true;
}

void apply_theme(bool light) {
  ImGuiStyle& style = ImGui::GetStyle();
  // The library's palette resets the colour slots first, so those not set below also follow the
  // theme and nothing stays from the previous one.
  if (light) {
    ImGui::StyleColorsLight(&style);
  } else {
    ImGui::StyleColorsDark(&style);
  }
  const Palette& p = light ? kLightPalette : kDarkPalette;
  ImVec4* c = style.Colors;
  // The 1.86 counterparts of the newer slots: TabActive for the selected
  // tab, TabUnfocused and TabUnfocusedActive for the dimmed ones,
  // NavHighlight for the navigation cursor. The checkbox background and
  // the tab overlines have no slot in this version.
  if (p.text) c[ImGuiCol_Text] = *p.text;
  c[ImGuiCol_WindowBg] = p.window;
  // Fully transparent, so child areas show the window's colour behind them.
  c[ImGuiCol_ChildBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  c[ImGuiCol_PopupBg] = p.popup;
  c[ImGuiCol_Tab] = c[ImGuiCol_TabUnfocused] = p.tab;
  c[ImGuiCol_Border] = p.border;
  c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = p.frame;
  c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_ButtonHovered] = c[ImGuiCol_TabHovered] = p.frame_hovered;
  c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ButtonActive] = p.frame_active;
  c[ImGuiCol_CheckMark] = c[ImGuiCol_SliderGrab] = c[ImGuiCol_NavHighlight] = accent(1.0f);
  c[ImGuiCol_SliderGrabActive] = kAccentHover;
  // The three header states are the accent colour at rising opacity.
  c[ImGuiCol_Header] = accent(0.35f);
  c[ImGuiCol_HeaderHovered] = accent(0.50f);
  c[ImGuiCol_HeaderActive] = accent(0.65f);
  c[ImGuiCol_TextSelectedBg] = accent(0.35f);
  c[ImGuiCol_Separator] = p.separator;
  c[ImGuiCol_TabActive] = c[ImGuiCol_TabUnfocusedActive] = p.tab_selected;
  c[ImGuiCol_TableHeaderBg] = p.table_header;
  c[ImGuiCol_TableRowBgAlt] = p.table_row_alt;
  c[ImGuiCol_ModalWindowDimBg] = p.modal_dim;
  kGood = p.good;
  kBad = p.bad;
  kNote = p.note;
  kDim = p.dim;
}

// The components run from 0 to 255 here, unlike the style's 0 to 1: the light theme's 242
// corresponds to about 0.95.
ImVec4 background_colour(bool light) {
  return light ? ImVec4(242, 243, 246, 255) : ImVec4(23, 25, 31, 255);
}

void apply_style_metrics(float scale) {
  ImGuiStyle& style = ImGui::GetStyle();
  // Starting from fresh defaults keeps repeated calls from adding up: sizes not set here, such as
  // the scrollbar's, would otherwise be scaled again each time.
  style = ImGuiStyle();
  style.WindowPadding = ImVec2(18, 14);
  style.WindowRounding = 0;
  style.ChildRounding = 4;
  style.PopupRounding = 4;
  style.FramePadding = ImVec2(10, 6);
  style.FrameRounding = 4;
  // ScaleAllSizes leaves borders alone, so this stays 1 at every scale, while a padding of 10
  // becomes 15 at 1.5.
  style.FrameBorderSize = 1;
  style.ItemSpacing = ImVec2(10, 7);
  style.GrabRounding = 4;
  style.TabRounding = 4;
  // The tab bar border and the separator-text metrics have no field in this
  // version of the interface library.
  style.ScaleAllSizes(scale);
}

void dim_wrapped(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, kDim);
  // Passed through "%s" so that a percent sign in the text is not taken as a format.
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

FontFaces system_font_faces() {
  const std::string folder = "/usr/share/fonts/truetype/dejavu/";
  return {folder + "DejaVuSans.ttf", folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf"};
}

float load_fonts(const FontFaces& faces, float scale) {
  ImGuiIO& io = ImGui::GetIO();
  // This frees the earlier fonts, so font pointers kept from before are no longer valid;
  // g_heading_font is set anew below.
  io.Fonts->Clear();
  float size = 18.0f;
  if (file_exists(faces.body)) {
    io.Fonts->AddFontFromFileTTF(faces.body.c_str(), 18.0f * scale);
    if (file_exists(faces.symbols)) {
      // Arrows and the other symbols of the trick labels.
      static const ImWchar kSymbols[] = {0x2000, 0x27BF, 0};
      ImFontConfig merge;
      // Merging adds the glyphs to the font added just before, so the body font must come first.
      merge.MergeMode = true;
      // The atlas keeps the pointer to the ranges and reads it when it is built, which is why the
      // array is static.
      io.Fonts->AddFontFromFileTTF(faces.symbols.c_str(), 18.0f * scale, &merge, kSymbols);
    }
  } else {
    ImFontConfig config;
    config.SizePixels = 15.0f * scale;
    io.Fonts->AddFontDefault(&config);
    size = 15.0f;
  }
  // Added after the body font, because the library uses the first font as its default.
  g_heading_font = file_exists(faces.heading) ? io.Fonts->AddFontFromFileTTF(faces.heading.c_str(), 18.0f * scale)
                                              : nullptr;
  // The size is returned without the scale: at 1.5 the body font is made at 27 pixels and 18 is
  // returned.
  return size;
}

}  // namespace bowlside2
