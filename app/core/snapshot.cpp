/*
 * Stores and fetches page answers through the preferences store, under a key built from the live
 * workspace and session. Reading and writing both need a user id first, and a `std::exception` in
 * either is logged and swallowed. The two clearing operations differ only in the prefix they hand
 * to one helper.
 */
#include "core/snapshot.h"

#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSnapshot, "brisel.snapshot")

const QString kPrefix = QString::fromLatin1(KPrefs::kSnapshotPrefix);

QCoro::Task<void> removeWithPrefix(QString prefix)
{
    try {
        co_await KPrefs::instance().removeSnapshots(prefix);
    } catch (const std::exception &error) {
        qCWarning(lcSnapshot).noquote() << "[snapshot] falha ao limpar:" << error.what();
    }
}

} // namespace

QString KSnapshot::key(const QString &name)
{
    return kPrefix + KWorkspaceStore::instance().current().key() + QLatin1Char(':') +
           KSession::instance().userId() + QLatin1Char(':') + name;
}

QCoro::Task<std::optional<kjson::Object>> KSnapshot::read(QString name)
{
    try {
        if (KSession::instance().userId().isEmpty())
            co_return std::nullopt;
        // Taken before the wait, so the comparison after it can tell whether workspace or user
        // changed meanwhile.
        const QString before = key(name);
        std::optional<QByteArray> text = co_await KPrefs::instance().readSnapshot(before);
        // The services may be gone when the wait ends, and `key` needs them live, so this check
        // comes first.
        if (!KPrefs::hasInstance() || !KSession::hasInstance() || !KWorkspaceStore::hasInstance())
            co_return std::nullopt;
        if (key(name) != before)
            co_return std::nullopt;
        if (!text || text->isEmpty())
            co_return std::nullopt;
        auto json = kjson::parse(*text);
        if (!json || !json->is_object())
            co_return std::nullopt;
        co_return std::move(json->as_object());
    } catch (const std::exception &error) {
        qCWarning(lcSnapshot).noquote() << "[snapshot] leitura falhou:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> KSnapshot::write(QString name, kjson::Object object)
{
    try {
        if (KSession::instance().userId().isEmpty())
            co_return;
        // Keyed now, for the workspace and user whose page this is.
        KPrefs::instance().writeSnapshot(key(name), kjson::serialize(object));
    } catch (const std::exception &error) {
        qCWarning(lcSnapshot).noquote() << "[snapshot] gravação falhou:" << error.what();
    }
    co_return;
}

QCoro::Task<void> KSnapshot::clearAll()
{
    co_await removeWithPrefix(kPrefix);
}

QCoro::Task<void> KSnapshot::clearCurrent()
{
    // An empty name leaves the prefix ending in the colon after the user id, so clearing user 1
    // does not match the entries of user 12.
    co_await removeWithPrefix(key(QString()));
}
