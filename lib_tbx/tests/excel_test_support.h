#pragma once
// Helpers of the Excel tests: where the fixtures lie, and small xlsx packages built from
// the texts of their parts.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <io/error.h>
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

// Keeps a package a test made as a seed of the xlsx fuzz target, when KERRIN_FUZZ_SEEDS names
// the folder of the seeds (lib_tbx/fuzz/seeds).
inline void keep_as_seed(const std::wstring& path, const std::string& name)
{
  const char* seeds = std::getenv("KERRIN_FUZZ_SEEDS");
  if (!seeds) return;
  const std::filesystem::path folder = std::filesystem::path(seeds) / "xlsx";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(path, folder / (name + ".xlsx"),
                             std::filesystem::copy_options::overwrite_existing);
}

// The message of the io::Error that f raises.
inline std::wstring error_of(const std::function<void()>& f)
{
  try {
    f();
  } catch (const io::Error& e) {
    return e.message();
  }
  return L"(no error)";
}

// Opens truncated and byte-flipped copies of a file: each must raise io::Error or give
// cells, never crash, hang or read outside its input (AddressSanitizer).
inline void open_damaged_copies(const std::filesystem::path& source, const std::string& test,
                                int rounds, const std::function<void(const std::wstring&)>& open)
{
  auto original = testing_support::read_file<std::vector<char>>(source);
  ASSERT_FALSE(original.empty());
  auto path = testing_support::scratch_dir(test) / ("copy" + source.extension().string());
  std::mt19937 random(rounds);
  for (int round = 0; round < rounds; ++round) {
    std::vector<char> copy = original;
    if (round < 10) {
      copy.resize(copy.size() * round / 10);
    } else {
      for (int i = 0; i < 1 + round % 8; ++i)
        copy[random() % copy.size()] ^= char(1 + random() % 255);
    }
    std::ofstream(path, std::ios::binary).write(copy.data(), std::streamsize(copy.size()));
    try {
      open(path.wstring());
    } catch (const io::Error&) {
    }
  }
}

}  // namespace excel_test
