/*
 * Builds a bar with a caption and three tools above an optional client window, and the scrolling
 * stack of such bars. The template class creates the controls and binds their events to virtual
 * handlers, which is how a caption click reaches Foldbar and show_client. A change of client or of
 * its visibility ends in relayout. The stack puts its wheel handler on a bar and its descendants
 * at the moment the bar is added, so the bar's controls should exist by then.
 */
#include "ctrl/foldbar.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>

#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "res/resources.h"

namespace ctrl {

namespace {

int g_decodes = 0;

// One tool picture, decoded on first use and kept until the program ends.
class ToolPicture {
 public:
  explicit ToolPicture(const char* name)
  {
    const res::Resource bytes = res::find(name);
    m_stream = std::make_unique<wxMemoryInputStream>(bytes.data, bytes.size);
    // Needs the toolkit's PNG image handler to be registered before the first bar is created;
    // without it the load fails and there is no picture to convert.
    m_image.LoadFile(*m_stream, wxBITMAP_TYPE_PNG);
    m_bitmap = wxBitmap(m_image);
    ++g_decodes;
  }
  const wxBitmap& bitmap() const { return m_bitmap; }

 private:
  std::unique_ptr<wxMemoryInputStream> m_stream;
  wxImage m_image;
  wxBitmap m_bitmap;
};

const wxBitmap& picture_up()
{
  // The local static decodes at the first call, and later bars share the bitmap. Three such
  // functions, one per tool, bring the decode count to 3 with the first bar.
  static const ToolPicture picture("FOLDBAR_UP");
  return picture.bitmap();
}

const wxBitmap& picture_down()
{
  static const ToolPicture picture("FOLDBAR_DOWN");
  return picture.bitmap();
}

const wxBitmap& picture_delete()
{
  static const ToolPicture picture("FOLDBAR_DELETE");
  return picture.bitmap();
}

}  // namespace

wxColour fold_caption_colour()
{
#ifdef __WXGTK__
  return wxColour(128, 128, 128);
#else
  return wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
#endif
}

int fold_picture_decodes()
{
  return g_decodes;
}

FoldBarTemplate::FoldBarTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  SetBackgroundColour(fold_caption_colour());
  m_sizer = new wxBoxSizer(wxVERTICAL);
  auto* header = new wxBoxSizer(wxHORIZONTAL);

  m_caption_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  m_caption_panel->SetBackgroundColour(fold_caption_colour());
  auto* caption_sizer = new wxBoxSizer(wxHORIZONTAL);
  m_caption =
      new wxStaticText(m_caption_panel, wxID_ANY, _("Select"), wxDefaultPosition, wxDefaultSize, 0);
  m_caption->Wrap(-1);
  m_caption->SetFont(wxFont(wxFontInfo(11)
                                .Family(wxFONTFAMILY_SWISS)
                                .Style(wxFONTSTYLE_NORMAL)
                                .Weight(wxFONTWEIGHT_BOLD)
                                .Underlined(false)
                                .FaceName(wxS("Arial"))));
  m_caption->SetForegroundColour(wxColour(255, 255, 255));
  caption_sizer->Add(m_caption, 1, wxEXPAND | wxALL, 5);
  m_caption_panel->SetSizer(caption_sizer);
  m_caption_panel->Layout();
  caption_sizer->Fit(m_caption_panel);
  header->Add(m_caption_panel, 1, wxEXPAND | wxALL, 5);

  m_toolbar =
      new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  m_tool_up = m_toolbar->AddTool(wxID_UP, _("Move up"), picture_up(), wxNullBitmap, wxITEM_NORMAL,
                                 _("Move up"), wxEmptyString, nullptr);
  m_tool_down = m_toolbar->AddTool(wxID_DOWN, _("Move down"), picture_down(), wxNullBitmap,
                                   wxITEM_NORMAL, _("Move down"), wxEmptyString, nullptr);
  m_tool_delete = m_toolbar->AddTool(wxID_DELETE, _("Delete"), picture_delete(), wxNullBitmap,
                                     wxITEM_NORMAL, _("Delete"), wxEmptyString, nullptr);
  // The toolbar works out its size and item places here, so this follows the last AddTool and
  // precedes the sizer's Fit.
  m_toolbar->Realize();
  header->Add(m_toolbar, 0, wxALL, 5);
  m_sizer->Add(header, 1, wxEXPAND);

  SetSizer(m_sizer);
  Layout();
  m_sizer->Fit(this);

  bind_events(true);
}

FoldBarTemplate::~FoldBarTemplate()
{
  // The base destructor destroys the child controls later, so the pointers bind_events uses are
  // still valid here.
  bind_events(false);
}

void FoldBarTemplate::bind_events(bool bind)
{
  // Unbind finds a binding only by the same type, handler, object and id, so both directions share
  // one set of arguments. The handlers are virtual, so a derived override is the one called.
  const auto connect = [this, bind](wxEvtHandler* source, const auto& type, auto handler, int id) {
    if (bind)
      source->Bind(type, handler, this, id);
    else
      source->Unbind(type, handler, this, id);
  };
  // Mouse events don't travel to a parent window, so the label needs its own bindings beside the
  // panel it covers.
  for (wxWindow* source :
       {static_cast<wxWindow*>(m_caption_panel), static_cast<wxWindow*>(m_caption)}) {
    // The first press of a double click arrives as an ordinary left press too, so it toggles the
    // client before on_rename runs.
    connect(source, wxEVT_LEFT_DCLICK, &FoldBarTemplate::on_rename, wxID_ANY);
    connect(source, wxEVT_LEFT_DOWN, &FoldBarTemplate::on_caption_click, wxID_ANY);
    connect(source, wxEVT_RIGHT_DOWN, &FoldBarTemplate::on_caption_click, wxID_ANY);
  }
  connect(this, wxEVT_MENU, &FoldBarTemplate::on_move_up, m_tool_up->GetId());
  connect(this, wxEVT_MENU, &FoldBarTemplate::on_move_down, m_tool_down->GetId());
  connect(this, wxEVT_MENU, &FoldBarTemplate::on_remove, m_tool_delete->GetId());
}

Foldbar::Foldbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style)
    : FoldBarTemplate(parent, id, pos, size, style, wxEmptyString)
{
}

void Foldbar::SetLabel(const wxString& text)
{
  m_caption->SetLabel(text);
}

wxString Foldbar::GetLabel() const
{
  return m_caption->GetLabel();
}

void Foldbar::set_client(wxWindow* window)
{
  if (m_client) {
    m_sizer->Detach(m_client);
    m_client->Destroy();
  }
  m_client = window;
  if (window) {
    m_sizer->Add(window, 0, wxEXPAND | wxALL, 5);
    window->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  }
  relayout();
}

void Foldbar::show_client(bool show)
{
  if (!m_client || m_client->IsShown() == show) return;
  m_client->Show(show);
  relayout();
}

void Foldbar::fold()
{
  show_client(false);
}

void Foldbar::relayout()
{
  // A hidden client takes no room in the sizer, so after a toggle the bar's needed height changes
  // and the parent's scroll range has to follow.
  Layout();
  if (wxWindow* parent = GetParent()) parent->FitInside();
}

void Foldbar::set_color(const wxColour& colour)
{
  SetBackgroundColour(colour);
  m_caption_panel->SetBackgroundColour(colour);
  if (m_client) m_client->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void Foldbar::on_caption_click(wxMouseEvent& event)
{
  if (m_client) show_client(!m_client->IsShown());
  event.Skip();
}

Foldbars::Foldbars(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long)
    : wxScrolledWindow(parent, id, pos, size, wxVSCROLL | wxALWAYS_SHOW_SB)
{
  m_sizer = new wxBoxSizer(wxVERTICAL);
  SetScrollRate(15, 15);
  SetSizer(m_sizer);
  // GTK's overlay scroll bars show only while the pointer is near them: a pane cut at the
  // bottom would not show that it scrolls.
  if (GTK_IS_SCROLLED_WINDOW(GetHandle()))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(GetHandle()), FALSE);
  Bind(wxEVT_MOUSEWHEEL, &Foldbars::on_wheel, this);
}

void Foldbars::add(Foldbar* bar)
{
  m_sizer->Add(bar, 0, wxEXPAND | wxALL, 1);
  m_bars.push_back(bar);
  take_wheel(*bar);
}

void Foldbars::take_wheel(wxWindow& window)
{
  window.Bind(wxEVT_MOUSEWHEEL, &Foldbars::on_wheel, this);
  for (wxWindow* child : window.GetChildren()) take_wheel(*child);
}

void Foldbars::on_wheel(wxMouseEvent& event)
{
  // The delta check also guards the division below against zero.
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) {
    event.Skip();
    return;
  }
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  const int lines = event.GetWheelRotation() / event.GetWheelDelta() * event.GetLinesPerAction();
  Scroll(x, std::max(0, y - lines));
}

void Foldbars::clear()
{
  // Clear(true) destroys the bar windows as well as their sizer items, so the pointers in m_bars
  // must be dropped in the same call.
  m_sizer->Clear(true);
  m_bars.clear();
}

}  // namespace ctrl
