#pragma once
// The stock list written to a file, and the saved stock orders of the
// market presets.
//
// Export: a header line ("コード", "銘　柄", the caption of every data column
// the tree shows, the memo captions chosen), then for each exported stock its
// code, name, the texts of its shown cells and the memos chosen. In the
// sector orders (2 and 3) a line "< folder >" goes before the first stock of
// each folder. Every line is comma text; the file is Shift_JIS with CR LF and
// replaces the old one only once it is written whole.
//
// Saved order: "TreeSjJun<n>.txt" in the data folder, a title line and then
// one code per line, which the user may edit; the tree sorts by it while the
// preset's "保存並び" is on.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// One exported stock.
struct TTreeOutRow {
  QString Cd, Nam, Kn, Gs, Ns;
  // One text per shown column, empty where the column has no value (so the
  // values stay under their captions).
  QStringList Cells;
  std::array<QString, 3> Memos;  // Txt, Txt2, Txt3
};

struct TTreeOutSpec {
  int Order = 0;            // the tree order 0..3
  QStringList Captions;     // the shown columns' header captions as the labels show them
  std::array<bool, 3> Memos{};  // TreeOutTxt, TreeOutTxt2, TreeOutTxt3
  // A folder's caption in the sector orders (the tree's own by default).
  std::function<QString(int order, const QString& kn, const QString& gs, const QString& ns)> FolderNam;
};

// A caption or memo as one field: line breaks and full-width blanks removed,
// trimmed.
QString TreeOutText(const QString& text);

// The lines of the export file (without line ends).
QStringList TreeOutLines(const TTreeOutSpec& spec, const std::vector<TTreeOutRow>& rows);

// Writes Lines as Shift_JIS with CR LF over FileName; the old file stays as
// it was when the write fails (ErrorText then says why).
bool WriteTreeOutFile(const QString& fileName, const QStringList& lines, QString* errorText = nullptr);

// The saved order file of a preset: its title line and the codes.
QStringList TreeSjJunLines(const QString& presetCaption, const QStringList& codes);
bool WriteTreeSjJunFile(const QString& fileName, const QString& presetCaption, const QStringList& codes,
                        QString* errorText = nullptr);
