#pragma once
// Shared libraries loaded and bound by name.

#include <string>

namespace plankrun::platform {

class Library {
 public:
  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  ~Library();

  // Loads the library at `path`. On failure the result is empty and `error`
  // (when given) holds the system's reason.
  static Library open(const std::string& path, std::string* error = nullptr);

  bool loaded() const { return handle_ != nullptr; }
  // The system's handle of the loaded library (null when none), for a library
  // that is handed its own loader's handle.
  void* native_handle() const { return handle_; }
  // The address of the exported symbol, or null when it is missing.
  void* symbol(const char* name) const;

  template <typename Fn>
  Fn function(const char* name) const { return reinterpret_cast<Fn>(symbol(name)); }

 private:
  void* handle_ = nullptr;
};

// The address of a symbol exported by a library loaded elsewhere, known only
// by its system handle (null handle or missing symbol: null).
void* library_symbol(void* native_handle, const char* name);

template <typename Fn>
Fn library_function(void* native_handle, const char* name) {
  return reinterpret_cast<Fn>(library_symbol(native_handle, name));
}

}  // namespace plankrun::platform
