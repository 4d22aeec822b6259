// LAS files come from anywhere: whatever their bytes, reading and filling the curves' series
// ends in a File or a documented error, never in a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <gx/data/diagramm_data.h>
#include <io/encoding.h>
#include <krb/fmt/las/file.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using krb::fmt::las::File;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    File file =
        File::from_bytes(std::move(bytes), size % 2 ? io::Encoding::cp866 : io::Encoding::cp1251);
    const double step = file.depth_step();
    const std::size_t columns = file.curves.size();
    for (unsigned column = 1; column < columns && column < 8; ++column) {
      try {
        if (step == step) {
          gx::SDiagrammData series(step);
          file.fill(column, series);
        } else {
          gx::DDiagrammData series;
          file.fill(column, series);
        }
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
