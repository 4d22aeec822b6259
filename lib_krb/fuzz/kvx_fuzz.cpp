// kvx layouts come from anywhere: whatever their streams hold, reading the layout, turning
// its pages into documents and its curves into curves ends in a result or an io::Error,
// never in a crash, a hang or unbounded memory. The container itself is libgsf's concern:
// the input is cut at NUL bytes into the streams "CURVES", "VALUES", "PAGES", "P1" and,
// with all that follows, the data stream "D1".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <io/error.h>
#include <io/storage.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/kvx.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const wchar_t* const names[] = {L"CURVES", L"VALUES", L"PAGES", L"P1", L"D1"};
  constexpr std::size_t last = sizeof names / sizeof names[0] - 1;
  io::Storage storage;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i <= last && !rest.empty(); ++i) {
    std::size_t end = i == last ? rest.size() : rest.find('\0');
    if (end == std::string_view::npos) end = rest.size();
    storage.add_stream(names[i], end, rest.data());
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  try {
    krb::fmt::Kvx kvx(L"fuzz.kvx", storage);
    for (const krb::fmt::Kvx::Curve& curve : kvx.curves) {
      try {
        auto c = curve.to_diagramm();
        curve.set_view(*c);
      } catch (const io::Error&) {
      }
    }
    for (const krb::fmt::Kvx::PageBlock& page : kvx.pages) {
      try {
        auto doc = page.create_document();
        krb::Document copy(*doc);
      } catch (const io::Error&) {
      }
    }
  } catch (const io::Error&) {
  }
  return 0;
}
