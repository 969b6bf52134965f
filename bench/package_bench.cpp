// The package step and the package lookups. The unpack of a package of many
// files against copying the same files as a folder tree; lookups by archive
// path and by resource name against a hash lookup of the same names.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/unpack.h"
#include "shared/pkr/pkr_archive.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plankrun::testing::Pkr2Directory;

// A package of `directories` folders of `files` raw entries of `size` bytes.
std::vector<Pkr2Directory> package_tree(std::size_t directories, std::size_t files, std::size_t size) {
  std::vector<Pkr2Directory> tree;
  for (std::size_t d = 0; d < directories; ++d) {
    // The "DATA/D" prefix and the "F" of the file names are relied on by LookupInputs, which cuts
    // them off by length.
    Pkr2Directory directory{"DATA/D" + std::to_string(d), {}};
    for (std::size_t f = 0; f < files; ++f) {
      // Neighbouring files differ in their fill letter: folder 3, file 25 gives 28 % 26 = 2, a
      // file full of 'c'.
      std::string content(size, static_cast<char>('a' + (d + f) % 26));
      directory.files.push_back(plankrun::testing::pkr2_raw("F" + std::to_string(f) + ".BIN", content));
    }
    // Moved, because a folder of the unpack tree holds 50 x 16 KiB = 800 KiB of content that a
    // copy would duplicate.
    tree.push_back(std::move(directory));
  }
  return tree;
}

// 2000 files of 16 KiB (31 MiB), written once as a package and once unpacked.
struct UnpackInputs {
  // Must stay declared before the two paths, which are built from it in declaration order.
  plankrun::testing::TempDir folder;
  fs::path package = folder / "ALL.PKR";
  fs::path unpacked = folder / "tree";
  UnpackInputs() {
    plankrun::testing::write_file(package, plankrun::testing::build_pkr2(package_tree(40, 50, 16 * 1024)));
    // The tree comes out of the package itself, so the baseline copies the same files that the
    // unpack writes.
    plankrun::runner::unpack_package(package, unpacked);
  }
};

UnpackInputs& unpack_inputs() {
  // Built on the first call and kept, so the benchmark library can call a function several times
  // while it settles the iteration count without writing the files again.
  static UnpackInputs inputs;
  return inputs;
}

void unpack_baseline_copy(benchmark::State& state) {
  UnpackInputs& inputs = unpack_inputs();
  const fs::path target = inputs.folder / "copy";
  for (auto _ : state) {
    // Without an overwrite option the copy fails on a file that already exists, so the target is
    // removed after each pass, with the clock stopped.
    fs::copy(inputs.unpacked, target, fs::copy_options::recursive);
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
}

void unpack_package(benchmark::State& state) {
  UnpackInputs& inputs = unpack_inputs();
  const fs::path target = inputs.folder / "data";
  for (auto _ : state) {
    // Starts without a target folder in each pass, as the baseline does, so both pay for creating
    // the files.
    plankrun::runner::unpack_package(inputs.package, target);
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
}

// A package of 8000 one-byte entries and 512 of its names, spread over it.
struct LookupInputs {
  plankrun::assets::PkrArchive archive =
      plankrun::assets::PkrArchive::parse(bytes_of(plankrun::testing::build_pkr2(package_tree(80, 100, 1))), "ALL.PKR");
  std::vector<std::string> paths;
  std::vector<std::pair<std::string, std::string>> resources;  // lower-case directory and name
  std::unordered_map<std::string, std::size_t> hashed;
  LookupInputs() {
    const std::size_t count = archive.files().size();
    for (std::size_t i = 0; i < count; ++i) hashed.emplace(archive.entry(i).archive_path(), i);
    // The step is a whole division, 8000 / 512 = 15, so the picks are 7, 22, 37 and on to 7987.
    // With fewer than 512 entries the step would be 0 and the loop would never end.
    for (std::size_t i = 7; i < count; i += count / 512) {
      const plankrun::assets::PkrFileEntry& entry = archive.entry(i);
      paths.push_back(entry.archive_path());
      // Swaps the first six characters of the directory and the first of the name for lower-case
      // ones, so D12 is asked for as "data/d12". A directory shorter than six characters would
      // make substr throw.
      resources.emplace_back("data/d" + entry.directory.substr(6), "f" + entry.name.substr(1));
    }
  }
  static std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }
};

LookupInputs& lookup_inputs() {
  static LookupInputs inputs;
  return inputs;
}

void lookup_baseline_hash(benchmark::State& state) {
  const LookupInputs& inputs = lookup_inputs();
  for (auto _ : state) {
    // One iteration walks the whole list, so the reported time is for all the lookups together.
    for (const std::string& path : inputs.paths) benchmark::DoNotOptimize(inputs.hashed.find(path));
  }
}

void lookup_find(benchmark::State& state) {
  const LookupInputs& inputs = lookup_inputs();
  for (auto _ : state) {
    for (const std::string& path : inputs.paths) benchmark::DoNotOptimize(inputs.archive.find(path));
  }
}

void lookup_find_resource(benchmark::State& state) {
  const LookupInputs& inputs = lookup_inputs();
  for (auto _ : state) {
    for (const auto& [directory, name] : inputs.resources) {
      benchmark::DoNotOptimize(inputs.archive.find_resource(directory, name));
    }
  }
}

}  // namespace

// Wall time is used so that waiting for the disk counts. RatioReporter pairs benchmarks by the
// text before the slash, so the "unpack/" and "baseline" parts of the names must stay.
BENCHMARK(unpack_baseline_copy)->Name("unpack/baseline: copy of the same 2000 files")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(unpack_package)->Name("unpack/unpack_package of 2000 files")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lookup_baseline_hash)->Name("lookup/baseline: hash lookup of 512 paths")->Unit(benchmark::kMicrosecond);
BENCHMARK(lookup_find)->Name("lookup/PkrArchive::find of 512 paths in 8000")->Unit(benchmark::kMicrosecond);
BENCHMARK(lookup_find_resource)->Name("lookup/PkrArchive::find_resource of 512 names in 8000")->Unit(benchmark::kMicrosecond);
