// Starting the outside upscaler and explaining its failures.

#include "launcher/texture/upscale/model_runner.h"

#include <deque>

#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace fs = std::filesystem;

namespace {

// The lines of the upscaler's output kept to explain a failure.
constexpr std::size_t kTailLines = 6;

constexpr const char* kNoGraphicsCard =
    "the upscaler found no graphics card it can use (it needs a GPU with Vulkan: NVIDIA, AMD or Intel, with a "
    "current driver)";

// A case-sensitive search for any of the words, anywhere in the text, even inside a longer word.
bool mentions_graphics_card(const std::string& text) {
  for (const char* word : {"vk", "Vulkan", "gpu", "GPU"})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

bool run_model(const fs::path& program, const fs::path& models, const std::atomic<bool>* cancel,
               const std::string& model, const fs::path& input, const fs::path& output, std::string& error) {
  std::error_code ignored;
  // The program and both model files are looked for before starting, so that a missing one is
  // named plainly and does not surface as an exit code.
  if (!fs::is_regular_file(program, ignored)) {
    error = "no upscaler at " + utf8_of(program);
    return false;
  }
  if (!fs::is_regular_file(models / (model + ".param"), ignored) ||
      !fs::is_regular_file(models / (model + ".bin"), ignored)) {
    error = "no model " + model + " in " + utf8_of(models);
    return false;
  }

  // The "4" has to agree with `kModelScale` in batch.cpp, which refuses pictures of another size,
  // and "png" with the file names it looks for. A final scale of 2 is made there afterwards.
  const std::vector<std::string> arguments = {"-i", utf8_of(input), "-o", utf8_of(output), "-m", utf8_of(models),
                                              "-n", model,          "-s", "4",            "-f", "png"};
  std::deque<std::string> tail;
  const LineCallback keep_line = [&tail](const std::string& line) {
    if (line.empty() || line.find('%') != std::string::npos) return;  // progress lines say nothing of a failure
    tail.push_back(line);
    // Dropping the oldest line keeps the last six, those nearest to the failure.
    if (tail.size() > kTailLines) tail.pop_front();
  };
  KeepRunning keep_running;
  // Without a cancel flag the callback stays empty.
  if (cancel != nullptr) keep_running = [cancel] { return !cancel->load(); };

  std::string run_error;
  const int code = run_process(program, arguments, program.parent_path(), {}, keep_line, {}, keep_running, run_error);
  if (code == 0) return true;
  // Both the exit code and the flag are needed to call it a stop. batch.cpp compares the text with
  // `kUpscalerStopped`, so it must be passed on with nothing added.
  if (code == kStoppedExitCode && cancel != nullptr && cancel->load()) {
    error = upscale::kUpscalerStopped;
    return false;
  }

  std::string tail_text;
  for (const std::string& line : tail) tail_text += " | " + line;
  // Checked first, so the graphics card text wins over `run_error` and the exit code. Only the
  // kept output lines are searched, and they follow the explanation in each case.
  if (mentions_graphics_card(tail_text))
    error = kNoGraphicsCard + tail_text;
  else if (run_error.empty())
    error = "the upscaler exited with " + std::to_string(code) + tail_text;
  else
    error = run_error + tail_text;
  return false;
}

}  // namespace

upscale::ModelRunner upscaler_model_runner(const fs::path& program, const fs::path& models,
                                           const std::atomic<bool>* cancel) {
  // The paths are copied into the runner, but the cancel flag is held by pointer and must outlive
  // it.
  return [program, models, cancel](const std::string& model, const fs::path& input, const fs::path& output,
                                   std::string& error) {
    return run_model(program, models, cancel, model, input, output, error);
  };
}

}  // namespace bowlside2
