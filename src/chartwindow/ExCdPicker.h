#pragma once
// The comparison-code picker's rules without its window: the name search of
// its code combo, and the main window's index list reached through a small
// role the main window registers.

#include <QString>
#include <QStringList>

class QComboBox;
class TClientDataSet;

// "code：name" of every stock of ACds whose name contains AText (exact
// case), from its first record to its end; never the control row "0000",
// nothing for an empty text. The cursor is left at its end.
QStringList ExCdNameSearch(TClientDataSet& ACds, const QString& AText);

// The main window's sections of domestic indices and futures, foreign
// indices, group indices and exchange rates, for the picker's index list.
class TCdExListLink {
 public:
  virtual ~TCdExListLink() = default;
  // Fills ACombo with the section headers and the entries of open sections.
  virtual void CdExDropDown(QComboBox& ACombo) {}
  // A chosen row: a header opens or closes its section and answers "";
  // an entry answers its code.
  virtual QString CdExGetCd(const QString& ACaption) { return {}; }
};
// nullptr restores the stand-in, which lists nothing.
void SetCdExListLink(TCdExListLink* ALink);
TCdExListLink& CdExListLink();
