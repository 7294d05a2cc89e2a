#pragma once
// Secrets of the settings (the trading tool's login password) are kept in
// the desktop's secret store (Secret Service, KWallet ... through
// qtkeychain), never in the settings file, a log or a backup. Where no store
// answers, a secret lives only as long as the running program.

#include <QHash>
#include <QString>
#include <memory>

class TSecretStore {
 public:
  enum class TResult { Ok, NotFound, Unavailable };
  virtual ~TSecretStore() = default;
  virtual TResult Read(const QString& key, QString& value) = 0;
  // False when the store cannot keep the value.
  virtual bool Write(const QString& key, const QString& value) = 0;
  virtual bool Remove(const QString& key) = 0;
};

// The store in use: the desktop's keychain unless another one was set.
TSecretStore& SecretStore();
// Replaces the store (tests, or a program without a desktop session).
// nullptr returns to the keychain.
void SetSecretStore(std::unique_ptr<TSecretStore> store);

// A store that keeps values in memory only; what the tests inject.
class TMemorySecretStore final : public TSecretStore {
 public:
  explicit TMemorySecretStore(bool available = true) : Available_(available) {}
  TResult Read(const QString& key, QString& value) override;
  bool Write(const QString& key, const QString& value) override;
  bool Remove(const QString& key) override;
  bool Contains(const QString& key) const;

 private:
  bool Available_;
  QHash<QString, QString> Values_;
};
