/*
 * Builds the text of a LAS 2.0 file for an invented well from a table of beds. las_text() walks
 * the depths, looks up each one's bed, takes that rock's readings from response(), adds noise and
 * keeps the raw curves in arrays. The arrays are then smoothed and gathered as columns, which
 * supply the curve section, the heading of the data and its rows, so all three share one order.
 * The beds and names are also handed out on their own, so a sheet drawn from them agrees with the
 * log.
 */
#include "well_log.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <io/encoding.h>

namespace content {

namespace {

constexpr double Step = 0.1;
constexpr double Null = -999.25;

// What a tool reads in a rock: the bed's values before smoothing and noise.
struct Response {
  double gr;    // API
  double sp;    // mV against the shale line
  double cali;  // mm (bit 215.9 mm)
  double rt;    // ohm.m, undisturbed
  double rxo;   // ohm.m, flushed by mud filtrate
  double rhob;  // g/cm3
  double nphi;  // v/v
  double dt;    // us/ft
};

// The rock and fluid become wide strings so that == compares characters, not pointers. The oil
// test must precede the plain sandstone one, which takes sands with any other fluid. A rock name
// not listed here reads as shale.
Response response(const Bed& bed)
{
  const std::wstring rock = bed.rock;
  const std::wstring fluid = bed.fluid;
  if (rock == L"Sandstone" && fluid == L"oil") return {34, -52, 213, 38, 9, 2.24, 0.19, 95};
  if (rock == L"Sandstone") return {38, -62, 214, 0.9, 3.2, 2.28, 0.21, 92};
  if (rock == L"Siltstone") return {78, -28, 226, 5, 6, 2.45, 0.27, 96};
  if (rock == L"Limestone") return {18, -34, 216, 260, 180, 2.66, 0.06, 54};
  if (rock == L"Coal") return {24, -20, 232, 700, 450, 1.42, 0.48, 125};
  return {104, -10, 244, 3.2, 2.6, 2.52, 0.36, 108};  // shale
}

// A fixed pseudo-random sequence (xorshift32), the same on every machine.
class Noise {
 public:
  // About normal, mean 0, spread about sigma.
  double next(double sigma)
  {
    // Each uniform draw has variance 1/3, so three summed have variance 1 and sigma is the
    // standard deviation. No result goes beyond three sigma: next(3.5) stays within 10.5 either
    // way.
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += uniform();
    return sum * sigma;
  }

 private:
  double uniform()  // -1 .. 1
  {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state / 2147483648.0 - 1.0;
  }
  // Must not be zero: the shifts and xors would then give zero for ever.
  std::uint32_t m_state = 0x4B524832u;
};

// The running mean over `window` samples, centred; the ends take what they have.
std::vector<double> smooth(const std::vector<double>& values, int window)
{
  const int n = static_cast<int>(values.size());
  // An even window acts as the next odd one: 4 gives half 2 and so five samples.
  const int half = window / 2;
  std::vector<double> out(values.size());
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    int count = 0;
    for (int j = i - half; j <= i + half; ++j) {
      if (j < 0 || j >= n) continue;
      sum += values[j];
      ++count;
    }
    // The count is at least 1, since j = i is in range.
    out[i] = sum / count;
  }
  return out;
}

struct Column {
  const char* mnemonic;  // with its unit: "GR.GAPI"
  const char* description;
  int decimals;
  // One value per depth row, in the same order as the depth column.
  std::vector<double> values;
};

void append_number(std::string& out, double value, int decimals)
{
  char buffer[32];
  // to_chars ignores the locale, so the decimal separator is a point on every system.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

// A parameter line "MNEM.UNIT  value : description", value padded to a column.
void append_line(std::string& out, const std::string& mnemonic, const std::string& value,
                 const std::string& description)
{
  std::string head = " " + mnemonic;
  // A longer mnemonic is kept whole and only loses the alignment. With a short head and value the
  // colon follows 12 + 1 + 24 = 37 characters.
  if (head.size() < 12) head.resize(12, ' ');
  out += head + " " + value;
  out += std::string(value.size() < 24 ? 24 - value.size() : 1, ' ');
  out += ": " + description + "\n";
}

std::string number(double value, int decimals)
{
  std::string text;
  append_number(text, value, decimals);
  return text;
}

std::string utf8(const wchar_t* text)
{
  return io::Encoding::wide_to_utf8(text);
}

}  // namespace

const std::vector<Bed>& beds()
{
  // Ordered downwards without gaps, each base being the next bed's top; the lookup by depth in
  // las_text() relies on this. Beds of one formation stand together, as the sheet starts a new
  // formation row whenever the name changes.
  static const std::vector<Bed> list = {
      {1200.0, 1208.4, L"Shale", L"Shale, dark grey, calcareous", L"Upper Tarvel", L""},
      {1208.4, 1221.6, L"Sandstone", L"Sandstone, fine-grained, well sorted, water-bearing",
       L"Upper Tarvel", L"water"},
      {1221.6, 1226.0, L"Shale", L"Shale, grey, silty", L"Upper Tarvel", L""},
      {1226.0, 1227.2, L"Coal", L"Coal, bright, with clay partings", L"Upper Tarvel", L""},
      {1227.2, 1231.0, L"Siltstone", L"Siltstone, argillaceous", L"Upper Tarvel", L""},
      {1231.0, 1242.8, L"Limestone", L"Limestone, tight, fractured at the top", L"Orin limestone",
       L""},
      {1242.8, 1246.0, L"Shale", L"Shale, black, bituminous (seal)", L"Lower Tarvel", L""},
      {1246.0, 1261.4, L"Sandstone", L"Sandstone, medium-grained, oil-stained, good porosity",
       L"Lower Tarvel", L"oil"},
      {1261.4, 1263.0, L"Siltstone", L"Siltstone, cemented", L"Lower Tarvel", L""},
      {1263.0, 1276.5, L"Sandstone", L"Sandstone, fine-grained, water-bearing", L"Lower Tarvel",
       L"water"},
      {1276.5, 1300.0, L"Shale", L"Shale, grey-green", L"Lower Tarvel", L""},
  };
  return list;
}

const WellNames& well_names()
{
  static const WellNames names = {L"Tarvel-7", L"Tarvel", L"Block 12, pad 3",
                                  L"Example Logging Co.", L"2024-05-14"};
  return names;
}

std::string las_text()
{
  // A log of 100 m has 100 / 0.1 = 1000 steps and 1001 rows, both ends included. Rounding guards
  // against a quotient just under a whole number, which the cast alone would cut down.
  const int rows = static_cast<int>(std::lround((LogBase - LogTop) / Step)) + 1;
  // Seeded afresh in each call. Adding, dropping or reordering a next() call below changes the
  // noise of everything drawn after it.
  Noise noise;
  std::vector<double> depth(rows), gr(rows), sp(rows), cali(rows), log_rt(rows), log_rxo(rows),
      rhob(rows), nphi(rows), dt(rows);
  for (int i = 0; i < rows; ++i) {
    // Computed from the index, so that rounding errors of the step do not add up.
    depth[i] = LogTop + i * Step;
    // The last sample lies at the log's base, which is not above any bed's base, so it keeps this
    // last bed.
    const Bed* bed = &beds().back();
    for (const Bed& b : beds())
      if (depth[i] < b.base) {
        bed = &b;
        break;
      }
    const Response r = response(*bed);
    // Sands fine upward: more clay, so more gamma, towards their tops.
    const double up = (bed->base - depth[i]) / (bed->base - bed->top);
    const bool sand = std::wcscmp(bed->rock, L"Sandstone") == 0;
    // In a water sand the gamma goes from 38 at the base (up = 0) to 54 at the top (up = 1),
    // before noise.
    gr[i] = r.gr + (sand ? 16 * up : 0) + noise.next(3.5);
    sp[i] = r.sp + noise.next(0.8);
    cali[i] = r.cali + noise.next(1.2);
    // Resistivity is kept as its logarithm, so noise and smoothing act on ratios. The 0.15 taken
    // off at a sand's top multiplies it by about 0.71: 38 becomes about 27.
    log_rt[i] = std::log10(r.rt) + (sand ? -0.15 * up : 0) + noise.next(0.04);
    log_rxo[i] = std::log10(r.rxo) + noise.next(0.07);
    rhob[i] = r.rhob + noise.next(0.012);
    nphi[i] = r.nphi + noise.next(0.008);
    dt[i] = r.dt + noise.next(1.5);
  }

  std::vector<Column> columns;
  columns.push_back({"DEPT.M", "Depth", 2, depth});
  columns.push_back({"GR.GAPI", "Gamma ray", 2, smooth(gr, 7)});
  columns.push_back({"SP.MV", "Spontaneous potential", 2, smooth(sp, 25)});
  columns.push_back({"CALI.MM", "Caliper", 1, smooth(cali, 5)});
  // Resistivities mix in the log: the deep tool sees the bed, the shallow one the flushed
  // zone, the medium one both.
  const std::vector<double> deep = smooth(log_rt, 17);
  const std::vector<double> shallow = smooth(log_rxo, 3);
  std::vector<double> ild(rows), ilm(rows), msfl(rows);
  const std::vector<double> medium_mix = smooth(log_rt, 11);
  for (int i = 0; i < rows; ++i) {
    ild[i] = std::pow(10.0, deep[i]);
    // A weighted geometric mean: 38 deep and 9 shallow give about 21 ohm.m.
    ilm[i] = std::pow(10.0, 0.6 * medium_mix[i] + 0.4 * shallow[i]);
    msfl[i] = std::pow(10.0, shallow[i]);
  }
  columns.push_back({"ILD.OHMM", "Deep induction resistivity", 3, ild});
  columns.push_back({"ILM.OHMM", "Medium induction resistivity", 3, ilm});
  columns.push_back({"MSFL.OHMM", "Microspherically focused resistivity", 3, msfl});
  columns.push_back({"RHOB.G/C3", "Bulk density", 3, smooth(rhob, 5)});
  columns.push_back({"NPHI.V/V", "Neutron porosity", 3, smooth(nphi, 5)});
  columns.push_back({"DT.US/F", "Sonic transit time", 2, smooth(dt, 7)});
  // The density and neutron tools sit above the others on the string and read nothing over
  // the log's top metre; the sonic stops short of the base.
  for (int i = 0; i < rows; ++i) {
    // The indices follow the push_back order above: 7 is RHOB, 8 NPHI and 9 DT. Blanking comes
    // after smoothing, or the null value would be averaged into its neighbours.
    if (depth[i] < LogTop + 1.0) columns[7].values[i] = columns[8].values[i] = Null;
    if (depth[i] > LogBase - 1.5) columns[9].values[i] = Null;
  }

  const WellNames& names = well_names();
  std::string out;
  out += "~VERSION INFORMATION\n";
  append_line(out, "VERS.", "2.0", "CWLS LOG ASCII STANDARD - VERSION 2.0");
  append_line(out, "WRAP.", "NO", "ONE LINE PER DEPTH STEP");
  out += "~WELL INFORMATION\n";
  append_line(out, "STRT.M", number(LogTop, 2), "START DEPTH");
  append_line(out, "STOP.M", number(LogBase, 2), "STOP DEPTH");
  append_line(out, "STEP.M", number(Step, 2), "STEP");
  append_line(out, "NULL.", number(Null, 2), "NULL VALUE");
  append_line(out, "COMP.", utf8(names.company), "COMPANY");
  append_line(out, "WELL.", utf8(names.well), "WELL");
  append_line(out, "FLD.", utf8(names.field), "FIELD");
  append_line(out, "LOC.", utf8(names.location), "LOCATION");
  append_line(out, "DATE.", utf8(names.date), "LOG DATE");
  append_line(out, "SRVC.", "Invented example data", "SERVICE COMPANY");
  out += "~CURVE INFORMATION\n";
  for (const Column& c : columns) append_line(out, c.mnemonic, "", c.description);
  out += "~PARAMETER INFORMATION\n";
  append_line(out, "BS.MM", "215.9", "BIT SIZE");
  append_line(out, "MUD.", "Water-based", "MUD TYPE");
  out += "~A";
  for (const Column& c : columns) {
    // The name ends before the point, "GR.GAPI" giving "GR", so every mnemonic needs one.
    const std::string name(c.mnemonic, std::strchr(c.mnemonic, '.'));
    out += "  " + name;
  }
  out += "\n";
  for (int i = 0; i < rows; ++i) {
    for (const Column& c : columns) {
      const double v = c.values[i];
      out += ' ';
      // The exact comparison works because blanked cells were assigned this same constant. Two
      // decimals print it just as the NULL line does.
      append_number(out, v, v == Null ? 2 : c.decimals);
    }
    out += '\n';
  }
  return out;
}

}  // namespace content
