#pragma once
// libgsf, the reader of OLE2 compound files, opened on the first file that needs it: a start
// without one does not load it, nor the XML and Unicode libraries it pulls in.

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

namespace io::gsf {

// The functions the readers call, each named as the library names it.
struct Api {
  decltype(&::gsf_input_memory_new) gsf_input_memory_new;
  decltype(&::gsf_input_stdio_new) gsf_input_stdio_new;
  decltype(&::gsf_input_size) gsf_input_size;
  decltype(&::gsf_input_read) gsf_input_read;
  decltype(&::gsf_infile_msole_new) gsf_infile_msole_new;
  decltype(&::gsf_infile_num_children) gsf_infile_num_children;
  decltype(&::gsf_infile_name_by_index) gsf_infile_name_by_index;
  decltype(&::gsf_infile_child_by_index) gsf_infile_child_by_index;
  decltype(&::gsf_infile_get_type) gsf_infile_get_type;

  // The input as a directory of the compound file; null for a stream.
  GsfInfile* as_infile(GsfInput* input) const
  {
    return g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(input),
                                      gsf_infile_get_type())
               ? reinterpret_cast<GsfInfile*>(input)
               : nullptr;
  }
};

// The library's functions, opened and initialised once; throws io::Error naming the library
// when it or one of its functions is missing.
const Api& api();

}  // namespace io::gsf
