/*
 * Shows a paged list of reports with folders, a search, filters, bulk confirmation and a switch to
 * a report center. Loads go through fetch(), which asks with a copy of m_query plus the search
 * text, stores the answer in m_page, m_items and the row model, and then picks the cheapest
 * update: append rows, updateFrame() or a full rebuild(). rebuild() makes a new page widget for
 * the wide or narrow layout, while the search field, the painted list and the bulk bar are carried
 * over from page to page. m_draft holds filter edits until applyFilters() copies them into
 * m_query. Work that waits for an answer checks its load ticket or a QPointer before it touches
 * the screen again.
 */
#include "screens/reports/reports_screen.h"
#include "screens/reports/reports_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/reports_args.h"
#include "screens/reports/model/request_roadmap.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_rows.h"
#include "screens/reports/reports_type.h"
#include "screens/reports/request_tags.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The folder tabs: each folder's label, icon (when it has one) and count (when it has one).
QList<KTab> tabsOfFolders(const QList<ReportsFolder> &folders)
{
    QList<KTab> tabs;
    for (const ReportsFolder &folder : folders) {
        // A folder without a count keeps an empty optional here, so its tab differs from one that
        // counts zero; the wide rail in updateFrame() draws both as 0.
        std::optional<int> count;
        if (folder.count)
            count = int(*folder.count);
        tabs.append({folder.key, folder.label,
                     folder.icon.isEmpty() ? QIcon() : KIcons::of(folder.icon, KTheme::kSlate),
                     count});
    }
    return tabs;
}

// The text is shown literally, so markup in a report or a server label is not interpreted. Mouse
// events pass through to the widget underneath, which lets a label lie on something clickable
// without swallowing the click.
KKitLabel *plainLabel(const QString &text, qreal size, QFont::Weight weight, QColor color)
{
    auto *label = new KKitLabel(text, size, weight, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A white rounded card named `name` holding `layout`'s widgets.
QWidget *plainCard(const QString &name, QLayout *layout)
{
    // setLayout() hands the layout's widgets to the card as children, so they are destroyed with
    // it. The card itself has no parent yet: the caller must put it into a layout.
    auto *card = new ReportsCardFrame;
    card->setObjectName(name);
    card->setLayout(layout);
    return card;
}

// A count pill in `ink` on `fill`, empty until the page's counts arrive; clicks go through to
// the row or title under it.
KChipLabel *countPill(QColor ink, QColor fill)
{
    // The tone is worked out from the two colours once, here; updateFrame() gives the rail's pills
    // a new style when the chosen folder changes.
    auto *pill = new KChipLabel(QString(), reportspal::kCountPill.withTone(kToneOn(ink, fill)));
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pill;
}

} // namespace

// Builds just the parts that outlive a page: the switch, the body with its scroll area, the search
// field, the list and the bulk bar. Everything that needs server texts waits for the first answer,
// when fetch() calls rebuild().
ReportsScreen::ReportsScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ReportsScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Over a shown list a failed reload says nothing: the list stays.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setFocusTab(3);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // For those who handle reports: their own list or the report center.
    auto *switchHost = new QWidget;
    auto *switchRow = new QHBoxLayout(switchHost);
    switchRow->setContentsMargins(14, 10, 14, 0);
    // This first switch has no options and sits in a hidden host. Once a page brings a center,
    // rebuild() puts a filled switch in its place under the same object name.
    m_switch = new KSegmented;
    m_switch->setObjectName(QStringLiteral("reports-center-switch"));
    connect(m_switch, &KSegmented::changed, this, &ReportsScreen::setSide);
    switchRow->addWidget(m_switch, 1);
    switchHost->hide();
    outer->addWidget(switchHost);
    // The body holds the scroll area and, after the first visit, the report center. setSide()
    // shows one of the two at a time.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("reports-body"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    outer->addWidget(m_body, 1);
    setFailurePaneArea(m_body);

    // Parented to the screen and hidden, because no page exists to hold it yet; resultsCard()
    // moves it into its row. fetch() reads the text straight from this field, so typing changes
    // nothing in m_query.
    m_search = new KSearchField(QString(), false, this);
    m_search->setObjectName(QStringLiteral("reports-search"));
    m_search->hide();
    connect(m_search, &KSearchField::submitted, this, [this] { refresh(); });

    // The reports: one painted list that lives across pages, folders and layouts.
    m_rows = new ReportsRowsView(this);
    m_rows->hide();
    m_rows->rowsModel()->setAwaitingText(S::t(QStringLiteral("rep_awaiting")));
    connect(m_rows, &ReportsRowsView::opened, this, &ReportsScreen::openReport);
    connect(m_rows, &ReportsRowsView::selectionToggled, this, &ReportsScreen::setSelected);
    connect(m_rows, &ReportsRowsView::tagOpened, this, &ReportsScreen::openTag);

    m_translations = new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); });

    m_scroll = kPageScroll(QStringLiteral("reports-scroll"));
    m_scroll->setWidgetResizable(true);
    bodyLayout->addWidget(m_scroll, 1);
    KPullRefresh::onScreen(this, m_scroll, [this] { refresh(); });

    // The bulk bar stands in the list's column; it lives on across rebuilds.
    m_bulkBar = new ReportsCardFrame(this);
    m_bulkBar->setObjectName(QStringLiteral("reports-bulk-bar"));
    m_bulkBar->hide();
}

ReportsScreen::~ReportsScreen() = default;

// The folder changes in m_query before the answer arrives, and the filters and search text stay as
// they are. The load starts again at page 1.
void ReportsScreen::setFolder(const QString &key)
{
    m_query.folder = key;
    refresh();
}

// Loads page 1 with the current query and replaces the rows shown, including those added by
// loadMore().
void ReportsScreen::refresh()
{
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, false); });
}

void ReportsScreen::loadMore()
{
    // Without a page there is no next number to ask for, and m_loadingMore stops a second click
    // from asking for the same page twice. fetch() sets that flag, not this method.
    if (!m_page || !m_page->hasMore() || m_loadingMore)
        return;
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, true); });
}

QCoro::Task<void> ReportsScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = fetch(ticket, false);
    co_await std::move(loading);
}

// Loads one page and brings the screen in line with it. With append the rows go after the present
// ones, otherwise they replace them. The order matters: the rows are set first, then m_page, and
// after that the frame, because frameKey(), updateFrame() and rebuild() all read the new m_page.
QCoro::Task<void> ReportsScreen::fetch(KLoadTicket ticket, bool append)
{
    // The request works on its own copy, so m_query.page changes after a good answer and not
    // before. With page 2 shown, append asks for page 3; a refresh asks for page 1; append without
    // any page also asks for page 1.
    ReportsQuery ask = m_query;
    ask.search = m_search->text();
    ask.page = append && m_page ? m_page->page + 1 : 1;
    // A plain reload clears the flag as well, so a refresh started during a load-more takes the
    // list out of its loading state.
    m_loadingMore = append;
    if (append)
        placeLoadMore();
    ReportsPage shown;
    try {
        QCoro::Task<kjson::Object> call =
            KApi::instance().get(area::reports::endpoints::kReportsPage.url(), ask.toJson());
        const kjson::Object answer = co_await std::move(call);
        // Checked right after the wait and before any member is used: an answer whose ticket no
        // longer holds must change neither the rows nor the flags.
        if (!ticket)
            co_return;
        shown = ReportsPage::fromJson(answer);
    } catch (...) {
        // The load-more button was disabled before the request, so a failure must enable it again
        // for another try. The exception then travels on to the load cycle, and a stale ticket
        // leaves the button alone.
        if (ticket) {
            m_loadingMore = false;
            placeLoadMore();
        }
        throw;
    }
    m_loadingMore = false;
    m_query.page = ask.page;
    // Holds the raw items of this page alone, for the translation record further down. It is
    // filled now because shown is moved into m_page before that point.
    kjson::Array fresh;
    for (const kjson::Object &item : shown.items)
        fresh.push_back(item);
    // Rows can be added in place just when a page and its widgets already exist. An append without
    // m_content still joins old and new rows in the model, but then goes through rebuild().
    const bool appended = append && m_page && m_content;
    if (append)
        m_items.append(shown.items);
    else
        m_items = shown.items;
    if (appended)
        m_rows->rowsModel()->appendRows(shown.rows);
    else if (append)
        m_rows->rowsModel()->setRows(m_rows->rowsModel()->rows() + shown.rows);
    else
        m_rows->rowsModel()->setRows(shown.rows);
    // m_page describes the latest answer, so its labels, folders and total come from the last page
    // loaded, while m_items and the row model hold the rows of all pages appended so far.
    m_page = std::move(shown);
    loadCycle().setHasContent(true);
    // A further page only adds its rows; anything else lays the page out anew.
    if (appended) {
        placeLoadMore();
        rebuildBulkBar();
    } else if (m_content && (width() >= kWideFrom) == m_wide && frameKey() == m_frameKey) {
        // Another folder, search or filter of the same page: only what changed is put in place.
        updateFrame();
    } else {
        rebuild();
    }
    // Recorded under its page number, so that a later translation refresh can ask for that same
    // page through fetchPage().
    m_translationPages.record(int(ask.page), fresh);
    m_translations->watch(m_translationPages.isWaiting());
    // Runs detached: the reports are on screen at once and their tags follow when they arrive.
    kDetach(loadTags(ticket), QStringLiteral("request tags of the reports tab"));
    Q_EMIT pageShown();
}

QCoro::Task<void> ReportsScreen::loadTags(KLoadTicket ticket)
{
    // Asks for the rows of all loaded pages, not just the newest, because setTags() is given one
    // complete map for the list.
    QList<qint64> ids;
    for (const ReportsItem &row : m_rows->rowsModel()->rows())
        ids.append(row.id);
    QCoro::Task<std::optional<QMap<qint64, KRequestTag>>> asking =
        KRequestRoadmap::instance().tags(ids);
    std::optional<QMap<qint64, KRequestTag>> tags = co_await std::move(asking);
    // A later load asks for its own tags; a failed ask keeps the tags shown.
    if (!ticket || ticket.seq() != loadCycle().seq() || !tags)
        co_return;
    m_rows->rowsModel()->setTags(std::move(*tags));
    Q_EMIT tagsShown();
}

// Reads one page again for the translation refresh and returns its raw items without changing the
// page, the rows or the flags. It uses the current folder, filters and search text, so the result
// belongs to the list now shown.
QCoro::Task<kjson::Array> ReportsScreen::fetchPage(qint64 page)
{
    ReportsQuery ask = m_query;
    ask.search = m_search->text();
    ask.page = page;
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::reports::endpoints::kReportsPage.url(), ask.toJson());
    const kjson::Object answer = co_await std::move(call);
    kjson::Array out;
    for (const kjson::Object &item : kjson::requireObjects<KShapeError>(answer, "items"))
        out.push_back(item);
    co_return out;
}

// Looks again at the recorded pages and merges new translations into the rows already on screen.
// Nothing is laid out anew, so folder, selection and scroll position stay.
QCoro::Task<void> ReportsScreen::refreshTranslations()
{
    QPointer<ReportsScreen> self(this);
    QCoro::Task<bool> refreshing = m_translationPages.refreshFor(
        this,
        [self](const QList<std::pair<QString, kjson::Object>> &updates) {
            if (!self || updates.isEmpty())
                return;
            // The helper works on a kjson::Array, so the items are copied into one, updated there
            // in the two named fields, and turned back into both lists below.
            kjson::Array rows;
            for (const kjson::Object &item : std::as_const(self->m_items))
                rows.push_back(item);
            updateReaderTranslationFields(rows, updates,
                                          {QStringLiteral("subject"), QStringLiteral("excerpt")});
            QList<kjson::Object> merged;
            QList<ReportsItem> drawn;
            merged.reserve(qsizetype(rows.size()));
            drawn.reserve(qsizetype(rows.size()));
            for (const kjson::Value &row : rows) {
                // An entry that is not an object becomes an empty one rather than being dropped.
                // That keeps m_items and the drawn rows equally long and in the same order: ten
                // items in, ten rows out.
                merged.append(kjson::obj(&row) ? *kjson::obj(&row) : kjson::Object());
                drawn.append(ReportsItem::fromJson(merged.last()));
            }
            self->m_items = merged;
            self->m_rows->rowsModel()->replaceRows(drawn);
            Q_EMIT self->translationsShown();
        },
        [self](int page) -> QCoro::Task<kjson::Array> {
            // The pages check the screen before each fetch.
            return self->fetchPage(page);
        });
    const bool current = co_await std::move(refreshing);
    // A result of false means no more work for this screen, so its members are left untouched
    // after the wait.
    if (current)
        m_translations->watch(m_translationPages.isWaiting());
}

// The selection is a set of ids kept apart from the rows. It survives another folder, search or
// page, and selecting the same report twice leaves one entry.
void ReportsScreen::setSelected(qint64 id, bool on)
{
    if (on)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    rebuildBulkBar();
}

// The model draws the check marks, but m_selected is the one source for them. The confirming flag
// goes along so that the rows know a bulk run is under way.
void ReportsScreen::syncSelection()
{
    m_rows->rowsModel()->setSelection(m_selected, m_confirming);
}

void ReportsScreen::openTag(qint64 id)
{
    // A row may have been drawn before its tag arrived or may have none; then there is nothing to
    // open.
    const KRequestTag *tag = m_rows->rowsModel()->tagOf(id);
    if (!tag)
        return;
    QPointer<ReportsScreen> self(this);
    // The sheet can outlast the screen, so its callback holds a QPointer and opens the report just
    // when the screen still exists.
    kDetach(showRequestRoadmapSheet(this, *tag,
                                    [self, id] {
                                        if (self)
                                            self->openReport(id);
                                    }),
            QStringLiteral("showing a report's request roadmap"));
}

// Resizing lays the page out anew when the width crosses kWideFrom and not on each pixel. Before
// the first page there is nothing to lay out.
void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && (width() >= kWideFrom) != m_wide)
        rebuild();
}

// Narrow: the page head with its actions.
QWidget *ReportsScreen::hero()
{
    // m_page must be set: rebuild() checks it before calling this or any of the other page
    // builders.
    const ReportsPage &page = *m_page;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("inbox"), Qt::white);
    params.title = page.title;
    params.subtitle = page.intro;
    if (!page.kana.isEmpty())
        params.bottom =
            plainLabel(page.kana, reports_type::kHeroBottomNormalPx, QFont::Normal, KTheme::kMuted);
    if (KSession::instance().can(QStringLiteral("bug_reports.create")))
        params.actions.append(
            {page.label(QStringLiteral("new")), KIcons::named(QStringLiteral("add"), Qt::white),
             [] {
                 kDetach(KNav::instance().push(kMakeScreen(ReportComposeArgs{})),
                         QStringLiteral("opening the composer from the reports tab"));
             },
             KActionKind::Primary});
    params.actions.append({S::t(QStringLiteral("mod_reports_panel")), QIcon(),
                           [this] { openPanel(); }, KActionKind::Outline});
    // An empty label means no button, so the server decides through its texts whether this action
    // is offered.
    if (const QString incidents = page.label(QStringLiteral("incidents")); !incidents.isEmpty())
        params.actions.append(
            {incidents, QIcon(),
             [] {
                 kOpenWeb(KConfig::withTenant(KConfig::baseUrl() +
                                              QStringLiteral("/modules/occurrences/index.php")));
             },
             KActionKind::Outline});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("reports-hero"));
    return hero;
}

// Wide: the header card with its buttons.
QWidget *ReportsScreen::wideHeader()
{
    const ReportsPage &page = *m_page;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto *tile = new QLabel;
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(
        QStringLiteral("background:" KCSS_REPORTS_LINK_FILL ";border-radius:12px;"));
    tile->setPixmap(
        KIcons::pixmap(QStringLiteral("inbox"), 24, reportspal::kLink, devicePixelRatioF()));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(page.title, reports_type::kWideHeaderExtraBoldPx, QFont::ExtraBold,
                                KTheme::kInk));
    if (!page.kana.isEmpty())
        texts->addWidget(plainLabel(page.kana, reports_type::kWideHeaderNormalPx, QFont::Normal,
                                    KTheme::kMuted));
    if (!page.intro.isEmpty())
        texts->addWidget(plainLabel(page.intro, reports_type::kWideHeaderNormalPx2, QFont::Normal,
                                    KTheme::kMuted));
    row->addLayout(texts, 1);
    // Makes a button and adds it to the header row at once, so the order of the calls below is the
    // order from left to right. It captures locals by reference and must not be kept beyond this
    // function.
    const auto button = [&](const QString &name, const QString &text, bool primary) {
        auto *b = new QPushButton(kPlainButtonText(text));
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            primary
                ? QStringLiteral("QPushButton{min-height:36px;max-height:36px;padding-top:0;"
                                 "padding-bottom:0;background:" KCSS_REPORTS_LINK
                                 ";color:" KCSS_SURFACE ";border:none;"
                                 "border-radius:10px;padding-left:14px;padding-right:14px;font-"
                                 "size:14px;font-weight:700;}")
                : QStringLiteral(
                      "QPushButton{min-height:36px;max-height:36px;padding-top:0;padding-bottom:0;"
                      "background:" KCSS_SURFACE ";color:" KCSS_TEXT
                      ";border:1px solid " KCSS_BORDER_STRONG
                      ";border-radius:10px;padding-left:14px;padding-right:14px;font-size:"
                      "14px;font-weight:600;}"));
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    if (KSession::instance().can(QStringLiteral("bug_reports.create"))) {
        connect(button(QStringLiteral("reports_new"), page.label(QStringLiteral("new")), true),
                &QPushButton::clicked, this, [] {
                    kDetach(KNav::instance().push(kMakeScreen(ReportComposeArgs{})),
                            QStringLiteral("opening the composer from the reports tab"));
                });
    }
    connect(
        button(QStringLiteral("reports_panel"), S::t(QStringLiteral("mod_reports_panel")), false),
        &QPushButton::clicked, this, &ReportsScreen::openPanel);
    if (const QString incidents = page.label(QStringLiteral("incidents")); !incidents.isEmpty())
        connect(button(QStringLiteral("reports-incidents"), incidents, false),
                &QPushButton::clicked, this, [] {
                    kOpenWeb(KConfig::withTenant(KConfig::baseUrl() +
                                                 QStringLiteral("/modules/occurrences/index.php")));
                });
    return plainCard(QStringLiteral("reports-header"), row);
}

// Narrow: the folders as tabs with their counts.
QWidget *ReportsScreen::folderTabs()
{
    const QList<KTab> tabs = tabsOfFolders(m_page->folders);
    auto *strip = new KTabStrip(tabs, m_query.folder);
    strip->setObjectName(QStringLiteral("reports-folders"));
    // updateFrame() uses this pointer to refresh the counts. It points into the page widget, which
    // is why rebuild() resets it before making another page.
    m_strip = strip;
    for (KTabButton *tab : strip->buttons())
        tab->setObjectName(QStringLiteral("reports_folder_") + tab->tab().key);
    connect(strip, &KTabStrip::changed, this, [this, strip](const QString &key) {
        // The tab is marked straight away, without waiting for the server's answer.
        strip->setSelected(key);
        setFolder(key);
    });
    return strip;
}

// Wide: the folder rail, the current folder highlighted.
QWidget *ReportsScreen::rail()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("reports-rail"));
    host->setFixedWidth(kRailWidth);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    KKitLabel *caption = plainLabel(S::t(QStringLiteral("desk_rep_rail")).toUpper(),
                                    reports_type::kRailCaptionBoldPx, QFont::Bold, KTheme::kHint);
    caption->setContentsMargins(10, 0, 0, 4);
    column->addWidget(caption);
    // Entry i belongs to folder i of m_page. updateFrame() pairs them by index, so a folder must
    // not be skipped in this loop.
    m_railRows.clear();
    for (const ReportsFolder &folder : m_page->folders) {
        const bool chosen = folder.key == m_query.folder;
        auto *button = new QPushButton(kPlainButtonText(folder.label));
        button->setObjectName(QStringLiteral("reports_folder_") + folder.key);
        button->setCheckable(true);
        button->setChecked(chosen);
        button->setCursor(Qt::PointingHandCursor);
        if (!folder.icon.isEmpty())
            button->setIcon(KIcons::of(folder.icon, chosen ? reportspal::kLink : KTheme::kSlate));
        button->setStyleSheet(
            QStringLiteral("QPushButton{min-height:0;text-align:left;background:transparent;"
                           "color:" KCSS_TEXT_BODY ";border:"
                           "none;border-radius:10px;"
                           "padding:8px "
                           "10px;font-size:%1px;font-weight:500;}QPushButton:hover{"
                           "background:" KCSS_SURFACE_MUTED ";}"
                           "QPushButton:checked{background:" KCSS_REPORTS_LINK_FILL
                           ";color:" KCSS_REPORTS_LINK ";font-weight:700;}")
                .arg(reports_type::kReportsButtonCssPx));
        // The pill lies in a layout inside the button: the stretch pushes it to the right edge
        // while the button draws its own text at the left.
        auto *line = new QHBoxLayout(button);
        line->setContentsMargins(0, 0, 10, 0);
        line->addStretch(1);
        auto *badge = countPill(KTheme::kSlate, reportspal::kQuietFill);
        line->addWidget(badge, 0, Qt::AlignVCenter);
        m_railRows.append({button, badge});
        connect(button, &QPushButton::clicked, this, [this, key = folder.key] {
            // A click on the current folder would uncheck its checkable button. The rebuild
            // restores the highlight without loading anything.
            if (key != m_query.folder)
                setFolder(key);
            else
                rebuild();
        });
        column->addWidget(button);
    }
    if (!m_page->foldersHint.isEmpty()) {
        KKitLabel *hint = plainLabel(m_page->foldersHint, reports_type::kRailHintNormalPx,
                                     QFont::Normal, KTheme::kHint);
        hint->setObjectName(QStringLiteral("reports-folders-hint"));
        hint->setContentsMargins(10, 8, 6, 0);
        column->addWidget(hint);
    }
    return host;
}

// The results card: the caption, the folder with its total, the search and the reload.
QWidget *ReportsScreen::resultsCard()
{
    // Moves the shared search field into the new card and leaves the title and total empty;
    // updateFrame() fills those in at the end of rebuild() and after later loads.
    const ReportsPage &page = *m_page;
    auto *column = new QVBoxLayout;
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(KTheme::kSpaceS);
    if (!page.resultsLabel.isEmpty())
        column->addWidget(plainLabel(page.resultsLabel.toUpper(), reports_type::kResultsCardBoldPx,
                                     QFont::Bold, KTheme::kHint));
    auto *title = new QHBoxLayout;
    title->setSpacing(KTheme::kSpaceS);
    m_folderTitle = plainLabel(QString(), reports_type::kResultsCardFolderTitleExtraBoldPx,
                               QFont::ExtraBold, KTheme::kInk);
    m_folderTitle->setObjectName(QStringLiteral("reports-folder-title"));
    title->addWidget(m_folderTitle);
    m_total = countPill(reportspal::kLink, reportspal::kLinkFill);
    m_total->setObjectName(QStringLiteral("reports-total"));
    title->addWidget(m_total, 0, Qt::AlignVCenter);
    title->addStretch(1);
    column->addLayout(title);
    m_search->setPlaceholderText(page.filterLabel(QStringLiteral("search_placeholder")));
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(KTheme::kSpaceS);
    if (m_wide) {
        // setFixedWidth() sets both the minimum and the maximum, so the narrow branch has to undo
        // both. With one of them left at 360 the field could not follow the width of a narrow
        // window.
        m_search->setFixedWidth(360);
        searchRow->addWidget(m_search);
    } else {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        searchRow->addWidget(m_search, 1);
    }
    m_search->show();
    // The server names the button; without its word it keeps the shared one.
    QString searchLabel = page.filterLabel(QStringLiteral("search"));
    if (searchLabel.isEmpty())
        searchLabel = S::t(QStringLiteral("common_search"));
    // Narrow, the button shows just its icon, so the tooltip and the accessible name carry the
    // word.
    auto *go = new QPushButton(m_wide ? searchLabel : QString());
    go->setObjectName(QStringLiteral("reports-search-go"));
    go->setIcon(KIcons::named(QStringLiteral("search"), m_wide ? Qt::white : reportspal::kLink));
    go->setToolTip(searchLabel);
    go->setAccessibleName(searchLabel);
    go->setCursor(Qt::PointingHandCursor);
    go->setStyleSheet(
        m_wide ? QStringLiteral(
                     "QPushButton{min-height:38px;max-height:38px;padding-top:0;padding-bottom:0;"
                     "background:" KCSS_REPORTS_LINK ";color:" KCSS_SURFACE
                     ";border:none;border-radius:10px;"
                     "padding-left:14px;padding-right:14px;font-size:%1px;font-weight:700;}")
                     .arg(reports_type::kReportsSearchGoCssPx)
               : QStringLiteral("QPushButton{min-height:38px;max-height:38px;padding-top:0;padding-"
                                "bottom:0;background:" KCSS_REPORTS_LINK_FILL
                                ";border:none;border-radius:10px;"
                                "padding-left:10px;padding-right:10px;}"));
    connect(go, &QPushButton::clicked, this, &ReportsScreen::refresh);
    searchRow->addWidget(go);
    auto *reload = new QToolButton;
    reload->setObjectName(QStringLiteral("reports-reload"));
    reload->setIcon(KIcons::named(QStringLiteral("sync"), KTheme::kSlate));
    reload->setAutoRaise(true);
    reload->setCursor(Qt::PointingHandCursor);
    reload->setToolTip(QStringLiteral("F5"));
    reload->setAccessibleName(S::t(QStringLiteral("common_refresh")));
    connect(reload, &QToolButton::clicked, this, &ReportsScreen::refresh);
    searchRow->addWidget(reload);
    if (m_wide)
        searchRow->addStretch(1);
    column->addLayout(searchRow);
    return plainCard(QStringLiteral("reports-results"), column);
}

// The head of the wide table: "#", subject, type, status and last update in 13:45:10:11:21.
QWidget *ReportsScreen::tableHead()
{
    // Heads the painted table: the columns take their shares from the same kind of weights the
    // rows use, so the list of texts must have one entry for each weight.
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("reports_table_head"));
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(0);
    const QStringList texts{QStringLiteral("#"), S::t(QStringLiteral("rep_subject")),
                            m_page->filterLabel(QStringLiteral("type")),
                            m_page->filterLabel(QStringLiteral("status")),
                            S::t(QStringLiteral("desk_col_updated"))};
    for (int i = 0; i < texts.size(); ++i) {
        KKitLabel *label = plainLabel(texts.at(i), reports_type::kTableHeadLabelBoldPx, QFont::Bold,
                                      KTheme::kSlate);
        label->setWordWrap(false);
        label->setContentsMargins(8, 0, 8, 0);
        // With the Ignored policy the length of a text has no say and the stretch weights alone
        // divide the width. The weights 13:45:10:11:21 add up to 100, so a head 1000 px wide gets
        // columns of 130, 450, 100, 110 and 210 px.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(label, kReportsColumnWeights[i]);
    }
    return head;
}

// The load-more button under the reports, while more pages exist; disabled while loading.
void ReportsScreen::placeLoadMore()
{
    // Can be called at any time and as often as needed: before the first rebuild there is no
    // column and it does nothing, and later it creates, updates or removes the one button to match
    // m_page and m_loadingMore.
    if (!m_listColumn || !m_page)
        return;
    if (!m_page->hasMore()) {
        delete m_loadMore;
        m_loadMore = nullptr;
        return;
    }
    if (!m_loadMore) {
        m_loadMore = new QPushButton(S::t(QStringLiteral("common_load_more")));
        m_loadMore->setObjectName(QStringLiteral("reports-load-more"));
        m_loadMore->setCursor(Qt::PointingHandCursor);
        connect(m_loadMore, &QPushButton::clicked, this, &ReportsScreen::loadMore);
        m_listColumn->addWidget(m_loadMore);
    }
    m_loadMore->setEnabled(!m_loadingMore);
    m_loadMore->setText(m_loadingMore ? QStringLiteral("…")
                                      : S::t(QStringLiteral("common_load_more")));
}

// Joins the texts and choices that rebuild() writes into widgets once. An equal key means the
// present widgets still fit and updateFrame() is enough. Counts, the total and the chosen folder
// are left out because updateFrame() renews them. A new label that is placed in rebuild() must be
// added here too, or a change of it would not show.
QString ReportsScreen::frameKey() const
{
    const ReportsPage &page = *m_page;
    // The draft filters are part of the key because the filter card shows them, and the open state
    // because it decides whether the card exists.
    QStringList parts{page.title,
                      page.intro,
                      page.kana,
                      page.foldersHint,
                      page.resultsLabel,
                      page.filtersTitle,
                      m_filtersOpen ? QStringLiteral("open") : QStringLiteral("shut"),
                      m_draft.type,
                      m_draft.status,
                      m_draft.from,
                      m_draft.to,
                      m_side};
    for (const char *key : {"new", "incidents", "bulk_select_all", "empty"})
        parts.append(page.label(QString::fromLatin1(key)));
    for (const char *key :
         {"type", "status", "from", "to", "apply", "clear", "search_placeholder", "search"})
        parts.append(page.filterLabel(QString::fromLatin1(key)));
    for (const ReportsFolder &folder : page.folders)
        parts << folder.key << folder.label << folder.icon;
    for (const QList<ReportsFilterOption> *options : {&page.types, &page.statuses})
        for (const ReportsFilterOption &option : *options)
            parts << option.value << option.label;
    if (page.center)
        parts << page.center->mineLabel << page.center->label;
    // The separator is a control character that ordinary labels do not contain, so the neighbours
    // "ab", "c" and "a", "bc" give different keys.
    return parts.join(QChar(0x1F));
}

// Puts the changing values into widgets that already exist. It needs m_page and a page built by
// rebuild(), since the title, total, filter button and empty card are used without a check.
void ReportsScreen::updateFrame()
{
    const ReportsPage &page = *m_page;
    if (m_strip) {
        const QList<KTab> tabs = tabsOfFolders(page.folders);
        // Comparing the number of tabs and their counts is enough: keys, labels and icons are
        // covered by frameKey(), and a change there leads to rebuild() instead. Equal counts keep
        // the present tab buttons.
        bool same = tabs.size() == m_strip->buttons().size();
        for (qsizetype i = 0; same && i < tabs.size(); ++i)
            same = m_strip->buttons().at(i)->tab().count == tabs.at(i).count;
        if (!same) {
            m_strip->setTabs(tabs);
            // Object names belong to the buttons and not to the tabs handed over, so they are
            // given again after setTabs().
            for (KTabButton *tab : m_strip->buttons())
                tab->setObjectName(QStringLiteral("reports_folder_") + tab->tab().key);
        }
        m_strip->setSelected(m_query.folder);
    }
    // In the narrow layout m_railRows is empty and the loop does nothing. The double bound keeps
    // the index valid in both lists.
    for (qsizetype i = 0; i < m_railRows.size() && i < page.folders.size(); ++i) {
        const ReportsFolder &folder = page.folders.at(i);
        const bool chosen = folder.key == m_query.folder;
        auto [button, badge] = m_railRows.at(i);
        button->setChecked(chosen);
        if (!folder.icon.isEmpty())
            button->setIcon(KIcons::of(folder.icon, chosen ? reportspal::kLink : KTheme::kSlate));
        badge->setText(QString::number(folder.count.value_or(0)));
        badge->setStyle(reportspal::kCountPill.withTone(
            kToneOn(chosen ? reportspal::kLink : KTheme::kSlate,
                    chosen ? reportspal::kLinkFill : reportspal::kQuietFill)));
    }
    // The folder asked for may be absent from the answer; the title is then empty.
    const ReportsFolder *folder = page.folder(m_query.folder);
    m_folderTitle->setText(folder ? folder->label : QString());
    m_total->setText(page.total);
    m_filtersButton->setText(page.filtersTitle + QStringLiteral("  ·  ") + page.total);
    // The empty card and the list share one column and exactly one of them is visible. This goes
    // by all loaded items and not by the last page.
    const bool empty = m_items.isEmpty();
    m_emptyCard->setVisible(empty);
    m_listHost->setVisible(!empty);
    placeLoadMore();
    rebuildBulkBar();
    BriselWorkHabits::instance().ready(this, HabitPage::reports);
}

// Makes a complete new page widget for the current width and swaps it into the scroll area. The
// order is fixed: rescue the shared widgets from the old page, set m_wide, build, swap, store the
// new key, then let updateFrame() fill in the values.
void ReportsScreen::rebuild()
{
    if (!m_page)
        return;
    const ReportsPage &page = *m_page;
    // The search field and the reports live on across rebuilds: typing keeps its focus, and
    // the painted list keeps its measured rows.
    if (m_content) {
        // The old page destroys its children when it goes. Taking these three back to the screen
        // first keeps them, along with the typed text and the measured rows.
        m_search->setParent(this);
        m_search->hide();
        m_rows->setParent(this);
        m_rows->hide();
        m_bulkBar->setParent(this);
        m_bulkBar->hide();
    }
    // Set before any builder runs, because resultsCard(), the row mode and the choice between
    // header and rail or hero and tabs depend on it.
    m_wide = width() >= kWideFrom;
    m_rows->rowsModel()->setMode(m_wide ? ReportsRowMode::Table : ReportsRowMode::Card);
    // These pointers lead into the old page. A null m_strip and an empty m_railRows also tell
    // updateFrame() which of the two layouts is present.
    m_strip = nullptr;
    m_railRows.clear();
    auto *content = new QWidget;
    content->setObjectName(m_wide ? QStringLiteral("reports_wide")
                                  : QStringLiteral("reports-content"));
    auto *page_ = new QVBoxLayout(content);
    page_->setContentsMargins(14, 14, 14, 24);
    page_->setSpacing(14);
    page_->addWidget(m_wide ? wideHeader() : hero());
    auto *split = new QHBoxLayout;
    split->setSpacing(KTheme::kSpaceL);
    page_->addLayout(split, 1);
    if (m_wide)
        split->addWidget(rail(), 0, Qt::AlignTop);
    auto *main = new QWidget;
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    split->addWidget(main, 1);
    if (!m_wide)
        column->addWidget(folderTabs());
    column->addWidget(resultsCard());

    m_filtersButton = new QPushButton;
    m_filtersButton->setObjectName(QStringLiteral("reports-filters"));
    m_filtersButton->setCheckable(true);
    m_filtersButton->setChecked(m_filtersOpen);
    m_filtersButton->setCursor(Qt::PointingHandCursor);
    m_filtersButton->setIcon(KIcons::named(QStringLiteral("filter_alt"), KTheme::kSlate));
    m_filtersButton->setStyleSheet(
        QStringLiteral(
            "QPushButton{min-height:42px;max-height:42px;padding-top:0;padding-bottom:0;text-align:"
            "left;background:" KCSS_SURFACE ";color:" KCSS_TEXT ";border:1px solid " KCSS_BORDER
            ";border-radius:12px;"
            "padding-left:14px;padding-right:14px;font-size:%1px;font-weight:700;}")
            .arg(reports_type::kReportsFiltersButtonCssPx));
    connect(m_filtersButton, &QPushButton::clicked, this,
            [this](bool open) { setFiltersOpen(open); });
    column->addWidget(m_filtersButton);
    if (m_filtersOpen)
        column->addWidget(filterCard());
    column->addWidget(m_bulkBar);

    auto *list = new QWidget;
    m_listColumn = new QVBoxLayout(list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(10);
    // The old button goes down with the old page, so it is just forgotten here; placeLoadMore()
    // makes a new one in the new column when more pages exist.
    m_loadMore = nullptr;
    m_empty =
        plainLabel(page.label(QStringLiteral("empty")), reports_type::kReportsScreenEmptyDemiBoldPx,
                   QFont::DemiBold, KTheme::kMuted);
    m_empty->setObjectName(QStringLiteral("reports-empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto *box = new QVBoxLayout;
    box->setContentsMargins(16, 24, 16, 24);
    box->addWidget(m_empty);
    m_emptyCard = plainCard(QStringLiteral("reports-empty-card"), box);
    m_listColumn->addWidget(m_emptyCard);
    if (m_wide) {
        auto *tableColumn = new QVBoxLayout;
        tableColumn->setContentsMargins(1, 1, 1, 1);
        tableColumn->setSpacing(0);
        tableColumn->addWidget(tableHead());
        tableColumn->addWidget(m_rows);
        m_listHost = plainCard(QStringLiteral("reports_table"), tableColumn);
    } else {
        // Narrow, the list stands without a card around it, so m_listHost is the list itself and
        // hiding the host hides the list.
        m_listHost = m_rows;
    }
    m_listColumn->addWidget(m_listHost);
    // The list was hidden when it left the old page, and a widget hidden explicitly does not
    // reappear with its new parent.
    m_rows->show();
    column->addWidget(list);
    column->addStretch(1);

    // Read before the swap, since a new widget in the scroll area starts at the top. Setting it
    // back further down is clamped by the scroll bar, so a shorter page ends at its last position.
    const int offset = m_scroll->verticalScrollBar()->value();
    if (page.center) {
        m_switch->parentWidget()->show();
        // The labels come with the page, so a new switch is made each time, starting on the side
        // now shown.
        auto *fresh = new KSegmented({{QStringLiteral("mine"), page.center->mineLabel},
                                      {QStringLiteral("center"), page.center->label}},
                                     m_side);
        fresh->setIconNames({QStringLiteral("person"), QStringLiteral("inbox")});
        fresh->setObjectName(m_switch->objectName());
        connect(fresh, &KSegmented::changed, this, &ReportsScreen::setSide);
        // replaceWidget() returns the old layout item, which the caller owns, and leaves the old
        // widget alive; hence the two deletes. The switch is deleted at once, so rebuild() must
        // not be called from setSide(), which runs inside this switch's own signal.
        delete m_switch->parentWidget()->layout()->replaceWidget(m_switch, fresh);
        delete m_switch;
        m_switch = fresh;
        m_switch->show();
    } else {
        m_switch->parentWidget()->hide();
    }
    // takeWidget() hands the old page back to the caller. It is deleted later and not now because
    // rebuild() can run from a click on a button inside that page, such as a rail folder or the
    // filter button.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_content = content;
    m_scroll->verticalScrollBar()->setValue(offset);
    // Stored after building, so that the next answer is compared with what the widgets really
    // show.
    m_frameKey = frameKey();
    updateFrame();
}

QWidget *ReportsScreen::filterCard()
{
    // Edits in this card go to m_draft alone. The list keeps its old filters until apply or clear
    // copies the draft into m_query.
    const ReportsPage &page = *m_page;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("reports-filter-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#reports-filter-card{background:" KCSS_SURFACE
                                       ";border:1px solid " KCSS_BORDER ";"
                                       "border-radius:12px;}"));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const auto combo = [&](const QString &name, const QList<ReportsFilterOption> &options,
                           const QString &value) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->addItem(QStringLiteral("—"), QString());
        for (const ReportsFilterOption &option : options)
            box->addItem(option.label, option.value);
        // findData() gives -1 for a value the server no longer offers, and max(0, -1) selects
        // entry 0, the dash, which stands for no filter. An empty draft ends at the dash too.
        box->setCurrentIndex(std::max(0, box->findData(value)));
        return box;
    };
    grid->addWidget(plainLabel(page.filterLabel(QStringLiteral("type")),
                               reports_type::kFilterCardDemiBoldPx, QFont::DemiBold,
                               KTheme::kSlate),
                    0, 0);
    QComboBox *type = combo(QStringLiteral("reports-filter-type"), page.types, m_draft.type);
    // activated comes from a choice by the user and not from setCurrentIndex(), so filling the box
    // does not write to the draft.
    connect(type, &QComboBox::activated, this,
            [this, type] { setDraftType(type->currentData().toString()); });
    grid->addWidget(type, 1, 0);
    grid->addWidget(plainLabel(page.filterLabel(QStringLiteral("status")),
                               reports_type::kFilterCardDemiBoldPx, QFont::DemiBold,
                               KTheme::kSlate),
                    0, 1);
    QComboBox *status =
        combo(QStringLiteral("reports-filter-status"), page.statuses, m_draft.status);
    connect(status, &QComboBox::activated, this,
            [this, status] { setDraftStatus(status->currentData().toString()); });
    grid->addWidget(status, 1, 1);
    // One pass for each end of the range: "from" takes column 0 and "to" column 1, each with its
    // label in row 2 and its button in row 3.
    for (const bool to : {false, true}) {
        const int column = to ? 1 : 0;
        grid->addWidget(
            plainLabel(page.filterLabel(to ? QStringLiteral("to") : QStringLiteral("from")),
                       reports_type::kFilterCardDemiBoldPx, QFont::DemiBold, KTheme::kSlate),
            2, column);
        auto *date = new QPushButton(reportsDateLabel(to ? m_draft.to : m_draft.from));
        date->setObjectName(to ? QStringLiteral("reports-filter-to")
                               : QStringLiteral("reports-filter-from"));
        connect(date, &QPushButton::clicked, this, [this, to] {
            kDetach(pickDate(to), QStringLiteral("picking a date of the reports filter"));
        });
        grid->addWidget(date, 3, column);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *clear = new QPushButton(page.filterLabel(QStringLiteral("clear")));
    clear->setObjectName(QStringLiteral("reports-filter-clear"));
    connect(clear, &QPushButton::clicked, this, &ReportsScreen::clearFilters);
    buttons->addWidget(clear);
    auto *apply = new QPushButton(page.filterLabel(QStringLiteral("apply")));
    apply->setObjectName(QStringLiteral("reports-filter-apply"));
    connect(apply, &QPushButton::clicked, this, [this] {
        // Apply closes the card; the answer shows the page without it.
        m_filtersOpen = false;
        // The changed flag alters frameKey(), so the answer leads to rebuild(), and that leaves
        // out the card.
        applyFilters();
    });
    buttons->addWidget(apply);
    grid->addLayout(buttons, 4, 0, 1, 2);
    return card;
}

// Opens or closes the card without a request. The draft is kept, so the card comes back with the
// same unsent choices.
void ReportsScreen::setFiltersOpen(bool open)
{
    m_filtersOpen = open;
    rebuild();
}

// No rebuild is needed here or for the status, since the combo box already shows the new choice.
void ReportsScreen::setDraftType(const QString &value)
{
    m_draft.type = value;
}

void ReportsScreen::setDraftStatus(const QString &value)
{
    m_draft.status = value;
}

// Writes one end of the range. Unlike the combo boxes, the date button has its text fixed when it
// is made, so the page is rebuilt to show the new date.
void ReportsScreen::setDraftDate(bool to, const QString &value)
{
    (to ? m_draft.to : m_draft.from) = value;
    rebuild();
}

// This is where the draft takes effect. The folder is left as it is, and the reload starts at page
// 1, since a page number of the old result would mean nothing in the new one.
void ReportsScreen::applyFilters()
{
    m_query.type = m_draft.type;
    m_query.status = m_draft.status;
    m_query.from = m_draft.from;
    m_query.to = m_draft.to;
    refresh();
}

// Clears the search text along with the draft, then applies at once. The open state is not
// changed, so an open card stays open with empty fields.
void ReportsScreen::clearFilters()
{
    m_draft.type.clear();
    m_draft.status.clear();
    m_draft.from.clear();
    m_draft.to.clear();
    m_search->clear();
    applyFilters();
}

// Asks for one date in a dialog and writes it to the draft. The range and the first selection are
// worked out from the present draft value and the current time.
QCoro::Task<void> ReportsScreen::pickDate(bool to)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<ReportsScreen> self(this);
    const ReportsDateRange range =
        reportsDateRange(to ? m_draft.to : m_draft.from, QDateTime::currentDateTime());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reports-date-picker"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("reports-date-calendar"));
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(range.initial);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A date can be chosen by keyboard or by mouse, and each way has its own signal; both close
    // the dialog with the date in the form the draft uses. With content as context, the
    // connections end together with the dialog.
    connect(calendar, &QCalendarWidget::activated, content,
            [content](QDate date) { KOverlayHost::close(content, reportsDateValue(date)); });
    connect(calendar, &QCalendarWidget::clicked, content,
            [content](QDate date) { KOverlayHost::close(content, reportsDateValue(date)); });
    column->addWidget(calendar);
    KOverlayOptions options;
    options.objectName = QStringLiteral("reports-date-dialog");
    options.maxWidth = 380;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> picked = co_await std::move(shown);
    // The screen may be gone by the time the dialog closes, and a dialog closed without a date
    // gives no value; in both cases the draft stays as it was.
    if (self && picked)
        self->setDraftDate(to, picked->toString());
}

// Any value other than "center" counts as "mine", so m_side holds one of two values. Changing
// sides hides and shows widgets and does not reload the list.
void ReportsScreen::setSide(const QString &side)
{
    m_side = side == u"center" ? side : QStringLiteral("mine");
    m_switch->setSelected(m_side);
    const bool center = m_side == u"center";
    // The center is made on the first visit and afterwards just hidden, so coming back to it finds
    // the same widget.
    if (center && !m_center) {
        // Its own "mine" action comes back to the list as it stands, without loading it again.
        auto *screen =
            new ReportCenterScreen(true, QString(), [this] { setSide(QStringLiteral("mine")); });
        m_center = screen;
        m_body->layout()->addWidget(screen);
    }
    if (m_center)
        m_center->setVisible(center);
    m_scroll->setVisible(!center);
    if (center)
        m_bulkBar->hide();
    else
        rebuildBulkBar();
}

// Brings the bulk bar in line with m_selected, m_items, m_confirming and the layout. It is called
// after each change of these, so callers change the state first and the bar follows.
void ReportsScreen::rebuildBulkBar()
{
    // Done before the early return, so the rows get their check marks even when the bar stays
    // hidden.
    syncSelection();
    const QList<qint64> confirmable = reportsConfirmable(m_items);
    // Wide, the bar shows only beside reports that can be confirmed; narrow, a selection from
    // other folders keeps it too.
    const bool shown = m_page && m_side != u"center" && m_content &&
                       (!confirmable.isEmpty() || (!m_wide && !m_selected.isEmpty()));
    if (!shown) {
        m_bulkBar->hide();
        return;
    }
    // The bar's controls are made once and kept up to date in place.
    if (!m_bulkConfirm) {
        auto *column = new QVBoxLayout(m_bulkBar);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(KTheme::kSpaceS);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        column->addLayout(row);
        m_bulkAll = new QCheckBox;
        m_bulkAll->setObjectName(QStringLiteral("reports-bulk-all"));
        // clicked comes from the user and not from setChecked() further down, so updating the box
        // cannot change the selection.
        connect(m_bulkAll, &QCheckBox::clicked, this, [this] {
            m_selected = reportsToggleAll(m_selected, m_items);
            rebuildBulkBar();
        });
        row->addWidget(m_bulkAll);
        m_bulkCount = new KKitLabel(QString(), reports_type::kRebuildBulkBarBulkCountDemiBoldPx,
                                    QFont::DemiBold, KTheme::kInk);
        m_bulkCount->setObjectName(QStringLiteral("reports-bulk-count"));
        m_bulkCount->setTextFormat(Qt::PlainText);
        row->addWidget(m_bulkCount, 1);
        m_bulkClear = new QPushButton;
        m_bulkClear->setObjectName(QStringLiteral("reports-bulk-clear"));
        m_bulkClear->setProperty("kind", QStringLiteral("text"));
        m_bulkClear->setCursor(Qt::PointingHandCursor);
        connect(m_bulkClear, &QPushButton::clicked, this, [this] {
            m_selected.clear();
            rebuildBulkBar();
        });
        row->addWidget(m_bulkClear);
        m_bulkConfirm = new QPushButton;
        m_bulkConfirm->setObjectName(QStringLiteral("reports-bulk-confirm"));
        m_bulkConfirm->setIcon(KIcons::named(QStringLiteral("check"), Qt::white));
        m_bulkConfirm->setCursor(Qt::PointingHandCursor);
        m_bulkConfirm->setStyleSheet(
            QStringLiteral(
                "QPushButton{min-height:36px;max-height:36px;padding-top:0;padding-bottom:0;"
                "background:" KCSS_SUCCESS ";"
                "color:" KCSS_SURFACE ";border:none;border-radius:10px;padding-left:14px;padding-"
                "right:14px;font-size:%1px;"
                "font-weight:700;}QPushButton:disabled{background:" KCSS_GREEN_200
                ";color:" KCSS_SURFACE ";}")
                .arg(reports_type::kReportsBulkConfirmCssPx));
        connect(m_bulkConfirm, &QPushButton::clicked, this, [this] {
            kDetach(confirmSelected(), QStringLiteral("confirming reports in bulk"));
        });
        // The confirm button is in no layout yet. Storing the opposite of the real layout makes
        // the next block run and place it.
        m_bulkWide = !m_wide;
    }
    if (m_bulkWide != m_wide) {
        // Wide, the confirm button ends the row; narrow, it takes a line of its own.
        auto *column = static_cast<QVBoxLayout *>(m_bulkBar->layout());
        // The row must stay the first item of the column, because it is found again by position.
        auto *row = static_cast<QHBoxLayout *>(column->itemAt(0)->layout());
        // The button is in at most one of the two layouts, and removeWidget() does nothing in a
        // layout that does not hold it, so there is no need to know where it was.
        column->removeWidget(m_bulkConfirm);
        row->removeWidget(m_bulkConfirm);
        if (m_wide)
            row->addWidget(m_bulkConfirm);
        else
            column->addWidget(m_bulkConfirm);
        m_bulkWide = m_wide;
    }
    const ReportsPage &page = *m_page;
    const bool chosen = !m_selected.isEmpty();
    m_bulkBar->setBorder(chosen ? KRole::kSuccess : KRole::kBorder);
    m_bulkAll->setAccessibleName(page.label(QStringLiteral("bulk_select_all")));
    // all_of() is true for an empty list, so without the first test the box would be checked with
    // nothing to confirm. With confirmable ids 4, 7 and 9, a selection of 4 and 7 leaves it
    // unchecked; adding 9 checks it.
    m_bulkAll->setChecked(!confirmable.isEmpty() &&
                          std::all_of(confirmable.begin(), confirmable.end(),
                                      [this](qint64 id) { return m_selected.contains(id); }));
    m_bulkAll->setEnabled(!confirmable.isEmpty() && !m_confirming);
    m_bulkCount->setText(
        chosen ? reportsFill(page.label(QStringLiteral("bulk_selected")), {m_selected.size()})
               : page.label(QStringLiteral("bulk_select_all")));
    m_bulkClear->setText(page.label(QStringLiteral("bulk_clear")));
    m_bulkClear->setVisible(chosen);
    m_bulkClear->setEnabled(!m_confirming);
    // The number counts the whole selection, including reports picked in other folders that are
    // not in the present list.
    const QString label =
        page.label(QStringLiteral("bulk_btn")) + QStringLiteral("  (%1)").arg(m_selected.size());
    m_bulkConfirm->setText(m_confirming ? QStringLiteral("…  ") + label : label);
    m_bulkConfirm->setEnabled(chosen && !m_confirming);
    m_bulkBar->show();
}

// Asks whether count reports shall be confirmed. The result is true just for the ok button:
// cancel, a dialog closed without a value and a missing overlay host all give false.
QCoro::Task<bool> ReportsScreen::askBulk(int count)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reports-bulk-ask"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceL);
    auto *question =
        plainLabel(reportsFill(m_page->label(QStringLiteral("bulk_ask")), {count}),
                   reports_type::kAskBulkQuestionDemiBoldPx, QFont::DemiBold, KTheme::kInk);
    question->setObjectName(QStringLiteral("reports-bulk-question"));
    column->addWidget(question);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("reports-bulk-cancel"));
    connect(cancel, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(cancel);
    auto *ok = new QPushButton(m_page->label(QStringLiteral("confirm")));
    ok->setObjectName(QStringLiteral("reports-bulk-ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.objectName = QStringLiteral("reports-bulk-dialog");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    co_return answer && answer->toBool();
}

// Confirms the selected reports one after another and then reloads. A failure does not stop the
// run, and the screen may disappear at each wait, so self is checked before members are used
// again.
QCoro::Task<void> ReportsScreen::confirmSelected()
{
    if (m_confirming || m_selected.isEmpty())
        co_return;
    QPointer<ReportsScreen> self(this);
    // A copy, because the loop removes ids from m_selected while it runs. A QSet has no fixed
    // order, so sorting makes the reports go out by rising id.
    QList<qint64> ids(m_selected.begin(), m_selected.end());
    std::sort(ids.begin(), ids.end());
    QCoro::Task<bool> asking = askBulk(int(ids.size()));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    // Set after the question is answered, so cancelling leaves no trace. The rebuild right after
    // it disables the bar's controls for the length of the run.
    m_confirming = true;
    rebuildBulkBar();
    int done = 0;
    int failed = 0;
    // One at a time: each confirmation goes after the previous answer.
    for (const qint64 id : ids) {
        bool ok = false;
        try {
            QCoro::Task<ReportActionResult> call = reportAction(id, QStringLiteral("confirm"));
            const ReportActionResult result = co_await std::move(call);
            ok = result.ok;
        } catch (...) {
            // An exception counts like a refused confirmation, and the next report is still tried.
            ok = false;
        }
        if (!self)
            co_return;
        if (ok) {
            ++done;
            // Confirmed reports leave the selection and failed ones stay in it for another try. Of
            // five selected with two failures, done is 3, failed is 2 and two ids remain selected.
            m_selected.remove(id);
        } else {
            ++failed;
        }
    }
    // Reset before rebuildBulkBar(), which would otherwise leave the controls disabled.
    m_confirming = false;
    const ReportsBulkSummary summary = reportsBulkSummary(*m_page, done, failed);
    KSnackBar::show(this, summary.text, summary.failed ? KSnackTone::Failure : KSnackTone::Success);
    rebuildBulkBar();
    // The loaded rows still show the state from before the confirmations; the reload fetches the
    // new one.
    refresh();
    Q_EMIT bulkDone();
}

// Ids of zero or less are ignored; openPanel() passes 0 to openPanelAt() when it wants the list
// and no particular report.
void ReportsScreen::openReport(qint64 id)
{
    if (id > 0)
        kDetach(openPanelAt(false, id), QStringLiteral("opening a report in the panel"));
}

void ReportsScreen::openPanel()
{
    kDetach(openPanelAt(true, 0), QStringLiteral("opening the report panel"));
}

// Waits for the panel to finish and then reloads page 1, since reports may have changed meanwhile.
// The QPointer covers a screen that was destroyed during the wait.
QCoro::Task<void> ReportsScreen::openPanelAt(bool list, qint64 id)
{
    QPointer<ReportsScreen> self(this);
    QCoro::Task<void> shown = showReportPanel(this, list, id);
    co_await std::move(shown);
    if (self)
        self->refresh();
}
