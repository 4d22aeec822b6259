#include <krb/detail/undo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A document reduced to the state number it shows, with the live copy kept beside its history
// as a document page keeps it.
struct State {
  int value;
};

struct Page {
  krb::detail::Undo<State> history;
  State live{0};

  explicit Page(unsigned max_count) : history(max_count) {}

  void change(int value, const wchar_t* name)
  {
    history.push(std::make_unique<State>(live), name);
    live.value = value;
  }
  void undo()
  {
    if (const State* s = history.undo(std::make_unique<State>(live))) live = *s;
  }
  void redo()
  {
    if (const State* s = history.redo()) live = *s;
  }
  // "value/name" per step, oldest first.
  std::vector<std::wstring> steps() const
  {
    std::vector<std::wstring> out;
    for (const auto& s : history.steps())
      out.push_back(std::to_wstring(s.snapshot->value) + L"/" + s.description);
    return out;
  }
};

using Steps = std::vector<std::wstring>;

TEST(Undo, WorkedSequenceRowByRow)
{
  Page page(10);
  struct Row {
    const char* action;
    Steps steps;
    unsigned index, undo_count, redo_count;
    const wchar_t *undo_name, *redo_name;
    int live;
  };
  const Row rows[] = {
      {"created", {}, 0, 0, 0, L"", L"", 0},
      {"d1", {L"0/d1"}, 1, 1, 0, L"d1", L"", 1},
      {"d2", {L"0/d1", L"1/d2"}, 2, 2, 0, L"d2", L"", 2},
      {"undo", {L"0/d1", L"1/d2", L"2/"}, 1, 1, 1, L"d1", L"d2", 1},
      {"undo", {L"0/d1", L"1/d2", L"2/"}, 0, 0, 2, L"", L"d1", 0},
      {"redo", {L"0/d1", L"1/d2", L"2/"}, 1, 1, 1, L"d1", L"d2", 1},
      {"d3", {L"0/d1", L"1/d3"}, 2, 2, 0, L"d3", L"", 3},
  };
  for (const Row& r : rows) {
    const std::string a = r.action;
    if (a == "d1") page.change(1, L"d1");
    if (a == "d2") page.change(2, L"d2");
    if (a == "d3") page.change(3, L"d3");
    if (a == "undo") page.undo();
    if (a == "redo") page.redo();
    EXPECT_EQ(page.steps(), r.steps) << a;
    EXPECT_EQ(page.history.index(), r.index) << a;
    EXPECT_EQ(page.history.undo_count(), r.undo_count) << a;
    EXPECT_EQ(page.history.redo_count(), r.redo_count) << a;
    EXPECT_EQ(page.history.undo_name(), r.undo_name) << a;
    EXPECT_EQ(page.history.redo_name(), r.redo_name) << a;
    EXPECT_EQ(page.live.value, r.live) << a;
  }
}

TEST(Undo, TwoUndosAndTwoRedosReturnToTheLastLiveState)
{
  Page page(10);
  page.change(1, L"d1");
  page.change(2, L"d2");
  page.undo();
  page.undo();
  page.redo();
  page.redo();
  EXPECT_EQ(page.live.value, 2);
  EXPECT_EQ(page.history.undo_count(), 2u);
  EXPECT_EQ(page.history.redo_count(), 0u);
  EXPECT_EQ(page.history.undo_name(), L"d2");
  EXPECT_EQ(page.history.redo_name(), L"");
}

TEST(Undo, MaximumKeepsTheNewestStepsAndZeroActsAsOne)
{
  for (const unsigned max : {0u, 1u}) {
    Page page(max);
    page.change(1, L"d1");
    page.change(2, L"d2");
    EXPECT_EQ(page.steps(), (Steps{L"1/d2"})) << max;
    page.undo();
    EXPECT_EQ(page.live.value, 1) << max;
    EXPECT_EQ(page.history.undo_count(), 0u) << max;
  }
}

TEST(Undo, UndoAtTheCapHoldsOneMoreStepUntilTheNextChange)
{
  Page page(2);
  page.change(1, L"d1");
  page.change(2, L"d2");
  page.undo();
  EXPECT_EQ(page.steps(), (Steps{L"0/d1", L"1/d2", L"2/"}));
  // The change drops the redo tail with its empty-named step before the cap is tested.
  page.change(5, L"d5");
  EXPECT_EQ(page.steps(), (Steps{L"0/d1", L"1/d5"}));
  EXPECT_EQ(page.history.redo_count(), 0u);
  EXPECT_EQ(page.history.redo_name(), L"");
}

TEST(Undo, UndoAndRedoWithNothingToTakeChangeNothing)
{
  Page page(10);
  page.undo();
  page.redo();
  EXPECT_TRUE(page.steps().empty());
  EXPECT_EQ(page.history.index(), 0u);
  page.change(1, L"d1");
  page.redo();
  EXPECT_EQ(page.live.value, 1);
  page.undo();
  page.undo();
  EXPECT_EQ(page.live.value, 0);
  EXPECT_EQ(page.history.index(), 0u);
}

// Modified means "not the state last saved": undo and redo back to it clear the mark, and a
// saved state dropped as the oldest step can never be reached again.
TEST(Undo, ModifiedHoldsWhileTheLiveStateIsNotTheSavedOne)
{
  struct Row {
    const char* action;
    bool modified;
  };
  const struct Case {
    const char* name;
    unsigned max;
    std::vector<Row> rows;
  } cases[] = {
      {"undo and redo around the save",
       10,
       {{"change", true},
        {"undo", false},
        {"redo", true},
        {"undo", false},
        {"save", false},
        {"change", true},
        {"change", true},
        {"undo", true},
        {"undo", false},
        {"redo", true},
        {"redo", true},
        {"undo", true},
        {"undo", false}}},
      {"saved after an undo",
       10,
       {{"change", true},
        {"change", true},
        {"undo", true},
        {"save", false},
        {"undo", false},  // the history was dropped: nothing to undo
        {"change", true},
        {"undo", false}}},
      {"a change after undoing back to the saved state",
       10,
       {{"change", true}, {"undo", false}, {"change", true}, {"undo", false}, {"redo", true}}},
      {"the saved state dropped as the oldest step",
       2,
       {{"change", true},
        {"change", true},
        {"change", true},
        {"undo", true},
        {"undo", true},
        {"undo", true}}},
      {"the saved state kept at the cap",
       2,
       {{"save", false}, {"change", true}, {"change", true}, {"undo", true}, {"undo", false}}},
      {"marked without a step",
       10,
       {{"change", true}, {"mark", true}, {"undo", true}, {"redo", true}, {"save", false}}},
  };
  for (const Case& c : cases) {
    Page page(c.max);
    EXPECT_FALSE(page.history.modified()) << c.name;
    int value = 0, row = 0;
    for (const Row& r : c.rows) {
      const std::string a = r.action;
      if (a == "change") page.change(++value, L"d");
      if (a == "undo") page.undo();
      if (a == "redo") page.redo();
      if (a == "save") page.history.clear();
      if (a == "mark") page.history.mark_modified();
      EXPECT_EQ(page.history.modified(), r.modified) << c.name << ", row " << row << " " << a;
      ++row;
    }
  }
}

// The stamp moves with every move of the history, and no two histories share one: a change
// may join the last step only while it stays.
TEST(Undo, TheStampChangesWithEveryMoveOfTheHistory)
{
  Page page(10), other(10);
  std::vector<std::uint64_t> seen{page.history.stamp(), other.history.stamp()};
  const auto moved = [&](krb::detail::Undo<State>& history) {
    const std::uint64_t stamp = history.stamp();
    const bool fresh = std::find(seen.begin(), seen.end(), stamp) == seen.end();
    seen.push_back(stamp);
    return fresh;
  };
  page.change(1, L"d1");
  EXPECT_TRUE(moved(page.history));
  other.change(1, L"d1");
  EXPECT_TRUE(moved(other.history));
  page.undo();
  EXPECT_TRUE(moved(page.history));
  page.redo();
  EXPECT_TRUE(moved(page.history));
  page.history.clear();
  EXPECT_TRUE(moved(page.history));
  // Nothing to take and a mark leave it.
  const std::uint64_t kept = page.history.stamp();
  page.undo();
  page.redo();
  page.history.mark_modified();
  EXPECT_EQ(page.history.stamp(), kept);
}

TEST(Undo, AnAttachedExchangePutsOutsideStateBackOnUndoAndForwardOnRedo)
{
  // A setting outside the document that some changes also write.
  Page page(10);
  int setting = 0;
  const auto change = [&](int value, const wchar_t* name, int new_setting) {
    page.change(value, name);
    // The exchange holds the setting from before the change until it is undone.
    page.history.attach([&setting, held = setting]() mutable { std::swap(setting, held); });
    setting = new_setting;
  };
  change(1, L"d1", 10);
  page.change(2, L"d2");  // leaves the setting alone
  change(3, L"d3", 30);
  struct Row {
    const char* action;
    int live, setting;
  };
  const Row rows[] = {
      {"undo", 2, 10}, {"undo", 1, 10}, {"undo", 0, 0},  {"undo", 0, 0},
      {"redo", 1, 10}, {"redo", 2, 10}, {"redo", 3, 30}, {"redo", 3, 30},
      {"undo", 2, 10}, {"undo", 1, 10}, {"redo", 2, 10}, {"redo", 3, 30},
  };
  int row = 0;
  for (const Row& r : rows) {
    const std::string a = r.action;
    if (a == "undo") page.undo();
    if (a == "redo") page.redo();
    EXPECT_EQ(page.live.value, r.live) << "row " << row;
    EXPECT_EQ(setting, r.setting) << "row " << row;
    ++row;
  }
  // Once undo has moved, the last step is no longer the change just made: attaching is
  // refused rather than given to an older step.
  page.undo();
  page.history.attach([&setting] { setting = -1; });
  page.undo();
  page.redo();
  page.redo();
  EXPECT_EQ(setting, 30);
}

}  // namespace
