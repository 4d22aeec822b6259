#pragma once
// The example well: an invented section of layered rocks and the log a logging run would
// record over it, written as a LAS 2.0 file. Every value is made here, from a fixed seed, so
// the same build always writes the same file.

#include <string>
#include <vector>

namespace content {

// One bed of the section, top to base in metres.
struct Bed {
  double top;
  double base;
  const wchar_t* rock;         // the catalogue glyph that draws it
  const wchar_t* description;  // the geologist's text
  const wchar_t* formation;
  const wchar_t* fluid;  // "water", "oil", or empty for rocks that hold none
};

// The beds of the well, top down, without gaps.
const std::vector<Bed>& beds();

// The well's names as the LAS file's well section and the sheet's values give them.
struct WellNames {
  const wchar_t* well;
  const wchar_t* field;
  const wchar_t* location;
  const wchar_t* company;
  const wchar_t* date;
};
const WellNames& well_names();

// The depths the log covers, in metres.
constexpr double LogTop = 1200.0;
constexpr double LogBase = 1300.0;

// The LAS 2.0 text of the log: DEPT, GR, SP, CALI, ILD, ILM, MSFL, RHOB, NPHI, DT.
std::string las_text();

}  // namespace content
