#include "kits/mail/mail.h"

#include "core/secure_box.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcVelmail, "brisel.velmail")

std::chrono::milliseconds s_limit{6000};

const QString kTokenKey = QStringLiteral("velmail_embed_token");
const QString kOwnerKey = QStringLiteral("velmail_embed_owner");

/// Tells a waiting sign-out that the wipe has ended.
class WipeDone final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

QCoro::Task<void> wipe(QPointer<WipeDone> done)
{
    const QStringList keys = {kTokenKey, kOwnerKey};
    for (const QString &key : keys) {
        try {
            co_await KSecureBox::instance().remove(key);
        } catch (...) {
            qCInfo(lcVelmail).noquote() << "[velmail] falha ignorada ao apagar" << key;
        }
    }
    if (done)
        Q_EMIT done->done();
}

} // namespace

std::chrono::milliseconds VelmailKit::signOutLimit()
{
    return s_limit;
}

void VelmailKit::setSignOutLimit(std::chrono::milliseconds limit)
{
    s_limit = limit;
}

QCoro::Task<void> VelmailKit::signOut()
{
    auto done = std::make_unique<WipeDone>();
    QPointer<WipeDone> watcher = done.get();
    // The wipe keeps running on its own when the limit passes; its end is then not awaited.
    auto task = wipe(watcher);
    if (!task.isReady())
        co_await qCoro(done.get(), &WipeDone::done, s_limit);
}

#include "velmail_kit.moc"
