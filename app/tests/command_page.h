#pragma once
// A main window holding one document page, for tests of commands: the commands work on the
// page's live document, record their steps in its history and queue their events on the
// window, as in the program.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include <io/storage.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/options/options.h>

#include "action/undo.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace command_test {

// Every stream of the krx form of the document's tree and catalogue (the preview left out),
// named and in order, so two documents compare by their text.
inline void append_streams(const io::Storage& storage, std::string& text)
{
  for (const auto& stream : storage.streams()) {
    text += std::string(stream->name().begin(), stream->name().end()) + ":\n";
    text.append(stream->bytes().begin(), stream->bytes().end());
  }
  for (const auto& sub : storage.storages()) append_streams(*sub, text);
}

inline std::string document_xml(const krb::Document& doc)
{
  krb::fmt::krx::Writer writer;
  pugi::xml_document tree;
  writer.tree(tree.append_child("b"), doc);
  writer.rocks(doc.rock());
  std::string text;
  append_streams(writer.storage(), text);
  return text;
}

class CommandTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    krb::options() = krb::Options();
    frame = new MainForm;
    main_form = frame;
    frame->Show();
    frame->Bind(EVT_DOCUMENT_CHANGED, [this](wxCommandEvent& event) {
      ++changed;
      event.Skip();
    });
  }
  void TearDown() override
  {
    frame->Destroy();
    gui_test::process_events();
    main_form = nullptr;
    GuiTest::TearDown();
  }

  // Puts document on a new, selected page, laid out as a shown document is, and gives the
  // page's live document.
  krb::Document& open(std::unique_ptr<krb::Document> document)
  {
    document->update();
    page = frame->center->add_document(std::move(document));
    gui_test::process_events();
    changed = 0;
    return page->document();
  }
  // The events queued so far, handled.
  int events()
  {
    gui_test::process_events();
    return changed;
  }
  unsigned steps() const { return page->history().undo_count(); }

  MainForm* frame = nullptr;
  pane::center::DocumentPage* page = nullptr;
  int changed = 0;
};

}  // namespace command_test
