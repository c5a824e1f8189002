#pragma once

#include "screens/finance/model/finance_monthly_page.h"
#include "ui/kit/placing_layout.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QLayout>
#include <QPointer>
#include <QString>

#include <optional>

class KKitLabel;
class KScreenTimer;
class QToolButton;

namespace area::finance {

/// The report's two parts side by side (the flash card 280 wide at the left, the body filling
/// the rest, 18 apart) from a width of 1150, else the card above the body, 16 apart.
class FinanceReportLayout final : public KPlacingLayout {
public:
    static constexpr int kSideBySideFrom = 1150;
    static constexpr int kSideWidth = 280;
    static constexpr int kSideGap = 18;
    static constexpr int kStackGap = 16;

    FinanceReportLayout(QWidget *parent, QWidget *side, QWidget *body);

    [[nodiscard]] static bool sideBySide(int width) { return width >= kSideBySideFrom; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

private:
    int place(const QRect &rect, bool apply) const override;
};

/// The finance report of one month: the month row with its chevrons, the status line, the
/// flash card (sales, expenses, profit, target and its attainment, margin, cash), the key
/// figures with their change against the previous month, the three trends, the sales and
/// expense breakdowns with their donuts and tables, the major costs and the summary with its
/// notes (also in a dialog); the month picker, and printing through the floor's print dialog.
/// Every label is the server's (`texts`); only loading, retry, close and cancel are the
/// program's.
///
/// One load at a time: refresh, pull, F5, retry and the 60-second timer (which runs while the
/// screen is shown, and once at once when it shows again) start a load only while none runs;
/// a month step waits for it too, while a month picked during a load is loaded as soon as that
/// load ends. A failed load shows the error pane: alone before the first report, above the
/// kept report afterwards, with the status line in red and printing off until a load works.
/// Opened by the route "finance_monthly" (argument "month", "2024-12" or empty for the
/// server's choice). Owned by its navigator page; UI thread.
class FinanceMonthlyScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshPeriod{60};

    explicit FinanceMonthlyScreen(QString month, QWidget *parent = nullptr);
    ~FinanceMonthlyScreen() override;

    [[nodiscard]] const std::optional<FinanceMonthlyPage> &page() const { return m_page; }
    /// The month the next load asks for.
    [[nodiscard]] const QString &month() const { return m_month; }
    /// A month picked during a load, waiting for it to end.
    [[nodiscard]] const std::optional<QString> &pendingMonth() const { return m_pendingMonth; }
    /// Whether the last load failed (cleared when a load starts).
    [[nodiscard]] bool hasFailure() const;
    /// "updating" while a load runs, else "live" without a failure, else "stale" (the server's
    /// words).
    [[nodiscard]] QString statusWord() const;
    /// The status word of the notes dialog: "stale" first, then "updating", then "live".
    [[nodiscard]] QString notesStatusWord() const;
    /// The status line's colour: green, red after a failed load.
    [[nodiscard]] QColor statusColor() const;

    /// Loads again unless a load runs.
    void refresh();
    /// Moves to the month `delta` months away and loads it; nothing while a load runs or when
    /// the month does not read as one.
    void step(int delta);
    /// The month picker; a picked month loads (after the running load, if one runs).
    QCoro::Task<void> selectMonth();
    /// The notes dialog.
    QCoro::Task<void> showNotes();
    /// The print dialog for the report's month.
    QCoro::Task<void> print();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    void updateState();
    void loadEnded();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *buildSide();
    [[nodiscard]] QWidget *buildBody();
    [[nodiscard]] QWidget *buildBreakdown(const QList<FinanceShare> &rows, const char *titleKey,
                                          double total, bool sales);
    [[nodiscard]] QString t(std::string_view key) const;

    QString m_month;
    std::optional<QString> m_pendingMonth;
    std::optional<FinanceMonthlyPage> m_page;
    KScreenFrame m_frame;
    KScreenTimer *m_timer = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_notes = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_print = nullptr;
    QPointer<QToolButton> m_previous;
    QPointer<QToolButton> m_next;
    QPointer<KKitLabel> m_status;
};

} // namespace area::finance
