#include <gx/print/printer.h>

#include <algorithm>
#include <stdexcept>

#include <cairo-pdf.h>
#include <cairo.h>

#include <gx/gui/graphics_dc.h>
#include <io/encoding.h>
#include <spool/spooler.h>

#include <gx/gui/cairo_ptr.h>

namespace gx::print {

namespace {

constexpr unsigned MaxPages = 100;

struct Output {
  std::wstring folder;
  std::unique_ptr<spool::Spooler> spooler;
};

Output& output()
{
  static Output out;
  return out;
}

spool::Spooler& spooler()
{
  Output& out = output();
  if (!out.spooler) {
    if (out.folder.empty()) {
      out.spooler = spool::make_cups_spooler();
    } else {
      spool::Capabilities caps;
      caps.paper = {"iso_a4_210x297mm", 210, 297, 5, 5, 5, 5};
      out.spooler = std::make_unique<spool::FileSpooler>(std::filesystem::path(out.folder), caps);
    }
  }
  return *out.spooler;
}

// The spooler's answer, with a printing system that cannot be reached said as such.
template <class Ask>
auto ask(Ask&& asking)
{
  try {
    return asking();
  } catch (const spool::ServiceDown&) {
    throw ServiceDown();
  }
}

std::runtime_error failure(const char* what, const std::exception& why)
{
  return std::runtime_error(std::string(what) + ": " + why.what());
}

// Hands the PDF that cairo writes to the job; a failure is kept for after cairo returns.
struct Sink {
  spool::Job* job;
  std::string error;
};

cairo_status_t write_to_job(void* closure, const unsigned char* data, unsigned int length)
{
  auto* sink = static_cast<Sink*>(closure);
  if (!sink->error.empty()) return CAIRO_STATUS_WRITE_ERROR;
  try {
    sink->job->write(data, length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::exception& e) {
    sink->error = e.what();
  } catch (...) {
    sink->error = "unknown error";
  }
  return CAIRO_STATUS_WRITE_ERROR;
}

void check(cairo_status_t status, const Sink& sink)
{
  if (!sink.error.empty()) throw std::runtime_error("Can't print: " + sink.error);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("Can't print: ") + cairo_status_to_string(status));
}

}  // namespace

void set_output_folder(const std::wstring& folder)
{
  Output& out = output();
  out.folder = folder;
  out.spooler.reset();
}

void set_spooler(std::unique_ptr<spool::Spooler> spooler)
{
  output().spooler = std::move(spooler);
}

// --- Layout ------------------------------------------------------------------------------

void Layout::update()
{
  const double right = area.x + area.w, bottom = area.y + area.h;
  double x = area.x, y = area.y;
  for (unsigned added = 0; added < MaxPages; ++added) {
    pages.push_back({x, y, page_size.x, page_size.y});
    if (x + page_size.x >= right) {
      if (y + page_size.y > bottom) break;
      x = area.x;
      y = y + page_size.y - overlap;
    } else {
      x = x + page_size.x - overlap;
    }
  }
}

// --- Printouts ---------------------------------------------------------------------------

Printout::~Printout() = default;

std::wstring SimplePrintout::title() const
{
  return L"Printing...";
}

unsigned SimplePrintout::page_count() const
{
  return static_cast<unsigned>(layout.pages.size());
}

void SimplePrintout::print_page(gx::gui::Graphics& g, unsigned page) const
{
  if (page >= page_count()) return;
  const gx::Rect& r = layout.pages[page];
  g.translate({-r.x, -r.y});
  draw_page(g);
  g.translate({r.x, r.y});
}

// --- Printer -----------------------------------------------------------------------------

std::vector<std::wstring> Printer::printers()
{
  std::vector<std::wstring> names;
  for (const auto& name : ask([] { return spooler().printers(); }))
    names.push_back(io::Encoding::utf8_to_wide(name));
  return names;
}

std::wstring Printer::default_printer()
{
  return io::Encoding::utf8_to_wide(ask([] { return spooler().default_printer(); }));
}

Printer::Printer(const std::wstring& name_) : name(name_)
{
  try {
    update();
  } catch (const ServiceDown&) {
    throw;
  } catch (const std::exception&) {
    throw std::runtime_error("Can't open printer");
  }
}

Printer::~Printer() = default;

void Printer::update()
{
  // The orientation is ours: pages are laid out and drawn turned, and the spooler is asked
  // only for the paper.
  spool::Options options;
  for (const auto& setting : settings)
    if (setting.first != "orientation-requested") options.push_back(setting);
  const spool::Capabilities caps =
      ask([&] { return spooler().capabilities(io::Encoding::wide_to_utf8(name), options); });
  spool::Paper paper = caps.paper;
  if (landscape()) {
    // Which way the printer turns the page is its own affair: each margin of the turned page
    // is the larger of the two it may come from.
    const double across = std::max(paper.top_mm, paper.bottom_mm);
    const double down = std::max(paper.left_mm, paper.right_mm);
    paper = {paper.name, paper.height_mm, paper.width_mm, across, down, across, down};
  }
  form = io::Encoding::utf8_to_wide(paper.name);
  dpi = {caps.dpi_x, caps.dpi_y};
  const gx::Point2 mm{dpi.x / 25.4, dpi.y / 25.4};
  physical_size = {paper.width_mm * mm.x, paper.height_mm * mm.y};
  physical_offset = {paper.left_mm * mm.x, paper.top_mm * mm.y};
  printable_size = {std::max(0.0, paper.width_mm - paper.left_mm - paper.right_mm) * mm.x,
                    std::max(0.0, paper.height_mm - paper.top_mm - paper.bottom_mm) * mm.y};
}

bool Printer::landscape() const
{
  for (const auto& [key, value] : settings)
    if (key == "orientation-requested") return value == "4";
  return false;
}

std::vector<Paper> Printer::papers() const
{
  std::vector<Paper> papers;
  for (const auto& paper :
       ask([this] { return spooler().papers(io::Encoding::wide_to_utf8(name)); }))
    papers.push_back({io::Encoding::utf8_to_wide(paper.name), {paper.width_mm, paper.height_mm}});
  return papers;
}

Printer::State Printer::state(const std::wstring& printer)
{
  try {
    const spool::Status status = spooler().status(io::Encoding::wide_to_utf8(printer));
    if (!status.accepting) return State::Rejecting;
    if (status.paused) return State::Paused;
  } catch (const spool::ServiceDown&) {
    throw ServiceDown();
  } catch (const spool::Error&) {
    // A printer that cannot say is shown as it is named; choosing it reports why.
  }
  return State::Ready;
}

bool Printer::job_ended(const std::wstring& printer, const int job)
{
  if (job == 0) return true;
  try {
    return spooler().job_ended(io::Encoding::wide_to_utf8(printer), job);
  } catch (const spool::ServiceDown&) {
    throw ServiceDown();
  } catch (const spool::Error& e) {
    throw failure("Can't ask about the print job", e);
  }
}

Printed Printer::print(std::unique_ptr<Printout> printout)
{
  if (!printout) throw std::runtime_error("Can't print: no printout");
  if (!(dpi.x > 0) || !(dpi.y > 0) || !(physical_size.x > 0) || !(physical_size.y > 0))
    throw std::runtime_error("Can't print: the printer has no paper size");

  // The job asks for the paper the pages were laid out on, by the printer's own name for it;
  // the pages themselves carry the orientation, so the printer is not asked to turn them.
  spool::Options options;
  for (const auto& setting : settings)
    if (setting.first != "media" && setting.first != "orientation-requested")
      options.push_back(setting);
  if (!form.empty()) options.emplace_back("media", io::Encoding::wide_to_utf8(form));

  std::unique_ptr<spool::Job> job;
  try {
    job = spooler().start_job(io::Encoding::wide_to_utf8(name),
                              io::Encoding::wide_to_utf8(printout->title()), options);
  } catch (const spool::ServiceDown&) {
    throw ServiceDown();
  } catch (const spool::Error& e) {
    throw failure("Can't print", e);
  }

  Printed sent;
  try {
    Sink sink{job.get(), {}};
    unsigned printed = 0;
    // The page in PDF points; drawing is in device pixels from the printable area's corner.
    gx::gui::detail::CairoSurfacePtr pdf(cairo_pdf_surface_create_for_stream(
        write_to_job, &sink, physical_size.x / dpi.x * 72, physical_size.y / dpi.y * 72));
    check(cairo_surface_status(pdf.get()), sink);
    {
      gx::gui::detail::CairoPtr page(cairo_create(pdf.get()));
      cairo_scale(page.get(), 72 / dpi.x, 72 / dpi.y);
      cairo_translate(page.get(), physical_offset.x, physical_offset.y);

      gx::gui::Transform transform(gx::Point2{0, 0});
      transform.ppm = {dpi.x / 25.4, dpi.y / 25.4};
      transform.window = {0, 0, printable_size.x, printable_size.y};
      gx::gui::GraphicsDC g(page.get(), transform, false, dpi);
      for (; printed < printout->page_count(); ++printed) {
        printout->print_page(g, printed);
        cairo_show_page(page.get());
        check(cairo_status(page.get()), sink);
      }
    }
    cairo_surface_finish(pdf.get());
    check(cairo_surface_status(pdf.get()), sink);
    // A finished PDF always has a page: without any, sending it would print a blank sheet.
    if (printed == 0) {
      job->cancel();
    } else {
      job->finish();
      sent = {printed, job->held(), job->id()};
    }
  } catch (const spool::ServiceDown&) {
    job->cancel();
    throw ServiceDown();
  } catch (const spool::Error& e) {
    job->cancel();
    throw failure("Can't print", e);
  } catch (...) {
    job->cancel();
    throw;
  }
  return sent;
}

}  // namespace gx::print
