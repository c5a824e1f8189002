#pragma once

#include "core/json.h"
#include "screens/calendar/model/driver_shift_calendar_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KLoading;
class KPageCalendarGrid;
class QComboBox;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// The drivers' shifts of one month, for all drivers or one: the page's title, a driver
/// selector in which the user types to narrow the list (all drivers first) and the server's
/// month grid (`KPageCalendarGrid`) with its arrows, day cells and the shifts of the chosen
/// day. Choosing a driver keeps the month; moving a month keeps the driver.
///
/// Opened with the route's arguments (`month` "YYYY-MM" and `driver`, each read as text when
/// present) and the page's web address. Every load asks for the last driver and month; only
/// the newest answer applies (`KLoadTicket`). A failed load, a reload too, replaces the page
/// by the failed-load pane under the bar, whose retry repeats the last driver and month; after
/// a 404 the bar offers the web page. The previous page stays on screen while a load runs.
///
/// Owned by its navigator page; UI thread.
class DriverShiftCalendarScreen final : public KScreen {
    Q_OBJECT
public:
    DriverShiftCalendarScreen(kjson::Object args, QString webUrl, QWidget *parent = nullptr);
    ~DriverShiftCalendarScreen() override;

    [[nodiscard]] const std::optional<DriverShiftCalendarPage> &page() const { return m_page; }
    [[nodiscard]] std::optional<QString> askedMonth() const { return m_month; }
    [[nodiscard]] std::optional<QString> askedDriver() const { return m_driver; }
    /// The driver the page shows, as text; "0" (all drivers) when it names none.
    [[nodiscard]] QString pageDriver() const;
    [[nodiscard]] QString pageMonth() const;
    /// The app bar's title.
    [[nodiscard]] QString titleText() const { return m_title; }
    [[nodiscard]] KPageCalendarGrid *grid() const { return m_grid; }
    [[nodiscard]] QComboBox *driverSelector() const { return m_selector; }

    /// Loads `driver`'s `month` (each left out of the request when none) as the newest load.
    void loadPage(std::optional<QString> driver, std::optional<QString> month);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    void renderBar();
    void renderSelector();
    void onDriverChosen(int index);
    void restoreSelectorText();
    QCoro::Task<void> openFromGrid(kjson::Object target);

    QString m_webUrl;
    std::optional<QString> m_month;
    std::optional<QString> m_driver;
    std::optional<DriverShiftCalendarPage> m_page;
    bool m_notFound = false;
    QString m_title;

    KAppBar *m_bar = nullptr;
    QToolButton *m_webButton = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_filterLabel = nullptr;
    QPointer<QComboBox> m_selector;
    // What the selector was built from: the page's driver and its entries.
    QString m_selectorDriver;
    QList<std::pair<QString, QString>> m_selectorEntries;
    KPageCalendarGrid *m_grid = nullptr;
};
