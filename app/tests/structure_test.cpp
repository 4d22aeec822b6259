// The document's structure commands: splitting into page documents, showing the block tree and
// adding a top-level block, with their dialogs answered by scripted stand-ins.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/block/header.h>

#include "action/structure.h"
#include "action/undo.h"
#include "dialog/iface/add_block.h"
#include "dialog/iface/split_pages.h"
#include "dialog/iface/structure_view.h"
#include "dialog/provider.h"
#include "document_frame.h"

namespace {

// Cuts a document of `length` mm into pages of `height` mm, recording each request.
struct ScriptedSplit : dialog::SplitPages {
  int answer = wxID_OK;
  double height = 0, length = 0;
  // Points at a vector owned by the test, so the requests outlive the dialog. It has to be set
  // before make_page runs, which dereferences it unchecked.
  std::vector<int>* requests = nullptr;

  int show_modal(krb::Document&) override { return answer; }
  // The caller's position carries the progress from one call to the next. With height 100 and
  // length 200 it goes 0, 100, 200, and the third call returns null. A request is recorded before
  // that check, so calls that make no page count too.
  std::unique_ptr<krb::Document> make_page(const int number, double& position) override
  {
    requests->push_back(number);
    if (position >= length) return nullptr;
    position += height;
    auto page = std::make_unique<krb::Document>();
    page->set_name(L"page " + std::to_wstring(number) + L".krx");
    return page;
  }
};

// Hands its block over once: the move leaves answer null, and a null block stands for a cancelled
// dialog.
struct ScriptedAddBlock : dialog::AddBlock {
  std::unique_ptr<krb::Block> answer;
  std::unique_ptr<krb::Block> block() override { return std::move(answer); }
};

// A body whose layout fails.
struct FailingBody : krb::Body {
  krb::Block* clone() const override { return new FailingBody(*this); }
  void update() override { throw std::runtime_error("layout failed"); }
};

// Replaces the frame's reaction to a changed document with a counter, so a test can check how many
// events a command queued.
class StructureTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    // Counted here instead of handled by the frame, whose layout would fail again.
    frame->Bind(EVT_DOCUMENT_CHANGED, [this](wxCommandEvent&) { ++m_changed; });
  }
  // The document-changed events queued since the last call.
  int changed_events()
  {
    // The events are queued, so they have to be dispatched before the counter is read and reset.
    gui_test::process_events();
    return std::exchange(m_changed, 0);
  }

 private:
  int m_changed = 0;
};

TEST_F(StructureTest, SplitOpensAPageForEachPageMadeUpToFive)
{
  struct Case {
    double pages_needed;
    int answer;
    std::size_t opened;
  };
  // Seven needed pages stop at the limit of five, two end early with null, and a cancelled dialog
  // opens nothing.
  const Case cases[] = {{7, wxID_OK, 5}, {2, wxID_OK, 2}, {2, wxID_CANCEL, 0}};
  for (const Case& c : cases) {
    auto source = std::make_unique<krb::Document>();
    source->set_name(L"well.krx");
    pane::center::DocumentPage& page = add_page(std::move(source));
    // Counted after the source's own page is added, so the pages made by the split start at this
    // index.
    const std::size_t tabs = frame->center->GetPageCount();
    std::vector<int> requests;
    dialog::ScopedProvider<dialog::SplitPages> split([&](wxWindow*) {
      auto dlg = std::make_unique<ScriptedSplit>();
      dlg->answer = c.answer;
      dlg->height = 100;
      dlg->length = 100 * c.pages_needed;
      dlg->requests = &requests;
      return dlg;
    });
    menu(ID_SPLIT_DOCUMENT);
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(frame->center->GetPageCount() - tabs, c.opened) << c.pages_needed;
    // An accepted split asks five times even when two pages suffice: the null answers to requests
    // 3 to 5 do not end the asking.
    EXPECT_EQ(requests.size(), c.answer == wxID_OK ? 5u : 0u);
    for (std::size_t i = 0; i < c.opened; ++i) {
      auto* made = dynamic_cast<pane::center::DocumentPage*>(frame->center->GetPage(tabs + i));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->document().name(), L"page " + std::to_wstring(i + 1) + L".krx");
      EXPECT_TRUE(made->history().modified()) << "a page exists nowhere else: closing it asks";
      // Modified without any undo step: the flag does not come from a recorded change.
      EXPECT_TRUE(made->history().steps().empty());
    }
    EXPECT_EQ(page.document().name(), L"well.krx");
    EXPECT_TRUE(page.history().steps().empty());
  }
}

TEST_F(StructureTest, StructureShowsTheCurrentDocumentAndChangesNothing)
{
  pane::center::DocumentPage& page = add_page(std::make_unique<krb::Document>());
  struct View : dialog::StructureView {
    // Address of the test's own pointer, through which the dialog reports the document it was
    // given.
    const krb::Document** shown;
    explicit View(const krb::Document** shown_) : shown(shown_) {}
    void show_modal(const krb::Document& document) override { *shown = &document; }
  };
  const krb::Document* shown = nullptr;
  dialog::ScopedProvider<dialog::StructureView> view(
      [&](wxWindow*) { return std::make_unique<View>(&shown); });
  menu(ID_SHOW_STRUCTURE);
  // Comparing addresses proves that the dialog gets the page's document itself, not a copy.
  EXPECT_EQ(shown, &page.document());
  EXPECT_TRUE(page.history().steps().empty());
}

TEST_F(StructureTest, AddBlockAppendsTheAnswerInOneStep)
{
  auto source = std::make_unique<krb::Document>();
  source->append(std::make_unique<krb::Header>());
  pane::center::DocumentPage& page = add_page(std::move(source));
  std::unique_ptr<krb::Block> answer;
  dialog::ScopedProvider<dialog::AddBlock> add([&](wxWindow*) {
    auto dlg = std::make_unique<ScriptedAddBlock>();
    // Takes whatever the test has put into answer by then. It is null for the first call and again
    // after each use, so every accepted case must fill it anew.
    dlg->answer = std::move(answer);
    return dlg;
  });
  gui_test::process_events();

  action::add_block(page.document());  // cancelled
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(page.document().count(), 1u);
  EXPECT_EQ(changed_events(), 0);

  auto body = std::make_unique<krb::Body>();
  // Kept before ownership moves away, to check later that this very object ends up in the
  // document.
  const krb::Block* added = body.get();
  answer = std::move(body);
  action::add_block(page.document());
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"adding block");
  ASSERT_EQ(page.document().count(), 2u);
  EXPECT_EQ(&page.document()[1], added);
  EXPECT_EQ(added->parent(), &page.document());
  EXPECT_GT(added->bounds().y, 0);  // laid out below the header
  EXPECT_EQ(changed_events(), 1);

  answer = std::make_unique<FailingBody>();
  // The exception reaches the caller, yet the block stays appended, its undo step stays recorded
  // and the changed event is still sent, so the failed layout can be undone like any other
  // addition.
  EXPECT_THROW(action::add_block(page.document()), std::runtime_error);
  EXPECT_EQ(action::undo_count(), 2u);
  ASSERT_EQ(page.document().count(), 3u);
  EXPECT_NE(dynamic_cast<const FailingBody*>(&page.document()[2]), nullptr);
  EXPECT_EQ(changed_events(), 1);
}

}  // namespace
