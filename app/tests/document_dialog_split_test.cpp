// "Split to pages", opened by its command posted to the main frame: when OK is enabled,
// which boxes may repeat the first header and the last footer, and the pages it opens.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "command_test.h"
#include "dialog/document/split_dlg.h"
#include "document_dialog_fixture.h"
#include "main_frame.h"
#include "main_menu.h"

namespace {

using dialog::document::SplitDlg;
using document_dialog_test::body_of;
using document_dialog_test::header_of;
using document_dialog_test::MmPerMetre;

// What one page holds: its name and, per block, the header's name or the body's depths in
// page millimetres of the source (depth times 5).
struct Piece {
  std::wstring header;  // empty for a body
  double top_mm = 0, bottom_mm = 0;
};
struct Page {
  std::wstring name;
  std::vector<Piece> pieces;
};

class SplitDialogTest : public command_test::CommandTest {
 protected:
  // Runs the split command from its menu item and answers the dialog with act.
  void split(const std::function<void(SplitDlg&)>& act, const int button = wxID_OK)
  {
    // Capturing by reference is enough here: the command is sent below and its dialog answered
    // before this method returns, so act and button are still alive.
    ui.answer([&](wxDialog& shown) {
      auto& dlg = dynamic_cast<SplitDlg&>(shown);
      return document_dialog_test::shown(
          dlg, [&] { act(dlg); }, button);
    });
    const std::size_t before = frame->center->GetPageCount();
    frame->menu_bar->file_menu->SendEvent(ID_SPLIT_DOCUMENT);
    // Nothing left unanswered proves that the dialog was shown; otherwise the checks inside act
    // could be skipped without a failure.
    EXPECT_EQ(ui.unanswered(), 0u);
    gui_test::process_events();
    opened = frame->center->GetPageCount() - before;
  }
  // The pages opened last, oldest first; a body's depths are turned back into the source's
  // millimetres with the source body's top at top_mm.
  std::vector<Page> pages(const double body_top_mm)
  {
    std::vector<Page> out;
    const std::size_t count = frame->center->GetPageCount();
    for (std::size_t i = count - opened; i < count; ++i) {
      auto* page = dynamic_cast<pane::center::DocumentPage*>(frame->center->GetPage(i));
      if (!page) continue;
      const krb::Document& doc = page->document();
      Page shown{doc.name(), {}};
      for (const krb::Block& block : doc) {
        // A depth becomes millimetres at 5 per metre and is then shifted by body_top_mm. Blocks
        // that are not bodies are recorded by name, with both positions left at 0.
        if (const auto* body = dynamic_cast<const krb::Body*>(&block))
          shown.pieces.push_back({L"", body_top_mm + body->depth().min * MmPerMetre,
                                  body_top_mm + body->depth().max * MmPerMetre});
        else
          shown.pieces.push_back({block.name(), 0, 0});
      }
      out.push_back(shown);
    }
    return out;
  }
  static void fill(SplitDlg& dlg, const wxString& height, const bool header, const bool footer)
  {
    document_dialog_test::type(*dlg.height_ctrl(), height);
    // Setting a check box from code raises no event, so one is sent to let the dialog react. The
    // text field above needs none, as its SetValue raises the text event itself.
    for (auto [box, on] : {std::pair{dlg.header_ctrl(), header}, {dlg.footer_ctrl(), footer}}) {
      box->SetValue(on);
      document_dialog_test::send(*box, wxEVT_CHECKBOX, on);
    }
  }

  // Set by each split() and read by pages(), which takes that many pages from the end of the
  // notebook, so split() has to run first.
  std::size_t opened = 0;
};

std::unique_ptr<krb::Document> sheet(std::vector<std::unique_ptr<krb::Block>> blocks,
                                     const std::wstring& path = L"/data/wells/w1.krx")
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(path);
  for (auto& block : blocks) doc->append(std::move(block));
  return doc;
}

template <class... Blocks>
std::vector<std::unique_ptr<krb::Block>> blocks(Blocks... made)
{
  // A braced list cannot fill this vector, because its elements would have to be copied and a
  // unique_ptr only moves. The fold pushes the arguments from left to right, which keeps the
  // blocks in page order.
  std::vector<std::unique_ptr<krb::Block>> out;
  (out.push_back(std::move(made)), ...);
  return out;
}

TEST_F(SplitDialogTest, WorkedExampleOpensFivePagesBetweenHeaderAndFooterCopies)
{
  krb::Document& source =
      open(sheet(blocks(header_of(50, L"Top"), body_of(250, 100), header_of(50, L"Foot"))))
          .document();
  source.values().set_value(L"Well", L"12");
  // Taken after the value is set, so the comparison at the end shows any change that splitting
  // itself makes to the source.
  const std::string before = command_test::krx_form(source);
  split([](SplitDlg& dlg) {
    EXPECT_EQ(dlg.height_ctrl()->GetValue(), wxString());
    EXPECT_FALSE(dlg.ok_ctrl()->IsEnabled());
    fill(dlg, "150", true, true);
  });
  // The repeated 50 mm header and footer leave 150 - 50 - 50 = 50 mm of each page for the body,
  // and 250 / 50 gives five pages.
  ASSERT_EQ(opened, 5u);
  // The body starts at depth 100 m, or 500 mm, but lies 50 mm down the source page, so the shift
  // is 50 - 500 = -450. Page 0 holds depths 100 to 110 m, which come out as 50 to 100 mm.
  const std::vector<Page> made = pages(50 - 100 * MmPerMetre);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    // The extension is dropped from the source's path and a number counted from 1 is added.
    EXPECT_EQ(made[i].name, L"/data/wells/w1 (" + std::to_wstring(i + 1) + L")");
    ASSERT_EQ(made[i].pieces.size(), 3u);
    EXPECT_EQ(made[i].pieces[0].header, L"Top");
    EXPECT_NEAR(made[i].pieces[1].top_mm, 50 + 50.0 * i, 1e-6);
    EXPECT_NEAR(made[i].pieces[1].bottom_mm, 100 + 50.0 * i, 1e-6);
    EXPECT_EQ(made[i].pieces[2].header, L"Foot");
  }
  const krb::Document& last = action::current_document() ? *action::current_document() : source;
  EXPECT_EQ(last.values().get_value(L"Well"), L"12");
  EXPECT_EQ(command_test::krx_form(source), before);
}

TEST_F(SplitDialogTest, OkNeedsMoreThanTenMillimetresBetweenFirstHeaderAndLastFooter)
{
  open(sheet(blocks(header_of(40), body_of(100), header_of(30))));
  struct Case {
    const char* height;
    bool ok;
  };
  // Header and footer take 40 + 30 = 70 mm. A height of 80 leaves exactly 10 and is refused, while
  // 81 leaves 11 and passes. Text that is no number, negative, infinite or too large for a double
  // is refused too; spaces around a number are accepted.
  const Case cases[] = {{"80", false},    {"81", true},   {"abc", false},
                        {"", false},      {"-5", false},  {"inf", false},
                        {"1e400", false}, {"nan", false}, {" 90 ", true}};
  split(
      [&](SplitDlg& dlg) {
        EXPECT_TRUE(dlg.header_ctrl()->IsEnabled());
        EXPECT_TRUE(dlg.footer_ctrl()->IsEnabled());
        for (const Case& c : cases)
          for (const bool boxes : {false, true}) {
            // One dialog goes through all the cases, so OK has to be switched both on and off as
            // the text changes. The result must be the same with the boxes ticked or not.
            fill(dlg, c.height, boxes, boxes);
            EXPECT_EQ(dlg.ok_ctrl()->IsEnabled(), c.ok) << c.height << " boxes " << boxes;
          }
      },
      wxID_CANCEL);
  EXPECT_EQ(opened, 0u);
}

TEST_F(SplitDialogTest, BoxesNeedThreeBlocksWithAHeaderAtTheEnd)
{
  struct Case {
    std::vector<bool> headers;  // per top-level block: header (true) or body
    bool first, last;
  };
  // The first case has a header on top but only two blocks, so neither box is offered. With three
  // or more, each box depends only on its own end being a header.
  const Case cases[] = {{{true, false}, false, false},
                        {{true, false, true}, true, true},
                        {{false, false, true}, false, true},
                        {{true, false, false}, true, false},
                        {{true, true, true, true}, true, true}};
  for (const Case& c : cases) {
    auto doc = std::make_unique<krb::Document>();
    for (const bool header : c.headers)
      doc->append(header ? std::unique_ptr<krb::Block>(header_of(20))
                         : std::unique_ptr<krb::Block>(body_of(50)));
    open(std::move(doc));
    split(
        [&](SplitDlg& dlg) {
          EXPECT_EQ(dlg.header_ctrl()->IsEnabled(), c.first) << c.headers.size();
          EXPECT_EQ(dlg.footer_ctrl()->IsEnabled(), c.last) << c.headers.size();
        },
        wxID_CANCEL);
  }
}

// Every page is filled up to its height, so each millimetre of the bodies lands on exactly
// one page, and no page holds only the repeated blocks.
TEST_F(SplitDialogTest, PagesTakeEveryMillimetreOnce)
{
  struct Case {
    const char* what;
    std::vector<double> heights;  // top-level blocks from the top; negative: a header
    bool header, footer;
    const char* page_height;
    std::vector<std::vector<std::pair<double, double>>> pages;  // body pieces per page; a
                                                                // header piece is {-1, -1}
  };
  // In the first case page 2 takes the last 10 mm of the first body and 40 mm of the second. In
  // the second case the repeated blocks leave 50 mm a page, so the 70 mm body splits into 50 and
  // 20. The last case expects five pages, ending at 250 mm.
  const Case cases[] = {
      {"two bodies",
       {60, 140},
       false,
       false,
       "50",
       {{{0, 50}}, {{50, 60}, {60, 100}}, {{100, 150}}, {{150, 200}}}},
      {"short body between repeated blocks",
       {-50, 70, -50},
       true,
       true,
       "150",
       {{{-1, -1}, {50, 100}, {-1, -1}}, {{-1, -1}, {100, 120}, {-1, -1}}}},
      {"nothing repeated",
       {-50, 250, -50},
       false,
       false,
       "150",
       {{{-1, -1}, {50, 150}}, {{150, 300}}, {{-1, -1}}}},
      {"taller than five pages",
       {300},
       false,
       false,
       "50",
       {{{0, 50}}, {{50, 100}}, {{100, 150}}, {{150, 200}}, {{200, 250}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each body's depths start at its top / 5, so depth d lies at 5 d mm on every page.
    auto doc = std::make_unique<krb::Document>();
    double y = 0;
    for (const double h : c.heights) {
      if (h < 0)
        doc->append(header_of(-h));
      else
        doc->append(body_of(h, y / MmPerMetre));
      // Headers are written as negative heights, so the absolute value moves y down. With {-50,
      // 250, -50} the body is created at y = 50, which is depth 10 m.
      y += std::abs(h);
    }
    open(std::move(doc));
    split([&](SplitDlg& dlg) { fill(dlg, c.page_height, c.header, c.footer); });
    // Fatal on a mismatch, because the loop below uses the page number as an index into c.pages.
    ASSERT_EQ(opened, c.pages.size());
    const std::size_t count = frame->center->GetPageCount();
    for (std::size_t p = 0; p < opened; ++p) {
      auto* page =
          dynamic_cast<pane::center::DocumentPage*>(frame->center->GetPage(count - opened + p));
      ASSERT_NE(page, nullptr);
      std::vector<std::pair<double, double>> got;
      for (const krb::Block& b : page->document()) {
        const auto* body = dynamic_cast<const krb::Body*>(&b);
        got.push_back(
            body ? std::pair{body->depth().min * MmPerMetre, body->depth().max * MmPerMetre}
                 : std::pair{-1.0, -1.0});
      }
      ASSERT_EQ(got.size(), c.pages[p].size()) << "page " << p;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, c.pages[p][i].first, 1e-6) << "page " << p << " piece " << i;
        EXPECT_NEAR(got[i].second, c.pages[p][i].second, 1e-6) << "page " << p << " piece " << i;
      }
    }
  }
}

TEST_F(SplitDialogTest, ABlockOfAnotherKindStopsAfterTheEarlierPages)
{
  auto spacer = std::make_unique<krb::EmptyBlock>();
  spacer->set_name(L"Spacer");
  spacer->set_bounds({0, 0, 30, 20});
  // At 50 mm a page the first body fills two pages and leaves 20 mm for a third. The spacer comes
  // next on that page and cannot be cloned, so the third page is not opened, while the two
  // finished ones stay.
  open(sheet(blocks(body_of(120), std::move(spacer), body_of(50))));
  split([](SplitDlg& dlg) { fill(dlg, "50", false, false); });
  EXPECT_EQ(opened, 2u);
  EXPECT_EQ(errors(), (std::vector<wxString>{"Cloning of Spacer is not supported"}));
}

}  // namespace
