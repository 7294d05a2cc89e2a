#pragma once
// A full disk for tests of the file writers.
//
// Where the test may mount one (root, mount allowed), Path() is a small tmpfs
// of its own, filled to its last block just before the writer runs. Elsewhere
// (no mount in the sandbox) Path() is a plain temporary folder and the writer
// runs with a file-size limit of 0 bytes, so every write of a regular file
// fails as on a full disk (SIGXFSZ ignored, the write answers EFBIG). Either
// way the writer runs in a child process: the limit, a crash or a leak stay
// there, and what it reported on the standard error output comes back.
// RUVELO_TEST_NO_MOUNT=1 forces the second way.

#include <QString>
#include <QTemporaryDir>
#include <functional>

class TFullDisk {
 public:
  TFullDisk();
  ~TFullDisk();
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  // The folder on the full disk, with a trailing "/".
  QString Path() const;
  bool Mounted() const { return Mounted_; }

  struct TResult {
    bool Exited = false;  // the child ended normally
    bool Ok = false;      // what Write answered
    QString Stderr;       // what it wrote on the standard error output (UTF-8)
  };
  // Runs Write in a child process that finds the disk full.
  TResult Run(const std::function<bool()>& write);

 private:
  QTemporaryDir Dir_;
  bool Mounted_ = false;
};
