#pragma once
// The stock-code entry's pieces without widgets: the pseudo codes of the
// browser page with names of their own, and the sectioned drop-down of
// indices, futures, group indices and currencies (cmbCdEx) with headers
// that open and close their section.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// "HomePage" and "Support" (any case) have names of their own; "" for any
// other code.
QString SpecialCdNam(const QString& code);

class TCdExSections {
 public:
  static constexpr int Count = 4;  // domestic, foreign indices, group indices, currencies
  // The header images of an open and a closed section.
  static constexpr int OpenImage = 6;
  static constexpr int ClosedImage = 7;

  struct TItem {
    QString Caption;
    int Image = -1;  // headers only
    bool operator==(const TItem&) const = default;
  };

  // The entries ("code：name") of a section, kept sorted as text.
  void SetEntries(int section, QStringList entries);
  bool IsOpen(int section) const { return section >= 0 && section < Count && Open[size_t(section)]; }

  // The drop-down: each header and, when its section is open, its entries.
  std::vector<TItem> DropDownItems() const;
  // The item to select after a drop-down: the first whose caption contains
  // Remembered (the caption of the list's first item before); -1 for none.
  static int ReselectIndex(const std::vector<TItem>& items, const QString& remembered);
  // A chosen caption: a header toggles its section and answers ""; an entry
  // answers its code (the single-byte part before "："), else "".
  QString GetCd(const QString& caption);

  static const QString& Header(int section);

 private:
  std::array<QStringList, Count> Entries;
  std::array<bool, Count> Open{true, true, true, true};
};
