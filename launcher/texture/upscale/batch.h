#pragma once
// One batch of the upscale pass: textures of one class and one model turned
// into pack pictures, by pixel repetition ("nearest") or through the outside
// upscaler run once over the whole batch.

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/texture/png.h"
#include "launcher/texture/upscale/inputs.h"
#include "launcher/texture/upscale/model_runner.h"
#include "launcher/texture/upscale/pass.h"

namespace bowlside2::upscale {

// One texture to upscale.
struct Job {
  std::string key;
  DumpRow row;
  Class cls = Class::world;
};

// The folder inside the pack where a model batch keeps its pictures.
inline constexpr const char* kWorkFolder = ".work";

// Makes the pack pictures of `jobs` with `model` ("nearest" or a model name)
// into `out`; every failure and the cancel go into `report`.
void run_batch(const std::vector<const Job*>& jobs, const std::string& model, const std::filesystem::path& dump,
               const std::filesystem::path& out, const Options& options, const ModelRunner& runner, Report& report,
               const std::atomic<bool>* cancel);

// The picture a texture is made from: the dumped one, or the true-colour one
// in its place when it has the same size. False with the reader's text when
// the dumped picture cannot be read.
bool read_original(const std::filesystem::path& dump, const Options& options, const std::string& key,
                   png::Image& image, std::string& error);

}  // namespace bowlside2::upscale
