/*
 * Builds the text lines of the stock list export and of the saved order file, and writes either
 * one as Shift_JIS. The line builders touch no file; both writers pass their lines through
 * TreeOutBytes to WriteFileAtomic and return its result.
 */
#include "app/stocktree/TreeExport.h"

#include "app/stocktree/StockTree.h"
#include "components/text/CommaText.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

QString TreeOutText(const QString& text) {
  QString s = text;
  s.remove(u'\r');
  s.remove(u'\n');
  // Full-width blanks go from inside the text too, and trimming comes last so that blanks they had
  // enclosed are also cut.
  s.remove(QChar(0x3000));
  return s.trimmed();
}

QStringList TreeOutLines(const TTreeOutSpec& spec, const std::vector<TTreeOutRow>& rows) {
  static const char* const memoCaps[3] = {"銘柄メモ１", "銘柄メモ２", "銘柄メモ３"};
  QStringList lines;
  QStringList header{QStringLiteral("コード"), QStringLiteral("銘　柄")};
  for (const QString& c : spec.Captions) header << TreeOutText(c);
  for (int i = 0; i < 3; ++i)
    if (spec.Memos[size_t(i)]) header << QString::fromUtf8(memoCaps[i]);
  lines << JoinCommaText(header);
  const auto folderNam = spec.FolderNam ? spec.FolderNam : TreeFolderNam;
  const TTreeOutRow* prev = nullptr;
  for (const TTreeOutRow& r : rows) {
    // Each row is compared only with the one before it, so rows must arrive grouped by folder; a
    // folder that comes up again later gets a second heading. Kn is compared as well, so equal Gs
    // or Ns under another Kn start a new folder.
    bool newFolder = false;
    if (spec.Order == 2) newFolder = !prev || prev->Kn != r.Kn || prev->Gs != r.Gs;
    if (spec.Order == 3) newFolder = !prev || prev->Kn != r.Kn || prev->Ns != r.Ns;
    if (newFolder) lines << JoinCommaText({QStringLiteral("< %1 >").arg(folderNam(spec.Order, r.Kn, r.Gs, r.Ns))});
    QStringList fields{r.Cd, r.Nam};
    fields << r.Cells;
    for (int i = 0; i < 3; ++i)
      if (spec.Memos[size_t(i)]) fields << TreeOutText(r.Memos[size_t(i)]);
    lines << JoinCommaText(fields);
    prev = &r;
  }
  return lines;
}

namespace {
QByteArray TreeOutBytes(const QStringList& lines) {
  QByteArray bytes;
  // The last line gets its CR LF too.
  for (const QString& line : lines) bytes += ToSjis(line) + "\r\n";
  return bytes;
}
}  // namespace

bool WriteTreeOutFile(const QString& fileName, const QStringList& lines, QString* errorText) {
  return WriteFileAtomic(fileName, TreeOutBytes(lines), errorText);
}

QStringList TreeSjJunLines(const QString& presetCaption, const QStringList& codes) {
  QStringList lines{QStringLiteral("「%1」の並び順です。上下変更など、自由に編集して下さい。").arg(presetCaption)};
  lines << codes;
  return lines;
}

bool WriteTreeSjJunFile(const QString& fileName, const QString& presetCaption, const QStringList& codes,
                        QString* errorText) {
  return WriteFileAtomic(fileName, TreeOutBytes(TreeSjJunLines(presetCaption, codes)), errorText);
}
