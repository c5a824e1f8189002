#pragma once

#include "core/single_instance.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

/// A failure of the secure store (locked or missing keychain, refused access). The message
/// never holds a stored value.
class KSecureBoxError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where `KSecureBox` keeps its texts. Implementations: the system keychain and an in-memory
/// map for tests. UI thread; each operation is asynchronous and throws `KSecureBoxError`.
class KSecureBackend {
public:
    virtual ~KSecureBackend() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    /// Removing an absent key is no error.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

/// The system keychain through qtkeychain (Secret Service on Linux): items under the build's
/// keychain service name, never a clear-text fallback.
class KKeychainBackend final : public KSecureBackend {
public:
    explicit KKeychainBackend(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};

/// An in-memory secure store for tests, with failures that a test can switch on per key.
class KMemorySecureBackend final : public KSecureBackend {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    [[nodiscard]] const QHash<QString, QString> &items() const { return m_items; }
    QHash<QString, QString> &items() { return m_items; }
    QSet<QString> failRead;
    QSet<QString> failWrite;
    QSet<QString> failRemove;

private:
    QHash<QString, QString> m_items;
};

/// The program's one door to the system's secure store: read, write and remove texts by key.
/// Owned by the composition root (`KServices`), which chooses the backend; UI thread. Every
/// operation is asynchronous and lets failures of the store propagate as `KSecureBoxError`.
class KSecureBox final : public KSingleInstance<KSecureBox> {
public:
    explicit KSecureBox(std::unique_ptr<KSecureBackend> backend);
    ~KSecureBox() = default;
    KSecureBox(const KSecureBox &) = delete;
    KSecureBox &operator=(const KSecureBox &) = delete;

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<void> write(QString key, QString value);
    QCoro::Task<void> remove(QString key);

    [[nodiscard]] KSecureBackend &backend() { return *m_backend; }

private:
    std::unique_ptr<KSecureBackend> m_backend;
};
