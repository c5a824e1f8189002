#pragma once

#include "core/json.h"
#include "screens/charts/model/generic_chart_page.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KLoadCycle;
class KLoadTicket;
class QScrollArea;
class QVBoxLayout;

/// The comparison chart: the key figures of a current and a compared period with their
/// change, the period (monthly, annual, or a date range through the quick ranges), the count
/// or amount switch, the chart day by day (month by month, over a range) and the breakdown by
/// status or person. The server computes every figure and sends every text (`t`); the view
/// asks for the chosen period and shows the newest answer. With `header` it shows its own
/// header (icon, title, close button) for the dialog form. UI thread; an answer that comes
/// after the view closed is dropped.
class GenericChartView final : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    /// The local time the view starts from and the date a quick range is taken at; an empty
    /// function restores the system clock.
    static void setClock(Clock clock);
    [[nodiscard]] static QDateTime now();

    GenericChartView(QString key, QString title, bool header, QWidget *parent = nullptr);
    ~GenericChartView() override;

    /// The dialog form's size: 980 × 860 (the window's gaps may make it smaller).
    [[nodiscard]] QSize sizeHint() const override;
    /// The dialog takes the size hint, whatever the wrapped texts inside would ask.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

    // The period and measure the view asks for and shows.
    [[nodiscard]] const QString &mode() const { return m_mode; }
    [[nodiscard]] const QString &current() const { return m_current; }
    [[nodiscard]] const QString &previous() const { return m_previous; }
    [[nodiscard]] const QString &year() const { return m_year; }
    [[nodiscard]] const QString &from() const { return m_from; }
    [[nodiscard]] const QString &to() const { return m_to; }
    [[nodiscard]] const QString &measure() const { return m_metric; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] bool hasChart() const { return m_chart.has_value(); }
    /// The quick range that the period matches today, or an empty text.
    [[nodiscard]] QString quickActive() const;
    /// The server's text of `key`, or the key itself.
    [[nodiscard]] QString t(const QString &key) const;

    /// Sets the period of a quick range ("today", "yesterday", "this_week", "this_month",
    /// "last_month", "this_year") taken at the clock's date, and loads.
    void quick(const QString &key);
    /// Draws the view again (the quick range's highlight follows the date).
    void redraw();

    /// A number rounded to a whole one, grouped by threes ("1,234,567", "-1,500"); with
    /// `money` and a currency, the currency, a space and the number.
    [[nodiscard]] static QString fmt(double value, bool money = false,
                                     const QString &currency = {});
    struct Delta {
        QString text;
        QColor color;
    };
    /// The change line of a key figure: "▲ 12%", "→ 1%", "▼ 4%".
    [[nodiscard]] static Delta delta(double percent);
    /// A key-figure card's width in a list `listWidth` wide.
    [[nodiscard]] static int cardWidth(int listWidth);
    /// The captions of a year chart of `count` months in `lang`.
    [[nodiscard]] static QStringList monthCaptions(int count, const QString &lang);

Q_SIGNALS:
    /// The header's close button was pressed.
    void closeRequested();

private:
    QCoro::Task<void> load(KLoadTicket ticket);
    void reload();
    void loadFailed();
    [[nodiscard]] kjson::Object query() const;
    void setMode(const QString &mode);

    [[nodiscard]] QWidget *buildBody();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *cards(const GenericChartPage &chart);
    [[nodiscard]] QWidget *periodCard();
    [[nodiscard]] QWidget *metricSegments(const GenericChartPage &chart);
    [[nodiscard]] QWidget *dailyChart(const GenericChartPage &chart);
    [[nodiscard]] QWidget *breakdownChart(const GenericChartPage &chart);
    [[nodiscard]] QWidget *chartBox(const QString &objectName, const QString &title,
                                    const GenericChartPage &chart, bool currentSuffix,
                                    QWidget *canvas);

    QCoro::Task<void> pickMonth(bool currentField);
    QCoro::Task<void> pickDate(bool fromField);
    [[nodiscard]] bool money() const { return m_metric == QLatin1String("amount"); }
    [[nodiscard]] QString currency() const;

    QString m_key;
    QString m_title;
    KLoadCycle *m_cycle = nullptr;
    std::optional<GenericChartPage> m_chart;
    bool m_loading = true;
    QString m_error;
    QString m_metric;
    QDateTime m_now;
    QString m_mode = QStringLiteral("month");
    QString m_current;
    QString m_previous;
    QString m_year;
    QString m_from;
    QString m_to;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_headerClose = nullptr;
    QPointer<QWidget> m_body;
    QScrollArea *m_scroll = nullptr;
};
