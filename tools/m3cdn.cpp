// m3cdn: the development CDN for a folder that m3pack publish fills. Runs
// until SIGINT or SIGTERM. Exit status 0 after a signal, 1 when it cannot
// start, 2 on bad arguments.

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "tools/command_arguments.h"
#include "tools/dev_cdn_server.h"

namespace {

constexpr const char* kUsage =
    "usage: m3cdn --cdn CDNDIR [--api-host H] [--api-port P] [--cdn-host H] [--cdn-port P]\n"
    "             [--tls-dir DIR] [--latency-ms N] [--bandwidth-kbps N]\n"
    "  Serves POST /api/catalogue over HTTP on H:P (default 127.0.0.1:7784) from\n"
    "  CDNDIR/current.json, read again for every request, and the files of CDNDIR/objects\n"
    "  under /objects/ over HTTPS (default 127.0.0.1:7785), an object's gzip twin\n"
    "  <id>.gz in its place to a client that accepts gzip. Port 0 takes any free port.\n"
    "  The HTTPS certificate is signed by a development CA made on first use in DIR\n"
    "  (default CDNDIR/tls): a build's caFile names DIR/ca.pem. One log line per request.\n"
    "  --latency-ms N holds every answer of both listeners back by N ms (a round trip);\n"
    "  --bandwidth-kbps N sends the answers of both, in turn, at N kilobits per second.";

// Turns the arguments into server options. An option that is not given leaves the default from
// DevCdnOptions as it is; --cdn alone is required.
tools::DevCdnOptions ReadOptions(const std::vector<std::string>& args) {
  const auto parsed =
      tools::ReadCommandArguments(args,
                                  {"--cdn", "--api-host", "--api-port", "--cdn-host", "--cdn-port",
                                   "--tls-dir", "--latency-ms", "--bandwidth-kbps"},
                                  0);
  tools::DevCdnOptions options;
  options.cdn = tools::RequiredOption(parsed, "--cdn");
  // Copies a text option into its field when it was given, through RequiredOption as for --cdn.
  auto text = [&](const char* name, std::string& into) {
    if (parsed.options.count(name)) into = tools::RequiredOption(parsed, name);
  };
  text("--api-host", options.api_host);
  text("--cdn-host", options.cdn_host);
  if (parsed.options.count("--api-port"))
    options.api_port = tools::ParsePortArgument("--api-port", parsed.options.at("--api-port"));
  if (parsed.options.count("--cdn-port"))
    options.cdn_port = tools::ParsePortArgument("--cdn-port", parsed.options.at("--cdn-port"));
  if (parsed.options.count("--tls-dir"))
    options.tls_folder = tools::RequiredOption(parsed, "--tls-dir");
  if (parsed.options.count("--latency-ms"))
    options.link.round_trip = std::chrono::milliseconds(
        tools::ParseWholeNumber("--latency-ms", parsed.options.at("--latency-ms"), 600000));
  if (parsed.options.count("--bandwidth-kbps"))
    options.link.bandwidth_kbps = tools::ParseWholeNumber(
        "--bandwidth-kbps", parsed.options.at("--bandwidth-kbps"), 100000000);
  return options;
}

}  // namespace

// The order of the steps matters: arguments are settled before any process-wide state changes, and
// the signal mask, SIGPIPE and the file limit are set before Start brings up the listeners.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is looked for before the options are read, so it works without --cdn. It goes to standard
  // output with status 0, while the same text after a mistake goes to standard error.
  if (tools::AsksForHelp(args)) {
    std::cout << kUsage << "\n";
    return 0;
  }
  // Declared outside the try block because the server and the start messages below use it too.
  tools::DevCdnOptions options;
  try {
    options = ReadOptions(args);
  } catch (const tools::UsageError& e) {
    std::cerr << "m3cdn: " << e.what() << "\n" << kUsage << "\n";
    return 2;
  }

  // The signals are taken by sigwait below, on this thread only: every
  // serving thread inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // A signal that arrives during Start stays pending until sigwait takes it, so it still leads to
  // an orderly Stop. Left unblocked, its default action would end the process at once.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A client that hangs up during an answer would otherwise kill the whole process; with SIGPIPE
  // ignored, the write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
  // Waiting connections cost a socket each, up to a thousand per listener.
  rlimit files{};
  // A process may raise its soft limit up to the hard one without privileges. The result is not
  // checked: if the call fails, the server runs with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The log callback ends its line with std::endl, so each entry is flushed and shows up at once
  // even when the output goes to a pipe or file.
  tools::DevCdnServer server(
      options, [](const std::string& line) { std::cout << "m3cdn: " << line << std::endl; });
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "m3cdn: " << e.what() << "\n";
    return 1;
  }
  // The ports are asked of the server, not taken from the options: with port 0 the real number is
  // known only after Start.
  std::cout << "m3cdn: serving " << options.cdn.string() << "\n"
            << "m3cdn: api on " << options.api_host << ":" << server.ApiPort() << "\n"
            << "m3cdn: objects on " << options.cdn_host << ":" << server.CdnPort() << "\n"
            << "m3cdn: CA file " << server.Tls().ca_file.string()
            << (server.Tls().ca_created ? " (created)" : "") << std::endl;
  // The link is described only when it is slowed. A bandwidth of 0 stands for no limit, so a run
  // with just --latency-ms 50 reports 50 ms and unlimited bandwidth.
  if (options.link.Slowed())
    std::cout << "m3cdn: link of " << options.link.round_trip.count() << " ms round trip, "
              << (options.link.bandwidth_kbps
                      ? std::to_string(options.link.bandwidth_kbps) + " kbit/s"
                      : std::string("unlimited bandwidth"))
              << std::endl;
  int signal_number = 0;
  // The main thread sleeps here while the server works. Both signals lead to the same shutdown, so
  // the number received is not looked at.
  sigwait(&stop_signals, &signal_number);
  server.Stop();
  std::cout << "m3cdn: stopped" << std::endl;
  return 0;
}
