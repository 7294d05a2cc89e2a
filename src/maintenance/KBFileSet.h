#pragma once
// A stock's own files in the data folder, as the inspect-and-delete tool
// shows them: the four price files (minute, day, week, month), their
// my-simulation inputs (each price file's name followed by "0"), the option
// settings file and the drawings file; their times and states, and the
// deletion of the ticked ones with a count of what was really deleted.

#include <QString>
#include <array>

#include "platform/DateTime.h"

class TWebDmF;

struct TKBFileSet {
  std::array<QString, 4> Price;  // ".f", ".d", ".w", ".m"
  std::array<QString, 4> Sim;    // the same names with "0" appended
  QString Cht, Lin;
};

// The files of Code; every path empty for an empty code or one that names
// no plain file.
TKBFileSet KBFileSetOf(const QString& code);

// "yyyy/mm/dd hh:nn:ss" of a file's last write, or "----/--/-- --:--:--".
QString KBFileTimeText(TDateTime t);
// A price file's state: "正常　<rows> Rec" with rows, "破損の可能性" when it
// exists without readable rows, "該当なし" when missing.
QString KBPriceStateText(bool exists, int count);
// Another file's state: "該当なし" when missing, else nothing.
QString KBOtherStateText(bool exists);
// The latest last-write time of the four my-simulation files (0: none).
TDateTime KBSimTime(const TKBFileSet& files);

struct TKBDelTicks {
  std::array<bool, 4> Price{};
  bool Sim = false;
  bool Cht = false;
  bool Lin = false;
  bool Any() const { return Price[0] || Price[1] || Price[2] || Price[3] || Sim || Cht || Lin; }
};

// Deletes the ticked files: for each bar kind the price file, then its
// my-simulation file, then the settings and drawings. Answers the files
// really deleted (a missing file or a failed deletion counts nothing).
int DeleteKBFileSet(const TKBFileSet& files, const TKBDelTicks& ticks);
