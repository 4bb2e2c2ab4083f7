// The pairing gate through its loaded QML with real input: the appear registration, the copy and
// refresh buttons, the join rule through the field, the error banner, the waiting dots, what moves
// while the gate is hidden, the text weights and the settings button.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QSet>
#include <cmath>

#include "model/CoupleProfileStore.h"
#include "screen_support/RunningAnimations.h"
#include "screen_support/ScreenAssertions.h"
#include "screen_support/ScreenPhone.h"
#include "sync/CoupleSyncError.h"

namespace duovella {
namespace {

using testing::ScreenPhone;
using Op = FakeCoupleSyncBackend::Operation;

// The object name is what lets the fixture find the gate's root item after loading.
const QString kGate = QStringLiteral(R"QML(
import QtQuick
import Duovella
PairingGateView { objectName: "gate"; viewModel: App.viewModel }
)QML");

const QString kInvalidCode = QStringLiteral("请输入 4~12 位有效的配对码（字母或数字）");

// Each test gets a new phone with the gate already on screen. Loading it runs the appear
// registration, so a test body starts with one sync call recorded and the own code stored as the
// paired room; tests that count calls from zero clear them first.
class PairingGateScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.load(kGate));
    gate = phone.find("gate");
    ASSERT_TRUE(gate);
  }
  // Held backend calls are let go before the phone is destroyed. Any warning collected up to this
  // point fails the test, so a QML binding error shows even when the checks in the body pass.
  void TearDown() override {
    if (auto* backend = phone.fakeBackend()) {
      backend->setHolding(false);
      backend->releaseAll();
    }
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
  }

  // A missing item is recorded as a failure under its name, and the null pointer is still returned
  // to the caller.
  QQuickItem* item(const char* name) {
    QQuickItem* found = phone.find(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  FakeCoupleSyncBackend& backend() { return *phone.fakeBackend(); }
  // The room codes of the sync calls in the order they were made, counted since the last
  // clearCalls(). Calls whose result was a failure are listed too.
  QStringList syncedRooms() {
    QStringList rooms;
    for (const auto& call : backend().calls(Op::syncMember)) rooms.append(call.roomCode);
    return rooms;
  }
  // Read afresh from the store on each call, so a test that refreshes the code must keep the old
  // one in a variable beforehand.
  QString draftCode() { return phone.viewModel().profileStore().draftRoomCode(); }
  void focusField() { phone.click(item("partnerCodeFieldInput")); }
  bool joinEnabled() { return item("joinButton")->isEnabled(); }
  QString copyLabel() { return item("copyCodeButton")->property("label").toString(); }

  // Declared before the phone, so it is collecting before the phone is built and is destroyed
  // after it.
  testing::WarningCollector warnings;
  ScreenPhone phone;
  QQuickItem* gate = nullptr;
};

TEST_F(PairingGateScreenTest, ComingOnScreenRegistersTheOwnCodeThenAsksForTheWeather) {
  EXPECT_EQ(syncedRooms(), QStringList{draftCode()});
  // Waiting for a partner is stored as being paired to the own code, which is why a later copy of
  // that code has nothing to bind.
  EXPECT_EQ(phone.viewModel().profileStore().pairedRoomCode(), draftCode());
  EXPECT_EQ(item("myCodeText")->property("text").toString(), draftCode());
  FakeLocationManager* location = phone.fake().location().last();
  ASSERT_TRUE(location);
  EXPECT_EQ(location->authorizationRequests(), 1);

  // Shown again: registered again.
  gate->setVisible(false);
  // Hiding and showing the item counts as a new appearance, with no reload of the QML.
  gate->setVisible(true);
  phone.settle();
  EXPECT_EQ(syncedRooms().size(), 2);
}

TEST_F(PairingGateScreenTest, LeavingTheScreenCancelsTheWeatherAfterTheRegistration) {
  // Holding starts before the gate is shown again, so the second registration stays in flight
  // while the gate is hidden.
  backend().setHolding(true);
  gate->setVisible(false);
  gate->setVisible(true);
  phone.settle();
  // Without a registration really waiting, the unchanged prompt count at the end would prove
  // nothing.
  ASSERT_EQ(backend().waitingCount(), 1);
  // The first appearance has already asked for the location once, so the test compares with this
  // count and not with zero.
  const int prompts = phone.fake().location().last()->authorizationRequests();
  gate->setVisible(false);
  backend().releaseAll();
  phone.settle();
  EXPECT_EQ(phone.fake().location().last()->authorizationRequests(), prompts);
}

TEST_F(PairingGateScreenTest, SizesFollowTheHeight) {
  struct Case {
    int height;
    double mascot;
    double stagePad;
    double cardPad;
  };
  // 852 lies past every cap. 667 lies 17 above the base height, which gives 18 + 17 × 0.06 = 19.02
  // for the stage card and 16 + 17 × 0.05 = 16.85 for the others.
  for (const Case c : {Case{852, 86, 28, 24}, Case{700, 72, 21, 18.5}, Case{667, 72, 19.02, 16.85}}) {
    SCOPED_TRACE(c.height);
    phone.resize(393, c.height);
    EXPECT_DOUBLE_EQ(item("ownMascot")->width(), c.mascot);
    EXPECT_DOUBLE_EQ(item("partnerPlaceholder")->width(), c.mascot);
    EXPECT_NEAR(item("placeholderCircle")->width(), c.mascot * 0.88, 1e-9);
    EXPECT_NEAR(item("waitingCard")->property("padding").toDouble(), c.stagePad, 1e-9);
    EXPECT_NEAR(item("myCodeCard")->property("padding").toDouble(), c.cardPad, 1e-9);
    EXPECT_NEAR(item("partnerCodeCard")->property("padding").toDouble(), c.cardPad, 1e-9);
    // The column is inset 20 points on each side.
    EXPECT_DOUBLE_EQ(phone.sceneRect(item("waitingCard")).left(), 20);
    // 393 wide less 20 on each side.
    EXPECT_DOUBLE_EQ(phone.sceneRect(item("waitingCard")).width(), 353);
    EXPECT_DOUBLE_EQ(item("ownSide")->width(), item("partnerSide")->width());
  }
}

TEST_F(PairingGateScreenTest, CopyWhenAlreadyBoundFillsThePasteboardWithoutBinding) {
  const QString code = draftCode();
  ASSERT_EQ(phone.viewModel().profileStore().pairedRoomCode(), code);
  // Drops the registration made on appearing, so that the empty call list below speaks for the
  // copy alone.
  backend().clearCalls();
  EXPECT_EQ(copyLabel(), "复制专属码发给 TA");
  phone.click(item("copyCodeButton"));
  phone.settle();
  EXPECT_EQ(phone.fake().pasteboard().string(), code);
  EXPECT_EQ(phone.fake().haptics().count(RecordingHaptics::Event::impactOf(Haptics::ImpactStyle::light)), 1);
  EXPECT_EQ(copyLabel(), "已复制！快发给 TA 输入吧");
  EXPECT_EQ(item("copyCodeButton")->property("symbolName").toString(), "checkmark.circle.fill");
  EXPECT_TRUE(backend().calls().isEmpty());

  // "换一个" restores the label and shows the new code once it is registered.
  phone.click(item("refreshCodeButton"));
  EXPECT_EQ(copyLabel(), "复制专属码发给 TA");
  const QString fresh = draftCode();
  EXPECT_NE(fresh, code);
  EXPECT_EQ(item("myCodeText")->property("text").toString(), fresh);
  // The copy added no call, so the refresh's registration of the new code is the only one since
  // the clearing.
  EXPECT_EQ(syncedRooms(), QStringList{fresh});
}

TEST_F(PairingGateScreenTest, CopyWhileNotBoundRegistersSilentlyAndStillCopiesWhenThatFails) {
  backend().setDefaultSyncResult(CoupleSyncError::networkFailure(QStringLiteral("似乎已断开与互联网的连接。")));
  // The appearance stored the own code as the paired room. It is taken out again so that the copy
  // has something to bind, and the calls are cleared after that.
  phone.viewModel().profileStore().setPairedRoomCode(std::nullopt);
  backend().clearCalls();
  phone.click(item("copyCodeButton"));
  // The pasteboard is filled whatever the bind's outcome: the sync fails, the banner appears, and
  // the label still says copied.
  EXPECT_EQ(phone.fake().pasteboard().writes(), QStringList{draftCode()});
  EXPECT_EQ(syncedRooms(), QStringList{draftCode()});
  EXPECT_TRUE(item("errorBanner")->isVisible());
  EXPECT_EQ(copyLabel(), "已复制！快发给 TA 输入吧");
}

TEST_F(PairingGateScreenTest, BannerShowsExactlyWhileThereIsACloudError) {
  EXPECT_FALSE(item("errorBanner")->isVisible());
  // A queued result serves one sync call, so the first join fails and the second one below
  // succeeds. The markup in the text is there to show whether the banner interprets it.
  backend().enqueueSyncResult(CoupleSyncError::networkFailure(QStringLiteral("<b>断开</b>")));
  focusField();
  phone.typeText("ROOM42");
  phone.click(item("joinButton"));
  ASSERT_TRUE(item("errorBanner")->isVisible());
  // Shown verbatim, never as markup.
  EXPECT_EQ(item("errorBannerText")->property("text").toString(), phone.viewModel().cloudErrorMessage().value());
  EXPECT_TRUE(item("errorBannerText")->property("text").toString().contains("<b>断开</b>"));
  EXPECT_EQ(item("errorBannerText")->property("textFormat").toInt(), Qt::PlainText);
  // A failed join leaves the typed code in the field, so the next click can send it again
  // unchanged.
  EXPECT_EQ(item("partnerCodeFieldInput")->property("text").toString(), "ROOM42");

  phone.click(item("joinButton"));
  EXPECT_EQ(syncedRooms().last(), "ROOM42");
  EXPECT_FALSE(phone.viewModel().cloudErrorMessage().has_value());
  EXPECT_FALSE(item("errorBanner")->isVisible());
}

TEST_F(PairingGateScreenTest, TheLongestBackendTextIsClippedToTheBanner) {
  // As long as a backend text may be, with as many marks stacked on each letter as are kept.
  QString message;
  while (message.size() < 500) message += QStringLiteral("e\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308 ");
  // Each round adds ten code units, a letter, eight marks and a blank, so fifty rounds make
  // exactly 500.
  message.truncate(500);
  backend().enqueueSyncResult(CoupleSyncError::networkFailure(message));
  focusField();
  phone.typeText("ROOM42");
  phone.click(item("joinButton"));
  phone.settle();
  ASSERT_TRUE(item("errorBanner")->isVisible());
  QQuickItem* text = item("errorBannerText");
  EXPECT_EQ(text->property("text").toString(), phone.viewModel().cloudErrorMessage().value());
  // The end of the shown text is checked because the view model may put words of its own in front;
  // the backend's message must arrive uncut after them.
  EXPECT_TRUE(text->property("text").toString().endsWith(message));
  // Marks stacked beyond the lines do not draw over the cards around the banner.
  EXPECT_TRUE(text->clip());
  // An item's rectangle says nothing about how far its glyphs reach, so this check needs the
  // clipping above to keep the stacked marks inside the banner.
  EXPECT_TRUE(phone.sceneRect(item("errorBanner")).contains(phone.sceneRect(text)));
}

TEST_F(PairingGateScreenTest, JoinNeedsFourCharactersAfterTrimmingThroughButtonAndReturnKey) {
  backend().clearCalls();
  focusField();
  EXPECT_TRUE(item("partnerCodeFieldInput")->hasActiveFocus());
  // Seven characters in the field but three once trimmed, so both the button and the return key
  // refuse.
  phone.typeText("  abc  ");
  EXPECT_FALSE(joinEnabled());
  phone.key(Qt::Key_Return);
  EXPECT_TRUE(backend().calls().isEmpty());
  EXPECT_FALSE(phone.viewModel().cloudErrorMessage().has_value());
  // A refused return key keeps the focus, so typing can go on; an accepted one gives it up, as
  // checked further down.
  EXPECT_TRUE(item("partnerCodeFieldInput")->hasActiveFocus());

  // The two trailing blanks are removed so that the next letter joins onto the code and makes "
  // abcd".
  phone.key(Qt::Key_Backspace);
  phone.key(Qt::Key_Backspace);
  phone.typeText("d");
  EXPECT_TRUE(joinEnabled());
  phone.key(Qt::Key_Return);
  // The code is trimmed and put in upper case on its way to the backend, while the field keeps the
  // text as it was typed.
  EXPECT_EQ(syncedRooms(), QStringList{"ABCD"});
  EXPECT_FALSE(item("partnerCodeFieldInput")->hasActiveFocus());
  EXPECT_EQ(item("partnerCodeFieldInput")->property("text").toString(), "  abcd");
}

TEST_F(PairingGateScreenTest, WhileABindRunsJoiningIsOffAndTheButtonSpins) {
  focusField();
  phone.typeText("ROOM42");
  backend().setHolding(true);
  phone.click(item("joinButton"));
  ASSERT_TRUE(phone.viewModel().isCloudWorking());
  EXPECT_FALSE(joinEnabled());
  EXPECT_TRUE(item("joinSpinner")->isVisible());
  EXPECT_FALSE(item("refreshCodeButton")->isEnabled());
  // The field is focused again so that the return key reaches it; the bind in flight is then the
  // only thing that can stop a second call.
  focusField();
  phone.key(Qt::Key_Return);
  EXPECT_EQ(backend().waitingCount(), 1);
  // Holding is switched off before the release so that later calls are not held in their turn.
  backend().setHolding(false);
  backend().releaseAll();
  phone.settle();
  EXPECT_FALSE(item("joinSpinner")->isVisible());
  // The field still contains ROOM42, so joining is offered again as soon as the bind ends.
  EXPECT_TRUE(joinEnabled());
}

TEST_F(PairingGateScreenTest, AwkwardPartnerCodesReachTheViewModelsRules) {
  struct Case {
    const char* name;
    QString typed;      // through the keyboard
    QString composed;   // through the input method
    QString pasted;     // with Ctrl+V
    QString boundRoom;  // empty: nothing bound
    QString error;
  };
  // Taken before the loop, since the cases that bind change the stored room.
  const QString own = draftCode();
  // Each case comes in by one input route and leaves the other two empty. The own code is
  // recognised whatever its case. Outer blanks go, while an inner one stays, so " k7mp 2q " binds
  // as "K7MP 2Q". Full-width and Chinese characters are passed on unconverted, and 200 characters
  // exceed the twelve that the error text names.
  const Case cases[] = {
      // First, while the own code is still the stored room.
      {"own code in lower case",
       own.toLower(),
       {},
       {},
       {},
       QStringLiteral("这是你自己的专属配对码哦～请把它发给 TA 输入，或在此输入 TA 屏幕上的 6 位代码")},
      {"blanks and lower case", " k7mp 2q ", {}, {}, "K7MP 2Q", {}},
      {"full width", {}, QStringLiteral("ＡＢＣＤ１２"), {}, QStringLiteral("ＡＢＣＤ１２"), {}},
      {"chinese", {}, QStringLiteral("配对房间"), {}, QStringLiteral("配对房间"), {}},
      {"200 characters", {}, {}, QString(200, QLatin1Char('x')), {}, kInvalidCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend().clearCalls();
    item("partnerCodeFieldInput")->setProperty("text", QString());
    focusField();
    if (!c.typed.isEmpty()) phone.typeText(c.typed);
    if (!c.composed.isEmpty()) phone.commitText(c.composed);
    if (!c.pasted.isEmpty()) {
      QGuiApplication::clipboard()->setText(c.pasted);
      // Pasting goes through Qt's own clipboard, not through the phone's fake pasteboard that the
      // copy button writes to.
      phone.key(Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(item("partnerCodeFieldInput")->property("text").toString(), c.typed + c.composed + c.pasted);
    // The gate's length rule lets all of these through, so a refusal after the click comes from
    // the view model.
    ASSERT_TRUE(joinEnabled());
    phone.click(item("joinButton"));
    EXPECT_EQ(syncedRooms(), c.boundRoom.isEmpty() ? QStringList{} : QStringList{c.boundRoom});
    // No error is read as an empty string, so the cases that bind also check that the previous
    // case's message is gone.
    EXPECT_EQ(phone.viewModel().cloudErrorMessage().value_or(QString()), c.error);
    if (!c.error.isEmpty()) {
      EXPECT_EQ(item("errorBannerText")->property("text").toString(), c.error);
    }
  }
}

TEST_F(PairingGateScreenTest, ACodeStillBeingComposedIsWhatJoins) {
  struct Case {
    const char* action;
    bool returnKey;
    QString typed;
    QString composed;
  };
  // The typed part alone is two characters, below the minimum of four. Joining can work only if
  // the text still in composition is counted and sent with it.
  const Case cases[] = {{"join button", false, "K7", "MP2Q"}, {"return key", true, "H8", "RT4W"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    backend().clearCalls();
    item("partnerCodeFieldInput")->setProperty("text", QString());
    focusField();
    phone.typeText(c.typed);
    phone.compose(c.composed);
    // The field shows six characters, so joining is offered before the composition is committed.
    EXPECT_TRUE(joinEnabled());
    if (c.returnKey)
      phone.key(Qt::Key_Return);
    else
      phone.click(item("joinButton"));
    EXPECT_EQ(syncedRooms(), QStringList{c.typed + c.composed});
    // Joining by either way also commits the composition, so the field ends up with the whole code
    // and no part of it is lost or doubled.
    EXPECT_EQ(item("partnerCodeFieldInput")->property("text").toString(), c.typed + c.composed);
    backend().setHolding(false);
    backend().releaseAll();
    phone.settle();
  }
}

// A swing lasts one second each way between 0.3 and 0.9. Reduced motion or an inactive app stops
// it at the resting 0.7, and it resumes once neither applies.
TEST_F(PairingGateScreenTest, DotsPulseOnlyWithMotion) {
  QQuickItem* dots = item("waitingDots");
  EXPECT_TRUE(dots->property("pulsing").toBool());
  EXPECT_NEAR(dots->property("dotOpacity").toDouble(), 0.3, 1e-6);
  phone.advance(1.0);
  EXPECT_NEAR(dots->property("dotOpacity").toDouble(), 0.9, 0.02);
  phone.advance(1.0);
  EXPECT_NEAR(dots->property("dotOpacity").toDouble(), 0.3, 0.02);

  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  EXPECT_FALSE(dots->property("pulsing").toBool());
  EXPECT_DOUBLE_EQ(dots->property("dotOpacity").toDouble(), 0.7);
  // Reduced motion is switched off before the app goes inactive, so that the lifecycle alone
  // accounts for the resting value.
  phone.fake().accessibility().setReduceMotion(false);
  phone.fake().lifecycle().setApplicationState(ApplicationState::inactive);
  phone.settle();
  EXPECT_DOUBLE_EQ(dots->property("dotOpacity").toDouble(), 0.7);
  phone.fake().lifecycle().setApplicationState(ApplicationState::active);
  phone.settle();
  EXPECT_TRUE(dots->property("pulsing").toBool());
}

TEST_F(PairingGateScreenTest, DotsEaseInAndOutOverASecond) {
  QQuickItem* dots = item("waitingDots");
  ASSERT_TRUE(dots->property("pulsing").toBool());
  // On the ease-in-out cubic (0.42, 0, 0.58, 1): 0.4 s into the swing is 33.19 % of the way up
  // (Qt's quadratic in-out would be at 32 %), half-way in time is half-way.
  phone.advance(0.4);
  // The expected value is about 0.499. The quadratic curve would give 0.492, which the tolerance
  // of 0.002 tells apart.
  EXPECT_NEAR(dots->property("dotOpacity").toDouble(), 0.3 + 0.6 * 0.3319, 0.002);
  phone.advance(0.1);
  EXPECT_NEAR(dots->property("dotOpacity").toDouble(), 0.6, 0.002);
  // Drawn in steps of 1/40, which no eye tells apart, so the dots are not redrawn every frame.
  QSet<int> drawn;
  // From half a second in, 62 frames of 16 ms cover another 0.992 s, so the opacity is followed up
  // to its peak and most of the way back to the middle.
  for (int frame = 0; frame < 62; ++frame) {
    phone.advance(0.016);
    const double alpha = item("waitingDot")->property("color").value<QColor>().alphaF();
    // A colour's alpha may be rounded to one of 255 levels, and one such level is 40 / 255, or
    // about 0.16, when measured in fortieths. A fade without steps would pass through values near
    // a half and fail.
    EXPECT_NEAR(alpha * 40, std::round(alpha * 40), 40.0 / 255) << "frame " << frame;
    drawn.insert(qRound(alpha * 40));
  }
  // The full range from 0.3 to 0.9 is 12 to 36 fortieths, which is 25 values.
  EXPECT_LE(drawn.size(), 26);
}

TEST_F(PairingGateScreenTest, NothingRepeatsWhileTheGateIsHidden) {
  // Shown: the mascot floats, the dots pulse and the waiting spinner turns.
  EXPECT_EQ(testing::repeatingAnimations(gate).size(), 3)
      << testing::describe(testing::repeatingAnimations(gate)).toStdString();
  gate->setVisible(false);
  phone.settle();
  // Stricter than the check for repeating animations above: a one-off animation still running
  // would fail here as well.
  EXPECT_TRUE(testing::runningAnimations(gate).isEmpty())
      << testing::describe(testing::runningAnimations(gate)).toStdString();
  EXPECT_FALSE(item("waitingDots")->property("pulsing").toBool());
  EXPECT_FALSE(item("ownMascot")->property("floating").toBool());
  EXPECT_FALSE(item("waitingSpinner")->property("spinning").toBool());
  phone.advance(1.0);
  // Checked again after a second, in case something starts late while the gate is hidden.
  EXPECT_TRUE(testing::runningAnimations(gate).isEmpty());

  // Shown again, it all starts afresh.
  gate->setVisible(true);
  phone.settle();
  EXPECT_EQ(testing::repeatingAnimations(gate).size(), 3);
  // The pulse begins again at its low end and does not resume from where it was hidden.
  EXPECT_NEAR(item("waitingDots")->property("dotOpacity").toDouble(), 0.3, 1e-6);

  // With reduce motion on, only the spinner turns: the platform's indicator spins regardless.
  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  const QList<testing::RunningAnimation> still = testing::runningAnimations(gate);
  ASSERT_EQ(still.size(), 1) << testing::describe(still).toStdString();
  EXPECT_TRUE(still.front().repeats);
}

TEST_F(PairingGateScreenTest, TextsAreSetInTheRoundedFaceOfTheirWeight) {
  struct Case {
    QString text;
    QFont::Weight weight;
  };
  // The items are looked up by the text they show, so the code has to come from the store; the
  // other entries must match the screen's wording exactly.
  const Case cases[] = {
      {"Tevi", QFont::ExtraBold},
      {"形象与设置", QFont::Bold},
      {"等待伴侣", QFont::Bold},
      {draftCode(), QFont::ExtraBold},
      {"正在实时等待对方输入代码，匹配成功将自动进入…", QFont::Medium},
      {"立即配对", QFont::Bold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_TRUE(testing::isSetInRoundedFace(phone.findText(c.text), c.weight));
  }
  // The field, typed into and not, in the bold face.
  for (const char* name : {"partnerCodeFieldInput", "partnerCodeFieldPlaceholder"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(testing::isSetInRoundedFace(item(name), QFont::Bold));
  }
  // The banner's message is medium.
  backend().enqueueSyncResult(CoupleSyncError::networkFailure(QStringLiteral("断开")));
  focusField();
  phone.typeText("ROOM42");
  phone.click(item("joinButton"));
  EXPECT_TRUE(testing::isSetInRoundedFace(item("errorBannerText"), QFont::Medium));
}

TEST_F(PairingGateScreenTest, SettingsButtonPutsTheKeyboardAwayAndOpensTheSheet) {
  focusField();
  // Text entered through the input method gives the field something that could be lost when the
  // focus goes.
  phone.commitText(QStringLiteral("配对"));
  ASSERT_TRUE(item("partnerCodeFieldInput")->hasActiveFocus());
  phone.click(item("settingsButton"));
  EXPECT_FALSE(item("partnerCodeFieldInput")->hasActiveFocus());
  EXPECT_TRUE(gate->property("showSettingsSheet").toBool());
  EXPECT_TRUE(item("gateSettingsSheet")->property("open").toBool());
  // Half a second passes for the sheet to open before Escape is pressed, and again for it to close
  // before its state is read.
  phone.advance(0.5);
  phone.key(Qt::Key_Escape);
  phone.advance(0.5);
  // Escape closes the sheet from inside, and the gate's own flag has to follow; left at true, it
  // would no longer match the closed sheet.
  EXPECT_FALSE(gate->property("showSettingsSheet").toBool());
  EXPECT_EQ(item("partnerCodeFieldInput")->property("text").toString(), "配对");
}

}  // namespace
}  // namespace duovella
