#pragma once
// A check list box that can be switched into single-check mode, in which checking one item
// unchecks the others, and that counts its checked items.

#include <wx/checklst.h>

namespace ctrl {

class CheckListBox : public wxCheckListBox {
 public:
  CheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxArrayString& choices = {},
               long style = 0);

  // The check handler; owners that intercept the check event first call it with theirs. In
  // single-check mode it unchecks every other item and passes the event on; otherwise it
  // leaves the event as handled.
  void on_check(wxCommandEvent& event);
  // Turning the mode on keeps only the first checked item; turning it off changes no check.
  void set_single(bool on);
  unsigned checked_count() const;

 private:
  bool m_single = false;
};

}  // namespace ctrl
