#pragma once
// Reads a PDF a test wrote back through poppler's command-line tools
// (poppler-utils, installed by scripts/setup.sh): the text of its pages in
// their layout, the page count and a rendered page.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdftest {

inline QString Run(const QString& tool, const QStringList& args) {
  if (QStandardPaths::findExecutable(tool).isEmpty())
    return QStringLiteral("<%1 is missing: run scripts/setup.sh (poppler-utils)>").arg(tool);
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the whole file, pages split by form feeds, columns kept in
// their places.
inline QString Text(const QString& pdf) {
  return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The text of each page.
inline QStringList Pages(const QString& pdf) {
  QStringList pages = Text(pdf).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The lines of a page's text, blanks between words squeezed to one.
inline QStringList Lines(const QString& pageText) {
  QStringList out;
  for (QString l : pageText.split(QChar('\n'))) {
    l = l.simplified();
    if (!l.isEmpty()) out << l;
  }
  return out;
}

// The text without any blank: a PDF keeps no blanks of their own, so the
// gaps between words come back as one, several or none.
inline QString NoBlanks(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

// Page Page (1-based) rendered at Dpi.
inline QImage Render(const QString& pdf, int page, int dpi = 50) {
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("page"));
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
       QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, base});
  return QImage(base + QStringLiteral(".png"));
}

}  // namespace pdftest
