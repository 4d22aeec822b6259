#pragma once
// Following symbolic links by hand, so that a file reached through a link is replaced or set
// aside as its target while the link stays.

#include <string>

namespace io {

// Replaces path (native) by what its chain of symbolic links names, relative links taken
// from their own folder; a path that is not a link stays as it is. 0, or the errno that
// stopped it (ELOOP past the links the kernel would follow).
int resolve_links(std::string& path);

}  // namespace io
