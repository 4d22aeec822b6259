// A whole xlsx package, whatever its bytes: opening it, listing the sheets with cells and
// reading every sheet ends in cells or a documented error, never in a crash, a hang or
// unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <io/encoding.h>
#include <io/file.h>
#include <tbx/excel/workbook.h>

namespace {

// The reader opens files by path: one scratch file per fuzzing process, in memory where the
// system offers it.
const std::wstring& scratch_path()
{
  static const std::wstring path = io::Encoding::utf8_to_wide(
      std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/xlsx_fuzz_" +
      std::to_string(::getpid()) + ".xlsx");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::wstring& path = scratch_path();
  io::File::write(path, data, size);
  try {
    tbx::excel::Workbook book(path, false);
    for (std::size_t i = 0; i < book.names().size(); ++i) {
      try {
        if (book.has_cells(i)) book.sheet(i);
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  std::remove(io::Encoding::wide_to_utf8(path).c_str());
  return 0;
}
