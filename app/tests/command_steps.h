#pragma once
// A command test that keeps the page it shows and checks the steps a command left on it,
// with helpers that build and search its documents.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "command_test.h"

namespace command_test {

template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

// Every block of kind T (const T for a const document) among the children of the
// document's sections, in order.
template <class T, class Doc>
std::vector<T*> tracks(Doc& doc)
{
  std::vector<T*> found;
  for (auto& section : doc)
    for (auto& block : section)
      if (auto* track = dynamic_cast<T*>(&block)) found.push_back(track);
  return found;
}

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
