#pragma once
// Helpers of the Excel tests: where the fixtures lie, and small xlsx packages built from
// the texts of their parts.

#include <map>
#include <string>

#include <io/storage.h>

#include "testing/testdata.h"

namespace excel_test {

inline std::wstring fixture(const std::string& name)
{
  auto path = testing_support::source_dir() / "lib_tbx" / "tests" / "fixtures" / name;
  return path.wstring();
}

inline std::wstring outside(const std::string& name)
{
  return testing_support::testdata("excel/" + name).wstring();
}

// The parts every package needs; a test replaces or adds what it shows.
inline std::map<std::wstring, std::string> minimal_parts()
{
  return {
      {L"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
  };
}

// A worksheet part around the given sheetData content.
inline std::string worksheet(const std::string& rows)
{
  return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

inline std::wstring write_xlsx(const std::string& test,
                               const std::map<std::wstring, std::string>& parts)
{
  io::Storage storage;
  for (auto& [name, text] : parts) storage.add_stream(name, text);
  auto path = (testing_support::scratch_dir(test) / "book.xlsx").wstring();
  storage.save_zip(path);
  return path;
}

}  // namespace excel_test
