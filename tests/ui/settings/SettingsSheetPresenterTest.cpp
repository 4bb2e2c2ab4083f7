// The settings sheet's rules in C++: the profile commit (what is compared, what is written), the
// paired-room row and the sheet's colours and columns.

#include <gtest/gtest.h>

#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "model/VitalSnapshot.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/Theme.h"
#include "ui/settings/CareCardPresentation.h"
#include "ui/settings/SettingsSheetPresenter.h"
#include "ui/settings/SettingsSheetStyle.h"
#include "ui/shell/UiContext.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// `typed` and `selectedStyle` are the sheet's input, the `stored` fields are what the store holds
// before the commit. In a row that writes nothing, the `saved` fields repeat the stored ones
// unchanged.
struct CommitCase {
  const char* rule;
  QString typed;
  MascotStyles::Style selectedStyle;
  QString storedNickname;
  QString storedAvatar;
  // Expected from both the static check and the real commit.
  bool writes;
  QString savedNickname;  // what the store holds afterwards
  QString savedAvatar;
};

// Defined above the table that copies it: variables at namespace scope in one file are initialised
// in order of definition, so the string is ready by then.
const QString kTwoHundred = QString(200, QChar(u'名'));

// The typed name is trimmed, an empty result becomes "我", and that is compared with the stored
// name; the stored avatar is first read as a style. So "Jose" plus a combining accent, five code
// units, equals the four-unit "José", and a stored "cat" with Cloud selected counts as unchanged.
// U+3000, the ideographic space, is cut like other blanks.
const CommitCase kCommitCases[] = {
    {"default name, empty field, same style: nothing", "", MascotStyles::Cloud, "我", "cloud", false, "我", "cloud"},
    {"blanks read as the default name: nothing when it is stored", " \n\t ", MascotStyles::Cloud, "我", "cloud", false,
     "我", "cloud"},
    {"blanks read as the default name: written when another name is stored", "  \n ", MascotStyles::Cloud, "Mia",
     "cloud", true, "我", "cloud"},
    {"blanks with another style: default name and the style", "   ", MascotStyles::Bunny, "我", "cloud", true, "我",
     "bunny"},
    {"a name with blanks around it equals the stored trimmed name", "  Mia \n", MascotStyles::Cloud, "Mia", "cloud",
     false, "Mia", "cloud"},
    {"a new name is stored trimmed", "\u3000 小明 \u3000", MascotStyles::Cloud, "我", "cloud", true, "小明", "cloud"},
    {"canonically equal names are the same name", "Jose\u0301", MascotStyles::Cloud, "Jos\u00e9", "cloud", false,
     "Jos\u00e9", "cloud"},
    {"a legacy stored emoji is compared as its style", "Mia", MascotStyles::Bunny, "Mia", "🐰", false, "Mia", "🐰"},
    {"an unknown stored avatar is compared as cloud", "Mia", MascotStyles::Cloud, "Mia", "cat", false, "Mia", "cat"},
    {"a legacy stored emoji is rewritten once another style is picked", "Mia", MascotStyles::Kitty, "Mia", "🐰", true,
     "Mia", "kitty"},
    {"another style writes the typed name with it", "Leo", MascotStyles::Star, "Mia", "cloud", true, "Leo", "star"},
    {"a very long name is stored whole, trimmed", " " + kTwoHundred + " ", MascotStyles::Cloud, "我", "cloud", true,
     kTwoHundred, "cloud"},
    {"control characters inside a name are kept, blanks around it cut", "\t\u0007a\u0001\n", MascotStyles::Cloud, "我",
     "cloud", true, "\u0007a\u0001", "cloud"},
};

TEST(SettingsSheetPresenterTest, CommitWritesOnlyWhatChanged) {
  for (const CommitCase& c : kCommitCases) {
    SCOPED_TRACE(c.rule);
    // Every row gets its own phone, so a name or avatar written by one row cannot make the next
    // one look unchanged.
    ScreenPhone phone;
    DashboardViewModel& model = phone.viewModel();
    model.profileStore().setNickname(c.storedNickname);
    model.profileStore().setAvatarEmoji(c.storedAvatar);
    SettingsSheetPresenter presenter;
    presenter.setViewModel(&model);

    // The static check is given the stored values as arguments, while the commit reads them from
    // the view model's store. It runs first, while the store still holds those values, and both
    // must reach the same verdict.
    EXPECT_EQ(SettingsSheetPresenter::profileNeedsCommit(c.typed, c.selectedStyle, c.storedNickname, c.storedAvatar),
              c.writes);
    EXPECT_EQ(presenter.commitProfileChangesIfNeeded(c.typed, c.selectedStyle), c.writes);
    // Compared in rows without a write as well: there it proves that a stored "🐰" stays as it is
    // and is not turned into "bunny".
    EXPECT_EQ(model.profileStore().nickname(), c.savedNickname);
    EXPECT_EQ(model.profileStore().avatarEmoji(), c.savedAvatar);
    // The setup writes straight to the store, so the snapshot is only expected to carry the name
    // once a commit has written it.
    if (c.writes) {
      EXPECT_EQ(model.mySnapshot().displayName, c.savedNickname);
    }
    // A second commit of the same input finds nothing changed.
    EXPECT_FALSE(presenter.commitProfileChangesIfNeeded(c.typed, c.selectedStyle));
  }
}

TEST(SettingsSheetPresenterTest, PairedRoomRowOnlyWhileConnectedWithAStoredCode) {
  // The connected state needs a partner snapshot; its contents play no part in the result.
  const VitalSnapshot partner = VitalSnapshot::demoPartnerNeva(Instant());
  struct Case {
    PartnerCloudState state;
    // Passed separately from the state, which carries a room code of its own. The fourth row is
    // connected to ROOM42 with nothing stored and expects no row, so the state's code does not
    // stand in for the stored one.
    std::optional<QString> stored;
    bool shown;
  } cases[] = {
      {PartnerCloudState::unpairedPreview(), std::nullopt, false},
      {PartnerCloudState::unpairedPreview(), QStringLiteral("ROOM42"), false},
      {PartnerCloudState::waitingForPartner(QStringLiteral("ROOM42")), QStringLiteral("ROOM42"), false},
      {PartnerCloudState::connected(QStringLiteral("ROOM42"), partner), std::nullopt, false},
      {PartnerCloudState::connected(QStringLiteral("ROOM42"), partner), QStringLiteral("ROOM42"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsSheetPresenter::showsPairedRoomRow(c.state, c.stored), c.shown);
}

TEST(SettingsSheetPresenterTest, FollowsTheProfileStore) {
  ScreenPhone phone;
  DashboardViewModel& model = phone.viewModel();
  SettingsSheetPresenter presenter;
  presenter.setViewModel(&model);
  EXPECT_EQ(presenter.connectButtonTitle(), QStringLiteral("接入真实健康"));
  int titleChanges = 0;
  // Connected after `setViewModel`, so the counter sees only what the store change below causes.
  // The button title depends on this preference, which is why its signal announces a new title.
  QObject::connect(&presenter, &SettingsSheetPresenter::preferLiveHealthKitChanged, [&] { ++titleChanges; });
  model.profileStore().setPreferLiveHealthKit(true);
  EXPECT_EQ(titleChanges, 1);
  EXPECT_EQ(presenter.connectButtonTitle(), QStringLiteral("已接入 · 刷新"));

  int nicknameChanges = 0;
  QObject::connect(&presenter, &SettingsSheetPresenter::nicknameChanged, [&] { ++nicknameChanges; });
  model.profileStore().setNickname(QStringLiteral("Mia"));
  // Exactly one signal for one store write; a second would make bindings evaluate again for
  // nothing.
  EXPECT_EQ(nicknameChanges, 1);
  EXPECT_EQ(presenter.prefilledNickname(), QStringLiteral("Mia"));
}

TEST(SettingsSheetPresenterTest, ColoursAndColumns) {
  const QColor top = SettingsSheetStyle::gradientTopColor(MascotStyles::Cloud);
  // `QColor` keeps its channels as integers, so fractions such as 0.76 come back slightly off and
  // are compared with a tolerance.
  EXPECT_NEAR(top.redF(), 0.76, 1e-3);
  EXPECT_NEAR(top.greenF(), 0.96, 1e-3);
  EXPECT_NEAR(top.blueF(), 0.90, 1e-3);
  EXPECT_NEAR(top.alphaF(), 0.45, 1e-3);
  EXPECT_NEAR(SettingsSheetStyle::gradientTopColor(MascotStyles::Star).redF(), 0.89, 1e-3);

  // Three columns 10 apart, each at least 10 wide.
  EXPECT_DOUBLE_EQ(SettingsSheetStyle::columnWidth(320, 3, 10, 10), 100);
  // Two gaps of 10 leave 10 of the 30, about 3.3 for each column, so the minimum of 10 wins. In
  // the case above, 320 less 20 leaves 300, which gives 100 each.
  EXPECT_DOUBLE_EQ(SettingsSheetStyle::columnWidth(30, 3, 10, 10), 10);

  const QColor chip = CareCardPresentation::chipText();
  EXPECT_NEAR(chip.redF(), 0.22, 1e-3);
  EXPECT_NEAR(chip.greenF(), 0.68, 1e-3);
  EXPECT_NEAR(chip.blueF(), 0.48, 1e-3);
  EXPECT_NEAR(CareCardPresentation::permissionButtonFill().greenF(), 0.46, 1e-3);
  EXPECT_NEAR(CareCardPresentation::stressSwitchTint().greenF(), 0.48, 1e-3);
  EXPECT_NEAR(CareCardPresentation::batterySwitchTint().redF(), 0.32, 1e-3);
  // The temporary `Theme` lives until the end of the full expression, long enough for its colour
  // to be read.
  EXPECT_NEAR(Theme(nullptr).systemGreenChipFill().alphaF(), 0.14, 1e-3);
}

}  // namespace
}  // namespace duovella
