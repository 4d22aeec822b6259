/*
 * Turns a mouse event into a fresh hit test and acts on the winner. A mode's mouse method names a
 * selector type, run sends that selector through the document, and apply passes the candidate on.
 * Ownership travels with it: from the selector to the hover slot on a move, to the canvas on a
 * press.
 */
#include "editor/block/mode/mode.h"

#include <krb/document/document.h>

#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::mode {

void Selector::offer(Handler* handler, const Cursor cursor_kind)
{
  if (!handler) return;
  candidate.reset(handler);
  cursor = cursor_kind;
}

void Mode::draw(gx::gui::Graphics& g) const
{
  if (hover) hover->draw(g);
}

bool Mode::key(int)
{
  Canvas& canvas = *editor->canvas;
  // Leaving edge mode with a handler active takes two keys that the handler does not consume: the
  // first drops the handler, the second switches to data mode.
  if (canvas.active)
    canvas.set_handler(nullptr);
  else if (editor->mode != DocumentEditor::DataMode)
    // Replaces this mode; the canvas keeps it alive until this call has returned.
    editor->set_mode(DocumentEditor::DataMode);
  return true;
}

void Mode::cancel()
{
  hover.reset();
}

bool Mode::apply(const Mouse& m, Selector& selector)
{
  Canvas& canvas = *editor->canvas;
  switch (m.kind) {
    case Mouse::MOVE:
      hover.reset();
      editor->set_cursor(make_cursor(selector.cursor));
      hover.reset(selector.take());
      canvas.Refresh(true);
      return true;
    case Mouse::LEFT_DOWN:
    case Mouse::RIGHT_DOWN:
      // A press that hit nothing passes null, which clears the active handler, hence the check
      // before the press is forwarded.
      canvas.set_handler(selector.take());
      if (canvas.active) canvas.active->mouse(m);
      return true;
    default:
      return false;
  }
}

template <class S>
bool Mode::run(const Mouse& m)
{
  if (!editor->document) return false;
  S selector(editor, m.point);
  editor->document->accept(static_cast<krb::Visitor&>(selector));
  return apply(m, selector);
}

bool DataMode::mouse(const Mouse& m)
{
  return run<DataSelector>(m);
}

bool EdgeMode::mouse(const Mouse& m)
{
  return run<EdgeSelector>(m);
}

bool StructMode::mouse(const Mouse& m)
{
  return run<StructSelector>(m);
}

Mode* make_mode(DocumentEditor* editor, const int number)
{
  switch (number) {
    case DocumentEditor::DataMode:
      return new DataMode(editor);
    case DocumentEditor::EdgeMode:
      return new EdgeMode(editor);
    case DocumentEditor::StructMode:
      return new StructMode(editor);
    default:
      return nullptr;
  }
}

}  // namespace editor::block::mode
