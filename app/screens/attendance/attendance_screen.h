#pragma once

#include "core/json.h"
#include "foundation/punch_geo.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/model/clock_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class AttLiveClock;
class QScrollArea;

/// The punch clock: the company clock, the day's schedule, alerts, request rows, key figures,
/// the punch panel and shortcuts of `clock.php`, with `attendance.php` (locations, the location
/// gate, what the server expects next). Staff clock in, out or start a break through the clock
/// confirmation; the server's answer runs the result dialog and its follow-ups.
///
/// Both pages load together; every load takes a ticket, so the answer of a load that a newer
/// one superseded is dropped. A first load that fails shows the "no attendance context" pane
/// (404, 409) or the failed-load pane; later failures keep the shown page. A punch runs at most
/// once at a time; nothing of a punch touches the screen after it closed. The clock page is read
/// once into a `ClockPage`. Owned by its
/// navigator or the shell's tab; UI thread.
class AttendanceScreen final : public KScreen {
    Q_OBJECT
public:
    /// Reads the device's position (`ask`: may ask the user; `assignedSite`: the gate's mode).
    using LocationReader = std::function<QCoro::Task<PunchGeoResult>(bool ask, bool assignedSite)>;

    explicit AttendanceScreen(LocationReader locationReader, QWidget *parent = nullptr);
    ~AttendanceScreen() override;

    [[nodiscard]] const std::optional<ClockPage> &clockPage() const { return m_clockPage; }
    [[nodiscard]] const std::optional<kjson::Object> &attendancePage() const
    {
        return m_attendancePage;
    }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool locating() const { return m_locating; }
    [[nodiscard]] bool hasLoadError() const { return bool(m_loadError); }
    [[nodiscard]] attpage::GateState gateState() const;
    [[nodiscard]] bool geoAllowsPunch() const { return gateState() == attpage::GateState::Off; }
    [[nodiscard]] bool requestsOpen() const { return m_requestsOpen; }
    [[nodiscard]] const QString &requestsTab() const { return m_requestsTab; }
    [[nodiscard]] AttLiveClock *liveClock() const { return m_clock; }
    /// How many loads have ended with a new page (tests wait for it).
    [[nodiscard]] int loadsApplied() const { return m_loadsApplied; }

    void setRequestsOpen(bool open);
    void setRequestsTab(const QString &tab);

    /// Asks for confirmation of `action`, then punches.
    QCoro::Task<void> confirm(QString action);
    /// Sends one punch and handles the answer.
    QCoro::Task<void> post(QString action, QString location);
    /// Opens a link (a dated time-report link as the month's report) and reloads when it opened.
    QCoro::Task<void> openDestination(QString link);
    /// Follows a screen action of an alert or a request row.
    QCoro::Task<void> openAction(kjson::Object action);
    /// Follows a shortcut tile.
    QCoro::Task<void> openShortcut(ClockShortcut item);
    /// Loads both pages without the loading view.
    QCoro::Task<void> silentLoad(bool refreshGeo);
    /// Takes one location reading.
    QCoro::Task<void> readGeo(bool ask);

    void reloadOnTabFocus() override;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadPages(KLoadTicket ticket, bool silent, bool refreshGeo);
    QCoro::Task<void> reloadAfter(QCoro::Task<QVariant> opened);
    void startSilentLoad(bool refreshGeo);
    void onApplicationState(Qt::ApplicationState state);
    void redraw();
    [[nodiscard]] QString lang() const;
    [[nodiscard]] kjson::Object attendanceOrEmpty() const;
    [[nodiscard]] const std::optional<AttendanceClockGate> &gate() const { return m_punch.gate; }

    QWidget *page();
    QWidget *header();
    QWidget *alertCard(const ClockAlert &alert);
    QWidget *requestsCard();
    QWidget *requestRow(const ClockRequestRow &row);
    QWidget *profileCard();
    QWidget *scheduleCard();
    QWidget *kpiGrid();
    QWidget *punchPanel();
    QWidget *gateBanner();
    QWidget *actionTile(const ClockTile &tile, const QString &action);
    QWidget *shortcuts();

    LocationReader m_reader;
    std::optional<ClockPage> m_clockPage;
    std::optional<kjson::Object> m_attendancePage;
    /// What the attendance page says about punching, read once as it arrives.
    AttendancePunchOptions m_punch;
    std::exception_ptr m_loadError;
    bool m_loading = true;
    bool m_busy = false;
    bool m_requestsOpen = false;
    QString m_requestsTab = QStringLiteral("month");
    std::optional<PunchGeoResult> m_geo;
    bool m_locating = false;
    int m_loadsApplied = 0;
    int m_pageToken = 0;

    QScrollArea *m_scroll = nullptr;
    QPointer<AttLiveClock> m_clock;
    QWidget *m_commute = nullptr;
};
