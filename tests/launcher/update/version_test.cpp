/*
 * Checks how version texts are parsed, how they are ordered, and how a tag is taken from the
 * redirect of the latest-release page. A text that is no version gives an empty optional, and the
 * order and the redirect build on that.
 */
#include "launcher/update/version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bowlside2::update {
namespace {

TEST(Version, Parsing) {
  // One to four numbers after at most one "v" or "V"; parts not given are 0, so "V7" is 7.0.0.0. A
  // part may go up to 999999.
  struct Case {
    const char* text;
    std::optional<std::array<int, 4>> parts;
  } cases[] = {
      {"v1.2.3", std::array{1, 2, 3, 0}},
      {"V7", std::array{7, 0, 0, 0}},
      {"1.2.3.4", std::array{1, 2, 3, 4}},
      {"999999", std::array{999999, 0, 0, 0}},
      {"0.8.0", std::array{0, 8, 0, 0}},
      {"1000000", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1.2.3-beta", std::nullopt},
      {"1.2.", std::nullopt},
      {"1..2", std::nullopt},
      {".1", std::nullopt},
      {"v", std::nullopt},
      {"vv1", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Version> version = parse_version(c.text);
    // Ends the test on a difference, so that `c.parts` below is read only when it has a value.
    ASSERT_EQ(version.has_value(), c.parts.has_value()) << c.text;
    if (version) {
      EXPECT_EQ(version->parts, *c.parts) << c.text;
    }
  }
}

TEST(Version, Order) {
  // Parts are compared as numbers, so 1.10 is newer than 1.9. If either side is no version, as
  // with "dev", the answer is false.
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  } cases[] = {
      {"v1.10", "v1.9", true}, {"v1.2", "1.2.0.0", false}, {"1.2.0.1", "v1.2", true}, {"v2", "v10", false},
      {"v1.0", "dev", false},  {"nightly", "v1.0", false}, {"v1.9", "v1.10", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_newer(c.candidate, c.current), c.newer) << c.candidate << " " << c.current;
  EXPECT_EQ(compare(*parse_version("1.2"), *parse_version("v1.2.0.0")), 0);
  EXPECT_EQ(compare(*parse_version("1.2"), *parse_version("1.3")), -1);
  EXPECT_EQ(compare(*parse_version("2"), *parse_version("1.9.9.9")), 1);
}

TEST(Version, TagFromTheLatestReleaseRedirect) {
  const std::string repository = "https://code.example/owner/repo";
  // The repository's part is matched without regard to case, "/releases/tag/" exactly. Blanks
  // after the redirect and slashes after the repository do not count.
  struct Case {
    std::string redirect;
    std::string repository;
    std::optional<std::string> tag;
  } cases[] = {
      {repository + "/releases/tag/v1.2.3", repository, "v1.2.3"},
      {repository + "/releases/tag/v1.2.3\r\n ", repository + "//", "v1.2.3"},
      {"HTTPS://Code.Example/Owner/Repo/releases/tag/2.0", repository, "2.0"},
      {repository + "/releases/tag/v1.2.3/", repository, std::nullopt},
      {repository + "/releases/tag/", repository, std::nullopt},
      {repository + "/Releases/tag/v1", repository, std::nullopt},
      {repository + "/releases/tag/nightly", repository, std::nullopt},
      {"https://elsewhere.example/owner/repo/releases/tag/v1", repository, std::nullopt},
      {"", repository, std::nullopt},
      {"/releases/tag/v1", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tag_from_redirect(c.redirect, c.repository), c.tag) << c.redirect;
}

}  // namespace
}  // namespace bowlside2::update
