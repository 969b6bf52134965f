// Property sets: SDL2 has none, so the adapters keep them. Each set maps a
// name to one value of one kind; a set's id is never reused.
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {

using Value = std::variant<void*, std::string, std::int64_t, bool>;
using PropertySet = std::map<std::string, Value, std::less<>>;

// One mutex guards both the map and the counter, so making an id and storing its set form a single
// step for other threads. Every function here that touches `sets` takes this lock first.
struct Sets {
  std::mutex mutex;
  std::map<sdl::PropertiesID, PropertySet> sets;
  // Ids start at 1, which leaves 0 free to mean no set, as `adapt_SDL_GetWindowProperties` answers
  // for a null window.
  sdl::PropertiesID next = 1;
};

// The instance is built on the first call, so it is ready even for a caller that runs during
// static initialisation.
Sets& sets() {
  static Sets instance;
  return instance;
}

template <typename T>
bool set_value(sdl::PropertiesID props, const char* name, T value) {
  // An unnamed property is refused before the lock is taken.
  if (name == nullptr || *name == '\0') return false;
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  auto set = all.sets.find(props);
  if (set == all.sets.end()) return false;
  // Assignment replaces both value and kind: a name set as a number and then as a string is no
  // longer found as a number.
  set->second[name] = Value(std::move(value));
  return true;
}

// The value of a kind by name, null when absent; the caller holds the lock.
template <typename T>
const T* find_value(Sets& all, sdl::PropertiesID props, const char* name) {
  if (name == nullptr) return nullptr;
  auto set = all.sets.find(props);
  if (set == all.sets.end()) return nullptr;
  auto entry = set->second.find(name);
  // `std::get_if` gives null when the stored kind is not T, so a wrong kind looks the same as an
  // absent name.
  return entry == set->second.end() ? nullptr : std::get_if<T>(&entry->second);
}

template <typename T>
T get_value(sdl::PropertiesID props, const char* name, T fallback) {
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  const T* value = find_value<T>(all, props, name);
  // The value is copied out while the lock is held.
  return value != nullptr ? *value : fallback;
}

}  // namespace

sdl::PropertiesID adapt_SDL_CreateProperties() {
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  const sdl::PropertiesID id = all.next++;
  all.sets.emplace(id, PropertySet{});
  return id;
}

void adapt_SDL_DestroyProperties(sdl::PropertiesID props) {
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  all.sets.erase(props);
}

bool adapt_SDL_SetPointerProperty(sdl::PropertiesID props, const char* name, void* value) {
  return set_value(props, name, value);
}
bool adapt_SDL_SetStringProperty(sdl::PropertiesID props, const char* name, const char* value) {
  // The text is copied, so the caller's buffer may go away; null is stored as an empty string.
  return set_value(props, name, std::string(value != nullptr ? value : ""));
}
bool adapt_SDL_SetNumberProperty(sdl::PropertiesID props, const char* name, std::int64_t value) {
  return set_value(props, name, value);
}
bool adapt_SDL_SetBooleanProperty(sdl::PropertiesID props, const char* name, bool value) {
  return set_value(props, name, value);
}
void* adapt_SDL_GetPointerProperty(sdl::PropertiesID props, const char* name, void* default_value) {
  return get_value<void*>(props, name, default_value);
}

std::int64_t get_number_property(sdl::PropertiesID props, const char* name, std::int64_t fallback) {
  return get_value<std::int64_t>(props, name, fallback);
}
bool get_boolean_property(sdl::PropertiesID props, const char* name, bool fallback) {
  return get_value<bool>(props, name, fallback);
}

// The text stays valid while the set holds the property unchanged.
const char* get_string_property(sdl::PropertiesID props, const char* name, const char* fallback) {
  // This does not go through `get_value`, whose copy of the string would be gone by the time the
  // pointer was returned.
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  const std::string* value = find_value<std::string>(all, props, name);
  return value != nullptr ? value->c_str() : fallback;
}

void clear_properties() {
  Sets& all = sets();
  std::lock_guard lock(all.mutex);
  // The counter is left running, so an old id matches no later set.
  all.sets.clear();
}

}  // namespace plankrun::video::adapters
