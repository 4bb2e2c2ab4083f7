#pragma once
// Runs the screenshot program as a child on one renderer, so that a test compares its pictures:
// software offscreen, or OpenGL on an X display.

#include <QProcess>
#include <QString>

namespace duovella::testing {

class ScreenshotProgram {
 public:
  // Starts drawing the scenes whose names match `scenes` into `folder`; an empty `display` means
  // the software renderer offscreen, else OpenGL on that display.
  ScreenshotProgram(const QString& folder, const QString& scenes, const QString& display = QString())
      : renderer_(display.isEmpty() ? QStringLiteral("software") : QStringLiteral("opengl")), folder_(folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DUOVELLA_RENDERER"));
    if (display.isEmpty()) {
      environment.remove(QStringLiteral("DISPLAY"));
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
      environment.insert(QStringLiteral("DISPLAY"), display);
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(DUOVELLA_SCREENSHOTS_EXE),
                   {QStringLiteral("--renderer=") + renderer_, folder, scenes});
  }

  const QString& renderer() const { return renderer_; }
  const QString& folder() const { return folder_; }

  // Waits for the child (bounded, so that a hung child fails instead of hanging the test) and
  // says what went wrong, or nothing when it drew every scene.
  QString finish() {
    const bool finished = process_.waitForFinished(240'000);
    output_ = QString::fromUtf8(process_.readAll());
    if (!finished) return renderer_ + QStringLiteral(" rendering did not finish:\n") + output_;
    if (process_.exitStatus() != QProcess::NormalExit)
      return renderer_ + QStringLiteral(" rendering crashed:\n") + output_;
    if (process_.exitCode() != 0) return renderer_ + QStringLiteral(" rendering failed:\n") + output_;
    return {};
  }
  // What the program printed.
  const QString& output() const { return output_; }

 private:
  QString renderer_;
  QString folder_;
  QProcess process_;
  QString output_;
};

}  // namespace duovella::testing
