/*
 * Shows a server-paged list of client or supplier records and, on a second screen, one record in
 * full. Both ways of loading the list end in `loadPage`, which sets the loading flags, sends the
 * search text, status and kind as they are at that moment, and on an answer updates `m_items`,
 * `m_page` and `m_hasMore` before drawing. `render` builds the head and rows from those members,
 * so they must be set first. Rows are keyed by their index in `m_items`, which is how a press
 * finds its record again. The record screen asks the same endpoint with a type and an id.
 */
#include "screens/organisation/directory_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/operations/operations.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_page.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace directory {

bool isClient(const QString &type)
{
    // An exact, case-sensitive match: "Client" or "clients" would be handled as suppliers.
    return type == u"client";
}

QString typeTitle(const QString &type)
{
    return S::t(isClient(type) ? QStringLiteral("mod_clients") : QStringLiteral("mod_suppliers"));
}

std::optional<QColor> statColor(const QString &key)
{
    if (key == u"active")
        return orgpal::kStaffActive;
    if (key == u"inactive")
        return orgpal::kStaffInactive;
    if (key == u"results")
        return orgpal::kResults;
    return std::nullopt;
}

QList<KStat> stats(const DirectoryHead &head)
{
    return orgpage::statChips(head.stats, statColor);
}

QString recordIcon(const QString &type)
{
    return isClient(type) ? QStringLiteral("apartment") : QStringLiteral("local_shipping");
}

// The key must lead back to a position: `renderList` passes "0", "1" and so on, and the list's
// signals return that text for `openRecord` and `callRecord` to look up in `m_items`.
KRecordRowData row(const DirectoryRecord &record, const QString &type, const QString &key)
{
    KRecordRowData out;
    out.key = key;
    out.leadingIcon = KIcons::named(recordIcon(type), orgpal::kRecord.fg);
    out.leadingColor = orgpal::kRecord.fg;
    out.leadingGround = orgpal::kRecord.bg;
    out.leadingRound = true;
    out.title = record.name;
    out.subtitle = record.subtitle();
    out.subtitleLines = 1;
    // Only a record with a phone number gets the call button, since `callRecord` hands the number
    // on without looking at it.
    if (!record.phone.isEmpty()) {
        out.trailingButton = KIcons::named(QStringLiteral("call"), orgpal::kStaffActive);
        out.trailingButtonLabel = S::t(QStringLiteral("common_call"));
    }
    out.tappable = true;
    return out;
}

} // namespace directory

// Builds the lasting parts once: search field, list, empty pane and load-more button stay for the
// life of the screen, while `m_headSlot` and `m_statusSlot` start empty and are refilled by
// `renderHead`. With the search field outside both slots, its text and focus survive the redraw
// after each answer.
DirectoryScreen::DirectoryScreen(QString type, QWidget *parent)
    : KScreen(parent), m_type(std::move(type))
{
    setObjectName(QStringLiteral("DirectoryScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dir"));
    // A failed first page replaces the rows with the pane; a next page handles its own failure.
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    m_headSlot = new QVBoxLayout;
    m_headSlot->setContentsMargins(0, 0, 0, 0);
    m_headSlot->setSpacing(KTheme::kSpaceM);
    column->addLayout(m_headSlot);

    auto *filters = new QWidget;
    auto *filtersColumn = new QVBoxLayout(filters);
    filtersColumn->setContentsMargins(0, 0, 0, 0);
    filtersColumn->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField(S::t(QStringLiteral("dir_search_hint")));
    m_search->setObjectName(QStringLiteral("dir-search"));
    filtersColumn->addWidget(m_search);
    m_statusSlot = new QVBoxLayout;
    m_statusSlot->setContentsMargins(0, 0, 0, 0);
    filtersColumn->addLayout(m_statusSlot);
    KPanelParams panel;
    panel.child = filters;
    auto *filtersPanel = new KPanel(std::move(panel));
    filtersPanel->setObjectName(QStringLiteral("dir-filters"));
    column->addWidget(filtersPanel);

    m_rowsLoading = new KLoading;
    m_rowsLoading->setObjectName(QStringLiteral("dir-rows-loading"));
    column->addWidget(m_rowsLoading);
    m_list = new KRecordList;
    m_list->setObjectName(QStringLiteral("dir-list"));
    connect(m_list, &KRecordList::activated, this,
            [this](const QString &key) { openRecord(key.toInt()); });
    connect(m_list, &KRecordList::trailingPressed, this,
            [this](const QString &key) { callRecord(key.toInt()); });
    column->addWidget(m_list);
    m_empty = new KEmpty(S::t(QStringLiteral("dir_empty")),
                         KIcons::named(QStringLiteral("apartment"), KTheme::kMuted));
    m_empty->setObjectName(QStringLiteral("dir-empty"));
    column->addWidget(m_empty);
    auto *more = new KOutlineButton(QIcon(), S::t(QStringLiteral("common_load_more")), false);
    more->setObjectName(QStringLiteral("dir-more"));
    connect(more, &KOutlineButton::clicked, this, &DirectoryScreen::loadMore);
    m_more = more;
    column->addWidget(m_more);
    column->addStretch(1);
    m_frame.scroll->setWidget(content);

    // Submitting or clearing the search loads; typing alone does not.
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
    // `m_received` is still false here, so this sets the title and the loading view and builds no
    // head.
    render();
}

QString DirectoryScreen::titleText() const
{
    const QString &own = m_head.title;
    return own.isEmpty() ? directory::typeTitle(m_type) : own;
}

// ---- loading

QCoro::Task<void> DirectoryScreen::load(KLoadTicket ticket)
{
    // A plain `reload()` arrives here and so starts over at page 1; later pages come in through
    // `loadMore`.
    QCoro::Task<void> loading = loadPage(ticket, false);
    co_await std::move(loading);
}

// Fetches one page and merges it into the list. The ticket turns false once a newer load has
// started. It is tested after the wait on both the success and the failure path, so an outdated
// answer changes neither rows nor flags; by then the flags belong to the newer load, which set
// them when it began.
QCoro::Task<void> DirectoryScreen::loadPage(KLoadTicket ticket, bool more)
{
    // `m_page` moves only after a success: with page 2 shown, `wanted` is 3, and if that request
    // fails `m_page` stays 2, so the next press asks for 3 again.
    const qint64 wanted = more ? m_page + 1 : 1;
    m_loadingMore = more;
    m_loadingFirst = !more;
    // Draws the flags before the wait: a first page hides the rows behind the loading view, a next
    // page keeps the rows and disables the button.
    renderList();
    kjson::Object query;
    query["type"] = kjson::jstr(m_type);
    query["q"] = kjson::jstr(m_search->text().trimmed());
    query["page"] = wanted;
    query["status"] = kjson::jstr(m_status);
    // The kind is a filter for suppliers only, matching the tabs that `renderHead` builds for them
    // alone.
    if (!directory::isClient(m_type))
        query["kind"] = kjson::jstr(m_kind);
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> pending =
            KApi::instance().get(area::organisation::endpoints::kDirectory.url(), std::move(query));
        answer = co_await std::move(pending);
    } catch (...) {
        if (!ticket)
            co_return;
        m_loadingMore = false;
        m_loadingFirst = false;
        renderList();
        // A failed next page leaves rows and page as they were, without a message.
        if (more)
            co_return;
        // A failed first page is passed on to the load cycle, which the constructor set to answer
        // with the pane.
        throw;
    }
    if (!ticket)
        co_return;
    // The old rows are held until the new first page has arrived, so the request itself can fail
    // without losing them.
    if (!more)
        m_items.clear();
    DirectoryPage page = DirectoryPage::fromJson(answer);
    if (page.head)
        m_head = std::move(*page.head);
    m_items.append(std::move(page.items));
    m_page = wanted;
    m_hasMore = page.hasMore;
    m_loadingMore = false;
    m_loadingFirst = false;
    m_received = true;
    // The flags must be cleared before this call: `renderList` leaves the rows alone while
    // `m_loadingMore` is true, so the records just appended would not appear.
    render();
    Q_EMIT pageShown();
}

// ---- actions

void DirectoryScreen::chooseStatus(const QString &value)
{
    // Stored before the reload because `loadPage` reads the member when it builds the query. The
    // segments rebuilt after the answer take their selection from it too.
    m_status = value;
    reload();
}

void DirectoryScreen::chooseKind(const QString &value)
{
    m_kind = value;
    reload();
}

void DirectoryScreen::loadMore()
{
    // Drops presses before the first answer, while a next page is running and after the last page.
    // A second press during a load would ask for the same page again, as `m_page` has not moved
    // yet.
    if (!m_received || m_loadingMore || !m_hasMore)
        return;
    // `reloadWith` gives this page a ticket of its own, so a search or filter change made while it
    // runs outdates it.
    reloadWith([this](KLoadTicket t) { return loadPage(t, true); });
}

void DirectoryScreen::openRecord(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const qint64 id = m_items.at(index).id;
    // A record without a usable id has no card to open.
    if (id < 1)
        return;
    KNav::instance().push(new DirectoryDetailScreen(m_type, id));
}

void DirectoryScreen::callRecord(int index)
{
    if (index >= 0 && index < m_items.size())
        kCall(m_items.at(index).phone);
}

// ---- view

void DirectoryScreen::render()
{
    m_frame.bar->setTitle(titleText());
    // Before the first answer there is no head and there are no rows, so drawing stops at the
    // title and the loading view.
    if (!m_received) {
        m_frame.showLoading();
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    renderHead();
    renderList();
}

void DirectoryScreen::renderHead()
{
    // `takeAt` hands over the layout item, but its widget stays a child of the page, so both are
    // deleted here. Otherwise each answer would leave one more hero behind.
    while (QLayoutItem *item = m_headSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool client = directory::isClient(m_type);
    const QList<KStat> counters = directory::stats(m_head);
    KPageHeroParams params;
    params.icon = KIcons::named(directory::recordIcon(m_type), orgpal::kRecord.fg);
    params.softIcon = true;
    params.accent = orgpal::kRecord.fg;
    params.title = titleText();
    params.subtitle = S::t(QStringLiteral("common_view_only"));
    if (!counters.isEmpty()) {
        auto *chips = new KStatChips(counters);
        chips->setObjectName(QStringLiteral("dir-stats"));
        params.bottom = chips;
    }
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("dir-hero"));
    m_headSlot->addWidget(hero);

    // The note depends on the tabs: when the head lists no kinds, a note that came with it is not
    // shown either.
    if (!client) {
        QList<KTab> tabs;
        for (const DirectoryKind &kind : std::as_const(m_head.kinds)) {
            KTab tab;
            tab.key = kind.value;
            tab.label = kind.label;
            tab.icon = KIcons::named(tab.key == u"service" ? QStringLiteral("build")
                                                           : QStringLiteral("inventory_2"),
                                     KTheme::kMuted);
            if (kind.count)
                tab.count = *kind.count;
            tabs.append(std::move(tab));
        }
        if (!tabs.isEmpty()) {
            // Opens on `m_kind`, so the chosen tab survives being rebuilt.
            auto *strip = new KTabStrip(tabs, m_kind);
            strip->setObjectName(QStringLiteral("dir-kinds"));
            connect(strip, &KTabStrip::changed, this, &DirectoryScreen::chooseKind);
            m_headSlot->addWidget(strip);
            const QString &note = m_head.kindNote;
            if (!note.isEmpty()) {
                auto *alert =
                    new KAlert(note, orgpal::kViewOnlyNote,
                               KIcons::named(QStringLiteral("info"), orgpal::kViewOnlyNote));
                alert->setObjectName(QStringLiteral("dir-kind-note"));
                m_headSlot->addWidget(alert);
            }
        }
    }

    // The status slot sits in the filter panel, apart from the head, so it is emptied on its own;
    // `m_status` restores the selection.
    while (QLayoutItem *item = m_statusSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<std::pair<QString, QString>> &statuses = m_head.statuses;
    if (!statuses.isEmpty()) {
        auto *segments = new KSegmented(statuses, m_status);
        segments->setObjectName(QStringLiteral("dir-status"));
        connect(segments, &KSegmented::changed, this, &DirectoryScreen::chooseStatus);
        m_statusSlot->addWidget(segments);
    }
}

// Works out from the flags what is visible. With 20 rows held, a running first page shows the
// loading view alone; a running next page shows the 20 rows and a visible but disabled button; an
// answer with no records shows the empty pane.
void DirectoryScreen::renderList()
{
    if (!m_loadingMore) {
        QList<KRecordRowData> rows;
        rows.reserve(m_items.size());
        for (qsizetype i = 0; i < m_items.size(); ++i)
            rows.append(directory::row(m_items.at(i), m_type, QString::number(i)));
        m_list->setRows(std::move(rows));
    }
    m_rowsLoading->setVisible(m_loadingFirst);
    m_list->setVisible(!m_loadingFirst && !m_items.isEmpty());
    // `m_received` keeps "no answer yet" from being shown as an empty directory.
    m_empty->setVisible(!m_loadingFirst && m_received && m_items.isEmpty());
    m_more->setVisible(!m_loadingFirst && m_hasMore);
    m_more->setEnabled(!m_loadingMore);
}

// ---- record card

DirectoryDetailScreen::DirectoryDetailScreen(QString type, qint64 id, QWidget *parent)
    : KScreen(parent), m_type(std::move(type)), m_id(id)
{
    setObjectName(QStringLiteral("DirectoryDetailScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dird"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame.bar->setTitle(titleText());
    m_frame.showLoading();
}

QString DirectoryDetailScreen::titleText() const
{
    return directory::typeTitle(m_type);
}

QCoro::Task<void> DirectoryDetailScreen::load(KLoadTicket ticket)
{
    m_frame.showLoading();
    kjson::Object query;
    query["type"] = kjson::jstr(m_type);
    query["id"] = m_id;
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::organisation::endpoints::kDirectory.url(), std::move(query));
    const kjson::Object answer = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_record = directoryRecordOf(answer);
    render();
    Q_EMIT pageShown();
}

// Needs `m_record` to be set, as it is dereferenced at once; `load` stores it just before the
// call.
void DirectoryDetailScreen::render()
{
    const DirectoryRecord &r = *m_record;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(KTheme::kSpaceS);
    auto *name = new KKitLabel(r.name, organisation_type::kDirectoryDetailScreenNameBoldPx,
                               QFont::Bold, KTheme::kText);
    name->setObjectName(QStringLiteral("dird-name"));
    name->setWordWrap(true);
    cardColumn->addWidget(name);
    const QString &romaji = r.romaji;
    if (!romaji.isEmpty()) {
        auto *second =
            new KKitLabel(romaji, organisation_type::kDirectoryDetailScreenSecondNormalPx,
                          QFont::Normal, KTheme::kMuted);
        second->setObjectName(QStringLiteral("dird-romaji"));
        second->setWordWrap(true);
        cardColumn->addWidget(second);
    }
    auto *actions = new KContactActions(r.phone, r.email, r.mapQuery());
    actions->setObjectName(QStringLiteral("dird-actions"));
    cardColumn->addWidget(actions);
    auto *cardView = new KCard(card);
    cardView->setObjectName(QStringLiteral("dird-card"));
    column->addWidget(cardView);

    const auto plain = [](const char *label, const QString &value) -> QWidget * {
        return new KInfoRow(S::t(QString::fromLatin1(label)), value);
    };
    // Copies for the press handlers below: `r` refers into `m_record`, which the next load
    // replaces.
    const QString phone = r.phone;
    const QString email = r.email;
    const QString address = r.addressLine();
    const QString mapQuery = r.mapQuery();
    // The flag after the value lets the row be pressed only when there is a number to call; the
    // e-mail and address rows follow the same rule.
    auto *phoneRow = new KInfoRow(S::t(QStringLiteral("dir_phone")), phone, !phone.isEmpty(),
                                  KIcons::named(QStringLiteral("call"), orgpal::kRecord.fg));
    phoneRow->setObjectName(QStringLiteral("dird-phone"));
    connect(phoneRow, &KInfoRow::clicked, this, [phone] { kCall(phone); });
    auto *mailRow = new KInfoRow(S::t(QStringLiteral("common_email")), email, !email.isEmpty(),
                                 KIcons::named(QStringLiteral("mail"), orgpal::kRecord.fg));
    mailRow->setObjectName(QStringLiteral("dird-email"));
    connect(mailRow, &KInfoRow::clicked, this, [email] { kMail(email); });
    auto *addressRow =
        new KInfoRow(S::t(QStringLiteral("dir_address")), address, !address.isEmpty(),
                     KIcons::named(QStringLiteral("place"), orgpal::kRecord.fg));
    addressRow->setObjectName(QStringLiteral("dird-address"));
    // The row displays `addressLine()`, but the map opens with `mapQuery()`, the same text the
    // contact buttons above receive.
    connect(addressRow, &KInfoRow::clicked, this, [mapQuery] { kMap(mapQuery); });
    auto *contact = new KInfoSection(
        S::t(QStringLiteral("dir_contact")),
        {plain("dir_contact", r.contact), phoneRow, plain("dir_fax", r.fax), mailRow, addressRow});
    contact->setObjectName(QStringLiteral("dird-contact"));
    column->addWidget(contact);
    auto *ident =
        new KInfoSection(S::t(QStringLiteral("tk_sec_ident")),
                         {plain("dir_code", r.code), plain("dir_category", r.category),
                          plain("dir_payment_terms", r.paymentTerms), plain("dir_notes", r.notes)});
    ident->setObjectName(QStringLiteral("dird-ident"));
    column->addWidget(ident);

    if (!r.recentTickets.isEmpty()) {
        auto *title = new KSectionTitle(S::t(QStringLiteral("dir_recent_tickets")));
        title->setObjectName(QStringLiteral("dird-tickets-title"));
        column->addWidget(title);
        for (const kjson::Object &ticket : r.recentTickets)
            column->addWidget(new TicketRow(ticket));
    }
    column->addWidget(
        new KHintBar(S::t(QStringLiteral("common_view_only")),
                     KIcons::named(QStringLiteral("desktop_windows"), orgpal::kRecord.fg)));
    auto *web = new KOpenWebButton(r.webUrl);
    web->setObjectName(QStringLiteral("dird-web"));
    column->addWidget(web);
    column->addStretch(1);
    m_frame.showContent(content);
}
