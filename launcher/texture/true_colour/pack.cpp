// Building the true-colour pack and telling whether it is current.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "launcher/texture/true_colour/true_colour.h"
#include "shared/hal/texture_key_text.h"

namespace bowlside2::true_colour {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampName = "stamp.txt";
constexpr const char* kStampWord = "true-colour";
constexpr const char* kCountWord = "bitmaps";

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Adds the bitmaps below `folder`: a missing folder adds nothing, a folder
// that cannot be entered is passed over, and an error ends this walk with
// what was found so far.
void add_bitmaps(const fs::path& folder, std::vector<fs::path>& found) {
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    // A separate error code: a file whose type cannot be read is passed over without ending the
    // walk.
    std::error_code type_error;
    if (walk->is_regular_file(type_error) && lower_ascii(walk->path().extension().string()) == ".bmp")
      found.push_back(walk->path());
  }
}

// An empty file reads successfully as no bytes; convert() then refuses it for its length.
bool read_bytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::vector<fs::path> list_bitmaps(const fs::path& package_data) {
  std::vector<fs::path> found;
  add_bitmaps(package_data / "newtex", found);
  add_bitmaps(package_data / "newbmp", found);
  // The order decides which bitmap wins when two give the same key. "newbmp" sorts before
  // "newtex", so its bitmaps come first although they are added last.
  std::sort(found.begin(), found.end());  // path order: element by element
  return found;
}

// Each bitmap is read, converted and written before the next, so only one picture is in memory at
// a time. Files finished before a cancel stay, and a later build counts them as kept.
Result build(const fs::path& package_data, const fs::path& pack, const Progress& progress) {
  std::error_code ignored;
  fs::create_directories(pack, ignored);

  Result result;
  const std::vector<fs::path> bitmaps = list_bitmaps(package_data);
  const int total = static_cast<int>(bitmaps.size());
  std::set<std::uint64_t> keys;
  for (int n = 0; n < total; ++n) {
    if (progress && !progress(n, total)) {
      result.cancelled = true;
      return result;
    }
    std::vector<std::uint8_t> bytes;
    std::uint64_t key = 0;
    png::Image image;
    bool transparent = false;
    // The order of the tests matters: a key enters the set only after its bitmap was read and
    // converted, so a refused bitmap never blocks a later one.
    if (!read_bytes(bitmaps[static_cast<std::size_t>(n)], bytes) || !convert(bytes, key, image, transparent) ||
        !keys.insert(key).second) {
      ++result.skipped;
      continue;
    }
    const fs::path target = pack / (plankrun::hal::texture_key_text(key) + ".png");
    // An existing file is accepted by its name alone and is not compared with the picture; to have
    // it made again, it must be removed first.
    if (fs::is_regular_file(target, ignored)) {
      ++result.kept;
      continue;
    }
    std::string error;
    if (png::write(target, image, transparent, error))
      ++result.written;
    else
      ++result.failed;
  }
  // Skipped bitmaps do not hold the stamp back. It counts the bitmaps found, not the pack's files:
  // 10 bitmaps with 2 skipped are stamped as 10.
  if (result.failed == 0) write_stamp(package_data, pack);
  return result;
}

bool write_stamp(const fs::path& package_data, const fs::path& pack) {
  std::ofstream out(pack / kStampName, std::ios::trunc);
  out << kStampWord << ' ' << kPackVersion << '\n' << kCountWord << ' ' << list_bitmaps(package_data).size() << '\n';
  // Flushing before the test brings errors of the buffered write into the stream's state; a file
  // that did not open also gives false.
  out.flush();
  return static_cast<bool>(out);
}

bool is_current(const fs::path& package_data, const fs::path& pack) {
  std::ifstream in(pack / kStampName);
  std::string first, second;
  int version = 0;
  std::uint64_t count = 0;
  // Extraction skips spaces and line ends alike, and a missing or malformed field fails the whole
  // read.
  if (!(in >> first >> version >> second >> count)) return false;
  return first == kStampWord && version == kPackVersion && second == kCountWord && count != 0 &&
         count == list_bitmaps(package_data).size();
}

int count_files(const fs::path& folder) {
  int count = 0;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A missing folder gives 0, and an error midway ends the count with what was found so far.
  for (const fs::directory_iterator end; !error && entries != end; entries.increment(error))
    if (entries->path().extension() == ".png") ++count;
  return count;
}

}  // namespace bowlside2::true_colour
