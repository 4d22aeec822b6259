// Feeds krd readers and conversions with storages made from arbitrary bytes: the input is
// read as an item stream whose items become the streams and sub-storages of an in-memory
// compound file. Every failure must be an io::Error; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include <io/compound_stream.h>
#include <io/error.h>
#include <io/storage.h>

#include <krb/document/document.h>
#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krd/text.h>

namespace {

const wchar_t* const StreamNames[] = {L"index",   L"values", L"table", L"lsd2", L"ruller0",
                                      L"ruller1", L"0",      L"1",     L"2",    L"3"};
constexpr int MaxDepth = 8;

// An item of tag t >= 0 becomes a stream named after t; an item of tag t < 0 a sub-storage
// named by a small number, filled from the item's bytes read as an item stream.
void fill(io::Storage& storage, const io::CompoundStream& items, int depth)
{
  for (const auto& item : items.items()) {
    if (item.tag >= 0) {
      const std::size_t names = sizeof StreamNames / sizeof StreamNames[0];
      storage.add_stream(StreamNames[std::size_t(item.tag) % names], items.bytes(item));
    } else if (depth < MaxDepth) {
      io::Storage& sub = storage.add_storage(std::to_wstring((-(item.tag + 1)) % 6));
      try {
        fill(sub, io::CompoundStream(items.bytes(item)), depth + 1);
      } catch (const io::Error&) {
        // Bytes that are no item stream leave the storage empty.
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  krb::fmt::krd::Text::to_html(std::string(reinterpret_cast<const char*>(data), size));
  io::Storage root(L"fuzz.krd");
  try {
    fill(root, io::CompoundStream(data, size), 0);
  } catch (const io::Error&) {
    return 0;
  }
  for (bool with_data : {true, false}) {
    try {
      std::unique_ptr<krb::fmt::krd::PrintDocument> tree =
          krb::fmt::krd::Reader::read_document(root);
      if (!tree) break;
      krb::Document document;
      krb::fmt::krd::Reader::convert_document(*tree, document, with_data);
    } catch (const io::Error&) {
    }
  }
  return 0;
}
