/*
 * Turns the print scheduler's queues, papers and jobs into the types of the spool interface,
 * calling CUPS through the table that cups::api() returns. The spooler keeps nothing about a queue
 * between calls, so a change at the scheduler shows at the next call. A job gathers its bytes in
 * BufferedJob and reaches the scheduler only in send(), which creates the job, starts the
 * document, writes and finishes, in that order. A failed printer lookup becomes ServiceDown when
 * nothing answers and Error when the scheduler does. Small owning structs free what the library
 * allocated, also when an exception passes.
 */
#include <spool/spooler.h>

#include "buffered_job.h"
#include "cups_api.h"

namespace spool {

namespace {

constexpr double DefaultDpi = 600;

// Reads the status the library keeps from its latest request, so ask before another CUPS call
// replaces it.
bool unreachable()
{
  return cups::api().cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// After a failed request whose error may hide the cause (a printer looked up by name is "not
// found" also when nothing answered): whether the scheduler answers at all.
bool service_down()
{
  if (unreachable()) return true;
  // Any answer proves the scheduler is up, even one that says there is no default printer.
  // cupsDoRequest frees the request, so only the answer is deleted here.
  if (ipp_t* answer = cups::api().cupsDoRequest(
          CUPS_HTTP_DEFAULT, cups::api().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/")) {
    cups::api().ippDelete(answer);
    return false;
  }
  return unreachable();
}

struct Dests {
  cups_dest_t* dests = nullptr;
  int count = 0;
  Dests()
  {
    // The library allocates the array and the destructor hands it back with the same count.
    count = cups::api().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Zero queues is a valid answer from a running scheduler, so the count alone does not mean the
    // service is down.
    if (count == 0 && unreachable()) throw ServiceDown();
  }
  ~Dests() { cups::api().cupsFreeDests(count, dests); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
};

// One destination by its listed name ("queue" or "queue/instance").
struct Dest {
  cups_dest_t* dest = nullptr;
  explicit Dest(const std::string& name)
  {
    // "office/draft" becomes queue "office" and instance "draft"; a name without a slash is all
    // queue, and its empty instance is passed on as null.
    std::string queue = name, instance;
    if (auto slash = name.find('/'); slash != std::string::npos) {
      queue = name.substr(0, slash);
      instance = name.substr(slash + 1);
    }
    dest = cups::api().cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                        instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
      if (service_down()) throw ServiceDown();
      throw Error("no printer named " + name);
    }
  }
  // The constructor throws when the lookup fails, so a finished Dest holds exactly one
  // destination.
  ~Dest() { cups::api().cupsFreeDests(1, dest); }
  Dest(const Dest&) = delete;
  Dest& operator=(const Dest&) = delete;
};

// Owns what the library knows about a destination's abilities. info stays null when the queue
// could not be asked, so callers test it before use.
struct DestInfo {
  cups_dinfo_t* info;
  explicit DestInfo(cups_dest_t* dest) : info(cups::api().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest))
  {
  }
  ~DestInfo() { cups::api().cupsFreeDestInfo(info); }
  DestInfo(const DestInfo&) = delete;
  DestInfo& operator=(const DestInfo&) = delete;
};

struct CupsOptions {
  cups_option_t* options = nullptr;
  int count = 0;
  explicit CupsOptions(const Options& from)
  {
    // cupsAddOption may move the array and returns the new count, so both are fed into the next
    // call. A repeated name replaces the earlier value.
    for (const auto& [name, value] : from)
      count = cups::api().cupsAddOption(name.c_str(), value.c_str(), count, &options);
  }
  ~CupsOptions() { cups::api().cupsFreeOptions(count, options); }
  CupsOptions(const CupsOptions&) = delete;
  CupsOptions& operator=(const CupsOptions&) = delete;
};

// The text belongs to the latest CUPS call; copy it before making another request.
std::string last_error()
{
  return cups::api().cupsLastErrorString() ? cups::api().cupsLastErrorString() : "unknown error";
}

// CUPS gives sizes and margins in hundredths of a millimetre, so a width of 21000 becomes 210 mm.
// The values fill Paper by position and must keep its field order.
Paper paper_of(const cups_size_t& size)
{
  return {size.media,       size.width / 100.0, size.length / 100.0, size.left / 100.0,
          size.top / 100.0, size.right / 100.0, size.bottom / 100.0};
}

std::vector<Paper> listed_papers(cups_dest_t* dest, cups_dinfo_t* info)
{
  std::vector<Paper> papers;
  // The count and the index lookup must use the same flags, or the indexes would refer to
  // different lists.
  const int count =
      cups::api().cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
  // Entries that cannot be read or lack a positive size are left out, so the result can be shorter
  // than count.
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (cups::api().cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i,
                                            CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > 0 && size.length > 0)
      papers.push_back(paper_of(size));
  }
  return papers;
}

// The paper the queue is set to print on ("media-default"); cupsGetDestMediaDefault alone
// answers with the locale's paper (US Letter) for a queue set to A4.
std::optional<Paper> default_paper(cups_dest_t* dest, cups_dinfo_t* info,
                                   const std::vector<Paper>& papers)
{
  // A "media" option stored with the destination wins over the default that the queue reports.
  const char* media = cups::api().cupsGetOption("media", dest->num_options, dest->options);
  if (!media) {
    // The string stays owned by the attribute, so it is not freed here.
    if (ipp_attribute_t* attr =
            cups::api().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media"))
      media = cups::api().ippGetString(attr, 0, nullptr);
  }
  // The name counts only if it leads to a listed paper; otherwise the library's own default is the
  // last resort.
  if (media) {
    if (auto paper = find_paper(papers, media)) return paper;
  }
  cups_size_t size{};
  if (cups::api().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT,
                                          &size) &&
      size.width > 0 && size.length > 0)
    return paper_of(size);
  return std::nullopt;
}

// A destination that carries no state counts as not paused.
bool is_paused(const cups_dest_t* dest)
{
  const char* state = cups::api().cupsGetOption("printer-state", dest->num_options, dest->options);
  return state && std::string(state) == "5";  // IPP_PSTATE_STOPPED
}

// The state of the printer's job (IPP_JSTATE_...); 0 when the scheduler does not know it.
int job_state(const char* printer, int id)
{
  ipp_t* request = cups::api().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  // Encodes special characters of the queue name. "localhost" is only part of the printer's
  // identifier; the request itself travels over CUPS_HTTP_DEFAULT.
  cups::api().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                               "/printers/%s", printer);
  cups::api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups::api().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  cups::api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                           nullptr, cups::api().cupsUser());
  // The request is consumed by this call whether or not it succeeds; only the response is left to
  // delete.
  ipp_t* response = cups::api().cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  // Stays 0 both when nothing answered and when the answer has no job-state, so a caller that must
  // tell them apart checks unreachable() next.
  int state = 0;
  if (response) {
    if (ipp_attribute_t* attr = cups::api().ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      state = cups::api().ippGetInteger(attr, 0);
    cups::api().ippDelete(response);
  }
  return state;
}

// What the scheduler did with a job it accepted: a job held for later, or waiting in a paused
// queue (which the job's own reasons tell only once the scheduler has tried to start it),
// counts as held.
bool job_is_held(const char* printer, int id)
{
  const int state = job_state(printer, id);
  if (state == IPP_JSTATE_HELD || state == IPP_JSTATE_STOPPED) return true;
  // Only a pending job needs a look at its queue. One being printed or already ended is not held,
  // nor is one with the unknown state 0.
  if (state != IPP_JSTATE_PENDING) return false;
  cups_dest_t* dest = cups::api().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer, nullptr);
  // Worked out before the destination is freed, because is_paused() reads its options.
  const bool paused = dest && is_paused(dest);
  cups::api().cupsFreeDests(1, dest);
  return paused;
}

// A job that contacts the scheduler only when BufferedJob::finish() calls send(). Until that
// succeeds, held() is false and id() is 0.
class CupsJob : public BufferedJob {
 public:
  CupsJob(std::string printer, std::string title, Options options)
      : m_printer(std::move(printer)), m_title(std::move(title)), m_options(std::move(options))
  {
  }

 private:
  void send(const std::vector<unsigned char>& bytes) override
  {
    // Looked up again, since the queue may have gone since start_job() checked it.
    Dest dest(m_printer);
    CupsOptions options(m_options);
    const int id = cups::api().cupsCreateJob(CUPS_HTTP_DEFAULT, dest.dest->name, m_title.c_str(),
                                             options.count, options.options);
    if (id == 0) {
      if (unreachable()) throw ServiceDown();
      throw Error("cannot create the print job: " + last_error());
    }
    // HTTP_STATUS_CONTINUE means the scheduler is ready for the data; the last argument marks this
    // as the job's only document.
    if (cups::api().cupsStartDocument(CUPS_HTTP_DEFAULT, dest.dest->name, id, m_title.c_str(),
                                      CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
      // Copied first because cancelling is a request of its own and replaces the last error.
      // Without the cancel, a job with no document would stay in the queue.
      const std::string why = last_error();
      cups::api().cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.dest->name, id, 0);
      throw Error("cannot send the print job: " + why);
    }
    const bool sent = bytes.empty() ||
                      cups::api().cupsWriteRequestData(CUPS_HTTP_DEFAULT,
                                                       reinterpret_cast<const char*>(bytes.data()),
                                                       bytes.size()) == HTTP_STATUS_CONTINUE;
    // Called even after a failed write, because it ends the open request.
    const ipp_status_t status = cups::api().cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.dest->name);
    // Statuses up to IPP_STATUS_OK_CONFLICTING are successes, so a job whose options were ignored
    // or substituted still counts as accepted.
    if (!sent || status > IPP_STATUS_OK_CONFLICTING) {
      const std::string why = last_error();
      cups::api().cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.dest->name, id, 0);
      throw Error("the printer refused the print job: " + why);
    }
    m_held = job_is_held(dest.dest->name, id);
    m_id = id;
  }

 public:
  bool held() const override { return m_held; }
  int id() const override { return m_id; }

 private:
  std::string m_printer;
  std::string m_title;
  Options m_options;
  // A snapshot taken at the end of send(); it does not follow a queue that is paused or resumed
  // later.
  bool m_held = false;
  int m_id = 0;
};

class CupsSpooler : public Spooler {
 public:
  std::vector<std::string> printers() override
  {
    Dests dests;
    std::vector<std::string> names;
    for (int i = 0; i < dests.count; ++i) {
      std::string name = dests.dests[i].name;
      // Joined in the form that Dest splits again, so a listed name can be passed back to the
      // other calls.
      if (dests.dests[i].instance) name += std::string("/") + dests.dests[i].instance;
      names.push_back(name);
    }
    return names;
  }

  std::string default_printer() override
  {
    Dests dests;
    for (int i = 0; i < dests.count; ++i) {
      if (!dests.dests[i].is_default) continue;
      std::string name = dests.dests[i].name;
      if (dests.dests[i].instance) name += std::string("/") + dests.dests[i].instance;
      return name;
    }
    // No default is not an error; it gives an empty name.
    return {};
  }

  Capabilities capabilities(const std::string& printer, const Options& options) override
  {
    Dest dest(printer);
    DestInfo info(dest.dest);
    if (!info.info) {
      if (service_down()) throw ServiceDown();
      throw Error("cannot read the settings of " + printer + ": " + last_error());
    }

    std::string media;
    // The last "media" entry wins, as it does in CupsOptions, so this describes the paper a job
    // with the same options asks for. An empty value counts as none given.
    for (const auto& [name, value] : options)
      if (name == "media") media = value;
    const std::vector<Paper> papers = listed_papers(dest.dest, info.info);
    std::optional<Paper> paper;
    if (media.empty()) {
      paper = default_paper(dest.dest, info.info, papers);
      if (!paper) throw Error("cannot read the paper of " + printer + ": " + last_error());
    } else {
      paper = find_paper(papers, media);
      cups_size_t size{};
      // The listed papers come first; the library is asked only for a name that find_paper()
      // cannot match.
      if (!paper &&
          cups::api().cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest.dest, info.info, media.c_str(),
                                             CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
          size.width > 0 && size.length > 0)
        paper = paper_of(size);
      if (!paper) throw Error(printer + " has no paper " + media);
    }

    Capabilities caps;
    caps.paper = *paper;
    // Kept when the queue gives no default resolution or one that is not positive.
    caps.dpi_x = caps.dpi_y = DefaultDpi;
    if (ipp_attribute_t* res = cups::api().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.dest,
                                                               info.info, "printer-resolution")) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int x = cups::api().ippGetResolution(res, 0, &y, &units);
      // Converts dots per centimetre to dots per inch: 236 per cm gives 236 * 2.54 = 599.44 dpi.
      const double k = units == IPP_RES_PER_CM ? 2.54 : 1.0;
      if (x > 0 && y > 0) {
        caps.dpi_x = x * k;
        caps.dpi_y = y * k;
      }
    }
    return caps;
  }

  std::vector<Paper> papers(const std::string& printer) override
  {
    Dest dest(printer);
    DestInfo info(dest.dest);
    if (!info.info) {
      if (service_down()) throw ServiceDown();
      throw Error("cannot read the settings of " + printer + ": " + last_error());
    }
    return listed_papers(dest.dest, info.info);
  }

  Status status(const std::string& printer) override
  {
    Dest dest(printer);
    Status status;
    status.paused = is_paused(dest.dest);
    const char* accepting = cups::api().cupsGetOption("printer-is-accepting-jobs",
                                                      dest.dest->num_options, dest.dest->options);
    // Only an explicit "false" means that jobs are refused; a missing option counts as accepting.
    status.accepting = !accepting || std::string(accepting) != "false";
    return status;
  }

  bool job_ended(const std::string& printer, const int id) override
  {
    // Jobs belong to the queue, so an instance is cut off. Without a slash find() returns npos and
    // the whole name is kept.
    const std::string queue = printer.substr(0, printer.find('/'));
    const int state = job_state(queue.c_str(), id);
    if (state == 0 && unreachable()) throw ServiceDown();
    // Cancelled, aborted and completed are the highest states, so 5 (processing) gives false and 9
    // (completed) gives true. A job the scheduler no longer knows has ended too.
    return state == 0 || state >= IPP_JSTATE_CANCELED;
  }

  std::unique_ptr<Job> start_job(const std::string& printer, const std::string& title,
                                 const Options& options) override
  {
    Dest dest(printer);  // an unknown printer fails now, not after the pages are drawn
    return std::make_unique<CupsJob>(printer, title, options);
  }
};

}  // namespace

std::unique_ptr<Spooler> make_cups_spooler()
{
  return std::make_unique<CupsSpooler>();
}

}  // namespace spool
