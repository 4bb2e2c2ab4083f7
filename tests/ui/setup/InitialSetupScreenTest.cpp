// The first-run setup through its loaded QML with real input: the prefill, the step indicator,
// the profile saved on every main-button tap, the permission chips and the finish sequence; how a
// style tap and the step change move the screen, what runs at rest, and the text weights.

#include <gtest/gtest.h>

#include <QFont>
#include <algorithm>
#include <cmath>

#include "model/CoupleProfileStore.h"
#include "screen_support/RunningAnimations.h"
#include "screen_support/ScreenAssertions.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/Theme.h"
#include "ui/shell/ProfileForm.h"

namespace duovella {
namespace {

using testing::isBetween;
using testing::ScreenPhone;

// Loads InitialSetupView on a phone of fakes, drives it with clicks, drags and text input, and
// reads the outcome from QML properties, the profile store and the fakes' request lists. Stored
// values go in before the load, because the view prefills itself from them as it loads. Tests that
// need several fresh starts build a ScreenPhone of their own for each. Animated values are sampled
// part-way by advancing the phone a fraction of a spring, and again once it has ended. The
// completions property counts the view's setupCompleted signals, so a test can tell one completion
// from two.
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

// The property name is a parameter because cells also carry a borderColor and the picker card a
// tintColor. A name the item does not have yields an invalid QColor, which then fails the
// comparison.
QColor colorOf(QQuickItem* item, const char* property = "color") { return item->property(property).value<QColor>(); }
QQuickItem* backgroundOf(QQuickItem* control) { return control->property("background").value<QQuickItem*>(); }

// Holds one phone and the view loaded on it. Nothing is loaded in advance, so a test can first
// store a profile, grant permissions or choose a window size.
class InitialSetupScreenTest : public ::testing::Test {
 protected:
  // Releases a health request that a test may have left on hold, also when it stopped early at a
  // failed assertion, and then fails the test if any warning was collected. Each test of this
  // fixture therefore also checks that its QML ran without warnings.
  void TearDown() override {
    phone.fake().health().release();
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
  }

  // Returns void because ASSERT_TRUE leaves the function without a value. Whatever the prefill
  // should see has to be stored before this call.
  void load() {
    ASSERT_TRUE(phone.load(kSetup));
    setup = phone.find("setup");
    ASSERT_TRUE(setup);
  }
  // Looks the item up afresh on each call, which matters for items that are built later, such as
  // the permissions card. A missing name is reported as a failure, so a test that expects absence
  // asks phone.find() instead.
  QQuickItem* item(const QString& name) {
    QQuickItem* found = phone.find(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }
  CoupleProfileStore& store() { return phone.viewModel().profileStore(); }
  QString fieldText() { return item("nicknameFieldInput")->property("text").toString(); }
  QString mainLabel() { return item("setupMainButton")->property("label").toString(); }
  int completions() { return setup->property("completions").toInt(); }
  // A chip is named after its row: "healthRow" leads to "healthRowChip".
  QString chipLabel(const QString& row) { return item(row + "Chip")->property("label").toString(); }
  // The 0.4 s outlast the step change, so what is read afterwards is the final state. Tests that
  // look at the movement itself click the button directly and choose their own time.
  void tapMain() {
    phone.click(item("setupMainButton"));
    phone.advance(0.4);
  }
  // The click gives the field the focus that the committed text needs to arrive there.
  void typeNickname(const QString& text) {
    phone.click(item("nicknameFieldInput"));
    phone.commitText(text);
  }

  // Declared before the phone, so it exists before the phone is built and outlives it.
  testing::WarningCollector warnings;
  ScreenPhone phone;
  // Null until the view has been loaded and found.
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
  // "我" is the name saved for a blank field, so it comes back as an empty field with the
  // placeholder showing. A stored avatar that names no style falls back to Cloud, and markup in a
  // name has to stay literal text.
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
    // A style cell's name ends in the style's raw value, the same text the store keeps as the
    // avatar.
    EXPECT_EQ(other.find("styleCell-" + MascotStyles::rawValue(c.style))->property("selected").toBool(), true);
    EXPECT_EQ(view->property("healthGranted").toBool(), c.preferLiveHealthKit);
    EXPECT_EQ(view->property("notificationGranted").toBool(), c.notificationsAuthorized);
  }
}

// Walks through the first step once: the untouched view, a new style, a typed name, then the tap
// that saves both and moves on.
TEST_F(InitialSetupScreenTest, StepIndicatorAndTheProfileSavedOnEveryTap) {
  load();
  QQuickItem* first = item("stepCapsule0");
  QQuickItem* second = item("stepCapsule1");
  const QColor accent = MascotStyles::primaryTint(MascotStyles::Cloud);
  EXPECT_EQ(first->width(), 26);
  EXPECT_EQ(second->width(), 8);
  EXPECT_EQ(first->property("color").value<QColor>(), accent);
  // The unreached capsule takes the theme's muted ink with its alpha scaled by 0.28, so the
  // expected value is worked out from the theme and not fixed here.
  EXPECT_NEAR(second->property("color").value<QColor>().alphaF(), phone.ui().theme()->inkMuted().alphaF() * 0.28, 0.01);
  EXPECT_EQ(mainLabel(), "下一步");

  phone.click(item("styleCell-kitty"));
  // The tap's spring settles in a little over 0.3 s.
  phone.advance(0.35);
  EXPECT_EQ(setup->property("selectedStyle").toInt(), MascotStyles::Kitty);
  EXPECT_FALSE(item("styleCell-cloud")->property("selected").toBool());
  EXPECT_EQ(item("setupMainButton")->property("background").value<QQuickItem*>()->property("color").value<QColor>(),
            MascotStyles::primaryTint(MascotStyles::Kitty));
  typeNickname(QStringLiteral("  小鹿  "));

  tapMain();
  EXPECT_EQ(store().nickname(), "小鹿");
  EXPECT_EQ(store().avatarEmoji(), "kitty");
  // The save has to reach the view model's own snapshot as well as the store.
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
    // The expected name is worked out from what the field holds, not from what was typed, so the
    // test does not depend on how the field treats 200 characters, control characters or a line
    // break.
    const QString held = other.find("nicknameFieldInput")->property("text").toString();
    other.click(other.find("setupMainButton"));
    EXPECT_EQ(other.viewModel().profileStore().nickname(), ProfileForm::nicknameToSave(held));
    // Even three spaces must not leave an empty name in the store; they become "我".
    EXPECT_FALSE(other.viewModel().profileStore().nickname().isEmpty());
  }
  EXPECT_EQ(ProfileForm::nicknameToSave(QStringLiteral("   ")), "我");
}

TEST_F(InitialSetupScreenTest, AtTheSmallestWindowEveryStepScrollsToItsMainButton) {
  ASSERT_TRUE(phone.load(kSetup, 320, 560));
  // load() takes no window size, so this test loads the view itself and has to set the member that
  // later lines read.
  setup = phone.find("setup");
  const QRectF window(0, 0, 320, 560);
  // The tap that ends the first pass moves to step 1, so the second pass scrolls the permissions
  // step, and its tap starts the finish.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    // Beside the cards, where nothing but the scroll takes the drag.
    phone.drag(QPointF(8, 450), QPointF(8, 60));
    // Lets the scroll come to rest, so the button is measured and clicked where it stays.
    phone.advance(1.5);
    QQuickItem* button = item("setupMainButton");
    EXPECT_TRUE(window.contains(phone.sceneRect(button))) << phone.sceneRect(button).bottom();
    phone.click(button);
    phone.advance(0.4);
  }
  EXPECT_EQ(setup->property("step").toInt(), 1);
  // The second tap has started the finish. It may still be running or have completed by now, and
  // either shows that the tap reached the button.
  EXPECT_TRUE(setup->property("isFinishingPermissions").toBool() || completions() == 1);
}

TEST_F(InitialSetupScreenTest, ANameStillBeingComposedIsWhatTheMainButtonSaves) {
  store().setNickname(QStringLiteral("Mia"));
  load();
  EXPECT_EQ(fieldText(), QStringLiteral("Mia"));
  phone.click(item("nicknameFieldInput"));
  // Selects and deletes the prefilled name, so the composed text replaces "Mia" and is not added
  // to it.
  phone.key(Qt::Key_A, Qt::ControlModifier);
  phone.key(Qt::Key_Backspace);
  phone.compose(QStringLiteral("小明"));
  // Text under composition is shown in the field but is not yet part of its text property.
  EXPECT_EQ(fieldText(), QString());
  tapMain();
  // The tap has to commit the composition before saving. Otherwise the field's text would still be
  // empty and "我" would be stored.
  EXPECT_EQ(store().nickname(), QStringLiteral("小明"));
  EXPECT_EQ(fieldText(), QStringLiteral("小明"));
  EXPECT_EQ(mainLabel(), QStringLiteral("前往伴侣配对"));
}

TEST_F(InitialSetupScreenTest, PermissionChipsAskAndShowTheAnswer) {
  load();
  // The permission rows do not exist until step 1 is shown.
  tapMain();
  EXPECT_EQ(chipLabel("healthRow"), "开启");
  phone.click(item("healthRowChip"));
  EXPECT_EQ(phone.fake().health().authorizationRequests().size(), 1);
  EXPECT_EQ(chipLabel("healthRow"), "已开启 ✓");
  // A health chip that shows done takes no further taps.
  EXPECT_FALSE(item("healthRowChip")->isEnabled());
  EXPECT_EQ(phone.viewModel().statusBannerMessage().has_value(), true);  // a visible connect

  // The notification chip follows the answer: after a refusal it still reads "开启" and can be
  // tapped again, which the second request below relies on.
  phone.fake().notifications().setAuthorizationAnswer({false, std::nullopt});
  phone.click(item("notificationRowChip"));
  EXPECT_EQ(phone.fake().notifications().authorizationRequests().size(), 1);
  EXPECT_EQ(chipLabel("notificationRow"), "开启");
  EXPECT_FALSE(phone.ui().careService()->isAuthorized());
  phone.fake().notifications().setAuthorizationAnswer({true, std::nullopt});
  phone.click(item("notificationRowChip"));
  EXPECT_EQ(chipLabel("notificationRow"), "已开启 ✓");
  EXPECT_TRUE(phone.ui().careService()->isAuthorized());
  // Answering both rows does not end the setup; that takes the main button.
  EXPECT_EQ(completions(), 0);
}

TEST_F(InitialSetupScreenTest, FinishTappedTwiceRunsOnce) {
  load();
  tapMain();
  phone.fake().notifications().setAuthorizationAnswer({false, std::nullopt});
  // With the health request on hold, the finish sequence stops at its first question, which leaves
  // time to look at the busy state and to ask again.
  phone.fake().health().hold();
  phone.click(item("setupMainButton"));
  EXPECT_TRUE(setup->property("isFinishingPermissions").toBool());
  EXPECT_FALSE(item("setupMainButton")->isEnabled());
  EXPECT_TRUE(item("setupSpinner")->isVisible());
  phone.click(item("setupMainButton"));
  // The guard holds even when the finish is asked for again past the disabled button.
  QMetaObject::invokeMethod(setup, "finish");
  phone.settle();
  // Three attempts have led to one request. Notifications come after health, so neither that
  // question nor the completion may have happened yet.
  EXPECT_EQ(phone.fake().health().authorizationRequests().size(), 1);
  EXPECT_EQ(completions(), 0);

  phone.fake().health().release();
  phone.settle();
  // Once health answers, the sequence goes on to ask for notifications and completes, although
  // that answer is a refusal.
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
  // The first tap moved to the permissions; this one runs the finish.
  tapMain();
  EXPECT_EQ(completions(), 1);
  EXPECT_FALSE(setup->property("healthGranted").toBool());
  // Unlike the row's own connect, which shows done whatever the outcome, the finish takes its
  // result from the stored preference, and a refused request leaves that false.
  EXPECT_EQ(chipLabel("healthRow"), "开启");
}

TEST_F(InitialSetupScreenTest, BothAlreadyGrantedFinishesWithoutAsking) {
  // Both grants are stored before load(), since the prefill copies them into the view and the
  // finish skips what is already granted.
  store().setPreferLiveHealthKit(true);
  phone.ui().careService()->setIsAuthorized(true);
  load();
  tapMain();
  tapMain();
  EXPECT_EQ(completions(), 1);
  EXPECT_TRUE(phone.fake().health().authorizationRequests().isEmpty());
  EXPECT_TRUE(phone.fake().notifications().authorizationRequests().isEmpty());
}

TEST_F(InitialSetupScreenTest, AStyleTapMovesEveryTintAlongItsSpring) {
  // Stores the starting style, so the colour every tint departs from is known.
  store().setAvatarEmoji(QStringLiteral("cloud"));
  load();
  const QColor cloud = MascotStyles::primaryTint(MascotStyles::Cloud);
  const QColor kitty = MascotStyles::primaryTint(MascotStyles::Kitty);
  const QColor field = phone.ui().theme()->inputFieldFill();
  QQuickItem* cloudCell = backgroundOf(item("styleCell-cloud"));
  QQuickItem* kittyCell = backgroundOf(item("styleCell-kitty"));
  // A function and not a list, because the colours are read twice: during the spring and after it.
  auto tints = [&] {
    return QList<QColor>{colorOf(backgroundOf(item("setupMainButton"))), colorOf(item("stepCapsule0")),
                         colorOf(item("pickerCard"), "tintColor")};
  };

  phone.click(item("styleCell-kitty"));
  EXPECT_EQ(setup->property("selectedStyle").toInt(), MascotStyles::Kitty);
  // Half-way through the spring's 0.31 s every tint that follows the style is on its way, all at
  // the same point, and so are the fill and outline of both cells.
  phone.advance(0.08);
  for (const QColor& tint : tints()) {
    EXPECT_TRUE(isBetween(tint, cloud, kitty));
    // Exact equality holds only while all these tints stand at the same point of the same
    // movement.
    EXPECT_EQ(tint, tints().front());
  }
  // The fills cross over: the chosen cell goes from the plain field fill to its tint at 16 %, and
  // the other one goes back.
  EXPECT_TRUE(isBetween(colorOf(kittyCell), field, Theme::withOpacity(kitty, 0.16)));
  EXPECT_TRUE(isBetween(colorOf(cloudCell), Theme::withOpacity(cloud, 0.16), field));
  // The outline fades in and out in the cell's own tint. Both ends share their red, green and
  // blue, so only the alpha may move.
  EXPECT_TRUE(isBetween(colorOf(kittyCell, "borderColor"), Theme::withOpacity(kitty, 0), kitty));
  EXPECT_TRUE(isBetween(colorOf(cloudCell, "borderColor"), cloud, Theme::withOpacity(cloud, 0)));

  // Together with the first 0.08 s this makes 0.38 s, past the spring's end, so exact colours are
  // expected from here on.
  phone.advance(0.3);
  for (const QColor& tint : tints()) EXPECT_EQ(tint, kitty);
  EXPECT_EQ(colorOf(kittyCell), Theme::withOpacity(kitty, 0.16));
  EXPECT_EQ(colorOf(cloudCell), field);
  EXPECT_EQ(colorOf(kittyCell, "borderColor"), kitty);
  // Only the alpha is compared, as the hue of a fully transparent outline cannot be seen.
  EXPECT_EQ(colorOf(cloudCell, "borderColor").alpha(), 0);
  EXPECT_TRUE(testing::runningAnimations(setup).size() == 1) << "only the mascot's float is left";

  // The prefill of a stored style shows it at once.
  ScreenPhone other;
  // No time is advanced between the load and the colour checks, so a prefill that animated from
  // another style would be caught on its way.
  other.viewModel().profileStore().setAvatarEmoji(QStringLiteral("bear"));
  ASSERT_TRUE(other.load(kSetup));
  const QColor bear = MascotStyles::primaryTint(MascotStyles::Bear);
  EXPECT_EQ(colorOf(backgroundOf(other.find("setupMainButton"))), bear);
  EXPECT_EQ(colorOf(backgroundOf(other.find("styleCell-bear"))), Theme::withOpacity(bear, 0.16));
  EXPECT_EQ(colorOf(backgroundOf(other.find("styleCell-cloud"))), field);
}

TEST_F(InitialSetupScreenTest, TheStepChangeMovesIndicatorCardAndTitleTogether) {
  store().setAvatarEmoji(QStringLiteral("bunny"));
  load();
  const QColor accent = MascotStyles::primaryTint(MascotStyles::Bunny);
  const QColor muted = Theme::withOpacity(phone.ui().theme()->inkMuted(), 0.28);
  // The permissions card is built when its step first shows.
  EXPECT_EQ(phone.find("permissionsCard"), nullptr);
  // Uses phone.find() because item() would count the missing row as a failure.
  EXPECT_EQ(phone.find("healthRow"), nullptr);

  // A plain click, since tapMain() would wait until the movement is over.
  phone.click(item("setupMainButton"));
  phone.advance(0.1);
  QQuickItem* first = item("stepCapsule0");
  QQuickItem* second = item("stepCapsule1");
  // The half unit kept from both ends, 8 and 26, shows that the capsule is really on its way.
  EXPECT_GT(first->width(), 8.5);
  EXPECT_LT(first->width(), 25.5);
  // What one capsule gives up the other gains, so the widths add up to 8 + 26 = 34 at any moment
  // and the row does not change its length.
  EXPECT_NEAR(first->width() + second->width(), 34, 1e-9);
  EXPECT_EQ(colorOf(first), accent);
  EXPECT_TRUE(isBetween(colorOf(second), muted, accent));
  // The capsule's share of the way, the cards' and the titles' are the same.
  const double progress = (second->width() - 8) / 18;
  const double pickerOpacity = item("pickerCard")->opacity();
  // With the second capsule at 17, progress is (17 - 8) / 18 = 0.5, and the picker has to be at
  // 0.5 as well.
  EXPECT_NEAR(pickerOpacity, 1 - progress, 1e-9);
  // The fade sits on the loader around the permissions card, so the opacity is read there.
  EXPECT_NEAR(item("permissionsLoader")->opacity(), progress, 1e-9);
  EXPECT_TRUE(item("permissionsCard")->isVisible());
  EXPECT_NEAR(item("setupTitleStep0")->opacity(), 1 - progress, 1e-9);
  EXPECT_NEAR(item("setupTitleStep1")->opacity(), progress, 1e-9);
  // The button's label does not wait for the fade; it is already the new one.
  EXPECT_EQ(mainLabel(), "前往伴侣配对");

  phone.advance(0.3);
  EXPECT_EQ(first->width(), 8);
  EXPECT_EQ(second->width(), 26);
  EXPECT_EQ(colorOf(second), accent);
  // A card that has faded out must also become invisible, not just transparent.
  EXPECT_FALSE(item("pickerCard")->isVisible());
  EXPECT_FALSE(item("setupTitleStep0")->isVisible());
  EXPECT_EQ(item("setupTitleStep1")->opacity(), 1);
  // The frame holds the permissions card at its own height.
  EXPECT_DOUBLE_EQ(item("stepCardHolder")->height(), item("permissionsCard")->implicitHeight());
}

TEST_F(InitialSetupScreenTest, AtRestOnlyTheShownMascotFloats) {
  load();
  struct Case {
    const char* step;
    const char* floating;
  };
  for (const Case c : {Case{"step 0", "pickerMascot"}, Case{"step 1", "permissionsMascot"}}) {
    SCOPED_TRACE(c.step);
    const QList<testing::RunningAnimation> running = testing::runningAnimations(setup);
    // Fatal, because front() below needs an entry in the list.
    ASSERT_EQ(running.size(), 1) << testing::describe(running).toStdString();
    EXPECT_TRUE(running.front().repeats);
    EXPECT_TRUE(item(QString::fromLatin1(c.floating))->property("floating").toBool());
    // Brings up step 1 for the second pass. The tap after that pass starts the finish, which
    // leaves the step where it is.
    tapMain();
  }
  // The hidden picker's mascot stands still; with reduce motion nothing runs at all.
  EXPECT_FALSE(item("pickerMascot")->property("floating").toBool());
  // Switched on while a mascot is floating, so the running animation has to stop; not starting a
  // new one would not be enough.
  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  EXPECT_TRUE(testing::runningAnimations(setup).isEmpty())
      << testing::describe(testing::runningAnimations(setup)).toStdString();
}

TEST_F(InitialSetupScreenTest, TextsAreSetInTheRoundedFaceOfTheirWeight) {
  load();
  struct Case {
    QString text;
    QFont::Weight weight;
  };
  // Finds each item by the text it shows, so a changed wording fails here too.
  auto check = [this](const Case& c) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_TRUE(testing::isSetInRoundedFace(phone.findText(c.text), c.weight));
  };
  for (const Case& c :
       {Case{"欢迎来到 Tevi", QFont::ExtraBold}, Case{"挑一只代表你的跳动小团子，并起个专属昵称", QFont::Normal},
        Case{"糯米垂耳兔", QFont::Bold}, Case{"下一步", QFont::Bold}})
    check(c);
  // These two are looked up by name because the empty field has no text to search for. They share
  // one weight, so the first typed letter does not change the look of the line.
  for (const char* name : {"nicknameFieldInput", "nicknameFieldPlaceholder"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(testing::isSetInRoundedFace(item(QString::fromLatin1(name)), QFont::DemiBold));
  }
  // The second step's texts can be found only after the tap that builds its card.
  tapMain();
  for (const Case& c : {Case{"开启健康与贴心提醒", QFont::ExtraBold}, Case{"Apple 健康只读授权", QFont::Bold},
                        Case{"同步睡眠时长、HRV 压力与心率步数", QFont::Normal}, Case{"开启", QFont::Bold}})
    check(c);
}

}  // namespace
}  // namespace duovella
