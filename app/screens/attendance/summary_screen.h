#pragma once

#include "core/json.h"
#include "screens/attendance/model/summary_page.h"
#include "ui/runtime/screen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;

/// A week's bar of the personal summary: a light blue rounded track filled in blue up to
/// `fraction` (0…1). Owned by its parent; UI thread.
class SumWeekBar final : public QWidget {
    Q_OBJECT
public:
    explicit SumWeekBar(double fraction, QWidget *parent = nullptr);
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QSize sizeHint() const override { return {120, 10}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
};

/// The signed-in member of staff's one-page overview, a view of `summary.php`: their month
/// (time, days, overtime, lateness, paid leave, a bar per week) with a month switcher, who of
/// the team is in today, and what production did with its tickets. Every block is optional;
/// the screen shows the blocks the answer carries.
///
/// Every load shows the busy indicator over the whole body; a failed load shows the
/// failed-load pane (not the former page) with a retry for the same month. Owned by its
/// navigator or tab; UI thread.
class SummaryScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SummaryScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SummaryPage> &summaryPage() const { return m_page; }
    /// The first day of the month shown.
    [[nodiscard]] QDate month() const { return m_month; }
    /// "YYYY-MM" of the month shown.
    [[nodiscard]] QString monthKey() const;
    /// Moves the month by `months` and loads it.
    void shift(int months);

    /// A number as text: a whole value without decimals, any other with one.
    [[nodiscard]] static QString number(double value);
    /// Each week's share of the longest week (0…1).
    [[nodiscard]] static QList<double> weekFractions(const QList<SummaryWeek> &weeks);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void redraw();
    QWidget *body();
    QWidget *myMonth(const SummaryMyMonth &block);
    QWidget *team(const SummaryTeam &block);
    QWidget *production(const SummaryProduction &block);
    void openTicket(qint64 id);

    QDate m_month;
    std::optional<SummaryPage> m_page;
    bool m_loading = true;
    bool m_failed = false;
    QScrollArea *m_scroll = nullptr;
};
