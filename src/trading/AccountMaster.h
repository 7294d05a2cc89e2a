#pragma once
// The account master's rules without its window: the checks of the edits and
// adding, correcting and deleting an account row of Kz.db.
//
// Only the accounts "1".."9" are the user's; a correction that changes an
// account's code leaves the stored trade lines under the old code, and a
// deletion leaves them too (the window asks first and says so).

#include <QString>
#include <functional>

#include "platform/Currency.h"

class TClientDataSet;

// The message of a refused edit; empty when accepted.
QString CheckKzCode(const QString& text);              // exactly one of "1".."9"
QString CheckKzName(const QString& text);              // not blank
QString CheckKzCurrency(int yt, const QString& text);  // domestic, or a name for a foreign use
QString CheckKzRate(Currency rate);                    // above 0

enum class TKzAction { Add = 1, Correct = 2, Delete = 3 };

// The values of the edits.
struct TKzEdits {
  QString Kz, Nam;
  int Yt = 0;
  QString Tk;
  Currency Ks;
  QString SrcKz;  // the code of the row being corrected or deleted
};

struct TKzOutcome {
  bool Stored = false;
  QString Msg;             // the status text: the refusal, or "<action>しました"
  bool FocusCode = false;  // the code edit takes the focus
  bool Bark = false;       // the refusal sound
};

// The question before a code change, and before a deletion.
QString KzRenameQuestion();
QString KzDeleteQuestion(const QString& code);

// Adds, corrects or deletes on the account master Kz (open, any order). Ask
// answers the Yes/No questions (No focused). The code and name edits are
// checked for an add and a correction first.
TKzOutcome ApplyKzAction(TClientDataSet& kz, TKzAction action, const TKzEdits& edits,
                         const std::function<bool(const QString& question)>& ask);

// The filter that shows only the user's accounts "1".."9".
QString UserKzFilter();
// The filter that hides the all-kinds row "0" of the trade-kind master.
QString UserTrFilter();
