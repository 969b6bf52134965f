#include "launcher/import/import_plan.h"

#include <optional>
#include <set>
#include <string_view>

#include "launcher/import/disc_image.h"
#include "launcher/import/game_check.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

constexpr const char* kGameFiles[] = {"Zalbo2.exe", "ALL.PKR"};
constexpr int kImageTreeDepth = 8;

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The path below `folder` that `relative` names, each "/" separated
// component looked up ignoring case; empty when one is missing.
std::filesystem::path find_path(const std::filesystem::path& folder, std::string_view relative) {
  std::filesystem::path current = folder;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (end > start) {
      current = find_child(current, relative.substr(start, end - start));
      if (current.empty()) return {};
    }
    start = end + 1;
  }
  return current;
}

// The found path relative to the source folder, "/" separated.
std::string relative_text(const std::filesystem::path& found, const std::filesystem::path& source) {
  std::error_code ignored;
  const std::filesystem::path from = std::filesystem::weakly_canonical(source, ignored);
  const std::filesystem::path to = std::filesystem::weakly_canonical(found, ignored);
  return to.lexically_relative(from).generic_string();
}

std::uint64_t size_of(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// Every regular file below the folder (links counted as what they point to),
// in pre-order. An unreadable subfolder is skipped; another listing error
// ends the walk.
void add_folder_tree(const std::filesystem::path& folder, const std::string& source_prefix,
                     const std::string& target_prefix, ImportPlan& plan) {
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
  if (error) return;
  for (; walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
    if (error) break;
    std::error_code kind;
    if (!walk->is_regular_file(kind)) continue;
    const std::string relative = walk->path().lexically_relative(folder).generic_string();
    plan.items.push_back(
        {source_prefix + "/" + relative, target_prefix + "/" + relative, size_of(walk->path()), false});
  }
}

void plan_folder(ImportPlan& plan) {
  const std::filesystem::path& source = plan.source;
  std::string data_folder;
  std::string movie_parent = "med";
  if (!find_child(source, "ALL.PKR").empty()) {
    data_folder.clear();
  } else if (!find_path(source, "SETUP/data/ALL.PKR").empty()) {
    data_folder = "SETUP/data";
    movie_parent = "SETUP/med";
  } else if (!find_path(source, "data/ALL.PKR").empty()) {
    data_folder = "data";
  } else {
    plan.error = "no ALL.PKR in " + utf8_of(source) + " (nor in its SETUP/data folder)";
    return;
  }

  for (const char* name : kGameFiles) {
    const std::filesystem::path found = find_path(source, joined(data_folder, name));
    if (found.empty()) {
      plan.error =
          std::string(name) + " is missing from " + utf8_of(data_folder.empty() ? source : source / data_folder);
      return;
    }
    plan.items.push_back({relative_text(found, source), name, size_of(found), true});
  }
  const std::filesystem::path music = find_path(source, joined(data_folder, "Music"));
  if (!music.empty()) add_folder_tree(music, relative_text(music, source), "Music", plan);
  const std::filesystem::path movies = find_path(source, movie_parent + "/Movies");
  if (!movies.empty()) add_folder_tree(movies, relative_text(movies, source), "med/Movies", plan);
}

// A name from the disc that can stand as one component of a path under the
// destination: not empty, "." or "..", and without separators, a drive
// colon or control bytes.
bool usable_disc_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// `walked` holds the extents of the directories listed so far: a directory
// that points back at one of them (a loop, or a second path to the same
// directory) is not walked again, so a crafted image cannot make the plan
// grow beyond the records it holds.
void add_image_tree(DiscImage& image, const DiscImage::Entry& directory, const std::string& source_prefix,
                    const std::string& target_prefix, ImportPlan& plan, int depth, std::set<std::uint32_t>& walked) {
  if (depth > kImageTreeDepth) return;
  walked.insert(directory.extent);
  for (const DiscImage::Entry& child : image.list(directory)) {
    if (!usable_disc_name(child.name)) continue;
    const std::string source = source_prefix + "/" + child.name;
    const std::string target = target_prefix + "/" + child.name;
    if (!child.is_dir) {
      plan.items.push_back({source, target, child.size, false});
    } else if (!walked.contains(child.extent)) {
      add_image_tree(image, child, source, target, plan, depth + 1, walked);
    }
  }
}

void add_image_tree(DiscImage& image, const std::optional<DiscImage::Entry>& directory,
                    const std::string& source_prefix, const std::string& target_prefix, ImportPlan& plan) {
  if (!directory || !directory->is_dir) return;
  std::set<std::uint32_t> walked;
  add_image_tree(image, *directory, source_prefix, target_prefix, plan, 0, walked);
}

void plan_image(ImportPlan& plan) {
  std::unique_ptr<DiscImage> image = DiscImage::open(plan.source, plan.error);
  if (!image) return;
  for (const char* name : kGameFiles) {
    const std::string inside = std::string("SETUP/data/") + name;
    const std::optional<DiscImage::Entry> found = image->find(inside);
    if (!found || found->is_dir) {
      plan.error = "the disc image has no " + inside + " (is it a Zalbo Deck 2 PC disc?)";
      return;
    }
    plan.items.push_back({inside, name, found->size, true});
  }
  const std::optional<DiscImage::Entry> music = image->find("SETUP/data/Music");
  if (music) add_image_tree(*image, music, "SETUP/data/" + music->name, "Music", plan);
  add_image_tree(*image, image->find("SETUP/med/Movies"), "SETUP/med/Movies", "med/Movies", plan);
}

}  // namespace

std::uint64_t ImportPlan::total_bytes() const {
  std::uint64_t total = 0;
  for (const ImportItem& item : items) total += item.size;
  return total;
}

ImportPlan plan_import(const std::filesystem::path& source) {
  ImportPlan plan;
  plan.source = source;
  std::error_code ignored;
  if (std::filesystem::is_directory(source, ignored)) {
    plan_folder(plan);
  } else if (!std::filesystem::is_regular_file(source, ignored)) {
    plan.error = utf8_of(source) + " does not exist";
  } else {
    plan.kind = ImportKind::disc_image;
    plan_image(plan);
  }
  return plan;
}

}  // namespace bowlside2
