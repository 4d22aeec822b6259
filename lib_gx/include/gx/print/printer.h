#pragma once
// Printing: a document region cut into paper pages (Layout), what a printer prints (Printout),
// and the printer with its paper, resolution and job (Printer). Pages are drawn through a
// gx::gui::GraphicsDC in device pixels of the printer's resolution (600 dpi unless the
// printer says otherwise) and sent as one PDF job. Printing failures are exceptions.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/gui/graphics.h>

namespace spool {
class Spooler;
}

namespace gx::print {

// Page rectangles (mm) that cover a document region with pages of the printable size.
struct Layout {
  std::vector<gx::Rect> pages;  // in print order
  gx::Rect area;                // the region to cover
  gx::Point2 page_size;         // printable width and height of the paper
  double overlap = 0;           // how much each page repeats of its neighbour

  // Appends (at most 100) rectangles row by row; does not clear `pages` first.
  void update();
};

class Printout {
 public:
  virtual ~Printout();
  virtual std::wstring title() const = 0;
  virtual unsigned page_count() const = 0;
  virtual void print_page(gx::gui::Graphics& g, unsigned page) const = 0;
};

// Prints the rectangles of a layout, one per page, with the rectangle's corner on the
// printable area's corner; the content comes from draw_page in document millimetres.
class SimplePrintout : public Printout {
 public:
  explicit SimplePrintout(Layout layout) : layout(std::move(layout)) {}

  std::wstring title() const override;  // "Printing..."
  unsigned page_count() const override;
  void print_page(gx::gui::Graphics& g, unsigned page) const override;
  virtual void draw_page(gx::gui::Graphics& g) const = 0;

  Layout layout;
};

// The printing system cannot be reached (its service is not running): no printer can be
// listed or used until it is back. Every call below that asks the system may throw it.
class ServiceDown : public std::runtime_error {
 public:
  ServiceDown() : std::runtime_error("The print service is not running") {}
};

// What a print job came to.
struct Printed {
  unsigned pages = 0;  // the pages sent; none when the printout had none (no job is sent then)
  bool held = false;   // the printer keeps the job waiting (paused) instead of printing it
  int job = 0;         // the system's number of the job (Printer::job_ended); 0: it has ended
};

// A paper a printer lists, in millimetres, as it lies in portrait.
struct Paper {
  std::wstring name;
  gx::Point2 size;
};

class Printer {
 public:
  // Printer settings as name/value options: the paper as "media" (a name of the printer's
  // list, a toolkit's paper name or "custom_<w>x<h>mm", matched by name or else by size) and
  // "orientation-requested" "4" for landscape; the program's printer dialog changes them and
  // calls update().
  using Settings = std::vector<std::pair<std::string, std::string>>;

  std::wstring name;
  Settings settings;
  std::wstring form;           // the name of the paper printed on, as the printer lists it
  gx::Point2 dpi;              // device pixels per inch
  gx::Point2 physical_size;    // the paper in device pixels, as it lies (turned in landscape)
  gx::Point2 physical_offset;  // paper corner to printable area, device pixels
  // The printable area in device pixels: the paper less its margins on every side, so a
  // page's content never falls into a margin the printer cannot print.
  gx::Point2 printable_size;

  // The printers' names, asked of the system at each call; empty when there are none.
  static std::vector<std::wstring> printers();
  // The default printer's name, empty when there is none.
  static std::wstring default_printer();

  // Throws std::runtime_error("Can't open printer") for a printer that cannot be used.
  explicit Printer(const std::wstring& name);
  ~Printer();

  // Reads paper and resolution again under the current settings; throws std::runtime_error
  // when the printer has no paper like the chosen one, leaving the printer as it was.
  void update();
  bool landscape() const;
  // The papers the printer lists.
  std::vector<Paper> papers() const;
  enum class State { Ready, Paused, Rejecting };
  // Whether the printer prints the jobs it is sent; Ready when the spooler cannot say of
  // this printer.
  static State state(const std::wstring& printer);
  // Whether the printer's job (Printed::job) has ended: printed, cancelled or failed.
  static bool job_ended(const std::wstring& printer, int job);
  // Prints every page and destroys the printout on every path; returns what was sent. A
  // failure at any step cancels the job and reaches the caller as an exception
  // (std::runtime_error for the printer's own failures, or whatever the printout threw).
  Printed print(std::unique_ptr<Printout> printout);
};

// Where print jobs go: an empty folder sends them to the system's printers (the default);
// otherwise the only printer, "File printer" (A4, 600 dpi, 5 mm margins), writes each job
// to the folder as job-1.pdf, job-2.pdf ...
void set_output_folder(const std::wstring& folder);
// Sends the jobs to spooler (tests); null goes back to the output folder's choice.
void set_spooler(std::unique_ptr<spool::Spooler> spooler);

}  // namespace gx::print
