/*
 * Shows one day of the chat report: it asks the server for a day, keeps the parsed answer and
 * builds the whole page from it anew. A press on an arrow or a quick chip works out the next day
 * from the page on screen, stores it as the asked day and sets a new query; the answer then comes
 * back through readPage() and buildPage(). The asked day and the shown page are separate state and
 * can differ while a request runs. The insight is painted by a small widget that measures and
 * draws through the same line layout, so its height matches what it paints.
 */
#include "screens/management/site_report_screen.h"

#include "l10n/s.h"
#include "screens/management/management_palette.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace area::management {

namespace site_view {

namespace pal = management_palette;

// Serves both as the key handed to V19Data and as the prefix of the object names set in
// buildPage(), so changing it renames all of those together.
const QString kSiteKey = QStringLiteral("site_report");
const QString kToday = QStringLiteral("today");
const QString kYesterday = QStringLiteral("yesterday");

// Joins a count and its rate for a tile: a count of 3 with the rate "25%" reads "3 · 25%". The
// rate is text already and goes in as it came.
QString figure(qint64 count, const QString &rate)
{
    return QString::number(count) + QStringLiteral(" · ") + rate;
}

// Builds the list row of one conversation. The key comes from the position in the day's list, so
// it stays unique when titles repeat, but the same conversation may get another key after a
// reload.
KRecordRowData conversationRow(const SiteConversation &conversation, const V19Labels &labels,
                               int index)
{
    KRecordRowData row;
    row.key = QStringLiteral("site_report-conversation-") + QString::number(index);
    row.title = conversation.title;
    row.subtitle = conversation.subtitle;
    // The stripe shows one state, with a lead ahead of a handoff, while the chips below test each
    // flag separately: a conversation that is both gets the lead stripe and both chips. One with
    // no flag set falls through to the last colour.
    row.stripe = conversation.lead      ? pal::kSiteLead
                 : conversation.handoff ? pal::kSiteHandoff
                                        : pal::kSiteAiOnly;
    if (!conversation.locale.isEmpty())
        row.chips.append(KMetaChipData{conversation.locale, {}, pal::kSiteLanguage});
    if (conversation.lead)
        row.chips.append(KMetaChipData{labels["tag_lead"],
                                       KIcons::named(QStringLiteral("star_border"), pal::kSiteLead),
                                       pal::kSiteLead});
    if (conversation.handoff)
        row.chips.append(KMetaChipData{
            labels["tag_handoff"],
            KIcons::named(QStringLiteral("support_agent"), pal::kSiteHandoff), pal::kSiteHandoff});
    if (conversation.aiOnly)
        row.chips.append(KMetaChipData{labels["tag_quenra"],
                                       KIcons::named(QStringLiteral("smart_toy"), pal::kSiteAiOnly),
                                       pal::kSiteAiOnly});
    // The message count is added without a condition, so a row has at least this chip, even at 0
    // messages.
    row.chips.append(KMetaChipData{
        QString::number(conversation.messages) + u' ' + labels["messages"], {}, std::nullopt});
    if (!conversation.assigned.isEmpty())
        row.chips.append(KMetaChipData{conversation.assigned,
                                       KIcons::named(QStringLiteral("person"), pal::kNeutral),
                                       std::nullopt});
    row.trailing = conversation.time;
    return row;
}

} // namespace site_view

using namespace site_view;

// ---- the insight

SiteInsightText::SiteInsightText(QString text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text))
{
    // The vertical policy is Fixed so that a layout gives the text the height it reports and does
    // not stretch it. The flag is set on a local copy and reaches the widget through
    // setSizePolicy().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The text is painted, with no label underneath, so the accessible name is what lets a screen
    // reader read it.
    setAccessibleName(m_text);
    KKitStyle::followTextScale(this);
}

QFont SiteInsightText::textFont()
{
    return KKitStyle::font(kPx);
}

// Wraps the text at the width and gives each line with its top. Both heightForWidth() and
// paintEvent() rely on it, so a change here moves the measured and the painted lines together.
// With a font height of 18 the step is 27, and "a", a blank line and "b" come out at 0, 27 and 54.
QList<std::pair<QString, qreal>> SiteInsightText::layoutLines(int width) const
{
    // Each line break of the text starts a line; lines are kLineHeight times the font's height
    // apart.
    QList<std::pair<QString, qreal>> lines;
    const QFont font = textFont();
    const qreal step = QFontMetricsF(font).height() * SiteReportScreen::kInsightLineHeight;
    qreal y = 0;
    for (const QString &paragraph : m_text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the line's start and length are read, since it
            // decides where the line breaks. The lower bound of 1 keeps a zero or negative width
            // away from the layout.
            line.setLineWidth(qMax(1, width));
            lines.append({paragraph.mid(line.textStart(), line.textLength()), y});
            y += step;
            any = true;
        }
        layout.endLayout();
        // A blank line of the text must still take up one step, even if the layout yields no line
        // for an empty paragraph.
        if (!any) {
            lines.append({QString(), y});
            y += step;
        }
    }
    return lines;
}

// Rounds up so that the last line is not cut by a fraction of a pixel: three lines at a step of
// 24.5 make 73.5 and give 74.
int SiteInsightText::heightForWidth(int width) const
{
    const QList<std::pair<QString, qreal>> lines = layoutLines(width);
    const qreal step = QFontMetricsF(textFont()).height() * SiteReportScreen::kInsightLineHeight;
    return int(std::ceil(qreal(lines.size()) * step));
}

// Below 320 px the hint is measured as if the widget were 320 wide. A hint asked for before the
// layout has settled would otherwise wrap the text into a tall, thin column.
QSize SiteInsightText::sizeHint() const
{
    const int width = qMax(this->width(), 320);
    return {width, heightForWidth(width)};
}

// The minimum width of 0 lets the panel get narrower than the text's lines, which then wrap again.
QSize SiteInsightText::minimumSizeHint() const
{
    return {0, heightForWidth(qMax(width(), 320))};
}

// Each line is centred in a band one step high, so the extra spacing falls half above and half
// below: a height of 18 in a step of 27 leaves 4.5 on either side. Trimming drops the space left
// at a wrap, and also any indent at the start of a line.
void SiteInsightText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    const qreal step = fm.height() * SiteReportScreen::kInsightLineHeight;
    p.setFont(font);
    p.setPen(pal::kInk);
    for (const auto &[line, top] : layoutLines(width()))
        p.drawText(QRectF(0, top, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line.trimmed());
}

// The shape check stands twice because the base is initialised before m_date and needs its query
// by then. Both must yield the same day, or date() would not tell what was asked. A value such as
// "tomorrow" becomes the empty string in both.
SiteReportScreen::SiteReportScreen(const QString &date, QWidget *parent)
    : V19Data(kSiteKey, S::t(QStringLiteral("mod_site_report")), siteReportEndpoint(),
              siteReportQuery(siteDayShaped(date) ? date : QString()), parent),
      m_date(siteDayShaped(date) ? date : QString())
{
    setObjectName(QStringLiteral("SiteReportScreen"));
}

// Replaces the page as a whole and leaves m_date alone, so date() can still be empty while the
// page shows the day the server chose.
void SiteReportScreen::readPage(const kjson::Object &answer)
{
    m_page = SiteReportPage::fromJson(answer);
}

// m_date changes at once, ahead of the answer, so until then date() names the new day and page()
// still holds the old one.
void SiteReportScreen::ask(const QString &date)
{
    // The day shown stays until the answer; the same day twice asks once.
    m_date = date;
    setQuery(siteReportQuery(m_date));
}

// Counts from the shown page and not from m_date: with 2024-05-10 on screen, two quick steps back
// both ask for 2024-05-09. The forward check stands here as well as on the arrow, since this
// method can be called directly. Before the first answer there is no page and nothing happens.
void SiteReportScreen::step(int delta)
{
    if (!m_page || (delta > 0 && !m_page->canStepForward()))
        return;
    const std::optional<QString> day = m_page->stepped(delta);
    if (day)
        ask(*day);
}

// Takes both days from the page itself, not from the device's clock, so a device in another time
// zone asks for the same day as the report means.
void SiteReportScreen::jump(bool today)
{
    if (!m_page)
        return;
    ask(today ? m_page->today : m_page->yesterday);
}

// Builds a fresh widget tree without a parent and returns it to the caller. Sections appear in the
// order they are added to the column. The labels refer into the local page copy, so a lambda that
// outlives this call must not capture them by reference; the ones here capture the screen and
// values.
QWidget *SiteReportScreen::buildPage()
{
    const SiteReportPage page = m_page.value_or(SiteReportPage());
    const V19Labels &labels = page.labels;
    auto *content = new QWidget;
    content->setObjectName(kSiteKey + QStringLiteral("-content"));
    QVBoxLayout *column = v19PageColumn(content);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("support_agent"), KTheme::kSurface);
    hero.title = labels["title"];
    hero.subtitle = labels["subtitle"];
    hero.accent = pal::kSiteAccent;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(kSiteKey + QStringLiteral("-hero"));
    column->addWidget(head);

    auto *dayRow = new QWidget;
    dayRow->setObjectName(kSiteKey + QStringLiteral("-day"));
    auto *row = new QHBoxLayout(dayRow);
    row->setContentsMargins(0, 0, 0, 0);
    // The two neighbouring days are worked out up front because each arrow is handed the day it
    // leads to. Both are empty when the page's day cannot be stepped.
    const std::optional<QString> before = page.stepped(-1);
    const std::optional<QString> after = page.stepped(1);
    QToolButton *prev =
        v19StepArrow(QStringLiteral("chevron_left"), kSiteKey + QStringLiteral("-prev"),
                     before.value_or(QString()), dayRow);
    prev->setEnabled(before.has_value());
    QToolButton *next =
        v19StepArrow(QStringLiteral("chevron_right"), kSiteKey + QStringLiteral("-next"),
                     after.value_or(QString()), dayRow);
    // Asks canStepForward() and not whether a next day exists: the calendar has a day after the
    // server's today, but the report does not go there.
    next->setEnabled(page.canStepForward());
    auto *shown = new KKitLabel(page.date, kDayPx, QFont::Bold, pal::kMonthInk, dayRow);
    shown->setObjectName(kSiteKey + QStringLiteral("-date"));
    shown->setAlignment(Qt::AlignCenter);
    row->addWidget(prev);
    row->addWidget(shown, 1);
    row->addWidget(next);
    connect(prev, &QToolButton::clicked, this, [this] { step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { step(1); });
    column->addWidget(dayRow);

    auto *quick = new QWidget;
    quick->setObjectName(kSiteKey + QStringLiteral("-quick-row"));
    auto *quickRow = new QHBoxLayout(quick);
    quickRow->setContentsMargins(0, 0, 0, 0);
    auto *chips = new KSegmented(
        {{kToday, labels["quick_today"]}, {kYesterday, labels["quick_yesterday"]}}, QString());
    chips->setObjectName(kSiteKey + QStringLiteral("-quick"));
    chips->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Acted on after the tap has been handled: the answer rebuilds the page.
    connect(chips, &KSegmented::changed, this, [this](const QString &value) {
        // The value is copied into the deferred call, as the signal's reference may be gone by
        // then, and with the screen as context the call is dropped if the screen is destroyed
        // first. Whatever is not the today key counts as yesterday.
        QTimer::singleShot(0, this, [this, value] { jump(value == kToday); });
    });
    // Equal stretches on both sides centre the chips, which the Maximum policy keeps from growing
    // past their hint.
    quickRow->addStretch(1);
    quickRow->addWidget(chips);
    quickRow->addStretch(1);
    column->addWidget(quick);

    // An error adds a notice and does not end the page: the figures and the conversations are
    // still built below it.
    if (!page.error.isEmpty()) {
        auto *alert = new KAlert(page.error, pal::kSiteAlert,
                                 KIcons::named(QStringLiteral("info"), pal::kSiteAlert));
        alert->setObjectName(kSiteKey + QStringLiteral("-error"));
        column->addWidget(alert);
    }

    auto *kpis = new KKpiGrid(
        {new KKpiTile(KIcons::named(QStringLiteral("forum"), pal::kSiteTotal), labels["kpi_total"],
                      QString::number(page.total), pal::kSiteTotal),
         new KKpiTile(KIcons::named(QStringLiteral("star_border"), pal::kSiteLead),
                      labels["kpi_leads"], figure(page.leads, page.leadRate), pal::kSiteLead),
         new KKpiTile(KIcons::named(QStringLiteral("support_agent"), pal::kSiteHandoff),
                      labels["kpi_handoffs"], figure(page.handoffs, page.handoffRate),
                      pal::kSiteHandoff),
         new KKpiTile(KIcons::named(QStringLiteral("smart_toy"), pal::kSiteAiOnly),
                      labels["kpi_ai_only"], figure(page.aiOnly, page.aiRate), pal::kSiteAiOnly)});
    kpis->setObjectName(kSiteKey + QStringLiteral("-kpis"));
    column->addWidget(kpis);

    if (!page.insight.isEmpty()) {
        auto *text = new SiteInsightText(page.insight);
        text->setObjectName(kSiteKey + QStringLiteral("-insight-text"));
        KPanelParams panel;
        panel.title = labels["insight"];
        panel.icon = KIcons::named(QStringLiteral("lightbulb"), pal::kSiteHandoff);
        panel.accent = pal::kSiteHandoff;
        panel.child = text;
        auto *insight = new KPanel(std::move(panel));
        insight->setObjectName(kSiteKey + QStringLiteral("-insight"));
        column->addWidget(insight);
    }

    // One panel holds both breakdowns and appears when either has entries. Language keys are put
    // in capitals, so "de" with 4 reads "DE 4", while department keys are shown as they came.
    if (!page.byLang.isEmpty() || !page.byDept.isEmpty()) {
        auto *wrap = new QWidget;
        wrap->setObjectName(kSiteKey + QStringLiteral("-breakdown-chips"));
        auto *flow = new KFlowLayout(wrap, KTheme::kSpaceS, KTheme::kSpaceS);
        for (const SiteReportCount &count : page.byLang)
            flow->addWidget(
                kMetaChip({count.key.toUpper() + u' ' + QString::number(count.count),
                           KIcons::named(QStringLiteral("translate"), pal::kSiteLanguage),
                           pal::kSiteLanguage},
                          wrap));
        for (const SiteReportCount &count : page.byDept)
            flow->addWidget(
                kMetaChip({count.key + u' ' + QString::number(count.count),
                           KIcons::named(QStringLiteral("apartment"), pal::kSiteDepartment),
                           pal::kSiteDepartment},
                          wrap));
        KPanelParams panel;
        panel.title = labels["languages"] + QStringLiteral(" · ") + labels["departments"];
        panel.child = wrap;
        auto *breakdown = new KPanel(std::move(panel));
        breakdown->setObjectName(kSiteKey + QStringLiteral("-breakdown"));
        column->addWidget(breakdown);
    }

    // The number in the title is the length of the list below it, not page.total, so it agrees
    // with the rows shown even where the total figure differs.
    auto *section = new KSectionTitle(labels["conversations"] + QStringLiteral(" (") +
                                      QString::number(page.conversations.size()) + u')');
    section->setObjectName(kSiteKey + QStringLiteral("-conversations-title"));
    column->addWidget(section);
    if (page.conversations.isEmpty()) {
        auto *empty =
            new KEmpty(labels["empty"], KIcons::named(QStringLiteral("forum"), pal::kNeutral));
        empty->setObjectName(kSiteKey + QStringLiteral("-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        rows.reserve(page.conversations.size());
        for (qsizetype i = 0; i < page.conversations.size(); ++i)
            rows.append(conversationRow(page.conversations.at(i), labels, int(i)));
        auto *list = new KRecordListView;
        list->setObjectName(kSiteKey + QStringLiteral("-conversations"));
        list->setRows(std::move(rows));
        v19FitRows(list);
        column->addWidget(list);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(kSiteKey + QStringLiteral("-web"));
    column->addWidget(web);
    // Takes up the height left over on a short page, so that the sections stay together at the
    // top.
    column->addStretch(1);
    return content;
}

} // namespace area::management
