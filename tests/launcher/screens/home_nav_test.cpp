// The Home page's navigation between its columns, on a measured record.

#include "launcher/screens/home_nav.h"

#include "launcher/main/app.h"
#include <gtest/gtest.h>

namespace bowlside2::testing {
namespace {

// Column 0 rows at 100, 140, 180, 220; column 1 rows at 120, 200.
HomeNav measured() {
  HomeNav nav;
  // -1 marks a row that wasn't measured. Filling the columns first makes nearest_row pass over the
  // rows not set below.
  for (auto& column : nav.rows) column.fill(-1.0f);
  nav.rows[0][0] = 100.0f;
  nav.rows[0][1] = 140.0f;
  nav.rows[0][2] = 180.0f;
  nav.rows[0][3] = 220.0f;
  nav.rows[1][0] = 120.0f;
  nav.rows[1][1] = 200.0f;
  return nav;
}

// Puts the focus where the interface would have reported it. The pending move and the request are
// left as they were, so a test can change the focus between two steps.
void focus(App& app, std::int32_t column, std::int32_t row, bool edge = true) {
  app.home_nav.focus_column = column;
  app.home_nav.focus_row = row;
  app.home_nav.focus_edge = edge;
}

// The flags are up, down, left and right, then the frame number. A sideways press is first only
// remembered in move_column; the request follows two frames later if the focus hasn't moved. From
// 180, the row at 200 is 20 away and the one at 120 is 60 away.
TEST(HomeNav, ASidewaysMoveTheInterfaceMissedLandsOnTheNearestRowTwoFramesLater) {
  App app;
  app.home_nav = measured();
  focus(app, 0, 2);  // at 180
  home_nav_step(app, false, false, false, true, 10);
  EXPECT_EQ(app.home_nav.move_column, 0);
  home_nav_step(app, false, false, false, false, 11);
  EXPECT_EQ(app.home_nav.request_column, -1) << "the interface has two frames to move first";
  home_nav_step(app, false, false, false, false, 12);
  EXPECT_EQ(app.home_nav.request_column, 1);
  EXPECT_EQ(app.home_nav.request_row, 1) << "200 is nearest to 180";
  EXPECT_EQ(app.home_nav.move_column, -1);
}

TEST(HomeNav, AMoveTheInterfaceMadeIsLeftAlone) {
  App app;
  app.home_nav = measured();
  focus(app, 0, 2);
  home_nav_step(app, false, false, false, true, 10);
  focus(app, 1, 1);  // the interface moved the focus itself
  home_nav_step(app, false, false, false, false, 12);
  EXPECT_EQ(app.home_nav.request_column, -1);
}

TEST(HomeNav, UpAndDownStayInTheColumnAndSkipTheInitialsOnTheDesktop) {
  App app;
  app.home_nav = measured();
  focus(app, 0, 3);
  home_nav_step(app, false, true, false, false, 1);
  EXPECT_EQ(app.home_nav.request_column, -1) << "down on the last row does nothing";
  home_nav_step(app, true, false, false, false, 2);
  EXPECT_EQ(app.home_nav.request_row, 2);
  // Cleared by hand, since no interface runs here to take the request.
  app.home_nav.request_column = -1;
  focus(app, 0, 1);
  home_nav_step(app, true, false, false, false, 3);
  EXPECT_EQ(app.home_nav.request_column, -1) << "the initials only in console mode";
  app.console = true;
  home_nav_step(app, true, false, false, false, 4);
  EXPECT_EQ(app.home_nav.request_row, 0);
}

// The last argument lets row 0 of column 0, the initials, take part: without it 100 lands on the
// row at 140. Column 1 has no such row, so its row 0 counts either way. From 160, rows 120 and 200
// are both 40 away. With nothing measured the answer is -1.
TEST(HomeNav, NearestRowSkipsUnmeasuredRowsAndTheInitials) {
  const HomeNav nav = measured();
  EXPECT_EQ(nearest_row(nav, 0, 100.0f, false), 1);
  EXPECT_EQ(nearest_row(nav, 0, 100.0f, true), 0);
  EXPECT_EQ(nearest_row(nav, 1, 160.0f, false), 0) << "a tie goes to the first row";
  HomeNav empty;
  for (auto& column : empty.rows) column.fill(-1.0f);
  EXPECT_EQ(nearest_row(empty, 1, 160.0f, false), -1);
}

}  // namespace
}  // namespace bowlside2::testing
