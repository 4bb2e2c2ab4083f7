// Start-up and rest benchmarks of the built app against its yardsticks, each program a process of
// its own in a private profile (no session bus, nothing reachable on the network):
//   bench_startup first-frame --app A --floor F --bare B [--runs 15]
//     exec to first frame (the programs print the monotonic clock at their first frame, see
//     FirstFrameReport) and peak resident memory (the kernel's account of each finished run), the
//     three alternated run by run; medians and the ratios to the floor window.
//   bench_startup cpu --app A --floor F [--screen gate|dashboard] [--animate N] [--settle S]
//                     [--seconds T] [--runs R]
//     CPU of the settled, focused window (utime + stime from /proc/PID/stat over T seconds) on the
//     default renderer and on each forced one, against the floor window animating N items.
// Under X (DISPLAY set) windows are focused with xdotool, since no window manager does it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "app/FirstFrameReport.h"
#include "model/CoupleProfileStore.h"
#include "model/DeviceIdentityKeychain.h"
#include "model/SharedSnapshotStore.h"
#include "model/VitalSnapshot.h"
#include "platform/JsonFilePreferences.h"
#include "platform/Platform.h"
#include "ui/shell/UiSettings.h"

namespace {

using duovella::FirstFrameReport;

// Takes its list by value, so the sort leaves the caller's run order intact; firstFrameMode still
// needs that order to pair runs afterwards. An even count averages the two middle values: {3, 1,
// 2, 10} sorts to 1, 2, 3, 10 and gives 2.5. An empty list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A private profile: its own config, data, cache and runtime folders.
struct Profile {
  // The folder is deleted with the Profile, so a Profile must outlive every program started in it.
  QTemporaryDir root;
  QString config() const { return root.filePath(QStringLiteral("config")); }
  QString preferences() const { return config() + QStringLiteral("/duovella/duovella/preferences.json"); }
  // Collects the variables in a map, so each name occurs once and the last assignment wins:
  // inherited values first, then the private ones, then extra, which can therefore override
  // anything set here.
  std::vector<std::string> environment(const std::map<std::string, std::string>& extra) const {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      // Splitting at the first '=' keeps a value that contains one whole: "A=b=c" becomes A with
      // "b=c".
      const size_t eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env.erase("DBUS_SESSION_BUS_ADDRESS");
    // A renderer inherited from the calling shell would turn the "default" measurement into a
    // forced one. The forced runs put their variable back through extra.
    env.erase("QT_QUICK_BACKEND");
    env.erase("QSG_RHI_BACKEND");
    env["XDG_CONFIG_HOME"] = config().toStdString();
    env["XDG_DATA_HOME"] = root.filePath(QStringLiteral("data")).toStdString();
    env["XDG_CACHE_HOME"] = root.filePath(QStringLiteral("cache")).toStdString();
    env["XDG_RUNTIME_DIR"] = root.filePath(QStringLiteral("runtime")).toStdString();
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy"}) env[proxy] = "http://127.0.0.1:9";
    for (const auto& [name, value] : extra) env[name] = value;
    std::vector<std::string> list;
    for (const auto& [name, value] : env) list.push_back(name + "=" + value);
    return list;
  }
};

// A pid below zero means no process was started. Otherwise the caller owns both members: it has to
// close out, the read end of the child's standard output, and wait for pid.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Starts the program with its standard output on a pipe. The argument and environment arrays are
// built before the fork, so the child only rewires descriptors and calls execve. Since execve does
// not search PATH, program has to be a path.
Child launch(const QString& program, const QStringList& arguments, const std::vector<std::string>& environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  std::vector<std::string> args{program.toStdString()};
  for (const QString& a : arguments) args.push_back(a.toStdString());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // execve wants pointers to mutable characters, and the parameter is const. The pointers in envp
  // lead into these strings, so the copy must stay unchanged until the call.
  std::vector<std::string> envCopy = environment;
  std::vector<char*> envp;
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execve(argv[0], argv.data(), envp.data());
    // Reached only if execve failed. _exit skips the exit handlers and buffered output inherited
    // from the parent; the parent just sees the pipe end without a report.
    _exit(127);
  }
  // While the parent held this write end, reading the pipe would never reach end of file, even
  // after the child had exited.
  close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

struct FirstFrame {
  double ms = 0;
  double peakMiB = 0;
};

// Runs the program once until it closes its output, then collects its exit and resource use.
// Reading comes before waiting, because a child blocked on a full pipe would never exit. The
// result is empty if the start failed or the output holds no time stamp.
std::optional<FirstFrame> firstFrameOf(const QString& program, const Profile& profile) {
  const auto environment = profile.environment({{"DUOVELLA_FIRST_FRAME_REPORT", "1"}});
  // Taken before the fork, so process creation and exec count towards the time, while building the
  // environment does not. The child's stamp must come from the same monotonic clock for the
  // subtraction to mean anything.
  const qint64 started = FirstFrameReport::monotonicNs();
  const Child child = launch(program, {}, environment);
  if (child.pid < 0) return std::nullopt;
  QByteArray output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(child.out, buffer, sizeof buffer)) > 0) output.append(buffer, n);
  close(child.out);
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child; the process-wide total for children would keep the
  // highest peak of all earlier runs.
  wait4(child.pid, &status, 0, &usage);
  const qsizetype at = output.indexOf("monotonic-ns=");
  if (at < 0) return std::nullopt;
  // 13 is the length of the marker, and the number runs up to the next space. With a start at
  // 5,000,000,000 ns and a frame at 5,250,000,000 ns the result is 250 ms. Linux gives ru_maxrss
  // in KiB, so 262144 becomes 256 MiB.
  const qint64 frame = output.mid(at + 13).split(' ').constFirst().toLongLong();
  return FirstFrame{double(frame - started) / 1e6, double(usage.ru_maxrss) / 1024.0};
}

double cpuSecondsOf(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // Fields after the command name, which may hold spaces: state is field 3, utime 14, stime 15.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  // The list starts at field 3, so field n sits at index n - 3: utime at 11 and stime at 12, which
  // needs at least 13 entries.
  if (fields.size() < 13) return -1;
  // Both counters are in clock ticks: 150 ticks at 100 per second are 1.5 s of CPU.
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Focuses the first visible window xdotool finds for the process. Without DISPLAY it does nothing,
// and if no window is found it only warns, so the measurement goes on unfocused.
void focusUnderX(pid_t pid) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
  QProcess search;
  search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid),
                                           QStringLiteral("--onlyvisible")});
  search.waitForFinished(5000);
  const QString window = QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n')).constFirst();
  if (window.isEmpty()) {
    std::fprintf(stderr, "no visible window of %d to focus\n", int(pid));
    return;
  }
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

// CPU in percent of one core of the settled, focused program.
double cpuAtRest(const QString& program, const QStringList& arguments, const Profile& profile,
                 const std::map<std::string, std::string>& renderer, double settle, double seconds) {
  const Child child = launch(program, arguments, profile.environment(renderer));
  if (child.pid < 0) return -1;
  close(child.out);
  // Keeps start-up work out of the measured interval; the shorter pause after focusing does the
  // same for the repaint that focus may cause.
  QThread::msleep(unsigned(settle * 1000));
  focusUnderX(child.pid);
  QThread::msleep(500);
  const double before = cpuSecondsOf(child.pid);
  const qint64 from = FirstFrameReport::monotonicNs();
  QThread::msleep(unsigned(seconds * 1000));
  const double after = cpuSecondsOf(child.pid);
  // Uses the time that really passed, since a sleep can overrun. 0.25 s of CPU over 5 s gives 5 %,
  // and several busy threads can exceed 100 %.
  const double elapsed = double(FirstFrameReport::monotonicNs() - from) / 1e9;
  // The child is ended and reaped before the readings are judged, so a failed reading leaves no
  // process behind, and the caller can delete the profile afterwards.
  kill(child.pid, SIGTERM);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (before < 0 || after < 0) return -1;
  return 100.0 * (after - before) / elapsed;
}

// Puts a screen's state into the profile: the gate (set up, no partner) or the dashboard (paired,
// the partner connected when last seen).
void prepare(const Profile& profile, const QString& screen) {
  QDir().mkpath(QFileInfo(profile.preferences()).absolutePath());
  duovella::JsonFilePreferences preferences(profile.preferences());
  duovella::Platform platform;
  platform.preferences = &preferences;
  const QString device = QStringLiteral("00000000-0000-4000-8000-000000000001");
  // The same identifier goes into both mirror keys, the own snapshot and the bundle, so the stored
  // state agrees about whose device this is.
  preferences.setString(duovella::DeviceIdentityKeychain::kMirrorKey, device);
  preferences.setString(duovella::DeviceIdentityKeychain::kSharedMirrorKey, device);
  preferences.setBoolean(duovella::UiSettings::kSetupKey, true);
  // Any other screen name leaves the gate's state, without room codes or a bundle.
  if (screen == QLatin1String("dashboard")) {
    preferences.setString(duovella::CoupleProfileStore::kDraftRoomCodeKey, QStringLiteral("ABC234"));
    preferences.setString(duovella::CoupleProfileStore::kPairedRoomCodeKey, QStringLiteral("ROOM42"));
    const auto now = duovella::Instant::fromDateTime(QDateTime::currentDateTimeUtc());
    auto me = duovella::VitalSnapshot::demoPartnerNeva(now);
    me.id = device;
    me.displayName = QStringLiteral("阿一");
    duovella::SharedSnapshotStore::saveBundle(platform, me, duovella::VitalSnapshot::demoPartnerNeva(now),
                                              QStringLiteral("ROOM42"), device, true);
  }
}

// Returns the word after the first occurrence of name, or the fallback if name is absent or is the
// last word.
QString option(const QStringList& args, const QString& name, const QString& fallback = {}) {
  const qsizetype at = args.indexOf(name);
  return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

int firstFrameMode(const QStringList& args) {
  const int runs = option(args, QStringLiteral("--runs"), QStringLiteral("15")).toInt();
  const std::vector<std::pair<QString, QString>> programs = {{QStringLiteral("app"), option(args, "--app")},
                                                             {QStringLiteral("floor"), option(args, "--floor")},
                                                             {QStringLiteral("bare"), option(args, "--bare")}};
  // One profile per program, started once before counting: the runs are later starts.
  std::map<QString, std::unique_ptr<Profile>> profiles;
  // Entry i of each list belongs to run i, which the run-by-run ratios below rely on.
  std::map<QString, std::vector<double>> ms, mib;
  for (const auto& [name, program] : programs) {
    profiles[name] = std::make_unique<Profile>();
    if (!firstFrameOf(program, *profiles[name])) {
      std::fprintf(stderr, "%s did not report a first frame\n", qPrintable(program));
      return 1;
    }
  }
  for (int run = 0; run < runs; ++run) {
    // Taking turns within each run spreads a slow spell of the machine over all three programs
    // instead of charging it to one.
    for (const auto& [name, program] : programs) {
      const auto frame = firstFrameOf(program, *profiles[name]);
      if (!frame) return 1;
      ms[name].push_back(frame->ms);
      mib[name].push_back(frame->peakMiB);
    }
  }
  std::printf("first frame, median of %d alternated runs (%s)\n", runs,
              qEnvironmentVariableIsEmpty("DISPLAY") ? qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")) : "Xvfb");
  for (const auto& [name, program] : programs) {
    std::printf("  %-6s %7.1f ms  %6.1f MiB  (%.2f x floor time, %.2f x floor memory)\n", qPrintable(name),
                median(ms[name]), median(mib[name]), median(ms[name]) / median(ms["floor"]),
                median(mib[name]) / median(mib["floor"]));
  }
  // Dividing within a run first cancels load that both programs shared. With app times 200, 400,
  // 900 and floor times 100, 400, 300 the ratios are 2, 1, 3 and their median is 2, whereas the
  // ratio of the medians is 1.33.
  std::vector<double> timeRatio, memoryRatio;
  for (int run = 0; run < runs; ++run) {
    timeRatio.push_back(ms["app"][run] / ms["floor"][run]);
    memoryRatio.push_back(mib["app"][run] / mib["floor"][run]);
  }
  std::printf("  app / floor, run by run: time %.2f x, memory %.2f x\n", median(timeRatio), median(memoryRatio));
  return 0;
}

int cpuMode(const QStringList& args) {
  const QString app = option(args, "--app");
  const QString floor = option(args, "--floor");
  const QString screen = option(args, "--screen", QStringLiteral("gate"));
  const QString animate = option(args, "--animate", QStringLiteral("3"));
  const double settle = option(args, "--settle", QStringLiteral("3")).toDouble();
  const double seconds = option(args, "--seconds", QStringLiteral("5")).toDouble();
  const int runs = option(args, "--runs", QStringLiteral("3")).toInt();
  // Each entry names a renderer and the variables that force it; the empty set works as the
  // default because the profile strips inherited choices.
  const std::vector<std::pair<const char*, std::map<std::string, std::string>>> renderers = {
      {"default", {}}, {"software", {{"QT_QUICK_BACKEND", "software"}}}, {"opengl", {{"QSG_RHI_BACKEND", "opengl"}}}};
  std::printf("CPU at rest, %s, motion on, %% of one core, median of %d runs of %.0f s after %.0f s\n",
              qPrintable(screen), runs, seconds, settle);
  for (const auto& [name, renderer] : renderers) {
    std::vector<double> appCpu, floorCpu;
    for (int run = 0; run < runs; ++run) {
      // Unlike the first-frame mode, every run gets a new profile, so nothing a program saved
      // carries over. The floor's profile needs no prepared state.
      Profile profile;
      prepare(profile, screen);
      appCpu.push_back(cpuAtRest(app, {}, profile, renderer, settle, seconds));
      Profile floorProfile;
      floorCpu.push_back(
          cpuAtRest(floor, {QStringLiteral("--animate"), animate}, floorProfile, renderer, settle, seconds));
    }
    // A floor median of 0 prints a ratio of 0 rather than dividing by it.
    std::printf("  %-8s app %6.1f %%   floor (%s items) %6.1f %%   ratio %.2f\n", name, median(appCpu),
                qPrintable(animate), median(floorCpu), median(floorCpu) > 0 ? median(appCpu) / median(floorCpu) : 0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The mode has to be the first argument, while options are found anywhere. Exit code 2 means
  // wrong usage, 1 a failed first-frame measurement.
  if (args.size() > 1 && args[1] == QLatin1String("first-frame")) return firstFrameMode(args);
  if (args.size() > 1 && args[1] == QLatin1String("cpu")) return cpuMode(args);
  std::fprintf(stderr, "usage: bench_startup first-frame|cpu ... (see the source's head)\n");
  return 2;
}
