#include <spool/spooler.h>

#include <fstream>
#include <system_error>

#include "buffered_job.h"

namespace spool {

Job::~Job() = default;
Spooler::~Spooler() = default;

void BufferedJob::write(const void* data, std::size_t size)
{
  if (m_closed) throw Error("the print job is closed");
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void BufferedJob::finish()
{
  if (m_closed) throw Error("the print job is closed");
  m_closed = true;
  std::vector<unsigned char> bytes = std::move(m_bytes);
  m_bytes.clear();
  send(bytes);
}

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
      if (!std::filesystem::exists(target, ec) && !ec) break;
      if (n == 100000) throw Error("no free file name for the print job");
    }
    std::filesystem::path part = target;
    part += ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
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

Capabilities FileSpooler::capabilities(const std::string& printer, const Options&)
{
  if (printer != printer_name) throw Error("no printer named " + printer);
  return m_capabilities;
}

std::unique_ptr<Job> FileSpooler::start_job(const std::string& printer, const std::string&,
                                            const Options&)
{
  if (printer != printer_name) throw Error("no printer named " + printer);
  std::error_code ec;
  if (!std::filesystem::is_directory(m_folder, ec))
    throw Error("the print folder does not exist: " + m_folder.string());
  return std::make_unique<FileJob>(m_folder);
}

}  // namespace spool
