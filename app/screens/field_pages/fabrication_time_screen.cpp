/*
 * Builds the fabrication time page out of one server answer and holds the four choices (period,
 * step, worker, machine) that make up the query for the next one. A choice writes its member and
 * goes through loadAgain, which turns the members into a query and then reloads; the answer comes
 * back through readPage, which stores it, and buildPage lays widgets out from that stored copy.
 * Callbacks from those widgets reach the screen through a QPointer and either make a new choice or
 * open a sheet. The ranking table is painted rather than built of widgets, so its size hint, its
 * painting and its hit test all rest on the same header, row and spacing constants and must change
 * together.
 */
#include "screens/field_pages/fabrication_time_screen.h"
#include "core/json_read.h"

#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/fabrication_time_charts.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>

namespace area::field_pages {

namespace ft_view {

using namespace ft_tone;

// Outer width in pixels, with the side margins inside it; the name's elision in ExecTile is
// computed from it.
constexpr int kExecTile = 136;

/// A period chip's order: the four keys that give chips.

/// A combo box whose shown entry ends in "…" when the box is narrower than it.
class ElidedCombo final : public QComboBox {
protected:
    // Does the stock combo box painting in its two halves, frame and arrow first and label second,
    // so that the text can be shortened in between. Only the local option is changed: the items
    // keep their full texts and the popup is not affected.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        // Has to come after initStyleOption, which fills in currentText, and before the label is
        // drawn. The edit field is the room left beside the arrow, so the text is cut to that and
        // not to the whole box.
        option.currentText =
            fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

/// A filter list: the caption over the combo box, "—" first.
QWidget *filterList(const QString &name, const QString &caption,
                    const QList<std::pair<QString, QString>> &options, const QString &current,
                    std::function<void(const QString &)> choose)
{
    auto *slot = new QWidget;
    auto *column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new KKitLabel(caption, field_pages_type::kFabricationTimeCaptionPx,
                                    QFont::DemiBold, kMuted));
    auto *box = new ElidedCombo;
    box->setObjectName(name);
    box->setAccessibleName(caption);
    // Together with the Ignored width policy this stops a long entry from widening the box. The
    // page puts three of these in one row with equal stretch, and their widths then come from the
    // row instead of from their texts.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The dash carries an empty string as its data, so picking it hands "" to `choose`, which is
    // how a filter is cleared.
    box->addItem(QStringLiteral("—"), QString());
    int shown = 0;
    for (const auto &[value, label] : options) {
        box->addItem(label, value);
        // Index 0 is the dash, so `shown == 0` also means "nothing found yet" and the first of
        // several equal values wins. With the options 5 and 7 and the current value "7" the
        // entries are —, 5, 7 and `shown` becomes 2. A value that is not offered leaves the dash
        // showing.
        if (!current.isEmpty() && value == current && shown == 0)
            shown = box->count() - 1;
    }
    box->setCurrentIndex(shown);
    // `activated` is sent for the user's picks only, so the setCurrentIndex above cannot start a
    // load. It is also sent when the same entry is picked again. With the box as context, the
    // captured pointer is not used after the box is gone.
    QObject::connect(box, &QComboBox::activated, box,
                     [box, choose](int index) { choose(box->itemData(index).toString()); });
    column->addWidget(box);
    return slot;
}

/// The tile of a step in execution: the count, the name and the caption, in blue.
class ExecTile final : public QWidget {
public:
    ExecTile(qint64 count, const QString &label, const QString &caption)
    {
        setObjectName(QStringLiteral("ft-exec-tile"));
        setFixedWidth(kExecTile);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 8, 10, 8);
        column->setSpacing(2);
        column->addWidget(new KKitLabel(QString::number(count),
                                        field_pages_type::kFabricationTimeCountPx, QFont::ExtraBold,
                                        kTotal));
        // Created without text because the elision needs the font the label ends up with. The text
        // follows once that font can be measured.
        auto *name = new KKitLabel(QString(), field_pages_type::kFabricationTimeNamePx,
                                   QFont::DemiBold, KTheme::kText);
        // 20 is the left and right margin of 10 each, which leaves 136 − 20 = 116 pixels for the
        // name. Change it along with the margins. The tooltip keeps the uncut name.
        name->setText(QFontMetrics(name->font()).elidedText(label, Qt::ElideRight, kExecTile - 20));
        name->setToolTip(label);
        column->addWidget(name);
        column->addWidget(new KKitLabel(caption, field_pages_type::kFabricationTimeCaptionMediumPx,
                                        QFont::Medium, kTotal));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kPaintBox(painter, rect(), KTone::kBlue50, KTone::kBlue300, 10);
    }
};

/// A row of the steps list: name, counts and average, and the signed deviation.
QWidget *stepRow(const FtRow &step, const FabricationTimePage &page, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new KKitLabel(step.label, field_pages_type::kFabricationTimeTitlePx,
                                QFont::DemiBold, KTheme::kText);
    title->setObjectName(QStringLiteral("ft-step-title"));
    texts->addWidget(title);
    const QString sub =
        page.label("demands_label", QStringLiteral("Demands")) + QStringLiteral(": ") +
        QString::number(step.demandCount) + QStringLiteral(" · ") +
        page.label("completed_label", QStringLiteral("Completed")) + QStringLiteral(": ") +
        QString::number(step.completedCount) + QStringLiteral(" · ") +
        page.label("avg_time_label", QStringLiteral("Avg")) + QStringLiteral(": ") +
        step.avgMinutesLabel;
    auto *subtitle =
        new KKitLabel(sub, field_pages_type::kFabricationTimeSubtitlePx, QFont::Normal, kMuted);
    subtitle->setObjectName(QStringLiteral("ft-step-subtitle"));
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    // The stretch gives the texts all the spare width, so the figure keeps its own width at the
    // right edge and a long subtitle wraps.
    line->addLayout(texts, 1);
    const double dev = step.deviationPct;
    // Sign and tone come from the unrounded value, the digits from the rounded one. 12.6 reads
    // "+13%", 0.4 reads "+0%" in amber, and 20.4 reads "+20%" but is already red. The ranking
    // table writes the same figure with one decimal through ftDevText.
    auto *figure = new KKitLabel(
        (dev > 0 ? QStringLiteral("+") : QString()) + ftFixed(dev, 0) + u'%',
        field_pages_type::kFabricationTimeFigurePx, QFont::Bold, ftStepDeviationTone(dev));
    figure->setObjectName(QStringLiteral("ft-step-deviation"));
    line->addWidget(figure);
    auto *row = new KTapArea(content, QMargins(4, 8, 4, 8));
    row->setObjectName(QStringLiteral("ft-step-row"));
    row->setAccessibleName(step.label);
    QObject::connect(row, &QAbstractButton::clicked, row, std::move(onTap));
    return row;
}

QWidget *divider()
{
    auto *line = new QFrame;
    // Only the role is set here; no colour or thickness is given in this function.
    line->setProperty("kRole", QStringLiteral("divider"));
    return line;
}

} // namespace ft_view

using namespace ft_view;

// Both bounds are exclusive: exactly 20 is still amber and exactly 0 is green, as is every step
// faster than expected.
QColor ftStepDeviationTone(double deviation)
{
    return deviation > 20 ? kBad : deviation > 0 ? kWarn : kGood;
}

// Both bounds are inclusive: 85 is green, 84.9 amber, 60 amber and 59.9 red.
QColor ftOnTimeTone(double pct)
{
    return pct >= 85 ? kGood : pct >= 60 ? kWarn : kBad;
}

// ---- the ranking table

FtRankTable::FtRankTable(QString firstHeader, QList<FtCol> columns, QList<FtRow> rows,
                         std::function<void(const FtRow &)> onTap, QWidget *parent)
    : QWidget(parent), m_first(std::move(firstHeader)), m_columns(std::move(columns)),
      m_rows(std::move(rows)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("ft-rank-table"));
    // Reads the member and not the parameter, which has been moved from by now.
    setAccessibleName(m_first);
    // The rows are fixed at construction, so the cursor needs no later update; a table with only a
    // header offers nothing to tap.
    if (!m_rows.isEmpty())
        setCursor(Qt::PointingHandCursor);
    // The hinted width is a lower limit and may be exceeded, while the height is exact, because
    // the rows have a fixed height and are not stretched.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Column 0 is the row's label and is not part of m_columns, so column n reads m_columns at n − 1
// and the column equal to m_columns.size() is still valid. With four columns the range is 0 to 4.
// A row or column outside its range gives an empty text.
QString FtRankTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column > m_columns.size())
        return {};
    if (column == 0)
        return m_rows.at(row).label;
    return m_columns.at(column - 1).cell(m_rows.at(row));
}

// Numbered like cell(), with 0 for the label column. Expects a column of 0 or more; one past the
// last gives an empty text.
QString FtRankTable::header(int column) const
{
    if (column == 0)
        return m_first;
    return column <= m_columns.size() ? m_columns.at(column - 1).header : QString();
}

// The range check here is what lets the mouse handler pass on a computed row without testing it
// against the row count. An empty callback makes the tap do nothing.
void FtRankTable::tapRow(int row)
{
    if (row >= 0 && row < m_rows.size() && m_onTap)
        m_onTap(m_rows.at(row));
}

// Gives one width per column, label column included: the widest of its bold header and its cells.
// A header of 40 pixels over cells of 55 and 48 gives 55. Nothing is cached, so sizeHint and every
// paint run each column's cell function for each row again; those functions should stay cheap and
// free of side effects.
QList<int> FtRankTable::widths() const
{
    QFont head = font();
    // The pixel sizes here and in paintEvent are separate constants. They have to agree, since
    // text painted larger than it was measured would not fit its box.
    head.setPixelSize(field_pages_type::kWidthsHeadPx);
    head.setBold(true);
    QFont body = font();
    body.setPixelSize(field_pages_type::kWidthsBodyPx);
    const QFontMetrics hm(head);
    const QFontMetrics bm(body);
    QList<int> out;
    for (int c = 0; c <= m_columns.size(); ++c) {
        int w = hm.horizontalAdvance(header(c));
        for (int r = 0; r < m_rows.size(); ++r)
            w = std::max(w, bm.horizontalAdvance(cell(r, c)));
        out.append(w);
    }
    return out;
}

// Each column adds its width and one spacing, and one more spacing covers the outer edges. Widths
// of 100 and 50 give 120 + 70 + 20 = 210. Five rows give a height of 34 + 5 × 42 = 244; without
// rows only the header's 34 remain.
QSize FtRankTable::sizeHint() const
{
    int width = 0;
    for (int w : widths())
        width += w + kSpacing;
    return {width + kSpacing, kHeader + int(m_rows.size()) * kRow};
}

void FtRankTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont head = font();
    head.setPixelSize(field_pages_type::kFtRankTableHeadPx);
    head.setBold(true);
    QFont body = font();
    body.setPixelSize(field_pages_type::kFtRankTableBodyPx);
    const QList<int> w = widths();
    painter.setPen(KRole::kDivider);
    // Runs one step past the last row, so there is a line under the header and under each row. The
    // − 1 puts it on the last pixel of its band: y is 33 under the header and 75 under the first
    // row, and the bottom line still falls inside the hinted height.
    for (int r = 0; r <= m_rows.size(); ++r) {
        const int y = kHeader + r * kRow - 1;
        painter.drawLine(0, y, width(), y);
    }
    // Row −1 stands for the header, so header and body share one column loop and stay aligned.
    for (int r = -1; r < m_rows.size(); ++r) {
        // Starts half a spacing in, at 10, and then moves by width plus spacing, the same steps
        // that sizeHint adds up. Spare width beyond the hint stays empty at the right.
        int x = kSpacing / 2;
        const QRect band =
            r < 0 ? QRect(0, 0, width(), kHeader) : QRect(0, kHeader + r * kRow, width(), kRow);
        painter.setFont(r < 0 ? head : body);
        painter.setPen(r < 0 ? kMuted : KTheme::kText);
        for (int c = 0; c < w.size(); ++c) {
            const QRect box(x, band.top(), w.at(c), band.height());
            painter.drawText(box, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                             r < 0 ? header(c) : cell(r, c));
            x += w.at(c) + kSpacing;
        }
    }
}

void FtRankTable::mouseReleaseEvent(QMouseEvent *event)
{
    const int y = int(event->position().y());
    // A release can arrive from outside the widget after a press on it, since Qt keeps sending the
    // mouse to the pressed widget; such a release and one on the header are dropped. This test
    // must precede the division, because a y just above the first row would otherwise round
    // towards zero and count as row 0.
    if (y < kHeader || !rect().contains(event->position().toPoint()))
        return;
    // With a header of 34 and rows of 42, y from 34 to 75 is row 0 and 76 starts row 1. A point
    // below the last row gives an index that tapRow rejects.
    tapRow((y - kHeader) / kRow);
}

// ---- the page

FabricationTimeScreen::FabricationTimeScreen(QString period, QWidget *parent)
    : FieldPage(QStringLiteral("fabrication_time"), S::t(QStringLiteral("ft_title")),
                area::field_pages::endpoints::kFabricationTimePage.url(), {}, parent),
      m_period(std::move(period))
{
    setObjectName(QStringLiteral("FabricationTimeScreen"));
    // Done in the body because queryFor reads m_period, which is set only after the base class has
    // been built. No load is requested here.
    setQuery(queryFor());
}

// An unset choice is left out of the query rather than sent empty: "" for period and step, 0 for
// worker and machine. The period "today" with worker 7 gives period "today" and worker "7"; the
// ids travel as text.
kjson::Object FabricationTimeScreen::queryFor() const
{
    kjson::Object query;
    if (!m_period.isEmpty())
        query["period"] = kjson::jstr(m_period);
    if (!m_step.isEmpty())
        query["step"] = kjson::jstr(m_step);
    if (m_worker > 0)
        query["worker"] = kjson::jstr(QString::number(m_worker));
    if (m_machine > 0)
        query["machine"] = kjson::jstr(QString::number(m_machine));
    return query;
}

// The query has to be replaced before the reload, which takes no arguments and would otherwise go
// out with the previous choices.
void FabricationTimeScreen::loadAgain()
{
    setQuery(queryFor());
    reload();
}

// The other filters stay as they are. The value is not compared with the present one, so choosing
// the same period again also loads again; the three methods below work the same way.
void FabricationTimeScreen::choosePeriod(const QString &period)
{
    m_period = period;
    loadAgain();
}

void FabricationTimeScreen::chooseStep(const QString &step)
{
    m_step = step;
    loadAgain();
}

// 0 means no worker, and negative ids are folded into it. The dash entry ends up here as 0 too,
// because toLongLong gives 0 for an empty text.
void FabricationTimeScreen::chooseWorker(qint64 worker)
{
    m_worker = std::max<qint64>(worker, 0);
    loadAgain();
}

// Follows the same rule as the worker: 0 or less drops the machine from the query.
void FabricationTimeScreen::chooseMachine(qint64 machine)
{
    m_machine = std::max<qint64>(machine, 0);
    loadAgain();
}

// Replaces the stored page as a whole, so references into the previous one end here. It has to run
// before buildPage, which reads m_page without testing it.
void FabricationTimeScreen::readPage(const kjson::Object &answer)
{
    m_page = FabricationTimePage::fromJson(answer);
    // The period in the answer wins over the one asked for. If the screen was opened without a
    // period and the answer says "week", the week chip is selected and later loads ask for "week".
    // Step, worker and machine keep the user's choice.
    m_period = m_page->period;
    // Brings the query in line with the adopted period for the next load; it does not start one.
    setQuery(queryFor());
    const QString &title = m_page->title;
    frame().bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("ft_title")) : title);
}

QWidget *FabricationTimeScreen::buildPage()
{
    // Valid only while the page is being built, since a later answer overwrites m_page. Callbacks
    // that live on in the widgets must therefore not capture `p` or anything that refers into it,
    // including `lb`; they capture `self` and copied values.
    const FabricationTimePage &p = *m_page;
    const FtKpis &kpis = p.kpis;
    const QList<FtRow> &steps = p.steps;
    const auto lb = [&p](std::string_view key, const char *fallback) {
        return p.label(key, QString::fromUtf8(fallback));
    };
    // The callbacks below capture this instead of `this` and test it first, so one that fires
    // after the screen is gone does nothing.
    QPointer<FabricationTimeScreen> self(this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("fabrication_time-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kPageSpacing);

    // The period chips.
    QList<KSegmented::Segment> segments;
    for (const auto &[key, label] : p.periods)
        segments.append({key, label});
    // Selects by m_period, which readPage has already set to the period of this answer.
    auto *chips = new KSegmented(segments, m_period);
    chips->setObjectName(QStringLiteral("ft-periods"));
    connect(chips, &KSegmented::changed, this, [self](const QString &key) {
        if (self)
            self->choosePeriod(key);
    });
    chips->setVisible(!segments.isEmpty());
    column->addWidget(chips);

    auto *range = new KKitLabel(p.dateFrom + QStringLiteral(" → ") + p.dateTo,
                                field_pages_type::kFabricationTimeRangePx, QFont::Normal, kMuted);
    range->setObjectName(QStringLiteral("ft-range"));
    column->addWidget(range);

    // The filters.
    const auto options = [](const QList<FtOption> &choices) {
        QList<std::pair<QString, QString>> out;
        for (const FtOption &choice : choices)
            out.append({choice.value, choice.label});
        return out;
    };
    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(8);
    filterRow->addWidget(filterList(QStringLiteral("ft-filter-step"), lb("filter_step", "Step"),
                                    options(p.stepOptions), m_step,
                                    [self](const QString &v) {
                                        if (self)
                                            self->chooseStep(v);
                                    }),
                         1);
    // Worker and machine are numbers in the screen but texts in the list, so 0 is turned into ""
    // here to select the dash, and the picked text is turned back into a number on the way out.
    filterRow->addWidget(filterList(QStringLiteral("ft-filter-worker"),
                                    lb("filter_worker", "Worker"), options(p.workerOptions),
                                    m_worker > 0 ? QString::number(m_worker) : QString(),
                                    [self](const QString &v) {
                                        if (self)
                                            self->chooseWorker(v.toLongLong());
                                    }),
                         1);
    filterRow->addWidget(filterList(QStringLiteral("ft-filter-machine"),
                                    lb("filter_machine", "Machine"), options(p.machineOptions),
                                    m_machine > 0 ? QString::number(m_machine) : QString(),
                                    [self](const QString &v) {
                                        if (self)
                                            self->chooseMachine(v.toLongLong());
                                    }),
                         1);
    column->addLayout(filterRow);

    // The key figures.
    const double onTime = kpis.onTimePct;
    const qint64 delayed = kpis.delayedCount;
    // Shared by the count tile and the total delay tile, so the colour of the delay minutes
    // depends on the number of delayed steps and not on the minutes: 0 makes both green, 1 makes
    // both red.
    const QColor delayTone = delayed < 1 ? kGood : kBad;
    // Takes the sheet to open as a member function pointer, so the four tiles share one guarded
    // callback.
    const auto tile = [self](const QString &name, const QString &value, const QString &label,
                             const QColor &tone, void (FabricationTimeScreen::*open)()) {
        auto *stat = new V18Stat(value, label, tone, [self, open] {
            if (self)
                (self->*open)();
        });
        stat->setObjectName(name);
        return stat;
    };
    auto *tiles1 = new QHBoxLayout;
    tiles1->setSpacing(8);
    tiles1->addWidget(tile(QStringLiteral("ft-kpi-total"), kpis.totalMinutesLabel,
                           lb("kpi_total_time", "Total time"), kTotal,
                           &FabricationTimeScreen::showTotal));
    // The text and the number behind its colour are separate fields of the answer. Two tones are
    // used here: 85 is green and anything lower is amber, so 40 is amber on this tile where
    // ftOnTimeTone would give red.
    tiles1->addWidget(tile(QStringLiteral("ft-kpi-on-time"), kpis.onTimePctText + u'%',
                           lb("kpi_on_time_pct", "On time"), onTime >= 85 ? kGood : kWarn,
                           &FabricationTimeScreen::showOnTime));
    column->addLayout(tiles1);
    auto *tiles2 = new QHBoxLayout;
    tiles2->setSpacing(8);
    tiles2->addWidget(tile(QStringLiteral("ft-kpi-delayed"), QString::number(delayed),
                           lb("kpi_delayed_steps", "Delayed"), delayTone,
                           &FabricationTimeScreen::showDelayed));
    tiles2->addWidget(tile(QStringLiteral("ft-kpi-delay"), kpis.totalDelayMinutesLabel,
                           lb("kpi_delay_accum", "Total delay"), delayTone,
                           &FabricationTimeScreen::showDelayAccumulated));
    column->addLayout(tiles2);

    // The bottleneck.
    {
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::named(KIcons::kWarning, kWarn).pixmap(26, 26));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KKitLabel(lb("kpi_bottleneck", "Bottleneck"),
                                       field_pages_type::kFabricationTimeKpiBottleneckPx,
                                       QFont::Normal, kMuted));
        const QString &neck = kpis.bottleneckStep;
        // The card is built even when no bottleneck is named and then shows a plain "-".
        auto *value =
            new KKitLabel(neck.isEmpty() ? QStringLiteral("-") : neck,
                          field_pages_type::kFabricationTimeNeckNeckPx, QFont::Bold, KTheme::kText);
        value->setObjectName(QStringLiteral("ft-bottleneck-value"));
        texts->addWidget(value);
        line->addLayout(texts, 1);
        auto *chevron = new QLabel;
        chevron->setPixmap(KIcons::named(QStringLiteral("chevron_right"), kMuted).pixmap(22, 22));
        line->addWidget(chevron);
        auto *card = new KCard(inner, QMargins(14, 12, 14, 12), true);
        card->setObjectName(QStringLiteral("ft-bottleneck"));
        card->setAccessibleName(lb("kpi_bottleneck", "Bottleneck"));
        connect(card, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->showBottleneck();
        });
        column->addWidget(card);
    }

    // The steps in execution.
    QList<FtRow> running;
    for (const FtRow &s : steps)
        if (s.inProgressCount > 0)
            running.append(s);
    if (!running.isEmpty()) {
        // Most running first, and stable so that equal counts keep the answer's order. Counts of
        // 2, 0, 5 and 2 give 5, then the first 2, then the last; the 0 was filtered out above.
        // With nothing running, the title and the card are both left out.
        std::stable_sort(running.begin(), running.end(), [](const auto &a, const auto &b) {
            return a.inProgressCount > b.inProgressCount;
        });
        auto *title = new KSectionTitle(lb("in_execution", "In execution"));
        title->setObjectName(QStringLiteral("ft-exec-title"));
        column->addWidget(title);
        auto *box = new QWidget;
        auto *flow = new KFlowLayout(box, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const FtRow &s : running)
            flow->addWidget(
                new ExecTile(s.inProgressCount, s.label, lb("in_progress_label", "In progress")));
        auto *card = new KCard(box);
        card->setObjectName(QStringLiteral("ft-exec"));
        column->addWidget(card);
    }

    // The charts.
    const auto openStep = [self](const QString &key) {
        if (self)
            self->showStep(key);
    };
    column->addWidget(new KSectionTitle(lb("card_expected_vs_actual", "Expected vs actual")));
    // The bars come from chartSteps, a list of its own in the answer, not from the `steps` used
    // for the tiles above and the rows below.
    column->addWidget(new KCard(new FtExpectedActualChart(p.chartSteps, p.labels, openStep)));
    column->addWidget(new KSectionTitle(lb("card_share_by_group", "Share by group")));
    // Groups are identified by their label and not by a key, so showGroup must be given the label
    // exactly as the chart received it.
    column->addWidget(
        new KCard(new FtGroupShareChart(p.groups, p.labels, [self](const QString &label) {
            if (self)
                self->showGroup(label);
        })));
    column->addWidget(new KSectionTitle(lb("card_trend_hours", "Trend")));
    column->addWidget(new KCard(new FtTrendChart(p.trend, p.labels)));

    // The most delayed steps.
    const QString rankTitle = p.label("rank_delayed");
    column->addWidget(new KSectionTitle(rankTitle.isEmpty() ? S::t(QStringLiteral("ft_top_delayed"))
                                                            : rankTitle));
    const QList<FtRow> &top = p.topDelayed;
    if (!top.isEmpty()) {
        // The cell functions capture nothing and read only the row they are given, so they stay
        // valid in the table after the page data has been replaced. Their order here is the column
        // order after the label.
        QList<FtCol> cols{
            {lb("kpi_expected_time", "Expected"),
             [](const FtRow &r) { return r.expectedMinutesLabel; }},
            {lb("avg_time_label", "Avg"), [](const FtRow &r) { return r.avgMinutesLabel; }},
            {lb("deviation_label", "Dev"),
             [](const FtRow &r) { return ftDevText(r.deviationPct); }},
            {lb("delay_total_label", "Delay"),
             [](const FtRow &r) { return r.totalDelayMinutesLabel; }},
        };
        // The table keeps its own copy of the rows, and a tap passes on that copy's key.
        auto *table = new FtRankTable(lb("step_label", "Step"), cols, top, [self](const FtRow &r) {
            if (self)
                self->showStep(r.key);
        });
        table->setObjectName(QStringLiteral("ft-top-delayed"));
        column->addWidget(new KCard(ftTableScroller(table, QStringLiteral("ft-table-scroll"))));
    } else {
        const QString none = p.label("no_delays");
        auto *empty = new KEmpty(none.isEmpty() ? S::t(QStringLiteral("ft_no_delays")) : none,
                                 KIcons::named(QStringLiteral("check_circle"), kGood));
        empty->setObjectName(QStringLiteral("ft-no-delays"));
        column->addWidget(empty);
    }

    // All steps.
    column->addWidget(new KSectionTitle(S::t(QStringLiteral("ft_steps"))));
    if (!steps.isEmpty()) {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("ft-steps"));
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < steps.size(); ++i) {
            // Dividers go between rows only: three rows get two.
            if (i > 0)
                rows->addWidget(divider());
            // Copied so that the callback owns its key; a reference into `steps` would dangle once
            // a new answer replaces m_page while this row still exists.
            const QString key = steps.at(i).key;
            rows->addWidget(stepRow(steps.at(i), p, [self, key] {
                if (self)
                    self->showStep(key);
            }));
        }
        column->addWidget(new KCard(list, QMargins(8, 4, 8, 4)));
    } else {
        const QString none = p.label("no_data");
        auto *empty = new KEmpty(none.isEmpty() ? S::t(QStringLiteral("v18_empty")) : none,
                                 KIcons::named(QStringLiteral("list"), kMuted));
        empty->setObjectName(QStringLiteral("ft-no-steps"));
        column->addWidget(empty);
    }
    // Takes up the leftover height, so a short page stays at the top instead of spreading its
    // sections apart.
    column->addStretch(1);
    // Handed over without a parent, so the caller has to take ownership of it.
    return content;
}

} // namespace area::field_pages
