#pragma once
// Printers and print jobs. A job receives a PDF document as a byte stream; nothing is
// printed until finish() succeeds, and cancel() drops everything sent so far. Names and
// texts are UTF-8.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace spool {

// A printer or job step that failed; the text says which and why.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printing system itself cannot be reached (its scheduler is not running): no printer
// can be listed or used until it is back, whatever printer was asked for.
class ServiceDown : public Error {
 public:
  ServiceDown() : Error("The print service is not running") {}
};

// Printer settings as name/value options ("media", "orientation-requested", ...).
using Options = std::vector<std::pair<std::string, std::string>>;

struct Paper {
  std::string name;  // the media name, e.g. "iso_a4_210x297mm"
  double width_mm = 0;
  double height_mm = 0;
  double left_mm = 0;  // margins: paper edge to printable area
  double top_mm = 0;
  double right_mm = 0;
  double bottom_mm = 0;
};

// What a printer is doing with the jobs it is sent.
struct Status {
  bool paused = false;    // stopped: jobs wait until someone resumes the printer
  bool accepting = true;  // false: new jobs are refused
};

// The paper of `papers` that `media` names: the same name (letter case aside), a name of
// which the media name is the first part ("iso_a4" for "iso_a4_210x297mm"), or else the
// paper of the size the name gives ("custom_216x279mm", "na_letter_8.5x11in", "A4",
// "Letter"), within a millimetre, the closest first. None when nothing matches.
std::optional<Paper> find_paper(const std::vector<Paper>& papers, const std::string& media);

struct Capabilities {
  Paper paper;
  double dpi_x = 600;
  double dpi_y = 600;
};

class Job {
 public:
  virtual ~Job();  // an unfinished job is cancelled
  // Appends bytes of the PDF document; throws Error when they cannot be sent.
  virtual void write(const void* data, std::size_t size) = 0;
  // Hands the document over for printing; throws Error when the printer refuses it.
  virtual void finish() = 0;
  virtual void cancel() noexcept = 0;
  // After finish(): true when the printer keeps the job waiting (a paused printer, a held
  // job) instead of printing it.
  virtual bool held() const;
  // After finish(): the spooler's number of the job, to ask whether it has ended
  // (Spooler::job_ended); 0 for a job that ended with finish().
  virtual int id() const;
};

class Spooler {
 public:
  virtual ~Spooler();
  // The printers' names, as the spooler lists them, asked again at each call. Every call
  // that asks the printing system throws ServiceDown when it cannot be reached.
  virtual std::vector<std::string> printers() = 0;
  // The default printer's name, empty when there is none.
  virtual std::string default_printer() = 0;
  // Paper and resolution of the printer under the options; throws Error for an unknown printer.
  // The "media" option chooses the paper (see find_paper); without it, the printer's default.
  virtual Capabilities capabilities(const std::string& printer, const Options& options) = 0;
  // Every paper the printer lists, with its margins; by default the default paper alone.
  virtual std::vector<Paper> papers(const std::string& printer);
  // By default a printer that prints and takes jobs.
  virtual Status status(const std::string& printer);
  // Whether the printer's job of that number has ended (printed, cancelled or failed, or no
  // longer known); by default every job has.
  virtual bool job_ended(const std::string& printer, int id);
  virtual std::unique_ptr<Job> start_job(const std::string& printer, const std::string& title,
                                         const Options& options) = 0;
};

// The system's printers through CUPS.
std::unique_ptr<Spooler> make_cups_spooler();

// One printer whose jobs become files job-1.pdf, job-2.pdf ... in a folder; a job is
// written to a temporary file first and renamed only when it finishes, so a cancelled job
// leaves no file.
class FileSpooler : public Spooler {
 public:
  static constexpr const char* printer_name = "File printer";

  FileSpooler(std::filesystem::path folder, Capabilities capabilities);

  std::vector<std::string> printers() override;
  std::string default_printer() override;
  Capabilities capabilities(const std::string& printer, const Options& options) override;
  std::unique_ptr<Job> start_job(const std::string& printer, const std::string& title,
                                 const Options& options) override;

  const std::filesystem::path& folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
  Capabilities m_capabilities;
};

}  // namespace spool
