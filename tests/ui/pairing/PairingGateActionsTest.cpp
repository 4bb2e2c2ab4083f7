// What the pairing gate does, driven in C++ on a phone of fakes: the copy button (pasteboard, copied
// label, light haptic, the bind unless already paired to exactly that code), the refresh, the
// registration each time the gate comes on screen and its cancellation, and the return key's rule.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "model/CoupleProfileStore.h"
#include "screen_support/ScreenPhone.h"
#include "sync/CoupleSyncError.h"
#include "ui/pairing/PairingGateActions.h"
#include "ui/shell/ScreenPasteboard.h"

namespace duovella {
namespace {

using Op = FakeCoupleSyncBackend::Operation;
using testing::ScreenPhone;

// One phone and the gate's actions wired to it as the gate's QML wires them.
struct Gate {
  Gate() : pasteboard(&phone.fake().pasteboard()), actions(std::make_unique<PairingGateActions>()) {
    actions->setViewModel(&phone.viewModel());
    actions->setActions(phone.ui().actions());
    actions->setPasteboard(&pasteboard);
    actions->setHaptics(phone.ui().haptics());
  }
  ~Gate() {
    phone.fakeBackend()->setHolding(false);
    phone.fakeBackend()->releaseAll();
  }

  FakeCoupleSyncBackend& backend() { return *phone.fakeBackend(); }
  QStringList syncedRooms() {
    QStringList rooms;
    for (const auto& call : backend().calls(Op::syncMember)) rooms.append(call.roomCode);
    return rooms;
  }
  int locationPrompts() {
    FakeLocationManager* location = phone.fake().location().last();
    return location ? location->authorizationRequests() : 0;
  }
  int lightHaptics() {
    return phone.fake().haptics().count(RecordingHaptics::Event::impactOf(Haptics::ImpactStyle::light));
  }

  ScreenPhone phone;
  ScreenPasteboard pasteboard;
  std::unique_ptr<PairingGateActions> actions;
};

TEST(PairingGateActionsTest, CopyFillsThePasteboardAndBindsUnlessPairedToExactlyThatCode) {
  struct Case {
    const char* name;
    std::optional<QString> paired;
    bool bindFails;
    bool binds;
  };
  const Case cases[] = {
      {"not paired", std::nullopt, false, true},
      {"paired to that code", QStringLiteral("K7MP2Q"), false, false},
      {"paired to it in lower case", QStringLiteral("k7mp2q"), false, true},
      {"paired to another room", QStringLiteral("H8RT4W"), false, true},
      {"not paired, and the bind fails", std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gate gate;
    gate.phone.viewModel().profileStore().setPairedRoomCode(c.paired);
    if (c.bindFails) {
      gate.backend().setDefaultSyncResult(
          CoupleSyncError::networkFailure(QStringLiteral("似乎已断开与互联网的连接。")));
    }
    gate.backend().clearCalls();
    EXPECT_FALSE(gate.actions->copied());

    gate.actions->copyCode(QStringLiteral("K7MP2Q"));
    gate.phone.settle();
    EXPECT_EQ(gate.phone.fake().pasteboard().writes(), QStringList{"K7MP2Q"});
    EXPECT_TRUE(gate.actions->copied());
    EXPECT_EQ(gate.lightHaptics(), 1);
    EXPECT_EQ(gate.syncedRooms(), c.binds ? QStringList{"K7MP2Q"} : QStringList{});
    // A copy's bind is silent: no visible busy state, but its failure shows in the banner text.
    EXPECT_FALSE(gate.phone.viewModel().isCloudWorking());
    EXPECT_EQ(gate.phone.viewModel().cloudErrorMessage().has_value(), c.bindFails);
  }
}

TEST(PairingGateActionsTest, OnlyTheRefreshTurnsTheCopiedLabelBack) {
  Gate gate;
  gate.actions->copyCode(gate.phone.viewModel().waitingOrDraftCode());
  gate.phone.settle();
  const QString copied = gate.phone.viewModel().waitingOrDraftCode();
  gate.actions->copyCode(copied);
  gate.phone.settle();
  EXPECT_TRUE(gate.actions->copied());
  EXPECT_EQ(gate.lightHaptics(), 2);

  gate.actions->refreshCode();
  EXPECT_FALSE(gate.actions->copied());
  gate.phone.settle();
  EXPECT_NE(gate.phone.viewModel().waitingOrDraftCode(), copied);
}

TEST(PairingGateActionsTest, EachAppearanceRegistersThenAsksForTheWeatherAndLeavingCancelsTheWeather) {
  Gate gate;
  gate.actions->setShown(true);
  gate.phone.settle();
  const QString own = gate.phone.viewModel().profileStore().draftRoomCode();
  EXPECT_EQ(gate.syncedRooms(), QStringList{own});
  EXPECT_EQ(gate.locationPrompts(), 1);
  // Staying on screen starts nothing more.
  gate.actions->setShown(true);
  gate.phone.settle();
  EXPECT_EQ(gate.syncedRooms().size(), 1);

  // Left while the registration runs: it finishes, but the weather after it never starts.
  gate.backend().setHolding(true);
  gate.actions->setShown(false);
  gate.actions->setShown(true);
  gate.phone.settle();
  ASSERT_EQ(gate.backend().waitingCount(), 1);
  gate.actions->setShown(false);
  gate.backend().setHolding(false);
  gate.backend().releaseAll();
  gate.phone.settle();
  EXPECT_EQ(gate.syncedRooms().size(), 2);
  EXPECT_EQ(gate.locationPrompts(), 1);

  // The same when the gate goes away with its actions.
  gate.backend().setHolding(true);
  gate.actions->setShown(true);
  gate.phone.settle();
  ASSERT_EQ(gate.backend().waitingCount(), 1);
  gate.actions.reset();
  gate.backend().setHolding(false);
  gate.backend().releaseAll();
  gate.phone.settle();
  EXPECT_EQ(gate.locationPrompts(), 1);
}

TEST(PairingGateActionsTest, ReturnKeyJoinsOnlyFourTrimmedCharactersWhileNoBindRuns) {
  struct Case {
    QString typed;
    bool joins;
    QString boundRoom;
  };
  const Case cases[] = {
      {"", false, {}},
      {"  abc  ", false, {}},
      {"\n ab12 \t", true, "AB12"},
      {"ROOM42", true, "ROOM42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Gate gate;
    gate.backend().clearCalls();
    EXPECT_EQ(gate.actions->joinFromReturnKey(c.typed), c.joins);
    gate.phone.settle();
    EXPECT_EQ(gate.syncedRooms(), c.boundRoom.isEmpty() ? QStringList{} : QStringList{c.boundRoom});
  }

  // While a visible bind runs, the return key does nothing.
  Gate gate;
  gate.backend().setHolding(true);
  gate.actions->join(QStringLiteral("ROOM42"));
  gate.phone.settle();
  ASSERT_TRUE(gate.phone.viewModel().isCloudWorking());
  EXPECT_FALSE(gate.actions->joinFromReturnKey(QStringLiteral("H8RT4W")));
  gate.phone.settle();
  EXPECT_EQ(gate.backend().waitingCount(), 1);
}

}  // namespace
}  // namespace duovella
