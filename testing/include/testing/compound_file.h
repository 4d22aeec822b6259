#pragma once
// Writes an io::Storage as an OLE2 compound file through libgsf, so that tests of the
// compound-file readers make their own files (nothing in the program writes them). Streams
// first, then sub-storages, each in the order added. A test that includes it links libgsf.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <io/encoding.h>
#include <io/storage.h>

namespace testing_support {

namespace detail {

inline void write_compound_folder(GsfOutfile* folder, const io::Storage& storage)
{
  for (const auto& stream : storage.streams()) {
    const std::string name = io::Encoding::wide_to_utf8(stream->name());
    GsfOutput* out = gsf_outfile_new_child(folder, name.c_str(), FALSE);
    if (!out) throw std::runtime_error("cannot add stream " + name);
    if (stream->size() > 0) gsf_output_write(out, stream->size(), stream->data());
    gsf_output_close(out);
    g_object_unref(out);
  }
  for (const auto& sub : storage.storages()) {
    const std::string name = io::Encoding::wide_to_utf8(sub->name());
    GsfOutput* out = gsf_outfile_new_child(folder, name.c_str(), TRUE);
    if (!out) throw std::runtime_error("cannot add storage " + name);
    write_compound_folder(GSF_OUTFILE(out), *sub);
    gsf_output_close(out);
    g_object_unref(out);
  }
}

}  // namespace detail

inline void write_compound_file(const io::Storage& storage, const std::filesystem::path& path)
{
  gsf_init();
  GError* error = nullptr;
  GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
  if (!file) {
    if (error) g_error_free(error);
    throw std::runtime_error("cannot write " + path.string());
  }
  GsfOutfile* root = gsf_outfile_msole_new(file);
  detail::write_compound_folder(root, storage);
  gsf_output_close(GSF_OUTPUT(root));
  g_object_unref(root);
  g_object_unref(file);
}

}  // namespace testing_support
