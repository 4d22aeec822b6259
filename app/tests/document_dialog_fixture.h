#pragma once
// What the document dialogs' tests share: documents of headers and bodies of given heights,
// and the control events of a user's actions on a dialog shown by its command.

#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "harness/gui_test.h"

namespace document_dialog_test {

// Scale 200: a metre of depth takes 5 mm of the page.
constexpr double MmPerMetre = 5;

inline std::unique_ptr<krb::Header> header_of(const double height_mm,
                                              const std::wstring& name = L"Header")
{
  auto header = std::make_unique<krb::Header>();
  header->set_name(name);
  header->set_min_size({100, height_mm});
  return header;
}

// A body with one spacer track, its depths from top_m so that it is height_mm tall.
inline std::unique_ptr<krb::Body> body_of(const double height_mm, const double top_m = 0,
                                          const std::wstring& name = L"Body")
{
  auto body = std::make_unique<krb::Body>();
  body->set_name(name);
  body->set_depth({top_m, top_m + height_mm / MmPerMetre});
  auto track = std::make_unique<krb::EmptyBlock>();
  track->set_size(30);
  body->append(std::move(track));
  return body;
}

// Sends the command event of control as the toolkit does after a user's action.
inline void send(wxWindow& control, const wxEventType type, const int value = 0)
{
  wxCommandEvent event(type, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.GetEventHandler()->ProcessEvent(event);
}

// Text typed into a field: the field's own text event follows.
inline void type(wxTextCtrl& field, const wxString& text)
{
  field.SetValue(text);
}

// Shows the dialog run by the scripted service, lets act drive it and closes it with the
// button of id; gives that id when the button closed it.
template <class Act>
int shown(wxDialog& dialog, Act&& act, const int button = wxID_OK)
{
  dialog.Show();
  EXPECT_TRUE(gui_test::wait_until_mapped(dialog));
  gui_test::process_events();
  act();
  auto* pressed = dynamic_cast<wxButton*>(dialog.FindWindow(button));
  EXPECT_NE(pressed, nullptr) << "no button " << button;
  if (!pressed) return wxID_CANCEL;
  EXPECT_TRUE(pressed->IsEnabled()) << "button " << button << " is disabled";
  send(*pressed, wxEVT_BUTTON);
  gui_test::process_events();
  // A dialog outside a modal loop only hides on its buttons; the pressed one is the answer.
  EXPECT_FALSE(dialog.IsShown());
  return dialog.IsShown() ? wxID_CANCEL : button;
}

}  // namespace document_dialog_test
