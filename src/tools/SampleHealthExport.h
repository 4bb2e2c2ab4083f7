#pragma once
// A small health-data export (the phone's export.xml format) ending at a given time: last night's
// sleep stages, today's steps, and recent heart-rate variability, heart rate and resting heart
// rate. Different seeds give different but plausible figures.

#include <QDateTime>
#include <QString>

namespace duovella::SampleHealthExport {

// Writes the export to `path` (atomically); false when it cannot be written.
bool write(const QString& path, unsigned seed, const QDateTime& now);

}  // namespace duovella::SampleHealthExport
