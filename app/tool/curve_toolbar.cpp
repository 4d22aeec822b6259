/*
 * Shows and edits the scale, logarithm base, ruler, precision and step of the curve behind the
 * bound handler. Curve, block and ruler are looked up through m_handler at each use, and each of
 * them may be null. Menu and tool commands pass through run_command to small setters; those for
 * base, precision and step open an action::Change before they write, while the scale goes through
 * m_typing. set_handler binds the bar and refills its controls; handler_released unbinds it early
 * and leaves the refill to the next set_handler.
 */
#include "tool/curve_toolbar.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>

#include "action/curves.h"
#include "action/undo.h"
#include "editor/handler.h"
#include "entry_point.h"
#include "icons.h"
#include "tool/bound.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::CurveToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::CurveToolbar::on_command)
  EVT_COMBOBOX(wxID_ANY, tool::CurveToolbar::on_command)
  EVT_TEXT(tool::CurveToolbar::ID_SCALE, tool::CurveToolbar::on_scale_text)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::CurveToolbar::on_dropdown)
  EVT_UPDATE_UI(wxID_ANY, tool::CurveToolbar::on_update_ui)
wxEND_EVENT_TABLE()

namespace tool {
namespace {

// Indexed by id - ID_LINEAR, so the order has to match the menu ids, which must be consecutive:
// ID_LOG5 gives index 2 and base 5. The 0 stands for the linear scale.
constexpr int LogBases[] = {0, 2, 5, 10};
// Indexed by id - ID_STEP_10 in the same way: ID_STEP_20 gives index 1 and step 20.
constexpr double Steps[] = {10, 20, 50};
// Scales at or below this are refused (they would squeeze a curve to nothing).
constexpr double MinScale = 0.001;
// Scales closer than this are the same.
constexpr double SameScale = 0.001;

}  // namespace

CurveToolbar::CurveToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  m_scale_box =
      new wxComboBox(this, ID_SCALE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  // Needs the finished scale box, so it cannot be made in the initialiser list.
  m_typing.emplace(*m_scale_box);
  AddControl(m_scale_box, wxString());
  AddTool(ID_RULLER, wxString(), icons().get(ICON_CURVE_RULLER), _("Curve ruler options"));
  SetToolDropDown(ID_RULLER, true);
  AddTool(ID_FILL, wxString(), icons().get(ICON_CURVE_FILL), _("Curve fill options"));
  Realize();

  m_menu.Append(ID_EDIT_SCALES, _("Edit scale list"));
  m_menu.Append(ID_DIMENSION, _("Dimension"));
  m_menu.AppendSeparator();
  m_menu.AppendCheckItem(ID_NO_RULLER, _("No ruler"));
  m_menu.AppendCheckItem(ID_CLASSIC_RULLER, _("Classic ruler"));
  m_menu.AppendCheckItem(ID_NOZERO_RULLER, _("No zero ruler"));
  m_menu.AppendSeparator();
  m_menu.AppendCheckItem(ID_STEP_10, _("Step 10 mm"));
  m_menu.AppendCheckItem(ID_STEP_20, _("Step 20 mm"));
  m_menu.AppendCheckItem(ID_STEP_50, _("Step 50 mm"));
  m_menu.AppendSeparator();
  m_menu.AppendCheckItem(ID_LINEAR, _("Linear scale"));
  m_menu.AppendCheckItem(ID_LOG2, _("Logarithmic scale base 2"));
  m_menu.AppendCheckItem(ID_LOG5, _("Logarithmic scale base 5"));
  m_menu.AppendCheckItem(ID_LOG10, _("Logarithmic scale base 10"));
  m_menu.AppendSeparator();
  m_menu.AppendCheckItem(ID_PRECISION_0, _("Ruler precision 0"));
  // The ids between the first and last precision are formed by adding, because run_command gets
  // the number of decimals back as id - ID_PRECISION_0.
  m_menu.AppendCheckItem(ID_PRECISION_0 + 1, _("Ruler precision 0.0"));
  m_menu.AppendCheckItem(ID_PRECISION_0 + 2, _("Ruler precision 0.00"));
  m_menu.AppendCheckItem(ID_PRECISION_0 + 3, _("Ruler precision 0.000"));
  m_menu.AppendCheckItem(ID_PRECISION_4, _("Ruler precision 0.0000"));
}

CurveToolbar::~CurveToolbar() = default;

void CurveToolbar::set_handler(editor::CurveHandler* handler)
{
  // While this is set, on_command ignores events, so filling the controls is not taken for a
  // user's choice.
  m_updating = true;
  Freeze();
  // The guard sits inside the freeze: a failure is caught here, and Thaw() and the reset of
  // m_updating still run.
  guarded([&] {
    // Has to be worked out before the two fields are overwritten. The stale flag matters after a
    // release: m_handler is then already null, so binding null again looks unchanged although the
    // list still shows the old curve's scales.
    const bool changed = handler != m_handler || m_scales_stale;
    // Typing for one curve never goes on for another.
    if (handler != m_handler) m_typing->end();
    m_handler = handler;
    m_scales_stale = false;
    if (changed) fill_scales();
    show_scale();
    const bool on = handler != nullptr;
    EnableTool(ID_RULLER, on);
    EnableTool(ID_FILL, on);
    m_scale_box->Enable(on);
    // The tools keep their sizes: a repaint, not a new layout (which would move the scale
    // box and paint the bar again).
    Refresh(false);
  });
  Thaw();
  m_updating = false;
}

void CurveToolbar::handler_released(editor::Handler& released)
{
  // Releases of other handlers are ignored, as is any release while the bar is unbound.
  if (!is_part_of(m_handler, released)) return;
  m_handler = nullptr;
  m_typing->end();
  // The scale list is the released curve's until the rebinding fills it again.
  m_scales_stale = true;
  disable_tools(*this, {ID_RULLER, ID_FILL});
  m_scale_box->Enable(false);
}

krb::curve::Curve* CurveToolbar::curve() const
{
  return m_handler ? m_handler->curve() : nullptr;
}

krb::BodyCurves* CurveToolbar::block() const
{
  return m_handler ? m_handler->block() : nullptr;
}

krb::curve::Ruller* CurveToolbar::ruller() const
{
  krb::curve::Curve* c = curve();
  return c ? c->ruller() : nullptr;
}

int CurveToolbar::precision() const
{
  const krb::curve::Ruller* r = ruller();
  // Without a ruler the result is -1, which matches none of the menu's precisions 0 to 4.
  return r ? r->precision() : -1;
}

void CurveToolbar::fill_scales()
{
  // Cleared first and in any case, so without a curve the list ends up empty.
  m_scale_box->Clear();
  if (const krb::curve::Curve* c = curve())
    for (const double scale : c->options().scales())
      m_scale_box->Append(io::Str::from_double(scale, -1, false));
}

void CurveToolbar::show_scale()
{
  const krb::curve::Curve* c = curve();
  // What the user is typing stays.
  if (!c || m_typing->active()) return;
  const wxString text = io::Str::from_float(c->value_scaler().scale());
  // Setting the text raises a text event that runs into set_scale, so an unchanged text is left
  // alone.
  if (m_scale_box->GetValue() != text) m_scale_box->SetValue(text);
}

void CurveToolbar::set_scale(const double scale)
{
  krb::curve::Curve* c = curve();
  if (!c) return;
  // Beyond the float range the stored scale would be infinite.
  const float stored = krb::ValueScaler::to_scale(scale);
  // Written as a negated comparison so that NaN, the result for unreadable text, is refused as
  // well; scale <= MinScale would let it through. 0.001 is refused, 0.002 passes.
  if (!(scale > MinScale) || !std::isfinite(stored)) {
    m_typing->refuse();
    return;
  }
  // The difference is absolute: with a scale of 1 set, typing 1.0004 changes nothing and makes no
  // step.
  if (std::fabs(scale - c->value_scaler().scale()) < SameScale) return;
  // The first function refers to local variables and may run only during this call. The second
  // holds the curve pointer and the old scale by value, taken before the change, so it can still
  // restore the scale later.
  m_typing->change(
      _("changing scale"), [&] { c->value_scaler().set_scale(stored); },
      [c, was = c->value_scaler().scale()] { c->value_scaler().set_scale(was); });
}

void CurveToolbar::set_logbase(const int base)
{
  krb::curve::Curve* c = curve();
  // Choosing the base already in use must not leave an empty step behind.
  if (!c || base == c->value_scaler().log_base()) return;
  // Lives to the end of the method, so the scaler and the options change within one step and keep
  // the same base.
  const action::Change change(_("changing scale"), *c);
  c->value_scaler().set_log_base(base);
  c->options().logbase = base;
}

void CurveToolbar::set_precision(const int precision)
{
  krb::curve::Ruller* r = ruller();
  if (!r) return;
  // curve() cannot be null here, since the ruler came from it.
  const action::Change change(_("changing scale precision"), *curve());
  // The menu sends 0 to 4, so for its choices the ruler and the options both take the new value.
  if (precision <= 6) r->set_precision(precision);
  curve()->options().ruller.precision = precision;
}

void CurveToolbar::set_step(const double step)
{
  krb::BodyCurves* b = block();
  // Steps are compared with a tolerance, and an equal one makes no change.
  if (!b || gx::same(b->ruller_style().step, step)) return;
  const action::Change change(_("changing step"));
  // The cast cuts off decimals; the menu's 10, 20 and 50 are whole and pass intact.
  b->ruller_style().step = static_cast<std::int32_t>(step);
}

void CurveToolbar::set_ruller(std::unique_ptr<krb::curve::Ruller> r)
{
  // Fetched before the bar is unbound: after set_handler(nullptr), curve() would give null.
  krb::curve::Curve* c = curve();
  if (!c) return;
  // The command drops the canvas's handler; the next handler-changed event binds again.
  set_handler(nullptr);
  action::set_curve_ruller(*c, std::move(r));
}

void CurveToolbar::on_command(wxCommandEvent& event)
{
  if (m_updating) return;
  guarded([&] { run_command(event.GetId()); });
}

void CurveToolbar::run_command(const int id)
{
  krb::curve::Curve* c = curve();
  if (!c) return;
  if (id == ID_SCALE) {
    // Unreadable text becomes NaN, which set_scale refuses.
    set_scale(io::Str::to_double(m_scale_box->GetValue().ToStdWstring(), gx::NaN));
  } else if (id == ID_RULLER) {
    // Sends the update events to this bar, so on_update_ui sets the check marks for the current
    // curve before the menu opens.
    m_menu.UpdateUI(this);
    ui_service().popup_menu(m_menu, *this, wxDefaultPosition);
  } else if (id == ID_FILL) {
    action::edit_curve_fill(*c);
  } else if (id == ID_EDIT_SCALES) {
    // The list and the box are refreshed only when the edit reports success.
    if (action::edit_curve_scales(*c)) {
      fill_scales();
      show_scale();
    }
  } else if (id == ID_DIMENSION) {
    action::edit_curve_dimension(*c);
  } else if (id >= ID_LINEAR && id <= ID_LOG10) {
    set_logbase(LogBases[id - ID_LINEAR]);
  } else if (id == ID_NO_RULLER) {
    // A null ruler takes the present one away.
    set_ruller(nullptr);
  } else if (id == ID_CLASSIC_RULLER) {
    set_ruller(std::make_unique<krb::curve::ClassicRuller>());
  } else if (id == ID_NOZERO_RULLER) {
    set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  } else if (id >= ID_STEP_10 && id <= ID_STEP_50) {
    set_step(Steps[id - ID_STEP_10]);
  } else if (id >= ID_PRECISION_0 && id <= ID_PRECISION_4) {
    set_precision(id - ID_PRECISION_0);
  }
}

void CurveToolbar::on_scale_text(wxCommandEvent&)
{
  // Not held back while binding: set_scale ignores the echo of the scale just shown.
  guarded([&] { set_scale(io::Str::to_double(m_scale_box->GetValue().ToStdWstring(), gx::NaN)); });
}

void CurveToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  const krb::curve::Curve* c = curve();
  if (!c) return;
  const int id = event.GetId();
  const int base = c->value_scaler().log_base();
  const krb::curve::Ruller* r = c->ruller();
  if (id == ID_LINEAR) {
    // Bases 0 and 1 both count as linear; set_logbase writes 0 for this item.
    event.Check(base <= 1);
  } else if (id >= ID_LOG2 && id <= ID_LOG10) {
    event.Check(base == LogBases[id - ID_LINEAR]);
  } else if (id == ID_NO_RULLER) {
    event.Check(r == nullptr);
  } else if (id == ID_CLASSIC_RULLER) {
    // The cast of a null ruler is null again, so without a ruler neither type is checked.
    event.Check(dynamic_cast<const krb::curve::ClassicRuller*>(r) != nullptr);
  } else if (id == ID_NOZERO_RULLER) {
    event.Check(dynamic_cast<const krb::curve::NoZeroRuller*>(r) != nullptr);
  } else if (id >= ID_STEP_10 && id <= ID_STEP_50) {
    // m_handler is not null here, because the curve was reached through it. The block may be, and
    // the step 0 used then matches no menu item.
    const krb::BodyCurves* b = m_handler->block();
    const double step = b ? b->ruller_style().step : 0;
    event.Check(gx::same(step, Steps[id - ID_STEP_10]));
  } else if (id >= ID_PRECISION_0 && id <= ID_PRECISION_4) {
    event.Check(precision() == id - ID_PRECISION_0);
    // Without a ruler the precision items are greyed, in line with set_precision, which then does
    // nothing.
    event.Enable(r != nullptr);
  }
}

}  // namespace tool
