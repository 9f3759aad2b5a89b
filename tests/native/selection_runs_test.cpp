#include "entries/selection_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

// "0110" -> {0, 1, 1, 0}
std::vector<std::uint8_t> Flags(std::string_view text) {
  std::vector<std::uint8_t> flags;
  for (const char c : text) flags.push_back(c == '1' ? 1 : 0);
  return flags;
}

std::vector<std::uint8_t> FlagsOf(const RowRuns& runs, std::size_t rowCount) {
  std::vector<std::uint8_t> flags(rowCount, 0);
  for (const RowRun& run : runs)
    for (std::size_t row = run.first; row <= run.last; ++row) flags[row] = 1;
  return flags;
}

TEST(SelectionRuns, RunsOfFlagsAndTheirUnion) {
  const struct {
    std::string_view flags;
    RowRuns runs;
  } runsOf[] = {{"", {}},
                {"000", {}},
                {"1", {{0, 0}}},
                {"0110010", {{1, 2}, {5, 5}}},
                {"1100111", {{0, 1}, {4, 6}}}};
  for (const auto& c : runsOf) EXPECT_EQ(RunsOf(Flags(c.flags)), c.runs) << c.flags;

  const struct {
    RowRuns runs;
    RowRun extra;
    RowRuns joined;
  } unions[] = {{{}, {3, 4}, {{3, 4}}},
                {{{5, 6}}, {1, 2}, {{1, 2}, {5, 6}}},
                {{{1, 2}}, {5, 6}, {{1, 2}, {5, 6}}},
                {{{1, 2}, {5, 6}}, {3, 4}, {{1, 6}}},        // touching both
                {{{1, 2}, {6, 7}, {9, 9}}, {2, 8}, {{1, 9}}},  // overlapping several
                {{{4, 9}}, {5, 6}, {{4, 9}}}};                 // inside
  for (const auto& c : unions) {
    EXPECT_EQ(Union(c.runs, c.extra), c.joined);
    const std::vector<std::uint8_t> flags = FlagsOf(c.joined, 10);
    EXPECT_EQ(RowsIn(c.joined), static_cast<std::size_t>(std::count(flags.begin(), flags.end(), 1)));
  }
}

// What a control reports is taken only where it names rows there are: a
// reversed range or one wholly outside changes nothing.
TEST(SelectionRuns, ReportedRangesAndTheAnchor) {
  const struct {
    long long first, last;
    std::size_t rows;
    std::optional<RowRun> range;
  } reported[] = {{2, 5, 10, RowRun{2, 5}}, {7, 7, 10, RowRun{7, 7}},  {5, 2, 10, std::nullopt},
                  {10, 12, 10, std::nullopt}, {-3, -1, 10, std::nullopt}, {8, 20, 10, RowRun{8, 9}},
                  {-1, 3, 10, RowRun{0, 3}},  {0, 0, 0, std::nullopt},   {0, 1LL << 40, 3, RowRun{0, 2}}};
  for (const auto& c : reported)
    EXPECT_EQ(ReportedRange(c.first, c.last, c.rows), c.range) << c.first << ".." << c.last << " of " << c.rows;

  const struct {
    long long mark, focused;
    std::optional<RowRun> anchor;
  } anchors[] = {{2, 6, RowRun{2, 6}},  {6, 2, RowRun{2, 6}}, {-1, 4, RowRun{4, 4}},
                 {12, 4, RowRun{4, 4}}, {3, -1, std::nullopt}, {3, 10, std::nullopt}};
  for (const auto& c : anchors) EXPECT_EQ(AnchorRun(c.mark, c.focused, 10), c.anchor) << c.mark << ", " << c.focused;
}

TEST(SelectionRuns, CandidatesComeMostLikelyFirstWithoutRepeats) {
  const RowRuns recorded{{1, 2}, {7, 7}};
  EXPECT_EQ(CandidateSelections(recorded, RowRun{4, 5}),
            (std::vector<RowRuns>{recorded, {{4, 5}}, {{1, 2}, {4, 5}, {7, 7}}}));
  EXPECT_EQ(CandidateSelections(recorded, RowRun{7, 7}), (std::vector<RowRuns>{recorded, {{7, 7}}}));
  EXPECT_EQ(CandidateSelections(std::nullopt, RowRun{3, 3}), (std::vector<RowRuns>{{{3, 3}}}));
  EXPECT_EQ(CandidateSelections(recorded, std::nullopt), (std::vector<RowRuns>{recorded}));
  EXPECT_TRUE(CandidateSelections(std::nullopt, std::nullopt).empty());
}

TEST(SelectionRuns, ProbesAskFewRowsOneByOneAndLargeRunsAtTheirEdges) {
  EXPECT_EQ(ProbesFor({{2, 3}, {6, 6}}, 10), (std::vector<RowProbe>{{2, true}, {3, true}, {6, true}}));
  EXPECT_TRUE(ProbesFor({}, 10).empty());
  // Past 64 rows: the edges, and the rows just outside, each asked once
  // (row 101 lies between two runs).
  EXPECT_EQ(ProbesFor({{0, 99}, {102, 102}, {104, 199}}, 200),
            (std::vector<RowProbe>{{0, true},
                                   {99, true},
                                   {100, false},
                                   {101, false},
                                   {102, true},
                                   {103, false},
                                   {104, true},
                                   {199, true}}));
}

// The probes and the count tell a selection from the runs whenever the two
// differ by one change of the kinds a gesture makes: every range of rows of
// a list of 100, set, cleared, flipped or made the whole selection, against
// selections of one and of many runs, and every row flipped alone.
TEST(SelectionRuns, ProbesAndCountTellEverySingleGestureChange) {
  constexpr std::size_t kRows = 100;
  const std::vector<RowRuns> selections{
      {{0, 99}},
      {{10, 89}},
      {{0, 69}, {72, 72}, {74, 80}},
      {{3, 20}, {25, 25}, {30, 60}, {62, 63}, {70, 98}},
  };
  std::size_t told = 0;
  for (const RowRuns& runs : selections) {
    ASSERT_GT(RowsIn(runs), kRowsAskedOneByOne);
    const std::vector<std::uint8_t> flags = FlagsOf(runs, kRows);
    const std::vector<RowProbe> probes = ProbesFor(runs, kRows);
    const auto passes = [&](const std::vector<std::uint8_t>& shown) {
      std::size_t count = 0;
      for (const std::uint8_t flag : shown) count += flag;
      if (count != RowsIn(runs)) return false;
      for (const RowProbe& probe : probes)
        if ((shown[probe.row] != 0) != probe.selected) return false;
      return true;
    };
    const auto check = [&](const std::vector<std::uint8_t>& shown) {
      if (shown == flags) return;
      EXPECT_FALSE(passes(shown)) << "a change went unnoticed";
      ++told;
    };
    for (std::size_t first = 0; first < kRows; ++first) {
      for (std::size_t last = first; last < kRows; ++last) {
        std::vector<std::uint8_t> set = flags, cleared = flags, flipped = flags, alone(kRows, 0);
        for (std::size_t row = first; row <= last; ++row) {
          set[row] = 1;
          cleared[row] = 0;
          flipped[row] ^= 1;
          alone[row] = 1;
        }
        check(set);
        check(cleared);
        check(flipped);
        check(alone);
      }
    }
    EXPECT_TRUE(passes(flags));
  }
  EXPECT_GT(told, 0u);
}

// A push sends the control the rows that differ from where it starts, and
// starts where that is fewest: every selection of six rows against every
// record the view may keep of the control, and against none.
TEST(SelectionRuns, PushMakesTheControlsRecordTheFlagsWithTheFewestRows) {
  constexpr std::size_t kRows = 6;
  const auto flagsOf = [](unsigned bits) {
    std::vector<std::uint8_t> flags(kRows);
    for (std::size_t row = 0; row < kRows; ++row) flags[row] = (bits >> row) & 1;
    return flags;
  };
  for (unsigned wanted = 0; wanted < (1u << kRows); ++wanted) {
    const std::vector<std::uint8_t> flags = flagsOf(wanted);
    std::size_t selected = 0;
    for (const std::uint8_t flag : flags) selected += flag;
    const std::size_t againstAllOrNone = std::min(selected, kRows - selected);
    for (unsigned known = 0; known <= (1u << kRows); ++known) {
      // known == 1 << kRows: the view keeps no record.
      const bool hasRecord = known < (1u << kRows);
      const std::vector<std::uint8_t> record = hasRecord ? flagsOf(known) : std::vector<std::uint8_t>{};
      const PushStart start = ChoosePushStart(flags, selected,
                                              hasRecord ? std::optional(std::span<const std::uint8_t>(record))
                                                        : std::nullopt);
      std::vector<std::uint8_t> control = start == PushStart::kRecord      ? record
                                          : start == PushStart::kSelectAll ? std::vector<std::uint8_t>(kRows, 1)
                                                                           : std::vector<std::uint8_t>(kRows, 0);
      std::size_t sent = 0;
      std::size_t lastEnd = 0;
      ForEachRunToPush(flags, start, record, [&](RowRun run, bool value) {
        EXPECT_LE(run.first, run.last);
        EXPECT_GE(run.first, lastEnd);
        lastEnd = run.last + 1;
        for (std::size_t row = run.first; row <= run.last; ++row) {
          EXPECT_NE(control[row] != 0, value) << "row " << row << " sent although it was so";
          control[row] = value ? 1 : 0;
          ++sent;
        }
      });
      EXPECT_EQ(control, flags) << wanted << " from " << known;
      EXPECT_LE(sent, againstAllOrNone) << wanted << " from " << known;
      if (!hasRecord) {
        EXPECT_NE(start, PushStart::kRecord);
      }
    }
  }
}

// The control is trusted no further than its selected count and the row
// order: a control that names a row again, goes back, names rows beyond the
// list or more rows than it says are selected ends the reading.
TEST(SelectionRuns, ReadingTheControlRowByRowIsBounded) {
  const auto read = [](std::vector<long long> answers, std::size_t selectedCount) {
    std::size_t asked = 0;
    RowRuns runs = ReadRuns(
        [&](long long) { return asked < answers.size() ? answers[asked++] : -1LL; }, selectedCount, 10);
    EXPECT_LE(asked, selectedCount);
    return runs;
  };
  EXPECT_EQ(read({1, 2, 3, 7, -1}, 4), (RowRuns{{1, 3}, {7, 7}}));
  EXPECT_EQ(read({2, 2, 2, 2, 2}, 5), (RowRuns{{2, 2}}));
  EXPECT_EQ(read({4, 5, 1, 2}, 4), (RowRuns{{4, 5}}));
  EXPECT_EQ(read({8, 9, 10, 11}, 4), (RowRuns{{8, 9}}));
  EXPECT_EQ(read({0, 1, 2, 3, 4, 5}, 3), (RowRuns{{0, 2}}));
  EXPECT_EQ(read({-1}, 0), RowRuns{});
  // The row after which the next one is asked is the one named before.
  std::vector<long long> asks;
  ReadRuns([&](long long after) { asks.push_back(after); return after + 2; }, 3, 10);
  EXPECT_EQ(asks, (std::vector<long long>{-1, 1, 3}));
}

}  // namespace
}  // namespace vantrel
