#include "app/program/CommandLine.h"

TCmdLine ParseCmdLine(const QStringList& args) {
  TCmdLine cmd;
  if (args.size() != 2 || args[0] != QLatin1String("Scr")) return cmd;
  const QString& number = args[1];
  // Digits only: no sign, blank or leading "+" that toInt would accept.
  if (number.isEmpty() || number.size() > 2) return cmd;
  for (QChar c : number)
    if (c < u'0' || c > u'9') return cmd;
  const int n = number.toInt();
  if (n < 1 || n > 23) return cmd;
  cmd.Param1 = args[0];
  cmd.Param2 = QString::number(n);
  return cmd;
}
