#pragma once
// The glyph layout tool bars of the glyph dialogs. The large one sets how a picture glyph is
// laid out over a rock interval (style and count) and the preview width; the small one only
// the preview width.

#include <wx/aui/auibar.h>
#include <wx/menu.h>

namespace editor::glyph {
class GlyphPreview;
}
namespace editor::shape {
class ShapeEditor;
}
namespace krb::rock {
class ImageGlyph;
}

namespace tool {

class LayoutToolbar : public wxAuiToolBar {
 public:
  enum Id {
    ID_MOVE = 5999,
    ID_FILL = 6000,
    ID_CHESS = 6001,
    ID_COUNT = 6002,
    ID_WIDTH = 6003,
    ID_SINGLE = 6004,
    ID_RANDOM = 6005,
    ID_CHESS_FIRST = 6006,  // styles 3 to 8: 6006 to 6011
    ID_CHESS_LAST = 6011,
    ID_COUNT_1 = 6012,  // counts 1 to 4: 6012 to 6015
    ID_COUNT_4 = 6015,
  };

  LayoutToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);
  ~LayoutToolbar() override;

  // Neither is owned; each may be null. The shape editor shows the same preview width.
  void set_preview(editor::glyph::GlyphPreview* preview, editor::shape::ShapeEditor* shape_editor);
  // The pictures of the style tools follow style; a previewed picture glyph takes it.
  void set_style(int style);
  void ask_preview_width();

 private:
  krb::rock::ImageGlyph* glyph() const;
  // The pictures of tools 5999 and 6001 for style; style 1 changes none.
  void show_style(int style);
  void popup(wxMenu& menu);
  void on_command(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);
  void run_command(int id);

  wxMenu m_move_menu;
  wxMenu m_chess_menu;
  wxMenu m_distance_menu;
  wxMenu m_column_menu;
  editor::glyph::GlyphPreview* m_preview = nullptr;
  editor::shape::ShapeEditor* m_shape_editor = nullptr;

  wxDECLARE_EVENT_TABLE();
};

class LayoutToolbarSmall : public wxAuiToolBar {
 public:
  enum Id { ID_WIDTH = 5999 };

  LayoutToolbarSmall(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style);
  ~LayoutToolbarSmall() override;

  void set_preview(editor::glyph::GlyphPreview* preview);

 private:
  void on_command(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);

  editor::glyph::GlyphPreview* m_preview = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// The preview width entered over the current one; the current one when the answer is not a
// finite number (an infinite width leaves the preview's zoom undefined).
double ask_preview_width(double width);

}  // namespace tool
