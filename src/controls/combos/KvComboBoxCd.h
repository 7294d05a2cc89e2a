#pragma once
// TKvComboBoxCd: the field in which the user names a stock, by its code, by
// part of its name or a "?" code mask (choosing among the matches), or from
// the recent stocks in its list. The combo knows nothing of the stock
// master: the window gives names, search results and the storage of the
// recent list through four events and hears the chosen code through OnFind.
//
// While closed the combo holds no items. Opening it shows the recent list
// (most recent first, "code：name"); a name search shows its matches
// instead. Choosing an item leaves only its code in the field.

#include <QStringList>
#include <functional>

#include "controls/combos/ComboBase.h"

class TKvComboBoxCd : public TComboBoxBase {
  Q_OBJECT

 public:
  explicit TKvComboBoxCd(QWidget* parent = nullptr);

  // Fill Items with the items (MakeCdNam of code and name) matching Search.
  std::function<void(QObject* sender, const QString& search, QStringList& items)> OnAddDropList;
  // A code was chosen (or cleared: empty code).
  std::function<void(QObject* sender, const QString& code, const QString& nam)> OnFind;
  // Give the name of a code.
  std::function<void(QObject* sender, const QString& cd, QString& nam)> OnGetCdNam;
  // Supply the stored recent list (comma text).
  std::function<void(QObject* sender, QString& listCommaText)> OnReadLists;
  // Store the recent list (comma text).
  std::function<void(QObject* sender, const QString& listCommaText)> OnWriteLists;

  // Most entries of the recent list; 0 = no recent list is held.
  int DropSaveCount = 0;

  // The code in the field, upper-cased.
  QString GetCd() const;
  // Shows Cd (upper-cased) as the code to return to, and records it as used.
  void SetCd(const QString& cd);
  // The recent list as comma text.
  QString GetLists() const;
  // Shows Cd in the quote-symbol form, records it as used and announces it
  // through OnFind with its name.
  void FindCd(const QString& cd);
  // The name of GetCd, asked of the window once per code.
  QString GetNam();

  bool SearchShown() const { return searchShown_; }
  const QStringList& RecentList() const { return recent_; }

  // The recent-list write of SetCd, for a window that answers SetCd calls
  // before it makes its combo: whether Text (the code as shown) is recorded,
  // and the recent list with Cd (named Nam) recorded in it.
  static bool Recorded(const QString& text);
  static QStringList RecentWith(const QStringList& recent, int count, const QString& cd, const QString& nam);
  // The combo as those calls left it: Text shown as the code to return to,
  // the recent list and the name look-up's last code and name.
  void ShowSetCd(const QString& text, const QStringList& recent, const QString& cachedCd, const QString& cachedNam);

 protected:
  void DoEnter() override;
  void DoExit() override;
  void DropDown() override;
  void CloseUp() override;
  bool ListKeyPress(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SaveHistory();
  void Cancel();
  void EnterPressed();
  void TextEdited(const QString& text);

  bool searchShown_ = false;
  bool cancelling_ = false;
  QStringList recent_;
  QString lastCode_;
  QString cachedNam_;
  QString cachedCd_;
};
