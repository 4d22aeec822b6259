/*
 * Empties a graphics track or replaces its shapes with those of another document. Each change
 * opens its Change just before the assignment.
 */
#include "action/graphics.h"

#include <string>

#include <wx/intl.h>

#include <gx/shape2/shape.h>
#include <krb/block/body_graphics.h>
#include <krb/document/document.h>

#include "action/file_types.h"
#include "action/pick.h"
#include "action/undo.h"

namespace action {

void clear_graphics(krb::BodyGraphics& track)
{
  const Change change(_("clearing"));
  track.shapes().assign(gx::shape2::Group());
}

void import_graphics_data(krb::BodyGraphics& track)
{
  import_block_data(track,
                    [&](const std::wstring& path) { import_graphics_from_document(track, path); });
}

void import_graphics_from_document(krb::BodyGraphics& track, const std::wstring& path)
{
  krb::Document source(path, true);
  // The picked track belongs to source, so its shapes are assigned while source still lives; a
  // cancelled pick returns before any step.
  const krb::BodyGraphics* from = select_block<const krb::BodyGraphics>(source);
  if (!from) return;
  const Change change(_("importing"));
  track.shapes().assign(from->shapes());
}

}  // namespace action
