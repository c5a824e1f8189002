#include "screens/charts/charts.h"

#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/charts/finance_chart.h"
#include "screens/charts/generic_chart_view.h"
#include "ui/runtime/overlay_host.h"

#include <QPointer>

namespace {
// From this window width the chart is a dialog over the screen; narrower, a page of its own.
constexpr int kDialogFrom = 900;

/// Shows a chart as a dialog over `context`'s window until its close button or the host closes
/// it; a window without an overlay host shows nothing (and `view` is deleted).
template <typename View>
QCoro::Task<void> showChartDialog(QWidget *context, View *view, KOverlayOptions options)
{
    QObject::connect(view, &View::closeRequested, view,
                     [view] { KOverlayHost::close(view, std::nullopt); });
    KOverlayHost *host = KOverlayHost::of(context);
    if (!host) {
        delete view;
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(view, options);
    co_await std::move(shown);
}
} // namespace

QCoro::Task<void> showGenericChart(QWidget *context, QString key, QString title)
{
    QWidget *window = context ? context->window() : nullptr;
    if (window && window->width() >= kDialogFrom) {
        KOverlayOptions options;
        options.maxWidth = 980;
        options.objectName = QStringLiteral("generic-chart-dialog");
        QCoro::Task<void> shown =
            showChartDialog(context, new GenericChartView(key, title, true), options);
        co_await std::move(shown);
        co_return;
    }
    auto *page = new KTitledPage(title, new GenericChartView(key, title, false));
    QCoro::Task<QVariant> pushed = KNav::instance().push(page);
    co_await std::move(pushed);
}

QCoro::Task<void> showFinanceChart(QWidget *context, QString title)
{
    QWidget *window = context ? context->window() : nullptr;
    if (window && window->width() >= kDialogFrom) {
        KOverlayOptions options;
        options.maxWidth = 1080;
        options.objectName = QStringLiteral("finance-chart-dialog");
        options.scrimObjectName = QStringLiteral("finance-chart-scrim");
        QCoro::Task<void> shown = showChartDialog(context, new FinanceChart(title), options);
        co_await std::move(shown);
        co_return;
    }
    QCoro::Task<QVariant> pushed = KNav::instance().push(financeChartPage(title));
    co_await std::move(pushed);
}
