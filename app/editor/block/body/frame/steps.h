#pragma once
// The steps the body handlers round to. Both come from settings the user (or a file) may have
// left at 0, NaN or infinity, where a rounding would give NaN or never end; they are checked
// here, at the point of use, and fall back to their defaults.

namespace editor::block {
class DocumentEditor;
}

namespace gx::floating {
class Edge;
}

namespace editor::block::body::frame {

// The options' depth step (depth units), or 0.1 where it is not a positive finite number.
double depth_step();
// The editor canvas's snap step (page mm), or 0.5 where it is not a positive finite number.
double snap_step(const DocumentEditor& editor);
// The multiple of step nearest to v, halves away from zero; v itself when step is not a
// positive finite number or the result would not be finite.
double round_to(double v, double step);
// round_to with the depth step.
double round_depth(double depth);
// The depth d for a dragged edge, kept from passing its neighbours: one step inside the
// neighbour it would pass.
double between_neighbours(const gx::floating::Edge& edge, double d, double step);

}  // namespace editor::block::body::frame
