#pragma once
// A main frame with document pages for the document commands' tests: the commands run on
// documents held by real pages of the notebook, and the menu's dispatch reaches them.

#include <memory>

#include <krb/document/document.h>

#include "frame_fixture.h"

namespace gui_test {

class DocumentFrameTest : public FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    open_frame();
  }

  using FrameTest::add_page;
  // A new selected page holding document.
  pane::center::DocumentPage& add_page(std::unique_ptr<krb::Document> document)
  {
    return *frame->center->add_document(std::move(document));
  }
};

}  // namespace gui_test
