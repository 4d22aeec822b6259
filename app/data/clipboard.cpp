#include "data/clipboard.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// Takes what the clipboard gives in the formats a caller's object accepts, as raw bytes, and
// hands them to that object afterwards.
class Receiver : public wxDataObject {
 public:
  void expect(const wxDataObject& object)
  {
    m_formats.assign(object.GetFormatCount(Set), wxDataFormat());
    object.GetAllFormats(m_formats.data(), Set);
    m_bytes.clear();
  }

  // Gives the caller's object what arrived, in the formats' order; false when nothing did.
  bool hand_over(wxDataObject& object) const
  {
    bool given = false;
    for (const wxDataFormat& format : m_formats) {
      const std::vector<char>* bytes = find(format);
      if (bytes) given = object.SetData(format, bytes->size(), bytes->data()) || given;
    }
    return given;
  }

  wxDataFormat GetPreferredFormat(Direction) const override
  {
    return m_formats.empty() ? wxDataFormat() : m_formats.front();
  }
  size_t GetFormatCount(Direction) const override { return m_formats.size(); }
  void GetAllFormats(wxDataFormat* formats, Direction) const override
  {
    std::copy(m_formats.begin(), m_formats.end(), formats);
  }
  size_t GetDataSize(const wxDataFormat& format) const override
  {
    const std::vector<char>* bytes = find(format);
    return bytes ? bytes->size() : 0;
  }
  bool GetDataHere(const wxDataFormat& format, void* buffer) const override
  {
    const std::vector<char>* bytes = find(format);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), static_cast<char*>(buffer));
    return true;
  }
  bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override
  {
    const char* begin = static_cast<const char*>(buffer);
    std::vector<char> bytes(begin, begin + length);
    if (auto* kept = const_cast<std::vector<char>*>(find(format)))
      *kept = std::move(bytes);
    else
      m_bytes.emplace_back(format, std::move(bytes));
    return true;
  }

 private:
  const std::vector<char>* find(const wxDataFormat& format) const
  {
    for (const auto& [known, kept] : m_bytes)
      if (known == format) return &kept;
    return nullptr;
  }

  std::vector<wxDataFormat> m_formats;
  std::vector<std::pair<wxDataFormat, std::vector<char>>> m_bytes;
};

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
  // wxGTK keeps the address of the object it fills after GetData returns, and a request cut
  // short (another program taking the clipboard ends the wait) is answered later, into that
  // address: so it never gets the caller's object, only the receiver that lives as long as
  // the program, whose bytes are handed over here.
  static Receiver* const receiver = new Receiver;
  receiver->expect(object);
  // wxGTK asserts on a selection of 0 bytes (an empty private payload) and reports it as
  // not got; that is no fault of the program, so no assert box for it.
  const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
  const bool got = wxTheClipboard->GetData(*receiver) && receiver->hand_over(object);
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
