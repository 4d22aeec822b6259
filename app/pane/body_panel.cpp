/*
 * Edits a body's scale, depth range and logarithm base in a small panel. A change in a field makes
 * its handler read and mark the text, then either refuse the typing or apply the value together
 * with a function that puts the old one back. refresh goes the other way, from the body to the
 * fields, and holds m_refreshing meanwhile so that the text events it causes do not change the
 * body. A field's red background is also state: it tells refresh that a refused depth must stay.
 * The fold bar at the end hosts the panel and refreshes it with the block's name.
 */
#include "pane/body_panel.h"

#include <cmath>

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/scopeguard.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <krb/block/body.h>

#include "action/undo.h"
#include "entry_point.h"
#include "ui_service.h"

namespace pane {

namespace {

// Scales and log bases closer than this are the same.
constexpr double SameScale = 0.001;

// The text without one trailing decimal separator, so "12." reads while it is being typed.
std::wstring without_separator(std::wstring text)
{
  if (io::Str::ends_with(text, L'.') || io::Str::ends_with(text, L',')) text.pop_back();
  return text;
}

// The number in text; false for no number and for infinities and NaN, which no scale or
// depth can be.
bool read_number(const std::wstring& text, double& value)
{
  // value may already hold an infinity or NaN when this returns false, so callers must go by the
  // result.
  return io::Str::is_double(text, &value) && std::isfinite(value);
}

// A refused field turns red; its tool tip says why when a reason is given.
void mark(wxWindow& field, const bool valid, const wxString& reason = wxString())
{
  // is_refused reads this colour back, so the red here and the red there must stay the same.
  field.SetBackgroundColour(valid ? *wxWHITE : *wxRED);
  if (reason.empty())
    field.UnsetToolTip();
  else
    field.SetToolTip(reason);
  field.Refresh();
}

bool is_refused(const wxWindow& field)
{
  return field.GetBackgroundColour() == *wxRED;
}

// A 24 x 24 ruler: a pale strip with ticks along its lower edge, transparent around it.
wxImage draw_ruler()
{
  constexpr int Size = 24;
  wxImage image(Size, Size);
  // SetAlpha below needs the alpha channel to exist.
  image.InitAlpha();
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const bool inside = y >= 6 && y <= 17 && x >= 1 && x <= 22;
      const bool edge = inside && (y == 6 || y == 17 || x == 1 || x == 22);
      // Ticks stand at x = 4, 7, 10, 13, 16 and 19. Those at 7, 13 and 19, where x % 6 is 1, are
      // the long ones and start at y = 11; the others start at 13.
      const bool tick = inside && x > 1 && x < 22 && x % 3 == 1 && y >= (x % 6 == 1 ? 11 : 13);
      if (edge || tick)
        image.SetRGB(x, y, 60, 60, 60);
      else
        image.SetRGB(x, y, 250, 230, 150);
      image.SetAlpha(x, y, inside ? 255 : 0);
    }
  }
  return image;
}

}  // namespace

// --- Layout ------------------------------------------------------------------------------

BodyPanelTemplate::BodyPanelTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  // The column of the fields takes the extra width; the labels keep theirs.
  grid->AddGrowableCol(1);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  grid->Add(new wxStaticText(this, wxID_ANY, _("Scale")), 0, wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  scale_combo = new wxComboBox(this, wxID_ANY, wxString());
  row->Add(scale_combo, 1, wxEXPAND | wxALL, 5);
  log_button = new wxBitmapButton(this, wxID_ANY, ruler_bitmap(), wxDefaultPosition, wxDefaultSize,
                                  wxBU_AUTODRAW);
  log_button->SetBitmapPosition(wxLEFT);
  row->Add(log_button, 0, wxALL, 5);
  grid->Add(row, 1, wxEXPAND, 5);

  grid->Add(new wxStaticText(this, wxID_ANY, _("Min depth")), 0, wxALL, 5);
  min_depth_text = new wxTextCtrl(this, wxID_ANY, wxString());
  grid->Add(min_depth_text, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_ANY, _("Max depth")), 0, wxALL, 5);
  max_depth_text = new wxTextCtrl(this, wxID_ANY, wxString());
  grid->Add(max_depth_text, 0, wxEXPAND | wxALL, 5);

  SetSizer(grid);
  Layout();
  grid->Fit(this);
  bind_events(true);
}

BodyPanelTemplate::~BodyPanelTemplate()
{
  bind_events(false);
}

void BodyPanelTemplate::bind_events(const bool bind)
{
  // One function serves both directions, so that each Bind is matched by an Unbind with the same
  // event type, handler and object, which Unbind needs to find it.
  const auto apply = [bind, this](wxWindow* source, const auto& type, auto handler) {
    if (bind)
      source->Bind(type, handler, this);
    else
      source->Unbind(type, handler, this);
  };
  // A preset picked from the list and typed text go the same way. If one pick raises both events,
  // the second finds the scale already set and changes nothing.
  apply(scale_combo, wxEVT_COMBOBOX, &BodyPanelTemplate::scale_changed);
  apply(scale_combo, wxEVT_TEXT, &BodyPanelTemplate::scale_changed);
  apply(log_button, wxEVT_BUTTON, &BodyPanelTemplate::log_clicked);
  apply(min_depth_text, wxEVT_TEXT, &BodyPanelTemplate::range_changed);
  apply(max_depth_text, wxEVT_TEXT, &BodyPanelTemplate::range_changed);
}

const wxBitmap& BodyPanelTemplate::ruler_bitmap()
{
  // Drawn on the first call and not at program start, since a bitmap needs the toolkit running;
  // later panels share it.
  static const wxBitmap bitmap(draw_ruler());
  return bitmap;
}

// --- The panel ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(BodyPanel, BodyPanelTemplate)
  EVT_MENU(wxID_ANY, BodyPanel::on_menu)
wxEND_EVENT_TABLE()

BodyPanel::BodyPanel(wxWindow* parent, krb::Body* body_)
    : BodyPanelTemplate(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL,
                        wxString()),
      body(body_),
      m_scale_typing(*scale_combo),
      m_min_typing(*min_depth_text),
      m_max_typing(*max_depth_text)
{
  log_menu.AppendCheckItem(ID_LINEAR_DEPTH, _("Linear depth"), wxString());
  log_menu.AppendCheckItem(ID_LOG2_DEPTH, _("Logarithmic depth base 2"), wxString());
  log_menu.AppendCheckItem(ID_LOG10_DEPTH, _("Logarithmic depth base 10"), wxString());
  for (const wchar_t* preset : {L"20", L"50", L"100", L"200", L"500", L"1000"})
    scale_combo->Append(preset);
  refresh();
}

double BodyPanel::read_scale(wxComboBox* combo)
{
  const std::wstring text = combo->GetValue().ToStdWstring();
  double value = gx::NaN;
  // Empty text and a scale below 1, such as 0.5, are refused and give NaN, while "100." reads as
  // 100. Reading also repaints the field, so each call updates its mark.
  const bool valid = !text.empty() && read_number(without_separator(text), value) && value >= 1;
  mark(*combo, valid);
  return valid ? value : gx::NaN;
}

double BodyPanel::read_depth(wxTextCtrl* text, const double fallback, const double bound,
                             const wxString& below, bool* refused)
{
  // Empty text is accepted and gives NaN. A number not below bound gives itself, and a NaN bound
  // turns that test off. Everything else turns the field red and gives fallback. refused is only
  // ever set, not cleared, so the caller must start it at false.
  const std::wstring content = text->GetValue().ToStdWstring();
  if (content.empty()) {
    mark(*text, true);
    return gx::NaN;
  }
  double value = gx::NaN;
  if (!read_number(without_separator(content), value)) {
    mark(*text, false);
  } else if (!std::isnan(bound) && value < bound) {
    mark(*text, false, below);
  } else {
    mark(*text, true);
    return value;
  }
  if (refused) *refused = true;
  return fallback;
}

void BodyPanel::show_depth(wxTextCtrl* text, action::Typing& typing, const double value)
{
  // What the user is typing, and a text refused in the field, stay until the user changes
  // them: the model holds what was there before the typing meanwhile.
  if (typing.active() || is_refused(*text)) return;
  // Compared as numbers, so "12.0" stays as typed for a depth of 12. Unreadable text gives the
  // fallback, which is value itself, and so is not overwritten either.
  if (gx::same(read_depth(text, value, gx::NaN), value)) return;
  text->SetValue(io::Str::from_double(value, -1, false));
}

void BodyPanel::refresh()
{
  if (!body) return;
  // SetValue raises the text event at once, inside this call. The handlers then still mark the
  // fields but stop before changing the body. The guard resets the flag also when an exception
  // leaves.
  m_refreshing = true;
  wxON_BLOCK_EXIT_SET(m_refreshing, false);
  const double scale = body->scaler().scale();
  // Unlike a refused depth, a refused scale does not stay once its typing is over: it reads as
  // NaN, which does not match the body's scale, and that scale is written back.
  if (!m_scale_typing.active() && !gx::same(read_scale(scale_combo), scale, SameScale))
    scale_combo->SetValue(io::Str::from_double(scale, -1, false));
  show_depth(min_depth_text, m_min_typing, body->depth().min);
  show_depth(max_depth_text, m_max_typing, body->depth().max);
}

// The handlers run guarded like every entry point: an exception leaving a text event would
// end the program.
void BodyPanel::on_scale_changed(wxCommandEvent&)
{
  guarded([this] {
    // Read before the m_refreshing test, so that a value written by refresh also clears a red
    // field.
    const double scale = read_scale(scale_combo);
    if (m_refreshing) return;
    if (std::isnan(scale))
      m_scale_typing.refuse();
    else
      set_scale(scale);
  });
}

void BodyPanel::set_scale(const double scale)
{
  if (std::isnan(scale) || scale < 1 || !body) return;
  if (gx::same(body->scaler().scale(), scale, SameScale)) return;
  // The restoring function may run after this call has returned, so it holds the body itself and
  // the old scale by value, not the panel. The old scale is read while the arguments are built,
  // before anything changes.
  krb::Body* const target = body;
  m_scale_typing.change(
      _("changing scale"), [&] { target->set_scale(scale); },
      [target, was = target->scaler().scale()] { target->set_scale(was); });
}

void BodyPanel::on_range_changed(wxCommandEvent& event)
{
  guarded([&] {
    if (!body) return;
    const bool max_typed = event.GetEventObject() == max_depth_text;
    bool min_refused = false, max_refused = false;
    // Both fields are read whichever one was typed into, because each limits the other. A refused
    // field gives the body's present depth instead. Reading again also clears the red left by an
    // earlier crossing once the two values fit.
    const gx::Range range{read_depth(min_depth_text, body->depth().min, 0.0,
                                     _("Min depth must not be negative"), &min_refused),
                          read_depth(max_depth_text, body->depth().max, 0.0,
                                     _("Max depth must not be negative"), &max_refused)};
    // A minimum that is not less than the maximum would collapse the body: the field typed
    // into is refused.
    const bool crossed = !std::isnan(range.min) && !std::isnan(range.max) && range.min >= range.max;
    // With a minimum of 10, typing 50 as the maximum is refused at "5", since 10 >= 5, and
    // accepted at "50". An empty field is NaN and crosses nothing.
    if (crossed) {
      if (max_typed)
        mark(*max_depth_text, false, _("Max depth must be greater than Min depth"));
      else
        mark(*min_depth_text, false, _("Min depth must be less than Max depth"));
    }
    if (m_refreshing) return;
    action::Typing& typing = max_typed ? m_max_typing : m_min_typing;
    // Only a refusal of the field typed into stops the change; the other one has already fallen
    // back to the body's depth.
    if (crossed || (max_typed ? max_refused : min_refused)) {
      typing.refuse();
      return;
    }
    // An edit that leaves the numbers as they are, such as "12" to "12.", makes no change to undo.
    if (range.equal(body->depth())) return;
    krb::Body* const target = body;
    typing.change(
        _("changing range"), [&] { target->set_depth(range); },
        [target, was = target->depth()] { target->set_depth(was); });
  });
}

void BodyPanel::on_log_button(wxCommandEvent&)
{
  guarded([this] {
    if (!body) return;
    const double base = body->scaler().log_base();
    // A NaN base stands for linear depth. It fails both comparisons below, so one item is checked;
    // a base that is neither 2 nor 10 checks none.
    log_menu.Check(ID_LINEAR_DEPTH, std::isnan(base));
    log_menu.Check(ID_LOG2_DEPTH, std::fabs(base - 2) < SameScale);
    log_menu.Check(ID_LOG10_DEPTH, std::fabs(base - 10) < SameScale);
    ui_service().popup_menu(log_menu, *this, wxDefaultPosition);
  });
}

void BodyPanel::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    // The check marks need no care here, since on_log_button sets all three again before the menu
    // is next shown.
    switch (event.GetId()) {
      case ID_LINEAR_DEPTH:
        set_log_base(gx::NaN);
        break;
      case ID_LOG2_DEPTH:
        set_log_base(2.0);
        break;
      case ID_LOG10_DEPTH:
        set_log_base(10.0);
        break;
      default:
        break;
    }
  });
}

void BodyPanel::set_log_base(const double base)
{
  if (!body || gx::same(body->scaler().log_base(), base, SameScale)) return;
  // It needs a name to live until the base is set: an unnamed temporary would be gone before the
  // next line.
  const action::Change change(_("changing scale"));
  body->set_log_base(base);
}

// --- The bar -----------------------------------------------------------------------------

BodyFoldbar::BodyFoldbar(wxWindow* parent, krb::Body* body)
    : BlockFoldbar(parent, body), panel(new BodyPanel(this, body))
{
  // The panel is a child window of this bar and is destroyed with it.
  set_client(panel);
}

void BodyFoldbar::update()
{
  // Only the label depends on block; refresh makes its own test for a missing body.
  if (block) SetLabel(block->name());
  panel->refresh();
}

}  // namespace pane
