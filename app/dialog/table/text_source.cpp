#include "dialog/table/text_source.h"

#include <string_view>
#include <vector>

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialog/table/utils.h"

namespace dialog::table {

TextFileTemplate::TextFileTemplate(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxEmptyString)
{
  auto* sizer = new wxFlexGridSizer(0, 2, 0, 0);
  sizer->AddGrowableCol(1);
  sizer->SetFlexibleDirection(wxBOTH);
  sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  m_delimiter_label = new wxStaticText(this, wxID_ANY, _("Delimiter"));
  m_delimiter_label->Wrap(-1);
  sizer->Add(m_delimiter_label, 0, wxALL, 5);

  const wxString choices[] = {_("Tab"), _("Semicolon"), _("Comma"), _("Space")};
  m_delimiter_choice =
      new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(choices), choices, 0);
  m_delimiter_choice->SetSelection(0);
  sizer->Add(m_delimiter_choice, 0, wxEXPAND | wxALL, 5);

  SetSizer(sizer);
  Layout();
  sizer->Fit(this);
  m_delimiter_choice->Bind(wxEVT_CHOICE, &TextFileTemplate::delimiter_chosen, this);
}

TextFileTemplate::~TextFileTemplate()
{
  m_delimiter_choice->Unbind(wxEVT_CHOICE, &TextFileTemplate::delimiter_chosen, this);
}

ImportTextPanel::ImportTextPanel(wxWindow* parent, const wxWindowID id, const std::wstring& path)
    : TextFileTemplate(parent, id), m_path(path), m_table(empty_source_table())
{
  load();
}

wchar_t ImportTextPanel::delimiter() const
{
  // By position, never by the translated item text.
  switch (m_delimiter_choice->GetSelection()) {
    case 1:
      return L';';
    case 2:
      return L',';
    case 3:
      return L' ';
    default:
      return L'\t';
  }
}

void ImportTextPanel::load()
{
  // Decoded by the rule of every text reader (a byte-order mark, else UTF-8 when the bytes
  // are valid UTF-8, else code page 1251) cell by cell, read in pieces: neither the file nor a
  // decoded copy of it is held beside the table.
  const wchar_t separator = delimiter();
  krb::Table table = empty_source_table();
  table.from_file(m_path, separator, separator == L' ');
  m_table = std::move(table);
}

void ImportTextPanel::on_delimiter(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] { load(); });
}

}  // namespace dialog::table
