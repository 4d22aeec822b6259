// The workbook stream out of the OLE2 compound file, through libgsf.

#include <memory>

#include <io/gsf.h>
#include <io/handle.h>

#include "xls/workbook.h"

namespace xls {
namespace {

template <typename T>
using GPtr = io::Handle<T, g_object_unref>;
using ErrorPtr = io::Handle<GError, g_error_free>;

std::string message_of(GError* error, const char* fallback)
{
  return error && error->message ? error->message : fallback;
}

// Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book"; some writers
// change the case.
GPtr<GsfInput> find_workbook_stream(const io::gsf::Api& gsf, GsfInfile* ole)
{
  for (const char* wanted : {"Workbook", "Book"}) {
    int count = gsf.gsf_infile_num_children(ole);
    for (int i = 0; i < count; ++i) {
      const char* name = gsf.gsf_infile_name_by_index(ole, i);
      if (name && g_ascii_strcasecmp(name, wanted) == 0)
        if (GsfInput* child = gsf.gsf_infile_child_by_index(ole, i)) return GPtr<GsfInput>(child);
    }
  }
  return nullptr;
}

std::vector<std::uint8_t> read_workbook_stream(const io::gsf::Api& gsf, GsfInput* source)
{
  GError* raw_error = nullptr;
  GPtr<GsfInfile> ole(gsf.gsf_infile_msole_new(source, &raw_error));
  ErrorPtr error(raw_error);
  if (!ole) throw Error(Error::Reason::open, message_of(raw_error, "not a compound file"));
  GPtr<GsfInput> stream = find_workbook_stream(gsf, ole.get());
  if (!stream) throw Error(Error::Reason::not_excel, "no workbook stream");
  gsf_off_t size = gsf.gsf_input_size(stream.get());
  // The compound file already checked the stream's chain of sectors, so its size is
  // bounded by the file's size.
  if (size < 0 || size > gsf.gsf_input_size(source))
    throw Error(Error::Reason::damaged, "workbook stream larger than the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !gsf.gsf_input_read(stream.get(), bytes.size(), bytes.data()))
    throw Error(Error::Reason::damaged, "workbook stream cannot be read");
  return bytes;
}

}  // namespace

Workbook Workbook::open(const std::string& path)
{
  const io::gsf::Api& gsf = io::gsf::api();
  GError* raw_error = nullptr;
  GPtr<GsfInput> input(gsf.gsf_input_stdio_new(path.c_str(), &raw_error));
  ErrorPtr error(raw_error);
  if (!input) throw Error(Error::Reason::open, message_of(raw_error, "cannot open the file"));
  return from_stream(read_workbook_stream(gsf, input.get()));
}

Workbook Workbook::open_memory(const std::uint8_t* data, std::size_t size)
{
  const io::gsf::Api& gsf = io::gsf::api();
  GPtr<GsfInput> input(gsf.gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
  if (!input) throw Error(Error::Reason::open, "cannot read the bytes");
  return from_stream(read_workbook_stream(gsf, input.get()));
}

}  // namespace xls
