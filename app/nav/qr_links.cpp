/*
 * Takes scanned texts and QR links, asks the server what the code is, and hands the answer to the
 * area registered for its type. `openScanned`, `handle` and `flush` all lead to `openCode`. A link
 * that arrives while signed out, or whose request is answered with 401, waits in `m_pending` until
 * `flush`; other failures end on a screen with a retry.
 */
#include "nav/qr_links.h"

#include "brisel_build_config.h"
#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcQr, "brisel.qr")

namespace {

constexpr int kSnackMs = 2000;

std::optional<QUrl> parse(const QString &text)
{
    // A plain code such as "A123" parses as a relative URL and gives nothing, so `openScanned`
    // treats it as a code.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

} // namespace

bool KQrLinks::isQrLink(const QUrl &link)
{
    // The pattern is anchored and sees the path alone: "/sub_factory.php" and "/sub_factory/"
    // match, "/x/sub_factory" does not, and a query plays no part.
    static const QRegularExpression qrPath(QStringLiteral(
        "^/(modules/tickets/v2/view|modules/tickets/gyoumu/case_editor|sub_factory|"
        "purchase_delivery_public|purchase_item|modules/cadastros/material_stock/qr)(\\.php)?/?$"));
    if (!qrPath.match(link.path()).hasMatch())
        return false;
    const QString host = link.host().toLower();
    const QString scheme = link.scheme().toLower();
    if (host == QLatin1String(brisel::build::kCoreHost))
        return scheme == u"https" || scheme == u"http";
    // `port(443)` returns 443 when the link names no port, so an absent or written 443 passes and
    // 8443 does not.
    return host == QLatin1String(brisel::build::kProductWebHost) && scheme == u"https" &&
           link.port(443) == 443 && link.userInfo().isEmpty();
}

QCoro::Task<void> KQrLinks::openScanned(QString text)
{
    if (const std::optional<QUrl> link = parse(text); link && isQrLink(*link)) {
        co_await handle(*link);
        co_return;
    }
    // While signed out a plain code is dropped; only links are kept for later.
    if (KSession::instance().signedIn())
        co_await openCode(text, std::nullopt);
}

QCoro::Task<void> KQrLinks::handle(QUrl link)
{
    if (!isQrLink(link))
        co_return;
    if (KSession::instance().signedIn())
        co_await openCode(link.toString(), link);
    else
        m_pending = link;
}

QCoro::Task<void> KQrLinks::flush()
{
    // Emptied before the wait, so that a 401 inside `openCode` can store the link again without it
    // being wiped afterwards.
    const std::optional<QUrl> link = std::exchange(m_pending, std::nullopt);
    if (link)
        co_await openCode(link->toString(), link);
}

QCoro::Task<void> KQrLinks::openCode(QString code, std::optional<QUrl> link)
{
    snack(S::t(QStringLiteral("ql_opening")));
    // The links go with their composition root, possibly while the server still answers.
    QPointer<KQrLinks> guard(this);
    kjson::Object answer;
    try {
        KMultipartForm form;
        form.addField(QStringLiteral("code"), code);
        answer = co_await KApi::instance().postMultipart(KConfig::qrIdentify(), form);
        if (!guard)
            co_return;
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        if (error.status() == 401) {
            // No failure screen here: the link waits for the next `flush`.
            m_pending = link;
            co_return;
        }
        failure(code, link,
                error.status() == 403 && kHasOwnWords(error) ? error.message() : QString());
        co_return;
    } catch (...) {
        // Reported before the guard is tested, so the error is recorded even when this object is
        // already gone.
        KErrorHook::report(QStringLiteral("identifying a QR code"), std::current_exception());
        if (!guard)
            co_return;
        failure(code, link, QString());
        co_return;
    }
    // What the server identified the code as decides the area that opens it.
    const QString type = kjson::str(kjson::at(answer, "type"));
    const KAreaRegistry::QrTarget *found = KAreaRegistry::instance().qrTarget(type);
    if (!found) {
        failure(code, link, QString());
        co_return;
    }
    // Copied because the target may run long after the lookup, when the registry could have
    // changed.
    const KAreaRegistry::QrTarget target = *found;
    // `answer` is moved, but `code` and `link` are copied since `failure` still needs them if the
    // target returns false.
    QCoro::Task<bool> opening = target(KQrScan{type, std::move(answer), code, link});
    const bool opened = co_await std::move(opening);
    if (!opened && guard)
        failure(code, link, QString());
}

void KQrLinks::failure(const QString &code, const std::optional<QUrl> &link, const QString &message)
{
    kjson::Object values;
    values["message"] = kjson::jstr(message);
    // Retry goes back through the public entry points, so the sign-in state is checked again. The
    // tasks here are not awaited; a QCoro task starts at once and runs on after its handle is
    // dropped.
    const KScreenActions actions = {{QStringLiteral("retry"), [this, code, link] {
                                         if (link)
                                             handle(*link);
                                         else
                                             openScanned(code);
                                     }}};
    KNav::instance().push(
        KScreenRegistry::make(QStringLiteral("QrFailureScreen"), values, actions));
}

void KQrLinks::snack(const QString &text)
{
    KNavigator *root = KNav::instance().rootNavigator();
    if (!root || !root->window())
        return;
    KSnackBar::hide(root);
    KSnackBar::show(root, text, KSnackTone::Neutral, kSnackMs);
}
