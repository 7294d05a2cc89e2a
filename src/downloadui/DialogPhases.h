#pragma once
// The phases the read dialog hands to its pool (TReadPool::Phases): one
// object serving the install of a stock without prices, the daily archive
// read and the group index phase, whose closing messages it joins.
//
// The daily archive read (ArchivePhase.cpp), in the two archive modes: the
// zip of every business day the price files lack is fetched from the
// archive service and unpacked in memory, each archive stock's line of each
// day is taken, new listings on the last day are registered in the stock
// master, and the rows are handed to up to eight TMujinThread writers that
// merge them into the price files; the phase waits for them before the pool
// starts. A stock a day cannot serve, or whose archive rows are older than
// its file ("◇"), is left to the pool's web read, and so are its rows.
//
// The install of a stock without a daily file (DownloadKBFile from the
// update service) and, after a successful read, the group index phase
// (GroupPhase.cpp): the groups of the stock master gathered, groups with an
// unusable member refused, one TGrpSisuThread per group under the thread
// limit, each group's row marked by the pool's StepItGrp, and the group
// part of the closing message.
//
// Everything here runs on the main thread; the waits (a day's transfer, the
// writers) go through the pool's Wait, so the event loop turns and Cancel
// ends a transfer at once. The dialog's archive labels and the warning
// before a read with too many stocks lacking prices are hooks the dialog
// sets; tests set them too.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "download/DownloadRecords.h"
#include "downloadui/ReadPool.h"

class TArchiveDay;

class TDialogPhases : public TReadPhases {
 public:
  TDialogPhases();
  ~TDialogPhases() override;

  qint64 InstallStock(const QString& Code) override;
  bool ArchiveRead(TReadPool& Pool, const QStringList& ArchiveCodes, int StartDate) override;
  void GroupPhase(TReadPool& Pool) override;
  // The writers are self-deleting workers that stop at their next code once
  // the job is cancelled: nothing to keep, nothing to reach here.
  void CancelArchive() override {}
  // The archive, group and new-listings parts of the closing message.
  QStringList ClosingParts() const override;
  // A new run: the messages of the last one are dropped.
  void ClearMessages();

  // The archive panel's lines: 0 the days read, 1 the current file or state.
  std::function<void(int Line, const QString& Text)> ArchiveLabel;
  // The warning before a read with more than nine stocks lacking prices;
  // true goes on. Unset (a timer's run): no warning.
  std::function<bool(const QString& Text)> ConfirmShortage;
  // A day's transfer: the HTTP status, the body appended to Body; ends at
  // once when Cancel becomes true. Runs on a helper thread. Default
  // HttpRequest.
  std::function<int(const QString& Url, QByteArray* Body, const std::atomic<bool>* Cancel)> Fetch;
  // A new listing looked up on the quote site and registered in the stock
  // master; Summary gets its name. Default: the main data module's
  // GetKBMaster with registration.
  std::function<bool(const QString& Code, TGetKB& Summary)> LookupListing;

  // A stock's install: the bytes downloaded. Default: DownloadKBFile from
  // the update service; a failed merge is reported and counts as 0.
  std::function<qint64(const QString& Code)> Install;

  // The texts of the closing message and the panel (tests read them).
  const QString& ArchiveMessage() const { return ArchiveMsg_; }
  const QString& GroupMessage() const { return GrpMsg_; }
  // The group part of the closing message from its three counters.
  static QString GroupMessageText(int ZeroPrice, int ShareCount, int GrpErrors);
  const QStringList& NewListings() const { return NewListings_; }

  // The warning's text for the codes without prices.
  static QString ShortageText(const QStringList& Codes);
  // The last day the archive can hold at Now (Japan time): the business day
  // before today until the hour StartHour, from then on today moved back to
  // a business day.
  static int ArchiveEndDay(TDateTime Now, int StartHour);
  // The rows of one writer each: the rows (sorted by code and date) cut
  // after the batch that holds more codes than the batch size, which is
  // Codes / 8, or Codes itself below 48 codes.
  static std::vector<TKabukas> WriterBatches(const TKabukas& Sorted, int Codes);

 protected:
  // Starts a writer of Rows; it deletes itself when it ends.
  virtual void StartWriter(const TJobSettingsPtr& Settings, std::shared_ptr<const TKabukas> Rows);
  // Starts a group worker; it deletes itself when it ends.
  virtual void StartGrpWorker(const TJobSettingsPtr& Settings, const QString& Members, const QString& Weights);

 private:
  void Label(int line, const QString& text) const {
    if (ArchiveLabel) ArchiveLabel(line, text);
  }
  int FetchDay(TReadPool& pool, const QString& url, QByteArray& body) const;
  void SearchNewListings(TReadPool& pool, const TArchiveDay& day);
  void HandOver(TReadPool& pool, TKabukas& rows, int codes);

  QString ArchiveMsg_;
  QString GrpMsg_;
  QStringList NewListings_;
};
