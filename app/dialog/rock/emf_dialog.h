#pragma once
// "Emf image": name, code, picture and layout of a metafile glyph. Import reads an EMF file
// into a working copy and Export writes the copy's bytes unchanged; the layout tool bar edits
// the copy's layout, which the preview shows. Apply and OK write the copy into the glyph, each
// in its own "changing glyph" step.

#include <krb/rock/glyph.h>

#include "dialog/rock/glyph_dialog.h"

class wxButton;
class wxPanel;

namespace editor::glyph {
class GlyphPreview;
}
namespace tool {
class LayoutToolbar;
}

namespace dialog::rock {

// The generated form; Import reaches on_import, Export on_export, the others on_button.
class EmfDialogTemplate : public GlyphForm {
 public:
  EmfDialogTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(558, 397),
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

 protected:
  virtual void on_import(wxCommandEvent& event) = 0;
  virtual void on_export(wxCommandEvent& event) = 0;
  virtual void on_button(wxCommandEvent& event) = 0;

  wxPanel* m_filler = nullptr;
  wxButton* m_import = nullptr;
  wxButton* m_export = nullptr;
  tool::LayoutToolbar* m_layout_bar = nullptr;
  editor::glyph::GlyphPreview* m_preview = nullptr;
};

class EmfDialog : public GlyphCopyDialog<EmfDialogTemplate, krb::rock::EmfGlyph> {
 public:
  // glyph is not owned and must outlive the dialog.
  explicit EmfDialog(krb::rock::EmfGlyph* glyph);
  ~EmfDialog() override;

  // Writes the working copy, with the typed name and code, into the glyph in one undo step,
  // then renames the uses of its previous name. A refused name throws before anything is
  // written.
  void apply();
  // The picture of the EMF file at path into the working copy. A file that cannot be read or
  // holds no metafile that can be played throws io::Error, and the copy stays as it was.
  void import_file(const std::wstring& path);
  // The working copy's bytes, exactly (an empty file without a picture); io::Error when the
  // file cannot be written.
  void export_file(const std::wstring& path) const;

  wxButton* import_button() const { return m_import; }
  wxButton* export_button() const { return m_export; }
  tool::LayoutToolbar* layout_bar() const { return m_layout_bar; }
  editor::glyph::GlyphPreview* preview() const { return m_preview; }

 protected:
  void on_import(wxCommandEvent& event) override;
  void on_export(wxCommandEvent& event) override;
  void on_button(wxCommandEvent& event) override;
};

}  // namespace dialog::rock
