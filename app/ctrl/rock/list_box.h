#pragma once
// The rock glyph library of the "Rocks" pane: one row per group of the catalogue and, under
// an open group, one row per glyph with its preview, name and code. Its menus, keys, double
// clicks and drops edit the catalogue through the glyph and catalogue commands, each in one
// undo step; opening a group and the preview size are no document changes.
//
// Rows point into the catalogue. The owner hands the catalogue over again after every
// document change; besides, the list rebuilds its rows itself after each of its own commands
// and before it paints after a change it made, so no row outlives what it points to.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <wx/bitmap.h>

#include "ctrl/vlistbox.h"

class wxMenu;
class wxUpdateUIEvent;

namespace krb::rock {
class Glyph;
class Group;
class Rock;
class FillGlyph;
class HatchGlyph;
class ShapeGlyph;
class EmfGlyph;
}  // namespace krb::rock

namespace ctrl::rock {

// Menu ids of the list.
enum {
  ID_ADD_IMAGE = 7000,
  ID_ADD_FILL = 7001,
  ID_ADD_HATCH = 7002,
  ID_ADD_EMF = 7003,
  ID_ADD_GROUP = 7004,
  ID_IMPORT = 7005,
  ID_RENAME = 7006,
  ID_SHOW_IN_LEGEND = 7007,
  ID_SMALL_ICONS = 7008,
  ID_LARGE_ICONS = 7009,
};

// Rendered glyph previews, one per glyph content and size: a glyph whose text form is
// unchanged is not drawn again. Entries not used by the last rebuild are dropped by prune.
class PreviewCache {
 public:
  // The preview of glyph, side_px pixels square, white under the glyph stretched over it.
  const wxBitmap& get(const krb::rock::Glyph& glyph, int side_px);
  // Keeps only the entries asked for since the previous prune.
  void prune();
  // How many previews were rendered so far (for tests and benchmarks).
  std::size_t renders() const { return m_renders; }
  std::size_t size() const { return m_entries.size(); }

  // The preview of glyph drawn anew.
  static wxBitmap render(const krb::rock::Glyph& glyph, int side_px);

 private:
  struct Entry {
    wxBitmap bitmap;
    bool used = false;
  };
  // (glyph text, side) -> preview
  std::map<std::pair<std::wstring, int>, Entry> m_entries;
  std::size_t m_renders = 0;
};

class ListBox : public VListBox {
 public:
  // A group: its name on a rounded band, and the open/closed toggle at its right end.
  class GroupItem : public VListBox::Item {
   public:
    GroupItem(ListBox& list, krb::rock::Group& group, int height);
    int height() const override { return m_height; }
    void draw(wxDC& dc, const wxRect& rect, bool selected) override;
    // In the toggle area: opens or closes the group; elsewhere: may start dragging it.
    void on_left_down(int x, int y) override;
    void on_double_click(int x, int y) override;
    void remove() override;
    // Asks for a new name ("renaming").
    void rename();
    krb::rock::Group& group() const { return m_group; }
    // Relative to the row's top left corner; placed by every draw.
    wxRect toggle_area;

   private:
    krb::rock::Group& m_group;
    int m_height;
  };

  // A glyph: its preview, name and code. The kinds differ only in their editor.
  class GlyphItem : public VListBox::Item {
   public:
    GlyphItem(ListBox& list, krb::rock::Glyph& glyph, const wxBitmap& preview);
    int height() const override;
    void draw(wxDC& dc, const wxRect& rect, bool selected) override;
    // May start dragging the glyph.
    void on_left_down(int x, int y) override;
    void on_double_click(int x, int y) override;
    void remove() override;
    // Runs the glyph's editor; each Apply or OK is its own undo step.
    virtual void edit();
    krb::rock::Glyph& glyph() const { return m_glyph; }
    krb::rock::Group* group() const;
    const wxBitmap& preview() const { return m_preview; }

   private:
    krb::rock::Glyph& m_glyph;
    wxBitmap m_preview;  // shares the cache's pixels
  };
  class FillGlyphItem : public GlyphItem {
    using GlyphItem::GlyphItem;
  };
  class HatchGlyphItem : public GlyphItem {
    using GlyphItem::GlyphItem;
  };
  class ShapeGlyphItem : public GlyphItem {
    using GlyphItem::GlyphItem;
  };
  class EmfGlyphItem : public GlyphItem {
    using GlyphItem::GlyphItem;
  };

  // No catalogue, no rows.
  ListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = 0);
  ~ListBox() override;

  // The shown catalogue (not owned; null: none). The owner writes it, then calls update_items.
  krb::rock::Rock* rock = nullptr;

  // Rebuilds every row from rock (a closed group shows only its own row), then repaints.
  // A glyph of no known kind raises Error "Unknown glyph type".
  void update_items() override;
  void on_context_menu(VListBox::Item* row) override;
  // Without a catalogue nothing is accepted.
  bool on_drag_over(int x, int y) override;
  void on_drop(int x, int y, wxDataObject* received) override;

  // The glyph of the selected row when it is a glyph row, else null.
  krb::rock::Glyph* selected_glyph() const;
  // The group of the selected row when it is a group row, else null.
  krb::rock::Group* selected_group() const;

  // The row of glyph's kind. A null glyph or another kind raises Error "Unknown glyph type".
  std::unique_ptr<GlyphItem> create_item(krb::rock::Glyph* glyph);

  // The preview size in pixels at 96 dpi: the options' icon size, at most 512.
  static int icon_size();
  PreviewCache& previews() { return m_previews; }

  // Runs a menu command as the menus do (errors shown, never thrown).
  void on_menu(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);

  // A press on a row made it a drag candidate: the drag starts once the pointer has moved
  // beyond the system's drag threshold with the left button held. payload is the text of a
  // "kerrin2_glyph" (glyph) or "kerrin2_rockgroup" (group) object.
  void arm_drag(int x, int y, bool glyph, std::wstring payload);
  // Flips the group's open flag and rebuilds the rows (no undo step). The calling row is
  // deleted by then.
  void toggle(krb::rock::Group& group);
  // Runs command (which may delete what rows point to), then rebuilds the rows, also when it
  // throws (the error passes on); during a drag the rebuild waits for the drag to return and
  // the rows are not painted before it. The calling row, if any, is deleted by then.
  void run_command(const std::function<void()>& command);

 private:
  void build_menus();
  wxMenu* create_add_menu();
  void on_motion(wxMouseEvent& event);
  void on_left_up(wxMouseEvent& event);
  void on_paint(wxPaintEvent& event);
  void start_drag();
  // Rows are rebuilt before the next paint, once no drag runs.
  void rows_stale();

  std::unique_ptr<wxMenu> m_general_menu;
  std::unique_ptr<wxMenu> m_group_menu;
  std::unique_ptr<wxMenu> m_glyph_menu;
  PreviewCache m_previews;

  struct DragCandidate {
    bool armed = false;
    bool glyph = false;
    wxPoint start;
    std::wstring payload;
  };
  DragCandidate m_drag;
  bool m_dragging = false;
  bool m_stale = false;

  wxDECLARE_EVENT_TABLE();
};

// New glyphs of the "Add" commands, named with the translated default name and edited in
// their editor: the glyph after OK, null after Cancel.
std::unique_ptr<krb::rock::Glyph> new_fill_glyph();
std::unique_ptr<krb::rock::Glyph> new_hatch_glyph();
std::unique_ptr<krb::rock::Glyph> new_image_glyph();
// A glyph read from an EMF file the user picks; null on Cancel.
std::unique_ptr<krb::rock::Glyph> new_emf_glyph();

}  // namespace ctrl::rock
