#pragma once

#include "core/json.h"
#include "core/single_instance.h"
#include "kits/calendar/calendar.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/model/calendar_filter_blocks.h"
#include "screens/calendar/model/calendar_item_detail.h"
#include "screens/calendar/model/calendar_page.h"
#include "ui/runtime/screen.h"

#include <QObject>
#include <QPointer>

#include <optional>

class KAppLifecycle;
class KCalToolbar;
class KCalendarLive;
class KLoading;
class QStackedLayout;
class KTimer;
class QToolButton;
class QVBoxLayout;
class VelmarCalendarBody;

/// Where a caller asks an open company calendar to show another view ("today", "week",
/// "month", "list", "year"): the open calendar takes the text, clears it and loads that view.
/// The calendar area's service (`registry.provide`), gone with the composition root; UI thread.
class KCalRequestedView final : public QObject, public KSingleInstance<KCalRequestedView> {
    Q_OBJECT
public:
    void request(const QString &view);
    [[nodiscard]] std::optional<QString> value() const { return m_value; }
    /// Takes the asked view, leaving nothing.
    std::optional<QString> take() { return std::exchange(m_value, std::nullopt); }

Q_SIGNALS:
    void requested();

private:
    std::optional<QString> m_value;
};

/// The company calendar: the page of one period (`calendar_page.php`) drawn by the calendar
/// kit in its day, week, month, list or year view, with holiday and working-day marks. The
/// toolbar holds the filter button (its badge counts the filters that differ from the
/// defaults), the rooms and members buttons, the scope legend and the page on the web; an add
/// button floats over the page when the server allows creating. Tasks and tickets open their
/// screens (the page reloads when they close), events a detail sheet, other items their link.
///
/// The stored filters are read before the first load. Every change of view, focus or people
/// goes through one load; the server's `focus` answer becomes the focus. Loads are numbered by
/// `KScreen`: only the newest answer shows; a failed later load keeps the page with a red
/// snack bar. F5 / Ctrl+R and the refresh button reload in the list and year views.
///
/// Staying current: a page with a `live` map (`from`, `to`, `stamp`) is reloaded only when a
/// stamp check (`calendar_stamp.php`) answers another stamp. Checks run when the live stream
/// announces a change, when it comes up (unless a check started in the last 5 s), every 60 s
/// (about every 180 s while the stream is up), when the program comes back to the front and
/// when the screen is shown or uncovered again. Never while the screen is hidden, covered or
/// busy: a check asked for then runs once afterwards (under a sheet or dialog it retries every
/// 3 s). The stream runs while the program is active and the screen shown.
///
/// Owned by its navigator page; UI thread.
class CalendarScreen final : public KScreen {
    Q_OBJECT
public:
    /// Opens on `view` ("today", "week", "month", "list", "year"); the week when empty.
    explicit CalendarScreen(const QString &view = {}, QWidget *parent = nullptr);
    ~CalendarScreen() override;

    [[nodiscard]] const std::optional<CalendarPage> &page() const { return m_page; }
    [[nodiscard]] QString viewText() const { return m_view; }
    [[nodiscard]] QString focus() const { return m_focus; }
    [[nodiscard]] const KCalFilters &filters() const { return m_filters; }
    /// Loads started and not yet ended (answered, failed or superseded alike).
    [[nodiscard]] int loadsInFlight() const { return m_loadsInFlight; }
    [[nodiscard]] KCalToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] VelmarCalendarBody *body() const { return m_body; }
    /// The moment the views are drawn around: the focus, else now.
    [[nodiscard]] QDateTime anchor() const;

    /// The user's actions, as the controls run them.
    void setKView(KCalView view, std::optional<QDate> day = std::nullopt);
    void go(const QString &focus);
    void shift(int delta);
    void openItem(const kjson::Object &item);
    /// Opens the new-event form with the page's form and, from a picked slot, its times and
    /// resource; reloads when the form saved.
    QCoro::Task<void> create(QString start = {}, QString end = {}, QString rb = {},
                             QString rbLabel = {});
    /// Pushes the availability finder or the resource booking screen (by class name) for the
    /// focus day and creates an event from the slot it returns.
    QCoro::Task<void> openAvailability(QString screenClass);
    /// Opens the new-event form once the first page has arrived (if the page allows creating).
    void createWhenLoaded() { m_createWhenLoaded = true; }
    QCoro::Task<void> openFilters();
    /// A tool of the filter sheet.
    void runTool(const CalendarTool &tool);

    /// The live client's reports: the calendar changed on the server; the stream connected or
    /// dropped.
    void onLiveSignal();
    void onLiveState(bool connected);
    /// The live client, or null before its first use.
    [[nodiscard]] KCalendarLive *live() const { return m_live; }
    [[nodiscard]] bool checking() const { return m_checking; }
    [[nodiscard]] bool checkPending() const { return m_pendingCheck; }

Q_SIGNALS:
    /// The last load in flight ended while the screen lives.
    void loadsSettled();

protected:
    QCoro::Task<bool> restoreSnapshotAsync(KLoadTicket ticket) override;
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> openScreen(QWidget *screen);
    QCoro::Task<void> showEventSheet(CalendarItemDetail item);
    void onRequestedView();
    void loadEnded();
    // Live refresh.
    QCoro::Task<void> checkStamp();
    void askCheck();
    void deferCheck();
    [[nodiscard]] bool onTop() const;
    void syncLive();
    void onLifecycle(bool active);
    void onDependencies();
    void onFreshnessTick();
    void render();
    void renderToolbar();
    void placeAddButton();
    [[nodiscard]] bool refreshable() const;
    [[nodiscard]] QString lang() const;

    QString m_view = QStringLiteral("week");
    QString m_focus;
    KCalFilters m_filters;
    std::optional<CalendarPage> m_page;
    int m_loadsInFlight = 0;
    bool m_compactLegend = false;
    bool m_createWhenLoaded = false;

    QStackedLayout *m_stack = nullptr;
    KLoading *m_loadingView = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_noticeSlot = nullptr;
    KCalToolbar *m_toolbar = nullptr;
    VelmarCalendarBody *m_body = nullptr;
    QToolButton *m_add = nullptr;

    // Live refresh.
    bool m_appActive = true;
    bool m_tickerOn = true;
    bool m_liveSynced = false;
    bool m_checking = false;
    bool m_pendingCheck = false;
    bool m_closing = false;
    std::optional<qint64> m_lastCheck; ///< on the live clock; none: long ago
    KTimer *m_freshness = nullptr;
    KTimer *m_postpone = nullptr;
    KCalendarLive *m_live = nullptr;
    KAppLifecycle *m_lifecycle = nullptr;
};
