// A stand-in for the game process in the census tests. Started as the census
// starts the game, it writes one texture of its own (keyed by its dump tag)
// and one that every run shares into PN_TEXTURE_DUMP, with the dump index
// "index.tsv", then leaves "session.done" in PLANKRUN_LOG_DIR and ends with 0.
//
// STAND_IN_SPIKE_SIDE names a side folder: it writes "<tag>.txt" there (its
// working folder, arguments and PN_/PLANKRUN_ environment, one a line), and
// reads "modes.txt" there, lines of "<tag> <mode>" ("*" for every run):
//   crash   aborts before "session.done"
//   linger  does not end after "session.done"
//   hang    never writes anything and never ends

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shared/texture/png.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

std::string mode_of(const fs::path& side, const std::string& tag) {
  std::ifstream in(side / "modes.txt");
  std::string name, mode, chosen;
  while (in >> name >> mode) {
    if (name == tag || name == "*") chosen = mode;
  }
  return chosen;
}

// A 16-digit key of the tag's own.
std::string key_of(const std::string& tag) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : tag) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void sleep_forever() {
  while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}

bool write_texture(const fs::path& dump, const std::string& key, std::uint8_t shade) {
  bowlside2::png::Image image(4, 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = (i % 4 == 3) ? 255 : shade;
  std::string error;
  return bowlside2::png::write(dump / (key + ".png"), image, true, error);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path side = variable("STAND_IN_SPIKE_SIDE");
  const std::string tag = variable("PN_TEXTURE_DUMP_TAG");
  if (!side.empty()) {
    std::ofstream record(side / (tag + ".txt"));
    record << "cwd " << fs::current_path().string() << "\n";
    for (int i = 1; i < argc; ++i) record << "arg " << argv[i] << "\n";
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "PN_", 3) == 0 || std::strncmp(*entry, "PLANKRUN_", 9) == 0) {
        record << "env " << *entry << "\n";
      }
    }
  }
  const std::string mode = side.empty() ? std::string() : mode_of(side, tag);
  std::printf("stand-in game: %s\n", tag.c_str());
  std::fflush(stdout);
  if (mode == "hang") sleep_forever();
  if (mode == "crash") std::abort();

  const fs::path dump = variable("PN_TEXTURE_DUMP");
  const std::string own = key_of(tag);
  const std::string shared = "00000000000000aa";
  const bool psx = variable("PN_PSX_TEXTURES") == "1";
  if (!write_texture(dump, own, 10) || !write_texture(dump, shared, 20)) return 5;
  std::ofstream index(dump / "index.tsv", std::ios::binary);
  index << "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n"
        << own << "\t4\t4\t1555\tcutout\tworld\twrap\tno\t0\t" << tag << "\n"
        << shared << "\t4\t4\t1555\tnone\t" << (psx ? "2d" : "world") << "\tclamp\tno\t0\t" << tag << "\n";
  index.close();
  std::ofstream(fs::path(variable("PLANKRUN_LOG_DIR")) / "session.done") << "done\n";
  if (mode == "linger") sleep_forever();
  return 0;
}
