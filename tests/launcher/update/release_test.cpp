/*
 * Feeds literal text to the functions that read what a release service offers and compares each
 * result with a fixed answer: JSON text, a release's description, a checksum file and the
 * addresses to ask. No server or file is involved. The table loops check first, with ASSERT,
 * whether a row reads at all, since the optional is dereferenced after that; such a failure ends
 * the test and leaves the later rows unrun. A failed EXPECT lets the loop go on.
 */
#include "launcher/update/release.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launcher/update/json.h"

namespace bowlside2::update {
namespace {

std::string nested_arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The nesting limit lies between the first two rows: 17 open arrays read, 18 do not. The other
// refused rows cover trailing commas, text after the value, input that ends early, and a raw tab
// inside a string.
TEST(Json, DocumentShapes) {
  struct Case {
    std::string text;
    bool reads;
  } cases[] = {
      {nested_arrays(17), true},
      {nested_arrays(18), false},
      {"[1,2,]", false},
      {"{\"a\":1,}", false},
      {"[]", true},
      {"{}", true},
      {" { \"a\" : [ true , false , null , -1.5e3 ] } \r\n\t", true},
      {"[1] x", false},
      {"[1", false},
      {"{\"a\" 1}", false},
      {"{1:2}", false},
      {"\"open", false},
      {"\"tab\there\"", false},
      {"\"bad \\q escape\"", false},
      {"\"ends in \\", false},
      {"\"\\u12\"", false},
      {"", false},
      {"nul", false},
      {"@", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json(c.text).has_value(), c.reads) << c.text;
  // Both entries for "k" stay in members, hence 3 for two distinct keys, and find gives the first.
  // A number keeps its source text, so 1 is compared as "1".
  const std::optional<Json> value = parse_json("{\"k\":1,\"k\":2,\"s\":\"x\"}");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->members.size(), 3u);
  EXPECT_EQ(value->find("k")->text, "1");  // the first of duplicate keys
  EXPECT_EQ(value->find("s")->kind, Json::Kind::string);
  EXPECT_EQ(value->find("none"), nullptr);
}

TEST(Json, StringEscapes) {
  struct Case {
    std::string escaped;
    std::optional<std::string> text;
  } cases[] = {
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {R"(\ud83d)", "\xEF\xBF\xBD"},
      {R"(\ud83dx)", "\xEF\xBF\xBDx"},
      {R"(\ude00)", "\xEF\xBF\xBD"},
      {R"(\ud83d\u0041)", std::nullopt},
      {R"(\u00e9\u20AC)", "\xC3\xA9\xE2\x82\xAC"},
      {R"(\"\/\\\b\f\n\r\t)", "\"/\\\b\f\n\r\t"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const std::optional<Json> value = parse_json("\"" + c.escaped + "\"");
    ASSERT_EQ(value.has_value(), c.text.has_value()) << c.escaped;
    if (value) {
      EXPECT_EQ(value->text, *c.text) << c.escaped;
    }
  }
}

// Only a missing or different tag, or broken JSON, refuses a description; an odd body or asset
// list costs just the notes or the size. A size of 12.5 is cut to 12, a quoted one counts as 0,
// and one too big for 64 bits becomes UINT64_MAX. Of two assets with the package's name the later
// one gives the size, but of two tag_name members the first one counts.
TEST(Release, Descriptions) {
  const std::string assets = R"("assets":[{"name":"other.zip","size":5},{"name":"bowlside2-win64.zip","size":1234},7])";
  struct Case {
    std::string json;
    bool reads;
    std::uint64_t size;
    std::string notes;
  } cases[] = {
      {R"({"tag_name":"v1.2.3","body":"## New\r\n* one",)" + assets + "}", true, 1234, "New\n- one"},
      {R"({"tag_name":"v1.2.3"})", true, 0, ""},
      {R"({"tag_name":"v1.2.3","body":5,"assets":{}})", true, 0, ""},
      {R"({"tag_name":"v1.2.3","assets":[{"name":"bowlside2-win64.zip","size":12.5}]})", true, 12, ""},
      {R"({"tag_name":"v1.2.3","assets":[{"name":"bowlside2-win64.zip","size":"9"}]})", true, 0, ""},
      {R"({"tag_name":"v1.2.3","assets":[{"name":"bowlside2-win64.zip","size":1},)"
       R"({"size":2,"name":"bowlside2-win64.zip"}]})",
       true, 2, ""},
      {R"({"tag_name":"v1.2.3","assets":[{"name":"bowlside2-win64.zip","size":99999999999999999999999}]})", true,
       UINT64_MAX, ""},
      {R"({"tag_name":"v1.2.3","tag_name":"v9"})", true, 0, ""},
      {R"({"tag_name":"v9","tag_name":"v1.2.3"})", false, 0, ""},
      {R"({"tag_name":"v1.2.4"})", false, 0, ""},
      {R"({"tag_name":123})", false, 0, ""},
      {R"({"name":"v1.2.3"})", false, 0, ""},
      {R"(["v1.2.3"])", false, 0, ""},
      {R"({"tag_name":"v1.2.3"} x)", false, 0, ""},
      {R"({"tag_name":"v1.2.3")", false, 0, ""},
  };
  for (const Case& c : cases) {
    const std::optional<Release> release = parse_release(c.json, "v1.2.3");
    ASSERT_EQ(release.has_value(), c.reads) << c.json;
    if (!release) continue;
    EXPECT_EQ(release->tag, "v1.2.3");
    EXPECT_EQ(release->size, c.size) << c.json;
    EXPECT_EQ(release->notes, c.notes) << c.json;
  }
  // Past 1 MiB nothing is read.
  const std::string padded = R"({"tag_name":"v1.2.3","pad":")";
  // The 2 taken off leaves room for the closing quote and brace, so the text is exactly 1048576
  // bytes. The x inserted next lands inside the pad string: the JSON stays valid, and length alone
  // makes the difference.
  std::string big = padded + std::string((1 << 20) - padded.size() - 2, 'x') + "\"}";
  EXPECT_EQ(big.size(), 1u << 20);
  EXPECT_TRUE(parse_release(big, "v1.2.3"));
  big.insert(padded.size(), "x");
  EXPECT_FALSE(parse_release(big, "v1.2.3"));
}

// After 64 hex digits come blanks, an optional * and the exact file name; upper-case digits come
// back in lower case. The row with substr(1) + "g" keeps the length at 64, so it fails for the g
// and not for a short digest.
TEST(Release, ChecksumFiles) {
  const std::string digest = "0123456789abcdefABCDEF0123456789abcdef0123456789abcdef0123456789";
  const std::string lower = "0123456789abcdefabcdef0123456789abcdef0123456789abcdef0123456789";
  struct Case {
    std::string text;
    bool reads;
  } cases[] = {
      {digest + "  *bowlside2-win64.zip\r\n", true},
      {digest + "  bowlside2-win64.zip", true},
      {digest + "\tbowlside2-win64.zip\nsecond line", true},
      {digest, false},
      {digest + " ", false},
      {digest + "bowlside2-win64.zip", false},
      {digest + "  Bowlside2-win64.zip", false},
      {digest + "  other.zip", false},
      {digest.substr(1) + "g  bowlside2-win64.zip", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> found = checksum_from_file(c.text, kPackageName);
    ASSERT_EQ(found.has_value(), c.reads) << c.text;
    if (found) {
      EXPECT_EQ(*found, lower);
    }
  }
}

TEST(Release, Addresses) {
  const ReleaseService service{"https://code.example/owner/repo/", "https://code.example/", "https://api.code.example"};
  EXPECT_EQ(api_url(service, "v1.2"), "https://api.code.example/repos/owner/repo/releases/tags/v1.2");
  // A repository that does not begin with the web prefix has no API address, and the result is
  // empty. The next row's repository is shorter than the prefix itself, and the one after that has
  // neither prefix nor API base.
  EXPECT_EQ(api_url({"https://other.example/owner/repo", service.web_prefix, service.api_base}, "v1"), "");
  EXPECT_EQ(api_url({"https://code", service.web_prefix, service.api_base}, "v1"), "");
  EXPECT_EQ(api_url({service.repository, "", ""}, "v1"), "");
  // The repository ends in a slash here, and the address still has a single one before "releases".
  EXPECT_EQ(asset_url(service.repository, "v1.2", "bowlside2-win64.zip"),
            "https://code.example/owner/repo/releases/download/v1.2/bowlside2-win64.zip");
}

}  // namespace
}  // namespace bowlside2::update
