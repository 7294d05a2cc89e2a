#pragma once
// The command line of the program. A screening child process is started as
// "<program> Scr <n>" with its part number n (1..23); it screens its own copy
// of the stock master ("Cd.db<n>") hidden and ends. Anything else (no
// parameter, one, three, another word, a number out of range or not a plain
// whole number) is a normal start: no parameter text ever reaches a file
// name.

#include <QString>
#include <QStringList>

struct TCmdLine {
  QString Param1;  // "Scr" in a screening child, else empty
  QString Param2;  // the child's part number as digits ("3"), else empty
  bool ScrChild() const { return !Param1.isEmpty(); }
};

// Args: the parameters without the program name.
TCmdLine ParseCmdLine(const QStringList& args);
