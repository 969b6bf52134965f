// The disc image reader over the input written to a file: an image it
// refuses gets a reason; of an image it opens, a walk of its folders (a
// bounded number of them, for a folder may name itself) must find every
// entry again by its path, and copying out a file must give exactly its
// recorded size or leave nothing behind.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "launcher/import/disc_image.h"
#include "shared/ini/text.h"

using bowlside2::DiscImage;
namespace fs = std::filesystem;

namespace {

constexpr int kMostFolders = 16;
constexpr int kMostCopies = 4;
constexpr std::uint32_t kMostCopyBytes = 1 << 16;

bool plain_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos;
}

void check_copy(DiscImage& image, const DiscImage::Entry& file) {
  const fs::path out = plankrun::fuzz::work_folder() / "out" / "file";
  fs::path part = out;
  part += ".part";
  std::uint64_t reported = 0;
  const bool copied = image.extract(file, out, [&reported](std::uint64_t piece) {
    reported += piece;
    return true;
  });
  std::error_code error;
  FUZZ_REQUIRE(!fs::exists(part, error));
  if (copied) {
    FUZZ_REQUIRE(fs::file_size(out, error) == file.size && reported == file.size);
  } else {
    FUZZ_REQUIRE(!fs::exists(out, error));
  }
  fs::remove_all(out.parent_path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path path = plankrun::fuzz::input_file("disc.iso", data, size);
  std::string error;
  const std::unique_ptr<DiscImage> image = DiscImage::open(path, error);
  if (!image) {
    FUZZ_REQUIRE(!error.empty());
    return 0;
  }
  FUZZ_REQUIRE(image->find("") && image->find("")->extent == image->root().extent);

  struct Folder {
    std::string path;
    DiscImage::Entry entry;
  };
  std::vector<Folder> folders = {{"", image->root()}};
  int copies = 0;
  for (std::size_t next = 0; next < folders.size() && next < kMostFolders; ++next) {
    const Folder folder = folders[next];
    std::vector<std::string> seen;  // a path names the first of the entries whose names differ in case only
    for (const DiscImage::Entry& child : image->list(folder.entry)) {
      if (!plain_name(child.name) || std::any_of(seen.begin(), seen.end(), [&child](const std::string& name) {
            return bowlside2::equal_nocase(name, child.name);
          })) {
        continue;
      }
      seen.push_back(child.name);
      const std::string child_path = folder.path + "/" + child.name;
      const std::optional<DiscImage::Entry> found = image->find(child_path);
      FUZZ_REQUIRE(found && found->name == child.name && found->extent == child.extent && found->size == child.size);
      if (child.is_dir) {
        folders.push_back({child_path, child});
      } else if (copies < kMostCopies && child.size <= kMostCopyBytes) {
        ++copies;
        check_copy(*image, child);
      }
    }
  }
  return 0;
}
