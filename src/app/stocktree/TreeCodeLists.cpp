/*
 * Picks the code list that belongs to a job mode and tells where a code stands in a list.
 * CdNamsOfMode fills the caller's list from the stock tree or from the source's own fields, and
 * CdPosFlags builds on CdIndexOf. Nothing is kept between calls.
 */
#include "app/stocktree/TreeCodeLists.h"

#include "datastore/masters/CdLayout.h"

bool CdNamsOfMode(int mode, const TCdNamsSource& source, TCdNams& list) {
  static const TStockTree none;
  // Without a tree, the modes that read one copy from a default-built tree, so they hand out an
  // empty list and still return true.
  const TStockTree& tree = source.Tree ? *source.Tree : none;
  switch (mode) {
    case 0:
    case 10:
      list = tree.WebList;
      return true;
    case 2:
      list = tree.ScrList;
      return true;
    case 3:
    case 11:
    case 17:
      list = tree.TreeList;
      return true;
    case 5:
      list = source.KindList5;
      return true;
    case 6:
    case 15:
    case 18:
      // No stock, no entry: a job given an empty code would read nothing
      // under a blank name.
      list.clear();
      if (!source.ChartCd.isEmpty()) AddCdNam(list, source.ChartCd, source.ChartNam, 0);
      return true;
    case 16:
      list = tree.FunList;
      return true;
    case 19:
      list = source.ChkList;
      return true;
    case 20:
      list.clear();
      if (!tree.FirstGrpIdxCd.isEmpty()) AddCdNam(list, tree.FirstGrpIdxCd, source.FirstGrpIdxNam, 0);
      return true;
    default:
      return false;
  }
}

int CdIndexOf(const TCdNams& list, const QString& code) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Code == code) return int(i);
  return -1;
}

TCdPosFlags CdPosFlags(const TCdNams& list, const QString& code) {
  TCdPosFlags f;
  const int i = CdIndexOf(list, code);
  if (i < 0) {
    f.AtFirst = f.AtLast = list.size() <= 1;
  } else {
    f.AtFirst = i <= 0;
    f.AtLast = i >= int(list.size()) - 1;
  }
  return f;
}

bool IsSelectableCd(const QString& code) {
  const QString c = code.trimmed();
  // The trimmed text is compared, so the control code with blanks around it is refused too.
  return !c.isEmpty() && c != CdCtrlCode;
}
