/*
 * Loads shared libraries and looks up their symbols; a Library owns its handle and closes it when
 * destroyed or assigned over. Addresses from symbol() must not be used after that.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include <utility>

namespace plankrun::platform {

Library::Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Library::~Library() {
  if (handle_ != nullptr) dlclose(handle_);
}

Library Library::open(const std::string& path, std::string* error) {
  Library lib;
  // RTLD_NOW makes an unresolved function fail here and not at its first call.
  lib.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib.handle_ == nullptr && error != nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : "unknown error";
  }
  return lib;
}

void* Library::symbol(const char* name) const { return library_symbol(handle_, name); }

void* library_symbol(void* native_handle, const char* name) {
  // dlsym takes a null handle as RTLD_DEFAULT and would search the whole program.
  if (native_handle == nullptr) return nullptr;
  return dlsym(native_handle, name);
}

}  // namespace plankrun::platform
