#pragma once
// What command tests share: a real main frame with one document page holding the document
// under test, the count of queued document-changed events, the krx form of a document (to
// compare a document before a step with the one Undo gives back) and the text answer of the
// input dialogs.

#include <memory>
#include <string>

#include <wx/textdlg.h>

#include <io/encoding.h>
#include <io/storage.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>

#include "action/current.h"
#include "action/undo.h"
#include "frame_fixture.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace command_test {

// Every stream of the document's krx container but its preview picture, named, in order.
inline std::string krx_form(const krb::Document& document)
{
  krb::fmt::krx::Writer writer;
  writer.document(document);
  std::string form;
  const auto add = [&form](const io::Storage& storage, const std::string& folder,
                           auto& self) -> void {
    for (const auto& stream : storage.streams()) {
      const std::string name = folder + io::Encoding::wide_to_utf8(stream->name());
      if (name == "preview.png") continue;
      form += name + "\n" + std::string(stream->bytes().begin(), stream->bytes().end()) + "\n";
    }
    for (const auto& sub : storage.storages())
      self(*sub, folder + io::Encoding::wide_to_utf8(sub->name()) + "/", self);
  };
  add(writer.storage(), "", add);
  return form;
}

// An answer of the text and number prompts: text typed, then OK.
inline gui_test::ScriptedUiService::DialogAnswer type_text(const wxString& text)
{
  return [text](wxDialog& dialog) {
    dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(text);
    return wxID_OK;
  };
}

// A frame open from the start; counts the queued document-changed events.
class CommandTest : public frame_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    open_frame().Bind(EVT_DOCUMENT_CHANGED, [this](wxCommandEvent& event) {
      ++m_events;
      event.Skip();
    });
  }

  // A page for document, selected; the document laid out as the program opens it.
  pane::center::DocumentPage& open(std::unique_ptr<krb::Document> document)
  {
    document->update();
    return *frame->center->add_document(std::move(document));
  }
  krb::Document& document() { return *action::current_document(); }
  // The document-changed events queued since the last call (pending events are handled first).
  int events()
  {
    gui_test::process_events();
    const int count = m_events;
    m_events = 0;
    return count;
  }

 private:
  int m_events = 0;
};

}  // namespace command_test
