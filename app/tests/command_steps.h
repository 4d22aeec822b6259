#pragma once
// A command test that keeps the page it shows and checks the steps a command left on it.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "command_test.h"

namespace command_test {

class StepsTest : public CommandTest {
 protected:
  // Shows document on a new page and gives its live document; no event counted yet.
  krb::Document& show(std::unique_ptr<krb::Document> document)
  {
    page = &open(std::move(document));
    events();
    return page->document();
  }
  unsigned steps() const { return page->history().undo_count(); }
  // Exactly one step, named name, with one event.
  void expect_one_step(const wchar_t* name)
  {
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(action::undo_name(), name);
    EXPECT_EQ(events(), 1);
  }
  // No step, no event, and the document as it was.
  void expect_nothing(const std::string& before)
  {
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(events(), 0);
    EXPECT_EQ(krx_form(page->document()), before);
  }

  pane::center::DocumentPage* page = nullptr;
};

}  // namespace command_test
