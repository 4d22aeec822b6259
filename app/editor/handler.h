#pragma once
// The interfaces through which tool bars edit what the active canvas handler has selected.

#include <gx/core/style.h>

namespace editor {

// A handler whose object has a pen. Objects are never deleted through it.
class PenHandler {
 public:
  // Applies the whole pen to the handled object.
  virtual void set_pen(const gx::Pen& pen) = 0;
  virtual const gx::Pen& pen() = 0;

 protected:
  ~PenHandler() = default;
};

}  // namespace editor
