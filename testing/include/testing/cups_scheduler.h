#pragma once
// A CUPS scheduler of the test's own: cupsd started from a private configuration folder,
// listening only on a Unix socket inside it, with PDF queues whose device is a file. Each
// queue hands the job on unchanged (a pass-through filter), so the file holds the PDF the
// program sent. The process's CUPS client is pointed at it for the object's life; cupsd is
// stopped and the folder removed at the end. Needs cupsd (Debian cups-daemon) and libcups.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>

namespace testing_support {

class CupsScheduler {
 public:
  struct Queue {
    std::string name;
    std::string default_paper;  // one of papers: the paper the queue prints on by default
    bool paused = false;
    bool accepting = true;
    // The papers the queue has, of "A3", "A4", "A5" and "Letter".
    std::vector<std::string> papers = {"A4", "Letter"};
  };

  static constexpr const char* cupsd_path = "/usr/sbin/cupsd";

  // Why a scheduler cannot run here; empty when it can.
  static std::string unavailable()
  {
    if (::access(cupsd_path, X_OK) != 0)
      return std::string(cupsd_path) + " is not installed (Debian package cups-daemon)";
    return {};
  }

  // Starts cupsd with the queues, the first the default; ready() says whether it came up and
  // error() why not. Made not running, the process's client already asks its socket, where
  // nothing answers until start().
  explicit CupsScheduler(const std::vector<Queue>& queues, bool running = true)
  {
    char pattern[] = "/tmp/kerrin-cups-XXXXXX";
    if (!::mkdtemp(pattern)) {
      m_error = "cannot make a folder for cupsd";
      return;
    }
    m_dir = pattern;
    namespace fs = std::filesystem;
    // cupsd runs its filters as another user (lp) when started as root: they must reach the
    // filter and read nothing else of ours.
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out", "bin"})
      fs::create_directories(m_dir / sub);
    write_setup(queues);
    cupsSetServer(socket_path().c_str());
    if (running) start();
  }

  ~CupsScheduler()
  {
    stop();
    cupsSetServer(nullptr);
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }

  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  // Ends cupsd and waits for it; its queues and their states are kept for the next start().
  // From then on the socket refuses connections, as a machine's does with its scheduler down.
  void stop()
  {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

  // Starts cupsd (again) and returns once it has answered a request, so its queues are loaded;
  // false, with error() saying why, when it did not come up.
  bool start()
  {
    stop();
    m_error.clear();
    launch();
    return ready();
  }

  // Pauses the queue as an administrator's "cupsdisable" does; false when cupsd refused.
  bool pause(const std::string& queue) const
  {
    ippDelete(
        cupsDoRequest(CUPS_HTTP_DEFAULT, admin_request(IPP_OP_PAUSE_PRINTER, queue), "/admin/"));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
  }

  // Adds a queue while cupsd runs, as an administrator's "lpadmin -p" does; false when cupsd
  // refused.
  bool add(const Queue& queue) const
  {
    const std::filesystem::path ppd_file = m_dir / "tmp" / (queue.name + ".ppd");
    std::ofstream(ppd_file) << ppd(queue, (m_dir / "bin/passthrough").string());
    ipp_t* request = admin_request(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue.name);
    const std::string device = "file://" + output(queue.name).string();
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippDelete(cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/", ppd_file.c_str()));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
  }

  // Removes the queue as "lpadmin -x" does; false when cupsd refused.
  bool remove(const std::string& queue) const
  {
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, admin_request(IPP_OP_CUPS_DELETE_PRINTER, queue),
                            "/admin/"));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
  }

  bool ready() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }
  const std::filesystem::path& folder() const { return m_dir; }
  // The file the queue's device writes each job to (the last job replaces the one before).
  std::filesystem::path output(const std::string& queue) const
  {
    return m_dir / "out" / (queue + ".pdf");
  }

  // Waits until the queue has no job left to print; false after the deadline. cupsd rewrites
  // a job's control file in its spool folder (or removes it) at every change of the job's
  // state and logs what goes wrong, so the queue is asked again whenever one of those changes.
  bool wait_until_printed(const std::string& queue,
                          std::chrono::seconds deadline = std::chrono::seconds(60)) const
  {
    const int changes = ::inotify_init1(IN_CLOEXEC);
    if (changes < 0) return false;
    ::inotify_add_watch(changes, (m_dir / "spool").c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
    ::inotify_add_watch(changes, (m_dir / "log").c_str(), IN_MODIFY | IN_CREATE);
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool printed = false;
    for (;;) {
      cups_job_t* jobs = nullptr;
      const int active =
          cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
      cupsFreeJobs(active, jobs);
      if (active == 0) {
        printed = true;
        break;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd ready{changes, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char events[4096];
      [[maybe_unused]] const ssize_t got = ::read(changes, events, sizeof events);
    }
    ::close(changes);
    return printed;
  }

  // The attributes the queue's jobs were sent with, the newest job's last: name=value texts.
  std::vector<std::string> job_options(const std::string& queue, int job_id) const
  {
    std::vector<std::string> found;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const char* all = "all";
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  &all);
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
      for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a)) continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        found.push_back(std::string(ippGetName(a)) + "=" + value);
      }
      ippDelete(response);
    }
    return found;
  }

  // The id of the newest job of the queue, 0 without any.
  int last_job(const std::string& queue) const
  {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < count; ++i) id = std::max(id, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return id;
  }

 private:
  // A request of operation on the queue, in the user's name.
  static ipp_t* admin_request(const ipp_op_t operation, const std::string& queue)
  {
    ipp_t* request = ippNewRequest(operation);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
  }

  void write_setup(const std::vector<Queue>& queues)
  {
    const auto at = [&](const char* sub) { return (m_dir / sub).string(); };
    std::ofstream(m_dir / "conf/cupsd.conf") << "Listen " << socket_path().string() << "\n"
                                             << "LogLevel info\n"
                                                "IdleExitTimeout 86400\n"
                                                "Browsing No\n"
                                                "DefaultAuthType None\n"
                                                "WebInterface No\n"
                                                "<Location />\n"
                                                "  Order allow,deny\n"
                                                "  Allow all\n"
                                                "</Location>\n";
    std::ofstream(m_dir / "conf/cups-files.conf")
        << "ServerRoot " << at("conf") << "\nRequestRoot " << at("spool") << "\nCacheDir "
        << at("cache") << "\nStateDir " << at("state") << "\nTempDir " << at("tmp") << "\nErrorLog "
        << at("log") << "/error_log\nAccessLog " << at("log") << "/access_log\nPageLog "
        << at("log") << "/page_log\nFileDevice Yes\n";
    const std::filesystem::path filter = m_dir / "bin/passthrough";
    std::ofstream(filter) << "#!/bin/sh\n"
                             "# the job's document as it was sent\n"
                             "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n";
    namespace fs = std::filesystem;
    fs::permissions(filter, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::ofstream printers(m_dir / "conf/printers.conf");
    bool first = true;
    for (const Queue& queue : queues) {
      std::ofstream(m_dir / "conf/ppd" / (queue.name + ".ppd")) << ppd(queue, filter.string());
      printers << (first ? "<DefaultPrinter " : "<Printer ") << queue.name << ">\n"
               << "Info " << queue.name << "\nDeviceURI file://" << output(queue.name).string()
               << "\nState " << (queue.paused ? "Stopped" : "Idle") << "\n"
               << (queue.paused ? "StateMessage Paused\n" : "") << "Accepting "
               << (queue.accepting ? "Yes" : "No") << "\nShared No\n"
               << (first ? "</DefaultPrinter>\n" : "</Printer>\n");
      first = false;
    }
  }

  // A PDF printer with the queue's papers, 12 pt margins left and right and 18 pt top and
  // bottom, that takes PDF jobs through the pass-through filter.
  static std::string ppd(const Queue& queue, const std::string& filter)
  {
    struct Size {
      const char* name;
      const char* text;
      int w, h;  // points
    };
    static const Size sizes[] = {{"A3", "A3", 842, 1191},
                                 {"A4", "A4", 595, 842},
                                 {"A5", "A5", 420, 595},
                                 {"Letter", "US Letter", 612, 792}};
    std::string page_size, page_region, area, dimension;
    for (const std::string& name : queue.papers)
      for (const Size& size : sizes) {
        if (name != size.name) continue;
        const std::string key = std::string(size.name) + "/" + size.text;
        const std::string w = std::to_string(size.w), h = std::to_string(size.h);
        const std::string setup = ": \"<</PageSize[" + w + " " + h + "]>>setpagedevice\"\n";
        page_size += "*PageSize " + key + setup;
        page_region += "*PageRegion " + key + setup;
        area += "*ImageableArea " + key + ": \"12 18 " + std::to_string(size.w - 12) + " " +
                std::to_string(size.h - 18) + "\"\n";
        dimension += "*PaperDimension " + key + ": \"" + w + " " + h + "\"\n";
      }
    const std::string& paper = queue.default_paper;
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
           "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test file printer\"\n"
           "*ShortNickName: \"Test file printer\"\n*NickName: \"Test file printer\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
           "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
           "*cupsFilter2: \"application/pdf application/pdf 0 " +
           filter +
           "\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: " +
           paper + "\n" + page_size +
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: " +
           paper + "\n" + page_region +
           "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: " +
           paper + "\n" + area + "*DefaultPaperDimension: " + paper + "\n" + dimension;
  }

  std::filesystem::path socket_path() const { return m_dir / "cups.sock"; }

  // The listening socket is made here and handed to cupsd as a service manager would (-l):
  // a client may connect at once and is answered when cupsd has loaded its queues, so nothing
  // waits for the socket to appear. Only cupsd keeps it open, so if cupsd ends the socket
  // refuses connections instead of holding them.
  void launch()
  {
    const std::string conf = (m_dir / "conf/cupsd.conf").string();
    const std::string files = (m_dir / "conf/cups-files.conf").string();
    const std::string log = (m_dir / "log/cupsd.out").string();
    const int listener = listen_on_socket();
    if (listener < 0) {
      m_error = "cannot listen on " + socket_path().string();
      return;
    }
    m_pid = ::fork();
    if (m_pid < 0) {
      ::close(listener);
      m_error = "cannot start cupsd";
      return;
    }
    if (m_pid == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      // The first passed descriptor is 3, and LISTEN_PID names the process meant to take it.
      if (listener == 3 ? ::fcntl(3, F_SETFD, 0) != 0 : ::dup2(listener, 3) < 0) ::_exit(127);
      ::setenv("LISTEN_FDS", "1", 1);
      ::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
      ::unsetenv("LISTEN_FDNAMES");
      ::execl(cupsd_path, cupsd_path, "-l", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(listener);
    // The first answer says the queues are loaded; none comes if cupsd ended.
    if (ipp_t* answer =
            cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/")) {
      ippDelete(answer);
      return;
    }
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) m_pid = -1;
    m_error = std::string("cupsd did not answer (") + cupsLastErrorString() +
              "): " + read(m_dir / "log/cupsd.out") + read(m_dir / "log/error_log");
  }

  int listen_on_socket() const
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path().string();
    if (path.size() >= sizeof address.sun_path) return -1;
    path.copy(address.sun_path, path.size());
    ::unlink(path.c_str());  // left by the cupsd before
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // cupsd runs its filters as another user, and they talk back to it through the socket.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0777) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  static std::string read(const std::filesystem::path& path)
  {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path m_dir;
  pid_t m_pid = -1;
  std::string m_error;
};

}  // namespace testing_support
