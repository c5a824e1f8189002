/*
 * Shows the directors' task time over a chosen range as one page: a hero, the range selector, four
 * key figures and the panels of pending and settled people. The range goes out in the query,
 * readPage keeps the parsed answer in m_page, and buildPage makes the widgets from it. Rows carry
 * no address, only a key made of a prefix and an index. openKey turns that key back into a person
 * by asking m_page for the same list again, so both sides must use the same lists in the same
 * order.
 */
#include "screens/management/directors_time_screen.h"

#include "l10n/s.h"
#include "screens/management/management_palette.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kpi.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QTimer>
#include <QVBoxLayout>

namespace area::management {

namespace directors_view {

namespace pal = management_palette;

const QString kDirectorsKey = QStringLiteral("directors_time");
// A row's key is one of these prefixes followed by its index from 0: "directors_time-pending-2" is
// the third pending person. Neither prefix may begin with the other, as openKey picks the list by
// it.
const QString kPendingPrefix = QStringLiteral("directors_time-pending-");
const QString kSettledPrefix = QStringLiteral("directors_time-settled-");

/// A panel of people: their number as the eyebrow, `title`, their rows.
KPanel *peoplePanel(const QString &key, const QString &title, const QList<Director> &people,
                    const V19Labels &labels, const QString &prefix, QObject *receiver,
                    const std::function<void(const QString &)> &open)
{
    // The index in each key is the person's place in `people`, so the caller must pass the list
    // unfiltered and in the order openKey will see.
    QList<KRecordRowData> rows;
    rows.reserve(people.size());
    for (qsizetype i = 0; i < people.size(); ++i)
        rows.append(DirectorsTimeScreen::rowOf(people.at(i), labels, prefix + QString::number(i)));
    auto *list = new KRecordListView;
    list->setObjectName(key + QStringLiteral("-list"));
    list->setRows(std::move(rows));
    v19FitRows(list);
    // With `receiver` as the context, the connection ends when that object is destroyed, so `open`
    // may capture it.
    QObject::connect(list, &KRecordListView::activated, receiver, open);
    KPanelParams params;
    params.eyebrow = QString::number(people.size());
    params.title = title;
    params.child = list;
    params.padding = QMargins();
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(key);
    return panel;
}

} // namespace directors_view

using namespace directors_view;

// The range is normalised twice because the base class is constructed before m_range and its query
// cannot read that member. Both go through directorsRangeOf, so the first query and the selected
// segment agree.
DirectorsTimeScreen::DirectorsTimeScreen(const QString &range, QWidget *parent)
    : V19Data(kDirectorsKey, S::t(QStringLiteral("mod_directors_time")), directorsTimeEndpoint(),
              directorsTimeQuery(directorsRangeOf(range)), parent),
      m_range(directorsRangeOf(range))
{
    setObjectName(QStringLiteral("DirectorsTimeScreen"));
}

void DirectorsTimeScreen::readPage(const kjson::Object &answer)
{
    m_page = DirectorsTimePage::fromJson(answer);
}

void DirectorsTimeScreen::chooseRange(const QString &range)
{
    // The page shown stays until the answer.
    m_range = range;
    // m_range is already the new value here, so the page built from the answer selects the right
    // segment.
    setQuery(directorsTimeQuery(m_range));
}

// Builds one row for either kind of person: the avatar and the closing time chip are common, while
// `pending` decides the other chips, the trailing part and the stripe.
KRecordRowData DirectorsTimeScreen::rowOf(const Director &person, const V19Labels &labels,
                                          const QString &key)
{
    KRecordRowData row;
    row.key = key;
    row.title = person.name;
    row.subtitle = person.subtitle;
    row.leadingImage = person.photo;
    row.leadingText = person.initial();
    row.leadingRound = true;
    row.leadingAlways = true;
    row.leadingSide = kAvatarSide;
    row.leadingGround = pal::kAvatar.bg;
    row.leadingColor = pal::kAvatar.fg;
    row.tappable = true;
    if (person.pending) {
        // The person's own tone colours the count, the total gap and the stripe. Each day chip
        // below takes its tone from its day, so a critical person can still show days in the
        // accent colour.
        const QColor tone = person.critical() ? pal::kDirectorsCritical : pal::kDirectorsAccent;
        row.chips.append(KMetaChipData{
            labels["missing_days"] + u' ' + QString::number(person.days.size()), {}, tone});
        // At most kDayChips days get a chip; the count above covers them all, so it still tells
        // how many there are when some are cut off.
        for (qsizetype i = 0; i < person.days.size() && i < kDayChips; ++i) {
            const DirectorDay &day = person.days.at(i);
            row.chips.append(
                KMetaChipData{day.label + u' ' + day.gap,
                              {},
                              day.critical ? pal::kDirectorsCritical : pal::kDirectorsAccent});
        }
        row.trailing = person.totalGap;
        row.trailingColor = tone;
        row.stripe = tone;
    } else {
        row.chips.append(
            KMetaChipData{labels["justified_days"] + u' ' + QString::number(person.justified),
                          KIcons::named(QStringLiteral("check"), pal::kDirectorsSettled),
                          pal::kDirectorsSettled});
        row.trailingIcon = KIcons::named(QStringLiteral("check_circle"), pal::kDirectorsSettled);
        row.stripe = pal::kDirectorsSettled;
    }
    // Appended after the branch, so attendance against task time is the last chip in both kinds of
    // row.
    row.chips.append(KMetaChipData{labels["attendance"] + u' ' + person.attendance +
                                       QStringLiteral(" / ") + labels["task_time"] + u' ' +
                                       person.taskTime,
                                   {},
                                   pal::kDirectorsTime});
    return row;
}

void DirectorsTimeScreen::openKey(const QString &key) const
{
    // Without an answer there is no list to look the key up in.
    if (!m_page)
        return;
    const bool pending = key.startsWith(kPendingPrefix);
    if (!pending && !key.startsWith(kSettledPrefix))
        return;
    const QList<Director> people = pending ? m_page->pending() : m_page->settled();
    // Cuts off the prefix and reads the rest as the index: "directors_time-settled-1" gives 1, the
    // second settled person.
    const qsizetype index =
        key.mid(pending ? kPendingPrefix.size() : kSettledPrefix.size()).toLongLong();
    // The list is taken afresh from m_page, so the index is checked against what it holds now.
    if (index < 0 || index >= people.size())
        return;
    // An address that is not trusted opens nothing.
    kOpenWeb(people.at(index).webUrl);
}

QWidget *DirectorsTimeScreen::buildPage()
{
    // An empty page stands in when no answer has been read. `labels` refers into this local copy
    // and must not be captured by a handler that outlives the function.
    const DirectorsTimePage page = m_page.value_or(DirectorsTimePage());
    const V19Labels &labels = page.labels;
    auto *content = new QWidget;
    content->setObjectName(kDirectorsKey + QStringLiteral("-content"));
    QVBoxLayout *column = v19PageColumn(content);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("query_stats"), pal::kDirectorsAccent);
    hero.title = page.title;
    hero.eyebrow = labels["eyebrow"];
    hero.subtitle = page.subtitle + u'\n' + page.period;
    hero.accent = pal::kDirectorsAccent;
    hero.softIcon = true;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(kDirectorsKey + QStringLiteral("-hero"));
    column->addWidget(head);

    QList<KSegmented::Segment> options;
    for (const DirectorsRange &range : page.ranges)
        options.append({range.key, range.label});
    auto *ranges = new KSegmented(std::move(options), m_range);
    ranges->setObjectName(kDirectorsKey + QStringLiteral("-range"));
    connect(ranges, &KSegmented::changed, this, [this, ranges](const QString &value) {
        // Marks the tapped segment at once, without waiting for the answer. The delayed call
        // captures the value and not `ranges`, which the rebuild may have replaced, and having the
        // screen as its context drops the call if the screen goes first.
        ranges->setSelected(value);
        // Asked after the tap has been handled: the answer rebuilds the page.
        QTimer::singleShot(0, this, [this, value] { chooseRange(value); });
    });
    column->addWidget(ranges);

    auto *kpis = new KKpiGrid(
        {new KKpiTile(KIcons::named(QStringLiteral("groups"), pal::kDirectorsAccent),
                      labels["people_pending"], QString::number(page.peoplePending),
                      pal::kDirectorsAccent),
         new KKpiTile(KIcons::named(QStringLiteral("event_busy"), pal::kDirectorsDays),
                      labels["pending_days_kpi"], QString::number(page.pendingDays),
                      pal::kDirectorsDays),
         new KKpiTile(KIcons::named(QStringLiteral("timelapse"), pal::kDirectorsGap),
                      labels["gap_kpi"], page.gap, pal::kDirectorsGap),
         new KKpiTile(KIcons::named(QStringLiteral("task_alt"), pal::kDirectorsSettled),
                      labels["resolution_rate"], QString::number(page.resolutionRate) + u'%',
                      pal::kDirectorsSettled)});
    kpis->setObjectName(kDirectorsKey + QStringLiteral("-kpis"));
    int tile = 0;
    // The tiles are found as descendants of the grid, so this has to follow its construction. They
    // are numbered from 0 in the order findChildren returns them.
    for (KKpiTile *one : kpis->findChildren<KKpiTile *>())
        one->setObjectName(kDirectorsKey + QStringLiteral("-kpi-") + QString::number(tile++));
    column->addWidget(kpis);

    const auto open = [this](const QString &key) { openKey(key); };
    const QList<Director> pending = page.pending();
    // The two lists treat emptiness differently: with nobody pending an alert takes the panel's
    // place, while an empty settled list adds nothing.
    if (pending.isEmpty()) {
        auto *clear = new KAlert(labels["nobody_pending"], pal::kDirectorsSettled,
                                 KIcons::named(QStringLiteral("verified"), pal::kDirectorsSettled));
        clear->setObjectName(kDirectorsKey + QStringLiteral("-nobody"));
        column->addWidget(clear);
    } else {
        column->addWidget(peoplePanel(kDirectorsKey + QStringLiteral("-pending"),
                                      labels["attention_queue"], pending, labels, kPendingPrefix,
                                      this, open));
    }
    const QList<Director> settled = page.settled();
    if (!settled.isEmpty())
        column->addWidget(peoplePanel(kDirectorsKey + QStringLiteral("-settled"),
                                      labels["ok_section"], settled, labels, kSettledPrefix, this,
                                      open));

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(kDirectorsKey + QStringLiteral("-web"));
    column->addWidget(web);
    // Takes up the spare height below the last widget, so a short page stays at the top.
    column->addStretch(1);
    return content;
}

} // namespace area::management
