#pragma once
// One simulated phone with its screen, for screen tests and screenshots: fakes for the platform,
// the app's services, a fake room backend by default, the QML context, and a window holding
// whatever QML the test loads (offscreen, or on an X display when the program draws with
// OpenGL). Time (the project's clock and every Qt Quick animation) moves only through advance();
// QML warnings are collected so that tests can fail on them.

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "sync/FakeCoupleSyncBackend.h"
#include "ui/shell/UiContext.h"

namespace duovella::testing {

class ScreenPhone {
 public:
  struct Options {
    // Without a backend, a FakeCoupleSyncBackend.
    std::shared_ptr<CoupleSyncBackend> backend;
    // Runs before the services are built: a test may swap platform entries (a real health store
    // on an export file, a notification centre on a private bus).
    std::function<void(FakePlatform&)> beforeServices;
    // Where the weather service asks for forecasts (a loopback server of the test's own).
    QString forecastBaseUrl = QStringLiteral("http://127.0.0.1:9");
  };

  explicit ScreenPhone(std::shared_ptr<CoupleSyncBackend> backend = nullptr);
  explicit ScreenPhone(Options options);
  ~ScreenPhone();
  ScreenPhone(const ScreenPhone&) = delete;
  ScreenPhone& operator=(const ScreenPhone&) = delete;

  FakePlatform& fake() { return *platform_; }
  Platform& platform() { return platform_->platform(); }
  AppServices& services() { return *services_; }
  UiContext& ui() { return *ui_; }
  DashboardViewModel& viewModel() { return *ui_->viewModel(); }
  // Null when another backend was given.
  FakeCoupleSyncBackend* fakeBackend() const { return fakeBackend_.get(); }
  QQmlEngine& engine() { return *engine_; }
  QQuickWindow& window() { return *window_; }

  // Loads `qml` (a QML document importing what it needs) into the window, sized `width` × `height`,
  // shows the window and lets it draw once. The root item fills the window.
  QQuickItem* load(const QString& qml, int width = 393, int height = 852);
  QQuickItem* root() const { return root_; }
  void resize(int width, int height);

  // The item with `objectName` under the root (the first one found), or null.
  QQuickItem* find(const QString& objectName) const;
  QList<QQuickItem*> findAll(const QString& objectName) const;
  // The first item under the root for which `match` holds.
  QQuickItem* findIf(const std::function<bool(QQuickItem*)>& match) const;
  // The first visible item whose `property` equals `value` (and whose objectName is `objectName`
  // when one is given).
  QQuickItem* findWith(const char* property, const QVariant& value, const QString& objectName = {}) const;
  // The first visible text item showing exactly `text`.
  QQuickItem* findText(const QString& text) const;
  // A real mouse click at the item's centre (or at `offset` inside it).
  void click(QQuickItem* item, QPointF offset = QPointF(-1, -1));
  void press(QQuickItem* item);
  void release(QQuickItem* item);
  // Types `text` into the item that has the keyboard focus; `key` sends one key.
  void typeText(const QString& text);
  // Text as the desktop's input method delivers it (a composition, then its commit).
  void commitText(const QString& text);
  // A composition the input method has not committed yet (what the field shows underlined).
  void compose(const QString& text);
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A drag from `from` to `to` in window coordinates, in small steps.
  void drag(QPointF from, QPointF to, int steps = 12);

  // Moves the clock and the animations forward by `seconds`, in frames of 16 ms, handling events.
  void advance(double seconds);
  // Handles pending events and posted calls without moving time.
  void settle();

  // The item's box in window coordinates.
  QRectF sceneRect(QQuickItem* item) const;
  QImage grab();
  bool savePng(const QString& path);

 private:
  std::unique_ptr<FakePlatform> platform_;
  std::unique_ptr<AppServices> services_;
  std::shared_ptr<FakeCoupleSyncBackend> fakeBackend_;
  std::shared_ptr<CoupleSyncBackend> backend_;
  std::unique_ptr<UiContext> ui_;
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};

// Collects qWarning output of the whole process (QML's included) while it lives.
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  QStringList take();
};

}  // namespace duovella::testing
