#include "launcher/main/ui_style.h"

#include <system_error>
#include <filesystem>

namespace bowlside2 {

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

bool file_exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

void on_dialog(void* user_data, const char* const* files, int /*filter*/) {
  std::lock_guard<std::mutex> lock(g_dialog.mutex);
  g_dialog.kind = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(user_data));
  g_dialog.path = files && files[0] ? files[0] : "";
  g_dialog.ready = true;
}

void apply_theme(bool light) {
  ImGuiStyle& style = ImGui::GetStyle();
  ImVec4* c = style.Colors;
  // The 1.86 counterparts of the newer slots: TabActive for the selected
  // tab, TabUnfocused and TabUnfocusedActive for the dimmed ones,
  // NavHighlight for the navigation cursor. The checkbox background and
  // the tab overlines have no slot in this version.
  if (light) {
    ImGui::StyleColorsLight(&style);
    c[ImGuiCol_Text] = ImVec4(0.09f, 0.10f, 0.12f, 1.0f);
    c[ImGuiCol_WindowBg] = ImVec4(0.950f, 0.955f, 0.965f, 1.0f);
    c[ImGuiCol_PopupBg] = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
    c[ImGuiCol_Tab] = c[ImGuiCol_TabUnfocused] = ImVec4(0.86f, 0.87f, 0.90f, 1.0f);
    c[ImGuiCol_Border] = ImVec4(0.58f, 0.61f, 0.67f, 1.0f);
    c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = ImVec4(0.89f, 0.90f, 0.92f, 1.0f);
    c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_ButtonHovered] = c[ImGuiCol_TabHovered] =
        ImVec4(0.83f, 0.85f, 0.89f, 1.0f);
    c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ButtonActive] = ImVec4(0.77f, 0.80f, 0.86f, 1.0f);
    c[ImGuiCol_Separator] = ImVec4(0.76f, 0.78f, 0.81f, 1.0f);
    c[ImGuiCol_TabActive] = c[ImGuiCol_TabUnfocusedActive] = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
    c[ImGuiCol_TableHeaderBg] = ImVec4(0.88f, 0.89f, 0.92f, 1.0f);
    c[ImGuiCol_TableRowBgAlt] = ImVec4(0.0f, 0.0f, 0.0f, 0.035f);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.35f);
    kGood = ImVec4(0.10f, 0.50f, 0.16f, 1.0f);
    kBad = ImVec4(0.78f, 0.16f, 0.12f, 1.0f);
    kNote = ImVec4(0.62f, 0.38f, 0.02f, 1.0f);
    kDim = ImVec4(0.36f, 0.38f, 0.43f, 1.0f);
  } else {
    ImGui::StyleColorsDark(&style);
    c[ImGuiCol_WindowBg] = ImVec4(0.080f, 0.085f, 0.095f, 1.0f);
    c[ImGuiCol_PopupBg] = c[ImGuiCol_Tab] = c[ImGuiCol_TabUnfocused] = ImVec4(0.120f, 0.125f, 0.140f, 1.0f);
    c[ImGuiCol_Border] = ImVec4(0.30f, 0.32f, 0.36f, 1.0f);
    c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = ImVec4(0.16f, 0.17f, 0.19f, 1.0f);
    c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_ButtonHovered] = c[ImGuiCol_TabHovered] =
        ImVec4(0.22f, 0.23f, 0.26f, 1.0f);
    c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ButtonActive] = ImVec4(0.27f, 0.28f, 0.32f, 1.0f);
    c[ImGuiCol_Separator] = ImVec4(0.22f, 0.23f, 0.25f, 1.0f);
    c[ImGuiCol_TabActive] = c[ImGuiCol_TabUnfocusedActive] = ImVec4(0.20f, 0.21f, 0.23f, 1.0f);
    c[ImGuiCol_TableHeaderBg] = ImVec4(0.140f, 0.145f, 0.160f, 1.0f);
    c[ImGuiCol_TableRowBgAlt] = ImVec4(1.0f, 1.0f, 1.0f, 0.025f);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.60f);
    kGood = ImVec4(0.45f, 0.85f, 0.45f, 1.0f);
    kBad = ImVec4(1.00f, 0.45f, 0.40f, 1.0f);
    kNote = ImVec4(0.95f, 0.78f, 0.35f, 1.0f);
    kDim = ImVec4(0.62f, 0.64f, 0.68f, 1.0f);
  }
  c[ImGuiCol_ChildBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  c[ImGuiCol_CheckMark] = c[ImGuiCol_SliderGrab] = c[ImGuiCol_NavHighlight] = accent(1.0f);
  c[ImGuiCol_SliderGrabActive] = kAccentHover;
  c[ImGuiCol_Header] = accent(0.35f);
  c[ImGuiCol_HeaderHovered] = accent(0.50f);
  c[ImGuiCol_HeaderActive] = accent(0.65f);
  c[ImGuiCol_TextSelectedBg] = accent(0.35f);
}

ImVec4 background_colour(bool light) {
  return light ? ImVec4(242, 243, 246, 255) : ImVec4(23, 25, 31, 255);
}

void apply_style_metrics(float scale) {
  ImGuiStyle& style = ImGui::GetStyle();
  style = ImGuiStyle();
  style.WindowPadding = ImVec2(18, 14);
  style.WindowRounding = 0;
  style.ChildRounding = 4;
  style.PopupRounding = 4;
  style.FramePadding = ImVec2(10, 6);
  style.FrameRounding = 4;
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
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

FontFaces system_font_faces() {
  const std::string folder = "/usr/share/fonts/truetype/dejavu/";
  return {folder + "DejaVuSans.ttf", folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf"};
}

float load_fonts(const FontFaces& faces, float scale) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  float size = 18.0f;
  if (file_exists(faces.body)) {
    io.Fonts->AddFontFromFileTTF(faces.body.c_str(), 18.0f * scale);
    if (file_exists(faces.symbols)) {
      // Arrows and the other symbols of the trick labels.
      static const ImWchar kSymbols[] = {0x2000, 0x27BF, 0};
      ImFontConfig merge;
      merge.MergeMode = true;
      io.Fonts->AddFontFromFileTTF(faces.symbols.c_str(), 18.0f * scale, &merge, kSymbols);
    }
  } else {
    ImFontConfig config;
    config.SizePixels = 15.0f * scale;
    io.Fonts->AddFontDefault(&config);
    size = 15.0f;
  }
  g_heading_font = file_exists(faces.heading) ? io.Fonts->AddFontFromFileTTF(faces.heading.c_str(), 18.0f * scale)
                                              : nullptr;
  return size;
}

}  // namespace bowlside2
