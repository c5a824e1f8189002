#pragma once

#include "core/json.h"

#include "screens/monthly_report/model/monthly_report_page.h"
#include "screens/monthly_report/mr_frame.h"
#include <functional>
#include <utility>

class KMonthlyReportState;

/// One month's management report (route "monthly_report", its `month` the month to show; none:
/// the server's choice). Shows the report's header (title, the month picker "month-<month>",
/// the month's status, the PDF language picker "pdf-<lang>", the report's PDF "mr-pdf" and the
/// labour cost's "mr-labor-pdf", the last update), its key figures with their change badges,
/// the override section, where an editor replaces the month's sales and outgoings until the
/// month is confirmed, the side panels of money in and out, the alerts and the notes. Every
/// text is the page's `labels`.
///
/// Widths are the window's: the page is laid out anew from the same page (never reloaded) when
/// the window crosses 600, 700, 1100 or 1400 pixels; tables switch to cards below 900 on their
/// own.
///
/// Loads, actions and the edit fields are `KMonthlyReportState`'s: only the newest load shows,
/// every applied page rebuilds the fields from its values, an action shows the server's
/// message and reloads, a failed one keeps what was typed. A failed first load shows the
/// failed-load pane; a later one keeps the page under the error banner with its retry.
/// Owned by its navigator page; UI thread.
class MonthlyReportScreen final : public KMrFrameScreen {
    Q_OBJECT
public:
    explicit MonthlyReportScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~MonthlyReportScreen() override;

    [[nodiscard]] KMonthlyReportState &state() const { return *m_state; }

    /// The layout class of a window width: which of the page's width bounds it passes.
    [[nodiscard]] static int shapeOf(int windowWidth);
    /// Fetches and shows the report's PDF ("pdf") or the labour cost's ("labor_pdf"); completes
    /// when the preview closes or the fetch failed. Ignored while anything runs.
    QCoro::Task<void> openPdf(QString op);
    /// Fetches a PDF of the report's endpoint with `query` and shows it titled `title` as
    /// `name`; completes when the preview closes or the fetch failed.
    QCoro::Task<void> openPdfQuery(kjson::Object query, QString title, QString name);
    /// The flexes of the block grid (expenses, cost classes, cash flow) at a window width, and
    /// whether the expenses stand alone above the others.
    [[nodiscard]] static std::pair<QList<double>, bool> blockLayout(int windowWidth, bool canEdit,
                                                                    bool personnel, int blocks);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildHeader(int width);
    QWidget *buildCards(int width);
    QWidget *buildCard(const area::monthly_report::MonthlyReportCard &card);
    QWidget *buildOverride();
    QWidget *picker(const QString &icon, const QList<std::pair<QString, QString>> &choices,
                    const QString &key, const QString &current, const QString &tooltip,
                    std::function<void(const QString &)> onChange);

    KMonthlyReportState *m_state;
    int m_shape = -1;
};
