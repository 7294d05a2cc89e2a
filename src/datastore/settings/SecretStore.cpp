/*
 * Keeps secret strings by key, in the system keychain through QtKeychain or in an in-memory map.
 * SecretStore() hands out the current store and creates the keychain one if none is set. Each
 * keychain call blocks in a local event loop until its job finishes.
 */
#include "datastore/settings/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace {

const QString ServiceName = QStringLiteral("Ruvelo");

// Runs a keychain job to its end; the jobs report through the event loop.
bool RunJob(QKeychain::Job& job) {
  if (!QCoreApplication::instance()) return false;
  // The job lives on the caller's stack and its error is read after the loop ends, so it must not
  // delete itself.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);  // never a plain-text file instead
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  // User input is held back, but timers and other events still run during the wait.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return true;
}

class TKeychainSecretStore final : public TSecretStore {
 public:
  TResult Read(const QString& key, QString& value) override {
    QKeychain::ReadPasswordJob job(ServiceName);
    job.setKey(key);
    if (!RunJob(job)) return TResult::Unavailable;
    if (job.error() == QKeychain::NoError) {
      value = job.textData();
      return TResult::Ok;
    }
    // Errors other than a missing entry, such as denied access, give Unavailable; value stays
    // untouched.
    return job.error() == QKeychain::EntryNotFound ? TResult::NotFound : TResult::Unavailable;
  }
  bool Write(const QString& key, const QString& value) override {
    QKeychain::WritePasswordJob job(ServiceName);
    job.setKey(key);
    job.setTextData(value);
    return RunJob(job) && job.error() == QKeychain::NoError;
  }
  bool Remove(const QString& key) override {
    QKeychain::DeletePasswordJob job(ServiceName);
    job.setKey(key);
    // Removing a missing key counts as success, as in the memory store.
    return RunJob(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
  }
};

std::unique_ptr<TSecretStore>& Current() {
  static std::unique_ptr<TSecretStore> store;
  return store;
}

}  // namespace

TSecretStore& SecretStore() {
  auto& store = Current();
  if (!store) store = std::make_unique<TKeychainSecretStore>();
  return *store;
}

// Destroys the previous store, so references from SecretStore() end here; null brings the keychain
// store back on the next call.
void SetSecretStore(std::unique_ptr<TSecretStore> store) { Current() = std::move(store); }

TSecretStore::TResult TMemorySecretStore::Read(const QString& key, QString& value) {
  if (!Available_) return TResult::Unavailable;
  const auto it = Values_.constFind(key);
  if (it == Values_.cend()) return TResult::NotFound;
  value = *it;
  return TResult::Ok;
}

bool TMemorySecretStore::Write(const QString& key, const QString& value) {
  if (!Available_) return false;
  Values_.insert(key, value);
  return true;
}

bool TMemorySecretStore::Remove(const QString& key) {
  if (!Available_) return false;
  Values_.remove(key);
  return true;
}

bool TMemorySecretStore::Contains(const QString& key) const { return Values_.contains(key); }
