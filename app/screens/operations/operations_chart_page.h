#pragma once

#include "core/json.h"
#include "screens/operations/model/operations_chart_model.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <span>

class KAppBar;
class KLoading;
class QScrollArea;
class QStackedLayout;
class QToolButton;

/// The operations cases' figures for a period and a kind of case: the date buttons, the quick
/// ranges, kinds, views and chart types as chips; the scope and freshness lines; totals and
/// funnel as stat chips; one card per chart of the view (bars, horizontal bars, pie, doughnut
/// or line, each with its list of points); "open on the web"; printing of all figures as a PDF
/// (the print button and the shell's Print). Pushed by the operations screen's graph button
/// with the title to show until the server's and the chart's web address.
///
/// A range, kind, date or retry loads again (only the newest answer shows); a view or type
/// only rebuilds. An answer without `labels` or `chart` fails ("Invalid Operations chart
/// data"); the panel stays above the error pane once labels were known. Owned by its
/// navigator page; UI thread.
class OperationsChartPage final : public KScreen {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    OperationsChartPage(QString title, QString webUrl, QWidget *parent = nullptr);
    ~OperationsChartPage() override;

    /// The wall clock that "today" reads (tests set it); the system's by default.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    [[nodiscard]] QString title() const;
    [[nodiscard]] const std::optional<opschart::ChartPage> &chart() const { return m_chart; }
    [[nodiscard]] const QHash<QString, QString> &labels() const { return m_labels; }
    [[nodiscard]] bool showsError() const { return m_error != nullptr; }
    [[nodiscard]] bool printing() const { return m_printing; }
    [[nodiscard]] const QString &range() const { return m_range; }
    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &chartView() const { return m_view; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] std::optional<QDate> start() const { return m_start; }
    [[nodiscard]] std::optional<QDate> end() const { return m_end; }
    /// The Japan calendar date of the clock.
    [[nodiscard]] QDate today() const;

    /// The user's choices, as the chips and buttons run them.
    void chooseRange(const QString &range);
    void chooseKind(const QString &kind);
    void chooseView(const QString &view);
    void chooseType(const QString &type);
    void setDate(std::optional<QDate> date, bool isStart);
    QCoro::Task<void> pickDate(bool isStart);
    /// Prints the figures through the print dialog; a second print waits for the first.
    QCoro::Task<void> print();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    [[nodiscard]] QString label(std::string_view key) const;
    QWidget *buildPanel();
    QWidget *buildChoices(const char *group, std::span<const char *const> values,
                          const QString &selected, std::function<void(QString)> choose);
    QWidget *buildDate(bool isStart);
    QWidget *buildFigures();
    QWidget *buildCard(const opschart::ChartCard &chartCard);
    void registerPrint();

    QString m_openingTitle;
    QString m_webUrl;
    Clock m_clock;
    /// The last answer's labels, kept after a failed load for the panel.
    QHash<QString, QString> m_labels;
    std::optional<opschart::ChartPage> m_chart;
    std::exception_ptr m_error;
    QString m_range = QStringLiteral("all");
    QString m_kind = QStringLiteral("all");
    QString m_type = QStringLiteral("bar");
    QString m_view = QStringLiteral("overview");
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    bool m_printing = false;

    KScreenFrame m_frame;
    QToolButton *m_print = nullptr;
};
