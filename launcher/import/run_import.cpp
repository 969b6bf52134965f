/*
 * Carries out a finished import plan: it goes through the items in order, puts each one under the
 * destination folder and checks the executable's digest on the way. An item whose target already
 * has the planned size is counted without copying, which is how a stopped run resumes. Otherwise
 * the bytes come either from a file in the source folder or out of the reopened disc image. Both
 * paths add to the shared progress counter and watch its cancel flag, and the first failure ends
 * the run with one sentence in the caller's message.
 */
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "launcher/import/disc_image.h"
#include "launcher/import/import_plan.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

constexpr std::size_t kCopyChunk = 1 << 20;

// A planned target is a relative path that stays below the destination.
bool stays_inside(const std::string& target) {
  // Normalising first lets the leading component decide: "Music/../../x" becomes "../x" and is
  // refused, "a/.." becomes "." and is refused, while "Music/../ALL.PKR" becomes "ALL.PKR" and
  // passes.
  const std::filesystem::path relative = std::filesystem::path(target).lexically_normal();
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  const auto first = relative.begin();
  return first != relative.end() && *first != ".." && *first != ".";
}

bool same_size_file(const std::filesystem::path& path, std::uint64_t size) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t found = std::filesystem::file_size(path, error);
  return !error && found == size;
}

// Copies through `part` in 1 MiB chunks, counting into `done`, stopping after
// the chunk in which cancel was set. True when both streams stayed good.
bool copy_chunks(const std::filesystem::path& from, const std::filesystem::path& part, ImportProgress& progress) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  std::vector<char> buffer(kCopyChunk);
  while (in && out) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read is usually short and sets the fail and end bits, yet its bytes must still be
    // written. A 2.5 MiB file gives 1, 1 and 0.5 MiB, then the loop condition ends it; a 2 MiB
    // file ends on a third read of 0 bytes.
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    out.write(buffer.data(), got);
    progress.done += static_cast<std::uint64_t>(got);
    if (progress.cancel) break;
  }
  // Only `bad` counts as a read error, because reaching the end sets `fail` as well. A cancelled
  // copy can also return true, so the caller has to test the flag itself.
  const bool read_ok = !in.bad() && in.is_open();
  // Closing flushes what is still buffered, so the check after it also sees a write that fails
  // only at the end.
  out.close();
  return read_ok && !out.fail();
}

class Import {
 public:
  Import(const ImportPlan& plan, const std::filesystem::path& destination, ImportProgress& progress,
         std::string& message, const BuildDigests& digests)
      : plan_(plan), destination_(destination), progress_(progress), message_(message), digests_(digests) {}

  bool run() {
    progress_.total = plan_.total_bytes();
    // Restarts the count for a reused progress record. The cancel flag is not cleared here, so the
    // caller must do that before a new run.
    progress_.done = 0;
    std::error_code ignored;
    std::filesystem::create_directories(destination_, ignored);
    if (plan_.kind == ImportKind::disc_image) {
      std::string error;
      image_ = DiscImage::open(plan_.source, error);
      if (!image_) return fail(error);
    }
    for (const ImportItem& item : plan_.items) {
      if (!stays_inside(item.target)) {
        return fail("cannot copy " + item.source + " to " + item.target + ": it would leave " + utf8_of(destination_));
      }
      const std::filesystem::path target = destination_ / path_from_utf8(item.target);
      if (same_size_file(target, item.size)) {
        // Skipped files count in full, so `done` still reaches `total` on a resumed run.
        progress_.done += item.size;
      } else if (!copy(item, target)) {
        return false;
      }
      // Runs for skipped files too, so an executable left by an earlier run is hashed again.
      if (!check_executable(item, target)) return false;
    }
    if (refusal_) return fail(*refusal_);
    return true;
  }

 private:
  bool fail(const std::string& text) {
    message_ = text;
    return false;
  }

  bool copy(const ImportItem& item, const std::filesystem::path& target) {
    return plan_.kind == ImportKind::disc_image ? extract(item, target) : copy_file(item, target);
  }

  bool extract(const ImportItem& item, const std::filesystem::path& target) {
    const std::optional<DiscImage::Entry> entry = image_->find(item.source);
    const auto count = [this](std::uint64_t chunk) {
      progress_.done += chunk;
      return !progress_.cancel;
    };
    if (entry && image_->extract(*entry, target, count)) return true;
    return fail(progress_.cancel ? "cancelled" : "cannot copy " + item.source + " out of the disc image");
  }

  bool copy_file(const ImportItem& item, const std::filesystem::path& target) {
    const std::filesystem::path from = plan_.source / path_from_utf8(item.source);
    std::error_code error;
    if (std::filesystem::equivalent(from, target, error)) {
      progress_.done += item.size;
      return true;
    }
    std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::path part = target;
    part += ".part";
    const bool copied = copy_chunks(from, part, progress_);
    // The size test also catches a source file that changed length after the plan was made.
    if (!copied || progress_.cancel || !same_size_file(part, item.size)) {
      std::filesystem::remove(part, error);
      return fail(progress_.cancel ? "cancelled" : "cannot copy " + utf8_of(from) + " to " + utf8_of(target));
    }
    std::error_code renamed;
    // The target gets its name only after the whole file is written and measured, so an
    // interrupted copy leaves a ".part" file and not a short target that looks finished.
    std::filesystem::rename(part, target, renamed);
    if (renamed) return fail("cannot write " + utf8_of(target) + ": " + renamed.message());
    return true;
  }

  // The copied executable must be a build the game can run from; the
  // copy-protected one is refused only once everything else is in place.
  bool check_executable(const ImportItem& item, const std::filesystem::path& target) {
    if (item.target != "Zalbo2.exe") return true;
    const std::string digest = sha256_file(target, {});
    const GameBuild build = build_of_sha256(digest, digests_);
    if (build_supported(build)) return true;
    if (build == GameBuild::release_2000_protected) {
      // Returning true keeps the loop going; `run` reports this text after the last item, unless a
      // later item fails first with its own message.
      refusal_ = build_problem(build, digest) + " (in " + utf8_of(destination_) + ").";
      return true;
    }
    return fail(build_problem(GameBuild::unrecognised, digest) + ".");
  }

  // The references are the caller's objects and must outlive the run, which holds because
  // `run_import` uses the object within a single expression.
  const ImportPlan& plan_;
  const std::filesystem::path& destination_;
  ImportProgress& progress_;
  std::string& message_;
  const BuildDigests& digests_;
  std::unique_ptr<DiscImage> image_;
  std::optional<std::string> refusal_;
};

}  // namespace

bool run_import(const ImportPlan& plan, const std::filesystem::path& destination, ImportProgress& progress,
                std::string& message, const BuildDigests& digests) {
  return Import(plan, destination, progress, message, digests).run();
}

}  // namespace bowlside2
