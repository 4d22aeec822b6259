/*
 * Shows a text catalogue as one flat list of rows and lets the user edit it by mouse, dialog and
 * drag and drop. A group gives a header row, a row for each text and an appender row; one more
 * appender for new groups ends the list. Rows hold indices into the catalogue, so update_items
 * builds them all anew when it changes. That destroys the row whose handler is running, which is
 * why the handlers copy what they need into locals and touch no member afterwards.
 */
#include "ctrl/catalog/list_box.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <gx/gui/graphics_dc.h>

#include "data/clipboard.h"
#include "dialog/input.h"
#include "ui_service.h"

namespace ctrl::catalog {

namespace {

// Heights in pixels of the rows that do not wrap; a text row works out its own.
constexpr int GroupHeight = 32;
constexpr int TextAppenderHeight = 24;
constexpr int GroupAppenderHeight = 32;
// Pixels of the row that a text does not wrap into.
constexpr int TextMargin = 10;
// Longer dropped texts are refused: no catalogue text is that long, and laying out megabytes
// would stall the program.
constexpr std::size_t MaxDroppedText = 100000;

// The outline of the tab shapes, shared by every row of every catalogue list.
const wxPen& outline_pen()
{
  // Made on the first call, when the toolkit is already running, and not during static
  // initialisation.
  static const wxPen pen(wxColour(0, 0, 0), 2, wxPENSTYLE_SOLID);
  return pen;
}

wxColour window_colour()
{
  return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

// Fills the row with the window colour (pen included).
void fill_row(wxDC& dc, const wxRect& rect)
{
  // DrawRectangle outlines with the current pen, so a pen left from another row would frame this
  // one.
  dc.SetPen(wxPen(window_colour(), 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(window_colour(), wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(rect);
}

// An appender row: the window colour, a green-grey tab shape and a centred label.
void draw_appender(wxDC& dc, const wxWindow& list, const wxRect& rect, const wxRect& shape,
                   const double radius, const wxString& label)
{
  dc.SetFont(list.GetFont());
  // Comes before the shape's brush and pen are chosen, because fill_row replaces both.
  fill_row(dc, rect);
  dc.SetBrush(wxBrush(wxColour(192, 200, 192), wxBRUSHSTYLE_SOLID));
  dc.SetPen(outline_pen());
  dc.DrawRoundedRectangle(shape, radius);
  dc.SetTextForeground(wxColour(0, 0, 0));
  dc.DrawLabel(label, rect, wxALIGN_CENTRE);
}

// Moves text (or adds it) to the end of the group: the first equal text of every group goes.
void move_to_end(ListBox& list, const unsigned group, const std::wstring& text)
{
  list.change_texts([&](krb::TextCatalog& edited) {
    // Removal comes first: after the push the new entry itself could be the first equal text and
    // be taken out. In a group of "a", "b", moving "a" gives "b", "a".
    edited.remove_text(text);
    edited.at(group).texts.push_back(text);
  });
}

// The callers take an empty answer as nothing to do, so a text or name cannot be blanked this way.
std::wstring ask_text(const std::wstring& text)
{
  return dialog::ask_text(text, _("Enter text"));
}

}  // namespace

// A format of its own keeps a dragged group apart from plain text, so that on_drop can tell a
// group's name from a text of the same wording.
GroupDataObject::GroupDataObject() : StringDataObject(wxDataFormat(wxS("kerrin2_textgroup"))) {}

// ---- ListBox ----

wxBEGIN_EVENT_TABLE(ListBox, VListBox)
  EVT_SIZE(ListBox::on_size)
wxEND_EVENT_TABLE()

ListBox::ListBox(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                 int /*n*/, const wxString /*choices*/[], long /*style*/)
    : VListBox(parent, id, pos, size, 0, nullptr, 0)
{
  // The list accepts both kinds of drag: plain text, which is the preferred format, and a group of
  // this program.
  auto* data = new wxDataObjectComposite;
  data->Add(new wxTextDataObject, true);
  data->Add(new GroupDataObject);
  SetDropTarget(new DropTarget(data, *this));
  update_items();
}

ListBox::~ListBox()
{
  // Rows refer to the list, so they go while its members are still alive.
  m_rows.clear();
}

// A group with n texts takes n + 2 rows, and the group appender adds one: groups of 3 and 0 texts
// make 5 + 2 + 1 = 8 rows. The old row objects are gone on return, so a row's method may call this
// only as its last step.
void ListBox::update_items()
{
  m_rows.clear();
  for (unsigned g = 0; g < catalog.size(); ++g) {
    m_rows.push_back(std::make_unique<Group>(*this, g));
    for (unsigned i = 0; i < catalog[g].texts.size(); ++i)
      m_rows.push_back(std::make_unique<Text>(*this, g, i));
    m_rows.push_back(std::make_unique<TextAppender>(*this, g));
  }
  // The only row of an empty catalogue, so a first group can be added.
  m_rows.push_back(std::make_unique<GroupAppender>(*this));
  VListBox::update_items();
}

void ListBox::on_drop(const int x, const int y, wxDataObject* received)
{
  Item* row = item_at(x, y, false);
  if (const auto* group = dynamic_cast<const GroupDataObject*>(received))
    drop_group(group->text, row);
  else if (const auto* text = dynamic_cast<const wxTextDataObject*>(received))
    drop_text(text->GetText().ToStdWstring(), row);
}

// The row decides the place: a text row gives the dropped text its own position, while a header or
// text appender sends it to the end of the group. On the group appender or below the rows nothing
// happens.
void ListBox::drop_text(const std::wstring& text, Item* row)
{
  if (text.empty() || text.size() > MaxDroppedText || !row) return;
  if (auto* target = dynamic_cast<Text*>(row))
    target->drop_text(text);
  else if (auto* group = dynamic_cast<Group*>(row))
    group->drop_text(text);
  else if (auto* appender = dynamic_cast<TextAppender*>(row))
    appender->append_text(text);
}

void ListBox::drop_group(const std::wstring& name, Item* row)
{
  if (const auto* group = dynamic_cast<const Group*>(row))
    move_group(name, catalog.at(group->group()).name);
}

void ListBox::move_group(const std::wstring& name, const std::wstring& before)
{
  if (name == before) return;
  const auto moved = catalog.find(name);
  // Both names are looked up before anything is erased, so an unknown one leaves the catalogue as
  // it was.
  if (moved == catalog.end() || catalog.find(before) == catalog.end()) return;
  // Copied out first, as the erase ends the life of the element the iterator points to.
  krb::TextGroup taken = *moved;
  catalog.erase(moved);
  catalog.insert(catalog.find(before), std::move(taken));
  update_items();
}

void ListBox::on_size(wxSizeEvent& /*event*/)
{
  // Text rows alone depend on the list's width, through their line breaks and so their heights.
  rewrap_rows<Text>();
}

// ---- ListBox::Group ----

int ListBox::Group::height() const
{
  return GroupHeight;
}

void ListBox::Group::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  dc.SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  fill_row(dc, rect);
  // The current group's header is slightly lighter than the others.
  const int grey = m_owner.current_group == m_group ? 140 : 128;
  dc.SetBrush(wxBrush(wxColour(grey, grey, grey), wxBRUSHSTYLE_SOLID));
  dc.SetPen(outline_pen());
  // Only the upper corners fall inside the row: a tab that opens downward.
  dc.DrawRoundedRectangle(rect.x + 5, rect.y + 5, rect.width - 11, rect.height + 7, 8);
  dc.SetTextForeground(wxColour(255, 255, 255));
  dc.DrawLabel(m_owner.catalog.at(m_group).name, rect, wxALIGN_CENTRE);
}

void ListBox::Group::on_left_down(int /*x*/, int /*y*/)
{
  GroupDataObject data;
  data.text = m_owner.catalog.at(m_group).name;
  // A drop on this list rebuilds it during the drag: nothing of this row is touched after.
  ui_service().drag(data, &m_owner, wxDrag_CopyOnly);
}

void ListBox::Group::on_click(int /*x*/, int /*y*/)
{
  // The whole list is rebuilt to show the new current group, this row included, so update_items
  // comes last.
  ListBox& list = m_owner;
  list.current_group = m_group;
  list.update_items();
}

void ListBox::Group::on_double_click(int /*x*/, int /*y*/)
{
  // Nothing after the modal dialog reads the row's members.
  ListBox& list = m_owner;
  const unsigned group = m_group;
  const std::wstring name = list.catalog.at(group).name;
  const std::wstring answer = ask_text(name);
  if (answer.empty() || answer == name) return;
  list.catalog.at(group).name = answer;
  list.update_items();
}

void ListBox::Group::remove()
{
  ListBox& list = m_owner;
  const unsigned group = m_group;
  // A group takes all its texts with it, so it asks first; a single text is removed without a
  // question.
  if (!dialog::confirm_delete(list.catalog.at(group).name)) return;
  list.change_texts([&](krb::TextCatalog& edited) { edited.erase(edited.begin() + group); });
}

void ListBox::Group::drop_text(const std::wstring& text)
{
  move_to_end(m_owner, m_group, text);
}

// ---- ListBox::Text ----

ListBox::Text::Text(ListBox& list, const unsigned group, const unsigned text)
    : Item(list), m_owner(list), m_group(group), m_text(text), m_transform(gx::Point2{0, 0})
{
  m_formated.text = list.catalog.at(group).texts.at(text);
  m_formated.font = gx::Font();
  m_formated.font.name = L"Arial";
  m_formated.font.size = 12.0;
  m_formated.font.color = gx::Color::BLACK;
  m_formated.font.charset = 204;
  m_formated.width = -1;
  m_formated.update();
  // set_width divides by this scale, so it has to be set before the first wrap to the list's
  // present width.
  m_transform.ppm = gx::gui::get_screen_ppm();
  set_width(list.GetClientSize().x);
}

int ListBox::Text::height() const
{
  // Scales the laid-out height to pixels, drops the fraction and adds 4, of which draw leaves 2
  // above the text. With size.y 10.3, ppm.y 4 and zoom 1: 41.2 becomes 41, and the row 45.
  return static_cast<int>(m_formated.size.y * m_transform.ppm.y * m_transform.zoom) + 4;
}

void ListBox::Text::set_width(const int p)
{
  // From pixels to the text's own units: p = 210 with ppm.x 4 and zoom 1 gives (210 - 10) / 4 =
  // 50. An unchanged width returns below without a new layout.
  const double w = (p - TextMargin) / (m_transform.ppm.x * m_transform.zoom);
  if (w == m_formated.width) return;
  m_formated.width = w;
  m_formated.update();
}

void ListBox::Text::draw(wxDC& dc, const wxRect& rect, const bool selected)
{
  const int x = rect.x;
  const int y = rect.y;
  const int w = rect.width;
  const int h = rect.height;
  const wxColour base =
      selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : window_colour();
  const wxColour dark = base.ChangeLightness(90);
  dc.SetPen(wxPen(window_colour(), 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(window_colour(), wxBRUSHSTYLE_SOLID));
  // The strips beside the tab keep the window colour, so a selection colours the tab's inside
  // only.
  dc.DrawRectangle(x, y, 5, h - 1);
  dc.DrawRectangle(x + w - 7, y, 6, h - 1);
  dc.GradientFillLinear(wxRect(x + 5, y, w - 12, h - 1), base, dark, wxSOUTH);
  dc.SetPen(outline_pen());
  // These sides stand at the same x as the edges of the header's and appender's shapes (x + 5 and
  // x + w - 7), so the rows of a group join into one tab.
  dc.DrawLine(x + 5, y, x + 5, y + h - 1);
  dc.DrawLine(x + w - 7, y, x + w - 7, y + h - 1);

  auto* cr = static_cast<cairo_t*>(dc.GetHandle());
  // Without a cairo context the row keeps its background and shows no text.
  if (!cr) return;
  // On GTK the DC's cairo context already carries the DC's own origin, so the row's
  // position needs no device offset taken off.
  gx::gui::GraphicsDC graphics(cr, m_transform, false);
  const double scale_x = m_transform.ppm.x * m_transform.zoom;
  const double scale_y = m_transform.ppm.y * m_transform.zoom;
  // The position is given in the text's units: for a row at x = 0, y = 40 and a scale of 4 it is
  // (6 / 4, 42 / 4) = (1.5, 10.5).
  gx::gui::Render::text(graphics, m_formated, gx::Point2{(x + 6) / scale_x, (y + 2) / scale_y});
}

// The drag removes nothing by itself; a drop on this list becomes a move because the receiving row
// takes out the equal text before it inserts.
void ListBox::Text::on_left_down(int /*x*/, int /*y*/)
{
  // A drop on this list rebuilds it during the drag: nothing of this row is touched after.
  const std::wstring text = m_owner.catalog.at(m_group).texts.at(m_text);
  data::drag_text(text, &m_owner);
}

void ListBox::Text::on_double_click(int /*x*/, int /*y*/)
{
  ListBox& list = m_owner;
  const unsigned group = m_group;
  const unsigned index = m_text;
  const std::wstring text = list.catalog.at(group).texts.at(index);
  const std::wstring answer = ask_text(text);
  if (answer.empty() || answer == text) return;
  // Replaced in place: unlike a drop, an edit does not look for equal texts elsewhere.
  list.change_texts([&](krb::TextCatalog& edited) { edited.at(group).texts.at(index) = answer; });
}

void ListBox::Text::remove()
{
  const unsigned group = m_group;
  const unsigned index = m_text;
  m_owner.change_texts([&](krb::TextCatalog& edited) {
    auto& texts = edited.at(group).texts;
    texts.erase(texts.begin() + index);
  });
}

// The text ends up at the index the target had before the removal. In "a", "b", "c", dropping "c"
// on "a" gives "c", "a", "b"; dropping "a" on "c" removes "a" first, and index 2 is then the end:
// "b", "c", "a".
void ListBox::Text::drop_text(const std::wstring& text)
{
  const unsigned group = m_group;
  const unsigned index = m_text;
  // Dropped on itself or on an equal text: no change is made, and equal texts in other groups stay
  // too.
  if (m_owner.catalog.at(group).texts.at(index) == text) return;
  m_owner.change_texts([&](krb::TextCatalog& edited) {
    edited.remove_text(text);
    auto& texts = edited.at(group).texts;
    texts.insert(texts.begin() + std::min<std::size_t>(index, texts.size()), text);
  });
}

// ---- ListBox::TextAppender ----

int ListBox::TextAppender::height() const
{
  return TextAppenderHeight;
}

void ListBox::TextAppender::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  // Only the lower corners fall inside the row: it closes the group's tab.
  draw_appender(dc, m_owner, rect, wxRect(rect.x + 5, rect.y - 5, rect.width - 11, rect.height + 4),
                8, _("Append text"));
}

// A typed text takes the same way as a dropped one, so a text that is already in the catalogue
// moves here.
void ListBox::TextAppender::on_left_down(int /*x*/, int /*y*/)
{
  const std::wstring answer = ask_text(std::wstring());
  if (!answer.empty()) append_text(answer);
}

void ListBox::TextAppender::append_text(const std::wstring& text)
{
  move_to_end(m_owner, m_group, text);
}

// ---- ListBox::GroupAppender ----

int ListBox::GroupAppender::height() const
{
  return GroupAppenderHeight;
}

void ListBox::GroupAppender::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  // Here the whole shape lies inside the row: 21 of its 32 pixels, starting 5 down, with all four
  // corners rounded.
  draw_appender(dc, m_owner, rect,
                wxRect(rect.x + 5, rect.y + 5, rect.width - 11, rect.height - 11), 5,
                _("Append group"));
}

void ListBox::GroupAppender::on_left_down(int /*x*/, int /*y*/)
{
  const std::wstring answer = ask_text(std::wstring());
  if (answer.empty()) return;
  ListBox& list = m_owner;
  krb::TextGroup group;
  group.name = answer;
  // The new group has no texts yet; the rebuild gives it a header and a text appender just above
  // the new last row.
  list.catalog.push_back(std::move(group));
  list.update_items();
}

}  // namespace ctrl::catalog
