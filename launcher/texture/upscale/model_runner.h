#pragma once
// The outside upscaler, started once per model batch: it reads every PNG of
// an input folder and writes a PNG four times as wide and as high under the
// same name into an output folder.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace bowlside2::upscale {

// Runs the model named by the first argument over the input folder into the
// output folder; false with the error text set when it did not succeed.
using ModelRunner = std::function<bool(const std::string& model, const std::filesystem::path& input,
                                       const std::filesystem::path& output, std::string& error)>;

// The error text of a run that the cancel flag stopped.
inline constexpr const char* kUpscalerStopped = "cancelled, the upscaler was stopped";

}  // namespace bowlside2::upscale

namespace bowlside2 {

// The runner of the upscaler `program` with the models of `models` (each
// model NAME is the two files NAME.param and NAME.bin). When `cancel` is
// given, a run whose flag becomes set is stopped (asked to end, then killed
// 2 s later) and fails with `upscale::kUpscalerStopped`.
upscale::ModelRunner upscaler_model_runner(const std::filesystem::path& program, const std::filesystem::path& models,
                                           const std::atomic<bool>* cancel = nullptr);

}  // namespace bowlside2
