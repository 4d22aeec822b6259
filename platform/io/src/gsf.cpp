#include "io/gsf.h"

#include <io/encoding.h>
#include <io/error.h>
#include <io/library.h>

namespace io::gsf {

const Api& api()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const LibraryTable<Api> table(GSF_SONAME, [](Library& l, Api& a) {
    l.take(a.gsf_input_memory_new, "gsf_input_memory_new");
    l.take(a.gsf_input_stdio_new, "gsf_input_stdio_new");
    l.take(a.gsf_input_size, "gsf_input_size");
    l.take(a.gsf_input_read, "gsf_input_read");
    l.take(a.gsf_infile_msole_new, "gsf_infile_msole_new");
    l.take(a.gsf_infile_num_children, "gsf_infile_num_children");
    l.take(a.gsf_infile_name_by_index, "gsf_infile_name_by_index");
    l.take(a.gsf_infile_child_by_index, "gsf_infile_child_by_index");
    l.take(a.gsf_infile_get_type, "gsf_infile_get_type");
    decltype(&::gsf_init) init = nullptr;
    if (l.take(init, "gsf_init")) init();
  });
  if (!table.get())
    throw Error(L"Compound documents cannot be read: %s", Encoding::utf8_to_wide(table.error()));
  return *table.get();
}

}  // namespace io::gsf
