#pragma once
// The stock-code master update without its window: the new master is a copy
// of the reference (the sample master), into which the user's own data of
// the previous master is carried (groups, memos, trash marks, the figures of
// the last reads, stocks the reference no longer lists), then a fixed list
// of normalisations runs over every row. Each change writes one report line.
//
// RunCdUpdate does the whole run on the files: the previous master is kept
// under its ".bak" name and put back when anything fails, so a failed or
// cancelled run leaves Cd.db as it was. The caller closes the data module's
// master and trading record before and reopens them after. Main thread only.

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TClientDataSet;

// "銘柄名の更新": 0 keeps every user's name, 1 all but Chinese stocks, 2 all.
enum TCdUpName { cunNone = 0, cunNotChinese = 1, cunAll = 2 };

struct TCdUpdateOptions {
  int NameMode = cunNotChinese;
  bool UpperTrading = false;  // "全コードを大文字"
  bool CopyMemo = true;       // "銘柄メモをコピー"
  bool DustDel = false;       // "不要ごみ箱の削除"
};

// The report text of a number ("を「銘柄追加」しました" ..); empty for others.
QString CdUpdateText(int no);
// "[ code：name ] text".
QString CdUpdateLine(const QString& cd, const QString& nam, int no);

// Value occurs in Text: not empty and a part of it, as written.
bool OccursIn(const QString& value, const QString& text);
// An old Shanghai code: exactly 8 characters, ending ".SS" in any case and
// beginning with "6"; converted by putting "60" for the first "6".
bool IsOldShanghaiCd(const QString& cd);
QString ConvertShanghaiCd(const QString& cd);

// What a run reports and asks while it works.
struct TCdUpdateHooks {
  std::function<void(const QString& line)> Report;
  // One step of the progress; false asks the run to stop (it then fails).
  std::function<bool()> Step;
  std::function<void(int max)> SetMax;
  // A row that could not be carried over, or the failure that ended the run.
  std::function<void(const QString& text)> Error;
};

// The trading record's old Shanghai codes converted (no report) and every
// distinct non-empty code of it in upper case; Converted is set when a code
// was converted.
QSet<QString> PrepareTradingCodes(TClientDataSet& trading, bool* converted = nullptr);
// Every old Shanghai code of the master converted, report 60 each; answers
// the count.
int ConvertMasterShanghaiCodes(TClientDataSet& master, TCdUpdateHooks& hooks);
// The two passes: the previous master's rows carried into the new one, then
// the normalisations over the new one. Raises on a failure of the dataset.
void MergeCdMasters(TClientDataSet& oldCds, TClientDataSet& newCds, const QSet<QString>& tradingCodes,
                    const TCdUpdateOptions& options, TCdUpdateHooks& hooks);
// The trash-only pass: every row in the trash whose code the trading record
// does not use is removed (report 99); answers the count.
int DeleteUnusedDust(TClientDataSet& master, const QSet<QString>& tradingCodes, TCdUpdateHooks& hooks);
// Every code of the trading record in upper case, in file order.
void UpperTradingCodes(TClientDataSet& trading);

// ---- the whole run on the files

struct TCdUpdateFiles {
  QString Sample;   // the reference master
  QString Local;    // the master being rebuilt (its ".bak" beside it)
  QString Trading;  // Trading.db
};

enum class TCdUpdateMode { Update, DustOnly };

struct TCdUpdateResult {
  bool Ok = false;
  bool Changed = false;  // a field written or a row removed
  int DustCount = 0;     // rows the trash-only pass removed
};

// Fetches the reference into a file (true when a whole body arrived); the
// web mode's download, replaceable in tests.
using TCdFetch = std::function<bool(const QString& fileName)>;

// The header line of the trash pass: 35 blanks, "----- ごみ箱削除 ,N 銘柄 -----".
QString CdDustHeader(int count);

// One run. With Fetch set (web mode) the reference is first replaced by the
// downloaded master, but only when the download opens as a master with the
// reference's fields; otherwise the run fails with the error text
// "Ｗｅｂから銘柄マスタの読込に失敗しました" through hooks.Error and the
// reference and the master stay as they were.
TCdUpdateResult RunCdUpdate(const TCdUpdateFiles& files, TCdUpdateMode mode, const TCdUpdateOptions& options,
                            const TCdFetch& fetch, TCdUpdateHooks& hooks);

// The text of a failed web read (the run's error box).
inline constexpr const char* CdWebReadFailed = "Ｗｅｂから銘柄マスタの読込に失敗しました";
