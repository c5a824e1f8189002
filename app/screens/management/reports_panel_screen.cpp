/*
 * Shows the company's reports for a year and a month: two drop-downs, a column of painted cards
 * and a bar chart by month. The answer read into `m_page` is laid out by `buildPage`, and a new
 * choice changes one field of `m_query` and hands the whole query to the base class. Cards and
 * chart keep their own copies of the data and paint themselves. Their measuring methods are shared
 * with the painting, so sizes and drawing must be changed together. A tapped card opens a screen
 * of the app or, without one, its web address.
 */
#include "screens/management/reports_panel_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/management/management_palette.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace area::management {

namespace reports_view {

namespace pal = management_palette;

constexpr int kPillPadX = 8;
constexpr int kPillPadY = 3;
constexpr int kLineGap = 2;
// The share of the tone's colour used behind the pill; its text has the full colour.
constexpr double kPillFill = 0.10;

// The fonts are made by functions so that measuring and painting get the same one; a size changed
// here reaches both.
QFont titleFont()
{
    return KKitStyle::font(ReportsCardView::kTitlePx, QFont::Bold);
}
QFont valueFont()
{
    return KKitStyle::font(ReportsCardView::kValuePx, QFont::ExtraBold);
}
QFont hintFont()
{
    return KKitStyle::font(ReportsCardView::kHintPx);
}
QFont pillFont()
{
    return KKitStyle::font(ReportsCardView::kPillPx, QFont::ExtraBold);
}
QFont labelFont()
{
    return KKitStyle::font(ReportsBarChart::kLabelPx);
}

// Flat leaves the switch and shares the last return, so a value outside the three tones gets the
// flat colour too.
QColor toneColor(ReportsTone tone)
{
    switch (tone) {
    case ReportsTone::Up:
        return pal::kReportsUp;
    case ReportsTone::Down:
        return pal::kReportsDown;
    case ReportsTone::Flat:
        break;
    }
    return pal::kReportsFlat;
}

QComboBox *dropDown(const QString &key, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    box->setAccessibleName(name);
    // Ignoring the width hint lets the two boxes share the row by their stretch alone, whatever
    // the length of the month names.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

} // namespace reports_view

using namespace reports_view;

// ---- a card

ReportsCardView::ReportsCardView(ReportsCard card, QWidget *parent)
    : KTappable(parent), m_card(std::move(card)),
      m_mark(new KLucide(m_card.hasDestination() ? QStringLiteral("chevron-right")
                                                 : QStringLiteral("external-link"),
                         kMarkSide, pal::kReportsMark, nullptr, this))
{
    // The mark is a child widget lying on the card; letting the mouse through makes a press on it
    // count as a press on the card.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_card.title);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A hint wraps to more or fewer lines with the width, so the layout has to ask
    // `heightForWidth` instead of using one fixed height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KKitStyle::followTextScale(this);
}

QColor ReportsCardView::pillColor() const
{
    return toneColor(m_card.tone);
}

// Returns an invalid size when there is no pill text; callers test it with `isEmpty`. A text 40
// wide in a font 12 high gives 40 + 2 * 8 + 1 = 57 by 12 + 2 * 3 = 18.
QSize ReportsCardView::pillSize() const
{
    const QString text = m_card.pillText();
    if (text.isEmpty())
        return {};
    const QFontMetrics fm(pillFont());
    return {KKitStyle::advance(pillFont(), text) + 2 * kPillPadX + 1, fm.height() + 2 * kPillPadY};
}

// What is left for text after both paddings, the mark, the gap and, if there is one, the pill with
// its own gap. At least 1, so that eliding gets a positive width on a very narrow card.
int ReportsCardView::textWidth(int width) const
{
    int right = kMarkSide;
    if (const QSize pill = pillSize(); !pill.isEmpty())
        right += pill.width() + kGap;
    return qMax(1, width - 2 * kPadding - right - kGap);
}

// Takes the width as an argument because the layout asks for heights at widths that the card does
// not have yet. A hint of blanks alone counts as none and takes no space.
QStringList ReportsCardView::hintLinesAt(int width) const
{
    if (m_card.hint.trimmed().isEmpty())
        return {};
    return KRecordRowPaint::elidedLines(m_card.hint, hintFont(), textWidth(width), kHintLines);
}

QStringList ReportsCardView::hintLines() const
{
    return hintLinesAt(width());
}

// Adds up the same parts in the same order as `paintEvent`: title, gap, value, then a gap and the
// lines if there is a hint. A change in one needs the same change in the other, or text is cut
// off.
int ReportsCardView::heightForWidth(int width) const
{
    int h = QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(valueFont()).height();
    const QStringList hint = hintLinesAt(width);
    if (!hint.isEmpty())
        h += kLineGap + int(hint.size()) * QFontMetrics(hintFont()).height();
    return h + 2 * kPadding;
}

QSize ReportsCardView::sizeHint() const
{
    // Before the first layout the card's width says little, so the height is worked out for at
    // least 320.
    const int width = qMax(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize ReportsCardView::minimumSizeHint() const
{
    return {2 * kPadding + kMarkSide, heightForWidth(qMax(width(), 320))};
}

void ReportsCardView::resizeEvent(QResizeEvent *event)
{
    KTappable::resizeEvent(event);
    // The mark is placed by hand at the right edge, in the middle of the height; `textWidth` and
    // the pill's position count on this place.
    m_mark->setGeometry(width() - kPadding - kMarkSide, (height() - kMarkSide) / 2, kMarkSide,
                        kMarkSide);
}

QPainterPath ReportsCardView::tapShape() const
{
    QPainterPath path;
    // Half a pixel in from each edge, where the centre of a one-pixel outline lies.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return path;
}

void ReportsCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), KTheme::kSurface, KTheme::kLine, kRadius);

    // The same width that `hintLinesAt` wraps to, so the hint's lines fit and need no eliding
    // below.
    const int textW = textWidth(width());
    int y = kPadding;
    const QFontMetrics tfm(titleFont());
    p.setFont(titleFont());
    p.setPen(pal::kReportsAccent);
    p.drawText(QRect(kPadding, y, textW, tfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tfm.elidedText(m_card.title, Qt::ElideRight, textW));
    y += tfm.height() + kLineGap;
    const QFontMetrics vfm(valueFont());
    p.setFont(valueFont());
    p.setPen(KTheme::kInk);
    p.drawText(QRect(kPadding, y, textW, vfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               vfm.elidedText(m_card.value, Qt::ElideRight, textW));
    y += vfm.height();
    const QStringList hint = hintLines();
    if (!hint.isEmpty()) {
        y += kLineGap;
        const QFontMetrics hfm(hintFont());
        p.setFont(hintFont());
        p.setPen(KTheme::kHint);
        for (const QString &line : hint) {
            p.drawText(QRect(kPadding, y, textW, hfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       line);
            y += hfm.height();
        }
    }

    if (const QSize pill = pillSize(); !pill.isEmpty()) {
        const QColor tone = pillColor();
        // The pill stands one gap left of the mark, in the strip that `textWidth` keeps free of
        // text.
        const QRectF box(width() - kPadding - kMarkSide - kGap - pill.width(),
                         (height() - pill.height()) / 2.0, pill.width(), pill.height());
        KKitStyle::paintPill(p, box, KKitStyle::withAlpha(tone, kPillFill), Qt::transparent, 0,
                             m_card.pillText(), pillFont(), tone);
    }
    // Comes last so that the feedback lies over the text and the pill.
    paintFeedback(p);
}

// ---- the chart

ReportsBarChart::ReportsBarChart(ReportsPanelPage page, QWidget *parent)
    : QWidget(parent), m_page(std::move(page))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(S::t(QStringLiteral("v19_ops_by_month")));
    KKitStyle::followTextScale(this);
}

QSize ReportsBarChart::sizeHint() const
{
    return {320, kHeight};
}

QSize ReportsBarChart::minimumSizeHint() const
{
    return {0, kHeight};
}

// The y on which the bars stand; the gap and one line of labels lie below it.
int ReportsBarChart::baseline() const
{
    return height() - QFontMetrics(labelFont()).height() - kLabelGap;
}

// One pair per month, previous value left and current value right, centred in equal columns. With
// a width of 320 and four months a column is 80; if a pair is 20 wide, the third starts at 2 * 80
// + 30 = 190.
QList<std::pair<QRect, QRect>> ReportsBarChart::bars() const
{
    QList<std::pair<QRect, QRect>> out;
    const qsizetype count = m_page.series.size();
    // Returns before the division by the number of months.
    if (count == 0)
        return out;
    const double column = double(width()) / double(count);
    const int base = baseline();
    const int pair = kPreviousWidth + kBarGap + kValueWidth;
    for (qsizetype i = 0; i < count; ++i) {
        const ReportsBar &bar = m_page.series.at(i);
        // Rounded from the exact column width each time, so errors do not add up: at 320 for
        // twelve months the fourth column starts at 80, where a width cut to 26 would give 78.
        const int left = int(std::lround(column * double(i) + (column - pair) / 2.0));
        const int previous = m_page.barHeight(bar.previous);
        const int value = m_page.barHeight(bar.value);
        // The top is the baseline minus the height. A value with height 0 gives an empty
        // rectangle, which `paintEvent` skips while the other bar keeps its place.
        out.append({QRect(left, base - previous, kPreviousWidth, previous),
                    QRect(left + kPreviousWidth + kBarGap, base - value, kValueWidth, value)});
    }
    return out;
}

void ReportsBarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QList<std::pair<QRect, QRect>> rects = bars();
    // Must equal the column width in `bars`, or the labels drift away from their bars. There is
    // one pair per entry of the series, so `i` is valid for both.
    const double column = rects.isEmpty() ? 0.0 : double(width()) / double(rects.size());
    const QFontMetrics fm(labelFont());
    p.setFont(labelFont());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const auto &[previous, value] = rects.at(i);
        if (!previous.isEmpty())
            p.fillRect(previous, pal::kBarPrevious);
        if (!value.isEmpty())
            p.fillRect(value, pal::kBarValue);
        const QRect label(int(std::lround(column * double(i))), baseline() + kLabelGap,
                          int(std::lround(column)), fm.height());
        p.setPen(KTheme::kHint);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(m_page.series.at(i).label, Qt::ElideRight, label.width()));
    }
}

// ---- the screen

ReportsPanelScreen::ReportsPanelScreen(QWidget *parent)
    : V19Data(QStringLiteral("reports_panel"), S::t(QStringLiteral("mod_reports_panel")),
              reportsPanelEndpoint(), ReportsPanelQuery().toJson(), parent)
{
    setObjectName(QStringLiteral("ReportsPanelScreen"));
}

void ReportsPanelScreen::readPage(const kjson::Object &answer)
{
    m_page = ReportsPanelPage::fromJson(answer);
}

// Only the year is replaced, so a month chosen earlier goes along in the new query; `chooseMonth`
// does the same the other way round.
void ReportsPanelScreen::chooseYear(qint64 year)
{
    m_query.year = year;
    setQuery(m_query.toJson());
}

void ReportsPanelScreen::chooseMonth(const QString &month)
{
    m_query.month = month;
    setQuery(m_query.toJson());
}

// Takes the card by value: the widget it came from may be deleted while the opened screen is still
// waited for.
QCoro::Task<void> ReportsPanelScreen::openCard(ReportsCard card)
{
    if (!card.opensNative()) {
        // A refused address opens nothing and says nothing.
        kOpenWeb(card.webUrl);
        co_return;
    }
    KOpenParams params;
    params.id = card.destinationId();
    params.args = card.destinationArgs();
    // The web address goes along even when a screen of the app is opened.
    params.webUrl = card.webUrl;
    const QString route = card.route();
    QCoro::Task<QVariant> opened = KNav::instance().open(route, std::move(params));
    co_await std::move(opened);
}

QWidget *ReportsPanelScreen::buildPage()
{
    const ReportsPanelPage page = m_page.value_or(ReportsPanelPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reports_panel-content"));
    QVBoxLayout *column = v19PageColumn(content);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("insights"), KTheme::kSurface);
    hero.title = page.title;
    hero.subtitle = page.subtitle();
    hero.accent = pal::kReportsAccent;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("reports_panel-hero"));
    column->addWidget(head);

    auto *period = new QWidget;
    period->setObjectName(QStringLiteral("reports_panel-period"));
    auto *periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->setSpacing(kPeriodGap);
    QComboBox *years =
        dropDown(QStringLiteral("reports_panel-year"), S::t(QStringLiteral("v19_year")));
    for (const qint64 year : page.years)
        years->addItem(QString::number(year), QVariant::fromValue(year));
    // Set before connecting, and `activated` answers to the user alone, so filling the boxes on a
    // rebuild does not start another query.
    years->setCurrentIndex(page.yearIndex());
    connect(years, &QComboBox::activated, this, [this, years](int index) {
        if (index >= 0)
            chooseYear(years->itemData(index).toLongLong());
    });
    QComboBox *months =
        dropDown(QStringLiteral("reports_panel-month"), S::t(QStringLiteral("v19_month")));
    // The label is shown and the key is stored with the item; `chooseMonth` gets the key.
    for (const ReportsMonth &month : page.months)
        months->addItem(month.label, month.key);
    months->setCurrentIndex(page.monthIndex());
    connect(months, &QComboBox::activated, this, [this, months](int index) {
        if (index >= 0)
            chooseMonth(months->itemData(index).toString());
    });
    periodRow->addWidget(years, 1);
    periodRow->addWidget(months, 1);
    column->addWidget(period);

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("reports_panel-cards"));
    auto *cardColumn = new QVBoxLayout(cards);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(kCardGap);
    for (qsizetype i = 0; i < page.cards.size(); ++i) {
        auto *card = new ReportsCardView(page.cards.at(i), cards);
        card->setObjectName(QStringLiteral("reports_panel-card-") + QString::number(i));
        // The card is both sender and captured pointer, so the connection ends with it and the
        // pointer is valid whenever the click arrives.
        connect(card, &ReportsCardView::clicked, this, [this, card] {
            kDetach(openCard(card->card()), QStringLiteral("opening a report card"));
        });
        cardColumn->addWidget(card);
    }
    column->addWidget(cards);

    // Without a series the whole panel is left out, title included.
    if (!page.series.isEmpty()) {
        KPanelParams panel;
        panel.title = S::t(QStringLiteral("v19_ops_by_month"));
        panel.child = new ReportsBarChart(page);
        panel.child->setObjectName(QStringLiteral("reports_panel-chart"));
        auto *chart = new KPanel(std::move(panel));
        chart->setObjectName(QStringLiteral("reports_panel-series"));
        column->addWidget(chart);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("reports_panel-web"));
    column->addWidget(web);
    // Takes up the spare height, so a short page stays at the top.
    column->addStretch(1);
    return content;
}

} // namespace area::management
