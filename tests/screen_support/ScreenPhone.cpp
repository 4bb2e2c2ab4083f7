#include "screen_support/ScreenPhone.h"

#include <QtQuickTest/quicktest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSet>
#include <QTest>
#include <cmath>

#include "platform/testing/ManualClock.h"
#include "screen_support/ManualAnimationDriver.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella::testing {

namespace {
ManualAnimationDriver& animationDriver() {
  static ManualAnimationDriver* driver = [] {
    auto* d = new ManualAnimationDriver;
    d->install();
    return d;
  }();
  return *driver;
}

QMutex warningsMutex;
QStringList collectedWarnings;
QtMessageHandler previousHandler = nullptr;
int collectors = 0;

void collectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg || type == QtCriticalMsg) {
    // Noise of the test machine, not of the app.
    if (!message.startsWith(QLatin1String("QStandardPaths:"))) {
      QMutexLocker lock(&warningsMutex);
      collectedWarnings.append(message);
    }
  }
  if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

WarningCollector::WarningCollector() {
  QMutexLocker lock(&warningsMutex);
  if (collectors++ == 0) {
    collectedWarnings.clear();
    previousHandler = qInstallMessageHandler(collectWarning);
  }
}

WarningCollector::~WarningCollector() {
  QMutexLocker lock(&warningsMutex);
  if (--collectors == 0) qInstallMessageHandler(previousHandler);
}

QStringList WarningCollector::take() {
  QMutexLocker lock(&warningsMutex);
  QStringList taken = collectedWarnings;
  collectedWarnings.clear();
  return taken;
}

ScreenPhone::ScreenPhone(std::shared_ptr<CoupleSyncBackend> backend)
    : ScreenPhone(Options{std::move(backend), {}, QStringLiteral("http://127.0.0.1:9")}) {}

ScreenPhone::ScreenPhone(Options options) : platform_(std::make_unique<FakePlatform>()) {
  animationDriver();
  std::shared_ptr<CoupleSyncBackend> backend = std::move(options.backend);
  if (options.beforeServices) options.beforeServices(*platform_);
  services_ = std::make_unique<AppServices>(platform_->platform(), options.forecastBaseUrl);
  if (!backend) {
    fakeBackend_ = std::make_shared<FakeCoupleSyncBackend>();
    backend = fakeBackend_;
  }
  backend_ = backend;
  ui_ = std::make_unique<UiContext>(
      *services_, [backend](AppServices& services) { return std::make_unique<DashboardViewModel>(services, backend); });
  engine_ = std::make_unique<QQmlEngine>();
  ui_->install(*engine_);
  engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
  window_ = std::make_unique<QQuickWindow>();
}

ScreenPhone::~ScreenPhone() {
  if (root_) {
    root_->setParentItem(nullptr);
    delete root_;
    root_ = nullptr;
  }
  window_.reset();
  engine_.reset();
}

QQuickItem* ScreenPhone::load(const QString& qml, int width, int height) {
  QQmlComponent component(engine_.get());
  component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/screen-test/Scene.qml")));
  QObject* object = component.create();
  if (!object) {
    for (const auto& error : component.errors()) qWarning("%s", qUtf8Printable(error.toString()));
    return nullptr;
  }
  root_ = qobject_cast<QQuickItem*>(object);
  if (!root_) {
    qWarning("The scene's root is not an Item");
    delete object;
    return nullptr;
  }
  window_->resize(width, height);
  root_->setParentItem(window_->contentItem());
  root_->setSize(QSizeF(width, height));
  window_->show();
  window_->requestActivate();
  settle();
  // On a real display (xcb, for OpenGL) the server maps the window later, and nothing is drawn
  // or grabbed before it is exposed; offscreen it is exposed by now.
  if (!window_->isExposed() && !QTest::qWaitForWindowExposed(window_.get())) {
    qWarning("The scene's window was never exposed");
  }
  settle();
  return root_;
}

void ScreenPhone::resize(int width, int height) {
  window_->resize(width, height);
  if (root_) root_->setSize(QSizeF(width, height));
  settle();
}

namespace {
// Visual children first (delegates of repeaters and views are found there), then QObject children
// (items of sheets and popups that are not in the visual tree yet).
void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& match, QList<QQuickItem*>& found,
             QSet<QQuickItem*>& seen) {
  if (!item || seen.contains(item)) return;
  seen.insert(item);
  if (match(item)) found.append(item);
  for (QQuickItem* child : item->childItems()) collect(child, match, found, seen);
  for (QQuickItem* child : item->findChildren<QQuickItem*>(QString(), Qt::FindDirectChildrenOnly)) {
    collect(child, match, found, seen);
  }
}

bool shownOnScreen(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem()) {
    if (!at->isVisible() || at->opacity() <= 0) return false;
  }
  return true;
}
}  // namespace

QQuickItem* ScreenPhone::find(const QString& objectName) const {
  const QList<QQuickItem*> found = findAll(objectName);
  return found.isEmpty() ? nullptr : found.constFirst();
}

QList<QQuickItem*> ScreenPhone::findAll(const QString& objectName) const {
  QList<QQuickItem*> found;
  QSet<QQuickItem*> seen;
  collect(
      root_, [&](QQuickItem* item) { return item->objectName() == objectName; }, found, seen);
  return found;
}

QQuickItem* ScreenPhone::findIf(const std::function<bool(QQuickItem*)>& match) const {
  QList<QQuickItem*> found;
  QSet<QQuickItem*> seen;
  collect(root_, match, found, seen);
  return found.isEmpty() ? nullptr : found.constFirst();
}

QQuickItem* ScreenPhone::findWith(const char* property, const QVariant& value, const QString& objectName) const {
  return findIf([&](QQuickItem* item) {
    if (!objectName.isEmpty() && item->objectName() != objectName) return false;
    const QVariant actual = item->property(property);
    return actual.isValid() && actual == value && shownOnScreen(item);
  });
}

QQuickItem* ScreenPhone::findText(const QString& text) const {
  return findIf([&](QQuickItem* item) {
    return item->inherits("QQuickText") && item->property("text").toString() == text && shownOnScreen(item);
  });
}

QRectF ScreenPhone::sceneRect(QQuickItem* item) const {
  return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

void ScreenPhone::click(QQuickItem* item, QPointF offset) {
  if (!item) return;
  const QPointF local = offset.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : offset;
  QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
  settle();
}

void ScreenPhone::press(QQuickItem* item) {
  if (!item) return;
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier,
                    item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
  settle();
}

void ScreenPhone::release(QQuickItem* item) {
  if (!item) return;
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
  settle();
}

void ScreenPhone::typeText(const QString& text) {
  for (const QChar ch : text) {
    const Qt::Key code =
        ch.isLetterOrNumber() && ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(window_.get(), &press);
    QCoreApplication::sendEvent(window_.get(), &release);
  }
  settle();
}

void ScreenPhone::commitText(const QString& text) {
  QObject* target = window_->focusObject();
  if (!target) return;
  QInputMethodEvent preedit(text, {});
  QCoreApplication::sendEvent(target, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(target, &commit);
  settle();
}

void ScreenPhone::compose(const QString& text) {
  QObject* target = window_->focusObject();
  if (!target) return;
  QInputMethodEvent preedit(text, {});
  QCoreApplication::sendEvent(target, &preedit);
  settle();
}

void ScreenPhone::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window_.get(), key, modifiers);
  settle();
}

void ScreenPhone::drag(QPointF from, QPointF to, int steps) {
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
  for (int i = 1; i <= steps; ++i) {
    const QPointF at = from + (to - from) * (double(i) / steps);
    // Each move 16 ms after the last on the events' own clock, as the frames advance, so that a
    // flick's speed does not depend on how busy the machine running the test is.
    QTest::mouseMove(window_.get(), at.toPoint(), 16);
    advance(0.016);
  }
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, to.toPoint());
  settle();
}

void ScreenPhone::advance(double seconds) {
  double remaining = seconds;
  do {
    const double step = std::min(remaining, 0.016);
    platform_->clock().advance(step);
    animationDriver().advanceBy(qint64(std::llround(step * 1000)));
    settle();
    remaining -= step;
  } while (remaining > 1e-9);
}

void ScreenPhone::settle() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // What was dropped goes, as the running event loop would delete it: a screen the loop has
    // dropped no longer animates or answers behind the one shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform_->clock().runDue();
  }
  // Layouts and positioners place their items when the window polishes before a frame, which the
  // render loop schedules on a timer of its own: on a busy machine that frame may not have come
  // yet, and a test would act on items still at their old places.
  if (window_ && QQuickTest::qIsPolishScheduled(window_.get())) QQuickTest::qWaitForPolish(window_.get());
}

// Offscreen the software renderer paints the scene into the picture; with OpenGL the basic render
// loop draws a frame and reads it back from the window's surface.
QImage ScreenPhone::grab() { return window_->grabWindow(); }

bool ScreenPhone::savePng(const QString& path) { return grab().save(path, "PNG"); }

}  // namespace duovella::testing
