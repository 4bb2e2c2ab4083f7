/*
 * Tries a list of settings programs in order until one starts. Finding and starting are injected
 * functions, so the same loop runs with real processes or with substitutes; the default
 * constructor supplies the real ones.
 */
#include "platform/DesktopSystemSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace duovella {

DesktopSystemSettings::DesktopSystemSettings()
    : DesktopSystemSettings(
          defaultCandidates(), [](const QString& name) { return QStandardPaths::findExecutable(name); },
          [](const Command& command) { return QProcess::startDetached(command.program, command.arguments); }) {}

DesktopSystemSettings::DesktopSystemSettings(std::vector<Command> candidates,
                                             std::function<QString(const QString&)> findProgram, Launcher launch)
    : candidates_(std::move(candidates)), findProgram_(std::move(findProgram)), launch_(std::move(launch)) {}

std::vector<DesktopSystemSettings::Command> DesktopSystemSettings::defaultCandidates() {
  // Order is priority: where several are installed, the first that starts wins.
  return {
      {QStringLiteral("gnome-control-center"), {QStringLiteral("location")}},
      {QStringLiteral("systemsettings"), {QStringLiteral("kcm_privacy")}},
      {QStringLiteral("xfce4-settings-manager"), {}},
  };
}

void DesktopSystemSettings::openLocationSettings() {
  for (const Command& candidate : candidates_) {
    const QString path = findProgram_(candidate.program);
    if (path.isEmpty()) continue;
    // Launches the path that was found, not the bare name. If the start fails, the loop goes on to
    // the next candidate.
    if (launch_(Command{path, candidate.arguments})) return;
  }
  // The flag belongs to the object, so repeated requests log once per instance.
  if (!saidNothingToOpen_) {
    saidNothingToOpen_ = true;
    qInfo("No desktop settings program found to open the location settings.");
  }
}

}  // namespace duovella
