#pragma once
// Asks the desktop's settings program to show its location (privacy) page. Where none is
// installed nothing opens, and that is said once in the log.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/SystemSettings.h"

namespace duovella {

class DesktopSystemSettings : public SystemSettings {
 public:
  struct Command {
    QString program;
    QStringList arguments;
  };
  // Starts a program detached; returns whether it started.
  using Launcher = std::function<bool(const Command&)>;

  DesktopSystemSettings();
  // For tests: the candidates, how to find a program and how to start it.
  DesktopSystemSettings(std::vector<Command> candidates, std::function<QString(const QString&)> findProgram,
                        Launcher launch);

  void openLocationSettings() override;

  static std::vector<Command> defaultCandidates();

 private:
  std::vector<Command> candidates_;
  std::function<QString(const QString&)> findProgram_;
  Launcher launch_;
  bool saidNothingToOpen_ = false;
};

}  // namespace duovella
