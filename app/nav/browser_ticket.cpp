/*
 * Exchanges a workspace page for a one-time entry address and opens that in the system browser.
 * `kOpenBrowserSignedIn` checks the target, posts its path and query, has `kBrowserEntry` vet the
 * answer and opens only what that returns. Both the target and the answer pass through
 * `kIsHttpsOn` with the same `base`, so neither may leave that origin. Failures, thrown ones
 * included, end as false.
 */
#include "nav/browser_ticket.h"

#include "core/api.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "core/json.h"
#include "core/multipart_form.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcBrowserTicket, "brisel.browser_ticket")

bool kIsHttpsOn(const QUrl &url, const QUrl &base)
{
    return url.isValid() && url.scheme() == QLatin1String("https") &&
           KHostRules::sameOrigin(url, base);
}

std::optional<QUrl> kBrowserEntry(const kjson::Object &answer, const QUrl &base)
{
    const kjson::Value *sent = kjson::at(answer, "url");
    if (sent == nullptr || !sent->is_string())
        return std::nullopt;
    // Strict parsing leaves a malformed address invalid, which `kIsHttpsOn` refuses below.
    const QUrl enter(kjson::trimmed(sent), QUrl::StrictMode);
    // Anchored at the end only: "/system/api/mobile/v1/browser_enter.php" matches,
    // "/api/mobile/v1/browser_enter/x" does not.
    static const QRegularExpression kEnterPath(
        QStringLiteral("/api/mobile/v1/browser_enter(\\.php)?$"));
    const QString t = QUrlQuery(enter).queryItemValue(QStringLiteral("t"));
    if (!kIsHttpsOn(enter, base) || !enter.userInfo().isEmpty() ||
        !kEnterPath.match(enter.path()).hasMatch() || t.isEmpty())
        return std::nullopt;
    return enter;
}

QCoro::Task<bool> kOpenBrowserSignedIn(QUrl target, QUrl base)
{
    if (!kIsHttpsOn(target, base))
        co_return false;
    try {
        // Only the encoded path and query are sent: a target of "/a b?x=1#top" becomes
        // "/a%20b?x=1", without its fragment.
        QString to = target.path(QUrl::FullyEncoded);
        if (target.hasQuery())
            to += QLatin1Char('?') + target.query(QUrl::FullyEncoded);
        KMultipartForm form;
        form.addField(QStringLiteral("to"), to);
        const QString url =
            KConfig::baseUrl() + QStringLiteral("/api/mobile/v1/browser_ticket.php");
        QCoro::Task<kjson::Object> pending = KApi::instance().postMultipart(url, std::move(form));
        const kjson::Object ticket = co_await std::move(pending);
        const std::optional<QUrl> enter = kBrowserEntry(ticket, base);
        if (!enter) {
            qCInfo(lcBrowserTicket) << "browser ticket refused: address off the workspace";
            co_return false;
        }
        if (!QDesktopServices::openUrl(*enter)) {
            qCInfo(lcBrowserTicket) << "browser ticket not opened: the browser refused";
            co_return false;
        }
        qCInfo(lcBrowserTicket) << "browser ticket opened";
        co_return true;
    } catch (...) {
        qCInfo(lcBrowserTicket) << "browser ticket failed";
    }
    co_return false;
}
