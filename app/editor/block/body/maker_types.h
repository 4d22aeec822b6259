#pragma once
// The names every kind's makers use: a maker takes the editor, the track and the page points
// (page mm) its handler's constructor takes, and returns a new handler that the caller owns.

#include <gx/core/geometry.h>

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating

namespace krb::curve {
class Curve;
}

namespace editor {
class Handler;
}

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::body {

using Edge = gx::floating::Edge;
using Range = gx::floating::Range;

struct MakerTypes {
  using Editor = DocumentEditor*;
  using P = const gx::Point2&;
  using Curve = krb::curve::Curve;
};

}  // namespace editor::block::body
