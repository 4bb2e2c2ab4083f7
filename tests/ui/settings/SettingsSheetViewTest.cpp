// The settings sheet as its hosts show it (inside a BottomSheet, `shown` bound to the sheet being
// open), driven with real input: when the profile is written and when not, the page pulled down to
// close the sheet, the appearance choice, the health button while a refresh runs, the paired-room
// row, the unpair dialog and the text weights.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <functional>

#include "model/AppAppearanceMode.h"
#include "model/CoupleProfileStore.h"
#include "screen_support/ScreenAssertions.h"
#include "screen_support/ScreenPhone.h"
#include "support/CapturedTask.h"
#include "sync/RoomSyncResult.h"
#include "ui/kit/MascotStyles.h"

namespace duovella {
namespace {

using Op = FakeCoupleSyncBackend::Operation;
using testing::CapturedTask;
using testing::ScreenPhone;

// `open` is the one switch between the tests and the sheet: a test sets it to show or hide the
// sheet, and `onDismissed` sets it back when the sheet closes itself. `dismissRequests` counts
// only the times the view asks to be closed, which tells the "完成" button and a finished unpair
// from a swipe or Escape.
const QString kHost = QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    id: host
    color: Theme.canvasBase
    property bool open: false
    property int dismissRequests: 0
    SettingsSheet {
        id: settingsSheet
        objectName: "sheet"
        viewModel: App.viewModel
        open: host.open
        onDismissed: host.open = false
    }
    Connections {
        target: settingsSheet.view
        function onDismissRequested() { host.dismissRequests++ }
    }
})QML");

const QString kRoom = QStringLiteral("ROOM42");

// Tests that count profile writes call `pairConnected`, then `load`, then `setOpen`. Pairing
// itself syncs with the backend, and `load` clears the call log afterwards, so the count starts
// from zero with the sheet still closed.
class SettingsSheetViewTest : public ::testing::Test {
 protected:
  SettingsSheetViewTest() {
    // A stored own code keeps the profile store's first-start pairing check out of the way.
    phone.fake().preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, QStringLiteral("MYCODE"));
  }
  // Lets go of backend calls that a test left held, for instance when an assertion stopped it
  // before its own `release()`. Holding is switched off first, so that nothing started by the
  // released calls is held in turn. The body runs before the members are destroyed, so the phone
  // is still whole.
  ~SettingsSheetViewTest() override {
    if (auto* backend = phone.fakeBackend()) {
      backend->setHolding(false);
      backend->releaseAll();
    }
  }

  DashboardViewModel& model() { return phone.viewModel(); }
  CoupleProfileStore& store() { return model().profileStore(); }
  // Needs a phone that has a fake backend; the destructor is the place that allows for none.
  FakeCoupleSyncBackend& backend() { return *phone.fakeBackend(); }

  // Paired to a real room with the partner there, so that every profile write syncs once.
  void pairConnected() {
    // Queued before the bind that consumes it. The partner snapshot in the result is what makes
    // the state connected; an empty result leaves the phone waiting for the partner instead.
    backend().enqueueSyncResult(RoomSyncResult{std::nullopt, VitalSnapshot::demoPartnerNeva(Instant())});
    CapturedTask<bool> bind(model().bindToRoom(kRoom, true, false));
    phone.settle();
    // `done()` is tested first, so the result is read only once the task has finished. A failed
    // assertion here marks the test as failed but leaves only this helper.
    ASSERT_TRUE(bind.done() && bind.result());
    ASSERT_TRUE(model().partnerCloudState().isConnected());
  }
  // Counts the `syncMember` calls since the last `clearCalls()`. This stands for the number of
  // profile writes only while the phone is paired, so tests without `pairConnected` check the
  // store instead.
  int profileWrites() const { return phone.fakeBackend()->callCount(Op::syncMember); }

  void load() {
    ASSERT_TRUE(phone.load(kHost));
    phone.settle();
    // Drops the calls made by pairing and by loading the screen, so later counts cover only what
    // the test does to the sheet.
    backend().clearCalls();
  }
  void setOpen(bool open) {
    phone.root()->setProperty("open", open);
    // Time moves on after opening as well as after closing, so that callers go on with the sheet
    // in its new state.
    phone.advance(0.4);
  }
  bool isOpen() const { return phone.root()->property("open").toBool(); }
  int dismissRequests() const { return phone.root()->property("dismissRequests").toInt(); }
  QQuickItem* item(const QString& name) {
    QQuickItem* found = phone.find(name);
    // `EXPECT` rather than `ASSERT`, because an assertion cannot return from a function with a
    // result. A missing item is reported by name and comes back as null.
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }
  QString fieldText() { return item("nicknameField")->property("text").toString(); }
  // Clears through the keyboard, as a user would, and so takes the focus as well; what is typed
  // next goes to this field.
  void clearField() {
    phone.click(item("nicknameField"));
    phone.key(Qt::Key_A, Qt::ControlModifier);
    phone.key(Qt::Key_Backspace);
  }
  // Drags the sheet's content up until its end is on screen, as a user would.
  void scrollToEnd() {
    // Each drag moves 550 up, and the pause lets the content come to rest before the next one.
    // Drags beyond the end do no harm, so the count only has to be large enough.
    for (int i = 0; i < 3; ++i) {
      phone.drag(QPointF(200, 700), QPointF(200, 150));
      phone.advance(1.5);
    }
  }
  // Visible on screen, with every ancestor visible.
  static bool shown(QQuickItem* item) { return item && item->isVisible() && item->opacity() > 0; }

  void expectNoWarnings() {
    const QStringList collected = warnings.take();
    EXPECT_TRUE(collected.isEmpty()) << collected.join("\n").toStdString();
  }

  // First, so that it sees everything the phone and its screen print.
  testing::WarningCollector warnings;
  // Members are destroyed in reverse order, so the phone goes first and the collector outlives it.
  ScreenPhone phone;
};

TEST_F(SettingsSheetViewTest, DefaultNameOpensEmptyAndClosingUntouchedWritesNothing) {
  pairConnected();
  load();
  setOpen(true);
  // The stored default name "我" is not filled in; the field stays empty and shows its placeholder.
  // An empty field is read back as "我", so closing it untouched changes nothing.
  EXPECT_EQ(fieldText(), QString());
  EXPECT_EQ(item("nicknameField")->property("placeholderText").toString(),
            QStringLiteral("输入你的昵称（将显示在对方手机上）"));
  // Escape dismisses the sheet; the disappear commit finds nothing changed.
  phone.key(Qt::Key_Escape);
  phone.advance(0.4);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(profileWrites(), 0);

  setOpen(true);
  phone.click(item("settingsDoneButton"));
  phone.advance(0.4);
  // The count covers the whole test, so it also shows that the earlier Escape closed the sheet
  // without a request from the view.
  EXPECT_EQ(dismissRequests(), 1);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(profileWrites(), 0);
  EXPECT_EQ(store().nickname(), QStringLiteral("我"));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, BlankNameThenDoneBecomesTheDefaultNameOnlyWhenItChangesSomething) {
  pairConnected();
  load();

  // Stored default name: blanks read as it, nothing is written.
  setOpen(true);
  phone.click(item("nicknameField"));
  // Three blanks trim to nothing, which reads as "我", the name already stored.
  phone.typeText(QStringLiteral("   "));
  phone.click(item("settingsDoneButton"));
  phone.advance(0.4);
  EXPECT_EQ(profileWrites(), 0);

  // Another stored name: blanks then "完成" store the default name, once (the disappear commit
  // after "完成" finds nothing changed).
  store().setNickname(QStringLiteral("Mia"));
  // Reopened after the store changed, since the field is filled from the store on opening. Writing
  // to the store directly does not sync, so the single write counted below is the commit's.
  setOpen(true);
  EXPECT_EQ(fieldText(), QStringLiteral("Mia"));
  // The prefilled "Mia" has to go first; blanks typed after it would merely be trimmed off and
  // leave the name unchanged.
  clearField();
  phone.typeText(QStringLiteral("  "));
  phone.click(item("settingsDoneButton"));
  phone.advance(0.4);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(store().nickname(), QStringLiteral("我"));
  EXPECT_EQ(profileWrites(), 1);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, SubmittedNameIsStoredTrimmedAndReopensSo) {
  pairConnected();
  load();
  setOpen(true);
  phone.click(item("nicknameField"));
  phone.typeText(QStringLiteral("  Mia  "));
  EXPECT_EQ(profileWrites(), 0) << "typing alone never commits";
  phone.key(Qt::Key_Return);
  // Checked straight after the key with no time advanced: Return commits at once and does not wait
  // for the sheet to close.
  EXPECT_EQ(store().nickname(), QStringLiteral("Mia"));
  EXPECT_EQ(model().mySnapshot().displayName, QStringLiteral("Mia"));
  EXPECT_EQ(profileWrites(), 1);

  setOpen(false);
  // The field still held the blanks; the stored name matches it trimmed, so nothing more is written.
  EXPECT_EQ(profileWrites(), 1);
  // Opening fills the field from the store again, which is how the typed blanks disappear.
  setOpen(true);
  EXPECT_EQ(fieldText(), QStringLiteral("Mia"));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, StyleTapsSaveAtOnceTogetherWithTheTypedName) {
  pairConnected();
  load();
  setOpen(true);
  QQuickItem* cloud = item("styleCell_cloud");
  QQuickItem* bunny = item("styleCell_bunny");
  EXPECT_TRUE(cloud->property("selected").toBool());

  // This style is already the selected one and the name is untouched, so the tap runs a commit
  // that finds no difference.
  phone.click(cloud);
  EXPECT_EQ(profileWrites(), 0);

  phone.click(item("nicknameField"));
  phone.commitText(QStringLiteral("小兔"));
  // No Return was pressed: the tap takes the typed name along, and style and name go out in one
  // write, not two.
  phone.click(bunny);
  EXPECT_EQ(profileWrites(), 1);
  EXPECT_EQ(store().avatarEmoji(), QStringLiteral("bunny"));
  EXPECT_EQ(store().nickname(), QStringLiteral("小兔"));
  EXPECT_TRUE(bunny->property("selected").toBool());
  EXPECT_FALSE(cloud->property("selected").toBool());
  // The sheet's tints follow the highlighted style.
  EXPECT_EQ(item("settingsOwnMascot")->property("style").toInt(), int(MascotStyles::Bunny));
  EXPECT_EQ(item("settingsView")->property("accent").value<QColor>(), MascotStyles::primaryTint(MascotStyles::Bunny));

  // A stored legacy emoji opens as its style; tapping that style leaves it untouched.
  setOpen(false);
  // The tap had already stored both values, so the commit on closing has nothing left to write.
  EXPECT_EQ(profileWrites(), 1);
  store().setAvatarEmoji(QStringLiteral("🐻"));
  setOpen(true);
  EXPECT_TRUE(item("styleCell_bear")->property("selected").toBool());
  // The stored emoji reads as the bear style, so picking bear is no change and the emoji is not
  // replaced by the style's own name.
  phone.click(item("styleCell_bear"));
  EXPECT_EQ(store().avatarEmoji(), QStringLiteral("🐻"));
  EXPECT_EQ(profileWrites(), 1);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, TypedNameIsSavedWhenTheSheetIsSwipedAway) {
  pairConnected();
  load();
  setOpen(true);
  phone.click(item("nicknameField"));
  phone.commitText(QStringLiteral("小明"));
  EXPECT_EQ(profileWrites(), 0);

  // The handle's rectangle is in scene coordinates, the same ones `drag` uses. Pulling it 500 down
  // is far enough to close the sheet.
  const QRectF handle = phone.sceneRect(item("sheetDragHandle"));
  phone.drag(handle.center(), handle.center() + QPointF(0, 500));
  phone.advance(0.4);
  EXPECT_FALSE(isOpen());
  // The swipe closes the sheet without the view asking for it, so the name can only have been
  // saved by the commit that runs when the view disappears.
  EXPECT_EQ(dismissRequests(), 0);
  EXPECT_EQ(store().nickname(), QStringLiteral("小明"));
  EXPECT_EQ(profileWrites(), 1);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, PullingThePageDownFromItsTopClosesTheSheetAndSavesTheName) {
  pairConnected();
  load();
  setOpen(true);
  phone.click(item("nicknameField"));
  phone.commitText(QStringLiteral("小明"));
  QQuickItem* scroll = item("settingsScroll");
  // Kept for the comparison after the first pull, to show that the sheet itself did not move.
  const double sheetTop = phone.sceneRect(item("sheetPanel")).top();
  // On the first card's title, where only the page takes the drag.
  const QPointF title = phone.sceneRect(phone.findText(QStringLiteral("我的跳动角色与主题色"))).center();

  // Scrolled into the page, a pull down scrolls it back and the sheet stays.
  phone.drag(title + QPointF(0, 400), title);
  // The page must have come to rest before its position is read, because the length of the next
  // drag is worked out from it.
  phone.advance(1.5);
  const double scrolled = scroll->property("contentY").toDouble();
  // Proves that the page really scrolled, and keeps the next drag longer than 60.
  ASSERT_GT(scrolled, 100);
  // The pull stops 40 short of the scrolled distance: with the page at 300 it covers 260. The
  // finger therefore does not drag the page past its top, where the pull would start to move the
  // sheet.
  phone.drag(title, title + QPointF(0, scrolled - 40));
  phone.advance(1.5);
  EXPECT_TRUE(isOpen());
  EXPECT_DOUBLE_EQ(phone.sceneRect(item("sheetPanel")).top(), sheetTop);
  EXPECT_EQ(profileWrites(), 0);

  // From the top of the page, the pull takes the sheet down and closes it.
  scroll->setProperty("contentY", 0);
  phone.settle();
  phone.drag(title, title + QPointF(0, 400));
  // Read before any time is advanced: the host's flag drops as soon as the drag ends, and the
  // pause after it leaves room for the rest of the closing.
  EXPECT_FALSE(isOpen());
  phone.advance(0.4);
  EXPECT_EQ(dismissRequests(), 0);
  EXPECT_EQ(store().nickname(), QStringLiteral("小明"));
  EXPECT_EQ(profileWrites(), 1);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, TextsAreSetInTheRoundedFaceOfTheirWeight) {
  load();
  setOpen(true);
  // The texts are those of an untouched phone: "接入真实健康" and "开启通知权限" are the titles before health
  // is connected and before notifications are allowed, so the table holds only without such setup.
  struct Case {
    QString text;
    QFont::Weight weight;
  };
  const Case cases[] = {
      {"完成", QFont::Bold},
      {"我的跳动角色与主题色", QFont::Bold},
      {MascotStyles::characterName(MascotStyles::Bunny), QFont::Bold},
      {MascotStyles::themeColorName(MascotStyles::Bunny), QFont::DemiBold},
      {"外观与夜间模式", QFont::Bold},
      {AppAppearanceMode::dark.rawValue(), QFont::Bold},
      {"接入真实健康", QFont::Bold},
      {"关怀提醒与后台守护", QFont::Bold},
      {"开启通知权限", QFont::Bold},
      {"伴侣压力偏高提醒（≥ 76）", QFont::DemiBold},
      {"TA 压力偏高时提醒送个抱抱", QFont::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_TRUE(testing::isSetInRoundedFace(phone.findText(c.text), c.weight));
  }
  // Looked up by object name, because the nickname is empty here and there is no text to search
  // for.
  EXPECT_TRUE(testing::isSetInRoundedFace(item("nicknameFieldInput"), QFont::DemiBold));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, ANameStillBeingComposedIsWhatEveryCommitStores) {
  struct Case {
    const char* action;
    std::function<void()> run;
  };
  // The actions are stored as functions so that their items are looked up when the case runs,
  // after the sheet has been opened for it.
  const Case cases[] = {
      {"done", [this] { phone.click(item("settingsDoneButton")); }},
      {"style tap", [this] { phone.click(item("styleCell_bunny")); }},
      {"escape", [this] { phone.key(Qt::Key_Escape); }},
      {"swipe down",
       [this] {
         const QRectF handle = phone.sceneRect(item("sheetDragHandle"));
         phone.drag(handle.center(), handle.center() + QPointF(0, 500));
       }},
      {"return key", [this] { phone.key(Qt::Key_Return); }},
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Puts a different name back before each case. Otherwise the second case would find "小明"
    // already stored and pass without committing anything.
    store().setNickname(QStringLiteral("Mia"));
    setOpen(true);
    clearField();
    phone.compose(QStringLiteral("小明"));
    // Text still being composed is not part of the field's `text`. A commit that read only this
    // property would see an empty name and store the default "我".
    EXPECT_EQ(fieldText(), QString());
    c.run();
    phone.advance(0.4);
    EXPECT_EQ(store().nickname(), QStringLiteral("小明"));
    // Needed after the style tap and the Return key, which leave the sheet open. The next case
    // then opens it afresh.
    setOpen(false);
  }
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, TypedNameIsSavedWhenTheHostDropsTheShownSheet) {
  pairConnected();
  // The view stands here without its sheet and with `shown` fixed to true. Switching the `Loader`
  // off destroys it while shown, so the save has to come from its removal and not from `shown`
  // turning false.
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    property bool alive: true
    Loader {
        anchors.fill: parent
        active: parent.alive
        sourceComponent: SettingsSheetView { objectName: "settings"; viewModel: App.viewModel; shown: true }
    }
})QML")));
  // This test does not go through `load()`, so it has to drop the pairing calls itself.
  backend().clearCalls();
  phone.click(item("nicknameField"));
  phone.commitText(QStringLiteral("阿宝"));
  phone.root()->setProperty("alive", false);
  phone.settle();
  EXPECT_EQ(store().nickname(), QStringLiteral("阿宝"));
  EXPECT_EQ(profileWrites(), 1);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, NicknameFieldTakesPasteAndUnusualText) {
  load();
  setOpen(true);

  // The clipboard belongs to the whole application, so the text is set here and the test does not
  // rely on what was there before.
  QGuiApplication::clipboard()->setText(QStringLiteral("粘贴的名字"));
  phone.click(item("nicknameField"));
  phone.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(fieldText(), QStringLiteral("粘贴的名字"));
  phone.key(Qt::Key_Return);
  EXPECT_EQ(store().nickname(), QStringLiteral("粘贴的名字"));

  // No length limit: 200 characters are kept whole.
  const QString longName = QString(200, QChar(u'喵'));
  // Return commits but leaves the text in the field, so it is cleared before the next name.
  clearField();
  phone.commitText(QStringLiteral(" ") + longName + QStringLiteral(" "));
  phone.key(Qt::Key_Return);
  EXPECT_EQ(store().nickname(), longName);

  // Control characters: whatever the field took is stored trimmed, and nothing breaks.
  clearField();
  phone.commitText(QStringLiteral("\u0007猫\u0001"));
  phone.typeText(QStringLiteral("\t"));
  phone.key(Qt::Key_Return);
  // The expected name is worked out from what the field kept, because the test does not fix which
  // control characters it accepts. Nothing left after trimming would mean "我".
  EXPECT_EQ(store().nickname(), fieldText().trimmed().isEmpty() ? QStringLiteral("我") : fieldText().trimmed());
  // Rules out the default name as a way to pass the line above: the visible character must have
  // survived.
  EXPECT_TRUE(store().nickname().contains(QStringLiteral("猫")));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, AppearanceButtonsFollowTheStoredChoice) {
  const QString system = AppAppearanceMode::system.rawValue();
  const QString dark = AppAppearanceMode::dark.rawValue();
  // Gathers the selected modes in the order of `allCases()`. Comparing the whole list catches two
  // buttons selected at once as well as none.
  auto selected = [&] {
    QStringList modes;
    for (const auto& mode : AppAppearanceMode::allCases()) {
      if (item(QStringLiteral("appearanceButton_") + mode.rawValue())->property("selected").toBool())
        modes.append(mode.rawValue());
    }
    return modes;
  };

  load();
  setOpen(true);
  // Nothing stored: "跟随系统".
  EXPECT_EQ(selected(), QStringList{system});

  // A foreign stored text selects nothing until a button is tapped.
  phone.ui().settings()->setAppearanceRaw(QStringLiteral("夜间"));
  phone.settle();
  // A missing value counts as the system mode, but a stored text that matches no mode does not
  // fall back to it.
  EXPECT_EQ(selected(), QStringList{});

  phone.click(item(QStringLiteral("appearanceButton_") + dark));
  EXPECT_EQ(phone.fake().preferences().string(AppAppearanceMode::kPreferenceKey), dark);
  EXPECT_EQ(selected(), QStringList{dark});
  EXPECT_TRUE(isOpen()) << "the appearance choice does not close the sheet";
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, ConnectButtonStaysTappableWhileARefreshRuns) {
  load();
  setOpen(true);
  QQuickItem* button = item("connectHealthButton");
  EXPECT_EQ(item("connectTitle")->property("text").toString(), QStringLiteral("接入真实健康"));
  EXPECT_FALSE(shown(item("statusBannerText")));
  EXPECT_FALSE(shown(item("connectSpinner")));

  // Held before the click, so the refresh cannot finish and its running state can be examined.
  phone.fake().health().hold();
  phone.click(button);
  EXPECT_TRUE(model().isSyncing());
  EXPECT_TRUE(shown(item("connectSpinner")));
  EXPECT_FALSE(shown(item("connectSymbol")));
  // The spinner replaces the symbol, but the button stays enabled; the second click depends on
  // that.
  EXPECT_TRUE(button->isEnabled());

  phone.click(button);
  EXPECT_EQ(phone.fake().health().authorizationRequests().size(), 2) << "a tap while syncing starts another refresh";

  // Two refreshes are under way by now, so releasing and settling is done twice to let go of
  // whatever the first round leaves waiting.
  phone.fake().health().release();
  phone.settle();
  phone.fake().health().release();
  phone.settle();
  EXPECT_FALSE(model().isSyncing());
  EXPECT_FALSE(shown(item("connectSpinner")));
  EXPECT_TRUE(shown(item("connectSymbol")));
  EXPECT_EQ(item("connectTitle")->property("text").toString(), QStringLiteral("已接入 · 刷新"));
  EXPECT_TRUE(shown(item("statusBannerText")));
  // With no message in the model the text is compared with "?", so a missing message shows up as a
  // failure and does not match an empty label.
  EXPECT_EQ(item("statusBannerText")->property("text").toString(), model().statusBannerMessage().value_or("?"));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, PairedRoomRowOnlyWhileConnectedWithAStoredCode) {
  load();
  setOpen(true);
  EXPECT_FALSE(shown(item("pairedRoomRow")));

  // A result without a partner: the bind succeeds, but the phone only waits in the room, which is
  // not enough for the row.
  backend().enqueueSyncResult(RoomSyncResult{});
  CapturedTask<bool> waiting(model().bindToRoom(QStringLiteral("WAIT77"), true, false));
  phone.settle();
  ASSERT_TRUE(model().partnerCloudState().isWaitingForPartner());
  EXPECT_FALSE(shown(item("pairedRoomRow")));

  // Pairs after loading, unlike most tests here, because the row has to appear on a sheet that is
  // already open. No writes are counted, so the extra calls do not matter.
  pairConnected();
  phone.settle();
  EXPECT_TRUE(shown(item("pairedRoomRow")));
  EXPECT_EQ(item("pairedRoomText")->property("text").toString(), QStringLiteral("已配对房间：ROOM42"));

  // Only the stored code goes; nothing here ends the connection, so the row depends on the code as
  // well.
  store().setPairedRoomCode(std::nullopt);
  phone.settle();
  EXPECT_FALSE(shown(item("pairedRoomRow")));
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, CancellingTheUnpairDialogChangesNothing) {
  pairConnected();
  load();
  setOpen(true);
  QQuickItem* dialog = item("unpairDialog");
  EXPECT_FALSE(shown(dialog));
  // The unpair button lies further down the page and must be on screen before a click can reach
  // it.
  scrollToEnd();
  phone.click(item("unpairButton"));
  EXPECT_TRUE(shown(dialog));
  EXPECT_EQ(item("dialogTitle")->property("text").toString(), QStringLiteral("确定解除配对并退出当前专属空间吗？"));

  phone.click(item("dialogCancelButton"));
  EXPECT_FALSE(shown(dialog));
  EXPECT_TRUE(isOpen());
  // Cancelling has to leave all three alone: the connection, the stored room code and the data in
  // the cloud.
  EXPECT_TRUE(model().partnerCloudState().isConnected());
  EXPECT_EQ(store().pairedRoomCode(), kRoom);
  EXPECT_EQ(backend().callCount(Op::deleteMyCloudData), 0);

  // Escape closes the dialog, not the sheet.
  phone.click(item("unpairButton"));
  // The dialog takes the key before the sheet does; Escape without a dialog closes the sheet.
  phone.key(Qt::Key_Escape);
  EXPECT_FALSE(shown(dialog));
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(backend().callCount(Op::deleteMyCloudData), 0);
  expectNoWarnings();
}

TEST_F(SettingsSheetViewTest, ConfirmedUnpairDismissesOnlyAfterItFinished) {
  pairConnected();
  load();
  setOpen(true);
  scrollToEnd();
  // Set before the confirmation, so the deletion stays pending and the state in between can be
  // checked.
  backend().setHolding(true);
  phone.click(item("unpairButton"));
  phone.click(item("dialogDestructiveButton"));
  phone.settle();
  // The dialog goes as soon as the choice is made, while the sheet waits for the deletion.
  EXPECT_FALSE(shown(item("unpairDialog")));
  EXPECT_EQ(backend().callCount(Op::deleteMyCloudData), 1);
  EXPECT_TRUE(model().isCloudWorking());
  EXPECT_EQ(dismissRequests(), 0);
  EXPECT_TRUE(isOpen());

  // Releasing the deletion is the only step between the two groups of checks, so the cleared room
  // code and the request to close both follow from its completion.
  backend().release();
  phone.settle();
  EXPECT_FALSE(model().isCloudWorking());
  EXPECT_TRUE(model().partnerCloudState().isUnpairedPreview());
  EXPECT_EQ(store().pairedRoomCode(), std::nullopt);
  EXPECT_EQ(dismissRequests(), 1);
  phone.advance(0.4);
  EXPECT_FALSE(isOpen());
  expectNoWarnings();
}

}  // namespace
}  // namespace duovella
