#include "editor/handler.h"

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

}  // namespace editor
