/*
 * Turns a push message's data map into navigation and keeps the push switch, the asked flag and
 * the token in the preferences. A tapped notification's text enters through routePayload, which
 * parses it and hands the map to routeData; there KPushMessage::fromJson classifies it and the
 * first matching kind picks the screen. onForeground shares that classification but acts on
 * doorbells alone. disable ends in unregister, which can also be awaited on its own.
 */
#include "foundation/push.h"
#include "core/json_read.h"
#include "screens/home/model/notifications_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/prefs.h"
#include "desktop/doorbell.h"
#include "nav/hub.h"
#include "nav/nav.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcPush, "brisel.push")

namespace {

const QString kEnabledKey = QStringLiteral("brisel_push_enabled");
const QString kAskedKey = QStringLiteral("brisel_push_asked");
const QString kTokenKey = QStringLiteral("brisel_push_token");

// A decimal whole number of the text; 0 when it is none or does not fit.
qint64 wholeNumber(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are dropped first: " 42 " gives 42, while "4.5" and an empty text give 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

void refreshHub()
{
    // Not awaited: the callers go on to their routing whether or not the refresh has finished.
    kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
}

} // namespace

QCoro::Task<bool> KPush::enabled()
{
    co_return KPrefs::instance().getBool(kEnabledKey).value_or(false);
}

QCoro::Task<bool> KPush::enable()
{
    // Only the asked flag is written; the stored switch stays as it was, so enabled() answers the
    // same before and after.
    KPrefs::instance().setBool(kAskedKey, true);
    // No push service exists on this platform, so the wiring never runs.
    co_return false;
}

QCoro::Task<void> KPush::disable()
{
    KPrefs::instance().setBool(kEnabledKey, false);
    KPrefs::instance().setBool(kAskedKey, true);
    co_await unregister();
}

QCoro::Task<void> KPush::unregister()
{
    const QString token = KPrefs::instance().getString(kTokenKey).value_or(QString());
    // Without a stored token there is nothing for the server to forget, so no request is sent.
    if (!token.isEmpty()) {
        try {
            kjson::Object body;
            body["token"] = kjson::jstr(token);
            // The token travels twice, in the request body and again in the query.
            const kjson::Object query = body;
            const QString url = KConfig::pushRegister();
            co_await KApi::instance().del(url, body, query);
        } catch (...) {
            // The failure ends here so that the local removal below still runs.
            qCInfo(lcPush) << "[push] remoção do token no servidor falhou; removido localmente";
        }
    }
    // The request may have suspended this coroutine, and the preferences may be gone when it
    // resumes, so they are looked for again.
    if (KPrefs::hasInstance())
        KPrefs::instance().remove(kTokenKey);
}

QCoro::Task<void> KPush::routeData(kjson::Object data)
{
    refreshHub();
    const KPushMessage message = KPushMessage::fromJson(data);
    // The order of these tests settles messages that fit several kinds: one with source
    // "reception_doorbell" and a conversation_id is both doorbell and chat, and goes to the
    // doorbell.
    if (message.doorbell) {
        co_await KDoorbell::instance().openFromPush(data);
        co_return;
    }
    if (message.chat) {
        co_await KVelchat::open();
        co_return;
    }
    const QString &url = message.url;
    if (message.office || url.contains(QLatin1String("/modules/ai/office"))) {
        co_await KNav::instance().open(QStringLiteral("office"));
        co_return;
    }
    const qint64 id = notificationIdFromUrl(url);
    if (id > 0) {
        // Declared outside the try block because the navigation happens after it: a catch handler
        // cannot co_await, so opened tells the code below whether the record was read.
        bool opened = false;
        QString route;
        qint64 targetId = 0;
        QString webUrl;
        kjson::Object args;
        try {
            kjson::Object query;
            query["id"] = id;
            const QString endpoint = KConfig::notifications();
            const kjson::Object answer = co_await KApi::instance().get(endpoint, query);
            const area::home::NotificationRecord item =
                area::home::NotificationRecord::fromJson(kjson::object(answer, "item"));
            route = item.route.isEmpty() ? QStringLiteral("notification") : item.route;
            targetId = item.targetId;
            webUrl = item.webUrl;
            args = item.targetArgs;
            opened = true;
        } catch (...) {
            qCInfo(lcPush) << "[push] notificação não encontrada; abrindo a lista";
        }
        if (opened) {
            co_await KNav::instance().openNotice(route, targetId, webUrl, args);
            co_return;
        }
    }
    // Reached when the link holds no usable id, as with an empty url, or when the record could not
    // be fetched.
    co_await KNav::instance().open(QStringLiteral("notification"));
}

QCoro::Task<void> KPush::routePayload(QString payload)
{
    if (payload.isEmpty())
        co_return;
    const std::optional<kjson::Value> decoded = kjson::parse(payload.toUtf8());
    if (!decoded || !decoded->is_object())
        co_return;
    // routeData takes its map by value, so its coroutine holds its own copy across every
    // suspension.
    const kjson::Object data = decoded->as_object();
    co_await routeData(data);
}

QCoro::Task<void> KPush::onForeground(kjson::Object data)
{
    refreshHub();
    const KPushMessage message = KPushMessage::fromJson(data);
    if (message.doorbell) {
        // A missing or non-numeric visit id becomes 0, and the check runs with that.
        const qint64 visitId = wholeNumber(message.visitId);
        co_await KDoorbell::instance().check(visitId);
    }
}

qint64 KPush::notificationIdFromUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Only the path is matched, so a link without a host works too.
    if (!parsed.isValid() || !parsed.path().contains(QLatin1String("/modules/notifications/view")))
        return 0;
    return wholeNumber(QUrlQuery(parsed).queryItemValue(QStringLiteral("id")));
}

KPushMessage KPushMessage::fromJson(const kjson::Object &data)
{
    const QString type = kjson::trimmed(data, "type").toLower();
    const QString source = kjson::trimmed(data, "source").toLower();
    const kjson::Value *silent = kjson::at(data, "silent");
    KPushMessage out;
    // The flags are set independently of each other, and more than one can be true; fromJson ranks
    // nothing and leaves the choice to its callers.
    out.doorbell = type == u"doorbell" || source == u"reception_doorbell";
    out.chat = !kjson::trimmed(data, "conversation_id").isEmpty() ||
               kjson::trimmed(data, "app").toLower() == u"velchat" || type == u"velchat" ||
               source.startsWith(u"chat_") || type == u"incoming_call";
    out.silent = kjson::isTrue(silent) || kjson::trimmed(silent) == u"1" ||
                 kjson::trimmed(kjson::at(data, "notify")) == u"0" ||
                 kjson::trimmed(kjson::at(data, "show")) == u"0";
    out.office = kjson::trimmed(kjson::at(data, "office")) == u"1";
    out.url = kjson::str(kjson::at(data, "url"));
    out.visitId = kjson::str(kjson::at(data, "visit_id"));
    return out;
}
