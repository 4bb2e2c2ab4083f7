// Partner text stays inside its label: a name of "Z" stacked with combining marks (as many as the
// model lets through) draws nothing above the box of any dashboard label that shows it, so it
// cannot reach over the top bar or the row above.

#include <gtest/gtest.h>

#include <functional>

#include "model/PartnerText.h"
#include "services/CareNotificationService.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella::testing {
namespace {

// "Z" and 99 combining acute accents, cut to the marks the model keeps on one character.
QString stackedName() {
  return PartnerText::bounded(QStringLiteral("Z") + QString(99, QChar(0x0301)), PartnerText::kMaxNameCharacters);
}

struct LabelCase {
  const char* name;
  // The partner sends a city's weather (the sentence then names the partner), or none (the chip does).
  bool partnerWeather;
  // Brings the dashboard of a partner called `partnerName` into the state that shows the label.
  std::function<void(ScreenPhone&, const QString& partnerName)> show;
  // The label, found on the loaded screen.
  std::function<QQuickItem*(ScreenPhone&)> label;
};

QQuickItem* named(ScreenPhone& phone, const char* name) { return phone.find(QString::fromLatin1(name)); }
QQuickItem* within(ScreenPhone& phone, const char* parent, const char* name) {
  return itemNamed(phone.find(QString::fromLatin1(parent)), QString::fromLatin1(name));
}

const LabelCase kCases[] = {
    {"stage name", false, {}, [](ScreenPhone& p) { return within(p, "mascotColumnPartner", "nameText"); }},
    {"board title", false, {}, [](ScreenPhone& p) { return named(p, "headerTitle"); }},
    {"weather chip", false, {}, [](ScreenPhone& p) { return within(p, "partnerCityChip", "chipText"); }},
    {"weather sentence", true, {}, [](ScreenPhone& p) { return named(p, "weatherComparison"); }},
    {"toast", false,
     [](ScreenPhone& p, const QString&) { p.viewModel().pokeMascot(DashboardViewModel::FocusedPerson::partner); },
     [](ScreenPhone& p) { return named(p, "toastText"); }},
    {"receipt", false,
     [](ScreenPhone& p, const QString& partnerName) {
       p.fake().inAppNotifications().post(CareNotificationService::kDidTriggerQuickCareFromWrist,
                                          QStringLiteral("已回复") + partnerName + QStringLiteral("：抱抱收到啦"));
     },
     [](ScreenPhone& p) { return named(p, "receiptText"); }},
    {"detail sheet name", false,
     [](ScreenPhone& p, const QString&) { p.click(p.find(QStringLiteral("metricCard_stress"))); },
     [](ScreenPhone& p) { return named(p, "detailName"); }},
};

// The dashboard of a partner called `partnerName`, at rest.
class LabelScreen {
 public:
  LabelScreen(const LabelCase& c, const QString& partnerName) {
    phone.fake().accessibility().setReduceMotion(true);
    storeDashboardState(phone, true, dashboardPartner(phone, partnerName, c.partnerWeather));
    root = phone.load(kDashboardScene);
    if (!root) return;
    phone.advance(0.5);
    if (c.show) c.show(phone, partnerName);
    phone.advance(0.6);
    label = c.label(phone);
    if (label) box = phone.sceneRect(label).toAlignedRect();
    picture = phone.grab();
  }

  // The strip 24 points high right above the label's box, a little wider than it.
  QImage above() const {
    const QRect strip = QRect(box.left() - 4, box.top() - 24, box.width() + 8, 24).intersected(picture.rect());
    return picture.copy(strip);
  }

  ScreenPhone phone;
  QQuickItem* root = nullptr;
  QQuickItem* label = nullptr;
  QRect box;
  QImage picture;
};

TEST(PartnerTextBounds, StackedMarksDrawNothingAboveTheLabelThatShowsThem) {
  WarningCollector warnings;
  const QString stacked = stackedName();
  ASSERT_EQ(stacked.size(), 1 + PartnerText::kMaxCombiningMarks);
  for (const LabelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // One phone after the other: the phones share one animation clock.
    QImage plainAbove;
    QRect plainBox;
    {
      LabelScreen plain(c, QStringLiteral("Z"));
      ASSERT_TRUE(plain.label);
      ASSERT_TRUE(plain.label->property("text").toString().contains(QStringLiteral("Z")));
      plainAbove = plain.above();
      plainBox = plain.box;
    }
    LabelScreen marked(c, stacked);
    ASSERT_TRUE(marked.label);
    ASSERT_TRUE(marked.label->property("text").toString().contains(stacked));
    EXPECT_TRUE(marked.label->clip());
    ASSERT_EQ(marked.box, plainBox);
    EXPECT_EQ(marked.above(), plainAbove);
  }
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella::testing
