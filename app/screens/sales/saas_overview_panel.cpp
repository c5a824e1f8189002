/*
 * Turns one parsed `SaasOverview` into a column of cards: figure tiles, four charts, the recent
 * entries and a source line. The panel's constructor builds it all in one pass, calling one
 * builder per card, and the column rules pick how many cards stand side by side from the width and
 * the text scale. Chart lengths are shares of the largest value in their own card, so bars compare
 * within a card and not between cards. A missing figure is kept apart from zero: it reads as
 * unavailable, while a real zero is shown as a number, gathered in a list or left out. The product
 * bar and the evolution plot paint themselves from values handed over when they are built.
 */
#include "screens/sales/saas_overview_panel.h"
#include "core/json_read.h"

#include "screens/sales/sales_dashboard_screen.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/text_scale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace saaspanel {

constexpr int kTileGap = 8;
constexpr int kBlockGap = 12;

// The panel's card: white, a thin light border, radius 10, 12 px inside; the title in bold
// above the children with a gap of 10.
class Card final : public QWidget {
public:
    // The box is painted in full by `paintEvent`, so the style sheet background is switched off.
    Card() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), saasarea::kCard, saasarea::kCardLine, 10);
    }
};

// The two handles a builder needs: `column` to fill the card, `card` to place it in a layout.
struct CardParts {
    QWidget *card;
    QVBoxLayout *column;
};

// An empty title leaves out both the heading and its gap, so the content starts right at the 12 px
// margin. `key` becomes the card's object name.
CardParts card(const QString &title, const QString &key)
{
    // The box has no parent yet; the caller must put it in a layout, which then gives it an owner.
    auto *box = new Card;
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    if (!title.isEmpty()) {
        auto *heading = new KKitLabel(title, sales_type::kSaasOverviewPanelCardHeadingBoldPx,
                                      QFont::Bold, saasarea::kInk);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("saas-card-title"));
        column->addWidget(heading);
        column->addSpacing(10);
    }
    return {box, column};
}

// A caption on the left and a figure at its right end.
QWidget *captionLine(const QString &caption, const QString &figure, const QColor &captionColor)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    // The stretch gives the caption all the spare width, which pushes the figure to the right edge
    // and lets a long caption take the room first.
    row->addWidget(kKitText(caption, sales_type::kCaptionLineNormalPx, QFont::Normal, captionColor),
                   1);
    KKitLabel *value =
        kKitText(figure, sales_type::kCaptionLineDemiBoldPx, QFont::DemiBold, saasarea::kInk);
    // The figure stays on one line, so a number is never broken from its unit.
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setObjectName(QStringLiteral("saas-value"));
    row->addWidget(value);
    return line;
}

} // namespace saaspanel

namespace sp = saaspanel;

// ---- the product bar

SaasProductBar::SaasProductBar(double fraction, QList<Segment> segments, QWidget *parent)
    : QWidget(parent), m_fraction(std::clamp(fraction, 0.0, 1.0)), m_segments(std::move(segments))
{
    // The height is fixed and the width follows the layout; the fraction, already clamped to 0 to
    // 1, is applied to the current width at paint time.
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Paints the full track first, then the segments over its left part. On a 200 px track with a
// fraction of 0.5 the filled part is 100 px, and segments of 3 and 1 take 75 and 25 px of it.
void SaasProductBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(saasarea::kTrack);
    const QRectF track(rect());
    p.drawRoundedRect(track, 3, 3);
    qint64 total = 0;
    for (const Segment &segment : m_segments)
        total += segment.value;
    const double filled = track.width() * m_fraction;
    // Without a positive total there is nothing to divide by, so the bar stays an empty track.
    if (total <= 0 || filled <= 0)
        return;
    // The clip rounds the filled part as one shape; the segments inside it are plain rectangles
    // that meet without gaps.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, filled, track.height()), 3, 3);
    p.setClipPath(shape);
    double x = 0;
    for (const Segment &segment : m_segments) {
        const double w = filled * double(segment.value) / double(total);
        p.fillRect(QRectF(x, 0, w, track.height()), segment.color);
        x += w;
    }
}

// ---- the evolution plot

namespace saasplot {
// One period of the plot: two bars side by side, growing up from the bottom edge. It is a widget
// of its own so that each period has its own tooltip and accessible name.
class ColumnView final : public QWidget {
public:
    explicit ColumnView(const SaasEvolutionPlot::Column &column) : m_column(column)
    {
        setToolTip(column.tip);
        setAccessibleName(column.name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Leaves 2 px at each side and 2 px between the bars. A width of 20 gives an inner width
        // of 16 and bars of 7, at x 2 and x 11. The lower bound of 0 covers columns too narrow for
        // any bar.
        const double inner = std::max(0.0, width() - 2.0 * 2);
        const double barWidth = std::max(0.0, (inner - 2) / 2);
        const double base = height();
        const auto draw = [&](double x, double share, const QColor &color) {
            // The share is clamped, so a bar never rises above `kTallest`; a share of 0 draws
            // nothing at all, not even a thin line.
            const double h = SaasEvolutionPlot::kTallest * std::clamp(share, 0.0, 1.0);
            if (h <= 0 || barWidth <= 0)
                return;
            p.setBrush(color);
            p.drawRoundedRect(QRectF(x, base - h, barWidth, h), 2, 2);
        };
        draw(2, m_column.added, saasarea::kActive);
        draw(2 + barWidth + 2, m_column.cancelled, saasarea::kOther);
    }

private:
    SaasEvolutionPlot::Column m_column;
};
} // namespace saasplot

SaasEvolutionPlot::SaasEvolutionPlot(QList<Column> columns, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The views have no layout: they are plain children, kept in period order, and `resizeEvent`
    // gives them their places.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        auto *view = new saasplot::ColumnView(columns.at(i));
        view->setParent(this);
        view->setObjectName(QStringLiteral("saas-plot-col-%1").arg(i));
        m_columns.append(view);
    }
}

void SaasEvolutionPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_columns.isEmpty())
        return;
    // Both edges of a column are rounded from the same exact width, so neighbours share an edge
    // and rounding errors don't add up. With 3 columns in 100 px the edges are 0, 33, 67 and 100,
    // so the widths are 33, 34 and 33.
    const double w = double(width()) / double(m_columns.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int left = int(std::round(i * w));
        const int right = int(std::round((i + 1) * w));
        m_columns.at(i)->setGeometry(left, 0, right - left, height());
    }
}

// Draws the base line under the columns; Qt paints the child views after their parent, so the bars
// lie over it. The half pixel centres the 1 px pen on the bottom row.
void SaasEvolutionPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(saasarea::kTrack, 1));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// ---- the panel

SaasOverviewPanel::SaasOverviewPanel(SaasOverview overview, QString lang,
                                     std::optional<double> scale, QWidget *parent)
    : QWidget(parent), m_overview(std::move(overview)),
      m_scale(scale.value_or(KTextScale::instance().factor()))
{
    // The widgets are built once, with the scale given or the one in force at this moment. A later
    // scale or a new overview needs a new panel.
    setObjectName(QStringLiteral("saas-overview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // An invalid overview ends the build here with a single card. Its message comes from the fixed
    // texts by language, so it needs no label from the answer.
    if (!m_overview.valid) {
        sp::CardParts missing = sp::card({}, QStringLiteral("saas_overview_unavailable"));
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(
            new KIconView(KIcons::named(QStringLiteral("cloud_off")), 28, saasarea::kMuted));
        KKitLabel *message =
            kKitText(unavailableText(lang), sales_type::kSaasOverviewPanelMessageNormalPx,
                     QFont::Normal, saasarea::kInk);
        message->setObjectName(QStringLiteral("saas-unavailable-text"));
        row->addWidget(message, 1);
        missing.column->addLayout(row);
        column->addWidget(missing.card);
        column->addStretch(1);
        return;
    }
    // A partial answer adds a warning card on top and the rest is still built; parts that lack
    // data mark themselves as unavailable.
    const QString &partial = m_overview.partialMessage;
    if (!partial.isEmpty()) {
        sp::CardParts warning = sp::card({}, QStringLiteral("saas_partial"));
        warning.column->addWidget(kKitText(partial, sales_type::kSaasOverviewPanelDemiBoldPx,
                                           QFont::DemiBold, saasarea::kWarning));
        column->addWidget(warning.card);
        column->addSpacing(8);
    }

    // The column rules capture a copy of the scale, not the panel, so they hold no pointer back to
    // it.
    const double s = m_scale;
    auto *tiles = new SalesColumns([s](int w) { return tileColumns(w, s); }, sp::kTileGap);
    tiles->setObjectName(QStringLiteral("saas-tiles"));
    for (const SaasTile &entry : m_overview.tiles)
        tiles->add(tile(entry));
    column->addWidget(tiles);
    column->addSpacing(sp::kBlockGap);

    auto *charts = new SalesColumns([s](int w) { return chartColumns(w, s); }, sp::kBlockGap);
    charts->setObjectName(QStringLiteral("saas-charts"));
    charts->add(productCard());
    charts->add(evolutionCard());
    charts->add(revenueCard());
    charts->add(statusCard());
    column->addWidget(charts);
    column->addSpacing(sp::kBlockGap);

    column->addWidget(recentCard());
    column->addSpacing(10);
    KKitLabel *source = kKitText(m_overview.source, sales_type::kSaasOverviewPanelSourceNormalPx,
                                 QFont::Normal, saasarea::kMuted);
    source->setObjectName(QStringLiteral("saas-source"));
    column->addWidget(source);
    // Takes up the spare height, so the cards keep to the top when the panel is taller than its
    // content.
    column->addStretch(1);
}

// Matches the language code exactly. Japanese is accepted as both "jp" and "ja"; a code not listed
// here, the empty one included, gets English.
QString SaasOverviewPanel::unavailableText(const QString &lang)
{
    if (lang == u"pt")
        return QStringLiteral("Visão geral indisponível. Puxe para atualizar.");
    if (lang == u"jp" || lang == u"ja")
        return QStringLiteral("概要を取得できません。下に引いて再読み込みしてください。");
    if (lang == u"tl")
        return QStringLiteral("Hindi available ang pangkalahatang-ideya. Hilahin para i-refresh.");
    return QStringLiteral("Overview unavailable. Pull down to refresh.");
}

// Larger text needs wider tiles, so the scale can lower the count whatever the width. At 1100 px a
// scale of 1.0 gives 4 columns, 1.6 gives 2 and 1.7 gives 1. The width limits are exclusive: 1050
// px still gives 2 and 290 px gives 1.
int SaasOverviewPanel::tileColumns(int width, double scale)
{
    if (width > 1050 && scale < 1.5)
        return 4;
    if (width > 290 && scale < 1.7)
        return 2;
    return 1;
}

// Here the width limit is inclusive: 850 px at scale 1.0 gives two columns, 849 px gives one, and
// a scale of 1.5 or more gives one at any width.
int SaasOverviewPanel::chartColumns(int width, double scale)
{
    return width >= 850 && scale < 1.5 ? 2 : 1;
}

// Writes a number without needless decimals: 1234 stays "1234" and 12.5 goes from "12.500000" to
// "12.5". A missing value returns `unavailable` alone, without the suffix.
QString SaasOverviewPanel::valueText(std::optional<double> value, const QString &suffix,
                                     const QString &unavailable)
{
    if (!value)
        return unavailable;
    const double v = *value;
    QString digits;
    // The bound keeps the cast within the range of `qint64`. Larger whole numbers take the other
    // branch, which gives plain digits too.
    if (v == std::trunc(v) && std::abs(v) < 1e15)
        digits = QString::number(qint64(v));
    else {
        digits = QString::number(v, 'f', 6);
        // The decimal point stops this loop, so zeros of the whole part survive: "0.000000"
        // becomes "0." here and "0" in the next step.
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return digits + suffix;
}

QString SaasOverviewPanel::l(const char *key) const
{
    return m_overview.l(key);
}

// Builds one figure tile. The entry's key ends the card's object name, so keys must differ for the
// tiles to be told apart by name.
QWidget *SaasOverviewPanel::tile(const SaasTile &entry) const
{
    sp::CardParts parts = sp::card({}, QStringLiteral("saas_kpi_") + entry.key);
    parts.column->addWidget(
        kKitText(entry.label, sales_type::kTileNormalPx, QFont::Normal, saasarea::kMuted));
    parts.column->addSpacing(4);
    KKitLabel *value =
        kKitText(entry.value, sales_type::kTileBoldPx, QFont::Bold, saasarea::kActive);
    value->setObjectName(QStringLiteral("saas-tile-value"));
    parts.column->addWidget(value);
    const QString &sub = entry.sub;
    // The second line and its gap appear only when there is text for them.
    if (!sub.isEmpty()) {
        parts.column->addSpacing(2);
        parts.column->addWidget(
            kKitText(sub, sales_type::kTileNormalPx2, QFont::Normal, saasarea::kMuted));
    }
    // Keeps the text at the top when the tile is made taller than it needs, as beside a tile with
    // more lines.
    parts.column->addStretch(1);
    return parts.card;
}

QWidget *SaasOverviewPanel::legend(const QList<std::pair<QString, QColor>> &entries) const
{
    auto *box = new QWidget;
    auto *flow = new KFlowLayout(box, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, color] : entries) {
        auto *entry = new QWidget;
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // A full bar cut to 8 by 8 px serves as the colour square, so the legend is drawn by the
        // same widget as the chart bars.
        auto *square = new SalesBar(1.0, color);
        square->setFixedSize(8, 8);
        row->addWidget(square, 0, Qt::AlignVCenter);
        KKitLabel *name =
            kKitText(caption, sales_type::kLegendNameNormalPx, QFont::Normal, saasarea::kMuted);
        name->setWordWrap(false);
        row->addWidget(name);
        flow->addWidget(entry);
    }
    return box;
}

// A captioned bar for one value. With a value of 30 and a maximum of 120 it fills a quarter of the
// line. A missing value and a zero both leave the line empty; only the text tells them apart.
QWidget *SaasOverviewPanel::bar(const QString &caption, std::optional<double> value, double maximum,
                                const QColor &color, const QString &suffix) const
{
    const QString shown = valueText(value, suffix, l("ao_unavailable"));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sp::captionLine(caption, shown, saasarea::kInk));
    column->addSpacing(4);
    // A maximum below 1 counts as 1, which rules out division by zero, and the clamp keeps a
    // negative value from giving a negative length.
    const double fraction = std::clamp(value.value_or(0) / std::max(1.0, maximum), 0.0, 1.0);
    auto *line = new SalesBar(fraction, color);
    line->setObjectName(QStringLiteral("saas-bar"));
    line->setFixedHeight(6);
    column->addWidget(line);
    // Caption and figure are joined into one name, so assistive tools can announce the row as a
    // whole.
    box->setAccessibleName(caption + QStringLiteral(": ") + shown);
    return box;
}

// Sorts each product into one of three places: a bar with its split by status, a line saying that
// its data is unavailable, or the list of idle names at the end.
QWidget *SaasOverviewPanel::productCard() const
{
    sp::CardParts parts = sp::card(l("ao_ch_by_product"), QStringLiteral("saas_product_chart"));
    parts.column->addWidget(legend({{l("ao_st_active"), saasarea::kActive},
                                    {l("ao_st_trial"), saasarea::kTrial},
                                    {l("ao_lg_other"), saasarea::kOther}}));
    parts.column->addSpacing(6);

    const QList<SaasProduct> &products = m_overview.products;
    // Starting at 1 keeps the later division valid when the list is empty or holds only zeros.
    double most = 1;
    for (const SaasProduct &product : products)
        most = std::max(most, product.clients);

    QStringList idle;
    for (const SaasProduct &product : products) {
        const QString &name = product.name;
        const bool ok = product.ok;
        const double clients = product.clients;
        // A product is called idle only when the answer gave a count and that count is 0. One
        // whose count is missing is not listed as idle; if its number is 0 or less, the next check
        // drops it without a row.
        if (ok && product.clientsGiven && clients == 0)
            idle << name;
        if (ok && clients <= 0)
            continue;
        if (!ok) {
            KKitLabel *line =
                kKitText(name + QStringLiteral(": ") + l("ao_unavailable"),
                         sales_type::kProductCardLineNormalPx, QFont::Normal, saasarea::kWarning);
            line->setObjectName(QStringLiteral("saas-product-unavailable"));
            parts.column->addWidget(line);
            parts.column->addSpacing(8);
            continue;
        }
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("saas-product"));
        auto *rows = new QVBoxLayout(entry);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(sp::captionLine(name, product.clientsText, saasarea::kInk));
        rows->addSpacing(5);
        QList<SaasProductBar::Segment> segments;
        const std::pair<double, QColor> parts3[] = {{product.active, saasarea::kActive},
                                                    {product.trial, saasarea::kTrial},
                                                    {product.other, saasarea::kOther}};
        // Empty parts are left out. The cap comes before the cast because a double beyond the
        // range of `qint64` can't be converted reliably.
        for (const auto &[v, color] : parts3) {
            if (v > 0)
                segments.append({qint64(std::trunc(std::min(v, 9.0e15))), color});
        }
        // The client count sets the length and the parts set only the split. With 20 clients
        // against a top of 40, half the track is filled; parts of 15, 3 and 2 then take 75, 15 and
        // 10 percent of that half.
        rows->addWidget(new SaasProductBar(clients / most, segments));
        entry->setAccessibleName(name + QStringLiteral(": ") + l("ao_st_active") + u' ' +
                                 product.activeText + QStringLiteral(", ") + l("ao_st_trial") +
                                 u' ' + product.trialText + QStringLiteral(", ") +
                                 l("ao_lg_other") + u' ' + product.otherText);
        parts.column->addWidget(entry);
        parts.column->addSpacing(8);
    }
    // Idle products share one line of names, which keeps rows of empty bars out of the chart.
    if (!idle.isEmpty()) {
        KKitLabel *line =
            kKitText(l("ao_idle") + u' ' + idle.join(QStringLiteral(", ")),
                     sales_type::kProductCardLineNormalPx2, QFont::Normal, saasarea::kMuted);
        line->setObjectName(QStringLiteral("saas-idle"));
        parts.column->addWidget(line);
    }
    parts.column->addStretch(1);
    return parts.card;
}

// Goes through the periods once and fills two lists in the same order: the columns of the plot and
// the text lines of the folding list below it.
QWidget *SaasOverviewPanel::evolutionCard() const
{
    sp::CardParts parts = sp::card(l("ao_ch_evolution"), QStringLiteral("saas_evolution_chart"));
    parts.column->addWidget(
        legend({{l("lg_new"), saasarea::kActive}, {l("lg_cancel"), saasarea::kOther}}));
    parts.column->addSpacing(12);

    const double most = m_overview.periodsMost;

    const QString newCaption = l("lg_new");
    const QString cancelCaption = l("lg_cancel");
    QList<SaasEvolutionPlot::Column> columns;
    QStringList lines;
    const QList<SaasPeriod> &periods = m_overview.periods;
    const qsizetype count = periods.size();
    for (const SaasPeriod &entry : periods) {
        const QString &period = entry.period;
        const QString &n = entry.addedText;
        const QString &c = entry.cancelledText;
        SaasEvolutionPlot::Column column;
        // Both counts are divided by the same figure, so the two bars of a period and all periods
        // compare directly: 5 against a top of 20 gives a share of 0.25. A missing count draws no
        // bar, while the tooltip still shows the text supplied for it.
        column.added = entry.added.value_or(0) / most;
        column.cancelled = entry.cancelled.value_or(0) / most;
        column.tip = period + QStringLiteral(" · ") + newCaption + QStringLiteral(": ") + n +
                     QStringLiteral(" · ") + cancelCaption + QStringLiteral(": ") + c;
        column.name = QStringList{period, newCaption, n, cancelCaption, c}.join(u' ');
        // The list repeats the tooltip texts, so the figures can be read without hovering over the
        // narrow columns.
        lines << column.tip;
        columns.append(column);
    }
    auto *plot = new SaasEvolutionPlot(columns);
    plot->setObjectName(QStringLiteral("saas-plot"));
    parts.column->addWidget(plot);
    parts.column->addSpacing(6);
    auto *ends = new QHBoxLayout;
    ends->setContentsMargins(0, 0, 0, 0);
    // Only the two ends of the time axis are labelled. Without periods both labels are empty; with
    // a single one they show the same text.
    const QString first = count > 0 ? periods.first().period : QString();
    const QString last = count > 0 ? periods.last().period : QString();
    KKitLabel *firstLabel = kKitText(first, sales_type::kEvolutionCardFirstLabelNormalPx,
                                     QFont::Normal, saasarea::kMuted);
    firstLabel->setObjectName(QStringLiteral("saas-period-first"));
    KKitLabel *lastLabel = kKitText(last, sales_type::kEvolutionCardLastLabelNormalPx,
                                    QFont::Normal, saasarea::kMuted);
    lastLabel->setObjectName(QStringLiteral("saas-period-last"));
    lastLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ends->addWidget(firstLabel);
    ends->addStretch(1);
    ends->addWidget(lastLabel);
    parts.column->addLayout(ends);
    parts.column->addSpacing(6);

    // The period list opens and closes by itself.
    auto *toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("saas-periods-toggle"));
    toggle->setText(l("ao_ch_evolution"));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    parts.column->addWidget(toggle, 0, Qt::AlignLeft);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("saas-periods"));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(KTheme::kSpaceS, KTheme::kSpaceXs, 0, 0);
    listColumn->setSpacing(2);
    for (const QString &line : lines)
        listColumn->addWidget(
            kKitText(line, sales_type::kEvolutionCardNormalPx, QFont::Normal, saasarea::kInk));
    // Starts closed, in step with the unchecked button and its right arrow; from then on the
    // handler changes arrow and visibility together.
    list->hide();
    parts.column->addWidget(list);
    // `list` is the context object, so the connection ends when the list is destroyed. The button
    // lives in the same card, so both go away together.
    QObject::connect(toggle, &QToolButton::toggled, list, [toggle, list](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        list->setVisible(open);
    });
    parts.column->addStretch(1);
    return parts.card;
}

// Draws one bar per product with revenue, scaled to the highest. A readable product with nothing
// to show is skipped, but one whose data failed keeps its row and reads as unavailable.
QWidget *SaasOverviewPanel::revenueCard() const
{
    sp::CardParts parts = sp::card(l("ao_mrr_rows"), QStringLiteral("saas_revenue"));
    // The note depends on the count of paying clients and not on the rows, so it doesn't replace
    // them: the loop below runs either way.
    if (m_overview.paying == 0) {
        KKitLabel *none = kKitText(l("ao_mrr_none"), sales_type::kRevenueCardNoneNormalPx,
                                   QFont::Normal, saasarea::kMuted);
        none->setObjectName(QStringLiteral("saas-mrr-none"));
        parts.column->addWidget(none);
        parts.column->addSpacing(8);
    }
    const QList<SaasProduct> &products = m_overview.products;
    double most = 1;
    for (const SaasProduct &product : products)
        most = std::max(most, product.mrr);
    for (const SaasProduct &product : products) {
        const bool ok = product.ok;
        const double mrr = product.mrr;
        if (ok && mrr <= 0)
            continue;
        // The empty optional is what makes `bar()` show the unavailable text; passing 0 would
        // claim a revenue of zero. The suffix goes only with a number, as in "12000 JPY".
        parts.column->addWidget(bar(product.name, ok ? std::optional<double>(mrr) : std::nullopt,
                                    most, saasarea::kTrial, QStringLiteral(" JPY")));
        parts.column->addSpacing(10);
    }
    parts.column->addStretch(1);
    return parts.card;
}

// Shows the five statuses in this fixed order, whatever the answer holds. A status absent from the
// counts still gets its row, marked as unavailable.
QWidget *SaasOverviewPanel::statusCard() const
{
    sp::CardParts parts = sp::card(l("ao_ch_status"), QStringLiteral("saas_status"));
    const char *const statuses[] = {"active", "trial", "pending", "suspended", "cancelled"};
    // The first pass finds the top count, since no bar can be scaled before it is known. Missing
    // counts weigh as 0 here.
    double most = 1;
    for (const char *status : statuses)
        most = std::max(most, m_overview.statusCounts.value(QLatin1String(status)).value_or(0));
    for (const char *status : statuses) {
        // The same word looks up the count and, with the prefix, the caption: "trial" gives
        // "ao_st_trial". The byte array is a named variable so that its pointer stays valid during
        // the call.
        const QByteArray key = QByteArray("ao_st_") + status;
        parts.column->addWidget(bar(l(key.constData()),
                                    m_overview.statusCounts.value(QLatin1String(status)), most,
                                    saasarea::kActive));
        parts.column->addSpacing(10);
    }
    parts.column->addStretch(1);
    return parts.card;
}

// Each entry is a list of ready texts, joined into one line in the order given. An empty list
// shows a short note instead, and the loop then has nothing to do.
QWidget *SaasOverviewPanel::recentCard() const
{
    sp::CardParts parts = sp::card(l("ao_recent"), QStringLiteral("saas_recent"));
    const QList<QStringList> &entries = m_overview.recent;
    if (entries.isEmpty()) {
        KKitLabel *empty = kKitText(l("empty"), sales_type::kRecentCardEmptyNormalPx, QFont::Normal,
                                    saasarea::kMuted);
        empty->setObjectName(QStringLiteral("saas-recent-empty"));
        parts.column->addWidget(empty);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QStringList &fields = entries.at(i);
        KKitLabel *line =
            kKitText(fields.join(QStringLiteral(" · ")), sales_type::kRecentCardLineNormalPx,
                     QFont::Normal, saasarea::kInk);
        line->setObjectName(QStringLiteral("saas-recent-line"));
        // The gap goes before each line but the first, so none is left over at the end of the
        // card.
        if (i > 0)
            parts.column->addSpacing(6);
        parts.column->addWidget(line);
    }
    return parts.card;
}
