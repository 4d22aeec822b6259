#include "dialog/document/structure_dlg.h"

#include <cmath>
#include <limits>

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <io/str.h>
#include <krb/block/block.h>
#include <krb/block/body.h>
#include <krb/document/document.h>
#include <krb/visitor/visitor.h>

#include "dialog/form.h"
#include "ui_service.h"

namespace dialog::document {

namespace {

// A number with one decimal; NaN and the infinities in the formatter's own words.
std::wstring one_decimal(const double value)
{
  return io::Str::format(L"%.1f", value);
}

// The whole part of a scale; one that has none in the int range (NaN, infinite or too
// large) is written in the general form rather than converted.
std::wstring whole_part(const double value)
{
  const double whole = std::trunc(value);
  if (std::isfinite(whole) && whole >= std::numeric_limits<int>::min() &&
      whole <= std::numeric_limits<int>::max())
    return io::Str::format(L"%d", static_cast<int>(whole));
  return io::Str::format(L"%g", value);
}

// The facts of the one block that accepts it; it never descends into the children. Every
// track kind tells what any track tells (body_block).
class BlockInfo : public krb::ConstSimpleVisitor {
 public:
  void body(const krb::Body& b) override
  {
    block(b);
    range(L"DATA_RANGE: ", b.data_range());
    range(L"STAT_RANGE: ", b.depth());
    range(L"DEPT_RANGE: ", b.scaler().range());
    text += L"SCALE:      " + whole_part(b.scaler().scale()) + L"\n";
  }
  void body_block(const krb::BodyBlock& b) override
  {
    block(b);
    range(L"DATA_RANGE: ", b.data_range());
  }
  void block(const krb::Block& b) override
  {
    const gx::Rect& r = b.bounds();
    text += L"NAME: " + b.name() + L"\n";
    text += L"POS:  " + one_decimal(r.x) + L" " + one_decimal(r.y) + L"\n";
    text += L"SIZE: " + one_decimal(r.w) + L" " + one_decimal(r.h) + L"\n";
  }

  std::wstring text;

 private:
  void range(const wchar_t* label, const gx::Range& r)
  {
    text += label + one_decimal(r.min) + L" " + one_decimal(r.max) + L"\n";
  }
};

}  // namespace

StructureDlgTemplate::StructureDlgTemplate(wxWindow* parent, const wxWindowID id,
                                           const wxString& title, const wxPoint& pos,
                                           const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  m_tree->SetFont(
      wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxS("Arial")));
  row->Add(m_tree, 1, wxALL | wxEXPAND, Border);
  m_info = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE);
  // The columns of the text line up only in a fixed-pitch face; fontconfig maps this name
  // to one where it is missing.
  m_info->SetFont(wxFont(16, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         wxS("Consolas")));
  row->Add(m_info, 2, wxALL | wxEXPAND, Border);
  set_form_sizer(*this, row, FormSize::Keep);
  m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &StructureDlgTemplate::on_sel_changed, this);
}

StructureDlgTemplate::~StructureDlgTemplate()
{
  m_tree->Unbind(wxEVT_TREE_SEL_CHANGED, &StructureDlgTemplate::on_sel_changed, this);
}

void StructureDlgTemplate::on_sel_changed(wxTreeEvent& event)
{
  event.Skip();
}

StructureDlg::StructureDlg(wxWindow* parent, const krb::Document* document)
    : StructureDlgTemplate(parent), m_document(document)
{
  update_tree();
}

void StructureDlg::show_modal(const krb::Document& document)
{
  m_document = &document;
  update_tree();
  ui_service().show_modal(*this);
}

void StructureDlg::update_tree()
{
  m_tree->Freeze();
  m_tree->DeleteAllItems();
  if (m_document) {
    const wxTreeItemId root =
        m_tree->AddRoot(item_label(*m_document), -1, -1, new ItemData(m_document));
    append_children(root, *m_document);
  }
  m_tree->Thaw();
}

void StructureDlg::append_children(const wxTreeItemId parent, const krb::Block& block)
{
  for (const krb::Block& child : block) {
    const wxTreeItemId item =
        m_tree->AppendItem(parent, item_label(child), -1, -1, new ItemData(&child));
    append_children(item, child);
  }
}

wxString StructureDlg::item_label(const krb::Block& block)
{
  if (block.name().empty()) return _("<No name>");
  return block.name();
}

std::wstring StructureDlg::info_text(const krb::Block& block)
{
  BlockInfo info;
  block.accept(info);
  return info.text;
}

void StructureDlg::show_info(const krb::Block& block)
{
  m_info->SetValue(info_text(block));
}

void StructureDlg::on_sel_changed(wxTreeEvent& event)
{
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk()) return;
  if (const auto* data = dynamic_cast<const ItemData*>(m_tree->GetItemData(item)))
    show_info(*data->block);
}

}  // namespace dialog::document
