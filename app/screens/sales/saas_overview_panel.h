#pragma once

#include "core/json.h"
#include "screens/sales/model/saas_area_page.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

/// One product's customers as a bar `fraction` (0 to 1) of the widget's width, split into
/// segments that share it in proportion to their whole values (active, trial, other), on a
/// light track. UI thread.
class SaasProductBar final : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        qint64 value = 0;
        QColor color;
    };
    SaasProductBar(double fraction, QList<Segment> segments, QWidget *parent = nullptr);
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] const QList<Segment> &segments() const { return m_segments; }
    [[nodiscard]] QSize sizeHint() const override { return {100, 7}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    QList<Segment> m_segments;
};

/// The evolution plot: one column per period, each with the new entries and the cancellations
/// side by side on a common base line, 120 px for the largest value of both series. Every
/// column is a child ("saas-plot-col-<index>") with the period's tool tip and accessible name.
/// UI thread.
class SaasEvolutionPlot final : public QWidget {
    Q_OBJECT
public:
    struct Column {
        double added = 0;     // height share of the new entries (0 to 1)
        double cancelled = 0; // height share of the cancellations (0 to 1)
        QString tip;
        QString name;
    };
    explicit SaasEvolutionPlot(QList<Column> columns, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {200, kHeight}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, kHeight}; }

    static constexpr int kHeight = 130;
    static constexpr int kTallest = 120;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> m_columns;
};

/// The hosted-service overview as the server sends it (`saas_area_page.php`'s `overview`): a
/// warning for a partial overview, the key-figure tiles, the customers per product, the
/// evolution of new entries and cancellations, the monthly revenue per product, the counts per
/// status, the recent entries and the source note. Every caption comes from the overview's
/// `labels`; only the message of a missing overview (no map, or a `schema` other than 1) is
/// built in, chosen by the language code.
///
/// Tiles stand 4 a row above 1050 px (text scale below 1.5), else 2 above 290 px (scale below
/// 1.7), else 1; the four chart cards 2 a row from 850 px (scale below 1.5). Holds no state of
/// its own: its owner builds it again when the overview or the text scale changes. UI thread.
class SaasOverviewPanel final : public QWidget {
    Q_OBJECT
public:
    /// `scale` is the text scale factor (the user's own when not given).
    SaasOverviewPanel(SaasOverview overview, QString lang,
                      std::optional<double> scale = std::nullopt, QWidget *parent = nullptr);
    /// The message of a missing overview in the language `lang` ("pt", "jp"/"ja", "tl"; any
    /// other code English).
    [[nodiscard]] static QString unavailableText(const QString &lang);
    [[nodiscard]] static int tileColumns(int width, double scale);
    [[nodiscard]] static int chartColumns(int width, double scale);
    /// A bar's value text: `unavailable` without a value, else the number in plain decimals
    /// followed by `suffix`.
    [[nodiscard]] static QString valueText(std::optional<double> value, const QString &suffix,
                                           const QString &unavailable);

private:
    QString l(const char *key) const;
    QWidget *tile(const SaasTile &tile) const;
    QWidget *productCard() const;
    QWidget *evolutionCard() const;
    QWidget *revenueCard() const;
    QWidget *statusCard() const;
    QWidget *recentCard() const;
    QWidget *legend(const QList<std::pair<QString, QColor>> &entries) const;
    QWidget *bar(const QString &caption, std::optional<double> value, double maximum,
                 const QColor &color, const QString &suffix = {}) const;

    SaasOverview m_overview;
    double m_scale;
};
