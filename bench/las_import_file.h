#pragma once
// What the LAS import benchmarks share: their files, made by bench/make_las_import.py under the
// build folder on the first run (never committed), and the import dialog as a user confirms it
// for those files' Cyrillic headers.

#include <filesystem>
#include <string>

#include <io/encoding.h>

#include <testing/command.h>

#include "dialog/iface/las_import.h"

namespace bench_las {

// The file of the given rows (make_las_import.py's own count when empty) under bench-data,
// made when missing; false when it could not be.
inline bool make_file(const std::filesystem::path& path, const std::string& rows = {})
{
  if (std::filesystem::exists(path)) return true;
  std::filesystem::create_directories(path.parent_path());
  const auto r =
      testing_support::run("/usr/bin/python3 '" KERRIN_SOURCE_DIR "/bench/make_las_import.py' '" +
                           path.string() + "' " + rows);
  return r.status == 0 && std::filesystem::exists(path);
}

// Confirmed with the OEM code page, the data replacing the track's.
class OemReplace : public dialog::LasImport {
 public:
  int show_modal() override { return wxID_OK; }
  const io::Encoding& encoding() const override { return io::Encoding::Oem(); }
  bool replace() const override { return true; }
};

}  // namespace bench_las
