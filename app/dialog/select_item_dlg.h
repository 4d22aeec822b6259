#pragma once
// The pick of one item of a short list by its name: a block of another document, a page of a
// kvx layout. An empty range gives none, a range of one is taken without asking.

#include <string>
#include <type_traits>
#include <utility>

#include <wx/clntdata.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "ui_service.h"

class wxButton;
class wxListBox;
class wxRadioBox;
class wxStdDialogButtonSizer;

namespace dialog {

// The generated form: a list box above OK and Cancel.
class SelectItemDlgTemplate : public wxDialog {
 public:
  SelectItemDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

 protected:
  wxListBox* m_list = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

namespace detail {

// The name shown for an item: name() of what it is or points to, or its name member.
template <class T>
auto item_name(const T& item, int) -> decltype(std::wstring(item.name()))
{
  return std::wstring(item.name());
}
template <class T>
auto item_name(const T& item, long) -> decltype(std::wstring(item.name))
{
  return std::wstring(item.name);
}
template <class T>
std::wstring item_name(const T* item, int)
{
  return item_name(*item, 0);
}

}  // namespace detail

class SelectItemDlg : public SelectItemDlgTemplate {
 public:
  // A row's item.
  template <class It>
  class ClientData : public wxClientData {
   public:
    explicit ClientData(It it) : m_it(std::move(it)) {}
    const It& it() const { return m_it; }

   private:
    It m_it;
  };

  static constexpr int Width = 285;
  static constexpr int Height = 395;

  using SelectItemDlgTemplate::SelectItemDlgTemplate;

  // The client data of the selected row; null when no row is selected.
  wxClientData* selected() const;
  // The list, for tests that choose a row as a user does.
  wxListBox* list() const { return m_list; }

  // Lets the user pick one item of [first, last) by its name under title (translated by the
  // caller); last when nothing was picked. The range must stay valid while the dialog shows.
  template <class It>
  static It select(It first, It last, const wxString& title);

 private:
  void append(const std::wstring& name, wxClientData* data);
  unsigned row_count() const;
};

template <class It>
It SelectItemDlg::select(It first, It last, const wxString& title)
{
  SelectItemDlg dialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(Width, Height),
                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  for (It it = first; it != last; ++it)
    dialog.append(detail::item_name(*it, 0), new ClientData<It>(it));
  if (dialog.row_count() == 0) return last;
  if (dialog.row_count() == 1) return first;
  if (ui_service().show_modal(dialog) != wxID_OK) return last;
  const auto* data = dynamic_cast<const ClientData<It>*>(dialog.selected());
  return data ? data->it() : last;
}

// A few texts as radio buttons under title, the first chosen; no command opens it.
class SelectRadioItem : public wxDialog {
 public:
  SelectRadioItem(const wxString& title, const wxString choices[], int count);

  // The index of the chosen text after OK, -1 otherwise.
  int select();
  wxRadioBox* radio() const { return m_radio; }

 private:
  wxRadioBox* m_radio = nullptr;
};

}  // namespace dialog
