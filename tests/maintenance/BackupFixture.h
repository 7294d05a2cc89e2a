#pragma once
// What the backup, restore and take-in tests share: a fresh program folder
// with its data folder, files written with known bytes (table files as real
// tables holding a tag, since a restore loads each before it copies), a
// byte-for-byte picture of a folder (hidden files included, so a leftover
// copy or kept file shows) and a recorder of the message boxes.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <map>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "datastore/masters/CodeLists.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/ClientDataSet.h"

using TFolderPicture = std::map<QString, QByteArray>;

inline TFolderPicture PictureOf(const QString& folder) {
  TFolderPicture picture;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    picture[QDir(folder).relativeFilePath(path)] = ReadFileBytes(path);
  }
  return picture;
}

// A table file whose one row holds Tag.
inline void WriteTable(const QString& path, const QByteArray& tag) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TClientDataSet cds;
  cds.FieldDefs().Add(QStringLiteral("Tag"), TFieldType::ftString, 40);
  cds.CreateDataSet();
  cds.Append();
  cds.Fields(0)->SetAsString(QString::fromUtf8(tag));
  cds.Post();
  cds.SaveToFile(path);
}

// The tag of a table file, or its bytes when it is none.
inline QByteArray TagOf(const QString& path) {
  try {
    TClientDataSet cds;
    cds.LoadFromFile(path);
    return cds.Fields(0)->AsString().toUtf8();
  } catch (const std::exception&) {
    return ReadFileBytes(path);
  }
}

// Records every box; questions are answered by Answer.
struct TBoxRecorder : TWidgetLink {
  QStringList Shown;
  QList<TMsgDlgType> Types;
  int Answer = mrYes;
  int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Shown << msg;
    Types << type;
    return Answer;
  }
};

// The market list of the main window.
struct TCodeList : TStockChoiceLink {
  QStringList Codes;
  TCdNams CdNams(int mode) override {
    TCdNams list;
    if (mode == 0)
      for (const QString& c : Codes) AddCdNam(list, c, c, 0);
    return list;
  }
};

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dat = Home.Path() + "Dat/";
    QDir().mkpath(Dat);
    PreviousBoxes = &WidgetLink();
    SetWidgetLink(&Boxes);
    Codes.Codes = {"7203"};
    SetStockChoiceLink(&Codes);
  }
  void TearDown() override {
    SetStockChoiceLink(nullptr);
    SetWidgetLink(PreviousBoxes);
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path.toStdString();
  }
  // Every item's file with bytes that name Tag.
  void WriteItems(const QString& folder, const QByteArray& tag, const QString& iniFolder) {
    Write(iniFolder + "Ruvelo.ini", "[Common]\r\nTag=" + tag + "\r\n");
    for (const char* name : {"Trading.db", "Cd.db", "Kz.db"}) WriteTable(folder + name, tag + ':' + name);
    for (const char* name : {"DefIni.cht", "UserScr.cht"}) Write(folder + name, tag + ':' + name);
    Write(folder + "7203.lin", QByteArray(500, 'L') + tag);
  }

  TSettingsGuard Settings;
  TScopedProgramFolder Home;
  QString Dat;
  TBoxRecorder Boxes;
  TWidgetLink* PreviousBoxes = nullptr;
  TCodeList Codes;
};
