#pragma once
// What the renderer's source files share.

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/floating/ranges.h>

namespace krb {
class Block;
}

namespace krb::gui::detail {

// The pen that frames a block: its document's, or the pen of a new document for a block
// drawn on its own.
const gx::Pen& document_pen(const Block& b);

enum class Place { Above, Inside, Below };

// Where an item lies against the visible depths v from its true and shown top to its true
// and shown bottom: wholly above or below only when both of its depths are. Nothing is
// outside depths that are not set.
inline Place place(const gx::Range& v, double top, double shown_top, double bottom,
                   double shown_bottom)
{
  if (v.min > bottom && v.min > shown_bottom) return Place::Above;
  if (top > v.max && shown_top > v.max) return Place::Below;
  return Place::Inside;
}

// Calls draw with each range of the chain that `tested` takes and that is not wholly above
// the visible depths, stopping at the first wholly below them; ranges it does not take are
// passed over untested.
template <class Tested, class Draw>
void walk_ranges(const gx::Range& visible, const gx::floating::Ranges& chain, Tested tested,
                 Draw draw)
{
  for (gx::floating::Iterator<gx::floating::Range> it(chain.first_range()); it; ++it) {
    const gx::floating::Range& r = *it;
    if (!tested(r)) continue;
    const gx::Range shown = r.borders();
    const Place p = place(visible, r.min(), shown.min, r.max(), shown.max);
    if (p == Place::Above) continue;
    if (p == Place::Below) return;
    draw(r);
  }
}

}  // namespace krb::gui::detail
