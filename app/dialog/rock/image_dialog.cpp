/*
 * Joins a shape editor, its tool bars and a preview into the editor of a vector picture glyph.
 * When the drawing changes, the editor's group is put into the working copy, which the preview
 * draws. When the editor's handler changes, the pen, brush and font bars are tied to the part that
 * now takes their settings. On apply the style and count come from the copy, the picture from the
 * editor, and name and code from the text fields.
 */
#include "dialog/rock/image_dialog.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "action/undo.h"
#include "dialog/form.h"
#include "dialog/rock/glyph_steps.h"
#include "editor/glyph/glyph_preview.h"
#include "editor/handler.h"
#include "editor/shape/shape_editor.h"
#include "tool/brush_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/layout_toolbar.h"
#include "tool/pen_toolbar.h"
#include "tool/shape_toolbar.h"

namespace dialog::rock {

namespace {

// Counts the layout tool bar offers; a glyph file may hold others.
constexpr int MinCount = 1;
// Both limits are used in apply, which brings the count into this range.
constexpr int MaxCount = 4;

// The editor's active handler when it has the mixin, else its mode when that has it.
template <class Mixin>
Mixin* bound_part(editor::Canvas& canvas)
{
  // A dynamic_cast of a null pointer gives null, so a missing active handler or mode needs no
  // test. The result is null when neither has the mixin, and the bar is then left without a
  // handler.
  if (auto* part = dynamic_cast<Mixin*>(canvas.active)) return part;
  return dynamic_cast<Mixin*>(canvas.mode);
}

template <class Bar>
Bar* add_bar(wxWindow* parent, wxSizer* sizer)
{
  auto* bar = new Bar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  // A wxAuiToolBar works out its size when it is realized, so this comes before the sizer takes
  // it.
  bar->Realize();
  sizer->Add(bar, 0, wxALL, Border);
  return bar;
}

}  // namespace

ImageDialogTemplate::ImageDialogTemplate(wxWindow* parent, const wxWindowID id,
                                         const wxString& title, const wxPoint& pos,
                                         const wxSize& size, const long style)
    : GlyphForm(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);

  std::tie(m_name_label, m_name, m_code_label, m_code) = add_name_row(*this, *top);

  auto* work = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->SetMinSize(wxSize(300, -1));
  auto* bars = new wxBoxSizer(wxHORIZONTAL);
  m_shape_bar = add_bar<tool::ShapeToolbar>(this, bars);
  m_pen_bar = add_bar<tool::PenToolbar>(this, bars);
  m_brush_bar = add_bar<tool::BrushToolbar>(this, bars);
  m_font_bar = add_bar<tool::FontToolbarSmall>(this, bars);
  left->Add(bars, 0, wxEXPAND, 0);
  m_editor = new editor::shape::ShapeEditor(this);
  left->Add(m_editor, 1, wxALL | wxEXPAND, Border);
  work->Add(left, 3, wxEXPAND, 0);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->SetMinSize(wxSize(100, -1));
  m_layout_bar = add_bar<tool::LayoutToolbar>(this, right);
  m_preview = new editor::glyph::GlyphPreview(this);
  m_preview->SetMinSize(wxSize(100, 200));
  right->Add(m_preview, 1, wxALL | wxEXPAND, Border);
  work->Add(right, 1, wxEXPAND, 0);
  top->Add(work, 1, wxEXPAND, 0);

  m_line = add_button_foot(*this, *top);
  set_form_sizer(*this, top);

  for (const int button : {wxID_HELP, wxID_OK, wxID_CANCEL, wxID_APPLY})
    Bind(wxEVT_BUTTON, &ImageDialogTemplate::on_button, this, button);
}

ImageDialog::ImageDialog(krb::rock::ShapeGlyph* glyph) : GlyphCopyDialog(glyph, _("Image glyph"))
{
  Bind(EVT_SHAPE_CHANGED, &ImageDialog::on_shape_changed, this);
  Bind(EVT_HANDLER_CHANGED, &ImageDialog::on_handler_changed, this);
  m_name->ChangeValue(m_glyph->name());
  m_code->ChangeValue(m_glyph->code());
  // The editor works on a group of its own, built from the copy's picture. Its edits reach the
  // copy through on_shape_changed.
  m_editor->set_group(new gx::shape2::Group(m_copy.image()));
  m_preview->glyph = &m_copy;
  m_preview->invalidate();
  m_layout_bar->set_preview(m_preview, nullptr);
  bind_layout();
  fit_to_display(*this, 2, 3);
  // Fitted once the editor has its final size; before, it has no view to fit into.
  m_editor->zoom_to_fit();
}

// The handlers held by the bars belong to the editor, which is a child window like them. They are
// cleared while all of these still exist, so the order in which the children are destroyed does
// not matter.
ImageDialog::~ImageDialog()
{
  // The tool bars and the preview outlive this part of the dialog for a moment.
  m_pen_bar->set_handler(nullptr);
  m_brush_bar->handler = nullptr;
  m_font_bar->set_handler(nullptr);
  m_layout_bar->set_preview(nullptr, nullptr);
  m_shape_bar->set_editor(nullptr);
  m_preview->glyph = nullptr;
}

void ImageDialog::bind_layout()
{
  m_layout_bar->set_preview(m_preview, m_editor);
  m_shape_bar->set_editor(m_editor);
}

void ImageDialog::on_shape_changed(wxCommandEvent&)
{
  // Serves the preview; apply takes the picture from the editor again.
  m_copy.set_image(m_editor->group());
  m_preview->invalidate();
  m_preview->Refresh();
}

void ImageDialog::on_handler_changed(wxCommandEvent&)
{
  m_pen_bar->set_handler(bound_part<editor::PenHandler>(*m_editor));
  // The brush bar's handler is a plain member, so assigning it refreshes nothing and update must
  // follow.
  m_brush_bar->handler = bound_part<editor::BrushHandler>(*m_editor);
  m_brush_bar->update();
  m_font_bar->set_handler(bound_part<editor::FontHandler>(*m_editor));
  bind_layout();
}

void ImageDialog::on_button(wxCommandEvent& event)
{
  on_glyph_button(*this, event.GetId(), L"rock/image.html", [this] { apply(); });
}

void ImageDialog::apply()
{
  const action::Change change(_("Changing glyph"));
  // Kept before set_name replaces it, for the renaming at the end.
  const std::wstring previous = m_glyph->name();
  // Values are written one by one, not by assigning the copy, whose name and code do not follow
  // the text fields. The name leads, so that a refusal leaves the rest unwritten.
  m_glyph->set_name(m_name->GetValue().ToStdWstring());
  m_glyph->set_code(m_code->GetValue().ToStdWstring());
  m_glyph->set_style(m_copy.style());
  // A count of 7 is written as 4 and a count of 0 as 1. The clamp happens only here, so the copy
  // keeps its own count.
  m_glyph->set_count(std::clamp(m_copy.count(), MinCount, MaxCount));
  m_glyph->set_image(m_editor->group());
  rename_uses(*m_glyph, previous);
}

}  // namespace dialog::rock
