#pragma once
// The starters of the read workers that the job dispatch calls through the
// download link (ServiceLinks.h): a current-quote or minute-bar worker per
// code, and the probe page of a read-limited quote site.
//
// The program registers one TReadWorkerLink at start-up. The read dialog's
// link derives from it (or forwards these three calls to it), so the
// starters stay registered while the dialog serves the rest of the link.
// A registered instance unregisters itself when it is destroyed.
//
// Main thread only.

#include "datastore/services/JobThread.h"
#include "datastore/services/ServiceLinks.h"

class TReadWorkerLink : public TDownloadLink {
 public:
  ~TReadWorkerLink() override;

  // Starts a TRealThread (JobKind: 2 minute bars, 3 current quotes) or a
  // TAPIFunThread for Code; each deletes itself when it ends.
  void StartRealThread(int jobKind, const QString& code, const TJobSettingsPtr& settings) override;
  void StartApiFunThread(const QString& code, const TJobSettingsPtr& settings) override;
  // Reads the probe page Code of site kind 1 (Japanese), 8 (US) or 13 (Hong
  // Kong) through the page reader, which clears the site's flag while the
  // site answers with its read-limit page. Other kinds read nothing.
  void ReadProbePage(int siteKind, const QString& code) override;

 protected:
  // Starts a worker the starters created; it deletes itself when it ends.
  // Tests watch the end here (TThread::OnTerminate).
  virtual void Launch(TJobThread* worker);
};
