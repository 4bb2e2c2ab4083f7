// The first-run setup's step indicator, nickname rules, style order and cell colours.

#include <gtest/gtest.h>

#include <QColor>

#include "model/MascotAvatarStyle.h"
#include "ui/kit/QtColor.h"
#include "ui/setup/InitialSetupPresentation.h"
#include "ui/shell/UiContext.h"

namespace duovella {
namespace {

TEST(InitialSetupPresentationTest, StepIndicatorWidensTheCurrentStepAndTintsTheReachedOnes) {
  const InitialSetupPresentation presentation;
  const QColor accent = QColor::fromRgbF(0.2, 0.4, 0.6, 1);
  const QColor muted = QColor::fromRgbF(0.5, 0.5, 0.5, 0.8);
  struct Case {
    int index;
    int step;
    double width;
    bool accented;
  };
  const Case cases[] = {{0, 0, 26, true}, {1, 0, 8, false}, {0, 1, 8, true}, {1, 1, 26, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " in step " << c.step);
    EXPECT_EQ(presentation.indicatorWidth(c.index, c.step), c.width);
    const QColor color = presentation.indicatorColor(c.index, c.step, accent, muted);
    if (c.accented) {
      EXPECT_EQ(color, accent);
    } else {
      EXPECT_EQ(color.rgb(), muted.rgb());
      EXPECT_NEAR(color.alphaF(), 0.8 * 0.28, 1e-3);
    }
  }
}

TEST(InitialSetupPresentationTest, NicknameShownAndSaved) {
  const InitialSetupPresentation presentation;
  EXPECT_EQ(presentation.prefillNickname("我"), "");
  EXPECT_EQ(presentation.prefillNickname(" 我"), " 我");
  EXPECT_EQ(presentation.prefillNickname("小鹿"), "小鹿");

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
    EXPECT_EQ(presentation.nicknameToSave(c.typed), c.saved);
  }
}

TEST(InitialSetupPresentationTest, TitlesStylesAndCellColours) {
  const InitialSetupPresentation presentation;
  EXPECT_EQ(presentation.mainButtonTitle(0), "下一步");
  EXPECT_EQ(presentation.mainButtonTitle(1), "前往伴侣配对");
  EXPECT_EQ(presentation.permissionChipText(false), "开启");
  EXPECT_EQ(presentation.permissionChipText(true), "已开启 ✓");
  EXPECT_EQ(presentation.styles(), (QStringList{"cloud", "bunny", "kitty", "bear", "chick", "star"}));

  const QColor input = QColor::fromRgbF(1, 1, 1, 0.5);
  const QColor bunny = toQColor(MascotAvatarStyle::bunny.primaryTint());
  EXPECT_EQ(presentation.styleCellFill("bunny", false, input), input);
  const QColor selectedFill = presentation.styleCellFill("bunny", true, input);
  EXPECT_EQ(selectedFill.rgb(), bunny.rgb());
  EXPECT_NEAR(selectedFill.alphaF(), bunny.alphaF() * 0.16, 1e-3);
  EXPECT_EQ(presentation.styleCellOutline("bunny", true), bunny);
  EXPECT_EQ(presentation.styleCellOutline("bunny", false).alpha(), 0);
}

}  // namespace
}  // namespace duovella
