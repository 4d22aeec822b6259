// Text track commands on a document page: texts and descriptions added beside the chain,
// interval and edge texts edited, options, export and import.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_text.h>
#include <krb/document/document.h>
#include <krb/fmt/txt/export.h>
#include <krb/range/text_range.h>

#include "action/text.h"
#include "command_page.h"
#include "dialog/formated_text_dlg.h"
#include "dialog/iface/smart_text.h"
#include "dialog/iface/table_export.h"
#include "dialog/iface/text_options.h"
#include "dialog/provider.h"
#include "entry_point.h"

namespace {

// A description editor that confirms with fixed lines and remembers what it was shown.
struct ScriptedSmartText : dialog::SmartText {
  // Lives in the test, not in the dialog, because the provider makes a new dialog for each
  // command. Nothing resets it in between: a field keeps its value from an earlier dialog until
  // the matching call comes again.
  struct Seen {
    double lower = 0;
    double upper = 0;
    krb::SmartTextRange::Options options;
    std::vector<std::wstring> loaded;
  };
  ScriptedSmartText(int answer, Seen& seen) : m_answer(answer), m_seen(seen) {}
  void set_depth_range(double lower, double upper) override
  {
    m_seen.lower = lower;
    m_seen.upper = upper;
  }
  void set_options(const krb::SmartTextRange::Options& options) override
  {
    m_seen.options = options;
  }
  // Copies the lines, since the command may replace the range it showed once the dialog is
  // confirmed.
  void load_range(const krb::SmartTextRange& range) override { m_seen.loaded = range.lines(); }
  int show_modal() override { return m_answer; }
  // Gives the same two lines whatever was loaded, as a new object that belongs to the caller.
  std::unique_ptr<krb::SmartTextRange> make_range() const override
  {
    return std::make_unique<krb::SmartTextRange>(std::vector<std::wstring>{L"sand", L"clay"});
  }
  int m_answer;
  Seen& m_seen;
};

// A body from 0 to 500 with a text track whose chain holds one text interval, 100 to 200.
std::unique_ptr<krb::Document> sample()
{
  // The static casts below are valid because append returns the block just handed to it, whose
  // type is known here.
  auto document = std::make_unique<krb::Document>();
  auto& body = static_cast<krb::Body&>(document->append(std::make_unique<krb::Body>()));
  body.set_depth({0, 500});
  auto& track = static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
  auto payload = std::make_unique<krb::TextRange>();
  payload->set_text(L"middle");
  // insert takes a raw pointer, so the unique_ptr has to let go of the payload or it would delete
  // it at the end of this function.
  track.ranges().insert(gx::Range{100, 200}, gx::Range::EMPTY, payload.release());
  return document;
}

class TextCommandsTest : public command_test::CommandPageTest {
 protected:
  // Looks the track up again at each use, as the first block of the document's first block. The
  // cast to a reference throws if another kind of block is there.
  krb::BodyText& track() { return dynamic_cast<krb::BodyText&>(document()[0][0]); }
  std::vector<std::pair<double, double>> chain()
  {
    std::vector<std::pair<double, double>> ranges;
    // Goes from interval to interval over the edge between them and relies on an edge following
    // each interval. The walk ends where that edge has no next interval; an empty chain gives an
    // empty list.
    for (gx::floating::Range* r = track().ranges().first_range(); r;
         r = r->next_edge()->next_range())
      ranges.emplace_back(r->min(), r->max());
    return ranges;
  }
  // Answers the text dialog with markup.
  void answer_text(const std::wstring& markup)
  {
    // The markup is captured by value because the answer runs only when a command opens the
    // dialog, after this function has returned.
    ui.answer([markup](wxDialog& dialog) {
      dynamic_cast<dialog::FormatedTextDlg&>(dialog).set_text(markup, gx::Font());
      return int(wxID_OK);
    });
  }
};

// The given depth only chooses the side. With the chain at 100 to 200 in a body from 0 to 500, a
// text at 300 fills 200 to 500 and a text at 50 fills 0 to 100, so no gap is left at either end.
TEST_F(TextCommandsTest, TextsJoinTheChainAtItsNearestEnd)
{
  open(sample());
  answer_text(L"below");
  EXPECT_TRUE(action::add_text(track(), 300));
  expect_one_step(L"adding text");
  answer_text(L"above");
  EXPECT_TRUE(action::add_text(track(), 50));
  EXPECT_EQ(chain(), (std::vector<std::pair<double, double>>{{0, 100}, {100, 200}, {200, 500}}));
  // The last interval has to hold the text added first: the later one went to the front and must
  // not have moved or replaced it.
  const auto* below = dynamic_cast<const krb::TextRange*>(track().ranges().last_range()->data());
  ASSERT_TRUE(below);
  EXPECT_EQ(below->text().text, L"below");

  // Within the chain: refused after the step, which stays.
  answer_text(L"inside");
  // The step is recorded before the insertion fails. So the undo count goes from 2 to 3, while the
  // event count stays at 2 and the chain at three intervals.
  EXPECT_FALSE(guarded([&] { action::add_text(track(), 150); }));
  ASSERT_EQ(ui.shown().back().kind, "error");
  EXPECT_EQ(ui.shown().back().message, "Error on inserting data outside of range");
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_EQ(events(), 2);
  EXPECT_EQ(chain().size(), 3u);

  // Cancelling comes before any step, so the count stays at 3, though the depth lies outside the
  // body.
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(action::add_text(track(), 600));
  EXPECT_EQ(action::undo_count(), 3u);
}

TEST_F(TextCommandsTest, DescriptionsAndPlainTextsTurnIntoEachOther)
{
  open(sample());
  ScriptedSmartText::Seen seen;
  const dialog::ScopedProvider<dialog::SmartText> editor(
      [&](wxWindow*) { return std::make_unique<ScriptedSmartText>(wxID_OK, seen); });
  track().set_smart_options({L"(", L")", L"; ", false});
  // The reference stays in use through the whole test because the commands exchange the interval's
  // payload and not the interval. The payload itself has to be read again after each command.
  gx::floating::Range& range = *track().ranges().first_range();

  // "Edit description" on a plain text interval.
  EXPECT_TRUE(action::edit_range_description(track(), range));
  expect_one_step(L"changing text");
  EXPECT_EQ(seen.lower, 100);
  EXPECT_EQ(seen.upper, 200);
  EXPECT_EQ(seen.options.delimiter, L"; ");
  // The text "middle" is not passed on to the description editor: it opens without lines, and
  // confirming replaces the plain text.
  EXPECT_TRUE(seen.loaded.empty());
  const auto* description = dynamic_cast<const krb::SmartTextRange*>(range.data());
  ASSERT_TRUE(description);
  EXPECT_EQ(description->lines(), (std::vector<std::wstring>{L"sand", L"clay"}));

  // A double click opens the description in its editor.
  EXPECT_TRUE(action::edit_range(track(), range));
  // These are the lines make_range returned in the step before, now loaded from the interval.
  EXPECT_EQ(seen.loaded, (std::vector<std::wstring>{L"sand", L"clay"}));

  // "Edit text" turns it back into plain text; an empty text leaves no payload.
  answer_text(L"plain");
  EXPECT_TRUE(action::edit_range_text(range));
  ASSERT_TRUE(range.data());
  EXPECT_FALSE(dynamic_cast<const krb::SmartTextRange*>(range.data()));
  answer_text(L"");
  EXPECT_TRUE(action::edit_range_text(range));
  EXPECT_FALSE(range.data());
  // Without a payload there is nothing that says which editor to open, so the call returns false
  // and adds no step. The four steps counted below are the two description edits and the two text
  // edits.
  EXPECT_FALSE(action::edit_range(track(), range));
  EXPECT_EQ(action::undo_count(), 4u);
}

// Comparing the payload's address shows whether it was exchanged, which comparing texts could not.
// The count of two shows that confirming an unchanged text still records a step.
TEST_F(TextCommandsTest, EdgeTextsAreKeptWhenUnchanged)
{
  open(sample());
  gx::floating::Edge& edge = *track().ranges().first_edge();
  answer_text(L"top");
  action::edit_edge_text(edge);
  auto* payload = dynamic_cast<krb::TextEdge*>(edge.data());
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->text().text, L"top");
  answer_text(L"top");
  action::edit_edge_text(edge);
  EXPECT_EQ(edge.data(), payload) << "an unchanged text keeps its payload";
  EXPECT_EQ(action::undo_count(), 2u);
  // An empty text removes the payload from the edge, so the pointer taken above must not be used
  // after this.
  answer_text(L"");
  action::edit_edge_text(edge);
  EXPECT_FALSE(edge.data());
}

TEST_F(TextCommandsTest, OptionsAreAppliedAfterConfirming)
{
  // The suffix goes from the track through set_up into apply and back with an exclamation mark
  // added. The expected ".!" therefore needs both calls, in that order, on a track whose suffix
  // was a full stop.
  struct Options : dialog::TextOptions {
    explicit Options(int answer) : m_answer(answer) {}
    void set_up(const krb::BodyText& track) override { m_suffix = track.smart_options().suffix; }
    int show_modal() override { return m_answer; }
    void apply(krb::BodyText& track) const override
    {
      track.set_smart_options({L"", m_suffix + L"!", L" ", true});
    }
    int m_answer;
    std::wstring m_suffix;
  };
  open(sample());
  // The factory captures this by reference, so changing it is enough to make the next dialog
  // confirm.
  int answer = wxID_CANCEL;
  const dialog::ScopedProvider<dialog::TextOptions> options(
      [&](wxWindow*) { return std::make_unique<Options>(answer); });
  action::edit_text_options(track());
  expect_no_step();
  answer = wxID_OK;
  action::edit_text_options(track());
  expect_one_step(L"changing text options");
  EXPECT_EQ(track().smart_options().suffix, L".!");
}

TEST_F(TextCommandsTest, ExportRefusesAnUnknownTypeAndImportTakesAChain)
{
  open(sample());
  ui.answer_paths({file("texts.foo")});
  EXPECT_FALSE(guarded([&] { action::export_text_data(track()); }));
  EXPECT_EQ(ui.shown().back().message, "Internal error unknown format");

  // The chosen table of the track goes to the file.
  struct Choice : dialog::TableExport {
    // Keeps a pointer to the command's tables, and selected() returns a reference into them, so
    // they have to live until the chosen table is written. run() refuses an empty list, for which
    // front() would be undefined.
    void set_up(krb::fmt::txt::Export& tables) override { m_tables = &tables; }
    bool run() override { return !m_tables->handlers.empty(); }
    const krb::Table& selected() const override { return m_tables->handlers.front(); }
    const krb::fmt::txt::Export* m_tables = nullptr;
  };
  const dialog::ScopedProvider<dialog::TableExport> choice(
      [](wxWindow*) { return std::make_unique<Choice>(); });
  ui.answer_paths({file("texts.txt")});
  EXPECT_TRUE(action::export_text_data(track()));
  EXPECT_TRUE(std::filesystem::exists(file("texts.txt")));

  // Importing from a document whose only text track holds two intervals.
  {
    // The block ends the other document's life before the import, which therefore works from the
    // saved file alone. One of its intervals has no payload and the other an empty text, so both
    // kinds pass through the file.
    krb::Document other;
    auto& body = static_cast<krb::Body&>(other.append(std::make_unique<krb::Body>()));
    auto& track = static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
    track.ranges().insert(gx::Range{10, 20}, gx::Range::EMPTY, nullptr);
    track.ranges().insert(gx::Range{20, 40}, gx::Range::EMPTY, new krb::TextRange);
    other.update();
    other.save_krx(file("other.krx"));
  }
  ui.answer_paths({file("other.krx")});
  action::import_text_data(track());
  expect_one_step(L"importing");
  // The track's own interval from 100 to 200 is gone: importing replaces the chain and does not
  // add to it.
  EXPECT_EQ(chain(), (std::vector<std::pair<double, double>>{{10, 20}, {20, 40}}));

  ui.answer_paths({file("other.foo")});
  EXPECT_FALSE(guarded([&] { action::import_text_data(track()); }));
  // Still the one step of the successful import, so the refused one left nothing to undo.
  EXPECT_EQ(action::undo_count(), 1u);
}

}  // namespace
