#pragma once

#include "core/json.h"
#include "screens/attendance/model/attendance_profile_page.h"
#include "ui/runtime/screen.h"

#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QScrollArea;

/// One person's attendance card, a view of `attendance_profile_page.php`: who the person is,
/// what is pending for them, their identity code as a QR code and four tabs of detail
/// (general, personnel, pay and hours, the month's punches). The screen is given up to three
/// ids and sends those above 0. Switching tabs redraws from the answer held.
///
/// Loads are numbered by their tickets (a superseded load drops its answer); a failed load
/// shows the failed-load pane until a retry, which shows the earlier page while it runs.
/// Owned by its navigator; UI thread.
class AttendanceProfileScreen final : public KScreen {
    Q_OBJECT
public:
    explicit AttendanceProfileScreen(qint64 staffId, qint64 userId = 0, qint64 outsourcedId = 0,
                                     QWidget *parent = nullptr);

    /// The query of the page: `user_id`, `staff_id`, `outsourced_id`, each only above 0.
    [[nodiscard]] kjson::Object pageQuery() const;
    [[nodiscard]] const std::optional<AttendanceProfilePage> &profilePage() const { return m_page; }
    [[nodiscard]] const QString &selectedTab() const { return m_tab; }
    void selectTab(const QString &tab);
    /// Follows a destination of a pending pill or an action button.
    void open(const std::optional<AttendanceProfileDestination> &destination, const QString &label);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    QWidget *body();
    QWidget *actions();
    QWidget *heroCard();
    QWidget *identityCard();
    QWidget *qrCard();
    QWidget *tabCard();
    QWidget *table(const QStringList &titles, const QList<QStringList> &rows,
                   const std::optional<QStringList> &totals, const QString &empty);

    qint64 m_staffId;
    qint64 m_userId;
    qint64 m_outsourcedId;
    std::optional<AttendanceProfilePage> m_page;
    std::exception_ptr m_error;
    QString m_tab = QStringLiteral("info");
    bool m_wideCards = false;
    int m_margin = 10;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
};
