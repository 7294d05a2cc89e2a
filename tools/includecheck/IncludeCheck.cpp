/*
 * Checks the #include lines of a source tree against a table of layers written in Markdown.
 * ParseLayerTable turns that table into one rule per row, or sets Error. CheckIncludes then looks
 * up the rule of each source file's top folder, works out where its includes land, and collects a
 * finding for each breach. Problems with the table or a file also come back as findings, and with
 * a bad table no source file is read.
 */
#include "IncludeCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

// The name must match exactly, and the first row wins if a folder is listed twice. The result
// points into Rules, so it is valid only until the table changes; null means the folder has no
// row.
const TLayerRule* TLayerTable::Find(const QString& folder) const {
  for (const TLayerRule& r : Rules)
    if (r.Folder == folder) return &r;
  return nullptr;
}

namespace {

// `chart/` -> chart; "every folder" and "—" are handled by the caller.
QStringList FoldersOf(const QString& cell) {
  QStringList folders;
  // Only names in backquotes with a closing slash count, so other words in the cell are passed
  // over.
  static const QRegularExpression quoted(QStringLiteral("`([^`]+)/`"));
  for (auto it = quoted.globalMatch(cell); it.hasNext();) folders << it.next().captured(1);
  return folders;
}

QStringList Cells(const QString& row) {
  QString inner = row.trimmed();
  // The outer bars go first, since split would otherwise give an empty cell at each end and shift
  // the columns: "| a | b |" must give a and b.
  if (inner.startsWith(u'|')) inner.remove(0, 1);
  if (inner.endsWith(u'|')) inner.chop(1);
  QStringList cells = inner.split(u'|');
  for (QString& c : cells) c = c.trimmed();
  return cells;
}

}  // namespace

// Stops at the first error. Rows read before it stay in Rules, so a caller has to look at Error
// before using them.
TLayerTable ParseLayerTable(const QString& markdown) {
  TLayerTable table;
  const QStringList lines = markdown.split(u'\n');
  qsizetype i = 0;
  static const QRegularExpression heading(QStringLiteral("^#+\\s+The layer table\\s*$"));
  while (i < lines.size() && !heading.match(lines[i].trimmed()).hasMatch()) ++i;
  if (i == lines.size()) {
    table.Error = QStringLiteral("no section \"The layer table\"");
    return table;
  }
  while (i < lines.size() && !lines[i].trimmed().startsWith(u'|')) ++i;
  // i stands on the header row, and the line after it must exist as the separator.
  if (i + 1 >= lines.size()) {
    table.Error = QStringLiteral("the section \"The layer table\" has no table");
    return table;
  }
  const QStringList header = Cells(lines[i]);
  if (header.size() < 4 || header[0] != u"folder" || header[1] != u"may include" || header[2] != u"widgets" ||
      header[3] != u"settings") {
    table.Error = QStringLiteral("the layer table's columns are not: folder | may include | widgets | settings");
    return table;
  }
  // Adding 2 steps over the header and the separator row. The table ends at the first line that
  // does not start with a bar.
  for (i += 2; i < lines.size() && lines[i].trimmed().startsWith(u'|'); ++i) {
    const QStringList cells = Cells(lines[i]);
    const QStringList folder = FoldersOf(cells.value(0));
    if (cells.size() < 4 || folder.size() != 1) {
      table.Error = QStringLiteral("unreadable row of the layer table: %1").arg(lines[i].trimmed());
      return table;
    }
    TLayerRule rule;
    rule.Folder = folder[0];
    rule.MayIncludeAll = cells[1].contains(QStringLiteral("every folder"));
    rule.MayInclude = FoldersOf(cells[1]);
    // Only the start of the cell is compared, so a remark may follow the "no". A cell that starts
    // otherwise, or is empty, sets no restriction.
    rule.WidgetFree = cells[2].startsWith(QStringLiteral("no"));
    rule.SettingsFree = cells[3].startsWith(QStringLiteral("no"));
    // Having no folders must be written out as a dash, so that a name without its backquotes or
    // slash is reported instead of being read as none.
    if (!rule.MayIncludeAll && rule.MayInclude.isEmpty() && cells[1] != u"—") {
      table.Error = QStringLiteral("row %1/ names no folders it may include (write \"—\" for none)").arg(rule.Folder);
      return table;
    }
    table.Rules.push_back(rule);
  }
  if (table.Rules.empty()) table.Error = QStringLiteral("the layer table has no rows");
  return table;
}

QString TIncludeFinding::Text() const {
  // Lines count from 1, so 0 marks a finding about a whole file, a folder or the table.
  return Line > 0 ? QStringLiteral("src/%1:%2: %3").arg(File).arg(Line).arg(Message)
                  : QStringLiteral("src/%1: %2").arg(File, Message);
}

TIncludeCheckResult CheckIncludes(const TLayerTable& table, const QString& srcRoot, const QString& widgetsHeaderDir) {
  TIncludeCheckResult result;
  const QDir root(QFileInfo(srcRoot).absoluteFilePath());
  if (!table.Error.isEmpty()) {
    // Text() puts src/ in front of the path, hence the step up to reach docs.
    result.Findings.push_back({QStringLiteral("../docs/architecture.md"), 0, table.Error});
    return result;
  }
  // Every folder of src/ needs its row, so a new folder cannot slip past.
  const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& f : folders)
    if (!table.Find(f))
      result.Findings.push_back({f + u'/', 0, QStringLiteral("folder has no row in the layer table")});

  // The first group is the opening mark, which tells quoted from angled names, and the second is
  // the name. The match starts at the line's beginning, so an include behind // does not count.
  static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
  QDirIterator it(root.absolutePath(), {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.hpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << root.relativeFilePath(it.next());
  // The iterator gives no fixed order; sorting keeps the report the same between runs.
  files.sort();
  for (const QString& rel : files) {
    // Only the first part of the path counts, so chart/axis/Scale.cpp would fall under chart.
    const QString folder = rel.section(u'/', 0, 0);
    const TLayerRule* rule = table.Find(folder);
    // Files directly in src/ belong to no layer, and a folder without a row was reported above.
    // Neither adds to the file count.
    if (!rule || !rel.contains(u'/')) continue;
    QFile file(root.filePath(rel));
    if (!file.open(QIODevice::ReadOnly)) {
      result.Findings.push_back({rel, 0, QStringLiteral("cannot be read")});
      continue;
    }
    ++result.Files;
    const QString fileDir = QFileInfo(root.filePath(rel)).absolutePath();
    QTextStream in(&file);
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
      const QRegularExpressionMatch m = include.match(in.readLine());
      if (!m.hasMatch()) continue;
      ++result.Includes;
      const QString target = m.captured(2);
      const bool quoted = m.captured(1) == u"\"";
      auto report = [&](const QString& message) { result.Findings.push_back({rel, lineNo, message}); };

      // Where the include lands inside src/: beside the file first (as the
      // compiler looks for quoted names), else from the root of src/.
      QString landed;
      if (quoted && QFileInfo::exists(QDir(fileDir).filePath(target))) {
        landed = root.relativeFilePath(QDir::cleanPath(QDir(fileDir).filePath(target)));
        // A quoted path can lead out of src/, where no folder rule applies.
        if (landed.startsWith(QStringLiteral("../"))) landed.clear();
      } else if (target.contains(u'/') &&
                 (folders.contains(target.section(u'/', 0, 0)) || table.Find(target.section(u'/', 0, 0)))) {
        // It is enough that the folder exists or has a row; the header itself need not be found.
        landed = target;
      }
      if (!landed.isEmpty()) {
        // Comes before the folder rules, so it also binds a folder that may include every other
        // one.
        if (rule->SettingsFree && SettingsGlobalsHeaders.contains(landed)) {
          report(QStringLiteral("%1/ runs on worker threads and may not include the settings globals (%2): it reads "
                                "the job's settings copy")
                     .arg(folder, target));
          continue;
        }
        const QString to = landed.section(u'/', 0, 0);
        // A folder may include its own headers without naming itself in its row.
        if (to == folder || rule->MayIncludeAll || rule->MayInclude.contains(to)) continue;
        // Both branches report the same breach of the table; the test only chooses the wording.
        if (rule->WidgetFree && (to == u"controls" || to == u"chartview"))
          report(QStringLiteral("%1/ is widget-free and may not include the widget folder %2/ (%3)")
                     .arg(folder, to, target));
        else
          report(QStringLiteral("%1/ may not include %2/ (%3): against the layer table").arg(folder, to, target));
        continue;
      }
      // Reached only by includes that do not land in src/. The header folder lets short names such
      // as QLabel be recognised; when it is empty, only names starting with QtWidgets are.
      if (rule->WidgetFree && !widgetsHeaderDir.isEmpty() &&
          (target.startsWith(QStringLiteral("QtWidgets")) || QFileInfo::exists(widgetsHeaderDir + u'/' + target)))
        report(QStringLiteral("%1/ is widget-free and may not include the Qt Widgets header <%2>").arg(folder, target));
    }
  }
  // A check that read nothing would pass on anything.
  if (result.Files == 0) result.Findings.push_back({QString(), 0, QStringLiteral("no source files found")});
  return result;
}
