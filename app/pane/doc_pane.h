#pragma once
// The side pane "Structure": the block tree of the current document.

#include <wx/panel.h>

namespace krb {
class Document;
}

namespace pane {

class DocPane : public wxPanel {
 public:
  DocPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Binds the pane to the document (not owned; null: none).
  void set_document(krb::Document* document);
  krb::Document* document() const { return m_document; }

 private:
  krb::Document* m_document = nullptr;
};

}  // namespace pane
