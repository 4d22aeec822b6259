#pragma once
// Pens and brushes the shape tests draw with.

#include <gx/core/style.h>

namespace shape_samples {

inline const gx::Pen red{gx::Color(255, 0, 0), 0.5, gx::Pen::Solid};
inline const gx::Pen dashed{gx::Color(0, 0, 255), 0.25, gx::Pen::Dash};
inline const gx::Brush no_brush{gx::Color(0), 1};
inline const gx::Brush green{gx::Color(0, 255, 0), 0};

}  // namespace shape_samples
