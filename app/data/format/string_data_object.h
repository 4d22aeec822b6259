#pragma once
// A wide string under a private, named clipboard and drag format. On the clipboard the text
// travels as its UTF-16 code units, little-endian, two bytes each, without terminator or
// length, as every copy of the program (and its forebears) expects.

#include <string>

#include <wx/dataobj.h>

namespace data::format {

class StringDataObject : public wxDataObjectSimple {
 public:
  std::wstring text;  // the payload

  using wxDataObjectSimple::GetDataHere;
  using wxDataObjectSimple::GetDataSize;
  using wxDataObjectSimple::SetData;

  // 2 × the payload's UTF-16 code units.
  size_t GetDataSize() const override;
  bool GetDataHere(void* buf) const override;
  // The payload becomes len / 2 code units (an odd last byte is ignored); an unpaired
  // surrogate becomes U+FFFD. Always true.
  bool SetData(size_t len, const void* buf) override;

 protected:
  // format: the format built from the private name, the same in every process.
  explicit StringDataObject(const wxDataFormat& format, const std::wstring& text = {});
};

}  // namespace data::format
