#include "platform/DataSetFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

const QString Corpus = QStringLiteral(RUVELO_TEST_DATA "/DataSetFile_fuzz_corpus/");

// The fixtures were written from docs/dataset-format.md alone, not by this
// code: they pin the documented layout and checksum.
TEST(DataSetFileTest, ReadsFilesWrittenFromTheDocumentedFormat) {
  TClientDataSet ds;
  ds.SetFileName(Corpus + "price.db");
  ds.Open();
  ASSERT_EQ(ds.FieldCount(), 13);
  EXPECT_EQ(ds.Fields(0)->FieldName(), "Dt");
  EXPECT_EQ(ds.Fields(0)->DataType(), TFieldType::ftInteger);
  EXPECT_EQ(ds.FieldByName("Txt")->DataType(), TFieldType::ftMemo);
  ASSERT_EQ(ds.RecordCount(), 3);
  ds.Last();
  EXPECT_EQ(ds.FieldByName("Dt")->AsInteger(), 45002);
  EXPECT_EQ(ds.FieldByName("Sb")->AsCurrency(), Currency(300));
  EXPECT_EQ(ds.FieldByName("Txt")->AsString(), "メモ");
  ds.SetFileName("");
  ds.Close();

  ds.SetFileName(Corpus + "kz.db");
  ds.Open();
  ASSERT_TRUE(ds.Locate("Tk", "usd", loCaseInsensitive));
  EXPECT_EQ(ds.FieldByName("Ks")->AsCurrency(), Currency(150));
  EXPECT_EQ(ds.FieldByName("Yt")->AsInteger(), 4);
  ds.SetFileName("");
  ds.Close();
}

TEST(DataSetFileTest, SavedImageIsByteStable) {
  // Reading a file and writing it back gives the same bytes.
  for (const char* name : {"price.db", "kz.db", "all.db", "empty.db"}) {
    const QByteArray bytes = ReadFileBytes(Corpus + name);
    TDataSetStore store;
    LoadDataSetImage(TByteBuffer(bytes.begin(), bytes.end()), name, store);
    const TByteBuffer again = BuildDataSetImage(store, store.Physical);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(again.data()), static_cast<qsizetype>(again.size())), bytes)
        << name;
  }
}

TEST(DataSetFileTest, ChecksumSeesEverySingleByteChange) {
  QByteArray data(1000, '\0');
  for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  const uint64_t sum = DataSetChecksum(p, static_cast<size_t>(data.size()));
  EXPECT_NE(DataSetChecksum(p, static_cast<size_t>(data.size() - 1)), sum);
  for (int i = 0; i < data.size(); ++i) {
    QByteArray bad = data;
    bad[i] = static_cast<char>(bad[i] + 1);
    ASSERT_NE(DataSetChecksum(reinterpret_cast<const uint8_t*>(bad.constData()), static_cast<size_t>(bad.size())), sum);
  }
}

}  // namespace

// A master saved onto a full disk: the old table stays byte for byte and no
// temporary file is left; the raised text names the file.
TEST(DataSetFileTest, FullDiskKeepsTheOldTable) {
  const QByteArray big = ReadFileBytes(Corpus + "price.db");
  const QByteArray small = ReadFileBytes(Corpus + "kz.db");
  TFullDisk disk;
  const QString file = disk.Path() + "Kz.db";
  ASSERT_TRUE(WriteFileBytes(file, small));
  TDataSetStore store;
  LoadDataSetImage(TByteBuffer(big.begin(), big.end()), "price.db", store);
  const TFullDisk::TResult r = disk.Run([&] {
    try {
      SaveDataSetFile(file, store, store.Physical);
      return true;
    } catch (const Exception& e) {
      fprintf(stderr, "%s", e.Message().toUtf8().constData());
      return false;
    }
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Stderr.contains(file)) << r.Stderr.toStdString();
  EXPECT_EQ(ReadFileBytes(file), small);
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kz.db"});
}
