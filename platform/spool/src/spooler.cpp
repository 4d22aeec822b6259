/*
 * Matches media names to papers, supplies the default behaviour of Job and Spooler, and implements
 * a spooler that saves jobs as PDF files in a folder. Bytes written to a BufferedJob stay in
 * memory until finish() closes it and passes them to the subclass's send(); cancel() drops them.
 * FileJob's send() writes a part file and then renames it. The CUPS spooler shares the paper
 * matching and the buffering.
 */
#include <spool/spooler.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>
#include <system_error>

#include "buffered_job.h"
#include "cups_api.h"

namespace spool {

namespace {

// Papers whose sizes differ by less than this are the same paper: toolkits round sizes to
// whole millimetres or points ("custom_216x279mm" is US Letter, 215.9 x 279.4 mm).
constexpr double SizeToleranceMm = 1.0;

std::string lower(std::string text)
{
  // tolower() is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The size a media name gives: a self-describing name ends in "<w>x<h>mm" or "<w>x<h>in";
// other names ("A4", "Letter", "na_letter") are looked up in CUPS's own table.
std::optional<std::pair<double, double>> size_of(const std::string& media)
{
  // Static, so the pattern is compiled once. "na_letter_8.5x11in" gives 8.5 * 25.4 = 215.9 by 11 *
  // 25.4 = 279.4 mm.
  static const std::regex self("(?:^|_)([0-9]+(?:\\.[0-9]+)?)x([0-9]+(?:\\.[0-9]+)?)(mm|in)$");
  std::smatch m;
  if (std::regex_search(media, m, self)) {
    const double k = m[3] == "in" ? 25.4 : 1.0;
    const double w = std::stod(m[1]) * k, h = std::stod(m[2]) * k;
    if (w > 0 && h > 0) return std::pair{w, h};
    return std::nullopt;
  }
  // Tried as a standard name, then a legacy name, then a PPD name. The entry belongs to the
  // library, and its sizes are in hundredths of a millimetre.
  pwg_media_t* pwg = cups::api().pwgMediaForPWG(media.c_str());
  if (!pwg) pwg = cups::api().pwgMediaForLegacy(media.c_str());
  if (!pwg) pwg = cups::api().pwgMediaForPPD(media.c_str());
  if (!pwg || pwg->width <= 0 || pwg->length <= 0) return std::nullopt;
  return std::pair{pwg->width / 100.0, pwg->length / 100.0};
}

}  // namespace

std::optional<Paper> find_paper(const std::vector<Paper>& papers, const std::string& media)
{
  const std::string name = lower(media);
  // Otherwise an empty request would match a paper that has no name.
  if (name.empty()) return std::nullopt;
  // All exact names are tried before any prefix, so the order of the list cannot let a looser
  // match win.
  for (const Paper& paper : papers)
    if (lower(paper.name) == name) return paper;
  // The added underscore makes the prefix end at a whole part: "iso_a4" finds "iso_a4_210x297mm",
  // but "iso_a" does not.
  for (const Paper& paper : papers)
    if (lower(paper.name).rfind(name + "_", 0) == 0) return paper;
  const auto size = size_of(media);
  if (!size) return std::nullopt;
  const Paper* best = nullptr;
  double best_distance = 0;
  for (const Paper& paper : papers) {
    const double dw = std::abs(paper.width_mm - size->first);
    const double dh = std::abs(paper.height_mm - size->second);
    // Width and height must each fit as given; a size with its sides swapped is not tried.
    if (dw > SizeToleranceMm || dh > SizeToleranceMm) continue;
    // The smallest total difference wins and a tie keeps the earlier paper. For 216 x 279 against
    // 215.9 x 279.4 the distance is 0.1 + 0.4 = 0.5.
    if (!best || dw + dh < best_distance) {
      best = &paper;
      best_distance = dw + dh;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

Job::~Job() = default;

bool Job::held() const
{
  return false;
}

int Job::id() const
{
  return 0;
}

Spooler::~Spooler() = default;

// The fallback list has one entry, the paper in use when no options are given, and raises whatever
// capabilities() raises.
std::vector<Paper> Spooler::papers(const std::string& printer)
{
  return {capabilities(printer, {}).paper};
}

Status Spooler::status(const std::string&)
{
  return {};
}

// Without job tracking a job counts as ended at once, so a caller waiting for its end is not kept
// waiting.
bool Spooler::job_ended(const std::string&, int)
{
  return true;
}

// Copies the bytes, so the caller may reuse its buffer; successive pieces are joined in call
// order.
void BufferedJob::write(const void* data, std::size_t size)
{
  if (m_closed) throw Error("the print job is closed");
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void BufferedJob::finish()
{
  if (m_closed) throw Error("the print job is closed");
  // Set before send(), so a job whose sending failed cannot be finished a second time.
  m_closed = true;
  // Moved to a local so the memory is released on return, also when send() throws.
  std::vector<unsigned char> bytes = std::move(m_bytes);
  m_bytes.clear();
  send(bytes);
}

// Allowed at any time, even twice or after finish(), but it does not recall a job already sent.
void BufferedJob::cancel() noexcept
{
  m_closed = true;
  m_bytes.clear();
  m_bytes.shrink_to_fit();
}

namespace {

class FileJob : public BufferedJob {
 public:
  explicit FileJob(std::filesystem::path folder) : m_folder(std::move(folder)) {}

 private:
  void send(const std::vector<unsigned char>& bytes) override
  {
    // The first free number; the document appears under its final name only when complete.
    std::filesystem::path target;
    for (unsigned n = 1;; ++n) {
      target = m_folder / ("job-" + std::to_string(n) + ".pdf");
      std::error_code ec;
      // A failed check counts as "not free", so no file is overwritten on a guess; the limit below
      // ends the loop if checks keep failing.
      if (!std::filesystem::exists(target, ec) && !ec) break;
      if (n == 100000) throw Error("no free file name for the print job");
    }
    std::filesystem::path part = target;
    // Appends to the name, giving "job-1.pdf.part" in the same folder, so the rename stays within
    // one file system.
    part += ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      // Closed before the test because the last buffered bytes are written here and that can fail.
      // The test also catches a file that never opened.
      out.close();
      if (!out) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        throw Error("cannot write the print job to " + part.string());
      }
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    if (ec) {
      std::filesystem::remove(part, ec);
      throw Error("cannot write the print job to " + target.string());
    }
  }

  std::filesystem::path m_folder;
};

}  // namespace

FileSpooler::FileSpooler(std::filesystem::path folder, Capabilities capabilities)
    : m_folder(std::move(folder)), m_capabilities(std::move(capabilities))
{
}

std::vector<std::string> FileSpooler::printers()
{
  return {printer_name};
}

std::string FileSpooler::default_printer()
{
  return printer_name;
}

Capabilities FileSpooler::capabilities(const std::string& printer, const Options& options)
{
  if (printer != printer_name) throw Error("no printer named " + printer);
  for (const auto& [name, value] : options) {
    // The first "media" option with a value decides; other options have no effect.
    if (name != "media" || value.empty()) continue;
    const auto paper = find_paper({m_capabilities.paper}, value);
    if (!paper) throw Error(printer + " has no paper " + value);
    Capabilities caps = m_capabilities;
    caps.paper = *paper;
    return caps;
  }
  return m_capabilities;
}

std::unique_ptr<Job> FileSpooler::start_job(const std::string& printer, const std::string&,
                                            const Options&)
{
  if (printer != printer_name) throw Error("no printer named " + printer);
  std::error_code ec;
  // Checked before any page is written. The folder is not created here, and the title and options
  // are not used.
  if (!std::filesystem::is_directory(m_folder, ec))
    throw Error("the print folder does not exist: " + m_folder.string());
  return std::make_unique<FileJob>(m_folder);
}

}  // namespace spool
