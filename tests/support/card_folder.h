#pragma once
// A card folder in memory for the card kit's tests and fuzz target: a live
// service host that answers the host's file seams (create, open, seek, read,
// write, close, remove), the C runtime's stat, search and rename, the card
// state query and the case-blind text search on its own files, as the host
// layer does on the saves folder. It records every call; any other service
// answers 0. Also: the retail texts the card kit reads, laid at their retail
// addresses.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/service_host.h"
#include "tests/support/card_save_builder.h"

namespace plankrun::testing {

struct CardCall {
  std::string name;
  std::vector<std::uint32_t> args;
  std::string text;
};

class CardFolder final : public runtime::ServiceHost {
 public:
  explicit CardFolder(runtime::flat_memory::RetailMemory& memory) : memory_(memory) {}

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                     const std::string& text) override;

  struct File {
    std::vector<std::uint8_t> bytes;
    std::int32_t time = 1;  // the modification time stat reports
    bool stat_fails = false;
  };
  // Files in the order the search returns them.
  std::vector<std::pair<std::string, File>> files;

  void put(const std::string& name, std::vector<std::uint8_t> bytes, std::int32_t time = 1);
  File* find(const std::string& name);
  std::vector<std::string> names() const;
  // The calls of that service name.
  std::vector<CardCall> calls(const std::string& name) const;

  std::vector<CardCall> seen;
  std::map<std::string, std::uint32_t> answers;  // fixed answers of other services
  std::optional<std::uint32_t> write_limit;      // a full disk: the bytes still written
  bool rename_fails = false;
  std::vector<std::uint32_t> rand_values;        // "rand" answers, front first

 private:
  struct Open {
    std::string name;
    std::uint32_t position = 0;
    bool writing = false;
  };
  std::uint32_t open(const std::string& name, bool writing);
  std::string text_at(std::uint32_t address) const;

  runtime::flat_memory::RetailMemory& memory_;
  std::map<std::uint32_t, Open> open_;
  std::uint32_t next_handle_ = 3;
  std::size_t search_ = 0;
  std::string search_suffix_;
};

// The retail texts the card kit reads, made up for the tests: labels
// "ZDCAREER", "ZDREPLAY" and "ZDPARK", the title and name format "%s%s", the
// name's first text "ZDCARD0000", the suffix ".sav", the pattern "*.sav",
// an empty working directory, descriptions, and icon data (palette bytes
// 0xA0.., frame 1 bytes 0x10.., frame 2 bytes 0x20..).
void lay_card_texts(runtime::flat_memory::RetailMemory& memory);
inline constexpr const char* kCareerLabel = "ZDCAREER";
inline constexpr const char* kReplayLabel = "ZDREPLAY";
inline constexpr const char* kParkLabel = "ZDPARK";

}  // namespace plankrun::testing
