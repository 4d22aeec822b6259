#include "data/clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dnd.h>
#include <wx/module.h>

#include "ui_service.h"

namespace data {

namespace {

// Opens the clipboard for one operation and closes it on every path.
class OpenClipboard {
 public:
  OpenClipboard() : m_open(wxTheClipboard->Open()) {}
  ~OpenClipboard()
  {
    if (m_open) wxTheClipboard->Close();
  }
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;

  explicit operator bool() const { return m_open; }

 private:
  bool m_open;
};

// Flushes the clipboard when the toolkit shuts down, before the clipboard itself goes.
class ClipboardFlushModule : public wxModule {
 public:
  ClipboardFlushModule() { AddDependency("wxClipboardModule"); }
  bool OnInit() override { return true; }
  void OnExit() override { wxTheClipboard->Flush(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(ClipboardFlushModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ClipboardFlushModule, wxModule);

}  // namespace

bool set_clipboard(wxDataObject* object)
{
  OpenClipboard clipboard;
  if (!clipboard) {
    delete object;
    return false;
  }
  return wxTheClipboard->SetData(object);
}

bool get_clipboard(wxDataObject& object)
{
  OpenClipboard clipboard;
  if (!clipboard) return false;
  // wxGTK asserts on a selection of 0 bytes (an empty private payload) and reports it as
  // not got; that is no fault of the program, so no assert box for it.
  const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
  const bool got = wxTheClipboard->GetData(object);
  wxSetAssertHandler(handler);
  return got;
}

bool clipboard_supports(const wxDataFormat& format)
{
  OpenClipboard clipboard;
  return clipboard && wxTheClipboard->IsSupported(format);
}

void copy_text(const std::wstring& text)
{
  set_clipboard(new wxTextDataObject(text));
}

std::wstring paste_text()
{
  wxTextDataObject object;
  return get_clipboard(object) ? object.GetText().ToStdWstring() : std::wstring();
}

void drag_text(const std::wstring& text, wxWindow* source)
{
  wxTextDataObject object(text);
  ui_service().drag(object, source, wxDrag_CopyOnly);
}

}  // namespace data
