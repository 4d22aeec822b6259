// A whole krx container, whatever its bytes: opening it as a document (laid out at the end)
// and as a rocks file ends in a document or a documented error, never in a crash, a hang or
// unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <io/encoding.h>
#include <io/file.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/rock/rock.h>
#include <krb/version/version.h>

namespace {

// The reader opens files by path: one scratch file per fuzzing process.
const std::wstring& scratch_path()
{
  static const std::wstring path =
      io::Encoding::utf8_to_wide("/tmp/krx_file_fuzz_" + std::to_string(::getpid()) + ".krx");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::wstring& path = scratch_path();
  io::File::write(path, data, size);
  for (bool with_data : {true, false}) {
    try {
      krb::fmt::krx::Reader reader(path);
      krb::Document doc;
      reader.document(doc, with_data);
    } catch (const std::exception&) {
    }
  }
  try {
    krb::rock::Rock rock;
    krb::fmt::krx::Reader(path).rocks(rock);
  } catch (const std::exception&) {
  }
  krb::Version::max = krb::Version();
  std::remove(io::Encoding::wide_to_utf8(path).c_str());
  return 0;
}
