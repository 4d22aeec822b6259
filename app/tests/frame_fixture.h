#pragma once
// A test with the program's main frame: fresh options, a frame made and stored in main_form,
// closed and cleared at the end.

#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>

#include <krb/document/document.h>
#include <krb/options/options.h>

#include "ctrl/status_bar.h"
#include "harness/gui_test.h"
#include "main_form.h"
#include "main_frame.h"
#include "main_menu.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace gui_test {

class FrameTest : public GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    krb::options() = krb::Options();
  }
  void TearDown() override
  {
    close_frame();
    GuiTest::TearDown();
  }

  MainForm& open_frame()
  {
    frame = new MainForm;
    // The frame reads the options an earlier test's frame saved: each test's file dialogs
    // start where its own choices left them.
    krb::options().gui.folders = {};
    main_form = frame;
    frame->Show();
    return *frame;
  }
  void close_frame()
  {
    if (!frame) return;
    frame->Destroy();
    process_events();
    frame = nullptr;
    main_form = nullptr;
  }
  // A page for the document, or an empty one named name; the page is selected.
  pane::center::DocumentPage& add_page(const std::wstring& name,
                                       std::unique_ptr<krb::Document> document = nullptr)
  {
    if (!document) document = std::make_unique<krb::Document>();
    document->set_name(name);
    return *frame->center->add_document(std::move(document));
  }
  // The menu's command id as the menu bar dispatches it (errors shown, not thrown).
  void menu(const int id)
  {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->menu_bar->on_menu(event);
  }
  // Whether a field of the status bar shows text.
  bool status_shows(const wxString& text) const
  {
    for (int field = 0; field < frame->status_bar->GetFieldsCount(); ++field)
      if (frame->status_bar->GetStatusText(field) == text) return true;
    return false;
  }
  // The "Error" boxes shown so far.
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

namespace frame_test {
using gui_test::FrameTest;
}  // namespace frame_test
