#pragma once

namespace io {

// The processors this process may run on: those taskset or a cpuset leave it, which may be
// fewer than the machine has; at least 1.
unsigned processors();

}  // namespace io
