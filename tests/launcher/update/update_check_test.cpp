/*
 * Runs the update check against a local release server and looks at what it reports. A check
 * started here works on a thread of its own: it asks for the latest tag, settles its state, and
 * for a newer release then fetches the description. State and tag can therefore be read once the
 * check has settled, while the description needs a second wait. The last test builds a finished
 * check directly, with no server.
 */
#include "launcher/update/update_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/launcher/update/update_fixture.h"

namespace bowlside2 {
namespace {

using testing::ReleaseServer;
using testing::wait_until;

constexpr const char* kLatestPath = "/owner/repo/releases/latest";
constexpr const char* kApiPath = "/api/repos/owner/repo/releases/tags/v1.2.3";

// Waits until the check has left `checking` and gives the state it reached. If the wait gives up
// first, the result is still `checking`, which no test here expects, so a stuck check shows up as
// a failed comparison.
UpdateCheck::State settled(const std::shared_ptr<UpdateCheck>& check) {
  wait_until([&check] { return check->state() != UpdateCheck::checking; });
  return check->state();
}

// The request must match in full, method and path, as in "GET /api/repos/...".
bool saw(ReleaseServer& server, const std::string& request) {
  const auto requests = server.http().requests();
  return std::find(requests.begin(), requests.end(), request) != requests.end();
}

TEST(UpdateCheck, ANewerReleaseAndItsDescription) {
  ReleaseServer server;
  server.latest("v1.2.3");
  server.description("v1.2.3", R"({"tag_name":"v1.2.3","body":"# New\n* faster",)"
                               R"("assets":[{"name":"bowlside2-win64.zip","size":4096}]})");
  const auto check = UpdateCheck::start(server.service(), "v1.0");
  EXPECT_EQ(settled(check), UpdateCheck::newer);
  EXPECT_EQ(check->latest(), "v1.2.3");
  // `newer` is reported before the description has arrived, so reading release() right after
  // settling could find it empty.
  ASSERT_TRUE(wait_until([&check] { return check->release().has_value(); }));
  EXPECT_EQ(check->release()->tag, "v1.2.3");
  EXPECT_EQ(check->release()->notes, "New\n- faster");
  EXPECT_EQ(check->release()->size, 4096u);
  // The whole list is compared, so a repeated or additional request fails the test, as does asking
  // in another order.
  EXPECT_EQ(server.http().requests(),
            (std::vector<std::string>{std::string("HEAD ") + kLatestPath, std::string("GET ") + kApiPath}));
}

// Versions compare by their numbers: 1.2.0 equals v1.2, with or without the v. A running "dev"
// build is not offered v1.2.3, and a latest tag that is no version, such as "nightly", counts as
// no release and leaves the tag empty.
TEST(UpdateCheck, UpToDateAndNoRelease) {
  struct Case {
    const char* latest;  // empty: the page does not redirect
    const char* running;
    UpdateCheck::State state;
    const char* tag;
  } cases[] = {
      {"1.2.0", "v1.2", UpdateCheck::up_to_date, "1.2.0"}, {"v1.2.3", "dev", UpdateCheck::up_to_date, "v1.2.3"},
      {"v0.9", "v1.0", UpdateCheck::up_to_date, "v0.9"},   {"nightly", "v1.0", UpdateCheck::no_release, ""},
      {"", "v1.0", UpdateCheck::no_release, ""},
  };
  for (const Case& c : cases) {
    ReleaseServer server;
    if (*c.latest) server.latest(c.latest);
    const auto check = UpdateCheck::start(server.service(), c.running);
    EXPECT_EQ(settled(check), c.state) << c.latest << " " << c.running;
    EXPECT_EQ(check->latest(), c.tag);
    EXPECT_FALSE(check->release());
  }
}

TEST(UpdateCheck, AFailedDescriptionLeavesTheTagAlone) {
  ReleaseServer server;
  server.latest("v1.2.3");
  server.description("v1.2.3", R"({"tag_name":"v1.2.4"})");  // another release's description
  const auto check = UpdateCheck::start(server.service(), "v1.0");
  EXPECT_EQ(settled(check), UpdateCheck::newer);
  // Seeing the request first shows that the description was really asked for; without it, the
  // missing release below could also mean that the check had skipped that step.
  ASSERT_TRUE(wait_until([&server] { return saw(server, std::string("GET ") + kApiPath); }));
  // The check's thread has read the description once it lets go of the check.
  ASSERT_TRUE(wait_until([&check] { return check.use_count() == 1; }));
  EXPECT_FALSE(check->release());
  EXPECT_EQ(check->latest(), "v1.2.3");

  // Without an API on the service the check ends with the tag.
  ReleaseServer other;
  other.latest("v2");
  update::ReleaseService service = other.service();
  // The repository no longer begins with the web prefix, so no API address can be formed from it.
  service.web_prefix = "https://elsewhere.example/";
  const auto no_api = UpdateCheck::start(service, "v1.0");
  EXPECT_EQ(settled(no_api), UpdateCheck::newer);
  EXPECT_EQ(no_api->latest(), "v2");
}

TEST(UpdateCheck, FailsWithoutAServiceToAsk) {
  ReleaseServer server;
  update::ReleaseService service = server.service();
  // With no repository the check fails before sending anything, which the empty request list
  // confirms.
  service.repository.clear();
  const auto unset = UpdateCheck::start(service, "v1.0");
  EXPECT_EQ(settled(unset), UpdateCheck::failed);
  EXPECT_EQ(unset->latest(), "");
  EXPECT_TRUE(server.http().requests().empty());

  // Nothing listens on the port any more.
  std::string gone;
  {
    // The address is copied out before the block ends, because the server goes with the block and
    // the check has to meet a closed port.
    ReleaseServer closed;
    gone = closed.repository();
  }
  const auto unreachable = UpdateCheck::start({gone, "", ""}, "v1.0");
  EXPECT_EQ(settled(unreachable), UpdateCheck::failed);

  // Only https is spoken.
  const auto plain = UpdateCheck::start({"http://127.0.0.1:1/owner/repo", "", ""}, "v1.0");
  EXPECT_EQ(settled(plain), UpdateCheck::failed);
}

// The state, tag and release passed in can be read at once, without the waits a started check
// needs.
TEST(UpdateCheck, AnsweredHoldsItsAnswer) {
  const update::Release release{"v9.9", "Highlights", 12};
  const auto check = UpdateCheck::answered(UpdateCheck::newer, "v9.9", release);
  EXPECT_EQ(check->state(), UpdateCheck::newer);
  EXPECT_EQ(check->latest(), "v9.9");
  ASSERT_TRUE(check->release());
  EXPECT_EQ(check->release()->notes, "Highlights");
  EXPECT_EQ(check->release()->size, 12u);
}

}  // namespace
}  // namespace bowlside2
