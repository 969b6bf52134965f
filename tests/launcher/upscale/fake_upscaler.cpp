// A stand-in for the outside upscaler in the upscale tests. Started as the
// real one is ("-i IN -o OUT -m MODELS -n NAME -s 4 -f png"), it writes every
// PNG of IN, four times as wide and as high by pixel repetition, under the
// same name into OUT and ends with 0. The file "mode.txt" beside it changes
// that, one word a line:
//   record     writes its arguments, working folder and inputs to "record.txt"
//   keep       copies its inputs into the folder "kept"
//   fail       prints progress lines with "%" and a message, ends with 1
//   vk         prints a Vulkan error line, ends with 255
//   lines      prints "line 1" .. "line 10", ends with 1
//   short      makes each result one pixel too narrow
//   no_alpha   writes no result for the "_a" inputs
//   grey_alpha fills each "_a" result with R, G, B 30, 60, 90
//   hang       never ends
//   stubborn   never ends and ignores the request to end
// A stand-in that never ends says so once it waits (for stubborn, once it
// ignores the request to end): it puts "waiting.txt" beside it, written
// aside and renamed.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "shared/texture/png.h"

namespace fs = std::filesystem;
using bowlside2::png::Image;

namespace {

Image four_times(const Image& image, bool short_by_one) {
  Image result(4 * image.width - (short_by_one ? 1 : 0), 4 * image.height);
  for (int y = 0; y < result.height; ++y)
    for (int x = 0; x < result.width; ++x)
      for (int c = 0; c < 4; ++c)
        result.pixels[4 * (static_cast<std::size_t>(y) * result.width + x) + c] =
            image.pixels[4 * (static_cast<std::size_t>(y / 4) * image.width + x / 4) + c];
  return result;
}

[[noreturn]] void wait_for_ever(const fs::path& home) {
  std::ofstream(home / "waiting.tmp") << "waiting\n";
  fs::rename(home / "waiting.tmp", home / "waiting.txt");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path home = fs::absolute(argv[0]).parent_path();
  std::set<std::string> modes;
  std::ifstream mode_file(home / "mode.txt");
  for (std::string word; mode_file >> word;) modes.insert(word);

  fs::path input, output;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "-i") input = argv[i + 1];
    if (std::string(argv[i]) == "-o") output = argv[i + 1];
  }
  std::ofstream record;
  if (modes.count("record")) {
    record.open(home / "record.txt");
    for (int i = 1; i < argc; ++i) record << "arg " << argv[i] << "\n";
    record << "cwd " << fs::current_path().string() << "\n";
  }

  if (modes.count("stubborn")) {
    std::signal(SIGTERM, SIG_IGN);
    wait_for_ever(home);
  }
  if (modes.count("hang")) wait_for_ever(home);
  if (modes.count("fail")) {
    std::printf("0.00%%\n25.00%%\n\n[0/1] 100.00%%\ncannot read the model file\n");
    return 1;
  }
  if (modes.count("vk")) {
    std::printf("vkCreateInstance failed -9\r\n");
    return 255;
  }
  if (modes.count("lines")) {
    for (int i = 1; i <= 10; ++i) std::printf("line %d\n", i);
    return 1;
  }

  std::set<fs::path> names;
  for (const auto& entry : fs::directory_iterator(input)) names.insert(entry.path().filename());
  for (const fs::path& name : names) {
    Image image;
    std::string error;
    if (!bowlside2::png::read(input / name, image, error)) return 3;
    if (record.is_open()) record << "input " << name.string() << " " << image.width << " " << image.height << "\n";
    if (modes.count("keep")) {
      fs::create_directories(home / "kept");
      fs::copy_file(input / name, home / "kept" / name, fs::copy_options::overwrite_existing);
    }
    const bool alpha_input = name.stem().string().ends_with("_a");
    if (alpha_input && modes.count("no_alpha")) continue;
    Image result = four_times(image, modes.count("short") != 0);
    if (alpha_input && modes.count("grey_alpha"))
      for (std::size_t at = 0; at < result.pixels.size(); at += 4) {
        result.pixels[at] = 30;
        result.pixels[at + 1] = 60;
        result.pixels[at + 2] = 90;
      }
    if (!bowlside2::png::write(output / name, result, false, error)) return 4;
  }
  return 0;
}
