// Entry of the local room gateway: reads its settings, binds 127.0.0.1 and serves until SIGINT or SIGTERM.

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "GatewaySettings.h"
#include "RoomGateway.h"

int main(int argc, char** argv) {
  std::string error;
  bool help = false;
  const auto settings = duovella::GatewaySettings::fromCommandLine(argc, argv, error, help);
  if (!settings) {
    if (help) {
      std::fputs(duovella::GatewaySettings::usage(), stdout);
      return 0;
    }
    std::fprintf(stderr, "duovella_room_gateway: %s\n%s", error.c_str(), duovella::GatewaySettings::usage());
    return 2;
  }

  // Each open connection is a descriptor; the usual soft limit of 1024 would cut the bound short.
  rlimit files{};
  const rlim_t wanted = settings->maxConnections + settings->poolSize + 64;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < wanted) {
    files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, files.rlim_max);
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // Signals are taken by one waiting thread; every other thread inherits the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  duovella::RoomGateway gateway(*settings);
  const int port = gateway.bind();
  if (port < 0) {
    std::fprintf(stderr, "duovella_room_gateway: cannot listen on 127.0.0.1:%d\n", settings->port);
    return 1;
  }
  if (!settings->readyFile.empty()) {
    // Written only after the bind, so a script that waits for it knows this process owns the port.
    std::ofstream(settings->readyFile) << port << "\n";
  }
  std::thread waiter([&gateway, signals] {
    int received = 0;
    sigwait(&signals, &received);
    gateway.stop();
  });
  waiter.detach();
  return gateway.serve() ? 0 : 1;
}
