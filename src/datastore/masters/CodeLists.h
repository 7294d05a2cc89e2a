#pragma once
// Code-and-name lists passed between the stock tree, the thumbnails, the
// screening, the downloads and the maintenance windows.

#include <QString>
#include <vector>

struct TCdNam {
  QString Code;
  QString Nam;
  int Value = 0;
};

using TCdNams = std::vector<TCdNam>;

// Appends (Code, Nam, Value) at the end of List.
void AddCdNam(TCdNams& List, const QString& Code, const QString& Nam, int Value);
