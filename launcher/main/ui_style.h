#pragma once
// The window-level services every page uses: the colours of both themes,
// the style metrics, the heading font, tooltips, dimmed text and the slot
// that receives the file and folder dialogs' answers.

#include <imgui.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace bowlside2 {

// Fixed for both themes.
inline const ImVec4 kAccent{0.89f, 0.40f, 0.09f, 1.0f};
inline const ImVec4 kAccentHover{0.96f, 0.50f, 0.16f, 1.0f};
inline const ImVec4 kAccentActive{0.78f, 0.33f, 0.06f, 1.0f};
inline const ImVec4 kGold{0.93f, 0.72f, 0.14f, 1.0f};
inline const ImVec4 kCareer{0.18f, 0.42f, 0.62f, 1.0f};
inline const ImVec4 kCareerHover{0.23f, 0.50f, 0.72f, 1.0f};
inline const ImVec4 kCareerActive{0.14f, 0.34f, 0.52f, 1.0f};
inline const ImVec4 kGo{0.18f, 0.52f, 0.25f, 1.0f};
inline const ImVec4 kGoHover{0.23f, 0.62f, 0.31f, 1.0f};
inline const ImVec4 kGoActive{0.14f, 0.43f, 0.20f, 1.0f};

// Set by `apply_theme`.
extern ImVec4 kGood;
extern ImVec4 kBad;
extern ImVec4 kNote;
extern ImVec4 kDim;

// The answer of a file or folder dialog, filled on whatever thread answers.
struct DialogSlot {
  std::mutex mutex;
  std::int32_t kind = 0;  // 1 game or disc folder, 2 disc image file, 3 import destination
  std::string path;       // UTF-8; empty when the dialog was cancelled or failed
  bool ready = false;
};
extern DialogSlot g_dialog;

extern std::string g_focused_tip;    // the focused item's tooltip while pad help is on
extern bool g_pad_help;              // tooltips go to g_focused_tip instead of bubbles
extern ImFont* g_heading_font;       // the heading face; null when missing

// Stores a dialog's answer: the kind, the first file (empty for none), ready.
void on_dialog(void* user_data, const char* const* files, int filter);

// The library's light or dark palette with the launcher's slots replaced.
void apply_theme(bool light);

// The clear colour behind the interface for a theme, 0..255 per channel.
ImVec4 background_colour(bool light);

// The style metrics of the launcher, every size times `scale`.
void apply_style_metrics(float scale);

// The text, wrapped, in the dim colour.
void dim_wrapped(const char* text);

// The font faces: body, symbols merged into it, and headings. Paths may be
// empty or name missing files; the interface library's own font stands in.
struct FontFaces {
  std::string body;
  std::string symbols;
  std::string heading;
};

// The launcher's faces on this system (DejaVu).
FontFaces system_font_faces();

// Loads the faces at 18 x scale pixels; returns the body size before
// scaling (18, or 15 with the built-in font) and sets g_heading_font.
float load_fonts(const FontFaces& faces, float scale);

}  // namespace bowlside2
