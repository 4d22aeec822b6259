// make_content <program folder>: writes what the program ships besides its code into the
// folder: options/curves.xml (the curve presets a new user starts with) and examples/ (an
// empty sheet, the example well's sheet and the LAS file it was made from).

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <krb/options/options.h>

#include "presets.h"
#include "sheets.h"
#include "well_log.h"

namespace {

void write_file(const std::filesystem::path& path, const std::string& bytes)
{
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("can't write " + part.string());
  }
  std::filesystem::rename(part, path);
}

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
  write_file(las, content::las_text());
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
