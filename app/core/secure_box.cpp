#include "core/secure_box.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

namespace {

Q_LOGGING_CATEGORY(lcSecure, "brisel.secure")

/// Runs a keychain job to its end; throws on any error but a missing entry, which it reports
/// as false.
QCoro::Task<bool> runJob(QKeychain::Job *job, QString what)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    if (job->error() == QKeychain::EntryNotFound)
        co_return false;
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcSecure).noquote()
            << "[secure] falha no chaveiro ao" << what << "-" << job->errorString();
        throw KSecureBoxError("keychain " + what.toStdString() +
                              " failed: " + job->errorString().toStdString());
    }
    co_return true;
}

} // namespace

KKeychainBackend::KKeychainBackend(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KKeychainBackend::read(QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    if (!co_await runJob(job.get(), QStringLiteral("ler")))
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<void> KKeychainBackend::write(QString key, QString value)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_await runJob(job.get(), QStringLiteral("gravar"));
}

QCoro::Task<void> KKeychainBackend::remove(QString key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    co_await runJob(job.get(), QStringLiteral("apagar"));
}

QCoro::Task<std::optional<QString>> KMemorySecureBackend::read(QString key)
{
    if (failRead.contains(key))
        throw KSecureBoxError("keychain read failed");
    const auto it = m_items.constFind(key);
    co_return it == m_items.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> KMemorySecureBackend::write(QString key, QString value)
{
    if (failWrite.contains(key))
        throw KSecureBoxError("keychain write failed");
    m_items.insert(key, value);
    co_return;
}

QCoro::Task<void> KMemorySecureBackend::remove(QString key)
{
    if (failRemove.contains(key))
        throw KSecureBoxError("keychain delete failed");
    m_items.remove(key);
    co_return;
}

KSecureBox::KSecureBox(std::unique_ptr<KSecureBackend> backend) : m_backend(std::move(backend)) {}

QCoro::Task<std::optional<QString>> KSecureBox::read(QString key)
{
    co_return co_await m_backend->read(std::move(key));
}

QCoro::Task<void> KSecureBox::write(QString key, QString value)
{
    co_await m_backend->write(std::move(key), std::move(value));
}

QCoro::Task<void> KSecureBox::remove(QString key)
{
    co_await m_backend->remove(std::move(key));
}
