#pragma once
// A job that keeps the document in memory and sends it whole when it finishes, so a job
// that fails or is cancelled before then never reaches the printer.

#include <spool/spooler.h>

#include <vector>

namespace spool {

class BufferedJob : public Job {
 public:
  ~BufferedJob() override = default;
  void write(const void* data, std::size_t size) override;
  void finish() override;
  void cancel() noexcept override;

 protected:
  // Sends the whole document; throws Error when it cannot.
  virtual void send(const std::vector<unsigned char>& bytes) = 0;

 private:
  std::vector<unsigned char> m_bytes;
  bool m_closed = false;
};

}  // namespace spool
