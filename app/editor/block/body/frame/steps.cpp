/*
 * Rounds dragged values to a step and keeps an edge between its neighbours, reading the depth and
 * snap steps from the settings again on every call, so that a changed setting counts at once and a
 * bad one is replaced by its default.
 */
#include "editor/block/body/frame/steps.h"

#include <cmath>

#include <gx/floating/ranges.h>
#include <krb/options/options.h>

#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::frame {
namespace {

bool valid_step(const double step)
{
  return std::isfinite(step) && step > 0;
}

}  // namespace

double depth_step()
{
  const double step = krb::options().gui.depth_tolerance;
  return valid_step(step) ? step : krb::GuiOptions().depth_tolerance;
}

double snap_step(const DocumentEditor& editor)
{
  const double step = editor.canvas->snap_step;
  return valid_step(step) ? step : krb::GuiOptions::Editor().snap;
}

double round_to(const double v, const double step)
{
  if (!valid_step(step)) return v;
  const double r = std::round(v / step) * step;
  // A tiny step can overflow the quotient to infinity; the unrounded value is kept then.
  return std::isfinite(r) ? r : v;
}

double round_depth(const double depth)
{
  return round_to(depth, depth_step());
}

double between_neighbours(const gx::floating::Edge& edge, double d, const double step)
{
  const gx::floating::Edge* prev = edge.prev_edge();
  const gx::floating::Edge* next = edge.next_edge();
  // With neighbours at 10.0 and 12.0 and a step of 0.1, a d of 9.7 becomes 10.1 and a d of 12.4
  // becomes 11.9.
  if (prev && prev->value() > d) d = prev->value() + step;
  if (next && next->value() < d) d = next->value() - step;
  return d;
}

}  // namespace editor::block::body::frame
