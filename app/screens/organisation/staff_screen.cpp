/*
 * Shows the staff list with its filters, and one person's details on a page of their own. The
 * chosen status and department live in members and the search text in its field; changing one
 * starts a reload, and loadPage() reads all three when it builds the query. The answer replaces or
 * extends m_items, then render() redraws head, filters and rows. m_page holds the newest page
 * alone while m_items gathers the rows of the pages loaded for the current list, so a row is known
 * by its index in m_items. Opening a row hands a copy of its record to the detail page.
 */
#include "screens/organisation/staff_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_page.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace staff {

std::optional<QColor> statColor(const QString &key)
{
    if (key == u"active")
        return orgpal::kStaffActive;
    if (key == u"departments")
        return orgpal::kRecord.fg;
    if (key == u"results")
        return orgpal::kResults;
    return std::nullopt;
}

QList<KStat> stats(const StaffPage &page)
{
    return orgpage::statChips(page.stats, statColor);
}

// Builds the row from the record alone and touches no screen state. `key` comes back through
// KRecordList::activated when the row is pressed, so the caller picks one it can trace to the
// person.
KRecordRowData row(const StaffPerson &person, const QString &key)
{
    KRecordRowData out;
    out.key = key;
    out.leadingIcon = KIcons::named(QStringLiteral("person"), orgpal::kRecord.fg);
    out.leadingColor = orgpal::kRecord.fg;
    out.leadingGround = orgpal::kRecord.bg;
    out.leadingImage = person.photo;
    out.leadingRound = true;
    out.leadingSide = 40;
    out.title = person.name;
    out.subtitle = person.codeLine();
    // A person without a department gets no chip for it, so the status chip then stands alone.
    if (!person.department.isEmpty())
        out.chips.append({person.department,
                          KIcons::named(QStringLiteral("apartment"), KTheme::kMuted),
                          std::nullopt});
    // The chip's text is the server's label while its colour follows the `active` flag. An
    // inactive person gets two tones: kStaffInactive on the chip and kStaffIdleStripe on the
    // stripe.
    const bool active = person.active;
    const QColor tone = active ? orgpal::kStaffActive : orgpal::kStaffInactive;
    out.chips.append({person.statusLabel, QIcon(), tone});
    out.stripe = active ? orgpal::kStaffActive : orgpal::kStaffIdleStripe;
    out.tappable = true;
    return out;
}

} // namespace staff

StaffScreen::StaffScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("StaffScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("staff"));
    // loadPage() rethrows its failures to the load cycle; this setting makes a failed reload leave
    // the rows in place without a message.
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    // Stays empty until a page arrives; renderHead() clears and refills it on each redraw.
    m_headSlot = new QVBoxLayout;
    m_headSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_headSlot);

    auto *filters = new QWidget;
    auto *filtersColumn = new QVBoxLayout(filters);
    filtersColumn->setContentsMargins(0, 0, 0, 0);
    filtersColumn->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("staff-search"));
    filtersColumn->addWidget(m_search);
    // The caption texts come with the page, so only empty hosts are made here. Each needs its
    // layout already, because renderFilters() works through host->layout().
    m_statusCaption = new QWidget;
    new QVBoxLayout(m_statusCaption);
    m_statusCaption->layout()->setContentsMargins(0, 0, 0, 0);
    filtersColumn->addWidget(m_statusCaption);
    m_statusSlot = new QVBoxLayout;
    m_statusSlot->setContentsMargins(0, 0, 0, 0);
    filtersColumn->addLayout(m_statusSlot);
    m_departmentCaption = new QWidget;
    new QVBoxLayout(m_departmentCaption);
    m_departmentCaption->layout()->setContentsMargins(0, 0, 0, 0);
    filtersColumn->addWidget(m_departmentCaption);
    m_departments = new QComboBox;
    m_departments->setObjectName(QStringLiteral("staff-department"));
    m_departments->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filtersColumn->addWidget(m_departments);
    // QComboBox::activated fires for a user's choice only. renderFilters() refills the box and
    // sets its index after every answer, so a signal that also fires for those changes would start
    // one reload after another.
    connect(m_departments, &QComboBox::activated, this,
            [this](int index) { chooseDepartment(m_departments->itemData(index).toLongLong()); });
    KPanelParams panel;
    panel.child = filters;
    auto *filtersPanel = new KPanel(std::move(panel));
    filtersPanel->setObjectName(QStringLiteral("staff-filters"));
    column->addWidget(filtersPanel);

    m_list = new KRecordList;
    m_list->setObjectName(QStringLiteral("staff-list"));
    // The key is the row's index in m_items as text, "7" for the eighth person, and toInt() turns
    // it back into that index.
    connect(m_list, &KRecordList::activated, this,
            [this](const QString &key) { openPerson(key.toInt()); });
    column->addWidget(m_list);

    auto *moreRow = new QHBoxLayout;
    moreRow->setContentsMargins(0, 0, 0, 0);
    auto *more = new KOutlineButton(QIcon(), S::t(QStringLiteral("common_load_more")), false);
    more->setObjectName(QStringLiteral("staff-more"));
    connect(more, &KOutlineButton::clicked, this, &StaffScreen::loadMore);
    // Button and ring share this row and take turns: renderList() shows at most one of them.
    m_more = more;
    moreRow->addWidget(m_more, 1);
    auto *ring = new KLoading(18, KRole::kAccent);
    ring->setObjectName(QStringLiteral("staff-more-loading"));
    m_moreRing = ring;
    moreRow->addWidget(m_moreRing, 0, Qt::AlignCenter);
    column->addLayout(moreRow);
    column->addStretch(1);
    m_frame.scroll->setWidget(content);

    m_searchTimer = KTimers::make(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] { reload(); });
    // Each change starts the single-shot timer again, so a word typed quickly ends in one reload
    // with the whole text.
    connect(m_search, &KSearchField::changed, this, [this] { m_searchTimer->start(); });
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
    // There is no page yet, so this call only sets the title and shows the loading pane.
    render();
}

StaffScreen::~StaffScreen()
{
    // Ends a waiting search, so that no timeout asks for a reload while the screen is being torn
    // down.
    m_searchTimer->stop();
}

QString StaffScreen::titleText() const
{
    // The module's name stands in before the first answer, and also when the page brings an empty
    // title.
    const QString own = m_page ? m_page->title : QString();
    return own.isEmpty() ? S::t(QStringLiteral("mod_staff")) : own;
}

// ---- loading

QCoro::Task<void> StaffScreen::load(KLoadTicket ticket)
{
    // A load started through this override is a first page with the filters as they stand; only
    // loadMore() appends.
    QCoro::Task<void> loading = loadPage(ticket, false);
    co_await std::move(loading);
}

QCoro::Task<void> StaffScreen::loadPage(KLoadTicket ticket, bool append)
{
    // m_pageNumber moves on only after an answer. With page 2 shown, a next page asks for 3, and
    // if that fails the next try asks for 3 again.
    const qint64 wanted = append ? m_pageNumber + 1 : 1;
    // A next page of an earlier list is dropped with its ticket; only this load's own shows.
    m_loadingMore = append;
    renderList();
    kjson::Object query;
    query["status"] = kjson::jstr(m_status);
    // 0 means no department is chosen, and the key is then left out. The status is sent with each
    // load.
    if (m_department > 0)
        query["department_id"] = m_department;
    // The text is read when the load starts, not when it was typed. Blanks alone count as no
    // search.
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    query["page"] = wanted;
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> pending =
            KApi::instance().get(area::organisation::endpoints::kStaffPage.url(), std::move(query));
        answer = co_await std::move(pending);
    } catch (...) {
        // Only the load that is still current may bring the button back, since a newer one has set
        // m_loadingMore for itself. The exception goes on to the load cycle in both cases.
        if (ticket) {
            m_loadingMore = false;
            renderList();
        }
        throw;
    }
    // Tested before any member changes, so a late answer leaves no trace in the list, the page or
    // the page number.
    if (!ticket)
        co_return;
    // The old rows go only once the new ones are here. They stay on screen during a reload and
    // survive one that fails.
    if (!append)
        m_items.clear();
    StaffPage page = StaffPage::fromJson(answer);
    // The rows are copied out first, because `page` is moved into m_page just below.
    m_items.append(page.items);
    m_pageNumber = wanted;
    m_page = std::move(page);
    // Has to be false before render(): renderList() then takes in the new rows and offers the
    // button instead of the ring.
    m_loadingMore = false;
    render();
    Q_EMIT pageShown();
}

// ---- actions

void StaffScreen::chooseStatus(const QString &value)
{
    m_status = value;
    reload();
}

void StaffScreen::chooseDepartment(qint64 id)
{
    // A negative id becomes 0, which loadPage() treats as no department.
    m_department = std::max<qint64>(0, id);
    reload();
}

void StaffScreen::loadMore()
{
    // Nothing happens before the first page, after the last one, or while a next page is under
    // way. Without the middle test a second click would ask for the same page number again.
    if (!m_page || m_loadingMore || !m_page->hasMore())
        return;
    // Running through reloadWith() gives this load a ticket of its own, so a filter changed
    // meanwhile makes its answer stale.
    reloadWith([this](KLoadTicket t) { return loadPage(t, true); });
}

void StaffScreen::openPerson(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // The detail page takes the record by value, so a reload that replaces m_items does not
    // disturb an open page.
    KNav::instance().push(new StaffDetailScreen(m_items.at(index)));
}

// ---- view

void StaffScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    renderHead();
    renderFilters();
    renderList();
}

void StaffScreen::renderHead()
{
    // takeAt() gives up ownership of the layout item, and deleting the item does not delete its
    // widget, so both are deleted here.
    while (QLayoutItem *item = m_headSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *chips = new KStatChips(staff::stats(*m_page));
    chips->setObjectName(QStringLiteral("staff-stats"));
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("groups"), orgpal::kStaffActive);
    params.softIcon = true;
    params.accent = orgpal::kStaffActive;
    params.title = m_page->title;
    params.bottom = chips;
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("staff-hero"));
    m_headSlot->addWidget(hero);
}

void StaffScreen::renderFilters()
{
    m_search->setPlaceholderText(m_page->searchLabel);
    const auto caption = [](QWidget *host, const QString &text) {
        while (QLayoutItem *item = host->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        host->layout()->addWidget(new KFieldLabel(text));
    };
    caption(m_statusCaption, m_page->statusLabel);
    caption(m_departmentCaption, m_page->departmentLabel);

    const QList<std::pair<QString, QString>> &statuses = m_page->statuses;
    // While the server sends the same options the control is kept and only its selection is set.
    // Otherwise it is deleted, which also takes it out of the layout, and a new one is built, so
    // the slot never holds two.
    auto *shown = m_statusSlot->count()
                      ? qobject_cast<KSegmented *>(m_statusSlot->itemAt(0)->widget())
                      : nullptr;
    if (shown && statuses == m_shownStatuses) {
        shown->setSelected(m_status);
    } else {
        delete shown;
        m_shownStatuses = statuses;
        auto *segments = new KSegmented(statuses, m_status);
        segments->setObjectName(QStringLiteral("staff-status"));
        connect(segments, &KSegmented::changed, this, &StaffScreen::chooseStatus);
        m_statusSlot->addWidget(segments);
    }

    m_departments->clear();
    for (const auto &[label, id] : m_page->departments)
        m_departments->addItem(label, id);
    // findData() gives -1 for a department the new list lacks, and max() turns that into the first
    // entry.
    m_departments->setCurrentIndex(std::max(0, m_departments->findData(m_department)));
    m_departments->setVisible(m_departments->count() > 0);
}

void StaffScreen::renderList()
{
    QList<KRecordRowData> rows;
    rows.reserve(m_items.size());
    // Keys are counted anew on each call, so they match m_items as it stands now.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        rows.append(staff::row(m_items.at(i), QString::number(i)));
    // With 40 rows shown and a next page under way, the counts agree and m_loadingMore is true, so
    // the rows are left alone and only button and ring change. Once the answer is in,
    // m_loadingMore is false and the longer list is set.
    if (m_list->rowCount() != rows.size() || !m_loadingMore)
        m_list->setRows(std::move(rows));
    m_list->setVisible(!m_items.isEmpty());
    const bool more = m_page && m_page->hasMore();
    m_more->setVisible(more && !m_loadingMore);
    m_more->setEnabled(!m_loadingMore);
    m_moreRing->setVisible(more && m_loadingMore);
}

// ---- detail

StaffDetailScreen::StaffDetailScreen(StaffPerson person, QWidget *parent)
    : QWidget(parent), m_person(std::move(person))
{
    setObjectName(QStringLiteral("StaffDetailScreen"));
    const KPageFrame frame = kPageFrame(this, QStringLiteral("staff-detail"));
    frame.bar->setTitle(S::t(QStringLiteral("mod_staff")));
    QScrollArea *scroll = frame.scroll;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(KTheme::kSpaceS);
    auto *photo =
        new KPersonAvatar(m_person.photo, QString(), 80, orgpal::kRecord.fg, orgpal::kRecord.bg);
    photo->setObjectName(QStringLiteral("staff-detail-photo"));
    cardColumn->addWidget(photo, 0, Qt::AlignHCenter);

    // `person` was moved into m_person by the initialiser list, so from here on only the member
    // holds the data.
    const QString &name = m_person.name;
    auto *nameLabel = new KKitLabel(name, organisation_type::kStaffDetailScreenNameLabelExtraBoldPx,
                                    QFont::ExtraBold, KTheme::kText);
    nameLabel->setObjectName(QStringLiteral("staff-detail-name"));
    nameLabel->setAlignment(Qt::AlignHCenter);
    nameLabel->setWordWrap(true);
    cardColumn->addWidget(nameLabel);
    const QString &kana = m_person.kana;
    if (!kana.isEmpty() && kana != name) {
        auto *kanaLabel =
            new KKitLabel(kana, organisation_type::kStaffDetailScreenKanaLabelNormalPx,
                          QFont::Normal, KTheme::kMuted);
        kanaLabel->setObjectName(QStringLiteral("staff-detail-kana"));
        kanaLabel->setAlignment(Qt::AlignHCenter);
        kanaLabel->setWordWrap(true);
        cardColumn->addWidget(kanaLabel);
    }
    auto *chipsHost = new QWidget;
    chipsHost->setObjectName(QStringLiteral("staff-detail-chips"));
    auto *chips = new QHBoxLayout(chipsHost);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    // This stretch and the one after the last chip keep the chips in the middle.
    chips->addStretch(1);
    chips->addWidget(kMetaChip(
        {m_person.codeLine(), KIcons::named(QStringLiteral("badge"), KTheme::kMuted), {}}));
    if (!m_person.department.isEmpty())
        chips->addWidget(kMetaChip({m_person.department,
                                    KIcons::named(QStringLiteral("apartment"), orgpal::kRecord.fg),
                                    orgpal::kRecord.fg}));
    chips->addWidget(kMetaChip({m_person.statusLabel, QIcon(),
                                m_person.active ? orgpal::kStaffActive : orgpal::kStaffInactive}));
    chips->addStretch(1);
    cardColumn->addWidget(chipsHost);
    auto *cardView = new KCard(card, QMargins(16, 20, 16, 20));
    cardView->setObjectName(QStringLiteral("staff-detail-card"));
    column->addWidget(cardView);

    column->addWidget(new KContactActions(m_person.phone, m_person.email, {}));

    if (KSession::instance().can(QStringLiteral("attendance.approve")) && m_person.id > 0) {
        auto *profile = new KOutlineButton(KIcons::named(QStringLiteral("badge"), KTheme::kPrimary),
                                           S::t(QStringLiteral("ap_title")), false);
        profile->setObjectName(QStringLiteral("staff_attendance_profile"));
        connect(profile, &KOutlineButton::clicked, this, &StaffDetailScreen::openAttendanceProfile);
        column->addWidget(profile);
    }
    auto *web = new KOpenWebButton(m_person.webUrl);
    web->setObjectName(QStringLiteral("staff-detail-web"));
    column->addWidget(web);
    column->addStretch(1);
    scroll->setWidget(content);
}

void StaffDetailScreen::openAttendanceProfile()
{
    const qint64 id = m_person.id;
    // The button exists only for a positive id, but the method is public, so it tests the id
    // itself.
    if (id <= 0)
        return;
    KNav::instance().push(kMakeScreen(AttendanceProfileArgs{id, 0, 0}));
}
