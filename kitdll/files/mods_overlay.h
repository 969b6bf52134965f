#pragma once
// The mods overlay: mods replace game data files without touching the game's
// own copy. A mod is a folder with a settings file "mod.ini" ([Mod] Enabled,
// Name) and a subfolder "Data" that mirrors the game's data paths. The file
// seams configure the overlay once, at the first game-file open, and from then
// on ask it, at every game-file open, whether a mod provides that file.
//
// Files are known by their key: the game path in canonical form (lower-case
// ASCII, '/' between components, no empty, "." or ".." component, no leading
// "data" component, at most 159 characters). Mods load in list order and a
// later mod's file replaces an earlier one's with the same key, so the last
// mod loaded wins every conflict. Every problem is a log line ("game: mods:
// ...") and a skipped mod, folder or file; nothing stops the game.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::kitdll {

inline constexpr std::size_t kOverlayKeySize = 160;
inline constexpr std::size_t kOverlayPathSize = 520;
inline constexpr std::size_t kMostMods = 64;

// One overlay entry: a key and the mod file that replaces it.
struct PnOverlayEntry {
  char key[kOverlayKeySize];    // NUL-terminated
  char path[kOverlayPathSize];  // the replacement file, NUL-terminated
  std::int32_t mod;             // the mod's place in the load order, from 0
};
static_assert(sizeof(PnOverlayEntry) == 684);

class ModsOverlay {
 public:
  // Reads the mods path list and the trace level (PLANKRUN_MODS and
  // PLANKRUN_MOD_TRACE, else [mods] path and trace of the settings file when
  // one is given, else the game folder's "Mods") and loads every mod it names.
  // The number of overlay entries.
  std::uint32_t configure(const std::string& game_folder, const char* settings_file);

  // The entry of the game path's key, or null. The key is left in the buffer
  // when one could be formed; an empty text when the table is empty or no key
  // could be formed.
  const PnOverlayEntry* lookup(const char* game_path, char* key, std::size_t size) const;

  int trace() const { return trace_; }
  std::uint32_t file_count() const { return static_cast<std::uint32_t>(index_.size()); }

 private:
  void load_root(const std::string& folder);
  void load_mod(const std::string& folder);
  std::uint32_t scan_directory(const std::string& folder, const std::string& relative, std::int32_t mod, int depth);
  bool add(const char* key, const std::string& path, std::int32_t mod);

  std::vector<PnOverlayEntry> index_;
  std::vector<std::string> loaded_;  // the mods' folders, in load order
  int trace_ = 0;
};

// The process's overlay.
ModsOverlay& mods_overlay();

// The C-style entry points on the process's overlay.
std::uint32_t pn_overlay_configure(const char* game_folder, const char* settings_file);
const PnOverlayEntry* pn_overlay_lookup(const char* game_path, char* key, std::size_t size);
int pn_overlay_trace();
std::uint32_t pn_overlay_file_count();

// Forms the key of a relative game path ('/' or '\' between components) into
// the buffer; its length, or 0 (buffer untouched) when no key can be formed:
// a null text, a size of 0, a text that begins with a separator or has ':' as
// its second character, a ".." component, a text that ends with a separator
// or with "." or "..", or a key longer than size - 1 characters.
std::size_t pn_overlay_make_key(const char* text, char* buffer, std::size_t size);

// The order of mod folder names: ASCII case ignored, then byte order.
bool compare_names(const std::string& a, const std::string& b);

}  // namespace plankrun::kitdll
