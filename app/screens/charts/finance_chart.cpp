/*
 * Loads the finance comparison and shows it as tiles, a line chart with a read-out and status
 * rings, under controls for scope, metric and period. Every control changes a member and then
 * calls `reload()`, which asks the server again, or `redraw()`, which rebuilds the body from the
 * last answer. The body is never patched in place, apart from the read-out and the repaints that
 * `setHover` triggers. `m_chart` and `m_texts` hold the last good answer and survive a later
 * failure, so an error can stand above the old chart. Printing sends the same query for a PDF and
 * opens its preview.
 */
#include "screens/charts/finance_chart.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/charts/chart_period.h"
#include "screens/charts/charts_type.h"
#include "screens/charts/model/endpoints.h"
#include "ui/blocks/block_chips.h"
#include "ui/charts/finance_painter.h"
#include "ui/charts/finance_ring.h"
#include "ui/kit/cards.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace finance_chart {

constexpr std::chrono::milliseconds kPdfTimeout{120'000};
const QString kPdfName = QStringLiteral("financial-chart.pdf");
const QString kSep = QStringLiteral(" · ");

// A member that is missing or no map comes back as an empty map, so callers can nest lookups
// several levels deep without checking each one.
kjson::Object objectAt(const kjson::Object &object, std::string_view key)
{
    return kjson::object(kjson::at(object, key));
}

/// A bucket list's values; anything but a list counts as empty.
QList<double> valuesAt(const kjson::Object &object, std::string_view key)
{
    // Each entry yields exactly one number, so a value's index stays the index of its slot on the
    // chart's axis.
    QList<double> out;
    if (const kjson::Array *list = kjson::arr(kjson::at(object, key))) {
        out.reserve(qsizetype(list->size()));
        for (const kjson::Value &v : *list)
            out.append(kFinanceNumber(&v));
    }
    return out;
}

/// A tooltip that shows its words as they are.
QString plainTip(const QString &text)
{
    // With markup around it Qt takes the tip as rich text, and the escaping keeps any "<" or "&"
    // of the words visible. `white-space:pre` keeps their spaces and line breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

/// A whole number grouped by threes; the magnitude is written from the double, so values past
/// any integer type keep their digits.
QString grouped(double value)
{
    // NaN and the infinities have no digits to group, so they count as 0.
    if (!std::isfinite(value))
        value = 0;
    double rounded = std::round(value); // halves away from zero
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString digits = QString::number(std::abs(rounded), 'f', 0);
    // Goes from the right so that a comma already placed doesn't shift the positions still to
    // come: "1234567" gets one at 4, then one at 1, giving "1,234,567". For "123" the start is 0
    // and the loop doesn't run, so no comma leads the number.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    // The sign comes last because it would otherwise count as a digit, and -123 would turn into
    // "-,123".
    if (rounded < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

/// The chart area: the line painter, the full width and 260 high; the pointer over it picks
/// the view's slot.
class Canvas final : public QWidget {
public:
    Canvas(KFinancePainter painter, FinanceChart *owner, QWidget *parent)
        : QWidget(parent), m_painter(std::move(painter)), m_owner(owner)
    {
        setObjectName(QStringLiteral("finance-comparison-chart"));
        setFixedHeight(260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // pick nothing.
        setMouseTracking(true);
    }
    [[nodiscard]] const KFinancePainter &painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_painter.paint(p, size());
    }
    void mouseMoveEvent(QMouseEvent *event) override { pick(event->position().x()); }
    // A press picks too, for input that touches the chart without moving over it first.
    void mousePressEvent(QMouseEvent *event) override { pick(event->position().x()); }
    void leaveEvent(QEvent *) override
    {
        // A redraw hides the old chart under the pointer: that leave keeps the selection.
        if (m_owner && isVisible())
            m_owner->setHover(std::nullopt);
    }

private:
    void pick(double x)
    {
        // The slot follows from the pointer's x, the current width and the number of captions, so
        // it stays right after a resize without anything being stored.
        if (m_owner)
            m_owner->setHover(KFinancePainter::slotAt(x, width(), int(m_painter.labels().size())));
    }
    KFinancePainter m_painter;
    // Guarded because `swapBody` detaches an old body and deletes it later, so a canvas may
    // outlive its chart for a moment.
    QPointer<FinanceChart> m_owner;
};

/// A status ring, 180 square, with the rounded total in its centre.
class Ring final : public QWidget {
public:
    Ring(KFinanceRing ring, QWidget *parent) : QWidget(parent), m_ring(std::move(ring))
    {
        setObjectName(QStringLiteral("finance-ring"));
        setFixedSize(180, 180);
        // The rounded total is fixed once, here, since the ring's data doesn't change afterwards.
        // Replacing a zero by a plain 0 removes the sign a small negative total would leave, as
        // -0.3 rounds to -0.
        double total = std::round(m_ring.total());
        if (total == 0)
            total = 0;
        m_centre = QString::number(total, 'f', 0);
        // The total is only painted, so without this name assistive tools would find no text on
        // the ring.
        setAccessibleName(m_centre);
    }
    [[nodiscard]] const KFinanceRing &ring() const { return m_ring; }
    [[nodiscard]] const QString &centre() const { return m_centre; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_ring.paint(p, size());
        QFont font = KTheme::font(KTheme::Type::Headline);
        font.setWeight(QFont::Bold);
        p.setFont(font);
        p.setPen(KRole::kText);
        // An inset of 44 on each side leaves 92 × 92 of the 180 square for the number.
        p.drawText(rect().adjusted(44, 44, -44, -44), Qt::AlignCenter | Qt::TextSingleLine,
                   m_centre);
    }

private:
    KFinanceRing m_ring;
    QString m_centre;
};

/// A legend swatch: 10 × 10 in the status colour.
class Swatch final : public QWidget {
public:
    Swatch(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        setFixedSize(10, 10);
    }
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

/// A side's status breakdown: the ring and its legend, side by side from 500 px wide, else the
/// legend below the ring.
class Breakdown final : public KPlacingWidget {
public:
    // Takes over both widgets as children, so callers pass them without a parent and don't delete
    // them.
    Breakdown(QWidget *ring, QWidget *legend, QWidget *parent)
        : KPlacingWidget(parent), m_ring(ring), m_legend(legend)
    {
        m_ring->setParent(this);
        m_legend->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {180, heightForWidth(180)}; }
    // Must use the same limit as `place`, or it would report an arrangement other than the one
    // drawn.
    [[nodiscard]] bool sideBySide() const { return width() >= 500; }

private:
    // With `apply` false it only measures, with true it also moves the children; one set of sums
    // serves both, so the height reported is the height used. At width 600 the legend gets 600 -
    // 180 - 24 = 396, and if it is 100 high, the block is 180 high with the legend at y 40. At
    // width 400 the ring sits at x 110 and the legend starts at y 192.
    int place(int width, bool apply) const override
    {
        if (width >= 500) {
            // The lower bound of 1 keeps the width passed to `heightForWidth` positive, whatever
            // the sizes above become.
            const int legendWidth = std::max(1, width - 180 - 24);
            const int legendHeight = m_legend->heightForWidth(legendWidth);
            const int h = std::max(180, legendHeight);
            if (apply) {
                m_ring->setGeometry(0, (h - 180) / 2, 180, 180);
                m_legend->setGeometry(180 + 24, (h - legendHeight) / 2, legendWidth, legendHeight);
            }
            return h;
        }
        const int legendHeight = m_legend->heightForWidth(std::max(1, width));
        if (apply) {
            m_ring->setGeometry(std::max(0, (width - 180) / 2), 0, 180, 180);
            m_legend->setGeometry(0, 180 + 12, width, legendHeight);
        }
        return 180 + 12 + legendHeight;
    }
    QWidget *m_ring;
    QWidget *m_legend;
};

/// A block that stacks its rows and reports its height for a width (the legend).
QWidget *column(QWidget *parent, int spacing)
{
    // Callers cast this widget's `layout()` to `QVBoxLayout` without a check, so the layout must
    // stay of that type.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

/// A wrapping row.
QWidget *flowRow(const QString &name, int gap, KFlowLayout *&flow)
{
    // The row has no parent until the caller adds it to a layout or a card. `flow` is an output:
    // it is set to the row's layout, to which the caller adds the entries.
    auto *row = new QWidget;
    row->setObjectName(name);
    flow = new KFlowLayout(row, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace finance_chart

// Sets every period field from one reading of the clock, so they agree even if midnight passes
// meanwhile. All of them get a value whatever the mode, because the query sends them all and a
// change of mode shows them at once.
FinanceChart::FinanceChart(QString title, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_now(chart_period::now())
{
    setObjectName(QStringLiteral("finance-chart"));
    const QDate today = m_now.date();
    m_current = chart_period::month(today);
    // Steps back from the first of the month, so on 31 March the previous month is February.
    m_previous = chart_period::month(chart_period::monthStart(today, -1));
    m_year = QString::number(today.year());
    // The day after: calendar days, so a 23- or 25-hour day still gives the next date.
    m_from = chart_period::ymd(today);
    m_to = chart_period::ymd(today.addDays(1));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("finance-header"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(6);
    m_titleLabel = new KKitLabel(m_title, KTheme::spec(KTheme::Type::TitleSmall).px, QFont::Bold,
                                 KRole::kText, bar);
    m_titleLabel->setObjectName(QStringLiteral("finance-title"));
    m_titleLabel->setWordWrap(true);
    row->addWidget(m_titleLabel, 1);
    m_printButton =
        chart_period::barButton(bar, QStringLiteral("finance-print"), QStringLiteral("print"));
    connect(m_printButton, &QToolButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing the finance chart")); });
    row->addWidget(m_printButton);
    m_closeButton =
        chart_period::barButton(bar, QStringLiteral("finance-close"), QStringLiteral("close"));
    const QString close = S::t(QStringLiteral("common_close"));
    m_closeButton->setAccessibleName(close);
    m_closeButton->setToolTip(finance_chart::plainTip(close));
    connect(m_closeButton, &QToolButton::clicked, this, &FinanceChart::closeRequested);
    row->addWidget(m_closeButton);
    chart_period::addHeaderBar(m_layout, bar, this);

    // The cycle runs `load()` with a ticket for each reload and reports the end through
    // `finished`.
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return load(ticket); });
    m_cycle->setHostShowsFailure(true);
    // Success needs nothing here, as `load()` has already stored the answer and redrawn.
    connect(m_cycle, &KLoadCycle::finished, this, [this](bool ok) {
        if (!ok)
            loadFailed();
    });
    // Comes last because it draws at once: `redraw()` uses the print button and the layout, and
    // the load needs the cycle.
    reload();
}

FinanceChart::~FinanceChart() = default;

QSize FinanceChart::sizeHint() const
{
    return {1080, 900};
}

// Looks a text up among the labels the server sent. Until the first answer arrives each lookup
// gives an empty text, which is why the close button and the failure messages take theirs from
// `S::t`.
QString FinanceChart::t(const QString &key) const
{
    return kjson::str(kjson::at(m_texts, key.toStdString()));
}

// Sends the fields of all three modes together with the mode. The metric is left out because one
// answer carries both amounts and counts, and `charts()` picks between them; `print()` adds it,
// since the PDF is made for one metric.
kjson::Object FinanceChart::query() const
{
    kjson::Object q;
    q["scope"] = kjson::jstr(m_scope);
    q["mode"] = kjson::jstr(m_mode);
    q["current"] = kjson::jstr(m_current);
    q["previous"] = kjson::jstr(m_previous);
    q["year"] = kjson::jstr(m_year);
    q["from"] = kjson::jstr(m_from);
    q["to"] = kjson::jstr(m_to);
    return q;
}

// Clears the last error but keeps `m_chart`: the first load shows a spinner, a later one the old
// chart with a progress bar and disabled controls. The flags are set before `redraw()` because the
// body is built from them.
void FinanceChart::reload()
{
    m_loading = true;
    m_error = nullptr;
    redraw();
    m_cycle->reload();
}

QCoro::Task<void> FinanceChart::load(KLoadTicket ticket)
{
    // The query is taken before the wait, so it holds the choices as they were when the load
    // began.
    const kjson::Object q = query();
    const QString url = area::charts::endpoints::kFinanceChartPage.url();
    kjson::Object answer = co_await KApi::instance().get(url, q);
    // The ticket tells whether this load still counts. It is tested before any member is touched
    // after the wait, so an outdated answer can't replace a newer one.
    if (!ticket)
        co_return;
    // `objectAt` returns a map in any case, so `m_chart` is set after every accepted answer, even
    // one without a `chart`. The view then shows its controls with no data and not the spinner.
    m_chart = finance_chart::objectAt(answer, "chart");
    m_texts = finance_chart::objectAt(answer, "labels");
    m_loading = false;
    redraw();
}

// Leaves `m_chart` as it is, and `buildBody()` decides by it: no chart yet means the error fills
// the body, otherwise it stands above the old chart.
void FinanceChart::loadFailed()
{
    m_error = m_cycle->failure();
    m_loading = false;
    redraw();
}

// The scope is part of the query, so a new one needs a new answer.
void FinanceChart::pickScope(const QString &key)
{
    m_scope = key;
    reload();
}

// Both metrics are in the answer already, so a redraw is enough and no request is sent.
void FinanceChart::pickMetric(const QString &key)
{
    m_metric = key;
    redraw();
}

// Only the mode changes. The period fields keep what was chosen before, so going back to a mode
// brings its periods back.
void FinanceChart::pickMode(const QString &key)
{
    m_mode = key;
    reload();
}

// Turns a shortcut into a mode and its period fields, then loads. It reads the clock again and
// doesn't use `m_now`, so a chart left open past midnight takes the new day. In the ranges `m_to`
// is the day after the last one: "today" runs from today to tomorrow, "yesterday" from yesterday
// to today.
void FinanceChart::quick(const QString &key)
{
    const QDate today = chart_period::now().date();
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday goes back 1 - 3 = -2 days and a Sunday 1 - 7
    // = -6, to the Monday of its own week.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    if (key == QLatin1String("today")) {
        m_mode = QStringLiteral("range");
        m_from = chart_period::ymd(today);
        m_to = chart_period::ymd(today.addDays(1));
    } else if (key == QLatin1String("yesterday")) {
        m_mode = QStringLiteral("range");
        m_from = chart_period::ymd(today.addDays(-1));
        m_to = chart_period::ymd(today);
    } else if (key == QLatin1String("this_week")) {
        m_mode = QStringLiteral("range");
        m_from = chart_period::ymd(monday);
        // The next Monday, which is the day after this week's Sunday.
        m_to = chart_period::ymd(monday.addDays(7));
    } else if (key == QLatin1String("last_week")) {
        m_mode = QStringLiteral("range");
        m_from = chart_period::ymd(monday.addDays(-7));
        m_to = chart_period::ymd(monday);
    } else if (key == QLatin1String("this_month")) {
        m_mode = QStringLiteral("month");
        m_current = chart_period::month(today);
        m_previous = chart_period::month(chart_period::monthStart(today, -1));
    } else if (key == QLatin1String("last_month")) {
        m_mode = QStringLiteral("month");
        // Both months move back by one, so last month is compared with the month before it.
        m_current = chart_period::month(chart_period::monthStart(today, -1));
        m_previous = chart_period::month(chart_period::monthStart(today, -2));
    } else if (key == QLatin1String("this_year")) {
        m_mode = QStringLiteral("year");
        m_year = QString::number(today.year());
    } else {
        // Any other key switches to the range mode and keeps the dates already set.
        m_mode = QStringLiteral("range");
    }
    reload();
}

// Rounds to a whole number in both forms: 1234.5 gives "¥1,235" as an amount and "1,235" as a
// count.
QString FinanceChart::fmt(double value, bool amount)
{
    const QString digits = finance_chart::grouped(value);
    return amount ? QStringLiteral("¥") + digits : digits;
}

// Gives one decimal and always a sign: 12.34 becomes "+12.3%" and -5 becomes "-5.0%". A value such
// as -0.04 would print as "-0.0", so its minus is dropped first and it reads "+0.0%".
QString FinanceChart::change(double percent)
{
    if (!std::isfinite(percent))
        percent = 0;
    QString text = QString::number(percent, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return (percent >= 0 || text == QLatin1String("0.0") ? QStringLiteral("+") : QString()) + text +
           QLatin1Char('%');
}

// Divides by the magnitude of the previous value, so the sign tells the direction even when that
// value is negative: from -200 to -100 is 100 / 200 = +50 %. A previous value of zero can't be
// divided by, so the result is then 100, -100 or 0 by the sign of the current one.
double FinanceChart::netChange(double current, double previous)
{
    if (previous != 0)
        return (current - previous) / std::abs(previous) * 100;
    if (current > 0)
        return 100;
    if (current < 0)
        return -100;
    return 0;
}

// Runs whenever a load or a print starts or ends, as the button's state depends on both. The tip
// is renewed each time too, because its text arrives with the first answer.
void FinanceChart::updateHeader()
{
    m_printButton->setEnabled(m_chart.has_value() && !m_loading && !m_printing);
    const QString tip = t(QStringLiteral("print"));
    m_printButton->setAccessibleName(tip);
    m_printButton->setToolTip(tip.isEmpty() ? QString() : finance_chart::plainTip(tip));
}

// Rebuilds the whole body from the members. The order matters: the scroll position is read before
// `buildBody()` clears `m_scroll`, and the lists that describe the old body are emptied before
// `charts()` fills them again.
void FinanceChart::redraw()
{
    updateHeader();
    // Stays -1 when the old body had no scroll area, and `swapBody` then leaves the new one at the
    // top.
    int scrolled = -1;
    if (m_scroll && m_body)
        scrolled = m_scroll->verticalScrollBar()->value();
    m_painted.clear();
    m_readOut = nullptr;
    m_captions.clear();
    m_plotted.clear();
    QWidget *body = buildBody();
    // By now `m_scroll` is the new body's area, or null for a spinner or an error pane, while
    // `scrolled` is the old body's position.
    chart_period::swapBody(m_layout, m_body, body, m_scroll, scrolled);
}

// Picks one of three bodies: a spinner when there is neither chart nor error, an error pane alone
// when the first load failed, else the scrolling content. The last one also covers a load or an
// error that comes after a good answer.
QWidget *FinanceChart::buildBody()
{
    m_scroll = nullptr;
    if (!m_chart && !m_error) {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("finance-busy"));
        auto *layout = new QVBoxLayout(holder);
        auto *spinner = new KLoading(holder);
        spinner->setObjectName(QStringLiteral("finance-spinner"));
        layout->addStretch(1);
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        layout->addStretch(1);
        return holder;
    }
    if (!m_chart) {
        auto *pane = new KErrorPane(
            m_error, [this] { reload(); }, this);
        pane->setObjectName(QStringLiteral("finance-error"));
        return pane;
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("finance-scroll"));
    // The content takes the width of the view, so the wrapping rows break to fit it and no
    // horizontal bar is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(buildContent());
    return m_scroll;
}

// Builds a row of chips. With `pick` set they form a choice in which the entry equal to `selected`
// is checked; with a null `pick` they are plain actions that go to `quick()`. The checked state is
// drawn from the member and not left to the click, since every handler ends in a redraw that
// replaces the row.
QWidget *FinanceChart::chips(const QString &name, const QList<std::pair<QString, QString>> &choices,
                             const QString &selected, void (FinanceChart::*pick)(const QString &))
{
    KFlowLayout *flow = nullptr;
    QWidget *row = finance_chart::flowRow(name, 6, flow);
    for (const auto &[key, text] : choices) {
        auto *chip = kBlockChip(text, row);
        chip->setObjectName(name + QLatin1Char('-') + key);
        chip->setAccessibleName(text);
        if (pick) {
            chip->setCheckable(true);
            chip->setChecked(key == selected);
        }
        // Disabled during a load, so the choices can't change under a request already sent.
        chip->setEnabled(!m_loading);
        // The click comes long after `choices` is gone, so the lambda needs a key of its own.
        const QString chosen = key;
        connect(chip, &QAbstractButton::clicked, this, [this, pick, chosen] {
            if (pick)
                (this->*pick)(chosen);
            else
                quick(chosen);
        });
        flow->addWidget(chip);
    }
    return row;
}

QWidget *FinanceChart::periodCard()
{
    QWidget *inner = finance_chart::column(nullptr, 10);
    auto *layout = static_cast<QVBoxLayout *>(inner->layout());
    layout->addWidget(chips(QStringLiteral("finance-mode"),
                            {{QStringLiteral("month"), t(QStringLiteral("month"))},
                             {QStringLiteral("year"), t(QStringLiteral("year"))},
                             {QStringLiteral("range"), t(QStringLiteral("range"))}},
                            m_mode, &FinanceChart::pickMode));
    // Each key serves three times: as the name of the label in the server's texts, as the end of
    // the button's object name and as the argument by which `choose()` finds the field.
    QList<std::pair<QString, QString>> fields;
    if (m_mode == QLatin1String("month"))
        fields = {{QStringLiteral("current"), m_current}, {QStringLiteral("previous"), m_previous}};
    else if (m_mode == QLatin1String("year"))
        fields = {{QStringLiteral("year"), m_year}};
    else
        fields = {{QStringLiteral("from"), m_from}, {QStringLiteral("to"), m_to}};
    KFlowLayout *flow = nullptr;
    QWidget *buttons = finance_chart::flowRow(QStringLiteral("finance-periods-row"), 8, flow);
    for (const auto &[key, value] : fields) {
        auto *button = new KOutlineButton(KIcons::named(QStringLiteral("calendar_month")),
                                          t(key) + QStringLiteral(": ") + value, false, buttons);
        button->setObjectName(QStringLiteral("finance-period-") + key);
        button->setAccessibleName(t(key) + QStringLiteral(": ") + value);
        button->setEnabled(!m_loading);
        const QString chosen = key;
        connect(button, &QAbstractButton::clicked, this, [this, chosen] {
            kDetach(choose(chosen), QStringLiteral("choosing a finance chart period"));
        });
        flow->addWidget(button);
    }
    layout->addWidget(buttons);
    QList<std::pair<QString, QString>> quicks;
    // These names must match the ones `quick()` compares with, and they are also the keys of the
    // chip texts. A name unknown to `quick()` would only switch to the range mode.
    for (const char *key : {"today", "yesterday", "this_week", "last_week", "this_month",
                            "last_month", "this_year"}) {
        const QString k = QString::fromLatin1(key);
        quicks.append({k, t(k)});
    }
    layout->addWidget(chips(QStringLiteral("finance-quick"), quicks, QString(), nullptr));
    auto *card = new KAccentCard(inner, std::nullopt, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("finance-period-card"));
    return card;
}

// Called only when `m_chart` is set, as `buildBody()` returns earlier otherwise, so it is read
// here without a check.
QWidget *FinanceChart::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("finance-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    column->addWidget(
        chips(QStringLiteral("finance-scope"),
              {{QStringLiteral("overview"), t(QStringLiteral("finance_tab_overview"))},
               {QStringLiteral("receivables"), t(QStringLiteral("financial_receivables_title"))},
               {QStringLiteral("payables"), t(QStringLiteral("financial_payables_title"))}},
              m_scope, &FinanceChart::pickScope));
    column->addWidget(chips(QStringLiteral("finance-metric"),
                            {{QStringLiteral("amount"), t(QStringLiteral("value"))},
                             {QStringLiteral("count"), t(QStringLiteral("quantity"))}},
                            m_metric, &FinanceChart::pickMetric));
    column->addWidget(periodCard());
    // Shown above the old figures, which stay readable until the new answer replaces them.
    if (m_loading) {
        KLoading *bar = KLoading::bar(content);
        bar->setObjectName(QStringLiteral("finance-progress"));
        column->addWidget(bar);
    }
    if (m_error) {
        auto *pane = new KErrorPane(
            m_error, [this] { reload(); }, content);
        pane->setObjectName(QStringLiteral("finance-error"));
        column->addWidget(pane);
    }
    const kjson::Object periods = finance_chart::objectAt(*m_chart, "periods");
    auto *labels = new KKitLabel(
        kjson::str(finance_chart::objectAt(periods, "current"), "label") + QStringLiteral(" / ") +
            kjson::str(finance_chart::objectAt(periods, "previous"), "label"),
        KTheme::spec(KTheme::Type::Label).px, QFont::Normal, KRole::kTextMuted, content);
    labels->setObjectName(QStringLiteral("finance-periods"));
    labels->setWordWrap(true);
    column->addWidget(labels);
    charts(column);
    column->addStretch(1);
    return content;
}

// Draws everything that depends on the figures. One pass over `series` makes the tiles and gathers
// the lines; the canvas, legend and read-out follow from the gathered lines, and a second pass
// adds a status panel for each side. It also fills `m_captions`, `m_plotted` and `m_painted`,
// which the hover code reads later.
void FinanceChart::charts(QVBoxLayout *column)
{
    const kjson::Object &chart = *m_chart;
    const kjson::Object series = finance_chart::objectAt(chart, "series");
    const kjson::Object breakdown = finance_chart::objectAt(chart, "breakdown");
    // The metric's key is at the same time the member name under which totals and buckets keep
    // their numbers, so switching metric only changes this lookup.
    const std::string metric = m_metric.toStdString();
    const bool money = amount();
    const QString sep = finance_chart::kSep;

    KFlowLayout *tileFlow = nullptr;
    QWidget *tiles = finance_chart::flowRow(QStringLiteral("finance-tiles"), 10, tileFlow);
    int tileIndex = 0;
    // `inYen` marks figures that are money under either metric, such as the settled totals and the
    // net flow. They keep the yen sign while counts are shown; the other tiles follow the metric.
    const auto tile = [&](const QString &title, double current, double previous, double delta,
                          bool inYen) {
        const auto show = [&](double v) { return fmt(v, inYen || money); };
        QWidget *inner = finance_chart::column(nullptr, 4);
        auto *layout = static_cast<QVBoxLayout *>(inner->layout());
        auto *titleLabel = new KKitLabel(title, KTheme::spec(KTheme::Type::Caption).px,
                                         QFont::Normal, KRole::kTextMuted, inner);
        titleLabel->setObjectName(QStringLiteral("finance-tile-title"));
        titleLabel->setWordWrap(true);
        auto *value = new KKitLabel(show(current), KTheme::spec(KTheme::Type::Headline).px,
                                    QFont::ExtraBold, KRole::kText, inner);
        value->setObjectName(QStringLiteral("finance-tile-value"));
        auto *line = new KKitLabel(t(QStringLiteral("previous")) + QStringLiteral(": ") +
                                       show(previous) + sep + change(delta),
                                   KTheme::spec(KTheme::Type::Caption).px, QFont::Normal,
                                   KRole::kTextMuted, inner);
        line->setObjectName(QStringLiteral("finance-tile-change"));
        line->setWordWrap(true);
        layout->addWidget(titleLabel);
        layout->addWidget(value);
        layout->addWidget(line);
        auto *card = new KAccentCard(inner, std::nullopt, QMargins(12, 12, 12, 12), tiles);
        card->setObjectName(QStringLiteral("finance-tile-") + QString::number(tileIndex++));
        card->setFixedWidth(230);
        tileFlow->addWidget(card);
    };

    QList<FinancePlotSeries> plot;
    bool hasReceivable = false;
    bool hasPayable = false;
    double net[2] = {0, 0};
    for (const auto &entry : series) {
        const QString key = kjson::qstr(entry.key());
        const bool receivable = key == QLatin1String("receivable");
        hasReceivable = hasReceivable || receivable;
        hasPayable = hasPayable || key == QLatin1String("payable");
        const kjson::Object side = kjson::object(&entry.value());
        const QString name = t(receivable ? QStringLiteral("financial_receivables_title")
                                          : QStringLiteral("financial_payables_title"));
        const kjson::Object totals = finance_chart::objectAt(side, "totals");
        const kjson::Object cur = finance_chart::objectAt(totals, "current");
        const kjson::Object prev = finance_chart::objectAt(totals, "previous");
        const kjson::Object delta = finance_chart::objectAt(totals, "delta_pct");
        tile(name + sep + t(money ? QStringLiteral("value") : QStringLiteral("quantity")),
             kjson::real(cur, metric), kjson::real(prev, metric), kjson::real(delta, metric),
             false);
        tile(t(receivable ? QStringLiteral("financial_receivable_received_total")
                          : QStringLiteral("financial_payable_paid_total")),
             kjson::real(cur, "settled"), kjson::real(prev, "settled"),
             kjson::real(delta, "settled"), true);
        // The net flow always adds up amounts, even when counts are shown. Receivables add and
        // payables subtract: 500 against 300 gives 200. A series with another key doesn't enter
        // it.
        if (key == QLatin1String("receivable") || key == QLatin1String("payable")) {
            const double sign = receivable ? 1 : -1;
            net[0] += sign * kjson::real(cur, "amount");
            net[1] += sign * kjson::real(prev, "amount");
        }
        const kjson::Object buckets = finance_chart::objectAt(side, "buckets");
        const QColor color = receivable ? KTone::kGreen700 : KTone::kRed700;
        // Both lines of a side share one colour, and the last flag tells them apart: solid for the
        // current period, dashed for the previous one.
        plot.append({name + QStringLiteral(" (") + t(QStringLiteral("current")) + QLatin1Char(')'),
                     finance_chart::valuesAt(finance_chart::objectAt(buckets, "current"), metric),
                     color, false});
        plot.append({name + QStringLiteral(" (") + t(QStringLiteral("previous")) + QLatin1Char(')'),
                     finance_chart::valuesAt(finance_chart::objectAt(buckets, "previous"), metric),
                     color, true});
    }
    // With one side only, the net would just repeat that side's total, so the tile needs both.
    if (hasReceivable && hasPayable)
        tile(t(QStringLiteral("financial_dashboard_kpi_net_flow")), net[0], net[1],
             netChange(net[0], net[1]), true);
    column->addWidget(tiles);

    // These `labels` belong to the chart and caption its slots; the answer's own `labels` are the
    // words that `t()` looks up.
    if (const kjson::Array *list = kjson::arr(kjson::at(chart, "labels"))) {
        for (const kjson::Value &v : *list)
            m_captions.append(kjson::str(&v));
    }
    // The read-out needs names and values after this method has ended, so it gets copies apart
    // from the painter's.
    for (const FinancePlotSeries &s : plot)
        m_plotted.append({s.name, s.values});
    // The formatter holds `money` by value because it is called while painting, long after this
    // method has returned.
    auto *canvas = new finance_chart::Canvas(
        KFinancePainter(m_captions, plot, KTheme::font(KTheme::Type::Body),
                        [money](double v) { return fmt(v, money); }),
        this, nullptr);
    // Registered so that `setHover` can repaint it.
    m_painted.append(canvas);
    column->addWidget(canvas);

    KFlowLayout *legendFlow = nullptr;
    QWidget *legend = finance_chart::flowRow(QStringLiteral("finance-legend"), 12, legendFlow);
    for (const FinancePlotSeries &s : plot) {
        auto *entry =
            new KKitLabel((s.dashed ? QStringLiteral("┄ ") : QStringLiteral("━ ")) + s.name,
                          charts_type::kFinanceChartEntryPx, QFont::Normal, s.color, legend);
        legendFlow->addWidget(entry);
    }
    column->addWidget(legend);

    auto *readOutLabel = new KKitLabel(QString(), KTheme::spec(KTheme::Type::Label).px,
                                       QFont::DemiBold, KRole::kText, nullptr);
    readOutLabel->setObjectName(QStringLiteral("finance-readout"));
    readOutLabel->setWordWrap(true);
    m_readOut = readOutLabel;
    column->addWidget(readOutLabel);
    // The hovered slot outlives a redraw, so the new label may have words at once. The captions
    // and plotted values must be in place before this call. An empty label is hidden, so it takes
    // no room.
    const QString shown = readOut();
    readOutLabel->setText(shown);
    readOutLabel->setVisible(!shown.isEmpty());

    for (const auto &entry : series) {
        const QString key = kjson::qstr(entry.key());
        const bool receivable = key == QLatin1String("receivable");
        const QString name = t(receivable ? QStringLiteral("financial_receivables_title")
                                          : QStringLiteral("financial_payables_title"));
        // The status lists are keyed by side, as in "receivable_status".
        const QList<kjson::Object> items =
            kjson::objects(kjson::at(breakdown, key.toStdString() + "_status"));
        QList<KFinanceRing::Item> ringItems;
        double total = 0;
        // The total must be complete before the legend is written, as each line shows its share of
        // it; hence two loops over the same items.
        for (const kjson::Object &item : items) {
            const double v = kjson::real(item, "value");
            total += v;
            ringItems.append({v, kFinanceHex(kjson::str(item, "color"))});
        }
        QWidget *rows = finance_chart::column(nullptr, 6);
        rows->setObjectName(QStringLiteral("finance-status-legend"));
        for (const kjson::Object &item : items) {
            auto *line = new QWidget(rows);
            auto *h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            h->addWidget(new finance_chart::Swatch(kFinanceHex(kjson::str(item, "color")), line), 0,
                         Qt::AlignVCenter);
            const double v = kjson::real(item, "value");
            // 30 of a total of 120 gives "25.0". Without a positive total the share is "0", which
            // also avoids a division by zero.
            const QString share =
                total > 0 ? QString::number(v / total * 100, 'f', 1) : QStringLiteral("0");
            const QString valueText = kjson::str(kjson::at(item, "value"));
            auto *text = new KKitLabel(
                kjson::str(item, "label") + QStringLiteral("  ") + valueText +
                    QStringLiteral(" (") + share + QStringLiteral("%)"),
                KTheme::spec(KTheme::Type::Caption).px, QFont::Normal, KRole::kText, line);
            text->setObjectName(QStringLiteral("finance-status-item"));
            text->setWordWrap(true);
            h->addWidget(text, 1);
            rows->layout()->addWidget(line);
        }
        auto *ring = new finance_chart::Ring(KFinanceRing(ringItems), nullptr);
        m_painted.append(ring);
        KPanelParams params;
        params.title = name + sep + t(QStringLiteral("status"));
        // The ring and the legend have no parent up to here; the breakdown adopts them.
        params.child = new finance_chart::Breakdown(ring, rows, nullptr);
        auto *panel = new KPanel(std::move(params));
        panel->setObjectName(QStringLiteral("finance-status-") + key);
        column->addWidget(panel);
    }
}

// Joins the slot's caption with one "name: value" part for each line. Returns an empty text, which
// hides the label, when nothing is hovered or there are no captions.
QString FinanceChart::readOut() const
{
    if (!m_hover || m_captions.isEmpty())
        return {};
    // The hovered slot may come from an earlier answer with more slots, so it is limited to the
    // present ones: slot 20 with 12 captions reads the last, 11.
    const int slot = std::clamp(*m_hover, 0, int(m_captions.size()) - 1);
    QStringList parts;
    // A line with fewer values than captions reads as 0 in the slots it lacks.
    for (const auto &[name, values] : m_plotted)
        parts.append(name + QStringLiteral(": ") + fmt(values.value(slot, 0.0), amount()));
    return m_captions[slot] + finance_chart::kSep + parts.join(finance_chart::kSep);
}

void FinanceChart::setHover(std::optional<int> slot)
{
    // The pointer sends many moves within one slot, and this spares a repaint for each of them.
    if (slot == m_hover)
        return;
    m_hover = slot;
    if (m_readOut) {
        const QString shown = readOut();
        m_readOut->setText(shown);
        m_readOut->setVisible(!shown.isEmpty());
    }
    // The entries are guarded pointers, so one whose widget has been deleted is skipped.
    for (const QPointer<QWidget> &w : m_painted) {
        if (w)
            w->update();
    }
}

// Lets the user change one period field, then reloads. Days go to the date picker; months and
// years go to a small dialog with one or two lists. `key` is taken by value because the coroutine
// goes on after the caller's text is gone.
QCoro::Task<void> FinanceChart::choose(QString key)
{
    QPointer<FinanceChart> guard(this);
    // Points into this object, so after each wait it may be written only once `guard` has shown
    // that the chart still exists. A key that names no field ends the call here.
    QString *field = key == QLatin1String("year")       ? &m_year
                     : key == QLatin1String("current")  ? &m_current
                     : key == QLatin1String("previous") ? &m_previous
                     : key == QLatin1String("from")     ? &m_from
                     : key == QLatin1String("to")       ? &m_to
                                                        : nullptr;
    if (!field)
        co_return;
    const QString value = *field;
    if (key == QLatin1String("from") || key == QLatin1String("to")) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        KDatePickerOptions options;
        // A text that doesn't parse as a date opens the picker on the day the chart was created.
        options.initial = date.isValid() ? date : m_now.date();
        options.minimum = QDate(1900, 1, 1);
        options.maximum = QDate(2100, 1, 1);
        options.objectName = QStringLiteral("finance-date-picker");
        QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
        const std::optional<KDatePick> picked = co_await std::move(picking);
        if (!guard || !picked)
            co_return;
        *field = chart_period::ymd(picked->date);
        reload();
        co_return;
    }

    bool ok = false;
    // The field reads "YYYY-MM" or "YYYY", so "2031-07" opens at year 2031 and month 7. A year
    // that is no number falls back to the chart's own, a bad or missing month to January.
    int openYear = value.left(4).toInt(&ok);
    if (!ok)
        openYear = m_now.date().year();
    int openMonth = 1;
    if (value.size() > 5) {
        openMonth = value.mid(5).toInt(&ok);
        if (!ok)
            openMonth = 1;
    }
    const bool withMonth = key != QLatin1String("year");

    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-chooser"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(12);
    auto *heading = new KKitLabel(t(key), KTheme::spec(KTheme::Type::TitleSmall).px,
                                  QFont::DemiBold, KRole::kText, dialog);
    heading->setObjectName(QStringLiteral("finance-chooser-title"));
    layout->addWidget(heading);
    auto *pickers = new QHBoxLayout;
    auto *years = new QComboBox(dialog);
    years->setObjectName(QStringLiteral("finance-chooser-year"));
    for (int y = 2000; y <= 2100; ++y)
        years->addItem(QString::number(y), y);
    // The list starts at 2000, so the index is the year minus 2000. The limits keep the index
    // inside the list: 1995 selects 2000.
    years->setCurrentIndex(std::clamp(openYear, 2000, 2100) - 2000);
    pickers->addWidget(years, 1);
    QComboBox *months = nullptr;
    if (withMonth) {
        months = new QComboBox(dialog);
        months->setObjectName(QStringLiteral("finance-chooser-month"));
        for (int m = 1; m <= 12; ++m)
            months->addItem(QString::number(m), m);
        months->setCurrentIndex(std::clamp(openMonth, 1, 12) - 1);
        pickers->addWidget(months, 1);
    }
    layout->addLayout(pickers);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(t(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QStringLiteral("finance-chooser-cancel"));
    auto *apply = new QPushButton(t(QStringLiteral("apply")), dialog);
    apply->setObjectName(QStringLiteral("finance-chooser-apply"));
    apply->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    // Closing without a value makes the waiting call below return without touching the field or
    // loading.
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    // Writes the month with two digits, so the result has the "YYYY-MM" form that the query sends
    // and that this method splits again next time. `months` is null when a year is chosen, and the
    // text is then the year alone.
    connect(apply, &QPushButton::clicked, dialog, [dialog, years, months] {
        QString chosen = QString::number(years->currentData().toInt());
        if (months)
            chosen += QLatin1Char('-') + chart_period::pad(months->currentData().toInt());
        KOverlayHost::close(dialog, QVariant(chosen));
    });
    KOverlayOptions options;
    options.maxWidth = 360;
    options.objectName = QStringLiteral("finance-chooser-dialog");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, options);
    // The chart may be destroyed while the dialog is open, so `guard` is tested before `field` is
    // written.
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!guard || !result)
        co_return;
    *field = result->toString();
    reload();
}

// Fetches the PDF for the present choices and opens its preview. `m_printing` stays set until the
// preview's task has ended, which keeps the button disabled and stops a second run. Both failure
// branches go on to the reset at the end, so the button works again after an error.
QCoro::Task<void> FinanceChart::print()
{
    if (m_printing)
        co_return;
    QPointer<FinanceChart> guard(this);
    m_printing = true;
    updateHeader();
    // The same query as the chart's, with the operation and the metric added, so the PDF covers
    // the periods and scope now selected.
    kjson::Object q = query();
    q["op"] = "pdf";
    q["metric"] = kjson::jstr(m_metric);
    const QString url =
        KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/finance_chart_page.php");
    const QString title = m_title;
    try {
        QCoro::Task<QByteArray> fetching =
            KApi::instance().getBytes(url, std::move(q), finance_chart::kPdfTimeout);
        const QByteArray pdf = co_await std::move(fetching);
        if (!guard)
            co_return;
        // A successful answer may still hold something other than a PDF. Throwing here sends that
        // case through the handler below, so it is shown like any other failure.
        if (!KPdfPreviewPage::isPdf(pdf))
            throw KApiError(S::t(QStringLiteral("md_pdf_failed")), 0, {});
        QCoro::Task<void> previewing =
            KPdfPreviewPage::open(this, pdf, finance_chart::kPdfName, title);
        co_await std::move(previewing);
    } catch (const KApiError &error) {
        if (guard)
            KSnackBar::show(this, kFailureText(error), KSnackTone::Failure);
    } catch (...) {
        if (guard)
            KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
    }
    // Once the chart is gone its members can't be touched, and there is no button left to enable.
    if (!guard)
        co_return;
    m_printing = false;
    updateHeader();
}

// Wraps the chart in a titled page and turns its close request into a step back.
QWidget *financeChartPage(const QString &title)
{
    auto *view = new FinanceChart(title);
    auto *page = new KTitledPage(title, view);
    QObject::connect(view, &FinanceChart::closeRequested, page, [page] {
        KNavigator *navigator = KNavigator::of(page);
        // Pops only while this page is on top; otherwise the request would close whatever page
        // lies above it. Without a navigator nothing happens.
        if (navigator && navigator->top() == page)
            navigator->pop();
    });
    return page;
}
