#include "core/snapshot.h"

#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSnapshot, "brisel.snapshot")

const QString kPrefix = QStringLiteral("snap1:");

QCoro::Task<void> removeWithPrefix(QString prefix)
{
    try {
        KPrefs &prefs = KPrefs::instance();
        // Literal prefix comparison: "_" or "%" in a workspace key match only themselves.
        const QStringList keys = prefs.keys();
        for (const QString &key : keys) {
            if (key.startsWith(prefix))
                prefs.remove(key);
        }
        co_await prefs.flush();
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
        const QString before = key(name);
        co_await KPrefs::instance().flush();
        if (!KPrefs::hasInstance() || !KSession::hasInstance() || !KWorkspaceStore::hasInstance())
            co_return std::nullopt;
        if (key(name) != before)
            co_return std::nullopt;
        const std::optional<QString> text = KPrefs::instance().getString(before);
        if (!text || text->isEmpty())
            co_return std::nullopt;
        auto json = kjson::parse(text->toUtf8());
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
        const QString before = key(name);
        co_await KPrefs::instance().flush();
        if (!KPrefs::hasInstance() || !KSession::hasInstance() || !KWorkspaceStore::hasInstance())
            co_return;
        if (key(name) != before)
            co_return;
        KPrefs::instance().setString(before, QString::fromUtf8(kjson::serialize(object)));
    } catch (const std::exception &error) {
        qCWarning(lcSnapshot).noquote() << "[snapshot] gravação falhou:" << error.what();
    }
}

QCoro::Task<void> KSnapshot::clearAll()
{
    co_await removeWithPrefix(kPrefix);
}

QCoro::Task<void> KSnapshot::clearCurrent()
{
    co_await removeWithPrefix(key(QString()));
}
