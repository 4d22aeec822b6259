/*
 * Cuts a tall document into pages of a height typed by the user. After the dialog closes,
 * make_page is called again and again with the same position variable, which it moves down past
 * whatever it has placed, until it returns null. Each page is a new document made of clones: the
 * repeated header, then whole headers and cut pieces of bodies, then the repeated footer. The
 * dialog keeps a plain pointer to the source document, which must therefore outlive its use.
 */
#include "dialog/document/split_dlg.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <io/path.h>
#include <io/str.h>
#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "dialog/form.h"
#include "error.h"
#include "ui_service.h"

namespace dialog::document {

namespace {

// What must be left of a page below the first header and above the last footer.
constexpr double MinWindowMm = 10;

double bottom(const krb::Block& block)
{
  // Vertical coordinates grow downwards, so the lower edge has the larger value.
  return block.bounds().y + block.bounds().h;
}

// Whether a is below b by more than the length tolerance.
bool below(const double a, const double b)
{
  // Without the tolerance, a rounding remainder after a cut would count as content still to place
  // and could open one more page for a sliver.
  return a > b && !gx::same(a, b);
}

}  // namespace

SplitDlgTemplate::SplitDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* height_row = new wxBoxSizer(wxHORIZONTAL);
  m_height_label = new wxStaticText(this, wxID_ANY, _("Page height"));
  m_height_label->Wrap(-1);
  height_row->Add(m_height_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
  m_height = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  height_row->Add(m_height, 1, wxALL | wxEXPAND, Border);
  top->Add(height_row, 0, wxEXPAND, Border);

  m_repeat_header = new wxCheckBox(this, wxID_ANY, _("Header on every page"));
  top->Add(m_repeat_header, 0, wxALL, Border);
  m_repeat_footer = new wxCheckBox(this, wxID_ANY, _("Footer on every page"));
  top->Add(m_repeat_footer, 0, wxALL, Border);

  m_line = add_line(*this, *top);
  std::tie(m_ok, m_cancel) = add_ok_cancel_row(*this, *top).buttons();

  set_form_sizer(*this, top);

  m_height->Bind(wxEVT_TEXT, &SplitDlgTemplate::on_changed, this);
  m_repeat_header->Bind(wxEVT_CHECKBOX, &SplitDlgTemplate::on_changed, this);
  m_repeat_footer->Bind(wxEVT_CHECKBOX, &SplitDlgTemplate::on_changed, this);
}

SplitDlgTemplate::~SplitDlgTemplate()
{
  m_height->Unbind(wxEVT_TEXT, &SplitDlgTemplate::on_changed, this);
  m_repeat_header->Unbind(wxEVT_CHECKBOX, &SplitDlgTemplate::on_changed, this);
  m_repeat_footer->Unbind(wxEVT_CHECKBOX, &SplitDlgTemplate::on_changed, this);
}

SplitDlg::SplitDlg(krb::Document* document)
    : SplitDlgTemplate(nullptr, wxID_ANY, _("Split to pages"))
{
  // A null document is allowed: both boxes are then disabled, and the height field starts empty,
  // so OK stays off too.
  set_document(document);
}

void SplitDlg::set_document(krb::Document* document)
{
  m_document = document;
  // Disabling a box doesn't clear its check, so the methods that read the checks also test that
  // the header or footer exists.
  m_repeat_header->Enable(first_header() != nullptr);
  m_repeat_footer->Enable(last_footer() != nullptr);
  update_ok();
}

int SplitDlg::show_modal(krb::Document& document)
{
  set_document(&document);
  return ui_service().show_modal(*this);
}

double SplitDlg::page_height() const
{
  // NaN is the fallback for text that gives no number. It stays NaN through the subtractions in
  // update_ok and fails the test there, so OK goes off.
  return io::Str::to_double(m_height->GetValue().ToStdWstring(), gx::NaN);
}

krb::Header* SplitDlg::first_header() const
{
  // With fewer than three blocks, a header and a footer would leave nothing between them to split,
  // so neither is recognised.
  if (!m_document || m_document->count() < 3) return nullptr;
  return dynamic_cast<krb::Header*>(&*m_document->begin());
}

krb::Header* SplitDlg::last_footer() const
{
  if (!m_document || m_document->count() < 3) return nullptr;
  // A footer has no class of its own: it is a krb::Header that stands last in the document.
  return dynamic_cast<krb::Header*>(&(*m_document)[m_document->count() - 1]);
}

double SplitDlg::header_height() const
{
  const krb::Header* header = first_header();
  // A header that isn't repeated counts as 0 here, because make_page then places it like any other
  // block and it uses up window space.
  return header && m_repeat_header->IsChecked() ? header->bounds().h : 0;
}

double SplitDlg::footer_height() const
{
  const krb::Header* footer = last_footer();
  return footer && m_repeat_footer->IsChecked() ? footer->bounds().h : 0;
}

void SplitDlg::update_ok()
{
  // Both heights are taken off whether or not their boxes are checked. With a header of 30 and a
  // footer of 20, a page of 60 leaves exactly 10 and is refused, while 61 is accepted.
  double left = page_height();
  if (const krb::Header* header = first_header()) left -= header->bounds().h;
  if (const krb::Header* footer = last_footer()) left -= footer->bounds().h;
  // An infinite height would make endless windows: only a finite one counts.
  m_ok->Enable(std::isfinite(left) && left > MinWindowMm);
}

void SplitDlg::on_changed(wxCommandEvent&)
{
  update_ok();
}

std::unique_ptr<krb::Document> SplitDlg::new_page(const int number) const
{
  // The page starts with the source's values, rock and pen but no blocks; make_page adds those.
  // The number in the name tells the pages apart.
  auto page = std::make_unique<krb::Document>();
  page->values() = m_document->values();
  page->rock().assign(m_document->rock());
  page->set_pen(m_document->pen());
  page->set_name(io::Path::change_ext(m_document->name(), L"") + L" (" + io::Str::from_int(number) +
                 L")");
  return page;
}

std::unique_ptr<krb::Document> SplitDlg::make_page(const int number, double& position)
{
  if (!m_document) return nullptr;
  // An unchecked box gives a null pointer, which matches no block's address in repeated, so that
  // header or footer is placed in its turn like the rest.
  const krb::Header* header = m_repeat_header->IsChecked() ? first_header() : nullptr;
  const krb::Header* footer = m_repeat_footer->IsChecked() ? last_footer() : nullptr;
  const auto repeated = [&](const krb::Block& block) {
    return &block == header || &block == footer;
  };
  // The split ends once nothing but the repeated blocks is left below the position, so no
  // page holds only them.
  bool left = false;
  for (const krb::Block& block : *m_document)
    if (!repeated(block) && below(bottom(block), position)) left = true;
  if (!left) return nullptr;

  std::unique_ptr<krb::Document> page = new_page(number);
  if (header) {
    // Only the first page is moved by this; later ones already start lower. With a page height of
    // 100, a repeated header from 0 to 30 and a repeated footer of 20, the first window runs from
    // 30 to 80 and the next from 80 to 130.
    position = std::max(position, bottom(*header));
    page->append(std::unique_ptr<krb::Block>(header->clone()));
  }
  // One window per page, used up piece by piece.
  const double end = position + page_height() - (header_height() + footer_height());
  // Stays true until a block other than the repeated header is on the page.
  bool first = true;
  for (const krb::Block& block : *m_document) {
    // Blocks that earlier pages used up end at or above position and are skipped. A body cut in
    // the middle still ends below it, so the next page takes it up again.
    if (repeated(block) || !below(bottom(block), position)) continue;
    // A full page ends here, whatever comes next.
    if (!below(end, position)) break;
    std::unique_ptr<krb::Block> piece;
    if (dynamic_cast<const krb::Header*>(&block)) {
      // A header is never cut; one that starts its page goes whole even when taller.
      if (!first && below(bottom(block), end)) break;
      piece.reset(block.clone());
      // For a header taller than the window this goes past end, and the full-page test then stops
      // the loop at the next block still to be placed.
      position = bottom(block);
    } else if (const auto* body = dynamic_cast<const krb::Body*>(&block)) {
      // A body from 30 to 200 in the window from 80 to 130 gives the piece from 80 to 130; one
      // that ends at 100 gives 80 to 100 and leaves room for the next block.
      const gx::Range cut = gx::Range(block.bounds().y, bottom(block)) & gx::Range(position, end);
      if (!cut.valid()) break;
      std::unique_ptr<krb::Body> copy(static_cast<krb::Body*>(body->clone()));
      // The whole body is cloned and then narrowed to the piece's depths. The cut is in the
      // source's millimetres, so the source body's scaler has to convert it.
      copy->set_depth({body->scaler().from_mm(cut.min), body->scaler().from_mm(cut.max)});
      position = cut.max;
      piece = std::move(copy);
    } else {
      // Only headers and bodies can be placed. The unfinished page is freed as the exception
      // leaves, but position may already have moved.
      throw Error(_("Cloning of %s is not supported"), wxString(block.name()));
    }
    page->append(std::move(piece));
    first = false;
  }
  // Room for the repeated footer was kept free when the window's end was worked out, so it is
  // added without another check.
  if (footer) page->append(std::unique_ptr<krb::Block>(footer->clone()));
  page->update();
  return page;
}

}  // namespace dialog::document
