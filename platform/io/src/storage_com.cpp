// The OLE2 compound-file form of io::Storage, read through libgsf.
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/handle.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/translator.h>

#include <io/gsf.h>

#include <memory>

namespace io {

namespace {

using InputPtr = Handle<GsfInput, g_object_unref>;
using InfilePtr = Handle<GsfInfile, g_object_unref>;

[[noreturn]] void not_compound(const std::wstring& path)
{
  throw Error(Translator::tr("'%s' is not a compound document or it is damaged"), path);
}

void read_dir(const gsf::Api& gsf, Storage& into, GsfInfile* dir, std::size_t& total,
              std::size_t file_size, const std::wstring& path, int depth)
{
  // Directory entries form a tree in the file; a damaged one could loop.
  if (depth > Storage::MaxLoadDepth) not_compound(path);
  int count = gsf.gsf_infile_num_children(dir);
  for (int i = 0; i < count; ++i) {
    const char* raw = gsf.gsf_infile_name_by_index(dir, i);
    InputPtr child(gsf.gsf_infile_child_by_index(dir, i));
    if (!child || !raw) not_compound(path);
    std::wstring name = Encoding::utf8_to_wide(raw);
    GsfInfile* as_dir = gsf.as_infile(child.get());
    if (as_dir && gsf.gsf_infile_num_children(as_dir) >= 0) {
      if (name.empty()) not_compound(path);
      read_dir(gsf, into.add_storage(name), as_dir, total, file_size, path, depth + 1);
      continue;
    }
    gsf_off_t size = gsf.gsf_input_size(child.get());
    // A stream's bytes lie in the file: a larger size is damage, whatever memory allows.
    if (size > 0 && std::uint64_t(size) > file_size)
      throw Error(Str::format(
          Translator::tr("Damaged compound document '%s': entry '%s' claims more than the file "
                         "holds"),
          path, name));
    if (size < 0 || std::uint64_t(size) > Storage::MaxLoadBytes - total)
      throw Error(Translator::tr("Compound document '%s' is too large"), path);
    total += std::size_t(size);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    if (size > 0 && !gsf.gsf_input_read(child.get(), std::size_t(size), data.data()))
      not_compound(path);
    // Entry names cannot hold '/', so they resolve as they stand.
    if (name.empty()) not_compound(path);
    into.add_stream(name, std::move(data));
  }
}

}  // namespace

void Storage::load_com(const std::wstring& path)
{
  const gsf::Api& gsf = gsf::api();
  std::vector<unsigned char> bytes = File::read(path);
  InputPtr input(gsf.gsf_input_memory_new(bytes.data(), gsf_off_t(bytes.size()), FALSE));
  if (!input) not_compound(path);
  GError* raw_error = nullptr;
  InfilePtr ole(gsf.gsf_infile_msole_new(input.get(), &raw_error));
  Handle<GError, g_error_free> error(raw_error);
  if (!ole) not_compound(path);

  Storage result(path);
  std::size_t total = 0;
  read_dir(gsf, result, ole.get(), total, bytes.size(), path, 0);
  *this = std::move(result);
}

void Storage::load_kvx(const std::wstring& path)
{
  // kvx layouts are compound files whose root holds their streams.
  load_com(path);
}

}  // namespace io
