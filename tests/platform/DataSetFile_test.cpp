#include "platform/DataSetFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

const QString Corpus = QStringLiteral(RUVELO_TEST_DATA "/DataSetFile_fuzz_corpus/");

// The fixtures were written from docs/dataset-format.md alone, not by this
// code: they pin the documented layout and checksum. They are files of
// format version 1, which must keep loading.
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

QByteArray Bytes(const TByteBuffer& image) {
  return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

TEST(DataSetFileTest, OlderVersionLoadsAndSavesInTheCurrentOne) {
  for (const char* name : {"price.db", "kz.db", "all.db", "empty.db"}) {
    SCOPED_TRACE(name);
    const QByteArray v1 = ReadFileBytes(Corpus + name);
    ASSERT_EQ(v1.mid(8, 2), QByteArray("\x01\x00", 2));
    TDataSetStore store;
    LoadDataSetImage(TByteBuffer(v1.begin(), v1.end()), name, store);
    const QByteArray v2 = Bytes(BuildDataSetImage(store, store.Physical));
    // The same content in the current version: only the version and the
    // checksum differ.
    ASSERT_EQ(v2.size(), v1.size());
    EXPECT_EQ(v2.mid(8, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(v2.mid(10, v2.size() - 18), v1.mid(10, v1.size() - 18));
    // Reading the current version and writing it back gives the same bytes.
    TDataSetStore back;
    LoadDataSetImage(TByteBuffer(v2.begin(), v2.end()), name, back);
    EXPECT_EQ(Bytes(BuildDataSetImage(back, back.Physical)), v2);
  }
}

TEST(DataSetFileTest, CurrentVersionEndsInXxh3OfEverythingBefore) {
  // The published XXH3-64 value of no input (seed 0), independent of the library.
  EXPECT_EQ(DataSetChecksum(nullptr, 0), 0x2D06800538D394C2ULL);
  const QByteArray v1 = ReadFileBytes(Corpus + "all.db");
  TDataSetStore store;
  LoadDataSetImage(TByteBuffer(v1.begin(), v1.end()), "all.db", store);
  const TByteBuffer v2 = BuildDataSetImage(store, store.Physical);
  uint64_t trailer = 0;
  for (int i = 0; i < 8; ++i) trailer |= static_cast<uint64_t>(v2[v2.size() - 8 + i]) << (8 * i);
  EXPECT_EQ(trailer, DataSetChecksum(v2.data(), v2.size() - 8));
}

TEST(DataSetFileTest, ChecksumOfTheWrongVersionIsRefused) {
  const QByteArray v1 = ReadFileBytes(Corpus + "kz.db");
  TDataSetStore store;
  LoadDataSetImage(TByteBuffer(v1.begin(), v1.end()), "kz.db", store);
  const QByteArray v2 = Bytes(BuildDataSetImage(store, store.Physical));
  struct TCase {
    const char* Name;
    QByteArray Image;
  };
  QByteArray v1WithV2Sum = v2;
  v1WithV2Sum[8] = 1;
  // The version field is covered by the checksum, so also re-sum it the new way.
  const uint64_t sum = DataSetChecksum(reinterpret_cast<const uint8_t*>(v1WithV2Sum.constData()),
                                       static_cast<size_t>(v1WithV2Sum.size() - 8));
  for (int i = 0; i < 8; ++i) v1WithV2Sum[v1WithV2Sum.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
  QByteArray v2WithV1Sum = v1;
  v2WithV1Sum[8] = 2;
  const uint64_t old = DataSetChecksumV1(reinterpret_cast<const uint8_t*>(v2WithV1Sum.constData()),
                                         static_cast<size_t>(v2WithV1Sum.size() - 8));
  for (int i = 0; i < 8; ++i) v2WithV1Sum[v2WithV1Sum.size() - 8 + i] = static_cast<char>(old >> (8 * i));
  QByteArray v1Changed = v1;
  v1Changed[40] = static_cast<char>(v1Changed[40] ^ 1);
  for (const TCase& c : {TCase{"Version1WithXxh3", v1WithV2Sum}, TCase{"Version2WithOldSum", v2WithV1Sum},
                         TCase{"Version1ChangedByte", v1Changed}}) {
    TDataSetStore target;
    try {
      LoadDataSetImage(TByteBuffer(c.Image.begin(), c.Image.end()), "kz.db", target);
      ADD_FAILURE() << c.Name << " loaded";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains("チェックサム")) << c.Name << ": " << e.Message().toStdString();
    }
  }
}

TEST(DataSetFileTest, ChecksumSeesEverySingleByteChange) {
  QByteArray data(1000, '\0');
  for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  for (auto* checksum : {&DataSetChecksum, &DataSetChecksumV1}) {
    const uint64_t sum = checksum(p, static_cast<size_t>(data.size()));
    EXPECT_NE(checksum(p, static_cast<size_t>(data.size() - 1)), sum);
    for (int i = 0; i < data.size(); ++i) {
      QByteArray bad = data;
      bad[i] = static_cast<char>(bad[i] + 1);
      ASSERT_NE(checksum(reinterpret_cast<const uint8_t*>(bad.constData()), static_cast<size_t>(bad.size())), sum);
    }
  }
}

// A file is read in parts (its rows straight into the store) where its
// header allows, else whole: either way it loads as its image does, or is
// refused with the same message, whatever part a change or a cut falls in.
TEST(DataSetFileTest, FileLoadsAsItsImage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("t.db");
  const auto outcome = [](const std::function<void(TDataSetStore&)>& load) {
    TDataSetStore store;
    try {
      load(store);
    } catch (const Exception& e) {
      return "refused: " + e.Message().toStdString();
    }
    const TByteBuffer back = BuildDataSetImage(store, store.Physical);
    return "loaded: " + Bytes(back).toHex().toStdString();
  };
  for (const char* name : {"price.db", "all.db", "empty.db"}) {
    const QByteArray v1 = ReadFileBytes(Corpus + name);
    TDataSetStore store;
    LoadDataSetImage(TByteBuffer(v1.begin(), v1.end()), name, store);
    const QByteArray v2 = Bytes(BuildDataSetImage(store, store.Physical));
    std::vector<std::pair<std::string, QByteArray>> images = {{"Current", v2},
                                                              {"Older", v1},
                                                              {"Empty", {}},
                                                              {"HeaderOnly", v2.left(20)},
                                                              {"Cut", v2.left(v2.size() - 1)},
                                                              {"Padded", v2 + QByteArray(1, '\0')}};
    // One changed byte at points spread over the header, the field table,
    // the rows, the texts and the checksum.
    for (int at = 0; at < v2.size(); at += std::max<int>(1, int(v2.size()) / 40)) {
      QByteArray changed = v2;
      changed[at] = static_cast<char>(changed[at] ^ 0x11);
      images.emplace_back("ByteAt" + std::to_string(at), changed);
    }
    for (const auto& entry : images) {
      const std::string& label = entry.first;
      const QByteArray& image = entry.second;
      SCOPED_TRACE(std::string(name) + " " + label);
      ASSERT_TRUE(WriteFileBytes(path, image));
      const std::string fromFile = outcome([&](TDataSetStore& s) { LoadDataSetFile(path, s); });
      const std::string fromImage =
          outcome([&](TDataSetStore& s) { LoadDataSetImage(TByteBuffer(image.begin(), image.end()), path, s); });
      EXPECT_EQ(fromFile, fromImage);
      if (label == "Current" || label == "Older") EXPECT_EQ(fromFile.rfind("loaded", 0), 0u) << fromFile;
    }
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
