/*
 * Draws the list of events and the page of one event from the server's answers. Both screens hand
 * an endpoint and a query to V19Data, keep the parsed answer in `m_page` in `readPage`, and draw a
 * fresh widget tree from it in `buildPage`. A new status on the list asks the server again, while
 * the checklist filters of the detail only redraw the page already held. Rows carry prefixed
 * string keys, and the activation handlers cut the prefix off to get the id back. A checklist row
 * opens an EventRowSheet, and the task id that sheet closes with leads on to the route "task".
 */
#include "screens/management/events_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "screens/management/management_palette.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace area::management {

namespace events_view {

namespace pal = management_palette;

// Key prefixes join the building of a row to the handler that opens it: "event-42" is written for
// event 42, and cutting the six characters of the prefix gives 42 again. A prefix changed here
// changes both sides at once.
const QString kEventPrefix = QStringLiteral("event-");
const QString kTaskPrefix = QStringLiteral("event_task_");
const QString kRowPrefix = QStringLiteral("event_row_");
constexpr qreal kMeetingPx = 15;
constexpr qreal kEmptyPx = 14;
constexpr int kMeetingIcon = 22;
constexpr double kSheetHeight = 0.85;

// Maps a checklist status to the foreground of its tone. Four statuses have a tone of their own;
// any other string, the empty one included, falls through to Warning, so a status new to the
// program still gets a colour. The stripe, the status chip of the row and the chip in the sheet
// all use this, which keeps them in step.
QColor checklistColor(const QString &status)
{
    const KToneKind kind = status == u"done"        ? KToneKind::Success
                           : status == u"doing"     ? KToneKind::Info
                           : status == u"confirmed" ? KToneKind::Accent
                           : status == u"cancelled" ? KToneKind::Neutral
                                                    : KToneKind::Warning;
    return pal::kChecklistTones.of(kind).fg;
}

QIcon eventIcon(const QColor &color)
{
    return KIcons::named(QStringLiteral("event"), color);
}

/// A titled section of the detail holding `child`.
KPanel *section(const QString &key, const QString &title, QIcon icon, QWidget *child)
{
    // `key` becomes the object name of the panel, not of the child; callers name the child
    // themselves, as "event-tasks" holds "event-tasks-list".
    KPanelParams params;
    params.title = title;
    params.icon = std::move(icon);
    params.child = child;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(key);
    return panel;
}

/// A web button, or null when the address is not one the program opens.
QWidget *webButton(const QString &key, const QString &url)
{
    // The button itself judges the address, so it has to be built before it can be asked. It has
    // no parent yet, so a refused one is deleted here; callers must test for null before adding
    // the result to a layout.
    auto *web = new KOpenWebButton(url);
    if (!web->isOffered()) {
        delete web;
        return nullptr;
    }
    web->setObjectName(key);
    return web;
}

} // namespace events_view

using namespace events_view;

// ---- the list

namespace events_view {

// Builds the query for the first load and for later choices alike, so both ask in the same form.
kjson::Object statusQuery(const QString &status)
{
    kjson::Object query;
    query["status"] = kjson::jstr(status);
    return query;
}

} // namespace events_view

// The base is constructed before `m_status` exists, so the first query spells out "active" instead
// of reading the member. It has to match the initial value of `m_status`, or the control would
// show one choice and the list another.
EventsScreen::EventsScreen(qint64 focus, QWidget *parent)
    : V19Data(QStringLiteral("events"), S::t(QStringLiteral("mod_events")), eventsEndpoint(),
              statusQuery(QStringLiteral("active")), parent),
      m_focus(focus)
{
    setObjectName(QStringLiteral("EventsScreen"));
}

void EventsScreen::setStatus(const QString &status)
{
    // Choosing the status already in use asks for nothing. Otherwise the member changes before the
    // query, so a page drawn from then on marks the new choice.
    if (status == m_status)
        return;
    m_status = status;
    // The list shown stays until the new one arrives.
    setQuery(statusQuery(m_status));
}

// Runs for every answer, reloads included, so the opening of the focused event is held to one time
// by `m_focusOpened`. With a focus of 42 the first answer queues the push and the second finds the
// flag set; a focus of 0 never queues one.
void EventsScreen::readPage(const kjson::Object &answer)
{
    m_page = EventsPage::fromJson(answer);
    if (m_focus > 0 && !m_focusOpened) {
        // Set before the push, so that no later page opens it again.
        m_focusOpened = true;
        // The zero timer waits for the event loop, so the push does not happen in the middle of
        // reading the answer. With `this` as its context it is dropped if the screen is destroyed
        // first.
        QTimer::singleShot(0, this, &EventsScreen::openFocus);
    }
}

// Passes an empty tab, so the detail opens in its ordinary order, with the checklist below the
// tasks and the meeting.
void EventsScreen::openFocus()
{
    kDetach(kPushScreen(EventDetailArgs{m_focus, {}}), QStringLiteral("events-focus"));
}

// Builds the whole content anew from `m_page` and keeps no pointer to the widgets, so nothing here
// has to be updated in place. Without a page an empty EventsPage stands in, which leads to the
// branch for an empty list.
QWidget *EventsScreen::buildPage()
{
    const EventsPage page = m_page.value_or(EventsPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("events-content"));
    QVBoxLayout *column = v19PageColumn(content);

    // The captions of the counts come with the answer, and the live chip further down uses the
    // same "today" caption.
    const V19Labels &labels = page.totalLabels;
    auto *stats = new KStatChips({
        KStat{labels["today"], QString::number(page.today), pal::kEventsToday, {}, {}, false},
        KStat{labels["upcoming"],
              QString::number(page.upcoming),
              pal::kEventsUpcoming,
              {},
              {},
              false},
        KStat{labels["past"], QString::number(page.past), pal::kEventsPast, {}, {}, false},
        KStat{labels["done"], QString::number(page.done), pal::kEventsDone, {}, {}, false},
    });
    stats->setObjectName(QStringLiteral("events-stats"));
    KPageHeroParams hero;
    hero.icon = eventIcon(pal::kEventsAccent);
    hero.title = page.title;
    hero.subtitle = page.subtitle;
    hero.accent = pal::kEventsAccent;
    hero.softIcon = true;
    hero.bottom = stats;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("events-hero"));
    column->addWidget(head);

    auto *status = new KSegmented({{QStringLiteral("active"), S::t(QStringLiteral("v19_active"))},
                                   {QStringLiteral("all"), S::t(QStringLiteral("v19_all"))}},
                                  m_status);
    status->setObjectName(QStringLiteral("events-status"));
    // The choice shows at once; the list shown stays until the new one arrives.
    connect(status, &KSegmented::changed, this, [this, status](const QString &value) {
        status->setSelected(value);
        setStatus(value);
    });
    column->addWidget(status);

    // The status control above is added in either case, so an empty list of active events can
    // still be switched to all.
    if (page.items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")), eventIcon(pal::kNeutral));
        empty->setObjectName(QStringLiteral("events-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        rows.reserve(page.items.size());
        for (const EventItem &item : page.items) {
            KRecordRowData row;
            // The key is the one thing that comes back on activation, so it has to carry the id.
            row.key = kEventPrefix + QString::number(item.id);
            row.title = item.title;
            row.subtitle = item.subtitle;
            row.chips.append(KMetaChipData{item.status.label, {}, item.status.color});
            // The live chip is added after the status chip and has its own alert colour; the
            // stripe keeps the colour of the status whether the event is live or not.
            if (item.live)
                row.chips.append(KMetaChipData{
                    labels["today"],
                    KIcons::named(QStringLiteral("fiber_manual_record"), pal::kEventsAlert),
                    pal::kEventsAlert});
            row.trailing = item.dates;
            row.trailingColor = pal::kInk;
            row.stripe = item.status.color;
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordListView;
        list->setObjectName(QStringLiteral("events-list"));
        // Set before the rows are fitted on the next line, since the fitting has to work with the
        // rows the list will show.
        list->setRows(std::move(rows));
        v19FitRows(list);
        connect(list, &KRecordListView::activated, this, &EventsScreen::openKey);
        column->addWidget(list);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("events-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Undoes the key written in `buildPage`: "event-42" gives 42. A key without the prefix is ignored
// rather than read as a number, which would yield 0.
void EventsScreen::openKey(const QString &key)
{
    if (!key.startsWith(kEventPrefix))
        return;
    const qint64 id = key.mid(kEventPrefix.size()).toLongLong();
    kDetach(kPushScreen(EventDetailArgs{id, {}}), QStringLiteral("events-open"));
}

// ---- one event

namespace events_view {

// Lets the constructor pass the query as an expression, since the base has to receive it before
// the body of the constructor runs.
kjson::Object idQuery(qint64 id)
{
    kjson::Object query;
    query["id"] = id;
    return query;
}

} // namespace events_view

// The query uses the parameter `id` because `m_id` is set only after the base. `initialTab` is
// kept for `buildPage`, which compares it at each drawing, so the chosen order also holds after a
// reload.
EventDetailScreen::EventDetailScreen(qint64 id, QString initialTab, QWidget *parent)
    : V19Data(QStringLiteral("event"), S::t(QStringLiteral("mod_events")), eventsEndpoint(),
              idQuery(id), parent),
      m_id(id), m_initialTab(std::move(initialTab))
{
    setObjectName(QStringLiteral("EventDetailScreen"));
}

// Replaces the page but leaves `m_state` and `m_kind` alone; that is why the filters outlive a
// reload.
void EventDetailScreen::readPage(const kjson::Object &answer)
{
    m_page = EventDetailPage::fromJson(answer);
}

// The state is stored even when no page has arrived. `buildProduction` reads it later, so a filter
// set early takes effect with the first drawing.
void EventDetailScreen::setStateFilter(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    // Only the screen changes: the page shown is drawn again.
    if (m_page)
        showPage();
}

// Works like `setStateFilter`, and the two combine: changing the kind leaves the chosen state as
// it is. An empty kind is the choice of all categories.
void EventDetailScreen::setKindFilter(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    if (m_page)
        showPage();
}

QWidget *EventDetailScreen::buildPage()
{
    // A local copy, so the parts below draw from one consistent page. Handlers that outlive this
    // call must not refer to it; they copy the values they need.
    const EventDetailPage page = m_page.value_or(EventDetailPage());
    // Decides which of two places gets the checklist. The branch under the summary and the one
    // after the meeting test opposite values, so it is never drawn twice.
    const bool productionFirst = m_initialTab == QLatin1String(kEventProductionTab);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("event-content"));
    QVBoxLayout *column = v19PageColumn(content);

    // The summary.
    auto *summary = new QWidget;
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(KTheme::kSpaceS);
    auto *chips = new QWidget;
    auto *chipRow = new KFlowLayout(chips);
    auto *status = kMetaChip(KMetaChipData{page.status.label, {}, page.status.color});
    status->setObjectName(QStringLiteral("event-status"));
    chipRow->addWidget(status);
    lines->addWidget(chips);
    const V19Labels &labels = page.labels;
    // The pairs must all deduce to the same type, or the braced list does not compile; a new entry
    // needs a string for its label and its value. Their order here is the order on the page.
    for (const auto &[label, value] :
         {std::pair{labels["city"], page.city}, std::pair{labels["start"], page.startDate},
          std::pair{labels["end"], page.endDate}, std::pair{labels["owner"], page.owner},
          std::pair{labels["team"], page.teamText()}}) {
        // `make` may return null, and then the line is left out altogether.
        if (V19Field *field = V19Field::make(label, value))
            lines->addWidget(field);
    }
    KPanelParams head;
    head.eyebrow = page.dates;
    head.title = page.title;
    head.accent = page.status.color;
    head.icon = eventIcon(page.status.color);
    head.child = summary;
    auto *panel = new KPanel(std::move(head));
    panel->setObjectName(QStringLiteral("event-summary"));
    column->addWidget(panel);

    // With this tab and no checklist, the web button takes its place, provided the address is
    // accepted. Without the tab a missing checklist leaves no trace.
    if (productionFirst) {
        if (page.production)
            column->addWidget(buildProduction(*page.production));
        else if (QWidget *web =
                     webButton(QStringLiteral("event_production_web"), page.productionWebUrl()))
            column->addWidget(web);
    }

    if (!page.tasks.isEmpty()) {
        QList<KRecordRowData> rows;
        for (const EventTask &task : page.tasks) {
            KRecordRowData row;
            row.key = kTaskPrefix + QString::number(task.id);
            row.title = task.title;
            // No colour is given for the status of a task, unlike the event's own status, which
            // brings one.
            row.chips.append(KMetaChipData{task.status, {}, std::nullopt});
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("event-tasks-list"));
        // The prefix is cut without a test because this list holds only the task rows made above:
        // "event_task_7" gives 7. The lambda captures nothing, as the prefix is a constant at
        // namespace scope.
        connect(list, &KRecordList::activated, this, [](const QString &key) {
            KOpenParams params;
            params.id = key.mid(kTaskPrefix.size()).toLongLong();
            kDetach(KNav::instance().open(QStringLiteral("task"), std::move(params)),
                    QStringLiteral("event-task"));
        });
        column->addWidget(section(QStringLiteral("event-tasks"), S::t(QStringLiteral("nav_tasks")),
                                  KIcons::named(QStringLiteral("task_alt"), pal::kInk), list));
    }

    // An id of 0 or less means the event has no meeting, and no card is drawn.
    if (page.meetingId > 0) {
        auto *inside = new QWidget;
        auto *row = new QHBoxLayout(inside);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceM);
        auto *icon = new QLabel;
        // The pixmap is made for the pixel ratio of this widget, so the icon stays sharp on dense
        // displays.
        icon->setPixmap(KIcons::pixmap(QStringLiteral("handshake"), kMeetingIcon,
                                       pal::kEventsMeeting, devicePixelRatioF()));
        row->addWidget(icon);
        auto *caption =
            new KKitLabel(S::t(QStringLiteral("mod_meetings")), kMeetingPx, QFont::Bold, pal::kInk);
        row->addWidget(caption, 1);
        auto *chevron = new QLabel;
        chevron->setPixmap(KIcons::pixmap(QStringLiteral("chevron_right"), kMeetingIcon,
                                          pal::kNeutral, devicePixelRatioF()));
        row->addWidget(chevron);
        auto *card = new KCard(inside, QMargins(14, 14, 14, 14), true);
        card->setObjectName(QStringLiteral("event-meeting"));
        card->setAccessibleName(S::t(QStringLiteral("mod_meetings")));
        // Copied out of the local page, because a click comes long after `buildPage` has returned
        // and `page` is gone.
        const qint64 meeting = page.meetingId;
        connect(card, &KCard::clicked, this, [meeting] {
            KOpenParams params;
            params.id = meeting;
            kDetach(KNav::instance().open(QStringLiteral("meetings"), std::move(params)),
                    QStringLiteral("event-meeting"));
        });
        column->addWidget(card);
    }

    if (!productionFirst && page.production)
        column->addWidget(buildProduction(*page.production));

    if (!page.files.isEmpty()) {
        QList<KRecordRowData> rows;
        // Stops at the end of the list or at `kFilesShown`, whichever comes first. The rows have
        // no id to open, so their keys are built from the index and no handler is connected.
        for (qsizetype i = 0; i < page.files.size() && i < EventDetailPage::kFilesShown; ++i) {
            KRecordRowData row;
            row.key = QStringLiteral("event-file-") + QString::number(i);
            row.title = page.files.at(i).name;
            row.subtitle = page.files.at(i).subtitle;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("event-files-list"));
        // The number in the title is `filesTotal` from the answer, not the count of rows, so it
        // can be higher than what the list shows.
        column->addWidget(section(QStringLiteral("event-files"),
                                  labels["files"] + QStringLiteral(" (") +
                                      QString::number(page.filesTotal) + u')',
                                  KIcons::named(QStringLiteral("attach_file"), pal::kInk), list));
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("event-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Draws the checklist panel with the current filters applied. It is called again for each redraw,
// so both controls are created with the stored choice already selected. `production` is only
// borrowed for the call; the handlers capture `this` and look the data up again in `m_page`.
QWidget *EventDetailScreen::buildProduction(const Production &production)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);

    // These figures come ready from the answer and describe the whole checklist; the filters below
    // do not change them.
    auto *kpis = new KStatChips({
        KStat{production.progress.label, production.progress.value, std::nullopt, {}, {}, false},
        KStat{production.pendingItems.label,
              production.pendingItems.value,
              pal::kWaiting,
              {},
              {},
              false},
        KStat{production.urgent.label, production.urgent.value, pal::kEventsAlert, {}, {}, false},
        KStat{production.overdue.label, production.overdue.value, pal::kEventsAlert, {}, {}, false},
    });
    kpis->setObjectName(QStringLiteral("event_production_kpis"));
    column->addWidget(kpis);

    // The choices come from the answer. Without them no state control is drawn, and `m_state` is
    // still passed to the matching below.
    if (!production.filters.isEmpty()) {
        QList<KSegmented::Segment> segments;
        for (const ProductionChoice &filter : production.filters)
            segments.append({filter.key, filter.label});
        auto *state = new KSegmented(std::move(segments), m_state);
        state->setObjectName(QStringLiteral("event_production_state"));
        // Drawn again after the tap has been handled.
        connect(state, &KSegmented::changed, this, [this](const QString &value) {
            QTimer::singleShot(0, this, [this, value] { setStateFilter(value); });
        });
        column->addWidget(state);
    }
    const V19Labels &labels = production.labels;
    // A single kind leaves nothing to choose between. The first segment has an empty key, the
    // initial value of `m_kind`, so it is the one selected at the start; a kind with the label
    // "Sound" and a count of 3 reads "Sound 3".
    if (production.kinds.size() > 1) {
        QList<KSegmented::Segment> segments{{QString(), labels["all_categories"]}};
        for (const ProductionChoice &kind : production.kinds)
            segments.append({kind.key, kind.label + u' ' + QString::number(kind.count)});
        auto *kinds = new KSegmented(std::move(segments), m_kind);
        kinds->setObjectName(QStringLiteral("event_production_kind"));
        connect(kinds, &KSegmented::changed, this, [this](const QString &value) {
            QTimer::singleShot(0, this, [this, value] { setKindFilter(value); });
        });
        column->addWidget(kinds);
    }

    const QList<ProductionRow> shown = production.matching(m_state, m_kind);
    // Covers both a checklist without rows and filters that match none. The controls above stay,
    // so the choice can be widened again.
    if (shown.isEmpty()) {
        auto *empty = new KKitLabel(labels["empty"], kEmptyPx, QFont::Normal, pal::kNeutral);
        empty->setObjectName(QStringLiteral("event_production_empty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        for (const ProductionRow &item : shown) {
            KRecordRowData row;
            // The id of a checklist row is text, not a number, and is appended as it is:
            // "event_row_a7" gives back "a7".
            row.key = kRowPrefix + item.id;
            row.title = item.title;
            row.stripe = checklistColor(item.status);
            row.subtitle = item.subtitle();
            row.chips.append(KMetaChipData{item.statusLabel, {}, checklistColor(item.status)});
            if (item.urgent())
                row.chips.append(KMetaChipData{
                    item.priorityLabel, KIcons::named(QStringLiteral("bolt"), pal::kEventsAlert),
                    pal::kEventsAlert});
            if (item.overdue)
                row.chips.append(KMetaChipData{
                    labels["overdue"], KIcons::named(QStringLiteral("schedule"), pal::kEventsAlert),
                    pal::kEventsAlert});
            // The chip appears under the same condition as the open button in the sheet, so it
            // tells in advance which rows lead to a task.
            if (item.taskId > 0)
                row.chips.append(KMetaChipData{
                    item.taskChip(), KIcons::named(QStringLiteral("task_alt"), pal::kNeutral),
                    std::nullopt});
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("event_production_rows"));
        connect(list, &KRecordList::activated, this, [this](const QString &key) {
            if (key.startsWith(kRowPrefix))
                openRow(key.mid(kRowPrefix.size()));
        });
        column->addWidget(list);
    }

    if (QWidget *web = webButton(QStringLiteral("event_production_open_web"), production.webUrl))
        column->addWidget(web);

    KPanelParams params;
    // Counts all the rows and not the filtered ones: with 12 rows of which 3 match, the title
    // still ends in "(12)".
    params.title =
        production.title + QStringLiteral(" (") + QString::number(production.rows.size()) + u')';
    params.icon = KIcons::named(QStringLiteral("checklist"), pal::kInk);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("event_production_section"));
    return panel;
}

// Looks the id up among all the rows of the current page, so a row hidden by the filters can be
// opened too. Nothing happens before a page has arrived, without a checklist, or for an id that a
// reload has removed. If an id occurs twice, the first row wins.
void EventDetailScreen::openRow(const QString &id)
{
    if (!m_page || !m_page->production)
        return;
    for (const ProductionRow &row : m_page->production->rows) {
        if (row.id == id) {
            kDetach(showRow(row, m_page->production->labels), QStringLiteral("event-row"));
            return;
        }
    }
}

// Takes the row and the labels by value, so they live in the coroutine's frame. A reload may
// replace `m_page` while the sheet is open, and references into it would then dangle.
QCoro::Task<void> EventDetailScreen::showRow(ProductionRow row, V19Labels labels)
{
    // The screen can be destroyed while the sheet is awaited. The guard is tested after the wait,
    // before anything else is done.
    QPointer<EventDetailScreen> guard(this);
    auto *sheet = new EventRowSheet(row, labels);
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = kSheetHeight;
    options.surface = KTheme::kSurface;
    options.objectName = QStringLiteral("event_row_sheet");
    QCoro::Task<std::optional<QVariant>> shown = KOverlayHost::of(this)->showSheet(sheet, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // The task opens once the sheet has closed.
    if (!guard || !answer)
        co_return;
    // The sheet's button closes it with the task id as its value. Anything that does not convert
    // to a positive number ends here, without opening a route.
    const qint64 task = answer->toLongLong();
    if (task <= 0)
        co_return;
    KOpenParams params;
    params.id = task;
    QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("task"), params);
    co_await std::move(opening);
}

// ---- the row's sheet

EventRowSheet::EventRowSheet(const ProductionRow &row, const V19Labels &labels, QWidget *parent)
    : QWidget(parent)
{
    namespace pal = management_palette;
    setObjectName(QStringLiteral("event_row_sheet_content"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("event_row_sheet_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // The form is filled completely before the scroll area receives it at the end of the
    // constructor. It is kept in `m_form` because `sizeHint` measures it.
    auto *form = new QWidget;
    m_form = form;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(kMargin, KTheme::kSpaceS, kMargin, kMargin);
    column->setSpacing(KTheme::kSpaceM);

    auto *title = new KKitLabel(row.title, kTitlePx, QFont::ExtraBold, pal::kInk);
    title->setObjectName(QStringLiteral("event_row_title"));
    title->setWordWrap(true);
    column->addWidget(title);

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("event_row_chips"));
    auto *flow = new KFlowLayout(chips);
    const QColor status = checklistColor(row.status);
    flow->addWidget(kMetaChip(KMetaChipData{row.kindLabel, {}, std::nullopt}));
    flow->addWidget(kMetaChip(KMetaChipData{row.statusLabel, {}, status}));
    // The priority shows for every row; red only when urgent.
    const bool urgent = row.priority == u"urgent";
    flow->addWidget(kMetaChip(KMetaChipData{
        row.priorityLabel, {}, urgent ? std::optional<QColor>(pal::kEventsAlert) : std::nullopt}));
    if (row.overdue)
        flow->addWidget(kMetaChip(KMetaChipData{
            labels["overdue"], KIcons::named(QStringLiteral("schedule"), pal::kEventsAlert),
            pal::kEventsAlert}));
    column->addWidget(chips);

    if (V19Field *when = V19Field::make(labels["when"], row.whenText()))
        column->addWidget(when);
    if (V19Field *owner = V19Field::make(labels["owner"], row.owner))
        column->addWidget(owner);
    if (!row.quantity.isEmpty()) {
        // When the answer has no caption for the quantity, the label of the row's kind serves
        // instead, so the value never stands beside an empty caption.
        const QString label = labels["quantity"].isEmpty() ? row.kindLabel : labels["quantity"];
        if (V19Field *quantity = V19Field::make(label, row.quantityText()))
            column->addWidget(quantity);
    }

    if (!row.details.isEmpty()) {
        auto *details = new KKitLabel(row.details, kDetailsPx, QFont::Normal, pal::kInk);
        details->setObjectName(QStringLiteral("event_row_details"));
        // Plain text shows the details as they were written; characters that look like markup are
        // not interpreted.
        details->setTextFormat(Qt::PlainText);
        details->setWordWrap(true);
        details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(details);
    }

    if (row.taskId > 0) {
        // Copied because `row` is a reference that is only good during the constructor, while the
        // click handler runs later.
        const qint64 task = row.taskId;
        auto *open = new QPushButton(kPlainButtonText(
            S::t(QStringLiteral("nav_tasks")) + QStringLiteral(" #") + QString::number(task)));
        open->setObjectName(QStringLiteral("event_row_open_task"));
        open->setIcon(KIcons::named(QStringLiteral("task_alt"), KTheme::kSurface));
        open->setMinimumHeight(kButtonHeight);
        open->setCursor(Qt::PointingHandCursor);
        open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The first `arg` fills %1 and %2 together and the second fills %3. The border repeats the
        // background colour through the second use of %1.
        open->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %1;"
                                           "border-radius:%3px;padding:6px 12px;font-weight:700;}")
                                .arg(pal::kEventsUpcoming.name(), KTheme::kSurface.name())
                                .arg(KTheme::kRadiusControl));
        connect(open, &QPushButton::clicked, this,
                [this, task] { KOverlayHost::close(this, QVariant(task)); });
        column->addWidget(open);
    }
    scroll->setWidget(form);
}

// A scroll area's own hint is bounded by Qt and does not grow with long content. Reporting the
// form's hint lets the sheet ask for the height its content needs; what does not fit is scrolled.
QSize EventRowSheet::sizeHint() const
{
    return m_form->sizeHint();
}

} // namespace area::management
