/*
 * Draws a comparison of two periods for one chart key: key-figure cards, period and metric
 * controls, a main chart and an optional breakdown. The period fields are the shared state. A
 * control changes them and calls reload(), which redraws at once with a busy mark and starts the
 * load cycle; load() then sends query(), stores the answer in m_chart and redraws. Switching the
 * metric needs no request, because one answer carries both measures. redraw() builds the whole
 * body anew from the members, so the widgets in it hold no state that has to survive, apart from
 * the scroll position, which is read first and handed on.
 */
#include "screens/charts/generic_chart_view.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "screens/charts/chart_period.h"
#include "screens/charts/charts.h"
#include "screens/charts/charts_type.h"
#include "screens/charts/model/endpoints.h"
#include "ui/charts/comparison_chart_painter.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace generic_chart {

using chart_period::pad;
using chart_period::ymd;

QString ym(const QDate &d)
{
    return chart_period::month(d);
}

// Day 1 exists in every month, so stepping months from here never has to shorten the day: one
// month back from 2024-01-01 is 2023-12-01.
QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

/// One key figure: its title (two lines at most), the value in large figures and, for the
/// current period, the change, in the theme's type at the text scale of the moment.
KKpiStack figureStack(const QString &title, const QString &value,
                      const std::optional<GenericChartView::Delta> &delta)
{
    // The fonts are fetched on each call rather than kept, because followTextScale in figureCard
    // builds the stack again for a new text scale and the height below depends on them.
    const QFont titleFont = KTheme::font(KTheme::Type::Caption);
    const QFont valueFont = KTheme::font(KTheme::Type::Headline);
    const QFont deltaFont = KTheme::font(KTheme::Type::NavLabel);
    KKpiStack stack;
    stack.ground = KRole::kSurface;
    stack.line = KRole::kDivider;
    stack.radius = 12;
    stack.pad = 12;
    stack.top = 12;
    KKpiLine head{title, titleFont, KRole::kTextMuted};
    head.maxLines = 2;
    head.breakAtSpaces = true;
    head.keepLines = 2;
    head.gapBelow = 4;
    KKpiLine figure{value, valueFont, KRole::kText};
    figure.figures = true;
    figure.gapBelow = 2;
    stack.lines = {head, figure};
    // A card of the previous period passes no change and gets two lines instead of three, at the
    // same height.
    if (delta) {
        KKpiLine change{delta->text, deltaFont, delta->color};
        change.whole = true;
        stack.lines.append(change);
    }
    // As high as a card with a change, so the cards of a row stand alike.
    stack.size = {200, 12 + QFontMetrics(titleFont).height() * 2 + 4 +
                           QFontMetrics(valueFont).height() + 2 + QFontMetrics(deltaFont).height() +
                           12};
    stack.accessibleName =
        title + QLatin1Char(' ') + value + (delta ? QLatin1Char(' ') + delta->text : QString());
    return stack;
}

KKpiTile *figureCard(const QString &title, const QString &value,
                     const std::optional<GenericChartView::Delta> &delta, QWidget *parent)
{
    auto *card = new KKpiTile(figureStack(title, value, delta), parent);
    // The callback runs long after this function has returned, so it holds its own copies of the
    // title, value and change. It builds a whole new stack, since both the fonts and the height
    // follow the scale.
    KKitStyle::followTextScale(
        card, [card, title, value, delta] { card->setStack(figureStack(title, value, delta)); });
    return card;
}

/// The key-figure cards, side by side: 200 wide from a 600-px list, else two to a row.
class CardGrid final : public KPlacingWidget {
public:
    using KPlacingWidget::KPlacingWidget;
    void add(QWidget *card)
    {
        card->setParent(this);
        m_cards.append(card);
    }
    // The height belongs to a width of 600, the narrowest list with 200-wide cards. There the
    // third card would end at 420 + 200 = 620, so the hint is for two cards to a row.
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

private:
    // Runs one walk for measuring and for placing: with apply false it only adds up the height,
    // with apply true it also moves the cards. Sharing the walk keeps the reported height and the
    // real layout the same. Without cards the result is 0.
    int place(int width, bool apply) const override
    {
        // Below a width of 12 the half-width formula gives 0 or less, so the width is held at 1 at
        // least.
        const int w = std::max(1, GenericChartView::cardWidth(width));
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget *card : m_cards) {
            const int h = card->sizeHint().height();
            // x already includes the 10 gap after the last card. At width 400 a card is 195 wide:
            // the first stands at 0, the second at 205, and the third would end at 410 + 195 =
            // 605, so it wraps. The test x > 0 keeps the first card of a row in place even if it
            // is too wide, which would otherwise leave an empty row above it.
            if (x > 0 && x + w > width) {
                x = 0;
                y += rowHeight + 10;
                rowHeight = 0;
            }
            if (apply)
                card->setGeometry(x, y, w, h);
            x += w + 10;
            // Cards of a row may differ in height; the tallest decides where the next row starts.
            rowHeight = std::max(rowHeight, h);
        }
        return y + rowHeight;
    }
    QList<QWidget *> m_cards;
};

/// A period field: its label, two spaces, the value in bold and a calendar icon.
class FieldButton final : public KTappable {
public:
    FieldButton(QString label, QString value, QWidget *parent)
        : KTappable(parent), m_label(std::move(label)), m_value(std::move(value))
    {
        setAccessibleName(m_label + QStringLiteral("  ") + m_value);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(KTheme::font(KTheme::Type::Body));
        QFont bold = KTheme::font(KTheme::Type::BodyStrong);
        // Adds up what paintEvent lays out from left to right: 12 of padding, the label with its
        // two spaces, the bold value, 8, the 18-wide icon and 12 of padding. The two have to
        // change together, or the icon is cut off or stands away from the edge.
        return {12 + fm.horizontalAdvance(m_label + QStringLiteral("  ")) +
                    QFontMetrics(bold).horizontalAdvance(m_value) + 8 + 18 + 12,
                std::max(36, fm.height() + 16)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The border doubles as the focus mark, turning to the primary colour while the button has
        // the keyboard focus.
        kPaintBox(p, rect(), KRole::kSurface, hasFocus() ? KTheme::kPrimary : KRole::kDivider, 8);
        int x = 12;
        const QFont plain = KTheme::font(KTheme::Type::Body);
        const QFont bold = KTheme::font(KTheme::Type::BodyStrong);
        const QString label = m_label + QStringLiteral("  ");
        p.setFont(plain);
        p.setPen(KRole::kTextMuted);
        p.drawText(QRect(x, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        // The value starts where the label ends, so the label is measured in the plain font and
        // the value in the bold one, just as each is drawn.
        x += QFontMetrics(plain).horizontalAdvance(label);
        p.setFont(bold);
        p.setPen(KRole::kText);
        p.drawText(QRect(x, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_value);
        x += QFontMetrics(bold).horizontalAdvance(m_value) + 8;
        p.drawPixmap(x, (height() - 18) / 2,
                     KIcons::pixmap(QStringLiteral("calendar_month"), 18, KTheme::kPrimary,
                                    devicePixelRatioF()));
    }

private:
    QString m_label;
    QString m_value;
};

/// A quick-range chip: a 16-pixel icon, 6 and the text in the label type, padding 10 and 12,
/// at least 30 high, outlined; highlighted (the period is that range) in the primary colour on
/// it at 12 %.
KChipStyle quickChip(bool highlighted)
{
    QColor fill = KTheme::kPrimary;
    fill.setAlphaF(highlighted ? 0.12f : 0.0f);
    KChipStyle style =
        kChip.withFont(charts_type::kGenericChartViewLegendChipPx, QFont::Medium)
            .withPadding(QMargins(10, 6, 12, 6))
            .withMinHeight(30)
            .withIcon(16, 6)
            .withSlack(0)
            .withBorder()
            .withInset(true)
            .withTextOverPadding()
            .withTone(highlighted ? KToneColors{KTheme::kPrimary, fill, KTheme::kPrimary}
                                  : KToneColors{KRole::kText, KRole::kSurface, KRole::kDivider});
    // The text is the only name of the range on the chip, so it is not shortened; the flow layout
    // around the chips wraps them instead.
    style.elide = Qt::ElideNone;
    return style;
}

/// The legend of a chart box: a swatch and a text for each period.
class Legend final : public QWidget {
public:
    Legend(QString current, QString previous, QWidget *parent)
        : QWidget(parent), m_current(std::move(current)), m_previous(std::move(previous))
    {
        setAccessibleName(m_current + QStringLiteral(", ") + m_previous);
    }
    [[nodiscard]] QStringList texts() const { return {m_current, m_previous}; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(KTheme::font(KTheme::Type::Caption));
        // Both entries with a gap of 16 between them. paintEvent uses this same width to centre
        // the pair.
        return {entryWidth(fm, m_current) + 16 + entryWidth(fm, m_previous), fm.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(KTheme::font(KTheme::Type::Caption));
        const QFontMetrics fm(p.font());
        int x = (width() - sizeHint().width()) / 2;
        // If the widget is narrower than its hint, the centred start would be negative and cut off
        // the first swatch; then the legend starts at the left edge.
        x = std::max(0, x);
        // entry() returns the right end of what it drew, so the second entry follows after the gap
        // of 16.
        x = entry(p, x, m_current, KComparisonChartPainter::currentColor(), false, fm) + 16;
        entry(p, x, m_previous, KComparisonChartPainter::previousColor(), true, fm);
    }

private:
    static int entryWidth(const QFontMetrics &fm, const QString &text)
    {
        // 22 for the swatch and 6 of space, then the text. entry() draws the text at x + 28, which
        // is the same sum.
        return 22 + 6 + fm.horizontalAdvance(text);
    }
    int entry(QPainter &p, int x, const QString &text, const QColor &color, bool dashed,
              const QFontMetrics &fm) const
    {
        QColor fill = color;
        // The flag chooses only the strength of the fill, 35 % for the previous period and 80 %
        // for the current one; the outline is drawn in the full colour for both.
        fill.setAlphaF(dashed ? 0.35f : 0.8f);
        p.setPen(QPen(color, 1.5));
        p.setBrush(fill);
        // The outline is 1.5 thick and centred on the edge of the rectangle. Moving it in by 0.75
        // and taking 1.5 off the width keeps the painted swatch within its 22 pixels.
        p.drawRect(QRectF(x + 0.75, (height() - 10) / 2.0, 22 - 1.5, 10));
        p.setPen(KRole::kText);
        p.drawText(QRect(x + 28, 0, fm.horizontalAdvance(text) + 2, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return x + entryWidth(fm, text);
    }
    QString m_current;
    QString m_previous;
};

/// The chart of a chart box, the full width and 260 high.
class ChartCanvas final : public QWidget {
public:
    ChartCanvas(KComparisonChartPainter painter, QWidget *parent)
        : QWidget(parent), m_painter(std::move(painter))
    {
        // Only the width follows the box. The painter gets the real size at each paint, so a
        // resize needs no new canvas.
        setFixedHeight(260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] const KComparisonChartPainter &painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_painter.paint(p, size());
    }

private:
    KComparisonChartPainter m_painter;
};

QLabel *centredText(const QString &text, QWidget *parent)
{
    QLabel *label = kPlainLabel(text, parent);
    label->setObjectName(QStringLiteral("chart-message"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    KTheme::setRole(label, KTheme::Type::Body);
    return label;
}

/// A framed block of the content.
QWidget *framed(QWidget *parent, const QString &objectName, QVBoxLayout *&column)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(false);
    // The selector names the object because QLabel is itself a QFrame: a plain QFrame rule would
    // also give each label inside the block a border and round corners. The colours are written
    // into the text here, so a later theme change shows only once the block is built again.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                        "border-radius: 12px; }")
                             .arg(objectName, KRole::kSurface.name(), KRole::kDivider.name()));
    // Handed back through the reference, so the caller fills the block; the layout itself belongs
    // to the frame.
    column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    return frame;
}

} // namespace generic_chart

using namespace generic_chart;

void GenericChartView::setClock(Clock fn)
{
    // The clock is kept in chart_period and not in a view, so setting it affects whatever reads
    // the time through chart_period::now().
    chart_period::setClock(std::move(fn));
}

QDateTime GenericChartView::now()
{
    return chart_period::now();
}

GenericChartView::GenericChartView(QString key, QString title, bool header, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_title(std::move(title)), m_now(now())
{
    setObjectName(QStringLiteral("generic-chart"));
    // Each mode gets a starting period here, so switching the mode later always has something to
    // send. In January 2024 the months are 2024-01 and 2023-12. The range starts as today up to
    // tomorrow, because its end is the day after the last one.
    const QDate today = m_now.date();
    m_current = ym(today);
    m_previous = ym(firstOfMonth(today).addMonths(-1));
    m_year = QString::number(today.year());
    m_from = ymd(today);
    m_to = ymd(today.addDays(1));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Without a header m_headerClose is left alone, and redraw() checks it before setting the
    // button's texts.
    if (header) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("chart-header"));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(16, 12, 8, 12);
        row->setSpacing(10);
        auto *icon = new QLabel(bar);
        icon->setPixmap(
            KIcons::pixmap(QStringLiteral("bar_chart"), 22, KTheme::kPrimary, devicePixelRatioF()));
        row->addWidget(icon);
        QLabel *titleLabel = kPlainLabel(m_title, bar);
        titleLabel->setObjectName(QStringLiteral("chart-title"));
        KTheme::setRole(titleLabel, KTheme::Type::TitleSmall);
        row->addWidget(titleLabel, 1);
        QToolButton *close =
            chart_period::barButton(bar, QStringLiteral("chart-close"), QStringLiteral("close"));
        // The view does not close itself; it only emits the signal and leaves the closing to its
        // host.
        connect(close, &QToolButton::clicked, this, &GenericChartView::closeRequested);
        row->addWidget(close);
        m_headerClose = close;
        chart_period::addHeaderBar(m_layout, bar, this);
    }

    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return load(ticket); });
    m_cycle->setHostShowsFailure(true);
    m_cycle->setReloadFailure(KReloadFailure::Silent);
    // Only the failure is handled here, because a successful load() has already stored the chart
    // and redrawn.
    connect(m_cycle, &KLoadCycle::finished, this, [this](bool ok) {
        if (!ok)
            loadFailed();
    });
    // Has to come last: reload() draws into m_layout, uses m_cycle, and its request is made from
    // the period fields set above.
    reload();
}

GenericChartView::~GenericChartView() = default;

QSize GenericChartView::sizeHint() const
{
    return {980, 860};
}

// The texts come with the chart answer. Until the first one has arrived there is nothing to look
// up, and the key itself is returned.
QString GenericChartView::t(const QString &key) const
{
    if (m_chart)
        return m_chart->t(key);
    return key;
}

// Empty before the first answer; fmt() then leaves out the currency and writes the bare number.
QString GenericChartView::currency() const
{
    return m_chart ? m_chart->currency : QString();
}

// Sends only the period fields of the current mode. The fields of the other modes keep their
// values in the members, so going back to a mode finds the period last chosen there. A mode other
// than month and year is sent as a range.
kjson::Object GenericChartView::query() const
{
    kjson::Object q;
    q["key"] = kjson::jstr(m_key);
    q["mode"] = kjson::jstr(m_mode);
    if (m_mode == QLatin1String("month")) {
        q["current"] = kjson::jstr(m_current);
        q["previous"] = kjson::jstr(m_previous);
    } else if (m_mode == QLatin1String("year")) {
        q["year"] = kjson::jstr(m_year);
    } else {
        q["from"] = kjson::jstr(m_from);
        q["to"] = kjson::jstr(m_to);
    }
    return q;
}

void GenericChartView::reload()
{
    // The flag is set and the old error cleared before the redraw, so the busy mark appears at
    // once: the spinner if there is no chart yet, otherwise the old chart with a progress bar
    // above it.
    m_loading = true;
    m_error.clear();
    redraw();
    m_cycle->reload();
}

// Runs under m_cycle. An exception from the request is not caught here; it reaches the view as a
// failed cycle, and loadFailed() turns it into text.
QCoro::Task<void> GenericChartView::load(KLoadTicket ticket)
{
    // The request is built from the members before the first wait, so changes made while it is
    // under way do not mix into it.
    const kjson::Object q = query();
    const QString url = area::charts::endpoints::kGenericChartPage.url();
    kjson::Object answer = co_await KApi::instance().get(url, q);
    // Checked straight after the wait and before any member is touched. A ticket that is no longer
    // valid means that this answer must not replace what the view holds now.
    if (!ticket)
        co_return;
    m_chart = GenericChartPage::fromJson(answer);
    const bool hasAmount = m_chart->hasAmount;
    // The first answer picks the measure: amount if the chart has amounts, otherwise count. On
    // later answers m_metric is already set, so the user's choice stays.
    if (m_metric.isEmpty())
        m_metric = hasAmount ? QStringLiteral("amount") : QStringLiteral("count");
    // A chart without amounts has no amount segment, so a choice of amount would name a segment
    // that metricSegments() does not offer. After this the choice remains count, even if a later
    // answer has amounts again.
    if (!hasAmount)
        m_metric = QStringLiteral("count");
    m_loading = false;
    redraw();
}

void GenericChartView::loadFailed()
{
    const std::exception_ptr failure = m_cycle->failure();
    QString text;
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. Only a KApiError
        // supplies its own text; any other exception leaves the text empty and falls through to
        // the general message below.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const KApiError &error) {
        text = kFailureText(error);
    } catch (...) {
    }
    // Never left empty here without a chart, which buildBody() relies on: t() then returns the key
    // itself. With a chart on screen the text is stored but not shown, and the old chart stays.
    m_error = text.isEmpty() ? t(QStringLiteral("load_fail")) : text;
    m_loading = false;
    redraw();
}

void GenericChartView::setMode(const QString &mode)
{
    // Choosing the mode already set sends no request.
    if (mode == m_mode)
        return;
    m_mode = mode;
    reload();
}

// Sets the mode and only the fields that mode uses, then loads. There is no early return for the
// range already shown, so pressing a highlighted chip loads it again. An unknown key changes
// nothing but still reloads. The dates have to match those in quickActive(), or the chip just
// pressed is not highlighted.
void GenericChartView::quick(const QString &key)
{
    // Asks the clock anew instead of using m_now, which stays at the time the view was built; a
    // view left open past midnight still gets the right day.
    const QDate today = now().date();
    const QDate month = firstOfMonth(today);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. A Wednesday goes back 3 - 1 = 2 days and
    // a Sunday 6, so the week begins on Monday.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    if (key == QLatin1String("today")) {
        m_mode = QStringLiteral("range");
        m_from = ymd(today);
        // The end of a range is the day after its last day: today ends tomorrow, yesterday ends
        // today, and a week ends on the next Monday.
        m_to = ymd(today.addDays(1));
    } else if (key == QLatin1String("yesterday")) {
        m_mode = QStringLiteral("range");
        m_from = ymd(today.addDays(-1));
        m_to = ymd(today);
    } else if (key == QLatin1String("this_week")) {
        m_mode = QStringLiteral("range");
        m_from = ymd(monday);
        m_to = ymd(monday.addDays(7));
    } else if (key == QLatin1String("this_month")) {
        m_mode = QStringLiteral("month");
        m_current = ym(month);
        m_previous = ym(month.addMonths(-1));
    } else if (key == QLatin1String("last_month")) {
        m_mode = QStringLiteral("month");
        m_current = ym(month.addMonths(-1));
        m_previous = ym(month.addMonths(-2));
    } else if (key == QLatin1String("this_year")) {
        m_mode = QStringLiteral("year");
        m_year = QString::number(today.year());
    }
    reload();
}

// Works out the highlighted chip from the period itself instead of remembering the last press, so
// a period picked by hand that equals a quick range lights its chip too. An empty result means
// that no chip matches.
QString GenericChartView::quickActive() const
{
    const QDate today = now().date();
    const QDate month = firstOfMonth(today);
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    const bool range = m_mode == QLatin1String("range");
    const bool monthMode = m_mode == QLatin1String("month");
    if (range && m_from == ymd(today) && m_to == ymd(today.addDays(1)))
        return QStringLiteral("today");
    if (range && m_from == ymd(today.addDays(-1)) && m_to == ymd(today))
        return QStringLiteral("yesterday");
    if (range && m_from == ymd(monday) && m_to == ymd(monday.addDays(7)))
        return QStringLiteral("this_week");
    // The comparison month is not looked at: this month set against any other month still counts
    // as this month.
    if (monthMode && m_current == ym(month))
        return QStringLiteral("this_month");
    if (monthMode && m_current == ym(month.addMonths(-1)))
        return QStringLiteral("last_month");
    if (m_mode == QLatin1String("year") && m_year == QString::number(today.year()))
        return QStringLiteral("this_year");
    return {};
}

// Writes a whole number with commas between the thousands, and the currency in front if money is
// set and a currency is known. NaN and infinity are written as 0.
QString GenericChartView::fmt(double value, bool money, const QString &currency)
{
    if (!std::isfinite(value))
        value = 0;
    const double rounded = std::round(value); // halves away from zero
    // The sign is taken off first, so the grouping below counts digits only. -0.4 rounds to minus
    // zero, which is not below 0, and is therefore written as 0 without a sign.
    QString digits = QString::number(std::abs(rounded), 'f', 0);
    // Goes from the right so that the earlier positions stay valid after each insert: 1234567 gets
    // a comma at 4, then one at 1, and becomes 1,234,567. Stopping at 0 keeps 123 from becoming
    // ,123.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    if (rounded < 0)
        digits.prepend(QLatin1Char('-'));
    if (money && !currency.isEmpty())
        return currency + QLatin1Char(' ') + digits;
    return digits;
}

GenericChartView::Delta GenericChartView::delta(double d)
{
    if (!std::isfinite(d))
        d = 0;
    // The arrow shows the direction, so the number has no sign. The commas of fmt() are taken out
    // again: 1234.6 becomes 1235%.
    const QString magnitude = fmt(std::abs(d)).remove(QLatin1Char(',')) + QLatin1Char('%');
    // Changes from -0.5 to 0.5, both included, count as level. 12.4 gives ▲ 12%, -0.6 gives ▼ 1%
    // and 0.2 gives → 0%.
    if (d > 0.5)
        return {QStringLiteral("▲ ") + magnitude, KTone::kGreen600};
    if (d < -0.5)
        return {QStringLiteral("▼ ") + magnitude, KTone::kRed600};
    return {QStringLiteral("→ ") + magnitude, KTone::kSlate500};
}

int GenericChartView::cardWidth(int listWidth)
{
    // Below 600 two cards and the gap of 10 share the width: at 599 each is (599 - 10) / 2 = 294,
    // and 294 + 10 + 294 = 598 fits.
    return listWidth >= 600 ? 200 : (listWidth - 10) / 2;
}

QStringList GenericChartView::monthCaptions(int count, const QString &lang)
{
    static const QStringList pt{"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    static const QStringList es{"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    static const QStringList en{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList out;
    // At most twelve captions, however many are asked for, which also keeps i - 1 inside the
    // lists. A count of 0 gives an empty list. An empty or unknown language falls through to
    // English; vi with a count of 3 gives T1, T2, T3.
    for (int i = 1; i <= std::min(count, 12); ++i) {
        if (lang == QLatin1String("jp") || lang == QLatin1String("ja") ||
            lang == QLatin1String("zh"))
            out.append(QString::number(i) + QStringLiteral("月"));
        else if (lang == QLatin1String("vi"))
            out.append(QStringLiteral("T") + QString::number(i));
        else if (lang == QLatin1String("pt"))
            out.append(pt[i - 1]);
        else if (lang == QLatin1String("es"))
            out.append(es[i - 1]);
        else
            out.append(en[i - 1]);
    }
    return out;
}

void GenericChartView::redraw()
{
    // Set again on each redraw because the text of the button comes with the chart answer and is
    // only the bare key before that.
    if (m_headerClose) {
        const QString close = t(QStringLiteral("close"));
        m_headerClose->setAccessibleName(close);
        // Rich text around the escaped words, so the server's text shows as it is.
        m_headerClose->setToolTip(
            QStringLiteral("<p style='white-space:pre'>%1</p>").arg(close.toHtmlEscaped()));
    }
    // Read before buildBody(), which sets m_scroll to null and may create a new area. -1 stands
    // for no earlier position.
    int scrolled = -1;
    if (m_scroll && m_body)
        scrolled = m_scroll->verticalScrollBar()->value();
    QWidget *body = buildBody();
    chart_period::swapBody(m_layout, m_body, body, m_scroll, scrolled);
}

QWidget *GenericChartView::buildBody()
{
    // Cleared first because the busy and message bodies have no scroll area; the old pointer would
    // otherwise go on to swapBody() and to the next redraw().
    m_scroll = nullptr;
    if (m_loading && !m_chart) {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("chart-busy"));
        auto *column = new QVBoxLayout(holder);
        auto *spinner = new KLoading(holder);
        spinner->setObjectName(QStringLiteral("chart-spinner"));
        column->addStretch(1);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch(1);
        return holder;
    }
    if (!m_error.isEmpty() && !m_chart)
        return centredText(m_error, this);
    // From here on m_chart is set. Without a chart the view is either loading or holds an error
    // text, and both cases have returned above.
    if (m_chart->empty)
        return centredText(t(QStringLiteral("no_data")), this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chart-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(buildContent());
    return m_scroll;
}

QWidget *GenericChartView::buildContent()
{
    const GenericChartPage &chart = *m_chart;
    // Made without a parent, since setWidget() in buildBody() makes the scroll area its owner.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("chart-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    if (m_loading) {
        KLoading *bar = KLoading::bar(content);
        bar->setObjectName(QStringLiteral("chart-progress"));
        column->addWidget(bar);
    }
    column->addWidget(cards(chart));
    column->addWidget(periodCard());
    column->addWidget(metricSegments(chart));
    column->addWidget(dailyChart(chart));
    // breakdownChart() returns null when the answer has no rows, and the box is then left out.
    if (QWidget *breakdown = breakdownChart(chart))
        column->addWidget(breakdown);
    column->addStretch(1);
    return content;
}

QWidget *GenericChartView::cards(const GenericChartPage &chart)
{
    const QString &cur = chart.currentLabel;
    const QString &prev = chart.previousLabel;
    const ChartFigures &current = chart.currentTotals;
    const ChartFigures &previous = chart.previousTotals;
    const ChartFigures &deltas = chart.deltaPct;
    const QString &currencyText = chart.currency;
    const QString sep = QStringLiteral(" · ");

    auto *grid = new CardGrid;
    grid->setObjectName(QStringLiteral("chart-cards"));
    // Names the card before putting it into the grid. The order of the calls is the order on
    // screen, so each current figure comes just before its previous one.
    const auto add = [grid](const QString &name, KKpiTile *card) {
        card->setObjectName(name);
        grid->add(card);
    };
    add(QStringLiteral("chart-card-1"), figureCard(cur + sep + t(QStringLiteral("records")),
                                                   fmt(current.count), delta(deltas.count), grid));
    add(QStringLiteral("chart-card-2"), figureCard(prev + sep + t(QStringLiteral("records")),
                                                   fmt(previous.count), std::nullopt, grid));
    // Amount cards appear only if the answer has amounts; otherwise the grid holds the two count
    // cards.
    if (chart.hasAmount) {
        add(QStringLiteral("chart-card-3"),
            figureCard(cur + sep + t(QStringLiteral("value")),
                       fmt(current.amount, true, currencyText), delta(deltas.amount), grid));
        add(QStringLiteral("chart-card-4"),
            figureCard(prev + sep + t(QStringLiteral("value")),
                       fmt(previous.amount, true, currencyText), std::nullopt, grid));
    }
    return grid;
}

QWidget *GenericChartView::periodCard()
{
    QVBoxLayout *column = nullptr;
    QWidget *card = framed(nullptr, QStringLiteral("chart-period"), column);

    // The segments offer only month and year. In range mode an empty key is passed, so neither of
    // them is named as selected.
    const QString selected = m_mode == QLatin1String("range") ? QString() : m_mode;
    auto *modes = new KSegmented({{QStringLiteral("month"), t(QStringLiteral("monthly"))},
                                  {QStringLiteral("year"), t(QStringLiteral("annual"))}},
                                 selected, card);
    modes->setObjectName(QStringLiteral("chart-modes"));
    connect(modes, &KSegmented::changed, this, [this](const QString &value) {
        if (value != m_mode)
            setMode(value);
    });
    column->addWidget(modes);

    // The fields wrap on a narrow window.
    auto *fields = new QWidget(card);
    auto *row = new KFlowLayout(fields, 8, 8);
    // Captures by reference, which holds because it is only called while this function runs. onTap
    // is a copy, since it lives on in the connection.
    const auto field = [&](const QString &name, const QString &label, const QString &value,
                           auto onTap) {
        auto *button = new FieldButton(label, value, fields);
        button->setObjectName(name);
        connect(button, &QAbstractButton::clicked, this, onTap);
        row->addWidget(button);
    };
    if (m_mode == QLatin1String("month")) {
        field(QStringLiteral("chart-field-current"), t(QStringLiteral("current_month")), m_current,
              [this] { kDetach(pickMonth(true), QStringLiteral("choosing a month")); });
        field(QStringLiteral("chart-field-previous"), t(QStringLiteral("compare_with")), m_previous,
              [this] { kDetach(pickMonth(false), QStringLiteral("choosing a month")); });
    } else if (m_mode == QLatin1String("year")) {
        auto *years = new QComboBox(fields);
        years->setObjectName(QStringLiteral("chart-year"));
        // The list offers the year in which the view was built and the five before it, for example
        // 2024 down to 2019.
        const int base = m_now.date().year();
        for (int y = base; y >= base - 5; --y) {
            years->addItem(t(QStringLiteral("year")) + QLatin1Char(' ') + QString::number(y),
                           QString::number(y));
            if (QString::number(y) == m_year)
                years->setCurrentIndex(years->count() - 1);
        }
        // A combo box selects its first item by itself as it is filled. For a year outside the
        // list that would show a wrong year as chosen, so the selection is taken away.
        if (years->findData(m_year) < 0)
            years->setCurrentIndex(-1);
        // activated comes only from a choice by the user, so setting the index above while the
        // list is built does not start a load.
        connect(years, &QComboBox::activated, this, [this, years](int index) {
            const QString chosen = years->itemData(index).toString();
            if (chosen == m_year)
                return;
            m_year = chosen;
            reload();
        });
        row->addWidget(years);
        // The comparison year is only shown here and is not sent; query() passes just m_year. 2024
        // is shown as compared to 2023. If the text is not a number, the year of m_now takes its
        // place.
        bool ok = false;
        int y = m_year.toInt(&ok);
        if (!ok)
            y = m_now.date().year();
        QLabel *compared = kPlainLabel(
            t(QStringLiteral("compared_to")) + QLatin1Char(' ') + QString::number(y - 1), fields);
        compared->setObjectName(QStringLiteral("chart-compared"));
        row->addWidget(compared);
    } else {
        // Changes the shown text only, 2024-03-05 to 2024/03/05. It works on a copy, because the
        // members have to keep the dashes that pickDate() parses.
        const auto slashed = [](QString v) {
            return v.replace(QLatin1Char('-'), QLatin1Char('/'));
        };
        field(QStringLiteral("chart-field-current"), t(QStringLiteral("current_month")),
              slashed(m_from),
              [this] { kDetach(pickDate(true), QStringLiteral("choosing a date")); });
        field(QStringLiteral("chart-field-previous"), t(QStringLiteral("compare_with")),
              slashed(m_to),
              [this] { kDetach(pickDate(false), QStringLiteral("choosing a date")); });
    }
    column->addWidget(fields);

    auto *quickRow = new QWidget(card);
    auto *flow = new QHBoxLayout(quickRow);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(6);
    auto *bolt = new QLabel(quickRow);
    bolt->setPixmap(
        KIcons::pixmap(QStringLiteral("bolt"), 16, KTone::kAmber600, devicePixelRatioF()));
    flow->addWidget(bolt);
    QLabel *quickTitle = kPlainLabel(t(QStringLiteral("quick")), quickRow);
    quickTitle->setObjectName(QStringLiteral("chart-quick-title"));
    KTheme::setRole(quickTitle, KTheme::Type::Label);
    flow->addWidget(quickTitle);
    flow->addStretch(1);
    const QString active = quickActive();
    // The first entry of each pair is the key for quick(), for quickActive() and for the text in
    // t(); the second is the icon name. A new range needs a branch in both methods as well.
    static const std::array<std::pair<const char *, const char *>, 6> kQuick{{
        {"today", "today"},
        {"yesterday", "history"},
        {"this_week", "date_range"},
        {"this_month", "calendar_month"},
        {"last_month", "event_repeat"},
        {"this_year", "calendar_today"},
    }};
    auto *chips = new QWidget(quickRow);
    auto *chipRow = new KFlowLayout(chips, 6, 6);
    for (const auto &[key, icon] : kQuick) {
        const QString k = QString::fromLatin1(key);
        // At most one chip is highlighted, because quickActive() returns a single key; an empty
        // key matches none.
        const bool highlighted = k == active;
        auto *chip = new KChipButton(t(k), quickChip(highlighted), chips);
        chip->setChipIcon(QIcon(KIcons::pixmap(QString::fromLatin1(icon), 16,
                                               highlighted ? KTheme::kPrimary : KRole::kText,
                                               chip->devicePixelRatioF())));
        chip->setCheckable(true);
        chip->setChecked(highlighted);
        chip->setObjectName(QStringLiteral("chart-quick-") + k);
        // Holds its own copy of the key, as k ends with each turn of the loop.
        connect(chip, &QAbstractButton::clicked, this, [this, k] { quick(k); });
        chipRow->addWidget(chip);
    }
    auto *quickColumn = new QVBoxLayout;
    quickColumn->setSpacing(6);
    quickColumn->addWidget(quickRow);
    quickColumn->addWidget(chips);
    column->addLayout(quickColumn);
    return card;
}

// Offers the count, and the amount only if the answer has one. load() falls back to count in the
// same case, so m_metric always names a segment that exists.
QWidget *GenericChartView::metricSegments(const GenericChartPage &chart)
{
    QList<KSegmented::Segment> segments{{QStringLiteral("count"), t(QStringLiteral("quantity"))}};
    if (chart.hasAmount)
        segments.append({QStringLiteral("amount"), t(QStringLiteral("value"))});
    auto *metric = new KSegmented(segments, m_metric);
    metric->setObjectName(QStringLiteral("chart-metric"));
    connect(metric, &KSegmented::changed, this, [this](const QString &value) {
        // The chosen segment does nothing; the other one only redraws.
        if (value == m_metric)
            return;
        m_metric = value;
        redraw();
    });
    return metric;
}

// Puts a heading, a legend and the canvas into one framed block and takes over the canvas, which
// the callers create without a parent. The parts are named after the block, such as
// chart-daily-legend, so the object names stay distinct between the two boxes.
QWidget *GenericChartView::chartBox(const QString &objectName, const QString &title,
                                    const GenericChartPage &chart, bool currentSuffix,
                                    QWidget *canvas)
{
    QString cur = chart.currentLabel;
    QString prev = chart.previousLabel;
    // Adds the words for current and previous to the legend. The daily chart asks for them; the
    // breakdown shows the bare period labels.
    if (currentSuffix) {
        cur += QLatin1Char(' ') + t(QStringLiteral("label_current"));
        prev += QLatin1Char(' ') + t(QStringLiteral("label_previous"));
    }
    QVBoxLayout *column = nullptr;
    QWidget *box = framed(nullptr, objectName, column);
    QLabel *heading = kPlainLabel(title, box);
    heading->setObjectName(objectName + QStringLiteral("-title"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    KTheme::setRole(heading, KTheme::Type::BodyStrong);
    column->addWidget(heading);
    auto *legend = new Legend(cur, prev, box);
    legend->setObjectName(objectName + QStringLiteral("-legend"));
    column->addWidget(legend);
    canvas->setParent(box);
    canvas->setObjectName(objectName + QStringLiteral("-canvas"));
    column->addWidget(canvas);
    return box;
}

QWidget *GenericChartView::dailyChart(const GenericChartPage &chart)
{
    // Taken from the answer and not from m_mode. During a reload the old chart is still drawn
    // while m_mode may already be the new one, and the captions have to fit the data on screen.
    const QString &mode = chart.mode;
    const bool year = mode == QLatin1String("year");
    const bool range = mode == QLatin1String("range");
    const bool amount = money();
    const QList<double> &current = amount ? chart.daily.currentAmount : chart.daily.currentCount;
    const QList<double> &previous = amount ? chart.daily.previousAmount : chart.daily.previousCount;
    QStringList labels = chart.dailyLabels;
    if (year) {
        // Month names of the session's language; past the twelfth, the server's own captions.
        const QString lang = KSession::hasInstance() ? KSession::instance().lang() : QString();
        // The result has no more names than there are labels and at most 12, so the loop below
        // stays within labels. With 13 labels the first 12 are replaced and the last keeps its
        // text.
        const QStringList names = monthCaptions(int(labels.size()), lang);
        for (int i = 0; i < names.size(); ++i)
            labels[i] = names[i];
    }
    const QString &cur = chart.currentLabel;
    const QString &prev = chart.previousLabel;
    const QString lead = t(year    ? QStringLiteral("compare_monthly")
                           : range ? QStringLiteral("compare_range")
                                   : QStringLiteral("compare_daily"));
    const QString measure = t(amount ? QStringLiteral("value") : QStringLiteral("quantity"));
    const QString title = lead + QLatin1Char(' ') + cur + QStringLiteral(" vs ") + prev +
                          QStringLiteral(" · ") + measure;
    const QString axis = t(year    ? QStringLiteral("axis_month")
                           : range ? QStringLiteral("axis_date")
                                   : QStringLiteral("axis_day"));
    const QString currencyText = currency();
    // The formatting function goes with the painter into the canvas and can run at any later
    // paint, so it copies the measure and the currency instead of reaching back into the view.
    KComparisonChartPainter painter(
        labels, current, previous, year,
        [amount, currencyText](double v) { return fmt(v, amount, currencyText); }, axis,
        KTheme::font(KTheme::Type::Caption));
    return chartBox(QStringLiteral("chart-daily"), title, chart, true,
                    new ChartCanvas(std::move(painter), nullptr));
}

QWidget *GenericChartView::breakdownChart(const GenericChartPage &chart)
{
    const QList<ChartBreakdownRow> &rows = chart.breakdown;
    if (rows.isEmpty())
        return nullptr;
    const bool byStatus = chart.byStatus;
    const bool amount = money();
    const QString title =
        t(byStatus ? QStringLiteral("by_status") : QStringLiteral("by_responsible")) +
        QStringLiteral(" · ") + t(amount ? QStringLiteral("value") : QStringLiteral("quantity"));
    const QStringList labels = chart.breakdownCaptions();
    QList<double> current;
    QList<double> previous;
    // Each row adds one value to both lists, so they have the same length and the same order as
    // the rows.
    for (const ChartBreakdownRow &row : rows) {
        current.append(amount ? row.current.amount : row.current.count);
        previous.append(amount ? row.previous.amount : row.previous.count);
    }
    const QString currencyText = currency();
    KComparisonChartPainter painter(
        labels, current, previous, true,
        [amount, currencyText](double v) { return fmt(v, amount, currencyText); }, QString(),
        KTheme::font(KTheme::Type::Caption));
    return chartBox(QStringLiteral("chart-breakdown"), title, chart, false,
                    new ChartCanvas(std::move(painter), nullptr));
}

// Opens a dialog for one of the two months and waits for its result. Only OK changes the field and
// reloads; the other month keeps its value.
QCoro::Task<void> GenericChartView::pickMonth(bool currentField)
{
    // The view may be destroyed while the dialog is open. The pointer then turns null, and the
    // check after the wait stops before a member is touched.
    QPointer<GenericChartView> guard(this);
    const QString value = currentField ? m_current : m_previous;
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(value);
    const int baseYear = m_now.date().year();
    // A stored value that does not have the form of four digits, dash, two digits opens the dialog
    // at the month of m_now.
    const int openYear = match.hasMatch() ? match.captured(1).toInt() : baseYear;
    const int openMonth = match.hasMatch() ? match.captured(2).toInt() : m_now.date().month();

    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("chart-month-picker"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto *pickers = new QHBoxLayout;
    auto *years = new QComboBox(dialog);
    years->setObjectName(QStringLiteral("chart-month-year"));
    for (int y = baseYear; y >= baseYear - 6; --y)
        years->addItem(QString::number(y), y);
    // findData() gives -1 for a year outside the seven listed; the newest year is then
    // preselected.
    years->setCurrentIndex(std::max(0, years->findData(openYear)));
    auto *months = new QComboBox(dialog);
    months->setObjectName(QStringLiteral("chart-month-month"));
    for (int m = 1; m <= 12; ++m)
        months->addItem(pad(m), m);
    // The pattern accepts any two digits, so 00 becomes January and 13 becomes December. The index
    // is one less than the month.
    months->setCurrentIndex(std::clamp(openMonth, 1, 12) - 1);
    pickers->addWidget(years, 1);
    pickers->addWidget(months, 1);
    column->addLayout(pickers);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(t(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QStringLiteral("chart-month-cancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("chart-month-ok"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Closing without a value leaves the result empty, which ends the method below without a
    // reload.
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    // Joins the chosen year and month into the text form that m_current and m_previous hold, so
    // the result can be stored as it is and read by the pattern above when the dialog opens again.
    connect(ok, &QPushButton::clicked, dialog, [dialog, years, months] {
        KOverlayHost::close(dialog,
                            QVariant(QString::number(years->currentData().toInt()) +
                                     QLatin1Char('-') + pad(months->currentData().toInt())));
    });
    KOverlayOptions options;
    options.maxWidth = 360;
    options.objectName = QStringLiteral("chart-month-dialog");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // The guard is tested first. With the view gone even a valid result is dropped, because there
    // is no field left to write to.
    if (!guard || !result)
        co_return;
    (currentField ? m_current : m_previous) = result->toString();
    reload();
}

// Works like pickMonth() for one end of the range: it waits for the picker, stores the date and
// reloads, while a cancelled pick leaves the range as it was.
QCoro::Task<void> GenericChartView::pickDate(bool fromField)
{
    QPointer<GenericChartView> guard(this);
    const QDate value = QDate::fromString(fromField ? m_from : m_to, QStringLiteral("yyyy-MM-dd"));
    KDatePickerOptions options;
    // An unreadable stored date opens the picker at the day the view was built.
    options.initial = value.isValid() ? value : m_now.date();
    options.minimum = QDate(2018, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("chart-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // Needed for the same reason as in pickMonth(): the view can be gone by the time the picker
    // returns.
    if (!guard || !picked)
        co_return;
    (fromField ? m_from : m_to) = ymd(picked->date);
    reload();
}
