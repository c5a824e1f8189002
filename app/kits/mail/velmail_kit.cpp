#include "kits/mail/mail.h"

#include "core/prefs.h"
#include "core/secure_box.h"
#include "kits/mail/app_state.h"
#include "kits/mail/embed_screen.h"
#include "kits/mail/search_screen.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <memory>

namespace velmail_kit {

Q_LOGGING_CATEGORY(lcVelmailKit, "brisel.velmail.kit")

std::chrono::milliseconds s_limit{6000};

/// Tells a waiting sign-out that the service's sign-out has ended.
class Done final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

QCoro::Task<void> serverSignOut(QPointer<Done> done)
{
    try {
        QCoro::Task<void> leaving = velmail::AppState::instance().signOut(true);
        co_await std::move(leaving);
    } catch (...) {
        qCInfo(lcVelmailKit).noquote() << "[velmail] saída no serviço falhou; ignorada";
    }
    if (done)
        Q_EMIT done->done();
}

/// Without a session object (a program part that runs before the kit's area): the stored
/// token and owner go all the same.
QCoro::Task<void> wipeStoredKeys()
{
    if (!KSecureBox::hasInstance())
        co_return;
    for (const char *key : {"velmail_embed_token", "velmail_embed_owner"}) {
        try {
            QCoro::Task<void> removing = KSecureBox::instance().remove(QString::fromLatin1(key));
            co_await std::move(removing);
        } catch (...) {
            qCInfo(lcVelmailKit).noquote() << "[velmail] falha ignorada ao apagar" << key;
        }
    }
}

} // namespace velmail_kit

std::chrono::milliseconds VelmailKit::signOutLimit()
{
    return velmail_kit::s_limit;
}

void VelmailKit::setSignOutLimit(std::chrono::milliseconds limit)
{
    velmail_kit::s_limit = limit;
}

QCoro::Task<void> VelmailKit::start(std::shared_ptr<VelmailHost> host)
{
    QCoro::Task<void> starting = velmail::AppState::instance().startEmbedded(std::move(host));
    co_await std::move(starting);
}

QCoro::Task<void> VelmailKit::signOut()
{
    // The recent searches are one row for the machine: the next person signed in starts empty.
    if (KPrefs::hasInstance())
        KPrefs::instance().remove(QString::fromLatin1(velmail::SearchRecents::kKey));
    if (!velmail::AppState::hasInstance()) {
        QCoro::Task<void> wiping = velmail_kit::wipeStoredKeys();
        co_await std::move(wiping);
        co_return;
    }
    velmail::AppState &state = velmail::AppState::instance();
    if (state.host() && state.token()) {
        auto done = std::make_unique<velmail_kit::Done>();
        QPointer<velmail_kit::Done> watcher = done.get();
        // The service's sign-out runs on by itself when the limit passes.
        auto task = velmail_kit::serverSignOut(watcher);
        if (!task.isReady())
            co_await qCoro(done.get(), &velmail_kit::Done::done, velmail_kit::s_limit);
    }
    if (!velmail::AppState::hasInstance())
        co_return;
    QCoro::Task<void> wiping = velmail::AppState::instance().wipeEmbedded();
    co_await std::move(wiping);
}

QWidget *VelmailKit::embedScreen(std::shared_ptr<VelmailHost> host, std::function<void()> onClose)
{
    return new velmail::EmbedScreen(std::move(host), std::move(onClose));
}

#include "velmail_kit.moc"
