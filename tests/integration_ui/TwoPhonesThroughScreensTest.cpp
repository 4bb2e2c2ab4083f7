// Two phones in one process, each with its own platform, window and sample health export, paired
// through the local room backend and used only through input events on their windows and the
// notification server on phone A's private bus: first-run setup, the code copied on A and typed
// on B, the paired dashboards, a care gesture answered from A's notification, and the unpair.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "model/CoupleProfileStore.h"
#include "platform/ExportFileHealthStore.h"
#include "platform/FakeNotificationServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "screen_support/ScreenPhone.h"
#include "services/CareNotificationService.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateDBus.h"
#include "support/TestBackend.h"
#include "sync/SupabaseRESTBackend.h"
#include "tools/SampleHealthExport.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella::testing {
namespace {

QString randomRoomCode() {
  const QString alphabet = CoupleProfileStore::kRoomCodeAlphabet;
  QString code;
  for (int i = 0; i < 6; ++i) code += alphabet[int(QRandomGenerator::system()->bounded(alphabet.size()))];
  return code == CoupleProfileStore::kDemoRoomCode ? randomRoomCode() : code;
}

// Forwards to the real client and counts the calls that came back, so the test waits for the
// network on a condition instead of guessing.
class CountingBackend : public CoupleSyncBackend {
 public:
  // Set once the phone (whose platform the real client needs) exists.
  std::shared_ptr<CoupleSyncBackend> inner_;
  int started = 0;
  int completed = 0;
  QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId, VitalSnapshot snapshot) override {
    auto inner = inner_;
    ++started;
    auto result = co_await inner->syncMember(roomCode, deviceId, snapshot);
    ++completed;
    co_return result;
  }
  QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) override {
    auto inner = inner_;
    ++started;
    auto result = co_await inner->sendHug(roomCode, deviceId, note);
    ++completed;
    co_return result;
  }
  QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) override {
    auto inner = inner_;
    ++started;
    auto result = co_await inner->deleteMyCloudData(roomCode, deviceId);
    ++completed;
    co_return result;
  }
};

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
    backend = std::make_shared<CountingBackend>();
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
    backend->inner_ = std::make_shared<SupabaseRESTBackend>(phone->platform(), server.baseUrl, server.publishableKey);
  }

  std::unique_ptr<ExportFileHealthStore> health;
  std::unique_ptr<FreedesktopNotificationCenter> notifications;
  std::unique_ptr<ScreenPhone> phone;
  std::shared_ptr<CountingBackend> backend;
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
  return !done || done();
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

void finishSetup(ScreenPhone& phone, const QString& style, const QString& nickname) {
  QQuickItem* cell = phone.findWith("style", style);
  ASSERT_TRUE(cell) << style.toStdString();
  phone.click(cell);
  QQuickItem* field = phone.find(QStringLiteral("nicknameField"));
  ASSERT_TRUE(field);
  phone.click(field);
  phone.commitText(nickname);
  phone.click(phone.find(QStringLiteral("setupMainButton")));
  phone.advance(0.5);
  phone.click(phone.find(QStringLiteral("setupMainButton")));
}

TEST(TwoPhonesThroughScreensTest, PairCareAndUnpairThroughTheScreens) {
  DUOVELLA_REQUIRE_TEST_BACKEND(server);
  PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  QDBusConnection serverBus = bus.connect(QStringLiteral("notification-server"));
  FakeNotificationServer notificationServer;
  ASSERT_TRUE(serverBus.registerService(FreedesktopNotificationCenter::kService));
  ASSERT_TRUE(serverBus.registerObject(FreedesktopNotificationCenter::kPath, &notificationServer,
                                       QDBusConnection::ExportAllSlots));
  LoopbackHttpServer forecast;
  forecast.setScript(
      LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":18.6,"weather_code":2,"is_day":1}})"));

  Phone a(server, City{QStringLiteral("杭州市"), 30.29, 120.16}, 1, forecast.url().toString(),
          bus.connect(QStringLiteral("phone-a")));
  Phone b(server, City{QStringLiteral("成都市"), 30.66, 104.07}, 2, forecast.url().toString(), std::nullopt);
  ScreenShots shots;
  const QString scene = QStringLiteral("import QtQuick\nimport Duovella\nDashboardView {}");
  ASSERT_TRUE(a.phone->load(scene));
  ASSERT_TRUE(b.phone->load(scene));
  advanceBoth(a, b, 1);
  ASSERT_EQ(rootScreen(*a.phone), QStringLiteral("setupLayer"));
  shots.take(a, b, QStringLiteral("1-setup"));

  // 1. First-run setup on both phones.
  finishSetup(*a.phone, QStringLiteral("bunny"), QStringLiteral("阿一"));
  finishSetup(*b.phone, QStringLiteral("star"), QStringLiteral("阿二"));
  ASSERT_TRUE(advanceBoth(a, b, 4, [&] {
    return rootScreen(*a.phone) == QLatin1String("gateLayer") && rootScreen(*b.phone) == QLatin1String("gateLayer");
  }));
  EXPECT_EQ(a.phone->viewModel().profileStore().nickname(), QStringLiteral("阿一"));
  EXPECT_EQ(b.phone->viewModel().profileStore().avatarEmoji(), QStringLiteral("star"));
  shots.take(a, b, QStringLiteral("2-gates"));

  // 2. A copies its own code; B types it and joins.
  QQuickItem* codeText = a.phone->find(QStringLiteral("myCodeText"));
  ASSERT_TRUE(codeText);
  const QString code = codeText->property("text").toString();
  ASSERT_EQ(code.size(), 6);
  a.phone->click(a.phone->find(QStringLiteral("copyCodeButton")));
  ASSERT_EQ(a.phone->fake().pasteboard().string(), code);
  advanceBoth(a, b, 1);
  b.phone->click(b.phone->find(QStringLiteral("partnerCodeField")));
  b.phone->typeText(code.toLower());
  b.phone->click(b.phone->find(QStringLiteral("joinButton")));

  // 3. Both show the paired dashboard within two polls, each with the other's name, mascot and city.
  ASSERT_TRUE(advanceBoth(a, b, 2 * 8 + 2, [&] {
    return rootScreen(*a.phone) == QLatin1String("dashboardLayer") &&
           rootScreen(*b.phone) == QLatin1String("dashboardLayer");
  }));
  advanceBoth(a, b, 2 * 8 + 1, [&] {
    return a.phone->findText(QStringLiteral("阿二")) && b.phone->findText(QStringLiteral("阿一")) &&
           a.phone->findIf([](QQuickItem* item) {
             return item->inherits("QQuickText") &&
                    item->property("text").toString().startsWith(QStringLiteral("成都"));
           });
  });
  shots.take(a, b, QStringLiteral("3-paired"));
  const auto partnerOfA = a.phone->viewModel().partnerCloudState().partner();
  ASSERT_TRUE(partnerOfA);
  EXPECT_EQ(partnerOfA->displayName, QStringLiteral("阿二"));
  EXPECT_TRUE(partnerOfA->avatarEmoji.startsWith(QStringLiteral("star")));
  EXPECT_TRUE(a.phone->findText(QStringLiteral("阿二")));
  EXPECT_TRUE(b.phone->findText(QStringLiteral("阿一")));
  ASSERT_TRUE(partnerOfA->cityWeather);
  EXPECT_EQ(partnerOfA->cityWeather->cityName, QStringLiteral("成都"));
  // The partner's figures from B's own export reach A's dashboard.
  EXPECT_EQ(partnerOfA->todaySteps, b.phone->viewModel().mySnapshot().todaySteps);
  EXPECT_GT(partnerOfA->hrvMilliseconds, 1);

  // 4. B sends "water"; A shows the toast and its notification server gets the care notification.
  QQuickItem* water = b.phone->findWith("action", QStringLiteral("water"));
  ASSERT_TRUE(water);
  b.phone->click(water);
  ASSERT_TRUE(advanceBoth(a, b, 2 * 8 + 1, [&] {
    for (const auto& n : notificationServer.notified) {
      if (n.body.contains(QStringLiteral("喝口水"))) return true;
    }
    return false;
  }));
  const auto care = std::find_if(notificationServer.notified.cbegin(), notificationServer.notified.cend(),
                                 [](const auto& n) { return n.body.contains(QStringLiteral("喝口水")); });
  ASSERT_NE(care, notificationServer.notified.cend());
  // Four reply buttons: key and title pairs.
  QStringList titles;
  for (int i = 1; i < care->actions.size(); i += 2) titles << care->actions[i];
  EXPECT_TRUE(titles.contains(QStringLiteral("☁️ 回个抱抱")));
  EXPECT_GE(care->actions.size(), 8);
  QQuickItem* toast = a.phone->find(QStringLiteral("toastText"));
  EXPECT_TRUE(toast && toast->property("text").toString().contains(QStringLiteral("阿二")));
  shots.take(a, b, QStringLiteral("4-care"));

  const int hugIndex = int(care->actions.indexOf(QStringLiteral("☁️ 回个抱抱")));
  ASSERT_GT(hugIndex, 0);
  QDBusMessage invoked = QDBusMessage::createSignal(
      FreedesktopNotificationCenter::kPath, FreedesktopNotificationCenter::kInterface, QStringLiteral("ActionInvoked"));
  invoked << care->id << care->actions[hugIndex - 1];
  serverBus.send(invoked);
  ASSERT_TRUE(advanceBoth(a, b, 2 * 8 + 1, [&] {
    QQuickItem* receipt = a.phone->find(QStringLiteral("receiptRow"));
    QQuickItem* bToast = b.phone->find(QStringLiteral("toastText"));
    return receipt && receipt->isVisible() && bToast &&
           bToast->property("text").toString().contains(QStringLiteral("抱"));
  }));
  // The receipt notification carries no buttons.
  EXPECT_TRUE(notificationServer.notified.constLast().actions.filter(QStringLiteral("ACTION_CARE_")).isEmpty());
  shots.take(a, b, QStringLiteral("5-reply"));

  // 5. A unpairs through its settings sheet and returns to the gate with a new code; B follows.
  a.phone->click(a.phone->find(QStringLiteral("settingsButton")));
  a.phone->advance(0.5);
  QQuickItem* unpair = a.phone->find(QStringLiteral("unpairButton"));
  ASSERT_TRUE(unpair);
  a.phone->click(unpair);
  a.phone->advance(0.3);
  a.phone->click(a.phone->find(QStringLiteral("dialogDestructiveButton")));
  ASSERT_TRUE(advanceBoth(a, b, 3, [&] { return rootScreen(*a.phone) == QLatin1String("gateLayer"); }));
  advanceBoth(a, b, 1);
  QQuickItem* newCode = a.phone->find(QStringLiteral("myCodeText"));
  ASSERT_TRUE(newCode);
  EXPECT_NE(newCode->property("text").toString(), code);
  ASSERT_TRUE(advanceBoth(a, b, 2 * 8 + 1, [&] { return rootScreen(*b.phone) == QLatin1String("gateLayer"); }));
  // B's next polls do not pair A again.
  advanceBoth(a, b, 8);
  EXPECT_EQ(rootScreen(*a.phone), QStringLiteral("gateLayer"));
  shots.take(a, b, QStringLiteral("6-unpaired"));
}

}  // namespace
}  // namespace duovella::testing
