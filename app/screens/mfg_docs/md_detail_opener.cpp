/*
 * Shows one document as a side panel or as a page pushed on a navigator, and reduces the QVariant
 * that comes back to a plain bool. Both ways build the screen from the same arguments and then
 * wait for it to close. Dismissing the panel is routed through the page, so the result carries the
 * flag the page has kept.
 */
#include "screens/mfg_docs/md_detail_opener.h"

#include "core/json.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/model/mfg_docs_args.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kNotePanelWidth = 760;
constexpr int kInvoicePanelWidth = 820;
constexpr double kPanelShare = 0.96;
constexpr double kScrimOpacity = 0.35;
constexpr int kSlideMs = 220;

bool changedResult(const QVariant &result)
{
    // The type test comes first because toBool would also turn a non-zero number or most texts
    // into true. An invalid QVariant counts as no change.
    return result.typeId() == QMetaType::Bool && result.toBool();
}

} // namespace

int mdPanelWidth(const QString &kind, int windowWidth)
{
    const int wanted = kind == QLatin1String("inv") ? kInvoicePanelWidth : kNotePanelWidth;
    // In a window 810 wide the share is 777.6, floored to 777: an invoice gets 777 and a note its
    // full 760.
    return std::min(wanted, int(std::floor(windowWidth * kPanelShare)));
}

QCoro::Task<bool> mdShowDetail(QWidget *from, QString kind, qint64 id, bool wide)
{
    if (!from || id < 1)
        co_return false;
    const MdDetailArgs args{kind, id, wide};
    if (wide) {
        KOverlayHost *host = KOverlayHost::of(from);
        QWidget *page = kMakeScreen(args);
        QPointer<QWidget> pageGuard(page);
        KOverlayOptions options;
        options.width = mdPanelWidth(kind, from->window()->width());
        options.radius = 0;
        options.surface = mdpal::kSurface;
        options.scrimColor = mdpal::kPanelScrim;
        options.scrimOpacity = kScrimOpacity;
        options.scrimAccessibleName = QStringLiteral("close");
        options.scrimObjectName = QStringLiteral("md-detail-scrim");
        options.objectName = QStringLiteral("md-detail-panel");
        options.enterMs = kSlideMs;
        // Back, Esc and a click outside close the page with its changed flag.
        options.backGuard = [pageGuard] {
            auto *detail = qobject_cast<MdDetailPage *>(pageGuard.data());
            if (!detail)
                return true;
            // closePage has already asked the host to close with the page's flag, so false is
            // returned here. Once the page is destroyed the guard is null and true is returned.
            detail->closePage();
            return false;
        };
        QCoro::Task<std::optional<QVariant>> shown = host->showSidePanel(page, options);
        const std::optional<QVariant> result = co_await std::move(shown);
        co_return result &&changedResult(*result);
    }
    KNavigator *navigator = KNavigator::of(from);
    if (!navigator)
        co_return false;
    QWidget *page = kMakeScreen(args);
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    // Neither branch uses the opening widget after its wait.
    co_return changedResult(result);
}
