// Two phones in one process, each with its own platform, window and sample health export, paired
// through the local room backend and used only through input events on their windows and the
// notification server on phone A's private bus: first-run setup, the code copied on A and typed
// on B, the paired dashboards, a care gesture answered from A's notification, and the unpair.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "model/CoupleProfileStore.h"
#include "platform/ExportFileHealthStore.h"
#include "platform/FakeNotificationServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "screen_support/ScreenPhone.h"
#include "services/CareNotificationService.h"
#include "support/CountingSyncBackend.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateDBus.h"
#include "support/RandomRoomCode.h"
#include "support/TestBackend.h"
#include "sync/SupabaseRESTBackend.h"
#include "tools/SampleHealthExport.h"
#include "ui/kit/MascotStyles.h"
#include "ui/shell/UiSettings.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella::testing {
namespace {

struct City {
  QString locality;
  double latitude;
  double longitude;
};

// One phone: its platform with a real health store on its own sample export and a real location
// fix in its city, the real backend client, and (for phone A) a real notification centre on a
// private bus.
struct Phone {
  Phone(const TestBackend& server, const City& city, unsigned seed, const QString& forecastUrl,
        std::optional<QDBusConnection> notificationBus) {
    backend = std::make_shared<CountingSyncBackend>();
    ScreenPhone::Options options;
    options.backend = backend;
    options.forecastBaseUrl = forecastUrl;
    options.beforeServices = [&, this](FakePlatform& device) {
      device.clock().setNow(Instant::fromDateTime(QDateTime::currentDateTimeUtc()));
      device.random().uuids = {QUuid::createUuid()};
      for (int i = 0; i < 64; ++i) device.random().draws.append(QRandomGenerator::system()->generate());
      device.preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, randomRoomCode());
      const QString exportPath = QDir(device.folder()).filePath(QStringLiteral("export.xml"));
      SampleHealthExport::write(exportPath, seed, QDateTime::currentDateTime());
      health = std::make_unique<ExportFileHealthStore>(exportPath, device.clock());
      device.platform().health = health.get();
      device.location().initialStatus = LocationAuthorizationStatus::authorizedWhenInUse;
      device.location().initialLocation = Location{city.latitude, city.longitude, 50, device.clock().now()};
      device.geocoder().setAnswer(QList{Placemark{city.locality, std::nullopt, std::nullopt}});
      if (notificationBus) {
        notifications =
            std::make_unique<FreedesktopNotificationCenter>(device.clock(), &device.lifecycle(), *notificationBus);
        device.platform().notifications = notifications.get();
      }
    };
    phone = std::make_unique<ScreenPhone>(std::move(options));
    backend->inner = std::make_shared<SupabaseRESTBackend>(phone->platform(), server.baseUrl, server.publishableKey);
    // Replies sent from a notification go to the same backend, counted like the rest.
    phone->services().setCoupleSyncBackendFactory([backend = backend] { return backend; });
  }

  std::unique_ptr<ExportFileHealthStore> health;
  std::unique_ptr<FreedesktopNotificationCenter> notifications;
  std::unique_ptr<ScreenPhone> phone;
  std::shared_ptr<CountingSyncBackend> backend;
};

// Advances both phones' clocks in steps, letting the network answer in between: `seconds` of test
// time, or until `done` holds.
bool advanceBoth(Phone& a, Phone& b, double seconds, const std::function<bool()>& done = {}) {
  for (double t = 0; t < seconds; t += 0.5) {
    a.phone->advance(0.5);
    b.phone->advance(0.5);
    // Calls on the way come back over loopback in real time; wait for them, never for the clock.
    pumpUntil([&] { return a.backend->completed == a.backend->started && b.backend->completed == b.backend->started; });
    a.phone->settle();
    b.phone->settle();
    if (done && done()) return true;
  }
  // Messages already on the private bus (notifications, button presses) may still be on their way.
  return !done || pumpUntil(done, 2000);
}

class ScreenShots {
 public:
  ScreenShots() {
    folder_.setAutoRemove(false);
    std::printf("screenshots of this run: %s\n", qUtf8Printable(folder_.path()));
  }
  void take(Phone& a, Phone& b, const QString& step) {
    a.phone->savePng(folder_.filePath(step + QStringLiteral("-a.png")));
    b.phone->savePng(folder_.filePath(step + QStringLiteral("-b.png")));
  }

 private:
  QTemporaryDir folder_{QDir::temp().filePath(QStringLiteral("duovella-two-phones-XXXXXX"))};
};

QString rootScreen(ScreenPhone& phone) {
  for (const char* name : {"setupLayer", "gateLayer", "dashboardLayer"}) {
    QQuickItem* layer = phone.find(QString::fromLatin1(name));
    if (layer && layer->isVisible() && layer->opacity() > 0.99) return QString::fromLatin1(name);
  }
  return {};
}

// The item named `objectName` that is on screen now (screens and sheets that are not shown keep
// items of the same names).
QQuickItem* shown(ScreenPhone& phone, const QString& objectName) { return phone.findWith("visible", true, objectName); }

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

// The text of the item named `textName` inside the shown item named `containerName`.
QString textIn(ScreenPhone& phone, const QString& containerName, const QString& textName) {
  QQuickItem* container = shown(phone, containerName);
  if (!container) return QStringLiteral("<no %1>").arg(containerName);
  QQuickItem* text = container->findChild<QQuickItem*>(textName);
  return text ? textOf(text) : QStringLiteral("<no %1 in %2>").arg(textName, containerName);
}

// A click on the shown item named `objectName`, which must lie inside the window, or the click
// would land on nothing.
::testing::AssertionResult tap(ScreenPhone& phone, const QString& objectName) {
  QQuickItem* item = shown(phone, objectName);
  if (!item) return ::testing::AssertionFailure() << objectName.toStdString() << " is not on screen";
  const QRectF box = phone.sceneRect(item);
  if (!QRectF(QPointF(0, 0), phone.window().size()).contains(box.center())) {
    return ::testing::AssertionFailure() << objectName.toStdString() << " lies outside the window";
  }
  if (!item->isEnabled()) return ::testing::AssertionFailure() << objectName.toStdString() << " is disabled";
  phone.click(item);
  return ::testing::AssertionSuccess();
}

// Drags the shown scroll view `scrollName` up until the item named `objectName` is inside the
// window, as a user would.
::testing::AssertionResult scrollTo(ScreenPhone& phone, const QString& scrollName, const QString& objectName) {
  QQuickItem* scroll = shown(phone, scrollName);
  if (!scroll) return ::testing::AssertionFailure() << scrollName.toStdString() << " is not on screen";
  const QRectF view = phone.sceneRect(scroll) & QRectF(QPointF(0, 0), phone.window().size());
  for (int attempt = 0; attempt < 8; ++attempt) {
    QQuickItem* item = shown(phone, objectName);
    if (!item) return ::testing::AssertionFailure() << objectName.toStdString() << " is not on screen";
    const QRectF box = phone.sceneRect(item);
    if (view.contains(box)) return ::testing::AssertionSuccess();
    const double by = std::min(box.bottom() - view.bottom() + 24, view.height() / 2);
    const QPointF from(view.center().x(), view.center().y() + by / 2);
    phone.drag(from, from - QPointF(0, by));
    phone.advance(1.5);
  }
  return ::testing::AssertionFailure() << objectName.toStdString() << " stays out of view";
}

void finishSetup(ScreenPhone& phone, const QString& style, const QString& nickname) {
  ASSERT_TRUE(tap(phone, QStringLiteral("styleCell-") + style));
  ASSERT_TRUE(tap(phone, QStringLiteral("nicknameField")));
  phone.commitText(nickname);
  ASSERT_EQ(textOf(shown(phone, QStringLiteral("nicknameFieldInput"))), nickname);
  ASSERT_TRUE(tap(phone, QStringLiteral("setupMainButton")));
  phone.advance(0.5);
  ASSERT_TRUE(shown(phone, QStringLiteral("permissionsCard")));
  ASSERT_TRUE(tap(phone, QStringLiteral("setupMainButton")));
}

// The paired dashboard of `viewer` shows `partner`'s own figures, name, mascot and city in its
// partner column, header, metric cards and weather bar (the partner is focused at start).
void expectShowsPartner(Phone& viewer, Phone& partner, const QString& name, const QString& style,
                        const QString& partnerCity, const QString& ownCity) {
  ScreenPhone& screen = *viewer.phone;
  const VitalSnapshot figures = partner.phone->viewModel().mySnapshot();
  const VitalSnapshot own = viewer.phone->viewModel().mySnapshot();
  // Different exports: the cards can only match the partner's figures by showing them.
  ASSERT_GT(figures.hrvMilliseconds, 1);
  ASSERT_GE(figures.heartRateBPM, 1);
  ASSERT_TRUE(figures.stressScore != own.stressScore || figures.heartRateBPM != own.heartRateBPM ||
              figures.sleepHours != own.sleepHours);

  QQuickItem* column = shown(screen, QStringLiteral("mascotColumnPartner"));
  ASSERT_TRUE(column);
  EXPECT_EQ(textIn(screen, QStringLiteral("mascotColumnPartner"), QStringLiteral("nameText")), name);
  QQuickItem* mascot = column->findChild<QQuickItem*>(QStringLiteral("stageMascot"));
  ASSERT_TRUE(mascot);
  EXPECT_EQ(mascot->property("style").toInt(), int(MascotStyles::styleOf(style)));
  EXPECT_EQ(textIn(screen, QStringLiteral("bentoHeader"), QStringLiteral("headerTitle")),
            name + QStringLiteral(" 的此刻看板"));

  EXPECT_EQ(textIn(screen, QStringLiteral("metricCard_stress"), QStringLiteral("cardValue")),
            QString::number(figures.stressScore));
  EXPECT_EQ(textIn(screen, QStringLiteral("metricCard_sleep"), QStringLiteral("cardValue")),
            figures.formattedSleepDuration());
  EXPECT_EQ(textIn(screen, QStringLiteral("metricCard_activity"), QStringLiteral("cardValue")),
            QString::number(figures.heartRateBPM));
  EXPECT_EQ(textIn(screen, QStringLiteral("metricCard_battery"), QStringLiteral("cardValue")),
            QString::number(figures.batteryPercent) + QLatin1Char('%'));

  EXPECT_EQ(textIn(screen, QStringLiteral("partnerCityChip"), QStringLiteral("chipText")), partnerCity);
  EXPECT_EQ(textIn(screen, QStringLiteral("myCityChip"), QStringLiteral("chipText")), ownCity);
}

TEST(TwoPhonesThroughScreensTest, PairCareAndUnpairThroughTheScreens) {
  WarningCollector warnings;
  DUOVELLA_REQUIRE_TEST_BACKEND(server);
  PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  QDBusConnection serverBus = bus.connect(QStringLiteral("notification-server"));
  FakeNotificationServer notificationServer;
  ASSERT_TRUE(serverBus.registerService(FreedesktopNotificationCenter::kService));
  ASSERT_TRUE(serverBus.registerObject(FreedesktopNotificationCenter::kPath, &notificationServer,
                                       QDBusConnection::ExportAllSlots));
  // A different temperature in each city, so that each weather chip shows its own city's answer.
  LoopbackHttpServer forecast;
  forecast.setScript([](QTcpSocket& socket, const ReceivedRequest& request) {
    const bool chengdu = request.target.contains("latitude=30.66");
    LoopbackHttpServer::respond(200, chengdu ? R"({"current":{"temperature_2m":24.2,"weather_code":2,"is_day":1}})"
                                             : R"({"current":{"temperature_2m":18.6,"weather_code":2,"is_day":1}})")(
        socket, request);
  });

  Phone a(server, City{QStringLiteral("杭州市"), 30.29, 120.16}, 1, forecast.url().toString(),
          bus.connect(QStringLiteral("phone-a")));
  Phone b(server, City{QStringLiteral("成都市"), 30.66, 104.07}, 2, forecast.url().toString(), std::nullopt);
  ScreenShots shots;
  const QString scene = QStringLiteral("import QtQuick\nimport Duovella\nDashboardView {}");
  ASSERT_TRUE(a.phone->load(scene));
  ASSERT_TRUE(b.phone->load(scene));
  advanceBoth(a, b, 1);
  ASSERT_EQ(rootScreen(*a.phone), QStringLiteral("setupLayer"));
  ASSERT_EQ(rootScreen(*b.phone), QStringLiteral("setupLayer"));
  shots.take(a, b, QStringLiteral("1-setup"));

  // 1. First-run setup on both phones.
  finishSetup(*a.phone, QStringLiteral("bunny"), QStringLiteral("阿一"));
  finishSetup(*b.phone, QStringLiteral("star"), QStringLiteral("阿二"));
  ASSERT_TRUE(advanceBoth(a, b, 4, [&] {
    return rootScreen(*a.phone) == QLatin1String("gateLayer") && rootScreen(*b.phone) == QLatin1String("gateLayer");
  }));
  EXPECT_EQ(a.phone->viewModel().profileStore().nickname(), QStringLiteral("阿一"));
  EXPECT_EQ(a.phone->viewModel().profileStore().avatarEmoji(), QStringLiteral("bunny"));
  EXPECT_EQ(b.phone->viewModel().profileStore().nickname(), QStringLiteral("阿二"));
  EXPECT_EQ(b.phone->viewModel().profileStore().avatarEmoji(), QStringLiteral("star"));
  EXPECT_TRUE(a.phone->fake().preferences().boolean(UiSettings::kSetupKey).value_or(false));
  shots.take(a, b, QStringLiteral("2-gates"));

  // 2. A's gate shows its own code; A copies it; B types it and joins.
  const QString code = textOf(shown(*a.phone, QStringLiteral("myCodeText")));
  ASSERT_EQ(code.size(), 6);
  EXPECT_EQ(code, a.phone->viewModel().waitingOrDraftCode());
  ASSERT_TRUE(tap(*a.phone, QStringLiteral("copyCodeButton")));
  ASSERT_EQ(a.phone->fake().pasteboard().string(), code);
  advanceBoth(a, b, 1);
  ASSERT_TRUE(tap(*b.phone, QStringLiteral("partnerCodeField")));
  b.phone->typeText(code.toLower());
  ASSERT_TRUE(tap(*b.phone, QStringLiteral("joinButton")));

  // 3. Both show the paired dashboard within two polls, each with the other's name, mascot,
  // figures and city.
  ASSERT_TRUE(advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds + 2, [&] {
    return rootScreen(*a.phone) == QLatin1String("dashboardLayer") &&
           rootScreen(*b.phone) == QLatin1String("dashboardLayer");
  }));
  // The partner's weather follows its snapshot; figures and cities are there within two polls.
  const QString hangzhou = QStringLiteral("杭州 19°C");
  const QString chengdu = QStringLiteral("成都 24°C");
  advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds + 1, [&] {
    return textIn(*a.phone, QStringLiteral("partnerCityChip"), QStringLiteral("chipText")) == chengdu &&
           textIn(*b.phone, QStringLiteral("partnerCityChip"), QStringLiteral("chipText")) == hangzhou &&
           textIn(*a.phone, QStringLiteral("myCityChip"), QStringLiteral("chipText")) == hangzhou &&
           textIn(*b.phone, QStringLiteral("myCityChip"), QStringLiteral("chipText")) == chengdu;
  });
  shots.take(a, b, QStringLiteral("3-paired"));
  const auto partnerOfA = a.phone->viewModel().partnerCloudState().partner();
  ASSERT_TRUE(partnerOfA);
  EXPECT_EQ(partnerOfA->displayName, QStringLiteral("阿二"));
  EXPECT_EQ(partnerOfA->todaySteps, b.phone->viewModel().mySnapshot().todaySteps);
  {
    SCOPED_TRACE("phone A shows B");
    expectShowsPartner(a, b, QStringLiteral("阿二"), QStringLiteral("star"), chengdu, hangzhou);
  }
  {
    SCOPED_TRACE("phone B shows A");
    expectShowsPartner(b, a, QStringLiteral("阿一"), QStringLiteral("bunny"), hangzhou, chengdu);
  }

  // 4. B sends "water"; A shows the toast and its notification server gets the care notification
  // with the four reply buttons.
  ASSERT_TRUE(tap(*b.phone, QStringLiteral("careButton_water")));
  auto careNotification = [&]() -> const FakeNotificationServer::Notified* {
    for (const auto& n : notificationServer.notified) {
      if (n.body.contains(QStringLiteral("喝口水"))) return &n;
    }
    return nullptr;
  };
  QString toastOfA;
  ASSERT_TRUE(advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds + 1, [&] {
    // The toast lasts 2.8 s: read it while it is shown.
    if (shown(*a.phone, QStringLiteral("toastCapsule")))
      toastOfA = textOf(shown(*a.phone, QStringLiteral("toastText")));
    return careNotification() && toastOfA.contains(QStringLiteral("喝口水"));
  }));
  EXPECT_TRUE(toastOfA.startsWith(QStringLiteral("阿二：")));
  const FakeNotificationServer::Notified care = *careNotification();
  EXPECT_EQ(care.summary, QStringLiteral("阿二"));
  // Key and title pairs; the reply buttons in their order.
  QStringList replyKeys;
  QStringList replyTitles;
  for (int i = 0; i + 1 < care.actions.size(); i += 2) {
    if (!care.actions[i].startsWith(CareNotificationService::kActionPrefix)) continue;
    replyKeys << care.actions[i];
    replyTitles << care.actions[i + 1];
  }
  EXPECT_EQ(replyTitles, (QStringList{QStringLiteral("☁️ 回个抱抱"), QStringLiteral("🧋 提醒喝水"),
                                      QStringLiteral("⚡️ 快去充电"), QStringLiteral("🌙 说声晚安")}));
  shots.take(a, b, QStringLiteral("4-care"));

  // The user answers from the notification with "☁️ 回个抱抱": A shows the receipt and posts the
  // receipt notification; B shows the hug.
  const qsizetype hugIndex = replyTitles.indexOf(QStringLiteral("☁️ 回个抱抱"));
  ASSERT_GE(hugIndex, 0);
  const qsizetype notifiedBefore = notificationServer.notified.size();
  QDBusMessage invoked = QDBusMessage::createSignal(
      FreedesktopNotificationCenter::kPath, FreedesktopNotificationCenter::kInterface, QStringLiteral("ActionInvoked"));
  invoked << care.id << replyKeys[hugIndex];
  serverBus.send(invoked);
  auto receiptNotification = [&]() -> const FakeNotificationServer::Notified* {
    for (qsizetype i = notifiedBefore; i < notificationServer.notified.size(); ++i) {
      if (notificationServer.notified[i].summary == QStringLiteral("已回复 阿二"))
        return &notificationServer.notified[i];
    }
    return nullptr;
  };
  QString toastOfB;
  ASSERT_TRUE(advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds + 1, [&] {
    if (shown(*b.phone, QStringLiteral("toastCapsule")))
      toastOfB = textOf(shown(*b.phone, QStringLiteral("toastText")));
    return shown(*a.phone, QStringLiteral("receiptRow")) && receiptNotification() &&
           toastOfB.startsWith(QStringLiteral("阿一："));
  }));
  EXPECT_TRUE(toastOfB.contains(QStringLiteral("抱"))) << toastOfB.toStdString();
  EXPECT_TRUE(textIn(*a.phone, QStringLiteral("receiptRow"), QStringLiteral("receiptText"))
                  .contains(QStringLiteral(" 已回复 阿二：「")));
  // The receipt notification carries no buttons.
  EXPECT_TRUE(receiptNotification()->actions.filter(CareNotificationService::kActionPrefix).isEmpty());
  shots.take(a, b, QStringLiteral("5-reply"));

  // 5. A unpairs through its settings sheet and returns to the gate with a new code; B follows.
  ASSERT_TRUE(tap(*a.phone, QStringLiteral("settingsButton")));
  a.phone->advance(0.5);
  ASSERT_TRUE(scrollTo(*a.phone, QStringLiteral("settingsScroll"), QStringLiteral("unpairButton")));
  EXPECT_EQ(textOf(shown(*a.phone, QStringLiteral("pairedRoomText"))), QStringLiteral("已配对房间：") + code);
  ASSERT_TRUE(tap(*a.phone, QStringLiteral("unpairButton")));
  a.phone->advance(0.3);
  ASSERT_TRUE(tap(*a.phone, QStringLiteral("dialogDestructiveButton")));
  ASSERT_TRUE(advanceBoth(a, b, 3, [&] { return rootScreen(*a.phone) == QLatin1String("gateLayer"); }));
  advanceBoth(a, b, 1);
  // The sheet closed with the dashboard and stays closed when a dashboard comes back.
  EXPECT_FALSE(shown(*a.phone, QStringLiteral("settingsSheet")));
  EXPECT_FALSE(a.phone->root()->property("showSettingsSheet").toBool());
  const QString newCode = textOf(shown(*a.phone, QStringLiteral("myCodeText")));
  EXPECT_EQ(newCode.size(), 6);
  EXPECT_NE(newCode, code);
  ASSERT_TRUE(advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds + 1,
                          [&] { return rootScreen(*b.phone) == QLatin1String("gateLayer"); }));
  // B's next polls do not pair A again.
  advanceBoth(a, b, 2 * DashboardViewModel::kConnectedPollSeconds);
  EXPECT_EQ(rootScreen(*a.phone), QStringLiteral("gateLayer"));
  EXPECT_FALSE(a.phone->viewModel().partnerCloudState().isConnected());
  EXPECT_EQ(textOf(shown(*a.phone, QStringLiteral("myCodeText"))), newCode);
  shots.take(a, b, QStringLiteral("6-unpaired"));

  const QStringList warned = warnings.take();
  EXPECT_TRUE(warned.isEmpty()) << warned.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace duovella::testing
