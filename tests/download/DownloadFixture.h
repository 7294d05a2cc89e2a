#pragma once
// A program folder with a data folder, a price-file module whose retry
// pauses are recorded instead of waited, and readers of the error logs.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "download/WebDm.h"
#include "platform/TextCodec.h"

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugMode = false;
    QDir().mkpath(Dat());
    Dm = std::make_unique<TWebDmF>();
    Dm->SetRetryWait([this](int ms) { Waits.push_back(ms); });
  }

  QString Dat() const { return Home.Path() + "Dat/"; }
  static QString PricePath(const QString& code, const QString& ext) { return GetCdFileName(code, ext); }

  // Every error-log text of the program folder, joined.
  QString Logs() const {
    QString all;
    for (int n = 0; n <= 9; ++n)
      if (QFile::exists(ErrorLogName(n))) all += FromSjis(ReadFileBytes(ErrorLogName(n)));
    return all;
  }

  TScopedProgramFolder Home;
  std::unique_ptr<TWebDmF> Dm;
  std::vector<int> Waits;
};
