/*
 * Drives the Qt Positioning location manager, and the factory that hands out such managers, with a
 * position source whose fixes and errors are emitted by the test. Fixes pass from the source
 * through the manager's signals into a recorder, which the assertions read. Authorisation must be
 * asked for and granted before updates run, and both the grant and refused calls are reported on a
 * later turn of the event loop, so tests pump for them. Fixes and source errors are checked
 * immediately after they are emitted.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGeoPositionInfoSource>
#include <QTimeZone>

#include "platform/QtPositioningLocationManager.h"
#include "platform/QtPositioningLocationManagerFactory.h"
#include "support/EventLoop.h"

namespace duovella {
namespace {

using Status = LocationAuthorizationStatus;

// A position source the test drives by hand.
class ScriptedPositionSource : public QGeoPositionInfoSource {
  Q_OBJECT
 public:
  // The class has Q_OBJECT inside a .cpp file, so the .moc include at the end of the file is
  // needed for it to link.
  ScriptedPositionSource() : QGeoPositionInfoSource(nullptr) {}

  QGeoPositionInfo lastKnownPosition(bool) const override { return lastKnown; }
  PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
  int minimumUpdateInterval() const override { return 0; }
  Error error() const override { return error_; }
  void startUpdates() override { running = true; }
  void stopUpdates() override { running = false; }
  // Requests are counted and not answered. The test decides when, and how often, a position
  // follows.
  void requestUpdate(int) override { ++singleRequests; }

  void emitPosition(const QGeoPositionInfo& info) { Q_EMIT positionUpdated(info); }
  void emitError(Error error) {
    // The error is stored before the signal goes out, so a slot that calls error() sees the new
    // value.
    error_ = error;
    Q_EMIT errorOccurred(error);
  }

  bool running = false;
  int singleRequests = 0;
  QGeoPositionInfo lastKnown;

 private:
  Error error_ = NoError;
};

// Builds a fix timed at 08:00 UTC on 1 May 2024, which is 1714550400 in Unix seconds, the value
// the tests compare with. Without an accuracy the attribute stays unset, which differs from an
// accuracy of zero.
QGeoPositionInfo fixAt(double latitude, double longitude, std::optional<double> accuracy) {
  QGeoPositionInfo info(QGeoCoordinate(latitude, longitude),
                        QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc()));
  if (accuracy) info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, *accuracy);
  return info;
}

// Collects what a manager signals from the moment the recorder is built; earlier signals are not
// counted. The guard is the context of the connections, so they end with the recorder and its
// lambdas cannot run on a dead object. Lists of locations are flattened into one.
struct Recorder {
  explicit Recorder(LocationManager& manager) {
    QObject::connect(&manager, &LocationManager::authorizationChanged, &guard, [this] { ++authorizationChanges; });
    QObject::connect(&manager, &LocationManager::locationsUpdated, &guard,
                     [this](const QList<Location>& list) { updates.append(list); });
    QObject::connect(&manager, &LocationManager::failedWithError, &guard,
                     [this](const QString& error) { failures.append(error); });
  }
  QObject guard;
  int authorizationChanges = 0;
  QList<Location> updates;
  QStringList failures;
};

class QtPositioningLocationManagerTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the source exists before the
  // manager and the manager before the recorder that connects to it.
  QtPositioningLocationManagerTest() : source_(new ScriptedPositionSource), manager_(source_), recorder_(manager_) {}

  // A failed ASSERT here leaves this helper but not the test that called it.
  void authorize() {
    manager_.requestWhenInUseAuthorization();
    ASSERT_TRUE(testing::pumpUntil([&] { return manager_.authorizationStatus() == Status::authorizedWhenInUse; }));
  }

  ScriptedPositionSource* source_;
  QtPositioningLocationManager manager_;
  Recorder recorder_;
};

TEST(QtPositioningLocationManagerWithoutSource, IsRestrictedAndFailsUpdatesWithoutBlocking) {
  // The cast gives the null pointer a source type, so the constructor taking a source is the one
  // chosen.
  QtPositioningLocationManager manager(static_cast<QGeoPositionInfoSource*>(nullptr));
  Recorder recorder(manager);
  EXPECT_EQ(manager.authorizationStatus(), Status::restricted);
  manager.requestWhenInUseAuthorization();
  manager.startUpdatingLocation();
  manager.requestLocation();
  EXPECT_TRUE(recorder.failures.isEmpty()) << "failures arrive on a later turn, as callbacks do";
  // The two failures belong to the start of updates and to the single request. Asking for
  // authorisation adds none, and the status stays restricted.
  ASSERT_TRUE(testing::pumpUntil([&] { return recorder.failures.size() == 2; }));
  EXPECT_EQ(manager.authorizationStatus(), Status::restricted);
  EXPECT_EQ(recorder.authorizationChanges, 0);
  EXPECT_FALSE(manager.location().has_value());
}

TEST_F(QtPositioningLocationManagerTest, IsUndeterminedUntilAskedThenAuthorisedOnALaterTurn) {
  EXPECT_EQ(manager_.authorizationStatus(), Status::notDetermined);
  manager_.requestWhenInUseAuthorization();
  EXPECT_EQ(manager_.authorizationStatus(), Status::notDetermined);
  // This asks a second time while the first request is still pending, yet one change is expected
  // in all. The later request, made once authorised, must not add another.
  authorize();
  EXPECT_EQ(recorder_.authorizationChanges, 1);
  manager_.requestWhenInUseAuthorization();
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder_.authorizationChanges, 1);
}

TEST_F(QtPositioningLocationManagerTest, RefusesUpdatesBeforeAuthorisation) {
  manager_.startUpdatingLocation();
  // The source must not be started at all, and the refusal is still reported as a failure.
  EXPECT_FALSE(source_->running);
  ASSERT_TRUE(testing::pumpUntil([&] { return !recorder_.failures.isEmpty(); }));
}

TEST_F(QtPositioningLocationManagerTest, DeliversFixesWithAccuracyAndTime) {
  authorize();
  manager_.startUpdatingLocation();
  EXPECT_TRUE(source_->running);

  source_->emitPosition(QGeoPositionInfo());  // no coordinate: ignored
  source_->emitPosition(fixAt(30.2849, 120.1551, 65.0));
  source_->emitPosition(fixAt(31.0, 121.0, std::nullopt));
  ASSERT_EQ(recorder_.updates.size(), 2);
  EXPECT_EQ(recorder_.updates[0].latitude, 30.2849);
  EXPECT_EQ(recorder_.updates[0].longitude, 120.1551);
  EXPECT_EQ(recorder_.updates[0].horizontalAccuracy, 65.0);
  EXPECT_EQ(recorder_.updates[0].timestamp, Instant::fromUnixSeconds(1714550400));
  EXPECT_LT(recorder_.updates[1].horizontalAccuracy, 0) << "a fix without accuracy counts as invalid";
  // The most recent fix is kept even though its accuracy marks it as invalid, so callers must
  // check the accuracy themselves.
  EXPECT_EQ(manager_.location(), recorder_.updates[1]);

  manager_.stopUpdatingLocation();
  EXPECT_FALSE(source_->running);
  source_->emitPosition(fixAt(1, 1, 10.0));
  EXPECT_EQ(recorder_.updates.size(), 2) << "nothing is delivered once stopped";
}

TEST_F(QtPositioningLocationManagerTest, OffersTheSourcesLastKnownFixOnceAuthorised) {
  // The source has this fix from the start, so the empty location on the next line is due to the
  // missing authorisation and not to missing data.
  source_->lastKnown = fixAt(30.2849, 120.1551, 800.0);
  EXPECT_FALSE(manager_.location().has_value()) << "nothing is revealed before authorisation";
  authorize();
  ASSERT_TRUE(manager_.location().has_value());
  EXPECT_EQ(manager_.location()->latitude, 30.2849);
  EXPECT_EQ(manager_.location()->horizontalAccuracy, 800.0);
  EXPECT_EQ(manager_.location()->timestamp, Instant::fromUnixSeconds(1714550400));

  manager_.startUpdatingLocation();
  source_->emitPosition(fixAt(31.0, 121.0, 20.0));
  EXPECT_EQ(manager_.location()->latitude, 31.0) << "a fix of its own wins";
}

TEST_F(QtPositioningLocationManagerTest, ASingleFixStopsAfterOneDelivery) {
  authorize();
  manager_.requestLocation();
  EXPECT_EQ(source_->singleRequests, 1);
  source_->emitPosition(fixAt(30, 120, 100.0));
  // The source emits again although one fix was asked for. The manager has to drop the second,
  // since no updates are running.
  source_->emitPosition(fixAt(31, 121, 100.0));
  ASSERT_EQ(recorder_.updates.size(), 1);
  EXPECT_EQ(recorder_.updates[0].latitude, 30);
}

TEST_F(QtPositioningLocationManagerTest, SourceErrorsBecomeFailuresAndARefusalBecomesDenied) {
  struct Case {
    QGeoPositionInfoSource::Error error;
    Status status;
    int failures;
  };
  const Case cases[] = {
      {QGeoPositionInfoSource::NoError, Status::authorizedWhenInUse, 0},
      {QGeoPositionInfoSource::UpdateTimeoutError, Status::authorizedWhenInUse, 1},
      {QGeoPositionInfoSource::ClosedError, Status::authorizedWhenInUse, 1},
      {QGeoPositionInfoSource::UnknownSourceError, Status::authorizedWhenInUse, 1},
      {QGeoPositionInfoSource::AccessError, Status::denied, 1},
  };
  for (const Case& c : cases) {
    // A fresh source and manager for each case keep the denial of one from affecting another. The
    // recorder is attached after authorisation, so the change it counts is the move to denied.
    auto* source = new ScriptedPositionSource;
    QtPositioningLocationManager manager(source);
    manager.requestWhenInUseAuthorization();
    ASSERT_TRUE(testing::pumpUntil([&] { return manager.authorizationStatus() == Status::authorizedWhenInUse; }));
    Recorder recorder(manager);
    manager.startUpdatingLocation();
    source->emitError(c.error);
    EXPECT_EQ(manager.authorizationStatus(), c.status) << int(c.error);
    EXPECT_EQ(recorder.failures.size(), c.failures) << int(c.error);
    EXPECT_EQ(recorder.authorizationChanges, c.status == Status::denied ? 1 : 0) << int(c.error);
  }
}

TEST_F(QtPositioningLocationManagerTest, CoarseAccuracySparesSatellites) {
  // The switch lies somewhere above 100 m and no higher than the kilometre constant. Coarser
  // requests leave satellites out, finer ones allow every method.
  const std::pair<double, QGeoPositionInfoSource::PositioningMethods> cases[] = {
      {LocationManager::kAccuracyKilometer, QGeoPositionInfoSource::NonSatellitePositioningMethods},
      {3000, QGeoPositionInfoSource::NonSatellitePositioningMethods},
      {100, QGeoPositionInfoSource::AllPositioningMethods},
      {10, QGeoPositionInfoSource::AllPositioningMethods},
  };
  for (const auto& [metres, methods] : cases) {
    manager_.setDesiredAccuracy(metres);
    EXPECT_EQ(manager_.desiredAccuracy(), metres);
    EXPECT_EQ(source_->preferredPositioningMethods(), methods) << metres;
  }
}

}  // namespace
}  // namespace duovella

namespace duovella {
namespace {

TEST(QtPositioningLocationManagerFactory, MakesNoSourceBeforeItStartsAndThenHandsEachWaitingManagerOne) {
  QList<ScriptedPositionSource*> made;
  QtPositioningLocationManagerFactory factory([&]() -> QGeoPositionInfoSource* {
    made.append(new ScriptedPositionSource);
    return made.last();
  });
  auto updating = factory.create();
  auto idle = factory.create();
  auto gone = factory.create();
  // This manager is destroyed before the start, so the factory must skip it: three were created
  // but two sources are expected.
  gone.reset();
  Recorder recorder(*updating);
  EXPECT_EQ(updating->authorizationStatus(), Status::notDetermined);
  // Authorisation is granted even with no source yet, and the request for updates is held back
  // without a failure until the factory starts.
  updating->requestWhenInUseAuthorization();
  ASSERT_TRUE(testing::pumpUntil([&] { return updating->authorizationStatus() == Status::authorizedWhenInUse; }));
  updating->startUpdatingLocation();
  QCoreApplication::processEvents();
  EXPECT_TRUE(made.isEmpty());
  EXPECT_TRUE(recorder.failures.isEmpty());

  factory.start();
  // Sources are handed out in the order the managers were created, so the first belongs to the
  // updating manager and the second to the idle one.
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0]->running) << "the updates asked for before the start run now";
  EXPECT_FALSE(made[1]->running);
  made[0]->emitPosition(fixAt(31.23, 121.47, 500));
  ASSERT_EQ(recorder.updates.size(), 1);
  EXPECT_DOUBLE_EQ(recorder.updates[0].latitude, 31.23);

  // Once the factory has started, a new manager gets its source on creation, which takes the count
  // from 2 to 3.
  auto later = factory.create();
  EXPECT_EQ(made.size(), 3);
}

TEST(QtPositioningLocationManagerFactory, AManagerLeftWithoutASourceBecomesRestrictedAndFailsWhatItWasAsked) {
  QtPositioningLocationManagerFactory factory([]() -> QGeoPositionInfoSource* { return nullptr; });
  auto manager = factory.create();
  Recorder recorder(*manager);
  manager->requestWhenInUseAuthorization();
  ASSERT_TRUE(testing::pumpUntil([&] { return manager->authorizationStatus() == Status::authorizedWhenInUse; }));
  manager->requestLocation();
  // The maker returns null, so the start withdraws the authorisation granted earlier. The status
  // changes at once, while the failure for the pending request is waited for.
  factory.start();
  EXPECT_EQ(manager->authorizationStatus(), Status::restricted);
  ASSERT_TRUE(testing::pumpUntil([&] { return !recorder.failures.isEmpty(); }));
  EXPECT_EQ(recorder.failures, QStringList{QStringLiteral("location access denied")});
}

}  // namespace
}  // namespace duovella

#include "LocationQtPositioningTest.moc"
