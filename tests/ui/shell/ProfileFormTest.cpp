// The profile rules the first-run setup and the settings sheet share: what the nickname field opens
// with, the name a typed text saves, and the style a stored avatar value opens as.

#include <gtest/gtest.h>

#include "ui/kit/MascotStyles.h"
#include "ui/shell/ProfileForm.h"

namespace duovella {
namespace {

TEST(ProfileFormTest, NicknameShownAndSaved) {
  EXPECT_EQ(ProfileForm::prefillNickname("我"), "");
  EXPECT_EQ(ProfileForm::prefillNickname(" 我"), " 我");
  EXPECT_EQ(ProfileForm::prefillNickname("小鹿"), "小鹿");

  struct Case {
    QString typed;
    QString saved;
  };
  const QString longName = QString(200, QChar(u'名'));
  const Case cases[] = {
      {"", "我"},
      {"   ", "我"},
      {"\n\t\u3000", "我"},
      {"  小鹿 ", "小鹿"},
      {"Lu Lu", "Lu Lu"},
      {longName, longName},
      // Control characters other than blanks are kept: the name is text, never markup.
      {QStringLiteral("\u0001a\u0007"), QStringLiteral("\u0001a\u0007")},
      {"<b>x</b>", "<b>x</b>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(ProfileForm::nicknameToSave(c.typed), c.saved);
  }
}

TEST(ProfileFormTest, PrefillFromTheStore) {
  struct Case {
    QString nickname, avatar, field;
    MascotStyles::Style style;
  } cases[] = {
      {"我", "cloud", "", MascotStyles::Cloud},   {"Mia", "bunny", "Mia", MascotStyles::Bunny},
      {" 我", "star", " 我", MascotStyles::Star}, {"我", "🐰", "", MascotStyles::Bunny},
      {"我", "cat", "", MascotStyles::Cloud},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nickname.toStdString() + " / " + c.avatar.toStdString());
    EXPECT_EQ(ProfileForm::prefillNickname(c.nickname), c.field);
    EXPECT_EQ(ProfileForm::prefillStyle(c.avatar), c.style);
  }
}

}  // namespace
}  // namespace duovella
