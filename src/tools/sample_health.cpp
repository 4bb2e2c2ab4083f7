// Writes a generated health export for people trying the app.
// Usage: duovella_sample_health OUTPUT_FILE [SEED]

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "tools/SampleHealthExport.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: duovella_sample_health OUTPUT_FILE [SEED]\n");
    return 2;
  }
  const unsigned seed = args.size() > 2 ? args[2].toUInt() : 1;
  if (!duovella::SampleHealthExport::write(args[1], seed, QDateTime::currentDateTime())) {
    std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(args[1]));
    return 1;
  }
  return 0;
}
