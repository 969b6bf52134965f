#pragma once
// Bringing the user's copy of the retail game into a game folder: from an
// installed game, a copy of the disc or an ISO 9660 image of it. The plan
// lists what to copy; the run copies it, resumable and cancellable, and
// checks the executable by its digest.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/import/game_build.h"

namespace bowlside2 {

struct ImportItem {
  std::string source;  // relative to the source folder, or the path inside the image; "/" separated
  std::string target;  // relative to the destination folder; "/" separated
  std::uint64_t size = 0;
  bool top_level = false;  // Zalbo2.exe and ALL.PKR
};

enum class ImportKind : std::uint8_t { folder = 0, disc_image = 1 };

struct ImportPlan {
  ImportKind kind = ImportKind::folder;
  std::filesystem::path source;   // as the user picked it
  std::vector<ImportItem> items;  // the executable, the package, the music files, the movie files
  std::string error;              // empty when the plan can be carried out

  std::uint64_t total_bytes() const;
};

// Shared between the import worker and the interface thread.
struct ImportProgress {
  std::atomic<std::uint64_t> done{0};   // bytes copied, or found already in place
  std::atomic<std::uint64_t> total{0};  // the plan's total
  std::atomic<bool> cancel{false};      // set by the interface thread
};

// The plan for a folder or a disc image file; the reason it cannot be
// carried out in `error`.
ImportPlan plan_import(const std::filesystem::path& source);

// Copies the plan into `destination`, skipping files already there with the
// planned size. True when everything is in place and the executable is a
// supported build; otherwise false with one sentence in `message`.
bool run_import(const ImportPlan& plan, const std::filesystem::path& destination, ImportProgress& progress,
                std::string& message, const BuildDigests& digests = built_in_digests());

}  // namespace bowlside2
