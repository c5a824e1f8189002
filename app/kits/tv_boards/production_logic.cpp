/*
 * Works out what the production boards show, apart from any painting: which rows and pages are up,
 * how many tiles fit, which colours a state takes, and how numbers and dates read in each
 * language. Counters and ticks come in as arguments and are folded into range, so the same input
 * gives the same page. The stock list runs in two steps: `rowHeight` measures each row with the
 * title style, then `layoutPages` packs those heights into pages. The measuring functions share
 * one running counter, which `measures` reports.
 */
#include "kits/tv_boards/production_logic.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/groups_logic.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/pieces.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/palette_table.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tvb_production_logic {

// Grows by one for each call of `rowHeight` or `spotRowHeight` and is not reset here, so a caller
// compares two readings of `measures` to see how much was measured between them.
qint64 g_measures = 0;

/// Digits grouped by threes from the right.
QString grouped(const QString &digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits remains: "1234567" gets one
        // before indexes 1 and 4, giving 1,234,567. A sign would be counted as a digit ("-123"
        // would become "-,123"), so callers group the magnitude and add the sign afterwards.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits.at(i));
    }
    return out;
}

/// A risk word's kind: critical danger, at risk severe, attention warning, on track success.
KToneKind riskKind(const QString &risk)
{
    return risk == u"critical"    ? KToneKind::Danger
           : risk == u"risk"      ? KToneKind::Severe
           : risk == u"attention" ? KToneKind::Warning
           : risk == u"on_track"  ? KToneKind::Success
                                  : KToneKind::Neutral;
}

} // namespace tvb_production_logic

namespace tvp = tvb::production;
namespace tpg = tvb_production_logic;

int tvp::pagesOf(qsizetype count, int size)
{
    if (count <= 0 || size <= 0)
        return 1;
    // Rounds up: 9 items by 4 make 12 / 4 = 3 pages. The guard above keeps the result at 1 or
    // more, which lets `capacityRows` take a remainder by it.
    return int((count + size - 1) / size);
}

// ---- capacity board -------------------------------------------------------------------------

QList<int> tvp::capacityRows(qsizetype orders, int size, qint64 counter)
{
    QList<int> rows;
    if (orders <= 0 || size <= 0)
        return rows;
    const int pages = pagesOf(orders, size);
    // The double remainder keeps the page in range for a counter below zero: -1 of 3 pages gives
    // page 2.
    const qint64 page = ((counter % pages) + pages) % pages;
    // Capped at the number of orders, so that no order appears twice on one page when there are
    // fewer orders than places.
    const qsizetype filled = std::min<qsizetype>(orders, size);
    // The last page is filled up from the start of the list: 5 orders by 2 on page 2 give rows 4
    // and 0. `Pager::start` differs here, as it moves the last page back instead.
    for (qsizetype i = 0; i < filled; ++i)
        rows.append(int((page * size + i) % orders));
    return rows;
}

QString tvp::capacitySubtitle(const QString &sub, int page, int pages)
{
    if (pages < 2)
        return sub;
    // `page` counts from 0 and is shown from 1: page 0 of 3 reads "1/3".
    return sub + QStringLiteral("  ·  ") + QString::number(page + 1) + QLatin1Char('/') +
           QString::number(pages);
}

int tvp::crewFit(qreal height)
{
    if (!std::isfinite(height))
        return 0;
    // Each person takes 34 plus a gap of 5, and adding 5 to the height makes up for the gap the
    // last one does not need: 190 gives 195 / 39 = 5, while 33 gives 0. More than 10 are not shown
    // however tall the box is.
    return int(std::min<qreal>(10, std::max<qreal>(0, std::floor((height + 5) / 39))));
}

qreal tvp::progressShare(double progress)
{
    if (!std::isfinite(progress))
        return 0.02;
    // Turns a percentage into a share of the bar. The floor of 0.02 leaves a sliver visible at 0
    // percent, and anything above 100 stops at a full bar.
    return std::clamp(progress / 100, 0.02, 1.0);
}

QColor tvp::riskStrip(const QString &risk)
{
    return boards_style::kRiskStripTones.of(tpg::riskKind(risk)).fg;
}

QColor tvp::riskChip(const QString &risk)
{
    return boards_style::kRiskChipTones.of(tpg::riskKind(risk)).fg;
}

QColor tvp::toneStrip(const QString &tone)
{
    // Colour names, not states: a palette by name.
    static constexpr KPaletteRow<QRgb> kStrips[] = {
        {u"blue", boards_style::kToneStripDodgerBlue},
        {u"amber", boards_style::kToneStripGoldenrod},
        {u"green", boards_style::kToneStripMediumSeaGreen},
        {u"red", boards_style::kToneStripTomato},
    };
    return QColor(kPaletteOf(kStrips, tone, boards_style::kToneStripLightSteelBlue));
}

QColor tvp::valueTone(const QString &tone)
{
    // Words other than "negative" and "positive", the empty one included, come out neutral.
    const KToneKind kind = tone == u"negative"   ? KToneKind::Danger
                           : tone == u"positive" ? KToneKind::Success
                                                 : KToneKind::Neutral;
    return boards_style::kValueTones.of(kind).fg;
}

tvp::ScenarioLook tvp::scenarioLook(const QString &key)
{
    if (key == u"balanced")
        return {QColor(boards_style::kScenarioLookMediumSeaGreen),
                QColor(boards_style::kScenarioLookMintCream),
                QColor(boards_style::kScenarioLookSeaGreen), 0xF234};
    if (key == u"fast")
        return {QColor(boards_style::kScenarioLookDarkOrange),
                QColor(boards_style::kScenarioLookAntiqueWhite),
                QColor(boards_style::kScenarioLookSaddleBrown), 0xF0E7};
    // Reached by every key other than "balanced" and "fast", so an unknown scenario still gets a
    // complete look.
    return {QColor(boards_style::kScenarioLookLightSlateGray),
            QColor(boards_style::kScenarioLookAliceBlue),
            QColor(boards_style::kScenarioLookDarkSlateGray), 0xF017};
}

char32_t tvp::tagIcon(const QString &icon)
{
    if (icon == u"weight")
        return 0xF24E;
    if (icon == u"cube")
        return 0xF1B2;
    return 0xF547;
}

// ---- factory board --------------------------------------------------------------------------

QString tvp::factoryNum(double value, bool pt)
{
    if (!std::isfinite(value))
        value = 0;
    // Portuguese swaps the two marks: 1234.56 reads "1.234,6" with `pt` and "1,234.6" without.
    const QChar thousands = pt ? QLatin1Char('.') : QLatin1Char(',');
    const QChar mark = pt ? QLatin1Char(',') : QLatin1Char('.');
    // Below 1e15 tenths fit a 64-bit whole number exactly; above it a double has no tenths
    // left, and its rounded decimal text gives the digits.
    if (std::abs(value) >= 1e15) {
        const QString digits = QString::number(std::abs(value), 'f', 0);
        return (value < 0 ? QStringLiteral("-") : QString()) + tpg::grouped(digits, thousands);
    }
    // Rounding to tenths before splitting lets a carry reach the whole part: 9.96 becomes 100
    // tenths and reads "10", where rounding the fraction alone would leave "9" beside a 10.
    const qint64 tenths = qint64(std::round(value * 10));
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    QString text = tpg::grouped(QString::number(magnitude / 10), thousands);
    if (magnitude % 10 >= 1)
        text += mark + QString::number(magnitude % 10);
    // The sign is taken from the rounded tenths, not from `value`, so -0.04 reads "0" and not
    // "-0".
    return tenths < 0 ? QLatin1Char('-') + text : text;
}

QString tvp::hoursText(double minutes, bool pt)
{
    return factoryNum(minutes / 60, pt);
}

QString tvp::factoryDate(const QString &text, bool pt)
{
    // The tail after the date may be any text, line breaks included, but must be set off by a
    // space or a "T"; only the date part is used, with no shift between time zones.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return text;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // The pattern checks digits only, so a day such as 30 February gets this far. It is handed
    // back as written, like text that does not match.
    if (!date.isValid())
        return text;
    const QString month = tvb::two(date.month());
    const QString day = tvb::two(date.day());
    return pt ? day + QLatin1Char('/') + month : month + QLatin1Char('/') + day;
}

int tvp::gridColumns(qint64 wanted, qreal width)
{
    if (wanted == 0)
        wanted = 4;
    // Counts columns of at least 308 with gaps of 12: a width of 1268 gives 1280 / 320 = 4. A
    // width that is not finite leaves room for one, since converting it to a whole number would be
    // undefined.
    const qint64 room = std::isfinite(width) ? qint64(std::floor((width + 12) / 320)) : 1;
    // The lower bound is applied last, so a negative wish or a box narrower than one column still
    // gives 1 and the result can be used as a divisor.
    return int(std::max<qint64>(1, std::min(wanted, room)));
}

int tvp::gridRows(qint64 wanted, qreal height)
{
    if (wanted == 0)
        wanted = 2;
    // The same count as in `gridColumns`, for rows of at least 188 with gaps of 12: a height of
    // 388 gives 400 / 200 = 2.
    const qint64 room = std::isfinite(height) ? qint64(std::floor((height + 12) / 200)) : 1;
    return int(std::max<qint64>(1, std::min(wanted, room)));
}

// Picks the stage to put in focus, as an index into `stages`, or -1 when there are none. Tick 0
// rests on the base stage; other ticks step through the stages that are not done, starting from
// it.
int tvp::currentStage(const QList<tvb::FactoryStage> &stages, qint64 tick)
{
    if (stages.isEmpty())
        return -1;
    const auto status = [&](int i) { return stages.at(i).status; };
    const auto first = [&](const std::function<bool(const QString &)> &test) {
        for (int i = 0; i < stages.size(); ++i) {
            if (test(status(i)))
                return i;
        }
        return -1;
    };
    // The base is the first stage in progress, else the first paused one, else the first not done.
    // When all are done it is stage 0.
    int base = first([](const QString &st) { return st == u"in_progress"; });
    if (base < 0)
        base = first([](const QString &st) { return st == u"paused"; });
    if (base < 0)
        base = first([](const QString &st) { return st != u"done"; });
    if (base < 0)
        base = 0;
    QList<int> open;
    for (int i = 0; i < stages.size(); ++i) {
        if (status(i) != u"done")
            open.append(i);
    }
    // With all stages done `open` is empty, so returning here also keeps the remainder below from
    // dividing by zero.
    if (open.size() < 2 || tick == 0)
        return base;
    // The tick counts places in `open`, not in `stages`, so the base has to be found there first.
    const QString &baseKey = stages.at(base).key;
    int position = 0;
    for (int i = 0; i < open.size(); ++i) {
        if (stages.at(open.at(i)).key == baseKey) {
            position = i;
            break;
        }
    }
    const qint64 n = open.size();
    // With stage 0 done and 1 to 3 open, a base of 1 is at position 0: tick 1 gives stage 2, and
    // tick -1 wraps round to stage 3.
    return open.at(int((((position + tick) % n) + n) % n));
}

int tvp::firstChipRow(int focus, int visible, int total)
{
    // Chips stand four to a row, so `focus / 4` is the row of the focused chip. The -1 that
    // `currentStage` gives for no stages leaves the list at its top.
    if (focus < 0 || focus / 4 < visible)
        return 0;
    // Scrolls just far enough to make the focused row the last visible one: chip 13 is in row 3,
    // and with 2 of 5 rows visible the first is 2. The inner bound stops the list from running
    // past its end.
    return std::max(0, std::min(focus / 4 - visible + 1, total - visible));
}

const char *tvp::stageLabelKey(const QString &status)
{
    if (status == u"done")
        return "done";
    if (status == u"paused")
        return "stage_paused";
    if (status == u"in_progress")
        return "stage_running";
    // An unknown status reads as not started, in line with `currentStage`, which treats everything
    // but "done" as open.
    return "not_started";
}

QString tvp::focusPeople(const tvb::FactoryStage &stage, const QHash<QString, QString> &copy)
{
    // People at work now take precedence: those assigned are named only when nobody is active. A
    // label absent from `copy` comes out as empty text.
    if (!stage.activePeople.isEmpty())
        return copy.value(QStringLiteral("now")) + QStringLiteral(": ") +
               stage.activePeople.join(QStringLiteral(" · "));
    if (!stage.assigned.isEmpty())
        return copy.value(QStringLiteral("assigned")) + QStringLiteral(": ") +
               stage.assigned.join(QStringLiteral(" · "));
    return copy.value(QStringLiteral("nobody"));
}

// ---- stock board ----------------------------------------------------------------------------

QString tvp::stockNum(double value, const QString &lang)
{
    if (!std::isfinite(value))
        value = 0;
    const bool pt = lang == u"pt";
    const double magnitude = std::abs(value);
    QString digits;
    QString decimals;
    if (magnitude >= 1e15) {
        digits = QString::number(magnitude, 'f', 0);
    } else {
        // Rounds to hundredths before splitting, so 1.999 carries over to "2". The 1e15 bound
        // keeps the product near 1e17 at most, well inside 64 bits.
        const qint64 hundredths = qint64(std::round(magnitude * 100));
        digits = QString::number(hundredths / 100);
        if (hundredths % 100 != 0) {
            // Padding comes before the trailing zero is dropped, so that 5 hundredths read "05"
            // and not "5": 1.05 stays "1.05", while 1.50 becomes "1.5".
            decimals = tvb::two(hundredths % 100);
            if (decimals.endsWith(QLatin1Char('0')))
                decimals.chop(1);
        }
    }
    QString text = tpg::grouped(digits, pt ? QLatin1Char('.') : QLatin1Char(','));
    if (!decimals.isEmpty())
        text += (pt ? QLatin1Char(',') : QLatin1Char('.')) + decimals;
    // A value that rounds to nothing is written without a sign.
    if (value < 0 && text != u"0")
        text.prepend(QChar(0x2212));
    return text;
}

std::optional<QDateTime> tvp::jst(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString iso = text;
    // Ten characters are taken as a bare date and set at noon in Japan, so the conversion below
    // lands on the same day.
    if (iso.size() == 10)
        iso += QStringLiteral("T12:00:00+09:00");
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(iso, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    // An instant at 20:30 UTC comes out as 05:30 the next day, labelled UTC. This is the same form
    // as `tvb::jstNow`, so the two can be compared with each other but not with true instants.
    const QDateTime japan = moment.toUTC().addSecs(9 * 3600);
    return QDateTime(japan.date(), japan.time(), Qt::UTC);
}

QString tvp::stamp(const QString &text, const QString &lang, bool time)
{
    // Unreadable text gives an empty string here, whereas `factoryDate` hands it back unchanged.
    const std::optional<QDateTime> at = jst(text);
    if (!at)
        return {};
    const QString day = tvb::two(at->date().day());
    const QString month = tvb::two(at->date().month());
    QString out = lang == u"pt" ? day + QLatin1Char('/') + month : month + QLatin1Char('/') + day;
    if (!time)
        return out;
    const int hour = at->time().hour();
    const QString minutes = tvb::two(at->time().minute());
    if (lang == u"en") {
        // Hours 0 and 12 both read 12, told apart by the suffix: 00:05 is "12:05 AM", 12:05 is
        // "12:05 PM" and 13:05 is "01:05 PM".
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        return out + QStringLiteral(", ") + tvb::two(h12) + QLatin1Char(':') + minutes +
               (hour >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
    }
    const QString clock = tvb::two(hour) + QLatin1Char(':') + minutes;
    return out + (lang == u"pt" ? QStringLiteral(", ") : QStringLiteral(" ")) + clock;
}

// `jst` must hold a valid date, since its weekday and month index the name tables directly.
// Languages other than "pt" and "en" get the Japanese form.
QString tvp::clockDate(const QDateTime &jst, const QString &lang)
{
    const QDate date = jst.date();
    // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to 0, the first entry of
    // each table.
    const int weekday = date.dayOfWeek() % 7; // Sunday first
    const int month = date.month() - 1;
    const QString day = QString::number(date.day());
    if (lang == u"pt") {
        static const char *const days[] = {"dom.", "seg.", "ter.", "qua.", "qui.", "sex.", "sáb."};
        static const char *const months[] = {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                                             "jul.", "ago.", "set.", "out.", "nov.", "dez."};
        return QString::fromUtf8(days[weekday]) + QStringLiteral(", ") + day +
               QStringLiteral(" de ") + QString::fromUtf8(months[month]);
    }
    if (lang == u"en") {
        static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        return QLatin1String(days[weekday]) + QStringLiteral(", ") + QLatin1String(months[month]) +
               QLatin1Char(' ') + day;
    }
    static const char *const days[] = {"日", "月", "火", "水", "木", "金", "土"};
    return QString::number(date.month()) + QStringLiteral("月") + day + QStringLiteral("日(") +
           QString::fromUtf8(days[weekday]) + QLatin1Char(')');
}

tvb::Style tvp::bc(int weight, qreal size, QColor color, qreal height, qreal letterSpacing,
                   bool tabular)
{
    return tvb::groups::bc(weight, size, color, height, letterSpacing, tabular);
}

tvb::Style tvp::stockTitle()
{
    // Size 17 at line height 1.2 makes lines of 20.4, the figure `rowHeight` multiplies by; change
    // them together.
    return bc(700, 17, QColor(boards_style::kStockTitleBlack), 1.2);
}

tvb::Style tvp::stockSpotTitle()
{
    // Lines of 21 × 1.2 = 25.2, which `spotRowHeight` relies on in the same way.
    return bc(700, 21, QColor(boards_style::kStockSpotTitleBlack), 1.2);
}

tvb::Style tvp::stockMeta()
{
    return bc(500, 14, QColor(boards_style::kStockMetaSlateGray), 1.25);
}

namespace {

/// Whether a text wider than its line surely wraps to a second line: it ends in a visible
/// character, holds nothing that lays out otherwise than it measures (tabs, soft hyphens and
/// other control or format characters, line and paragraph separators) and is more than one
/// character as read, so that the wrap breaks it somewhere before its end.
bool wrapsWhenWider(const QString &text)
{
    // `text` must not be empty, which `nameLines` ensures. Trailing space counts towards the
    // measured advance but need not push anything onto a second line.
    if (text.back().isSpace())
        return false;
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype first = graphemes.toNextBoundary();
    return first > 0 && first < text.size();
}

/// The lines (1 or 2) a name takes at a width, as `Txt` wraps it in two lines: one when it fits
/// on a line, else two when the wrap leaves a second line. Counts without cutting the last line.
int nameLines(const QString &text, const QFont &font, qreal width)
{
    // Written as a negated comparison so that a width that is not a number also ends here.
    if (text.isEmpty() || !(width > 0))
        return 1;
    const qreal advance = tvb::advance(font, text);
    if (advance <= width + 0.01)
        return 1;
    // Clearly wider than the line (beyond the wrap's rounding): two lines without laying the
    // text out a second time.
    if (advance > width + 1 && wrapsWhenWider(text))
        return 2;
    // Reached when the text is within 1 of the line's width or holds something that
    // `wrapsWhenWider` cannot judge; only a real layout settles those cases.
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    int lines = 0;
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(std::max<qreal>(width, 1));
        // The width has to be set before the second line is asked for, because it decides how much
        // text the first one takes. A valid second line means some text was left over.
        lines = layout.createLine().isValid() ? 2 : 1;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

} // namespace

qreal tvp::rowHeight(Panel panel, const tvb::StockRow &row, qreal width)
{
    const bool person = !row.person.isEmpty();
    // Alerts, and movements without a person, have one line of details under the name; all other
    // rows have two.
    const int meta = panel == Panel::Alerts || (panel == Panel::Movements && !person) ? 1 : 2;
    const qreal side = std::min<qreal>(0.38 * width, 130);
    // The side column takes 38% of the row up to 130, and 89 more is set aside: a width of 400
    // leaves 400 - 89 - 130 = 181 for the name. In a very narrow row this falls below zero, which
    // `nameLines` counts as one line.
    const qreal nameWidth = width - 89 - side;
    ++tpg::g_measures;
    const QFont font = tvb::font(stockTitle());
    const int lines = nameLines(row.name, font, nameWidth);
    const qreal extra = meta == 1 ? 23 : panel == Panel::Movements ? 43.5 : 45.5;
    // A one-line name with one detail line needs 48.4, is raised to 52, and with 18 added ends at
    // the floor of 80. With two name lines it is 68.8 + 18 = 86.8.
    return std::max<qreal>(80, std::max<qreal>(52, 20.4 * lines + 5 + extra) + 18);
}

qreal tvp::spotRowHeight(const tvb::StockRow &row, qreal width)
{
    const bool person = !row.person.isEmpty();
    const qreal side = std::min<qreal>(0.38 * width, 130);
    ++tpg::g_measures;
    const int lines = tvb::groups::lineCount(row.name, stockSpotTitle(), width - 76 - side);
    // The floor applies before the last 2 is added, so the lowest row is 62: one line without a
    // person needs only 53.2. Two lines with a person give 98.9 + 2 = 100.9.
    return std::max<qreal>(60, 25.2 * lines + 5 + (person ? 43.5 : 23)) + 2;
}

qint64 tvp::measures()
{
    return tpg::g_measures;
}

// Packs items into grid rows of `cols` and those rows into pages. `heights` has one entry per grid
// row, while `groups` holds the index of each grid row's first item, so the height for an entry is
// at `first / cols`. No items give no groups.
tvp::PageLayout tvp::layoutPages(const QList<qreal> &rowHeights, int cols, qreal boxHeight)
{
    PageLayout layout;
    // A value of 0 or less would keep the loop below from advancing.
    cols = std::max(1, cols);
    QList<int> page;
    qreal used = 0;
    for (int first = 0; first < rowHeights.size(); first += cols) {
        qreal height = 0;
        for (int i = first; i < std::min<int>(first + cols, rowHeights.size()); ++i)
            height = std::max(height, rowHeights.at(i));
        layout.heights.append(height);
        // A row taller than the box still gets a page, since a page is closed only once it holds
        // something. With `cols` 1, a box of 200 and heights 80, 100 and 80, the first two use 189
        // and the third opens a new page.
        if (!page.isEmpty() && used + height + 9 > boxHeight) {
            layout.groups.append(page);
            page.clear();
            used = 0;
        }
        // Must run before the append: an empty `page` is what tells that no gap of 9 is due above
        // this row.
        used += height + (page.isEmpty() ? 0 : 9);
        page.append(first);
    }
    if (!page.isEmpty())
        layout.groups.append(page);
    return layout;
}

tvp::KindLook tvp::kindLook(const QString &kind)
{
    const QColor red(boards_style::kKindLookRedCrimson);
    const QColor redGround(boards_style::kKindLookRedGroundMistyRose);
    const QColor redText(boards_style::kKindLookRedTextBrown);
    const QColor neutral(boards_style::kKindLookNeutralLightGray);
    if (kind == u"in")
        return {QColor(boards_style::kKindLookDarkCyan), QColor(boards_style::kKindLookHoneydew),
                QColor(boards_style::kKindLookTeal)};
    if (kind == u"out")
        return {QColor(boards_style::kKindLookRoyalBlue), QColor(boards_style::kKindLookLavender),
                QColor(boards_style::kKindLookRoyalBlue2)};
    if (kind == u"zero" || kind == u"shortage")
        return {red, redGround, redText};
    // Shares its ground and text with "zero" and "shortage" but keeps the neutral first colour;
    // "partial" stands in the same relation to "buying".
    if (kind == u"late")
        return {neutral, redGround, redText};
    if (kind == u"low" || kind == u"analysis")
        return {QColor(boards_style::kKindLookDarkGoldenrod),
                QColor(boards_style::kKindLookBlanchedAlmond),
                QColor(boards_style::kKindLookSaddleBrown)};
    if (kind == u"transit")
        return {QColor(boards_style::kKindLookRoyalBlue), QColor(boards_style::kKindLookLavender2),
                QColor(boards_style::kKindLookRoyalBlue3)};
    if (kind == u"buying")
        return {QColor(boards_style::kKindLookBlueViolet), QColor(boards_style::kKindLookLavender3),
                QColor(boards_style::kKindLookRebeccaPurple)};
    if (kind == u"partial")
        return {neutral, QColor(boards_style::kKindLookLavender3),
                QColor(boards_style::kKindLookRebeccaPurple)};
    return {neutral, QColor(boards_style::kKindLookAliceBlue),
            QColor(boards_style::kKindLookDarkSlateGray)};
}
