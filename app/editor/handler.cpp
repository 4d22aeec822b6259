/*
 * Holds the do-nothing defaults of a handler, which consume no event and run no command, and the
 * menu-building pass: item() and separator() fill a wxMenu that popup() then shows if it is not
 * empty.
 */
#include "editor/handler.h"

#include <wx/menu.h>

#include "ui_service.h"

namespace editor {

void Handler::draw(gx::gui::Graphics&) const {}

bool Handler::mouse(const Mouse&)
{
  return false;
}

bool Handler::key(int)
{
  return false;
}

bool Handler::menu(Menu&)
{
  return false;
}

bool Handler::remove()
{
  return false;
}

void Handler::cancel() {}

MenuCreator::MenuCreator(wxWindow* window, const gx::Point2& point)
    : m_window(window), m_menu(std::make_unique<wxMenu>()), m_point(point)
{
}

MenuCreator::~MenuCreator() = default;

bool MenuCreator::item(const int id, const wxString& text, const bool check_mark)
{
  if (check_mark)
    m_menu->AppendCheckItem(id, text, wxString())->Check(true);
  else
    m_menu->Append(id, text, wxString());
  // False in this pass keeps the handler's code from running the command while it is only being
  // offered.
  return false;
}

void MenuCreator::separator()
{
  m_menu->AppendSeparator();
}

bool MenuCreator::empty() const
{
  // Separators count as items here.
  return m_menu->GetMenuItemCount() == 0;
}

void MenuCreator::title(const wxString& text)
{
  m_menu->SetTitle(text);
}

bool MenuCreator::popup()
{
  if (empty() || !m_window) return false;
  // Modal: the chosen item's command reaches the window before this returns.
  ui_service().popup_menu(*m_menu, *m_window, wxDefaultPosition);
  return true;
}

}  // namespace editor
