/*
 * Checks the figures worked out from a list of visits: sessions, lifetime totals, best records,
 * gaps, days and the finished rows of the lifetime table. Visits are built in memory, so no file
 * or parser is involved. The order of the list matters, since it decides the order of sessions,
 * which session is the last, and who holds a tied record. Visits with cheats count towards totals
 * but not towards bests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/scores/record.h"
#include "shared/stats/lifetime_rows.h"
#include "shared/stats/summaries.h"

namespace plankrun::stats {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The fields follow from the number: visit 1 is dated 2024-02-02, is on level 1 and lasts 1000 ms.
// The remainder keeps the day between 01 and 09. A negative session leaves the counter out, which
// is not the same as a session of 0. The level name stays empty unless a test sets it.
Visit make_visit(std::int64_t number, std::int64_t session, std::map<std::string, std::int64_t> counters = {}) {
  Visit visit;
  visit.number = number;
  visit.date = "2024-02-0" + std::to_string(number % 9 + 1) + " 10:00:00";
  visit.mode = "free";
  visit.level = number % 14;
  visit.millis = 1000 * number;
  visit.counters = std::move(counters);
  if (session >= 0) visit.counters["session"] = session;
  return visit;
}

std::vector<std::vector<std::uint64_t>> groups(const std::vector<Session>& all) {
  std::vector<std::vector<std::uint64_t>> out;
  for (const Session& s : all) out.push_back(s.visit_indices);
  return out;
}

TEST(StatsSessions, GroupBySessionCounterInOrderOfFirstVisit) {
  const std::vector<Visit> visits = {make_visit(1, 5), make_visit(2, 0), make_visit(3, 5), make_visit(4, -1),
                                     make_visit(5, 0)};
  const auto all = sessions(visits);
  // Visits 1 and 3 share session 5. A session counter of 0 or none at all does not group, so
  // visits 2 and 5 stay apart although both have 0.
  EXPECT_EQ(groups(all), (std::vector<std::vector<std::uint64_t>>{{0, 2}, {1}, {3}, {4}}));
  EXPECT_EQ(all[0].id, 5);
  EXPECT_EQ(all[1].id, 0);

  const std::vector<Visit> three = {make_visit(1, 5, {{"tricks", 2}}), make_visit(2, 0, {{"tricks", 7}}),
                                    make_visit(3, 5, {{"tricks", 1}})};
  // The last session is the one whose first visit comes latest, not the one with the latest visit.
  // Visit 3 belongs to session 5, which began first, so visit 2 alone is the answer.
  const SessionSummary last = last_session(three);
  EXPECT_TRUE(last.found);
  EXPECT_EQ(last.visit_count, 1);
  EXPECT_EQ(last.millis, 2000);
  EXPECT_EQ(last.counters, (std::map<std::string, std::int64_t>{{"tricks", 7}}));
  EXPECT_EQ(last.levels, (std::vector<std::string>{std::string(scores::kLevelNames[2])}));

  EXPECT_FALSE(last_session({}).found);
  EXPECT_TRUE(sessions({}).empty());
}

TEST(StatsTotals, SumEveryCounterButTheSessionWithoutOverflow) {
  std::vector<Visit> visits = {make_visit(1, 7, {{"tricks", 3}, {"dist", kMax}}),
                               make_visit(2, 7, {{"tricks", 4}, {"dist", 5}, {"bails", -2}})};
  visits[1].cheats = true;
  visits[1].millis = kMax;
  const Totals totals = lifetime(visits);
  EXPECT_EQ(totals.visit_count, 2);
  // 1000 ms plus kMax would overflow, so the sum stops at kMax, as does dist with 5 more.
  EXPECT_EQ(totals.millis, kMax);
  EXPECT_EQ(totals.cheat_visits, 1);
  // The session counter is a label and not an amount, so adding it up would mean nothing and it is
  // left out. Negative counters are summed as they are.
  EXPECT_EQ(totals.counters, (std::map<std::string, std::int64_t>{{"bails", -2}, {"dist", kMax}, {"tricks", 7}}));

  const Totals none = lifetime({});
  EXPECT_EQ(none.visit_count, 0);
  EXPECT_EQ(none.millis, 0);
  EXPECT_TRUE(none.counters.empty());
}

TEST(StatsBests, HighestRecordOfVisitsWithoutCheatsAndTheSessionsNewBests) {
  std::vector<Visit> visits = {make_visit(1, 1), make_visit(2, 1), make_visit(3, 2), make_visit(4, 2)};
  visits[0].records = {{"top_speed", 50, "first"}, {"gap", 99, "G"}};
  visits[1].records = {{"top_speed", 50, "tie"}, {"longest_air_ms", 10, ""}};
  visits[2].records = {{"longest_air_ms", 30, ""}, {"highest_air", 5, ""}};
  visits[3].cheats = true;
  visits[3].records = {{"top_speed", 1000, ""}, {"only_cheated", 1, ""}};
  visits[2].level_name = "Named";
  visits[2].skater = 4;
  visits[2].skater_name = "Four";

  const auto bests = best_records(visits);
  // The three are top_speed, longest_air_ms and highest_air. Gap records are no bests, and visit 4
  // has cheats, so neither its speed of 1000 nor its only_cheated key appears.
  ASSERT_EQ(bests.size(), 3u);
  // On a tie the earlier visit keeps the record.
  EXPECT_EQ(bests.at("top_speed").text, "first");
  EXPECT_EQ(bests.at("top_speed").visit, 1);
  const BestRecord& air = bests.at("longest_air_ms");
  EXPECT_EQ(air.value, 30);
  EXPECT_EQ(air.visit, 3);
  EXPECT_EQ(air.date, visits[2].date);
  EXPECT_EQ(air.level, 3);
  EXPECT_EQ(air.level_name, "Named");
  EXPECT_EQ(air.skater, 4u);
  EXPECT_EQ(air.skater_name, "Four");

  const SessionSummary last = last_session(visits);
  // The visit with cheats still belongs to the session: it counts here and its level is listed
  // below, though it can set no new best.
  EXPECT_EQ(last.visit_count, 2);
  std::vector<std::string> keys;
  for (const auto& [key, best] : last.new_bests) keys.push_back(key);
  // Both were set by visit 3 in this session; top_speed still belongs to visit 1 of the session
  // before.
  EXPECT_EQ(keys, (std::vector<std::string>{"highest_air", "longest_air_ms"}));
  EXPECT_EQ(last.levels, (std::vector<std::string>{"Named", std::string(scores::kLevelNames[4])}));
}

TEST(StatsGaps, DistinctNamesPerLevelIgnoringCase) {
  std::vector<Visit> visits = {make_visit(2, 0), make_visit(16, 0), make_visit(1, 0)};  // levels 2, 2, 1
  // A gap without a name is not listed, and the key "gap" is compared with its case, although gap
  // names are not.
  visits[0].records = {{"gap", 2, "Rail Gap"}, {"gap", 1, ""}, {"Gap", 1, "Not a gap key"}};
  visits[1].records = {{"gap", 3, "rail GAP"}, {"gap", 0, "Zero Gap"}, {"gap", -4, "Zero Gap"}};
  visits[2].records = {{"gap", 1, "Rail Gap"}};
  const auto gaps = gaps_found(visits);
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_EQ(gaps[0].level, 1);
  EXPECT_EQ(gaps[0].name, "Rail Gap");
  EXPECT_EQ(gaps[0].count, 1);
  EXPECT_EQ(gaps[1].level, 2);
  EXPECT_EQ(gaps[1].name, "Rail Gap");
  // 2 + 3 from two spellings on the same level; the first spelling is the one shown. The same name
  // on level 1 is an entry of its own.
  EXPECT_EQ(gaps[1].count, 5);
  EXPECT_EQ(gaps[2].name, "Zero Gap");
  // Counts of 0 and -4 still show that the gap was found, but a negative count takes nothing away.
  EXPECT_EQ(gaps[2].count, 0);
}

TEST(StatsDays, CountVisitsByTheirDay) {
  std::vector<Visit> visits(12, make_visit(1, 0));
  Visit other = make_visit(2, 0);
  visits.insert(visits.begin(), other);
  Visit short_date = make_visit(3, 0);
  // Nine characters are too few for a day, so this visit is not counted under any. The result is
  // ordered by day, although the visit of the 3rd comes first in the list.
  short_date.date = "2024-02-0";
  visits.push_back(short_date);
  EXPECT_EQ(visits_per_day(visits),
            (std::vector<std::pair<std::string, std::int32_t>>{{"2024-02-02", 12}, {"2024-02-03", 1}}));
}

TEST(StatsRows, LifetimeTableInItsFixedOrder) {
  // These four rows appear even without visits; rows for counters appear only when there is
  // something to show.
  EXPECT_EQ(lifetime_rows({}, Units::metric),
            (std::vector<Row>{{"Time skating", "0 s"}, {"Visits to levels", "0"}, {"Sessions played", "0"},
                              {"Days played", "0"}}));

  // The bail share uses only visits that have a lines_landed counter: visit 1 gives 10 / (30 + 10)
  // = 25 %. The 50 bails of visit 2 are in the total of 60 but not in the share. Counters outside
  // the fixed order follow at the end by key, with capitals first: Tricks, top_speed, zeta.
  std::vector<Visit> visits = {make_visit(1, 9, {{"lines_landed", 30}, {"bails", 10}, {"zeta", 1234567}}),
                               make_visit(2, 9, {{"bails", 50}, {"dist", 29100}, {"Tricks", 3}}),
                               make_visit(3, 4, {{"gaps", 2}, {"cash", 1500}, {"top_speed", 2910}})};
  visits[0].millis = 3'600'000;
  visits[2].records = {{"gap", 1, "A"}, {"gap", 1, "b"}};
  EXPECT_EQ(lifetime_rows(visits, Units::metric),
            (std::vector<Row>{{"Time skating", "1 h 0 min"},
                              {"Visits to levels", "3"},
                              {"Sessions played", "2"},
                              {"Days played", "3"},
                              {"Distance", "100 m"},
                              {"Bails", "60"},
                              {"Trick lines landed", "30"},
                              {"Trick lines that ended in a bail", "25 %"},
                              {"Gaps landed", "2"},
                              {"Different gaps found", "2"},
                              {"Cash collected", "$1,500"},
                              {"Tricks", "3"},
                              {"Top speed", "36 km/h"},
                              {"zeta", "1,234,567"}}));
}

TEST(StatsRows, BailShareOfExtremeCountersStaysInRange) {
  // Adding these two for the share would overflow 64 bits, yet the result has to be 50 %.
  const std::vector<Visit> visits = {make_visit(1, 0, {{"lines_landed", kMax}, {"bails", kMax}})};
  const auto rows = lifetime_rows(visits, Units::metric);
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[5], (Row{"Trick lines landed", "9,223,372,036,854,775,807"}));
  EXPECT_EQ(rows[6], (Row{"Trick lines that ended in a bail", "50 %"}));
}

}  // namespace
}  // namespace plankrun::stats
