/*
 * Shows the list of meetings with a search field and a choice of time scope, and opens the detail
 * of one. The constructor builds the fixed frame once; load() fetches a page for the current scope
 * and search text, stores it and calls render(), which refills the hero, the scope control and the
 * list. Typing, submitting and choosing a scope all lead back to load() through reload(). A screen
 * created with a meeting id also tries, a single time, to open that meeting after a page has
 * arrived.
 */
#include "screens/meetings/meetings_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/meetings/meeting_views.h"
#include "screens/meetings/model/endpoints.h"
#include "screens/meetings/model/meetings_args.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString kAllScope = QStringLiteral("all");

// The query is taken by value so that it lives in the coroutine itself and not in a caller that
// may have moved on. A failed request is not caught here and reaches whoever awaits the result.
QCoro::Task<MeetingsPage> fetchMeetingsPage(kjson::Object query)
{
    const QString url = area::meetings::endpoints::kMeetingsPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    const kjson::Object answer = co_await std::move(pending);
    co_return MeetingsPage::fromJson(answer);
}

} // namespace

MeetingsScreen::MeetingsScreen(qint64 meetingId, QWidget *parent)
    : KScreen(parent), m_meetingId(meetingId)
{
    setObjectName(QStringLiteral("MeetingsScreen"));
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("mt"), options);
    m_bar = frame.bar;
    frame.bodyHost->setObjectName(QStringLiteral("mt-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("mt-loading"));
    m_scroll = frame.scroll;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    // The slot holds the hero's place in the column, since renderHero() deletes and recreates the
    // widget; m_scopeSlot does the same for the scope control.
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_heroSlot);

    auto *controls = new QWidget;
    auto *controlsColumn = new QVBoxLayout(controls);
    controlsColumn->setContentsMargins(0, 0, 0, 0);
    controlsColumn->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("mt-search"));
    controlsColumn->addWidget(m_search);
    m_scopeSlot = new QVBoxLayout;
    m_scopeSlot->setContentsMargins(0, 0, 0, 0);
    controlsColumn->addLayout(m_scopeSlot);
    auto *controlsCard = new KCard(controls, QMargins(12, 12, 12, 12));
    controlsCard->setObjectName(QStringLiteral("mt-controls"));
    column->addWidget(controlsCard);

    m_list = new KRecordList;
    m_list->setObjectName(QStringLiteral("mt-list"));
    // The key is the row's position as text, written by renderList().
    connect(m_list, &KRecordList::activated, this,
            [this](const QString &key) { openMeeting(key.toInt()); });
    column->addWidget(m_list);
    m_empty = new KCard(new QWidget);
    m_empty->setObjectName(QStringLiteral("mt-empty"));
    column->addWidget(m_empty);
    column->addStretch(1);
    m_scroll->setWidget(content);

    m_searchTimer = KTimers::make(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] { reload(); });
    // A change restarts the one-shot timer, so typing several letters quickly leads to one reload,
    // kSearchDelayMs after the last of them.
    connect(m_search, &KSearchField::changed, this, [this] { m_searchTimer->start(); });
    connect(m_search, &KSearchField::submitted, this, [this] {
        // Submitting loads at once; without the stop, the waiting timer would load the same text
        // again.
        m_searchTimer->stop();
        reload();
    });
    // No page exists yet, so this first call shows the loading view.
    render();
}

MeetingsScreen::~MeetingsScreen()
{
    m_searchTimer->stop();
}

QString MeetingsScreen::label(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

QString MeetingsScreen::titleText() const
{
    const QString own = m_page ? m_page->title : QString();
    // The translated module name stands in until a page with a title of its own has arrived.
    return own.isEmpty() ? S::t(QStringLiteral("mod_meetings")) : own;
}

// ---- loading

QCoro::Task<void> MeetingsScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["time_scope"] = kjson::jstr(m_scope);
    // Spaces alone count as no search, and the parameter is then left out of the request.
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        query["search"] = kjson::jstr(search);
    // This request already carries the latest text, so a search still waiting on the timer would
    // only repeat it.
    m_searchTimer->stop();
    QCoro::Task<MeetingsPage> pending = fetchMeetingsPage(std::move(query));
    MeetingsPage page = co_await std::move(pending);
    // Tested after the wait and before any member is written: a load whose ticket no longer holds
    // leaves the page on screen as it is.
    if (!ticket)
        co_return;
    m_page = std::move(page);
    render();
    // The task is not awaited, so a second request made there does not hold up the end of this
    // load.
    maybeOpen();
}

QCoro::Task<void> MeetingsScreen::maybeOpen()
{
    if (m_opened || m_meetingId <= 0 || !m_page)
        co_return;
    // Set before the wait below, so a reload in the meantime cannot start a second attempt. Later
    // loads do not open the meeting again after the user has gone back.
    m_opened = true;
    const QString wanted = QString::number(m_meetingId);
    // Works on a copy, so the record stays available even if m_page is replaced while the detail
    // is being opened.
    const MeetingsPage shown = *m_page;
    if (const MeetingRecord *found = shown.find(wanted)) {
        pushDetail(*found, shown);
        co_return;
    }
    // The second request differs by its wider scope and by leaving out the search text. It is not
    // made when the scope is already "all".
    if (m_scope == kAllScope)
        co_return;
    QPointer<MeetingsScreen> self(this);
    kjson::Object query;
    query["time_scope"] = kjson::jstr(kAllScope);
    MeetingsPage all;
    try {
        QCoro::Task<MeetingsPage> pending = fetchMeetingsPage(std::move(query));
        all = co_await std::move(pending);
    } catch (...) {
        // Not finding the meeting opens nothing, whatever the reason.
        co_return;
    }
    // The screen may have been closed during the request; no member may be touched before this
    // test.
    if (!self)
        co_return;
    if (const MeetingRecord *found = all.find(wanted))
        pushDetail(*found, all);
}

// ---- actions

void MeetingsScreen::pushDetail(const MeetingRecord &meeting, const MeetingsPage &page)
{
    // The record and captions travel as JSON and are read back by the factory in the area's
    // registration. A field the detail page shows must therefore survive both toJson() and
    // fromJson().
    KNav::instance().push(
        kMakeScreen(MeetingDetailArgs{meeting.toJson(), meetingLabelsToJson(page.labels)}));
}

void MeetingsScreen::openMeeting(int index)
{
    if (!m_page)
        return;
    const QList<MeetingRecord> &items = m_page->items;
    // The index comes from a row key, so it is checked against the current items: with three
    // meetings, 0 to 2 are accepted.
    if (index >= 0 && index < items.size())
        pushDetail(items.at(index), *m_page);
}

void MeetingsScreen::chooseScope(const QString &value)
{
    // The scope must be stored before reload(), because load() builds its query from it.
    m_scope = value;
    if (m_scopes)
        m_scopes->setSelected(value);
    reload();
}

void MeetingsScreen::openCalendar()
{
    KNav::instance().open(QStringLiteral("calendar"));
}

void MeetingsScreen::openNew()
{
    if (m_page)
        kOpenWeb(m_page->webUrl);
}

// ---- view

void MeetingsScreen::render()
{
    m_bar->setTitle(titleText());
    // The render functions below read m_page without a test and depend on this return. During a
    // later reload the previous list stays visible.
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    m_body->setCurrentWidget(m_scroll);
    m_search->setPlaceholderText(label(QStringLiteral("search")));
    renderHero();
    renderScopes();
    renderList();
}

void MeetingsScreen::renderHero()
{
    // Deleting the old hero also takes it out of its slot, so the new one does not end up beneath
    // it.
    delete m_hero;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("handshake"), mtg::kBlue);
    params.softIcon = true;
    params.accent = mtg::kBlue;
    params.title = m_page->title;
    params.subtitle = m_page->subtitle;
    params.actions.append({S::t(QStringLiteral("cal_title")),
                           KIcons::named(QStringLiteral("calendar_month"), KTheme::kPrimary),
                           [this] { openCalendar(); }, KActionKind::Outline});
    if (m_page->canCreate)
        params.actions.append({label(QStringLiteral("new")),
                               KIcons::named(QStringLiteral("add"), Qt::white),
                               [this] { openNew(); }, KActionKind::Primary});
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("mt-hero"));
    m_heroSlot->addWidget(m_hero);
}

void MeetingsScreen::renderScopes()
{
    const QList<std::pair<QString, QString>> &scopes = m_page->scopes;
    // With unchanged choices the control is kept and just its selection moves, so a click on a
    // scope does not destroy the control that was clicked.
    if (m_scopes && scopes == m_shownScopes) {
        m_scopes->setSelected(m_scope);
        return;
    }
    delete m_scopes;
    m_shownScopes = scopes;
    m_scopes = new KSegmented(scopes, m_scope);
    m_scopes->setObjectName(QStringLiteral("mt-scopes"));
    connect(m_scopes, &KSegmented::changed, this, &MeetingsScreen::chooseScope);
    m_scopeSlot->addWidget(m_scopes);
}

void MeetingsScreen::renderList()
{
    const QList<MeetingRecord> &items = m_page->items;
    QList<KRecordRowData> rows;
    int index = 0;
    for (const MeetingRecord &item : items) {
        KRecordRowData row;
        // The key must equal the position in m_page->items, because openMeeting() uses it as an
        // index. Leaving out an item here without counting it would make later rows open the wrong
        // meeting.
        row.key = QString::number(index++);
        row.stripe = mtg::meetingColor(item);
        row.title = item.title;
        QStringList second;
        // Empty parts are dropped before joining, so a meeting with a room but no responsible
        // person shows the room without a stray separator.
        for (const QString *part : {&item.room, &item.responsible}) {
            if (!part->isEmpty())
                second.append(*part);
        }
        row.subtitle = second.join(QStringLiteral(" · "));
        row.chips = mtg::meetingChips(item);
        if (item.mode == u"online")
            row.chips.append({label(QStringLiteral("online")),
                              KIcons::named(QStringLiteral("videocam"), mtg::kBlue), mtg::kBlue});
        row.trailing = item.date;
        row.trailingColor = KTheme::kText;
        row.trailingSecond = item.time;
        row.tappable = true;
        rows.append(std::move(row));
    }
    m_list->setRows(std::move(rows));
    // The list and the empty card are shown in turn, depending on whether there are items.
    m_list->setVisible(!items.isEmpty());

    // The text is made anew on each render so that it follows the captions of the page just
    // loaded.
    QLabel *empty = mtg::note(label(QStringLiteral("empty")), KTheme::kMuted, 14);
    empty->setObjectName(QStringLiteral("mt-empty-text"));
    empty->setAlignment(Qt::AlignCenter);
    m_empty->setChild(empty);
    m_empty->setVisible(items.isEmpty());
}
