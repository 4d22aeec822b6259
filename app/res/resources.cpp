/*
 * Finds embedded pictures by binary search in the name-sorted table and decodes their PNG bytes
 * into images.
 */
#include "res/resources.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/mstream.h>

namespace res {

Resource find(std::string_view name)
{
  const detail::Entry* end = detail::Entries + detail::EntryCount;
  const detail::Entry* it = std::lower_bound(
      detail::Entries, end, name,
      [](const detail::Entry& entry, std::string_view key) { return entry.name < key; });
  // The search stops at the first name not less than the key, which may be another name.
  if (it == end || it->name != name) return {};
  return {it->data, it->size};
}

wxImage load_image(const Resource& picture)
{
  if (picture.empty()) return wxImage();
  wxLogNull quiet;
  wxMemoryInputStream stream(picture.data, picture.size);
  return wxImage(stream, wxBITMAP_TYPE_PNG);
}

}  // namespace res
