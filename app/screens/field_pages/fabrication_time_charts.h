#pragma once

#include "core/json.h"
#include "screens/field_pages/model/fabrication_time_page.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollArea;

#include <functional>

// The three charts of the fabrication time page and the arithmetic they share with it: the
// tolerant number reader, fixed-decimal texts and shares, bar heights, the donut's ring and the
// trend's points and axis texts. Pure functions; the views are UI thread.

namespace area::field_pages {

/// The page's tones: good, warning, bad, the neutral totals and the grey of secondary texts.
namespace ft_tone {
inline constexpr QColor kGood = KRole::kSuccess;
inline constexpr QColor kWarn = KRole::kWarningBright;
inline constexpr QColor kBad = KRole::kDangerStrong;
inline constexpr QColor kTotal = KTone::kBrand;
inline constexpr QColor kMuted = KTone::kSteelGrey;
} // namespace ft_tone

/// `value` with `decimals` fixed decimals, halves rounded away from zero; a negative value
/// keeps its minus when it rounds to zero (-0.4 with none gives "-0").
[[nodiscard]] QString ftFixed(double value, int decimals);
/// The signed deviation: "+" above 0, one decimal, "%" (12.34 → "+12.3%", 0 → "0.0%").
[[nodiscard]] QString ftDevText(double value);
/// A share of `total` as a whole percentage, halves rounded up ("33%"); "0%" without a total.
[[nodiscard]] QString ftShareText(double value, double total);

/// The height of a bar of `value` on a field of `field` pixels scaled to `max` (0…field).
[[nodiscard]] double ftBarHeight(double value, double max, double field);
/// The scale of the bar chart: the largest expected or actual minutes, at least 1.
[[nodiscard]] double ftBarScale(const QList<FtRow> &rows);

/// The donut's ring in a square of `side`: thickness 26 % of it, outer edge on the side.
struct FtRing {
    double thickness = 0;
    double outer = 0;
    double inner = 0;
};
[[nodiscard]] FtRing ftRing(double side);

/// The trend's points in a plot of `width` × `height`: evenly spread from edge to edge (one
/// value in the middle), the largest value on the top edge, 0 on the bottom one.
[[nodiscard]] QList<QPointF> ftTrendPoints(const QList<double> &values, double width,
                                           double height);
/// The axis texts under the trend: the first, the middle one (more than two) and the last.
[[nodiscard]] QStringList ftAxisTexts(const QStringList &labels);

/// A sideways scroller that shows its content on the card's own white.
void ftPlainScroller(QScrollArea *scroll);
/// `table` in a plain scroller named `name` that scrolls it sideways only, as high as the
/// table with the scroll bar under it.
[[nodiscard]] QScrollArea *ftTableScroller(QWidget *table, const QString &name);

/// The group colour of the `index`-th group shown (twelve, then again).
[[nodiscard]] QColor ftGroupColor(int index);

/// Expected against actual minutes per step: the legend over a sideways-scrolling row of
/// 68-pixel columns, two bars on a 140-pixel field each, the step's name under them. A tap on
/// a column hands back the step's key. With no rows, the empty pane.
class FtExpectedActualChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumn = 68;
    static constexpr int kField = 140;
    static constexpr int kArea = 186;
    FtExpectedActualChart(const QList<FtRow> &rows, const QHash<QString, QString> &labels,
                          std::function<void(const QString &)> onTap, QWidget *parent = nullptr);
};

/// The share of time by group: a 130-pixel donut beside its legend (colour, name, share). Only
/// groups of more than 0 minutes are shown; a legend row's tap hands back the group's label.
class FtGroupShareChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDonut = 130;
    FtGroupShareChart(const QList<FtRow> &rows, const QHash<QString, QString> &labels,
                      std::function<void(const QString &)> onTap, QWidget *parent = nullptr);
};

/// The trend of hours: the filled line on a 140-pixel plot, the axis texts and the unit.
class FtTrendChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlot = 140;
    FtTrendChart(const FtTrend &trend, const QHash<QString, QString> &labels,
                 QWidget *parent = nullptr);
};

} // namespace area::field_pages
