#pragma once
// "Image glyph": name, code, vector picture and layout of a picture glyph. The picture is
// drawn in an embedded shape editor with its shape, pen, brush and font tool bars; the layout
// tool bar edits a working copy that the preview shows. Apply and OK write name, code, layout
// and picture into the glyph, each in its own "Changing glyph" step.

#include <krb/rock/glyph.h>

#include "dialog/rock/glyph_dialog.h"

namespace editor::glyph {
class GlyphPreview;
}
namespace editor::shape {
class ShapeEditor;
}
namespace tool {
class BrushToolbar;
class FontToolbarSmall;
class LayoutToolbar;
class PenToolbar;
class ShapeToolbar;
}  // namespace tool

namespace dialog::rock {

// The generated form; Help, OK, Cancel and Apply reach on_button.
class ImageDialogTemplate : public GlyphForm {
 public:
  ImageDialogTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

 protected:
  virtual void on_button(wxCommandEvent& event) = 0;

  tool::ShapeToolbar* m_shape_bar = nullptr;
  tool::PenToolbar* m_pen_bar = nullptr;
  tool::BrushToolbar* m_brush_bar = nullptr;
  tool::FontToolbarSmall* m_font_bar = nullptr;
  editor::shape::ShapeEditor* m_editor = nullptr;
  tool::LayoutToolbar* m_layout_bar = nullptr;
  editor::glyph::GlyphPreview* m_preview = nullptr;
};

class ImageDialog : public GlyphCopyDialog<ImageDialogTemplate, krb::rock::ShapeGlyph> {
 public:
  // glyph is not owned and must outlive the dialog; it may be in no group yet (a new glyph).
  explicit ImageDialog(krb::rock::ShapeGlyph* glyph);
  ~ImageDialog() override;

  // Writes name, code, the copy's layout (a count limited to 1 to 4) and the editor's picture
  // into the glyph in one undo step, then renames the uses of its previous name. A refused
  // name throws before anything is written.
  void apply();
  // The layout tool bar on the preview, sharing its width with the shape editor, and the
  // shape tool bar on the editor.
  void bind_layout();

  editor::shape::ShapeEditor* shape_editor() const { return m_editor; }
  editor::glyph::GlyphPreview* preview() const { return m_preview; }
  tool::ShapeToolbar* shape_bar() const { return m_shape_bar; }
  tool::PenToolbar* pen_bar() const { return m_pen_bar; }
  tool::BrushToolbar* brush_bar() const { return m_brush_bar; }
  tool::FontToolbarSmall* font_bar() const { return m_font_bar; }
  tool::LayoutToolbar* layout_bar() const { return m_layout_bar; }

 protected:
  void on_button(wxCommandEvent& event) override;

 private:
  // The picture changed: the copy takes it and the preview shows it.
  void on_shape_changed(wxCommandEvent& event);
  // The editor's handler or mode changed: the pen, brush and font tool bars follow it.
  void on_handler_changed(wxCommandEvent& event);
};

}  // namespace dialog::rock
