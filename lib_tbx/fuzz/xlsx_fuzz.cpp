// A whole xlsx package, whatever its bytes: opening it, listing the sheets with cells and
// reading every sheet ends in cells or a documented error, never in a crash, a hang or
// unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <io/encoding.h>
#include <io/file.h>
#include <tbx/excel/workbook.h>

#include <testing/fuzz_scratch.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const std::wstring path = testing_support::fuzz_scratch_path("xlsx_fuzz", ".xlsx");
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
