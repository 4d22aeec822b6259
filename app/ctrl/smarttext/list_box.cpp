/*
 * Turns mouse, key and drop input into edits of a vector of template lines, and shows each line as
 * a row of words and highlighted fields. A row's Layout cuts its line into tokens and places them
 * in row coordinates; drawing and hit tests both use those rectangles. Edits made here change
 * lines first and then call update_items, which destroys and recreates the row objects and queues
 * the change event. A row's handler must therefore not use its own members once that rebuild has
 * run.
 */
#include "ctrl/smarttext/list_box.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <krb/range/text_range.h>

#include "data/clipboard.h"
#include "dialog/input.h"

namespace ctrl::smarttext {

wxDEFINE_EVENT(EVT_SMARTTEXT_CHANGED, wxCommandEvent);

namespace {

constexpr int AppenderHeight = 24;
// Longer dropped texts are refused: no template line is that long, and laying out megabytes
// of words would stall the program.
constexpr std::size_t MaxDroppedText = 100000;

}  // namespace

// ---- Layout ----

void Layout::set_text(const std::wstring& line)
{
  tokens.clear();
  if (line.empty()) return;
  krb::SmartTextParser parser(line);
  while (parser.next()) tokens.push_back(Token{parser.token(), parser.field(), wxRect()});
  measure();
}

void Layout::measure()
{
  wxBitmap bitmap(1, 1);
  wxMemoryDC dc(bitmap);
  dc.SetFont(font);
  int x = 0;
  int y = 0;
  for (Token& token : tokens) {
    const wxSize size = dc.GetTextExtent(token.text);
    // With width 100 and tokens 60, 30 and 20 wide and 15 high, the first two land at x 0 and 60;
    // 90 + 20 exceeds 100, so the third goes to (0, 15) and x becomes 20. A token that ends
    // exactly at width stays on its line.
    if (x + size.x > width) {
      y += size.y;
      token.rect = wxRect(0, y, size.x, size.y);
      x = size.x;
    } else {
      token.rect = wxRect(x, y, size.x, size.y);
      x += size.x;
    }
  }
}

const Token* Layout::hit_test(const wxPoint& point) const
{
  for (const Token& token : tokens)
    if (token.rect.Contains(point)) return &token;
  return nullptr;
}

void Layout::draw(wxDC& dc, const wxPoint& origin) const
{
  for (const Token& token : tokens) {
    const wxPoint at = origin + token.rect.GetTopLeft();
    if (token.field) {
      dc.SetBrush(wxBrush(wxColour(255, 0, 0), wxBRUSHSTYLE_SOLID));
      dc.DrawRectangle(wxRect(at, token.rect.GetSize()));
      // Both branches set the text colour, since the DC keeps the one used for the previous token.
      dc.SetTextForeground(wxColour(255, 255, 255));
    } else {
      dc.SetTextForeground(wxColour(0, 0, 0));
    }
    dc.DrawText(token.text, at);
  }
}

// Reverses set_text: field tokens are stored without braces, so they are put back here for the
// line to parse into fields again.
std::wstring Layout::join() const
{
  std::wstring line;
  for (const Token& token : tokens) {
    if (token.field)
      line += krb::SmartTextParser::OpenBracket + token.text + krb::SmartTextParser::CloseBracket;
    else
      line += token.text;
  }
  return line;
}

int Layout::height() const
{
  int bottom = 0;
  for (const Token& token : tokens) bottom = std::max(bottom, token.rect.y + token.rect.height - 1);
  return bottom;
}

// ---- ListBox ----

wxBEGIN_EVENT_TABLE(ListBox, VListBox)
  EVT_SIZE(ListBox::on_size)
wxEND_EVENT_TABLE()

ListBox::ListBox(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                 int /*n*/, const wxString /*choices*/[], long /*style*/)
    : VListBox(parent, id, pos, size, 0, nullptr, 0)
{
  SetDropTarget(new DropTarget(new wxTextDataObject, *this));
  // lines is still empty here, so the new list starts with just the Append row.
  update_items();
}

void ListBox::update_items()
{
  // Frees every row, possibly including the one whose handler led here; pointers and references to
  // rows are dead from this point.
  m_rows.clear();
  for (unsigned i = 0; i < lines.size(); ++i) m_rows.push_back(std::make_unique<Text>(*this, i));
  m_rows.push_back(std::make_unique<Appender>(*this));
  VListBox::update_items();
  // Queued, not processed at once, so the owner's handler runs after the row handler that caused
  // the rebuild has returned.
  GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_SMARTTEXT_CHANGED, GetId()));
}

void ListBox::remove_line(const std::wstring& text)
{
  const auto found = std::find(lines.begin(), lines.end(), text);
  if (found != lines.end()) lines.erase(found);
}

void ListBox::on_drop(const int x, const int y, wxDataObject* received)
{
  const auto* data = dynamic_cast<const wxTextDataObject*>(received);
  if (!data) return;
  const std::wstring text = data->GetText().ToStdWstring();
  if (text.empty() || text.size() > MaxDroppedText) return;
  if (const auto* row = dynamic_cast<const Text*>(item_at(x, y, false))) {
    // The index is read before the removal. With lines A, B, C, dropping C on A takes index 0,
    // leaves A, B and inserts to give C, A, B. Dropping a line on an equal one returns early,
    // without a rebuild or an event.
    const unsigned index = row->index();
    if (lines.at(index) == text) return;
    remove_line(text);
    lines.insert(lines.begin() + std::min<std::size_t>(index, lines.size()), text);
  } else {
    remove_line(text);
    lines.push_back(text);
  }
  update_items();
}

void ListBox::on_size(wxSizeEvent& /*event*/)
{
  rewrap_rows<Text>();
}

// ---- ListBox::Text ----

ListBox::Text::Text(ListBox& list, const unsigned index) : Item(list), m_owner(list), m_index(index)
{
  // Width and font must be set before set_text, which measures the tokens straight away.
  m_layout.width = list.GetClientSize().x;
  m_layout.font = list.GetFont();
  m_layout.set_text(list.lines.at(index));
}

void ListBox::Text::draw(wxDC& dc, const wxRect& rect, const bool selected)
{
  const wxColour base =
      wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
  dc.GradientFillLinear(rect, base, base.ChangeLightness(90), wxSOUTH);
  m_layout.draw(dc, rect.GetTopLeft());
}

void ListBox::Text::on_left_down(const int x, const int y)
{
  const Token* token = m_layout.hit_test(wxPoint(x, y));
  if (!token || !token->field) {
    // The drag may end in a drop on this list, which rebuilds it: nothing of this row is
    // touched once it has started.
    const std::wstring line = m_owner.lines.at(m_index);
    data::drag_text(line, &m_owner);
    return;
  }
  smarttext::Layout edited = m_layout;
  // The token's position in m_layout also holds in the copy, so the answer replaces the same field
  // there while this row's own layout stays unchanged.
  const std::size_t at = static_cast<std::size_t>(token - m_layout.tokens.data());
  edited.tokens[at].text = dialog::ask_text(token->text, _("Enter text"));
  set_text(edited.join());
}

void ListBox::Text::on_double_click(int /*x*/, int /*y*/)
{
  const std::wstring line = m_owner.lines.at(m_index);
  const std::wstring answer = dialog::ask_text(line, _("Enter text"));
  // An empty or unchanged answer leaves the list alone: no rebuild and no event.
  if (!answer.empty() && answer != line) set_text(answer);
}

void ListBox::Text::remove()
{
  // The list is reached through a local reference because update_items deletes this row, and
  // m_owner with it.
  ListBox& list = m_owner;
  list.lines.erase(list.lines.begin() + m_index);
  list.update_items();
}

void ListBox::Text::set_text(const std::wstring& line)
{
  ListBox& list = m_owner;
  list.lines.at(m_index) = line;
  list.update_items();
}

void ListBox::Text::set_width(const int width)
{
  m_layout.width = width;
  // The tokens keep their text and are only placed again; the row's height may change, so the list
  // has to measure its rows afterwards, as rewrap_rows does.
  m_layout.measure();
}

// ---- ListBox::Appender ----

int ListBox::Appender::height() const
{
  return AppenderHeight;
}

void ListBox::Appender::draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
  const wxColour colour(192, 220, 192);
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(rect);
  const wxString label = _("Append");
  const int w = dc.GetTextExtent(label).x;
  dc.DrawText(label, rect.x + rect.width / 2 - w / 2, rect.y + 1);
}

void ListBox::Appender::on_left_down(int /*x*/, int /*y*/)
{
  const std::wstring answer = dialog::ask_text(std::wstring(), _("Enter text"));
  if (answer.empty()) return;
  ListBox& list = m_owner;
  list.lines.push_back(answer);
  list.update_items();
}

}  // namespace ctrl::smarttext
