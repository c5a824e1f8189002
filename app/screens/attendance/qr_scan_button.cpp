/*
 * Runs a scan and routes its result. The product's own rule is handed to the scanner and marks
 * what it recognises with the app name "BRISEL"; scan() looks at that mark first and passes such
 * codes to the QR-link handler. Other results leave the program only when opensOutside() accepts
 * them, through a launcher that can be replaced.
 */
#include "screens/attendance/qr_scan_button.h"

#include "brisel_build_config.h"
#include "core/session.h"
#include "kits/qr_scanner/qr_scanner.h"
#include "l10n/s.h"
#include "nav/qr_links.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDesktopServices>
#include <QPointer>
#include <QRegularExpression>

namespace {

bool systemLauncher(const QUrl &link)
{
    return QDesktopServices::openUrl(link);
}

// One launcher for the whole program, created on first use, so a replacement also reaches buttons
// that already exist.
KQrScanButton::Launcher &currentLauncher()
{
    static KQrScanButton::Launcher launcher = systemLauncher;
    return launcher;
}

} // namespace

KQrScanButton::KQrScanButton(QWidget *parent)
    : QPushButton(VelmarQrStrings::forLanguage(KSession::instance().lang()).title(), parent)
{
    setObjectName(QStringLiteral("qr-scan"));
    setCursor(Qt::PointingHandCursor);
    setIcon(KIcons::named(QStringLiteral("qr_code"), KTheme::kPrimary));
    setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;color:%1;border-radius:10px;"
                                 "padding:8px 14px;background:%2;font-weight:600;}")
                      .arg(KTheme::kPrimary.name(), KTheme::kSurface.name()));
    connect(this, &QPushButton::clicked, this, [this] { scan(); });
}

std::optional<VelmarQrAction> KQrScanButton::recognizeBrisel(const QString &text,
                                                             const std::optional<QUrl> &link)
{
    // The group makes both anchors apply to either length, so 36 digits match neither.
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{32}|[0-9A-Fa-f]{40})$"));
    const bool ours = (link && KQrLinks::isQrLink(*link)) || hex.match(text).hasMatch();
    if (!ours)
        return std::nullopt;
    VelmarQrAction action;
    // A bare hexadecimal code gets this kind too, though its link may be empty; scan() needs only
    // `raw` for it.
    action.kind = VelmarQrKind::houseLink;
    action.app = QStringLiteral("BRISEL");
    action.raw = text;
    action.link = link;
    return action;
}

bool KQrScanButton::opensOutside(const VelmarQrAction &action)
{
    if (!action.link || action.kind == VelmarQrKind::webLink || action.kind == VelmarQrKind::text ||
        action.kind == VelmarQrKind::other)
        return false;
    const QUrl &link = *action.link;
    return link.scheme() == QLatin1String("https") && link.userInfo().isEmpty() &&
           !link.host().isEmpty() &&
           link.host().compare(QLatin1String(brisel::build::kCoreHost), Qt::CaseInsensitive) != 0;
}

void KQrScanButton::setLauncher(Launcher launcher)
{
    // An empty function is swapped here, so scan() can call the stored one without testing it.
    currentLauncher() = launcher ? std::move(launcher) : Launcher(systemLauncher);
}

QCoro::Task<void> KQrScanButton::scan()
{
    // The button may be destroyed while the scanner is open; after the wait, `this` may be used
    // only if the guard still holds.
    QPointer<KQrScanButton> guard(this);
    const QList<VelmarQrScanner::Recognizer> recognizers = {&KQrScanButton::recognizeBrisel};
    QCoro::Task<std::optional<VelmarQrAction>> scanning =
        VelmarQrScanner::open(this, KSession::instance().lang(), recognizers);
    const std::optional<VelmarQrAction> action = co_await std::move(scanning);
    if (!action || !guard)
        co_return;
    // Nothing touches the button after this second wait, so the guard is not needed again on this
    // path.
    if (action->app == QLatin1String("BRISEL")) {
        QCoro::Task<void> opening = KQrLinks::instance().openScanned(action->raw);
        co_await std::move(opening);
        co_return;
    }
    if (!opensOutside(*action))
        co_return;
    bool opened = false;
    try {
        // A launcher that throws counts as one that returned false, so both end in the same error
        // text.
        opened = currentLauncher()(*action->link);
    } catch (...) {
        opened = false;
    }
    if (!opened && guard)
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
}
