// The first-run setup through its loaded QML with real input: the prefill, the step indicator,
// the profile saved on every main-button tap, the permission chips and the finish sequence.

#include <gtest/gtest.h>

#include "model/CoupleProfileStore.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/Theme.h"
#include "ui/shell/ProfileForm.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

const QString kSetup = QStringLiteral(R"QML(
import QtQuick
import Duovella
InitialSetupView {
    objectName: "setup"
    property int completions: 0
    viewModel: App.viewModel
    onSetupCompleted: completions++
}
)QML");

class InitialSetupScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    phone.fake().health().release();
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
  }

  void load() {
    ASSERT_TRUE(phone.load(kSetup));
    setup = phone.find("setup");
    ASSERT_TRUE(setup);
  }
  QQuickItem* item(const QString& name) {
    QQuickItem* found = phone.find(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }
  CoupleProfileStore& store() { return phone.viewModel().profileStore(); }
  QString fieldText() { return item("nicknameFieldInput")->property("text").toString(); }
  QString mainLabel() { return item("setupMainButton")->property("label").toString(); }
  int completions() { return setup->property("completions").toInt(); }
  QString chipLabel(const QString& row) { return item(row + "Chip")->property("label").toString(); }
  void tapMain() {
    phone.click(item("setupMainButton"));
    phone.advance(0.4);
  }
  void typeNickname(const QString& text) {
    phone.click(item("nicknameFieldInput"));
    phone.commitText(text);
  }

  testing::WarningCollector warnings;
  ScreenPhone phone;
  QQuickItem* setup = nullptr;
};

TEST_F(InitialSetupScreenTest, PrefillsFromTheStoredProfileAndPermissions) {
  struct Case {
    QString storedNickname;
    QString storedAvatar;
    bool preferLiveHealthKit;
    bool notificationsAuthorized;
    QString field;
    MascotStyles::Style style;
  };
  const Case cases[] = {
      {"我", "bunny", false, false, "", MascotStyles::Bunny},
      {"小鹿", "bear", true, true, "小鹿", MascotStyles::Bear},
      {"<i>鹿</i>", "🦄 not a style", false, true, "<i>鹿</i>", MascotStyles::Cloud},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedNickname.toStdString());
    ScreenPhone other;
    other.viewModel().profileStore().setNickname(c.storedNickname);
    other.viewModel().profileStore().setAvatarEmoji(c.storedAvatar);
    other.viewModel().profileStore().setPreferLiveHealthKit(c.preferLiveHealthKit);
    other.ui().careService()->setIsAuthorized(c.notificationsAuthorized);
    ASSERT_TRUE(other.load(kSetup));
    QQuickItem* view = other.find("setup");
    EXPECT_EQ(other.find("nicknameFieldInput")->property("text").toString(), c.field);
    EXPECT_EQ(other.find("nicknameFieldPlaceholder")->isVisible(), c.field.isEmpty());
    EXPECT_EQ(view->property("selectedStyle").toInt(), c.style);
    EXPECT_EQ(other.find("styleCell-" + MascotStyles::rawValue(c.style))->property("selected").toBool(), true);
    EXPECT_EQ(view->property("healthGranted").toBool(), c.preferLiveHealthKit);
    EXPECT_EQ(view->property("notificationGranted").toBool(), c.notificationsAuthorized);
  }
}

TEST_F(InitialSetupScreenTest, StepIndicatorAndTheProfileSavedOnEveryTap) {
  load();
  QQuickItem* first = item("stepCapsule0");
  QQuickItem* second = item("stepCapsule1");
  const QColor accent = MascotStyles::primaryTint(MascotStyles::Cloud);
  EXPECT_EQ(first->width(), 26);
  EXPECT_EQ(second->width(), 8);
  EXPECT_EQ(first->property("color").value<QColor>(), accent);
  EXPECT_NEAR(second->property("color").value<QColor>().alphaF(), phone.ui().theme()->inkMuted().alphaF() * 0.28, 0.01);
  EXPECT_EQ(mainLabel(), "下一步");

  phone.click(item("styleCell-kitty"));
  phone.advance(0.3);
  EXPECT_EQ(setup->property("selectedStyle").toInt(), MascotStyles::Kitty);
  EXPECT_FALSE(item("styleCell-cloud")->property("selected").toBool());
  EXPECT_EQ(item("setupMainButton")->property("background").value<QQuickItem*>()->property("color").value<QColor>(),
            MascotStyles::primaryTint(MascotStyles::Kitty));
  typeNickname(QStringLiteral("  小鹿  "));

  tapMain();
  EXPECT_EQ(store().nickname(), "小鹿");
  EXPECT_EQ(store().avatarEmoji(), "kitty");
  EXPECT_EQ(phone.viewModel().mySnapshot().displayName, "小鹿");
  EXPECT_EQ(setup->property("step").toInt(), 1);
  EXPECT_EQ(mainLabel(), "前往伴侣配对");
  EXPECT_EQ(first->width(), 8);
  EXPECT_EQ(second->width(), 26);
  EXPECT_EQ(second->property("color").value<QColor>(), MascotStyles::primaryTint(MascotStyles::Kitty));
  EXPECT_FALSE(item("pickerCard")->isVisible());
  EXPECT_TRUE(item("permissionsCard")->isVisible());
}

TEST_F(InitialSetupScreenTest, AwkwardNicknamesAreSavedAsTrimmedText) {
  const QString longName = QString(200, QChar(u'鹿'));
  for (const QString& typed :
       {QStringLiteral("   "), longName, QStringLiteral("\u0001鹿\u0007\u200B"), QStringLiteral(" <b>鹿</b>\n")}) {
    SCOPED_TRACE(typed.toStdString());
    ScreenPhone other;
    ASSERT_TRUE(other.load(kSetup));
    other.click(other.find("nicknameFieldInput"));
    other.commitText(typed);
    const QString held = other.find("nicknameFieldInput")->property("text").toString();
    other.click(other.find("setupMainButton"));
    EXPECT_EQ(other.viewModel().profileStore().nickname(), ProfileForm::nicknameToSave(held));
    EXPECT_FALSE(other.viewModel().profileStore().nickname().isEmpty());
  }
  EXPECT_EQ(ProfileForm::nicknameToSave(QStringLiteral("   ")), "我");
}

TEST_F(InitialSetupScreenTest, AtTheSmallestWindowEveryStepScrollsToItsMainButton) {
  ASSERT_TRUE(phone.load(kSetup, 320, 560));
  setup = phone.find("setup");
  const QRectF window(0, 0, 320, 560);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    // Beside the cards, where nothing but the scroll takes the drag.
    phone.drag(QPointF(8, 450), QPointF(8, 60));
    phone.advance(1.5);
    QQuickItem* button = item("setupMainButton");
    EXPECT_TRUE(window.contains(phone.sceneRect(button))) << phone.sceneRect(button).bottom();
    phone.click(button);
    phone.advance(0.4);
  }
  EXPECT_EQ(setup->property("step").toInt(), 1);
  EXPECT_TRUE(setup->property("isFinishingPermissions").toBool() || completions() == 1);
}

TEST_F(InitialSetupScreenTest, ANameStillBeingComposedIsWhatTheMainButtonSaves) {
  store().setNickname(QStringLiteral("Mia"));
  load();
  EXPECT_EQ(fieldText(), QStringLiteral("Mia"));
  phone.click(item("nicknameFieldInput"));
  phone.key(Qt::Key_A, Qt::ControlModifier);
  phone.key(Qt::Key_Backspace);
  phone.compose(QStringLiteral("小明"));
  EXPECT_EQ(fieldText(), QString());
  tapMain();
  EXPECT_EQ(store().nickname(), QStringLiteral("小明"));
  EXPECT_EQ(fieldText(), QStringLiteral("小明"));
  EXPECT_EQ(mainLabel(), QStringLiteral("前往伴侣配对"));
}

TEST_F(InitialSetupScreenTest, PermissionChipsAskAndShowTheAnswer) {
  load();
  tapMain();
  EXPECT_EQ(chipLabel("healthRow"), "开启");
  phone.click(item("healthRowChip"));
  EXPECT_EQ(phone.fake().health().authorizationRequests().size(), 1);
  EXPECT_EQ(chipLabel("healthRow"), "已开启 ✓");
  EXPECT_FALSE(item("healthRowChip")->isEnabled());
  EXPECT_EQ(phone.viewModel().statusBannerMessage().has_value(), true);  // a visible connect

  phone.fake().notifications().setAuthorizationAnswer({false, std::nullopt});
  phone.click(item("notificationRowChip"));
  EXPECT_EQ(phone.fake().notifications().authorizationRequests().size(), 1);
  EXPECT_EQ(chipLabel("notificationRow"), "开启");
  EXPECT_FALSE(phone.ui().careService()->isAuthorized());
  phone.fake().notifications().setAuthorizationAnswer({true, std::nullopt});
  phone.click(item("notificationRowChip"));
  EXPECT_EQ(chipLabel("notificationRow"), "已开启 ✓");
  EXPECT_TRUE(phone.ui().careService()->isAuthorized());
  EXPECT_EQ(completions(), 0);
}

TEST_F(InitialSetupScreenTest, FinishTappedTwiceRunsOnce) {
  load();
  tapMain();
  phone.fake().notifications().setAuthorizationAnswer({false, std::nullopt});
  phone.fake().health().hold();
  phone.click(item("setupMainButton"));
  EXPECT_TRUE(setup->property("isFinishingPermissions").toBool());
  EXPECT_FALSE(item("setupMainButton")->isEnabled());
  EXPECT_TRUE(item("setupSpinner")->isVisible());
  phone.click(item("setupMainButton"));
  // The guard holds even when the finish is asked for again past the disabled button.
  QMetaObject::invokeMethod(setup, "finish");
  phone.settle();
  EXPECT_EQ(phone.fake().health().authorizationRequests().size(), 1);
  EXPECT_EQ(completions(), 0);

  phone.fake().health().release();
  phone.settle();
  EXPECT_EQ(completions(), 1);
  EXPECT_EQ(phone.fake().notifications().authorizationRequests().size(), 1);
  EXPECT_TRUE(setup->property("healthGranted").toBool());  // read back from the stored preference
  EXPECT_FALSE(setup->property("notificationGranted").toBool());
  EXPECT_FALSE(phone.ui().careService()->isAuthorized());
  EXPECT_FALSE(setup->property("isFinishingPermissions").toBool());
  // A silent connect shows no busy flag and no text.
  EXPECT_FALSE(phone.viewModel().statusBannerMessage().has_value());
}

TEST_F(InitialSetupScreenTest, FinishWithAFailedHealthConnectReadsItBackAsNotGranted) {
  load();
  phone.fake().health().setAuthorizationError(QStringLiteral("denied"));
  tapMain();
  tapMain();
  EXPECT_EQ(completions(), 1);
  EXPECT_FALSE(setup->property("healthGranted").toBool());
  EXPECT_EQ(chipLabel("healthRow"), "开启");
}

TEST_F(InitialSetupScreenTest, BothAlreadyGrantedFinishesWithoutAsking) {
  store().setPreferLiveHealthKit(true);
  phone.ui().careService()->setIsAuthorized(true);
  load();
  tapMain();
  tapMain();
  EXPECT_EQ(completions(), 1);
  EXPECT_TRUE(phone.fake().health().authorizationRequests().isEmpty());
  EXPECT_TRUE(phone.fake().notifications().authorizationRequests().isEmpty());
}

}  // namespace
}  // namespace duovella
