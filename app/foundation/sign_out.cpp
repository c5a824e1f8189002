#include "foundation/sign_out.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "foundation/push.h"
#include "nav/hub.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignOut, "brisel.signout")

QCoro::Task<void> kSignOut()
{
    // While the bearer is still valid: the server forgets this device's push token.
    try {
        QCoro::Task<void> unregistering = KPush::unregister();
        co_await std::move(unregistering);
    } catch (...) {
        qCInfo(lcSignOut) << "[sign-out] push token removal failed";
    }
    try {
        const QString url = KConfig::logout();
        QCoro::Task<kjson::Object> posting = KApi::instance().post(url);
        co_await std::move(posting);
    } catch (...) {
        // The server's sign-out is a courtesy: the local sign-out happens regardless.
        qCInfo(lcSignOut) << "[sign-out] server logout failed; signing out locally";
    }
    KHub::instance().clear();
    try {
        QCoro::Task<void> ending = KSession::instance().signOut();
        co_await std::move(ending);
    } catch (...) {
        KErrorHook::report(QStringLiteral("signing out"), std::current_exception());
    }
}
