/*
 * Keeps an edit field that resolves typed text to a stock code, with a list that is filled only
 * for the time it is open. Enter either takes the text as a code or asks the window for matches; a
 * single match and a closing list both pass through CloseUp, which cuts the item to its code and
 * hands it to FindCd. FindCd shows, records and announces the code. searchShown_ tells DropDown
 * whose items the list holds, and lastCode_ is what Cancel goes back to.
 */
#include "controls/combos/KvComboBoxCd.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include "components/text/CdNamText.h"
#include "components/text/CommaText.h"
#include "components/text/TextUtils.h"
#include "controls/ControlEnvironment.h"

namespace {
// The control row of the stock master: never a recent stock.
const QString ControlRowCode = QStringLiteral("0000");
}  // namespace

TKvComboBoxCd::TKvComboBoxCd(QWidget* parent) : TComboBoxBase(parent) {
  SetStyle(csDropDown);
  SetDropDownWidth(300);
  // The items are the recent list or the matches of a search, never a
  // completion source for what is typed.
  setCompleter(nullptr);
  // textEdited fires only for the user's edits, so the setEditText calls in this class do not run
  // TextEdited.
  connect(lineEdit(), &QLineEdit::textEdited, this, &TKvComboBoxCd::TextEdited);
}

QString TKvComboBoxCd::GetCd() const { return currentText().toUpper(); }

// Unlike FindCd, this does not call OnFind, so a window can set the code without hearing it back.
void TKvComboBoxCd::SetCd(const QString& cd) {
  setEditText(cd.toUpper());
  lastCode_ = currentText();
  SaveHistory();
}

QString TKvComboBoxCd::GetLists() const { return JoinCommaText(recent_); }

void TKvComboBoxCd::FindCd(const QString& cd) {
  setEditText(CodeToQuoteSymbol(cd));
  SaveHistory();
  // The name belongs to the code just shown (the cache is refreshed when it
  // holds another code's name).
  const QString nam = GetNam();
  if (OnFind) OnFind(this, currentText(), nam);
}

// Without a handler nothing is cached, so a handler attached later is still asked for the same
// code.
QString TKvComboBoxCd::GetNam() {
  const QString cd = GetCd();
  if (cd.isEmpty()) return QString();
  if (cd == cachedCd_) return cachedNam_;
  if (!OnGetCdNam) return QString();
  QString nam = cachedNam_;
  OnGetCdNam(this, cd, nam);
  cachedNam_ = nam;
  cachedCd_ = cd;
  return cachedNam_;
}

bool TKvComboBoxCd::Recorded(const QString& text) { return text != ControlRowCode && !text.isEmpty(); }

QStringList TKvComboBoxCd::RecentWith(const QStringList& recent, int count, const QString& cd, const QString& nam) {
  return SplitCommaText(UpdateCdHistory(count, cd, nam, JoinCommaText(recent)));
}

void TKvComboBoxCd::ShowSetCd(const QString& text, const QStringList& recent, const QString& cachedCd,
                              const QString& cachedNam) {
  setEditText(text);
  lastCode_ = currentText();
  recent_ = recent;
  cachedCd_ = cachedCd;
  cachedNam_ = cachedNam;
}

// Returns before calling any handler when no list is held or the text is empty or the control row.
// Otherwise the stored list is read again first, so the new entry is added to what is stored now
// and not to an older copy.
void TKvComboBoxCd::SaveHistory() {
  const QString text = currentText();
  if (DropSaveCount == 0 || !Recorded(text)) return;
  if (OnReadLists) {
    QString list = JoinCommaText(recent_);
    OnReadLists(this, list);
    recent_ = SplitCommaText(list);
  }
  const QString nam = GetNam();
  const QString cd = GetCd();
  recent_ = RecentWith(recent_, DropSaveCount, cd, nam);
  if (OnWriteLists) OnWriteLists(this, JoinCommaText(recent_));
}

void TKvComboBoxCd::DoEnter() {
  TComboBoxBase::DoEnter();
  lineEdit()->selectAll();
}

void TKvComboBoxCd::DoExit() {
  TComboBoxBase::DoExit();
  SaveHistory();
}

// For a search the items are already in place and must not be replaced by the recent list.
void TKvComboBoxCd::DropDown() {
  lastCode_ = currentText();
  if (searchShown_) return;
  if (OnReadLists) {
    QString list = JoinCommaText(recent_);
    OnReadLists(this, list);
    recent_ = SplitCommaText(list);
  }
  ReplaceItems(recent_);
}

// While Cancel is closing the list, the text left in the field must not be announced as a choice.
void TKvComboBoxCd::CloseUp() {
  searchShown_ = false;
  ReplaceItems({});
  if (!cancelling_) FindCd(CdOfText(currentText()));
}

// CloseUp is called directly when no list is open, so the items and the search state are reset
// either way. The return to lastCode_ goes through FindCd, so OnFind hears it too.
void TKvComboBoxCd::Cancel() {
  cancelling_ = true;
  if (DroppedDown())
    CloseList();
  else
    CloseUp();
  cancelling_ = false;
  FindCd(lastCode_);
}

// Arrow keys carry no text and pass through. Backspace carries an unprintable character, so it is
// tested by its key.
bool TKvComboBoxCd::ListKeyPress(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ChooseItem(view()->currentIndex().row());
      return true;
    case Qt::Key_Escape:
      Cancel();
      return true;
    default:
      break;
  }
  // Typing is blocked while the list is open; moving in it is not.
  if (!e->text().isEmpty() && (e->text()[0].isPrint() || e->key() == Qt::Key_Backspace)) {
    ControlBeep();
    return true;
  }
  return false;
}

void TKvComboBoxCd::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // The flag is cleared before EnterPressed, which may set it again for a new search.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    searchShown_ = false;
    EnterPressed();
    return;
  }
  if (key == Qt::Key_Escape) {
    searchShown_ = false;
    Cancel();
    return;
  }
  QComboBox::keyPressEvent(e);
  if (!e->text().isEmpty()) searchShown_ = false;
}

void TKvComboBoxCd::EnterPressed() {
  const QString text = currentText();
  if (text.isEmpty()) {
    Cancel();
    return;
  }
  // "7203" is taken as a code at once, while "72?3" goes to the search.
  if (IsSingleByteText(text) && !text.contains(QLatin1Char('?'))) {
    FindCd(text);
    return;
  }
  // Part of a name, or a code mask: the window searches.
  QStringList matches;
  if (OnAddDropList) OnAddDropList(this, text, matches);
  if (matches.isEmpty()) {
    ControlBeep();
    return;
  }
  // The match is still a full item text; CloseUp reduces it to the code and announces it without a
  // list being opened.
  if (matches.size() == 1) {
    setEditText(matches.first());
    CloseUp();
    return;
  }
  ReplaceItems(matches);
  // Must be set before the list opens, or DropDown would put the recent list in place of the
  // matches.
  searchShown_ = true;
  showPopup();
}

// Acts only when the user empties the field. Forgetting lastCode_ keeps a later Escape or Enter
// from bringing the erased code back.
void TKvComboBoxCd::TextEdited(const QString& text) {
  if (!text.isEmpty()) return;
  lastCode_.clear();
  cachedNam_.clear();
  cachedCd_.clear();
  FindCd(QString());
}
