// include_check <architecture.md> <src folder> <Qt Widgets header folder>
// Prints every include against the layer table as "file:line: why" and
// exits with 1 when there is one.

#include <QFile>
#include <cstdio>

#include "IncludeCheck.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: include_check <architecture.md> <src folder> <Qt Widgets header folder>\n");
    return 2;
  }
  QFile doc(QString::fromLocal8Bit(argv[1]));
  if (!doc.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "include_check: cannot read %s\n", argv[1]);
    return 2;
  }
  const TLayerTable table = ParseLayerTable(QString::fromUtf8(doc.readAll()));
  const TIncludeCheckResult result =
      CheckIncludes(table, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  for (const TIncludeFinding& f : result.Findings) std::fprintf(stderr, "%s\n", qPrintable(f.Text()));
  if (!result.Findings.empty()) {
    std::fprintf(stderr, "include_check: %zu include(s) against the layer table of %s\n", result.Findings.size(),
                 argv[1]);
    return 1;
  }
  std::printf("include_check: %d files, %d includes, all within the layer table\n", result.Files, result.Includes);
  return 0;
}
