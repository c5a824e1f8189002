#pragma once

#include "screens/finance/model/host_usage_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QPointer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class KScreenTimer;
class QToolButton;
class QVBoxLayout;

namespace area::finance {

class DashboardFailures;

/// The tone of a status word (`finance_style::kHostTones`): "critical" red, "warning" and
/// "stale" amber, "healthy" green, anything else brand blue.
[[nodiscard]] QColor hostStatusTone(const QString &statusKey);

/// How the company's hosted systems use the server that runs them: the health status with
/// when it was measured and the counts of systems and running containers, the health note,
/// then (when the report is available) the capacity tables, the systems tables beside the
/// services panel with one card per hosted service (memory now and its share of the host,
/// memory capacity or "shared", processor, disk), the special and container tables and the
/// mirror's last synchronisation; otherwise the "no data" card. Printing goes through the
/// floor's print dialog (kind "host_usage"). Every label is the server's (`texts`); only
/// loading and retry are the program's.
///
/// One load at a time: refresh, pull, F5, retry and the 15-minute timer (which runs while the
/// screen is shown, and once at once when it shows again) start a load only while none runs.
/// A failed load shows the error pane: alone before the first report, under the status line
/// above the kept report afterwards. Opened by the route "host_usage". Owned by its navigator
/// page; UI thread.
class HostUsageScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshPeriod{900};

    explicit HostUsageScreen(QWidget *parent = nullptr);
    ~HostUsageScreen() override;

    [[nodiscard]] const std::optional<HostUsagePage> &page() const { return m_page; }
    /// Whether the last load failed (cleared when a load starts).
    [[nodiscard]] bool hasFailure() const;
    /// Loads again unless a load runs.
    void refresh();
    /// The print dialog for the report.
    QCoro::Task<void> print();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    void updateState();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *buildTable(const HostSection &section) const;
    [[nodiscard]] QWidget *buildServices() const;

    std::optional<HostUsagePage> m_page;
    KScreenFrame m_frame;
    KScreenTimer *m_timer = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_print = nullptr;
    std::unique_ptr<DashboardFailures> m_failures;
    QPointer<QVBoxLayout> m_errorHolder;
};

} // namespace area::finance
