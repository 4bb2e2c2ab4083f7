/*
 * Fills a small tmpfs after one successful export and checks that a second, failing export to the
 * same path returns false and leaves the first file's bytes unchanged.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include "support/SmallTmpfs.h"
#include "tools/SampleHealthExport.h"

namespace duovella {
namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SampleHealthExport, AnExportThatDoesNotFitOnTheDiskLeavesTheEarlierOneWhole) {
  testing::SmallTmpfs disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const QString path = disk.filePath(QStringLiteral("export.xml"));
  const QDateTime now(QDate(2024, 5, 1), QTime(20, 0), QTimeZone::utc());
  ASSERT_TRUE(SampleHealthExport::write(path, 1, now));
  const QByteArray earlier = contentOf(path);
  // contentOf also returns empty bytes when the file can't be opened, so this check keeps the
  // final comparison from matching two empty reads.
  ASSERT_TRUE(earlier.endsWith("</HealthData>\n"));

  disk.fill();
  EXPECT_FALSE(SampleHealthExport::write(path, 2, now));
  EXPECT_EQ(contentOf(path), earlier);
}

}  // namespace
}  // namespace duovella
