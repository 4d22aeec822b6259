#include <io/number.h>

namespace io {

std::from_chars_result read_double_general(const char* first, const char* last, double& value)
{
  double read = 0;
  const std::from_chars_result result = std::from_chars(first, last, read);
  if (result.ec == std::errc() && !std::isfinite(read)) return {first, std::errc::invalid_argument};
  if (result.ec == std::errc()) value = read;
  return result;
}

}  // namespace io
