#pragma once

#include "core/json.h"
#include "screens/attendance/model/attendance_hub_page.h"
#include "ui/runtime/screen.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;

/// The attendance dashboard of the workspace, a view of `attendance_hub_page.php`: hero with
/// pills and quick buttons, the main panel with actions and figures, figure tiles, today's
/// schedule with its people, the recent records and a side column of summary, shortcuts and
/// policy. Every text, tone and target comes from the server; the screen lays the page out by
/// its width (wide from 900 pixels, re-laid on resize without a reload), hides kiosk actions
/// from non-privileged users and follows actions through the route dispatcher.
///
/// Loads are numbered by their tickets: a load that a newer one superseded drops its answer.
/// A failed first load shows the failed-load pane; a failed reload keeps the page silently.
/// Owned by its navigator; UI thread.
class AttendanceHubScreen final : public KScreen {
    Q_OBJECT
public:
    explicit AttendanceHubScreen(QWidget *parent = nullptr);

    /// A tone name's colours (`.bg` ground, `.fg` text and icon).
    [[nodiscard]] static KToneColors tone(const QString &name);
    /// The Material icon name of a hub icon name.
    [[nodiscard]] static QString iconName(const QString &name);
    /// A button's colours (`.bg` fill, `.line` border, `.fg` text and icon), filled or outlined
    /// ("outline-…").
    [[nodiscard]] static KToneColors buttonLook(const QString &tone);
    /// Whether an action may be shown under the page's `privileged` flag.
    [[nodiscard]] static bool actionAvailable(const AttendanceHubPage &page,
                                              const AttendanceHubAction &action);
    /// The route arguments an action opens its route with (the control screen's web filters,
    /// then `args`).
    [[nodiscard]] static kjson::Object routeArgs(const AttendanceHubAction &action);

    [[nodiscard]] const std::optional<AttendanceHubPage> &hubPage() const { return m_page; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] int tileColumns() const { return m_tileColumns; }
    [[nodiscard]] QString barTitle() const;

    /// Follows a hub action.
    QCoro::Task<void> go(AttendanceHubAction action);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    QWidget *body();
    QWidget *hero();
    QWidget *mainPanel();
    QWidget *tiles();
    QWidget *side();
    QWidget *schedulePanel(const AttendanceHubSchedule &schedule);
    QWidget *recentPanel(const AttendanceHubRecent &recent);
    QWidget *button(const AttendanceHubAction &action, bool dense);
    QWidget *badge(const QString &text, const QString &toneName, const QString &icon = {});

    std::optional<AttendanceHubPage> m_page;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_wide = false;
    int m_tileColumns = 1;
    QLabel *m_title = nullptr;
    QToolButton *m_web = nullptr;
    QScrollArea *m_scroll = nullptr;
};
