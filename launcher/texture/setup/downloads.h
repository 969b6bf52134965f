#pragma once
// What the upscaled texture pack needs from outside: the upscaler program (a
// zip) and model files (NAME.param and NAME.bin in the upscaler folder's
// "models"). None is delivered with the system; the catalogue pins each
// download's size and SHA-256, the plan says which are still missing, and
// every downloaded file is checked against its pins.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/texture/upscale/inputs.h"

namespace bowlside2::upscale_setup {

struct Tool {
  std::string name;
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
  std::string inner;  // the program's path inside the zip
  std::string licence;
  std::string project_page;
};

// One downloadable file of a model.
struct ModelFile {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
};

struct Model {
  std::string name;
  std::string licence;  // an SPDX identifier
  std::string credit;   // the model's author and project
  ModelFile param;
  ModelFile bin;
};

struct Catalogue {
  Tool tool;
  std::vector<Model> models;
};

// The release's own catalogue.
const Catalogue& release_catalogue();

// Replaces the catalogue that `tool`, `models` and `model` answer from (none:
// the release's own again). For tests, which download from a server of
// their own.
void use_catalogue(std::optional<Catalogue> catalogue);

// One planned download.
struct Fetch {
  std::string what;  // the download as messages name it
  std::string url;
  std::filesystem::path file;  // where the download is stored
  std::uint64_t size = 0;
  std::string sha256;
  bool unzip = false;           // the program zip: unpacked after the download
  std::string inner;            // for a zip: the wanted file inside it
  std::filesystem::path target; // for a zip: where the unpacked file ends up
};

// The program's file and its zip's name in the upscaler folder.
inline constexpr const char* kProgramFile = "upscayl-bin";
inline constexpr const char* kProgramZip = "upscayl-bin.zip";

const Tool& tool();
const std::vector<Model>& models();
// The record of that exact (case-sensitive) name.
const Model* model(const std::string& name);

// The downloads still needed for the options in the upscaler folder: the
// program when it is not there, then each model file (of `model_3d`, then
// `model_2d`) that is not a regular file of its pinned size.
std::vector<Fetch> download_plan(const std::filesystem::path& upscaler, const upscale::Options& options);

std::uint64_t download_bytes(const std::vector<Fetch>& plan);

// True when the fetch's file has the pinned size and SHA-256; otherwise the
// file is removed and `error` says what was wrong.
bool check_download(const Fetch& fetch, std::string& error);

// The expected size of a finished upscaled pack of that factor.
std::uint64_t estimate_bytes(int factor);

}  // namespace bowlside2::upscale_setup
