/*
 * load() seeds the phone's stored pairing, loads the root screen and then clears the haptics and
 * backend calls recorded during start-up, so what a test counts later comes from its own steps.
 * The other helpers start at root, so load() has to run first. Taps go through the phone as real
 * clicks, while results are read back from QML properties and the recording fakes.
 */
#pragma once
// A connected dashboard on one simulated phone, loaded from the root screen, with the look-ups
// the dashboard's screen tests share.

#include <gtest/gtest.h>

#include "ui/dashboard/DashboardScreenTestSupport.h"
#include "ui/dashboard/stage/DashboardHeartBursts.h"

namespace duovella::testing {

class DashboardScreen : public ::testing::Test {
 protected:
  using Person = DashboardViewModel::FocusedPerson;
  using Haptic = RecordingHaptics::Event;
  using Style = Haptics::ImpactStyle;

  // Tests may end with the backend still holding its answers. This body runs before the members
  // are destroyed, so the held calls are released while phone still exists.
  ~DashboardScreen() override {
    phone.fakeBackend()->setHolding(false);
    phone.fakeBackend()->releaseAll();
  }

  // Loads the root screen on a phone that restores a connection to `partnerName`.
  void load(const QString& partnerName = QStringLiteral("小雨"), int height = 852) {
    partner = dashboardPartner(phone, partnerName);
    storeDashboardState(phone, true, partner);
    root = phone.load(kDashboardScene, 393, height);
    ASSERT_TRUE(root);
    phone.advance(0.5);
    ASSERT_TRUE(phone.viewModel().partnerCloudState().isConnected());
    phone.fake().haptics().clear();
    phone.fakeBackend()->clearCalls();
  }

  QQuickItem* item(const QString& name) const { return itemNamed(root, name); }
  QQuickItem* column(Person person) const {
    return item(person == Person::me ? QStringLiteral("mascotColumnMe") : QStringLiteral("mascotColumnPartner"));
  }
  // Both columns contain a mascotButton, so the search starts at the person's column; a search
  // from root would give the first one for either person.
  QQuickItem* columnButton(Person person) const { return itemNamed(column(person), QStringLiteral("mascotButton")); }
  void tap(Person person) { phone.click(columnButton(person)); }
  DashboardHeartBursts& bursts(Person person) const {
    const char* name = person == Person::me ? "meHeartBursts" : "partnerHeartBursts";
    return *root->property(name).value<DashboardHeartBursts*>();
  }
  int burstViews(Person person) const { return int(itemsNamed(column(person), QStringLiteral("heartBurst")).size()); }
  bool squishing(Person person) const {
    return root->property(person == Person::me ? "isSquishingMe" : "isSquishingPartner").toBool();
  }
  int haptics(const Haptic& event) { return phone.fake().haptics().count(event); }
  QStringList hugNotes() {
    QStringList notes;
    for (const auto& call : phone.fakeBackend()->calls(FakeCoupleSyncBackend::Operation::sendHug))
      notes.append(call.note);
    return notes;
  }
  void expectNoWarnings() {
    const QStringList problems = warnings.take();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  }

  // Declared before phone, so it is constructed first and destroyed after it.
  WarningCollector warnings;
  ScreenPhone phone;
  VitalSnapshot partner;
  QQuickItem* root = nullptr;
};

}  // namespace duovella::testing
