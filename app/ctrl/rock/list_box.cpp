/*
 * Shows the rock catalogue as rows and turns clicks, menu picks and drops into changes to it.
 * update_items walks the groups into m_rows, and create_item gives each glyph of an open group a
 * row whose picture comes from the preview cache. Rows hold references into the catalogue, so
 * commands that may delete glyphs or groups go through run_command, which rebuilds the rows
 * afterwards. A press arms m_drag, on_motion turns it into a drag and on_drop does the move;
 * m_dragging and m_stale put the rebuild off until the drag returns or a paint needs the rows.
 */
#include "ctrl/rock/list_box.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <io/error.h>
#include <krb/fmt/serialize.h>
#include <krb/options/options.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/catalog.h"
#include "action/glyph.h"
#include "action/undo.h"
#include "ctrl/rock/glyph_chooser.h"
#include "data/data_objects.h"
#include "dialog/iface/glyph_editor.h"
#include "dialog/provider.h"
#include "entry_point.h"
#include "error.h"
#include "icons.h"
#include "ui_service.h"

namespace ctrl::rock {

namespace {

// Side of a group row's open/closed toggle, and its distance from the row's right end.
constexpr int ToggleSide = 24;
constexpr int ToggleMargin = 10;
// The preview sizes of "Small icons" and "Large icons", and the largest size that counts as
// small.
constexpr int SmallIcons = 48;
constexpr int LargeIcons = 64;
constexpr int LargestSmall = 50;
// A size from a damaged options file must not ask for a bitmap of gigabytes.
constexpr int LargestPreview = 512;

enum class Kind { fill, hatch, shape, emf, none };

Kind kind_of(const krb::rock::Glyph& glyph)
{
  struct Visitor : krb::rock::ConstVisitor {
    // Stays none when accept calls none of the four overrides; create_item turns that into an
    // error.
    Kind kind = Kind::none;
    void fill(const krb::rock::FillGlyph&) override { kind = Kind::fill; }
    void hatch(const krb::rock::HatchGlyph&) override { kind = Kind::hatch; }
    void emf(const krb::rock::EmfGlyph&) override { kind = Kind::emf; }
    void shape(const krb::rock::ShapeGlyph&) override { kind = Kind::shape; }
  } visitor;
  glyph.accept(visitor);
  return visitor.kind;
}

// The glyph editor's verdict on glyph (a new one) ; the glyph after OK, null otherwise.
std::unique_ptr<krb::rock::Glyph> edited(std::unique_ptr<krb::rock::Glyph> glyph)
{
  // The editor works on the glyph in place, so after any result but wxID_OK the partly edited
  // glyph is freed here with its unique_ptr.
  const int result = dialog::Provider<dialog::GlyphEditor>::make(nullptr, _("Glyph"))->edit(*glyph);
  if (result != wxID_OK) return nullptr;
  return glyph;
}

// The system's drag threshold along one axis; GTK answers its setting, others may not.
int drag_threshold(const wxSystemMetric metric, const wxWindow* window)
{
  // wxWidgets answers -1 for a metric the platform does not know; that and 0 both give 4 pixels,
  // so a slight tremble during a click starts no drag.
  const int threshold = wxSystemSettings::GetMetric(metric, window);
  return threshold > 0 ? threshold : 4;
}

}  // namespace

// ---- PreviewCache ----

wxBitmap PreviewCache::render(const krb::rock::Glyph& glyph, const int side_px)
{
  // A bitmap that could not be made is returned as it is; GlyphItem tests IsOk before it measures
  // or draws the preview.
  wxBitmap bitmap(side_px, side_px);
  if (!bitmap.IsOk()) return bitmap;
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  stretch_glyph(dc, glyph, wxRect(0, 0, side_px, side_px));
  // The bitmap is taken out of the DC before it is handed on, as wxWidgets does not let a bitmap
  // be used freely while a DC holds it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// The reference points into a map node, so it holds until prune erases that entry. GlyphItem keeps
// its own wxBitmap, which is reference counted, and so outlasts the entry.
const wxBitmap& PreviewCache::get(const krb::rock::Glyph& glyph, const int side_px)
{
  // The glyph's text form is its whole content: a glyph drawn before is found again after
  // a rebuild, and an edited one is drawn anew.
  auto [it, added] =
      m_entries.try_emplace(std::make_pair(krb::fmt::Serialize::glyph(glyph), side_px));
  if (added) {
    it->second.bitmap = render(glyph, side_px);
    ++m_renders;
  }
  // Set on a hit as well as on a new entry, or the next prune would drop a preview that a row has
  // just asked for.
  it->second.used = true;
  return it->second.bitmap;
}

// A mark and sweep: unmarked entries go, marked ones lose their mark for the next round. Closing a
// group therefore drops its previews in the same rebuild, since its glyphs were not asked for, and
// opening it again renders them anew.
void PreviewCache::prune()
{
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second.used) {
      // erase returns the next iterator; the loop header does not advance, so no entry is skipped.
      it = m_entries.erase(it);
      continue;
    }
    it->second.used = false;
    ++it;
  }
}

// ---- GroupItem ----

ListBox::GroupItem::GroupItem(ListBox& list, krb::rock::Group& group, const int height)
    : Item(list), toggle_area(0, 0, ToggleSide, ToggleSide), m_group(group), m_height(height)
{
}

void ListBox::GroupItem::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  // The band hides the selection: only glyph rows show it.
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
  dc.DrawRectangle(rect);
  dc.SetBrush(wxBrush(wxColour(192, 240, 193), wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(wxColour(128, 192, 128), 1, wxPENSTYLE_SOLID));
  dc.DrawRoundedRectangle(rect, 10);
  const wxString name(m_group.name());
  // An empty name is measured as "A", so the text height does not depend on what the DC answers
  // for an empty string.
  const int text_h = dc.GetTextExtent(name.empty() ? wxString(wxS("A")) : name).y;
  dc.SetTextForeground(wxColour(0, 0, 192));
  dc.DrawText(name, rect.x + 10, rect.y + rect.height / 2 - text_h / 2);
  dc.SetTextForeground(*wxBLACK);
  // Kept relative to the row, without rect.x and rect.y, because on_left_down gets row
  // coordinates. In a row 300 wide and 40 high it starts at x = 300 - 24 - 10 = 266 and y = (40 -
  // 24) / 2 = 8.
  toggle_area = wxRect(rect.width - ToggleSide - ToggleMargin, (rect.height - ToggleSide) / 2,
                       ToggleSide, ToggleSide);
  const wxBitmap& icon = icons().get(m_group.expanded() ? ICON_ROCK_OPENED : ICON_ROCK_CLOSED);
  if (icon.IsOk())
    dc.DrawBitmap(icon, rect.x + rect.width - ToggleSide - ToggleMargin, rect.y, false);
}

void ListBox::GroupItem::on_left_down(const int x, const int y)
{
  auto& list = static_cast<ListBox&>(m_list);
  if (toggle_area.Contains(x, y)) {
    // m_group refers to the catalogue's group, not to a part of this row, so the argument stays
    // valid while the row goes; no member may be touched after the call.
    list.toggle(m_group);  // deletes this row
    return;
  }
  list.arm_drag(x, y, false, m_group.name());
}

void ListBox::GroupItem::on_double_click(int /*x*/, int /*y*/)
{
  rename();
}

void ListBox::GroupItem::remove()
{
  // The lambda captures the group and not this: the row may be deleted before the command is
  // through, while the reference goes straight to the catalogue.
  krb::rock::Group& group = m_group;
  static_cast<ListBox&>(m_list).run_command([&group] { action::remove_rock_group(group); });
}

void ListBox::GroupItem::rename()
{
  krb::rock::Group& group = m_group;
  static_cast<ListBox&>(m_list).run_command([&group] { action::rename_rock_group(group); });
}

// ---- GlyphItem ----

ListBox::GlyphItem::GlyphItem(ListBox& list, krb::rock::Glyph& glyph, const wxBitmap& preview)
    : Item(list), m_glyph(glyph), m_preview(preview)
{
}

int ListBox::GlyphItem::height() const
{
  // One pixel above and one below the preview: a 48 pixel preview makes a row of 50. Without a
  // usable bitmap only those 2 pixels remain.
  return (m_preview.IsOk() ? m_preview.GetHeight() : 0) + 2;
}

void ListBox::GlyphItem::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  if (m_preview.IsOk()) dc.DrawBitmap(m_preview, rect.x + 1, rect.y + 1, false);
  const int x = rect.x + (m_preview.IsOk() ? m_preview.GetWidth() : 0) + 2;
  // The texts are drawn in the unselected colours whatever the row's state, and the black set
  // afterwards keeps the grey of the code from leaking into later drawing on this DC.
  draw_glyph_texts(dc, m_glyph, x, rect, false);
  dc.SetTextForeground(*wxBLACK);
}

void ListBox::GlyphItem::on_left_down(const int x, const int y)
{
  // The glyph is turned into text at the press, so the drag carries no pointer and does not depend
  // on the glyph or its row living on.
  static_cast<ListBox&>(m_list).arm_drag(x, y, true, krb::fmt::Serialize::glyph(m_glyph));
}

void ListBox::GlyphItem::on_double_click(int /*x*/, int /*y*/)
{
  edit();
}

void ListBox::GlyphItem::remove()
{
  krb::rock::Glyph& glyph = m_glyph;
  static_cast<ListBox&>(m_list).run_command([&glyph] { action::remove_glyph(glyph); });
}

void ListBox::GlyphItem::edit()
{
  krb::rock::Glyph& glyph = m_glyph;
  static_cast<ListBox&>(m_list).run_command(
      [&glyph] { dialog::Provider<dialog::GlyphEditor>::make(nullptr, _("Glyph"))->edit(glyph); });
}

krb::rock::Group* ListBox::GlyphItem::group() const
{
  return m_glyph.group();
}

// ---- ListBox ----

wxBEGIN_EVENT_TABLE(ListBox, VListBox)
  EVT_MENU(wxID_ANY, ListBox::on_menu)
  EVT_UPDATE_UI(wxID_ANY, ListBox::on_update_ui)
  EVT_MOTION(ListBox::on_motion)
  EVT_LEFT_UP(ListBox::on_left_up)
  EVT_PAINT(ListBox::on_paint)
wxEND_EVENT_TABLE()

ListBox::ListBox(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                 const long style)
    : VListBox(parent, id, pos, size, 0, nullptr, style)
{
  build_menus();
  // The composite owns the objects added to it, the drop target owns the composite and the window
  // owns the drop target. The glyph format is the preferred one.
  auto* formats = new wxDataObjectComposite;
  formats->Add(new data::GlyphObject, true);
  formats->Add(new data::RockGroupObject);
  SetDropTarget(new DropTarget(formats, *this));
}

ListBox::~ListBox()
{
  // m_rows belongs to the base class and would otherwise be destroyed after this class's members;
  // the rows refer to this list, so they go while it is still whole.
  m_rows.clear();
}

// Makes a new menu on every call, because AppendSubMenu hands it to its parent menu and a wxMenu
// can hang under only one parent.
wxMenu* ListBox::create_add_menu()
{
  auto* menu = new wxMenu;
  menu->Append(ID_ADD_FILL, _("Add fill"));
  menu->Append(ID_ADD_HATCH, _("Add hatch"));
  menu->Append(ID_ADD_IMAGE, _("Add image"));
  menu->Append(ID_ADD_EMF, _("Add emf"));
  menu->AppendSeparator();
  menu->Append(ID_ADD_GROUP, _("Add group"));
  return menu;
}

void ListBox::build_menus()
{
  m_general_menu = std::make_unique<wxMenu>();
  m_general_menu->Append(ID_IMPORT, _("Import"));
  m_general_menu->Append(ID_ADD_GROUP, _("Add group"));

  m_group_menu = std::make_unique<wxMenu>();
  m_group_menu->AppendSubMenu(create_add_menu(), _("Add"));
  m_group_menu->Append(ID_RENAME, _("Rename"));
  m_group_menu->AppendSeparator();
  m_group_menu->Append(wxID_PASTE, _("Paste"));
  m_group_menu->AppendSeparator();
  m_group_menu->AppendCheckItem(ID_SMALL_ICONS, _("Small icons"));
  m_group_menu->AppendCheckItem(ID_LARGE_ICONS, _("Large icons"));
  m_group_menu->AppendSeparator();
  m_group_menu->Append(wxID_DELETE, _("Delete"));

  m_glyph_menu = std::make_unique<wxMenu>();
  m_glyph_menu->AppendSubMenu(create_add_menu(), _("Add"));
  m_glyph_menu->AppendCheckItem(ID_SHOW_IN_LEGEND, _("Show in legend"));
  m_glyph_menu->Append(wxID_EDIT, _("Edit"));
  m_glyph_menu->AppendSeparator();
  m_glyph_menu->Append(wxID_CUT, _("Cut"));
  m_glyph_menu->Append(wxID_COPY, _("Copy"));
  m_glyph_menu->Append(wxID_PASTE, _("Paste"));
  m_glyph_menu->AppendSeparator();
  m_glyph_menu->AppendCheckItem(ID_SMALL_ICONS, _("Small icons"));
  m_glyph_menu->AppendCheckItem(ID_LARGE_ICONS, _("Large icons"));
  m_glyph_menu->AppendSeparator();
  m_glyph_menu->Append(wxID_DELETE, _("Delete"));
}

int ListBox::icon_size()
{
  // The minimum is taken while the value is still unsigned: 4000000000 becomes 512 here, whereas
  // casting it first could give a negative size.
  return static_cast<int>(std::min<std::uint32_t>(krb::options().gui.icon_size, LargestPreview));
}

std::unique_ptr<ListBox::GlyphItem> ListBox::create_item(krb::rock::Glyph* glyph)
{
  if (!glyph) throw Error(_("Unknown glyph type"));
  const Kind kind = kind_of(*glyph);
  // Checked before the preview is asked for, so a glyph of no known kind leaves no entry in the
  // cache.
  if (kind == Kind::none) throw Error(_("Unknown glyph type"));
  // Scales to the display's density: 64 becomes 128 at 200 %. The lower bound turns an icon size
  // of 0 into 1, as a bitmap needs at least one pixel.
  const int side = std::clamp(FromDIP(icon_size()), 1, FromDIP(LargestPreview));
  const wxBitmap& preview = m_previews.get(*glyph, side);
  switch (kind) {
    case Kind::fill:
      return std::make_unique<FillGlyphItem>(*this, *glyph, preview);
    case Kind::hatch:
      return std::make_unique<HatchGlyphItem>(*this, *glyph, preview);
    case Kind::shape:
      return std::make_unique<ShapeGlyphItem>(*this, *glyph, preview);
    // Only emf gets here, since none has already thrown.
    default:
      return std::make_unique<EmfGlyphItem>(*this, *glyph, preview);
  }
}

void ListBox::update_items()
{
  // The old rows go first, before anything reads the catalogue: what they refer to may be gone
  // already.
  m_rows.clear();
  m_stale = false;
  // A press on a row that is gone starts no drag.
  m_drag = DragCandidate();
  if (rock) {
    // High enough for a line of text with 2 pixels to spare and for the toggle icon: with text 17
    // high and icons of 32 the row gets 32.
    const int group_height = std::max(GetTextExtent(wxS("A")).y + 2, icons().icon_size());
    for (krb::rock::Group& group : *rock) {
      m_rows.push_back(std::make_unique<GroupItem>(*this, group, group_height));
      if (!group.expanded()) continue;
      for (krb::rock::Glyph& glyph : group) m_rows.push_back(create_item(&glyph));
    }
  }
  // Must follow the loop, which marks the previews in use; pruning earlier would throw out those
  // the new rows are about to ask for.
  m_previews.prune();
  VListBox::update_items();
}

// Leaves the rebuild to whichever comes first: the paint that Refresh requests, or the end of the
// drag in start_drag.
void ListBox::rows_stale()
{
  m_stale = true;
  Refresh();
}

void ListBox::run_command(const std::function<void()>& command)
{
  // The rebuild sits in a destructor so that it runs on a normal return and on a throw alike.
  // guarded keeps a failure of the rebuild itself inside, since an exception leaving a destructor
  // during unwinding would end the program.
  struct Rebuild {
    ListBox& list;
    ~Rebuild()
    {
      if (list.m_dragging)
        list.rows_stale();
      else
        guarded([this] { list.update_items(); });
    }
  } rebuild{*this};
  command();
}

void ListBox::toggle(krb::rock::Group& group)
{
  group.set_expanded(!group.expanded());
  update_items();
}

krb::rock::Glyph* ListBox::selected_glyph() const
{
  // dynamic_cast passes null through, so having no selection and having a group row selected both
  // give null.
  auto* row = dynamic_cast<GlyphItem*>(selected_item());
  return row ? &row->glyph() : nullptr;
}

krb::rock::Group* ListBox::selected_group() const
{
  auto* row = dynamic_cast<GroupItem*>(selected_item());
  return row ? &row->group() : nullptr;
}

void ListBox::on_context_menu(VListBox::Item* row)
{
  if (!rock) return;
  wxMenu* menu = m_general_menu.get();
  if (dynamic_cast<GlyphItem*>(row))
    menu = m_glyph_menu.get();
  else if (dynamic_cast<GroupItem*>(row))
    menu = m_group_menu.get();
  // The check marks are set before the menu shows, whoever shows it.
  menu->UpdateUI(GetEventHandler());
  ui_service().popup_menu(*menu, *this, wxDefaultPosition);
}

void ListBox::on_update_ui(wxUpdateUIEvent& event)
{
  guarded([&] {
    const int size = icon_size();
    switch (event.GetId()) {
      case ID_SMALL_ICONS:
        // The two marks exclude each other: a size of 50 ticks "Small icons", 51 ticks "Large
        // icons", even when the option holds neither 48 nor 64.
        event.Check(size <= LargestSmall);
        break;
      case ID_LARGE_ICONS:
        event.Check(size > LargestSmall);
        break;
      case ID_SHOW_IN_LEGEND:
        if (const krb::rock::Glyph* glyph = selected_glyph()) event.Check(glyph->legend());
        break;
      default:
        event.Skip();
    }
  });
}

void ListBox::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    if (!rock) return;
    // Both point into the catalogue and not to rows, and at most one is set, since the selected
    // row is of one kind. They are fetched once, before a command can replace the rows.
    krb::rock::Group* group = selected_group();
    krb::rock::Glyph* glyph = selected_glyph();
    // The adding commands need a row: a group to append to, or a glyph to insert before.
    const auto add = [&](std::unique_ptr<krb::rock::Glyph> (*make)()) {
      if (!group && !glyph) return;
      // make runs inside the command, so its editor is open before add_glyph starts and the rows
      // are rebuilt however the dialog ends.
      run_command([&] { action::add_glyph(make(), group, glyph); });
    };
    switch (event.GetId()) {
      case wxID_EDIT:
        if (auto* row = dynamic_cast<GlyphItem*>(selected_item())) row->edit();
        break;
      case wxID_CUT:
        if (glyph) run_command([&] { action::cut_glyph(*glyph); });
        break;
      case wxID_COPY:
        if (glyph) action::copy_glyph(*glyph);
        break;
      case wxID_PASTE:
        if (group || glyph) run_command([&] { action::paste_glyph(group, glyph); });
        break;
      case wxID_DELETE:
        if (Item* row = selected_item()) row->remove();
        break;
      case ID_ADD_IMAGE:
        add(new_image_glyph);
        break;
      case ID_ADD_FILL:
        add(new_fill_glyph);
        break;
      case ID_ADD_HATCH:
        add(new_hatch_glyph);
        break;
      case ID_ADD_EMF:
        add(new_emf_glyph);
        break;
      case ID_ADD_GROUP:
        run_command([this] { action::add_rock_group(*rock); });
        break;
      case ID_IMPORT:
        run_command([this] { action::import_rocks(*rock); });
        break;
      case ID_RENAME:
        if (auto* row = dynamic_cast<GroupItem*>(selected_item())) row->rename();
        break;
      case ID_SHOW_IN_LEGEND:
        if (glyph)
          run_command([glyph] {
            // Declared before the edit so that it spans it; it ends with the lambda, thus before
            // run_command rebuilds the rows.
            const action::Change change(_("changing glyph"));
            glyph->set_legend(!glyph->legend());
          });
        break;
      case ID_SMALL_ICONS:
        krb::options().gui.icon_size = SmallIcons;
        // No command is needed, as the catalogue stays the same. The side is part of the cache
        // key, so previews are rendered at the new size and those of the old one are pruned.
        update_items();
        break;
      case ID_LARGE_ICONS:
        krb::options().gui.icon_size = LargeIcons;
        update_items();
        break;
      default:
        event.Skip();
    }
  });
}

void ListBox::arm_drag(const int x, const int y, const bool glyph, std::wstring payload)
{
  // x and y are relative to the pressed row, while on_motion compares list coordinates. The
  // selected row is taken as the pressed one: with its top at 100, a press at y = 12 starts at
  // 112.
  const int selected = GetSelection();
  const int top = selected >= 0 ? GetItemRect(selected).y : 0;
  m_drag.armed = true;
  m_drag.glyph = glyph;
  m_drag.start = wxPoint(x, top + y);
  m_drag.payload = std::move(payload);
}

void ListBox::on_motion(wxMouseEvent& event)
{
  event.Skip();
  if (!m_drag.armed) return;
  // The release may have happened outside the window, where on_left_up does not see it; the
  // candidate is dropped at the next motion.
  if (!event.LeftIsDown()) {
    m_drag.armed = false;
    return;
  }
  // Either axis is enough, and the threshold itself does not count: with a threshold of 4, a move
  // of 4 pixels waits and one of 5 starts the drag.
  const wxPoint moved = event.GetPosition() - m_drag.start;
  if (std::abs(moved.x) <= drag_threshold(wxSYS_DRAG_X, this) &&
      std::abs(moved.y) <= drag_threshold(wxSYS_DRAG_Y, this))
    return;
  guarded([this] { start_drag(); });
}

void ListBox::on_left_up(wxMouseEvent& event)
{
  m_drag.armed = false;
  event.Skip();
}

void ListBox::start_drag()
{
  // Taken out of the member first: later motions find nothing armed, and an update_items during
  // the drag, which resets m_drag, cannot touch the payload.
  DragCandidate drag = std::move(m_drag);
  m_drag = DragCandidate();
  std::unique_ptr<data::format::StringDataObject> object;
  if (drag.glyph)
    object = std::make_unique<data::GlyphObject>();
  else
    object = std::make_unique<data::RockGroupObject>();
  object->text = std::move(drag.payload);
  m_dragging = true;
  // Ends the drag state even when the drag throws. m_dragging is cleared before the rebuild, and
  // m_stale tells whether a drop on this list changed something that no paint has caught up with
  // yet.
  struct Ended {
    ListBox& list;
    ~Ended()
    {
      list.m_dragging = false;
      if (list.m_stale) guarded([this] { list.update_items(); });
    }
  } ended{*this};
  // A copy-only drag: the drop, if it lands on a list, does the moving.
  ui_service().drag(*object, this, 0);
}

void ListBox::on_paint(wxPaintEvent& event)
{
  // Rows that may point to what a command deleted are never drawn.
  if (m_stale) guarded([this] { update_items(); });
  // The drawing is left to the base class, which now finds rebuilt rows.
  event.Skip();
}

bool ListBox::on_drag_over(const int x, const int y)
{
  return rock && VListBox::on_drag_over(x, y);
}

// A drop on a glyph row aims before that glyph, one on a group row at the group itself; a drop
// where there is no row does nothing.
void ListBox::on_drop(const int x, const int y, wxDataObject* received)
{
  if (!rock || !received) return;
  auto* row = item_at(x, y, false);
  krb::rock::Group* target_group = nullptr;
  krb::rock::Glyph* target_glyph = nullptr;
  if (auto* group_row = dynamic_cast<GroupItem*>(row)) {
    target_group = &group_row->group();
  } else if (auto* glyph_row = dynamic_cast<GlyphItem*>(row)) {
    target_glyph = &glyph_row->glyph();
    target_group = glyph_row->group();
  }
  if (!target_group) return;

  if (auto* object = dynamic_cast<data::GlyphObject*>(received)) {
    std::unique_ptr<krb::rock::Glyph> glyph;
    try {
      // Builds a new glyph from the text. The move is thus an insertion of this copy and the
      // removal of the catalogue's glyph of that name, and a glyph unknown to this catalogue is
      // simply added.
      glyph = krb::fmt::Unserialize::glyph(object->text);
    } catch (const io::Error&) {
      return;  // not a glyph text of ours
    }
    if (!glyph || glyph->name().empty()) return;
    if (target_glyph && target_glyph->name() == glyph->name()) return;
    krb::rock::Glyph* replaced = rock->find_glyph(glyph->name());
    // The insertion point is taken before the glyph of that name is deleted: when that is
    // the target itself (its name differs in letter case only), the glyph after it.
    const krb::rock::Glyph* before = target_glyph;
    // With Sand, Clay in the group, dropping "sand" on "Sand" makes Clay the insertion point, so
    // the new glyph takes the old one's place. If Sand is last, before becomes null, which stands
    // for the group's end.
    if (replaced && replaced == target_glyph) {
      auto next = std::next(target_group->find_iter(target_glyph));
      before = next == target_group->end() ? nullptr : &*next;
    }
    krb::rock::Rock& catalogue = *rock;
    run_command([&] {
      const action::Change change(_("moving"));
      // Removed before the insertion, so the catalogue does not hold two glyphs of one name; the
      // single change around both makes them one undo step.
      if (replaced) catalogue.remove(*replaced);
      target_group->insert(glyph, before);
    });
    return;
  }
  if (auto* object = dynamic_cast<data::RockGroupObject*>(received)) {
    // The text is only a name, unlike a glyph's, which holds the whole content; a group that this
    // catalogue does not have cannot be moved and is ignored.
    krb::rock::Group* dragged = rock->find_group(object->text);
    // target_group is also set for a drop on a glyph row, so letting a group go over one of its
    // own glyphs counts as dropping it on itself.
    if (!dragged || dragged->name() == target_group->name()) return;
    krb::rock::Rock& catalogue = *rock;
    run_command([&] {
      const action::Change change(_("moving"));
      catalogue.move(*dragged, target_group);
    });
  }
}

// ---- new glyphs ----

std::unique_ptr<krb::rock::Glyph> new_fill_glyph()
{
  return edited(std::make_unique<krb::rock::FillGlyph>(_("Fill").ToStdWstring()));
}

std::unique_ptr<krb::rock::Glyph> new_hatch_glyph()
{
  return edited(std::make_unique<krb::rock::HatchGlyph>(_("Hatch").ToStdWstring()));
}

std::unique_ptr<krb::rock::Glyph> new_image_glyph()
{
  // The "Add image" command makes a ShapeGlyph, so its row will be a ShapeGlyphItem.
  return edited(std::make_unique<krb::rock::ShapeGlyph>(_("Image").ToStdWstring()));
}

std::unique_ptr<krb::rock::Glyph> new_emf_glyph()
{
  return action::open_emf_glyph();
}

}  // namespace ctrl::rock
