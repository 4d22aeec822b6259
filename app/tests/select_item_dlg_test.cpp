/*
 * Checks the two dialogs that let a user pick one item: SelectItemDlg::select over iterator ranges
 * of several element types, and SelectRadioItem over an array of strings. Each test queues an
 * answer on ui before it calls select, because the answer runs while the dialog is shown. For the
 * list dialog, choose_row builds that answer and copies the dialog's state into a Seen, which the
 * test examines once select has returned. check_picks holds the checks that pointers, child blocks
 * and layout pages share.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/fmt/kvx.h>

#include <io/storage.h>

#include "dialog/select_item_dlg.h"
#include "harness/gui_test.h"

namespace {

using dialog::SelectItemDlg;
using gui_test::GuiTest;

// What the user saw in the list, and the row chosen before the answer (-1: none).
struct Seen {
  std::vector<wxString> rows;
  int selected_at_start = 0;
  wxSize size;
  wxString title;
  long style = 0;
};

// The answer keeps a reference to seen, so the Seen must outlive the select call. Everything is
// recorded before row is applied, which makes selected_at_start the dialog's own initial
// selection. A negative row leaves that selection alone, and code is what the dialog returns.
gui_test::ScriptedUiService::DialogAnswer choose_row(Seen& seen, const int row, const int code)
{
  return [&seen, row, code](wxDialog& shown) {
    auto& dialog = dynamic_cast<SelectItemDlg&>(shown);
    for (unsigned i = 0; i < dialog.list()->GetCount(); ++i)
      seen.rows.push_back(dialog.list()->GetString(i));
    seen.selected_at_start = dialog.list()->GetSelection();
    seen.size = dialog.GetSize();
    seen.title = dialog.GetTitle();
    seen.style = dialog.GetWindowStyleFlag();
    if (row >= 0) dialog.list()->SetSelection(row);
    return code;
  };
}

// Three named blocks owned by a body, so the four kinds of range can be made over them.
class Blocks {
 public:
  explicit Blocks(const std::vector<std::wstring>& names)
  {
    for (const std::wstring& name : names) {
      krb::Block& block = m_body.append(std::make_unique<krb::BodyText>());
      block.set_name(name);
    }
  }
  krb::Body& owner() { return m_body; }
  // The blocks stay owned by m_body, so the pointers are good only while this object lives.
  std::vector<krb::Block*> pointers()
  {
    std::vector<krb::Block*> result;
    for (krb::Block& block : m_body) result.push_back(&block);
    return result;
  }
  std::vector<const krb::Block*> const_pointers()
  {
    std::vector<const krb::Block*> result;
    for (krb::Block& block : m_body) result.push_back(&block);
    return result;
  }

 private:
  krb::Body m_body;
};

// The same checks over one kind of range: it holds "Curves", "Table", "Text" in that order.
template <class Range>
void check_picks(gui_test::ScriptedUiService& ui, Range& range)
{
  const auto first = range.begin();
  const auto last = range.end();
  const auto second = std::next(first);

  Seen seen;
  ui.answer(choose_row(seen, 1, wxID_OK));
  // Nothing is selected at the start, so the result can come only from the row that the answer
  // sets: row 1 gives the second iterator.
  EXPECT_TRUE(SelectItemDlg::select(first, last, wxS("Select block")) == second);
  EXPECT_EQ(seen.rows, (std::vector<wxString>{"Curves", "Table", "Text"}));
  EXPECT_EQ(seen.selected_at_start, wxNOT_FOUND);
  EXPECT_EQ(seen.title, wxS("Select block"));
  EXPECT_EQ(seen.size, wxSize(SelectItemDlg::Width, SelectItemDlg::Height));
  EXPECT_TRUE(seen.style & wxRESIZE_BORDER);

  // Both ways of choosing nothing give last: OK without a selected row, and Cancel although row 2
  // is selected.
  Seen ignored;
  ui.answer(choose_row(ignored, -1, wxID_OK));
  EXPECT_TRUE(SelectItemDlg::select(first, last, wxS("Select block")) == last);
  ui.answer(choose_row(ignored, 2, wxID_CANCEL));
  EXPECT_TRUE(SelectItemDlg::select(first, last, wxS("Select block")) == last);

  // No dialog for none or one.
  const std::size_t shown = ui.shown().size();
  // An empty range returns its end, which is first here, and a range of one returns its only
  // element. No answer is queued for these two calls, and the unchanged count shows that none was
  // needed.
  EXPECT_TRUE(SelectItemDlg::select(first, first, wxS("Select block")) == first);
  EXPECT_TRUE(SelectItemDlg::select(second, std::next(second), wxS("Select page")) == second);
  EXPECT_EQ(ui.shown().size(), shown);
}

TEST_F(GuiTest, SelectionWorksOverEveryKindOfBlockRange)
{
  Blocks blocks({L"Curves", L"Table", L"Text"});
  std::vector<krb::Block*> pointers = blocks.pointers();
  std::vector<const krb::Block*> const_pointers = blocks.const_pointers();
  {
    SCOPED_TRACE("pointers");
    check_picks(ui, pointers);
  }
  {
    SCOPED_TRACE("const pointers");
    check_picks(ui, const_pointers);
  }
  {
    SCOPED_TRACE("child blocks");
    check_picks(ui, blocks.owner());
  }
}

TEST_F(GuiTest, SelectionKeepsRowsOfOneNameApart)
{
  Blocks blocks({L"Curves", L"", L"Curves"});
  std::vector<krb::Block*> items = blocks.pointers();
  // Rows 0 and 2 show the same text, so the result must follow the row's index: a lookup by name
  // would return item 0 for row 2. The unnamed block still takes up a row.
  for (const int row : {0, 1, 2}) {
    Seen seen;
    ui.answer(choose_row(seen, row, wxID_OK));
    const auto chosen = SelectItemDlg::select(items.begin(), items.end(), wxS("Select block"));
    EXPECT_TRUE(chosen == items.begin() + row) << row;
    EXPECT_EQ(seen.rows, (std::vector<wxString>{"Curves", "", "Curves"}));
  }
}

TEST_F(GuiTest, SelectionListsThePagesOfAKvxLayout)
{
  const io::Storage empty;
  krb::fmt::Kvx kvx(L"layout.kvx", empty);
  for (const wchar_t* name : {L"Curves", L"Table", L"Text"}) {
    auto page = std::make_unique<krb::fmt::Kvx::PageBlock>(kvx);
    page->name = name;
    // release() gives up the unique_ptr's ownership, so the page is not deleted at the end of the
    // iteration while kvx.pages still refers to it.
    kvx.pages.push_back(page.release());
  }
  // The pages as the kvx import walks them: through const access.
  const auto& pages = kvx.pages;
  check_picks(ui, pages);
}

// Anything with a name member is listed the same way.
struct Named {
  std::wstring name;
};

TEST_F(GuiTest, SelectionListsItemsWithANameMember)
{
  const std::vector<Named> items = {{L"Page 1"}, {L"Page 2"}};
  Seen seen;
  ui.answer(choose_row(seen, 1, wxID_OK));
  EXPECT_TRUE(SelectItemDlg::select(items.begin(), items.end(), wxS("Select page")) ==
              items.begin() + 1);
  EXPECT_EQ(seen.rows, (std::vector<wxString>{"Page 1", "Page 2"}));
}

TEST_F(GuiTest, RadioChoiceGivesTheIndexAfterOk)
{
  const wxString choices[] = {wxS("One"), wxS("Two"), wxS("Three")};
  {
    // The first button is preselected, so OK without touching the dialog gives 0.
    dialog::SelectRadioItem dialog(wxS("Mode"), choices, 3);
    ui.answer(wxID_OK);
    EXPECT_EQ(dialog.select(), 0);
    EXPECT_EQ(dialog.radio()->GetCount(), 3u);
    EXPECT_EQ(dialog.radio()->GetLabel(), wxS("Mode"));
  }
  {
    dialog::SelectRadioItem dialog(wxS("Mode"), choices, 3);
    // The button is changed while the dialog is being shown, as a user would do it, and select()
    // reads it after OK.
    ui.answer([&](wxDialog&) {
      dialog.radio()->SetSelection(2);
      return wxID_OK;
    });
    EXPECT_EQ(dialog.select(), 2);
  }
  {
    // Cancel gives -1, which keeps it apart from index 0, a valid choice.
    dialog::SelectRadioItem dialog(wxS("Mode"), choices, 3);
    ui.answer(wxID_CANCEL);
    EXPECT_EQ(dialog.select(), -1);
  }
}

}  // namespace
