#pragma once
// The minute-data maintenance of one stock's minute file: its rows listed
// in blocks of a trading day or a session (newest first), the rows up to a
// block's end deleted, the file packed with every duplicated minute removed,
// another minute file merged in (only the minutes the file lacks), and the
// names of its safety copies ("-Bak" beside it, and the copies in the
// ExtData folder). Every rewrite of the file is preceded by a copy.

#include <QString>
#include <functional>
#include <vector>

#include "platform/DateTime.h"

class TClientDataSet;

// One listed block: its newest time stamp and its row count.
struct TFunBlock {
  TDateTime End = 0;
  int Count = 0;
};

// The blocks of an open minute dataset (ordered by Dt), walked from the last
// row back, at most Max of them, newest first. Gyo 0: a block is a trading
// day (a futures night session belongs to the following day session);
// Gyo 1: a session; any other value: one block.
std::vector<TFunBlock> FunBlocks(TClientDataSet& cds, const QString& code, int gyo, int max = 21);

// "yyyy/mm/dd hh:nn".
QString FunTimeText(TDateTime t);
// "自：<first>　～　至：<last>"; the dashed form without rows (First 0).
QString FunRangeText(TDateTime first, TDateTime last);
// A list row: "　　　自：<first>　～　至：<block end>　( <count> Records)".
QString FunBlockText(TDateTime first, const TFunBlock& block);

// Deletes the rows of an open minute dataset from the first one while their
// time stamp is not after End; answers the rows deleted.
int DeleteFunUpTo(TClientDataSet& cds, TDateTime end);

// The safety copy of a file: its name with "-Bak" appended.
QString FunBakName(const QString& path);
// The ExtData folder followed by the minute file's name; Dated appends
// "-yyyymmdd" of Today.
QString FunExtDataName(const QString& minutePath, bool dated, TDateTime today);

// Packs the minute file Path: copied to its "-Bak" name first (nothing is
// done when that fails), then written anew with Dt, St, Hi, Lo, Ed and Dk of
// each row and only the first row of every time stamp. Answers the rows
// removed as duplicates; -1 when the copy failed or the file could not be
// read or written (it is then as it was). Error receives the reason;
// Checking is told when the duplicate check begins.
int PackFunFile(const QString& path, QString* error = nullptr, const std::function<void()>& checking = {});

// Appends to the open minute dataset Own (ordered by Dt) every row of the
// minute file Other whose time stamp Own lacks, with Dt, St, Hi, Lo, Ed and
// Dk; rows in both keep Own's values. Other is only read. Answers the rows
// added; raises when Other cannot be read.
int MergeFunFile(TClientDataSet& own, const QString& other);
