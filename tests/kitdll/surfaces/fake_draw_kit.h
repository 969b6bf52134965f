/*
 * Replaces the draw kit with an in-memory one, so tests can see what the surface glue asks for and
 * in which order. link() returns the table of functions to connect; its factories make a Store and
 * a Cache that work on the static members. Tests lay surfaces and a stream there first, then read
 * back the events and output records. As the state is shared by the whole process, reset() has to
 * run before each connection, and a cache must be freed while the statics still exist.
 */
#pragma once
// A stand-in for the draw kit behind the surface glue: a store holding
// surfaces the test lays, a texture cache that records what it is asked, and
// the output, counters and stream it is handed.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kitdll/surfaces/draw_kit_link.h"

namespace plankrun::testing {

struct FakeDrawKit {
  static inline std::map<std::uint32_t, kitdll::surfaces::SurfaceView> surfaces;
  static inline std::vector<std::string> events;  // what the store and the cache were asked, in order
  static inline std::vector<kitdll::surfaces::DrawOutput> outputs;  // every record handed over
  static inline std::vector<std::uint8_t> stream;
  static inline int next_cache = 0;

  class Store : public kitdll::surfaces::SurfaceStoreAccess {
   public:
    bool call(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& out) override {
      // An unknown name is refused without an event and without touching out, which lets a test
      // see that the glue passes the refusal on.
      if (name != "ddraw_surface_release" && name != "ddraw_surface_lock") return false;
      events.push_back(name);
      // Releasing an id removes it, so a second release of the same id finds nothing and gives
      // 0x80004005.
      out = !words.empty() && surfaces.erase(words[0]) != 0 ? 0 : 0x80004005;
      return true;
    }
    std::optional<kitdll::surfaces::SurfaceView> surface(std::uint32_t id) const override {
      const auto it = surfaces.find(id);
      if (it == surfaces.end()) return std::nullopt;
      return it->second;
    }
    std::vector<std::uint32_t> ids() const override {
      std::vector<std::uint32_t> all;
      // The map is ordered by id, so the list is ascending whatever order the surfaces were laid
      // in.
      for (const auto& entry : surfaces) all.push_back(entry.first);
      return all;
    }
  };

  class Cache : public kitdll::surfaces::TextureCacheAccess {
   public:
    // Each cache takes the next number and puts it in its events, so a test can tell an old cache
    // from its replacement.
    explicit Cache(const PnHalVideo* video) : number(++next_cache), video(video) {
      char text[48];
      std::snprintf(text, sizeof text, "cache %d made on %p", number, static_cast<const void*>(video));
      events.push_back(text);
    }
    ~Cache() override { events.push_back("cache " + std::to_string(number) + " freed"); }
    std::uint32_t texture_for(std::uint32_t surface) override {
      events.push_back("cache " + std::to_string(number) + " texture_for " + std::to_string(surface));
      // The texture number names both cache and surface: surface 3 in cache 2 gives 203. This
      // holds for surface ids below 100.
      return number * 100 + surface;
    }
    void forget(std::uint32_t surface) override {
      events.push_back("cache " + std::to_string(number) + " forget " + std::to_string(surface));
    }
    void forget_all() override { events.push_back("cache " + std::to_string(number) + " forget_all"); }
    int number;
    const PnHalVideo* video;
  };

  static kitdll::surfaces::DrawKitLink link() {
    kitdll::surfaces::DrawKitLink link;
    link.make_store = [](runtime::flat_memory::RetailMemory&, kitdll::surfaces::GuestAllocate,
                         kitdll::surfaces::GuestRelease) -> std::unique_ptr<kitdll::surfaces::SurfaceStoreAccess> {
      events.push_back("store made");
      return std::make_unique<Store>();
    };
    link.make_cache = [](runtime::flat_memory::RetailMemory&, kitdll::surfaces::SurfaceStoreAccess&,
                         const PnHalVideo* video) -> std::unique_ptr<kitdll::surfaces::TextureCacheAccess> {
      return std::make_unique<Cache>(video);
    };
    // The first byte of the pixel-format block serves as the format, so a test chooses the answer
    // by setting that byte.
    link.hal_format = [](const std::array<std::uint8_t, 32>& block) -> std::uint32_t { return block[0]; };
    link.set_output = [](const kitdll::surfaces::DrawOutput& output) { outputs.push_back(output); };
    link.counters = [] { return std::array<std::uint32_t, 7>{1, 2, 3, 4, 5, 6, 7}; };
    link.stream_file = [](std::uint32_t kind) {
      // Works on a copy, so the laid stream stays as it was. The kind goes into byte 0 to show
      // that it arrived; an empty stream has no such byte and stays empty.
      std::vector<std::uint8_t> file = stream;
      if (!file.empty()) file[0] = static_cast<std::uint8_t>(kind);
      return file;
    };
    return link;
  }

  static void reset() {
    surfaces.clear();
    events.clear();
    outputs.clear();
    stream.clear();
    // Numbering starts again at 1, which the event texts and texture numbers expected by the tests
    // rely on.
    next_cache = 0;
  }
};

}  // namespace plankrun::testing
