// The private-profile document: parsing keeps every byte, and an edit keeps
// the document readable back to what was set.

#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/private_profile/profile_document.h"

using plankrun::private_profile::ProfileDocument;

// Parses the input, then sets and removes one key and removes its section, parsing the text again
// after each change. The steps share one document, so each edit starts from the result of the one
// before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  ProfileDocument document = ProfileDocument::parse(text);
  FUZZ_REQUIRE(document.text() == text);

  const std::vector<std::string> sections = document.section_names();
  for (const std::string& section : sections) document.key_names(section);
  // With no section listed the edit goes to Fuzz, and with no key to Key, so set runs on every
  // input.
  const std::string section = sections.empty() ? "Fuzz" : sections.front();
  const std::optional<std::vector<std::string>> keys = document.key_names(section);
  const std::string key = keys && !keys->empty() ? keys->front() : "Key";
  document.value(section, key);

  const std::string value = "v " + std::to_string(size);
  document.set(section, key, value);
  FUZZ_REQUIRE(document.value(section, key) == value);
  const std::string edited = document.text();
  const ProfileDocument reread = ProfileDocument::parse(edited);
  FUZZ_REQUIRE(reread.text() == edited);
  FUZZ_REQUIRE(reread.value(section, key) == value);

  // Relies on the set above having stored the key. The section has to outlive its last key, or the
  // remove_section check below fails.
  FUZZ_REQUIRE(document.remove_key(section, key));
  FUZZ_REQUIRE(ProfileDocument::parse(document.text()).text() == document.text());
  FUZZ_REQUIRE(document.remove_section(section));
  FUZZ_REQUIRE(ProfileDocument::parse(document.text()).text() == document.text());
  return 0;
}
