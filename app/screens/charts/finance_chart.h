#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class KLoadCycle;
class KLoadTicket;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

/// The finance chart: the company's receivables against its payables between a current and a
/// compared period. It lets the user choose the scope (overview, receivables, payables), the
/// measure (amount or count) and the period (a month against another, a year, or a date range,
/// by choosers or seven quick ranges), asks finance_chart_page.php for it and shows the newest
/// answer: key-figure tiles per side and the net flow, a line chart of both periods with a
/// read-out that follows the pointer, and a status ring per side. The print button fetches the
/// same comparison as a PDF and previews it. Every text but two comes from the answer's
/// `labels`. A header row (title, print, close) tops it in the dialog and on the page alike.
/// UI thread; answers, chooser results and downloads that come after it closed are dropped.
class FinanceChart final : public QWidget {
    Q_OBJECT
public:
    explicit FinanceChart(QString title, QWidget *parent = nullptr);
    ~FinanceChart() override;

    /// The dialog form's size: 1080 × 900 (the window's gaps may make it smaller).
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] const QString &mode() const { return m_mode; }
    [[nodiscard]] const QString &measure() const { return m_metric; }
    [[nodiscard]] const QString &current() const { return m_current; }
    [[nodiscard]] const QString &previous() const { return m_previous; }
    [[nodiscard]] const QString &year() const { return m_year; }
    [[nodiscard]] const QString &from() const { return m_from; }
    [[nodiscard]] const QString &to() const { return m_to; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isPrinting() const { return m_printing; }
    [[nodiscard]] bool hasChart() const { return m_chart.has_value(); }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] std::optional<int> hover() const { return m_hover; }
    /// The answer's text of `key`; empty when the answer has none (or before the first one).
    [[nodiscard]] QString t(const QString &key) const;

    /// The seven parameters every load sends.
    [[nodiscard]] kjson::Object query() const;

    /// Sets the period of a quick range (today, yesterday, this_week, last_week, this_month,
    /// last_month, this_year) at the clock's present moment, and loads.
    void quick(const QString &key);
    /// Sets the slot under the pointer (none: the pointer left the chart) and shows it.
    void setHover(std::optional<int> slot);
    /// The read-out of the selected slot ("caption · name: value · …"), empty without one.
    [[nodiscard]] QString readOut() const;

    /// A value rounded to a whole number (halves away from zero), grouped by threes with ",",
    /// "-" before a negative one and, with `amount`, "¥" before everything ("¥-1,235").
    [[nodiscard]] static QString fmt(double value, bool amount);
    /// A change in percent with one decimal and its sign ("+0.0%", "-12.3%").
    [[nodiscard]] static QString change(double percent);
    /// The change of the net flow between two periods, in percent.
    [[nodiscard]] static double netChange(double current, double previous);

Q_SIGNALS:
    /// The header's close button was pressed.
    void closeRequested();

private:
    QCoro::Task<void> load(KLoadTicket ticket);
    void reload();
    void loadFailed();
    void redraw();
    void updateHeader();
    QCoro::Task<void> choose(QString key);
    QCoro::Task<void> print();
    [[nodiscard]] bool amount() const { return m_metric == QLatin1String("amount"); }

    [[nodiscard]] QWidget *buildBody();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *chips(const QString &name,
                                 const QList<std::pair<QString, QString>> &choices,
                                 const QString &selected,
                                 void (FinanceChart::*pick)(const QString &));
    [[nodiscard]] QWidget *periodCard();
    void charts(QVBoxLayout *column);
    void pickScope(const QString &key);
    void pickMetric(const QString &key);
    void pickMode(const QString &key);

    QString m_title;
    KLoadCycle *m_cycle = nullptr;
    std::optional<kjson::Object> m_chart;
    kjson::Object m_texts;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_printing = false;
    std::optional<int> m_hover;
    QString m_scope = QStringLiteral("receivables");
    QString m_mode = QStringLiteral("month");
    QString m_metric = QStringLiteral("amount");
    QDateTime m_now;
    QString m_current;
    QString m_previous;
    QString m_year;
    QString m_from;
    QString m_to;

    QVBoxLayout *m_layout = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QPointer<QWidget> m_body;
    QScrollArea *m_scroll = nullptr;
    // The parts a pointer move updates without a rebuild.
    QPointer<QLabel> m_readOut;
    QList<QPointer<QWidget>> m_painted;
    QStringList m_captions;
    QList<std::pair<QString, QList<double>>> m_plotted;
};

/// The finance chart as a page: the title in its bar, the chart below; its close button pops it.
[[nodiscard]] QWidget *financeChartPage(const QString &title);
