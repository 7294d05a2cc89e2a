#pragma once
// The 79 stock groups as the group dialog edits them: membership is the field
// Grp of each stock-master row (one character of the 79-group alphabet per
// group the stock is in), the trash is the field Dust ("1"), and the row with
// code "0000" is no stock. Plain functions over a master dataset and a book
// of the 79 rows (titles, counts, member lists, the copy buffer) with the
// row operations of the dialog: clear, add, cut, copy, paste, replace, row
// insert and delete, trash moves. No widgets and no settings: the dialog
// hands in the clear target and the marking codes, and reads the status
// texts back.
//
// The master is written through its own cursor (Locate, Edit, Post), so
// every change is posted at once and the master's change flag is set; the
// file is stored by the caller.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "datastore/settings/SettingsTypes.h"  // DefaultGrpTitle

class TClientDataSet;

inline constexpr int GrpRowCount = 79;
// The abnormal-stock and minute-bar rows: never inserted at nor deleted,
// their groups never shift.
bool IsFixedGrpRow(int row);

// Grp with the character of Group added: the alphabet characters of Grp and
// the group's, in group order, each once (anything else is dropped).
QString GrpAdded(const QString& grp, int group);
// Grp with every occurrence of the group's character removed; other
// characters (also those outside the alphabet) are kept.
QString GrpRemoved(const QString& grp, int group);

// How many rows an operation changed (or found), and how many codes were
// not in the master.
struct TGrpTally {
  int Done = 0;
  int Errors = 0;
};

// Adds Group to the stock of each entry (its code is the first comma field).
// Every stock found counts as done, also one already in the group.
TGrpTally AddGrp(TClientDataSet& cds, int group, const QStringList& entries);
// Removes Group from each code's stock.
TGrpTally SubGrp(TClientDataSet& cds, int group, const QStringList& codes);
// Moves each code's stock to the trash (Dust "1") or back ("0"); Done counts
// the stocks that moved.
TGrpTally MoveGrpDust(TClientDataSet& cds, const QStringList& codes, bool toDust);

// One row of the book.
struct TGrpRow {
  QString Title;  // empty: the default title
  int Members = 0;
  int Trash = 0;
  QStringList Codes;  // every stock with the group, in master order
};

// The copy buffer: one group's title (empty when it is the default), counts
// and members.
struct TGrpClip {
  bool Filled = false;
  int Source = 0;
  QString Title;
  int Members = 0;
  int Trash = 0;
  QStringList Codes;
};

// The answer of a row operation: the status text (empty when nothing was
// done), the codes missing from the master, and a refusal (beep and status).
struct TGrpResult {
  QString Status;
  int Errors = 0;
  bool Refused = false;
};

// The warning after an operation that met codes missing from the master,
// counted in lines (file and clipboard sources) or stocks (the thumbnails).
QString GrpErrorText(int errors, bool inLines);

// The cells of a row, for the availability of its operations.
enum class TGrpOp { Clear, ClearAdd, Add, Init, Cut, Copy, Paste, Repl, Ins, Del, ToDust, FromDust };

class TGrpBook {
 public:
  explicit TGrpBook(TClientDataSet& cds);

  // Counts every row from the master: member and trash counts and member
  // lists; titles stay.
  void Count();
  const TGrpRow& Row(int row) const;
  const TGrpClip& Clip() const { return Clip_; }
  // The title as shown (the default when none is set) and as stored (empty
  // when it is the default).
  QString Title(int row) const;
  void SetTitle(int row, const QString& title);
  // Membership or trash changed since the book was made.
  bool Changed() const { return Changed_; }
  bool Available(TGrpOp op, int row) const;

  // The operations of a row; Marking holds the entries of the marking
  // source, ClearCodes the codes the clear removes the group from (the
  // thumbnail stocks or every member).
  TGrpResult Clear(int row, const QStringList& clearCodes);
  TGrpResult ClearAdd(int row, const QStringList& marking);
  TGrpResult Add(int row, const QStringList& marking);
  TGrpResult Init(int row);
  TGrpResult Cut(int row);
  TGrpResult Copy(int row);
  TGrpResult Paste(int row);
  TGrpResult Repl(int row);
  TGrpResult Ins(int row);
  TGrpResult Del(int row);
  // After the confirmation (the dialog's).
  TGrpResult ToDust(int row);
  TGrpResult FromDust(int row);

  // Called with each step of a row shift (position, last position).
  std::function<void(int, int)> OnProgress;

 private:
  // Fills the buffer from Row and, for a cut, removes the group from its
  // members and resets its title.
  int TakeRow(int row, bool cut);
  // Replace: the row loses its members, then takes the buffer's codes and
  // (when set) its title.
  int PutRow(int row, bool replace);
  // A row shift's move of From into To (0: the group drops out).
  void ShiftRow(int from, int to);

  TClientDataSet& Cds_;
  std::array<TGrpRow, GrpRowCount + 1> Rows_;
  TGrpClip Clip_;
  bool Changed_ = false;
  int Errors_ = 0;
};
