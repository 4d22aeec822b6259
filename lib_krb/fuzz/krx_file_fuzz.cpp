// A whole krx container, whatever its bytes: opening it as a document (laid out at the end)
// and as a rocks file ends in a document or a documented error, never in a crash, a hang or
// unbounded memory, and so does telling what did not read (as an open tells it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <io/encoding.h>
#include <io/file.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/fmt/left_out.h>
#include <krb/rock/rock.h>
#include <krb/version/version.h>

#include <testing/fuzz_scratch.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const std::wstring path = testing_support::fuzz_scratch_path("krx_file_fuzz", ".krx");
  io::File::write(path, data, size);
  const krb::fmt::LeftOut left_out;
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
  for (const std::wstring& line : left_out.lines()) (void)line.size();
  krb::Version::max = krb::Version();
  std::remove(io::Encoding::wide_to_utf8(path).c_str());
  return 0;
}
