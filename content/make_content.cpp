// make_content <program folder>: writes what the program ships besides its code into the
// folder: options/curves.xml (the curve presets a new user starts with) and examples/ (an
// empty sheet, the example well's sheet and the LAS file it was made from).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <io/file.h>
#include <krb/options/options.h>

#include "presets.h"
#include "sheets.h"
#include "well_log.h"

namespace {

int make(const std::filesystem::path& folder)
{
  const std::filesystem::path examples = folder / "examples";
  const std::filesystem::path options = folder / "options";
  std::filesystem::create_directories(examples);
  std::filesystem::create_directories(options);

  krb::Options& settings = krb::options();
  settings.curves = content::default_presets();
  settings.save_curves((options / "curves.xml").wstring());

  const std::filesystem::path las = examples / "Sample well.las";
  const std::string las_bytes = content::las_text();
  io::File::write(las.wstring(), las_bytes.data(), las_bytes.size());
  content::sample_sheet(las.wstring())->save_krx((examples / "Sample well.krx").wstring());
  content::empty_sheet()->save_krx((examples / "Empty sheet.krx").wstring());
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: make_content <program folder>\n";
    return 2;
  }
  try {
    return make(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "make_content: " << e.what() << "\n";
  }
  return 1;
}
