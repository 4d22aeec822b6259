#pragma once
// What the four glyph editors hold alike: the name row and the foot's line of their generated
// forms, the glyph they edit and, for those that edit a working copy, that copy.

#include <wx/dialog.h>

class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace dialog::rock {

// The part of a glyph editor's generated form that every editor has.
class GlyphForm : public wxDialog {
 public:
  using wxDialog::wxDialog;

  wxTextCtrl* name_field() const { return m_name; }
  wxTextCtrl* code_field() const { return m_code; }

 protected:
  wxStaticText* m_name_label = nullptr;
  wxTextCtrl* m_name = nullptr;
  wxStaticText* m_code_label = nullptr;
  wxTextCtrl* m_code = nullptr;
  wxStaticLine* m_line = nullptr;
};

// An editor over its generated form (a GlyphForm) of the glyph it edits.
template <class Form, class Glyph>
class GlyphDialog : public Form {
 protected:
  // glyph is not owned and must outlive the dialog.
  GlyphDialog(Glyph* glyph, const wxString& title) : Form(nullptr, wxID_ANY, title), m_glyph(glyph)
  {
  }

  Glyph* m_glyph;
};

// An editor that edits a working copy of the glyph and writes it into the glyph on apply.
template <class Form, class Glyph>
class GlyphCopyDialog : public GlyphDialog<Form, Glyph> {
 public:
  const Glyph& working_copy() const { return m_copy; }
  Glyph& working_copy() { return m_copy; }

 protected:
  GlyphCopyDialog(Glyph* glyph, const wxString& title)
      : GlyphDialog<Form, Glyph>(glyph, title), m_copy(*glyph)
  {
  }

  Glyph m_copy;
};

}  // namespace dialog::rock
