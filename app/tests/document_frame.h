#pragma once
// A main frame with document pages for the document commands' tests: the commands run on
// documents held by real pages of the notebook, and the menu's dispatch reaches them.

#include <memory>
#include <string>

#include <wx/event.h>

#include <krb/document/document.h>
#include <krb/options/options.h>

#include "harness/gui_test.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace gui_test {

class DocumentFrameTest : public GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    krb::options() = krb::Options();
    frame = new MainForm;
    main_form = frame;
    frame->Show();
  }
  void TearDown() override
  {
    frame->Destroy();
    process_events();
    main_form = nullptr;
    GuiTest::TearDown();
  }

  // A new selected page holding document.
  pane::center::DocumentPage& add_page(std::unique_ptr<krb::Document> document)
  {
    return *frame->center->add_document(std::move(document));
  }
  // The menu's command id as the menu bar dispatches it (errors shown, not thrown).
  void menu(const int id)
  {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->menu_bar->on_menu(event);
  }
  // The errors shown so far.
  std::vector<wxString> errors() const
  {
    std::vector<wxString> texts;
    for (const auto& s : ui.shown())
      if (s.kind == "error") texts.push_back(s.message);
    return texts;
  }

  MainForm* frame = nullptr;
};

}  // namespace gui_test
