#pragma once
// A test with a real main frame: pages of the notebook hold the documents that commands work
// on, as in the program.

#include <memory>
#include <string>

#include <krb/document/document.h>
#include <krb/options/options.h>

#include "harness/gui_test.h"
#include "main_form.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace frame_test {

class FrameTest : public gui_test::GuiTest {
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
    main_form = frame;
    frame->Show();
    return *frame;
  }
  void close_frame()
  {
    if (!frame) return;
    frame->Destroy();
    gui_test::process_events();
    frame = nullptr;
    main_form = nullptr;
  }
  // A page for an empty document named name; the page is selected.
  pane::center::DocumentPage& add_page(const std::wstring& name)
  {
    auto document = std::make_unique<krb::Document>();
    document->set_name(name);
    return *frame->center->add_document(std::move(document));
  }

  MainForm* frame = nullptr;
};

}  // namespace frame_test
