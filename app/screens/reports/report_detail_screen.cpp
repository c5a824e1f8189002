/*
 * Shows one report as a scrolling page with a hero, a workflow and a reporter card, and a tabbed
 * main part holding either the report's panels or its history. fetch() loads the page and, when
 * asked, its file list, stores them in m_page and m_files, and calls rebuild(), which makes the
 * whole widget tree anew from those members. Tab changes, the original/translation switch and
 * crossing the width limit also go through rebuild(), so widgets hold no state that must outlive
 * it. The panel builders read m_page without a check and rely on rebuild() returning early while
 * it is empty. Load tickets and the reader's translation scope decide whether an answer that
 * arrives late may still be used.
 */
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_palette.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/reader_text.h"
#include "core/session.h"
#include "desktop/file_drop.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_detail_parts.h"
#include "screens/reports/report_files.h"
#include "screens/reports/reports_type.h"
#include "screens/tasks/model/tasks_args.h"
#include "ui/image/image.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/refresh_action.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"
#include "viewers/viewer_sources.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The limit is inclusive: at 980 the page has two columns, at 979 it has one. resizeEvent() and
// rebuild() must compare against the same value, or a resize could miss a needed rebuild or repeat
// one for nothing.
constexpr int kRdetWideFrom = 980;
// Caps the content in the two-column layout; the single column takes no cap.
constexpr int kRdetMaxWidth = 1400;
// At the narrowest wide width this leaves 980 - 340 = 640 for the main column, less the margins
// and the gap between the columns.
constexpr int kRdetLeftColumn = 340;

// One answer of the two loads, kept with its failure so both can be awaited first.
using RdetFetched = KOutcome<kjson::Object>;

// Turns a request that would throw at its co_await into one that yields an outcome. The caller can
// then hold a failed answer, finish its other awaits, and decide later whether to rethrow or drop
// it.
QCoro::Task<RdetFetched> rdetGet(QString url, kjson::Object query)
{
    QCoro::Task<kjson::Object> call = KApi::instance().get(std::move(url), std::move(query));
    return kAttempt(std::move(call));
}

// A tappable surface around a view: a tap runs `onTap`.
class RdetTapArea final : public KTappable {
public:
    // The layout makes the area the parent of `content`, so the two are destroyed together.
    // `onTap` must hold a callable, since a click invokes it without a test.
    RdetTapArea(QWidget *content, std::function<void()> onTap)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [tap = std::move(onTap)] { tap(); });
    }

protected:
    // Draws nothing of the button itself, so what the user sees is the content widget alone.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

// ---- RDetailPhotoGrid

RDetailPhotoGrid::RDetailPhotoGrid(QList<QWidget *> tiles, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles))
{
    // The tiles become children of the grid but are put in no layout; resizeEvent() places them by
    // hand. The order of the list is the reading order, left to right and then down.
    setObjectName(QStringLiteral("report-detail-photos-grid"));
    for (QWidget *tile : m_tiles)
        tile->setParent(this);
    // Without this flag a parent layout would not ask heightForWidth(), and the grid would keep
    // one height however many rows its width calls for.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Gives the height for a width the grid may not have yet, so it works from the argument and not
// from the current size. Its gap of 8 and its ratio of 0.75 must match resizeEvent(), or the last
// row is cut off or followed by empty space.
int RDetailPhotoGrid::heightForWidth(int width) const
{
    // With no tiles the row count would be 0 and the gap term -8, so the empty grid is answered
    // separately.
    if (m_tiles.isEmpty())
        return 0;
    // If columnsFor(600) gives 4, five tiles work out so: a tile is (600 - 3 * 8) / 4 = 144 wide,
    // the rows are (5 + 3) / 4 = 2 in whole numbers, and the height is 2 * 144 * 0.75 + 8 = 224.
    const int columns = columnsFor(width);
    const double tile = double(width - (columns - 1) * 8) / columns;
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    // Rounded up, while resizeEvent() cuts each tile height down, so the placed rows stay within
    // the height asked for here.
    return int(std::ceil(rows * tile * 0.75 + (rows - 1) * 8));
}

QSize RDetailPhotoGrid::sizeHint() const
{
    // 600 is a nominal width for layouts that want a size before the real width is known; the
    // height follows from it by the same rule.
    return {600, heightForWidth(600)};
}

void RDetailPhotoGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A row count is not needed here, as each index gives its own cell. With 4 per row and tiles
    // of 144 by 108, index 5 lands in row 1, column 1, at x = 152 and y = 116.
    const int perRow = columns();
    const double tile = double(width() - (perRow - 1) * 8) / perRow;
    // Cut to a whole number before it is multiplied by the row, so each row starts exactly 8 below
    // the end of the one above.
    const int tileHeight = int(tile * 0.75);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        m_tiles[i]->setGeometry(int(column * (tile + 8)), int(row * (tileHeight + 8)), int(tile),
                                tileHeight);
    }
}

// ---- ReportDetailScreen

ReportDetailScreen::ReportDetailScreen(qint64 reportId, QString title, QWidget *parent)
    : KScreen(parent), m_id(reportId), m_givenTitle(std::move(title)),
      m_translations(new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); }))
{
    setObjectName(QStringLiteral("ReportDetailScreen"));
    // Over a shown report a failed reload says nothing: the last page stays.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("report-detail"), frameOptions);
    m_bar = m_frame.bar;
    // The bar action cannot await a coroutine, so the reload is detached. It asks for the files as
    // well, unlike the reload that follows a translation.
    m_refresh = kRefreshBarAction(m_bar, QStringLiteral("report-detail"), [this] {
        kDetach(reloadQuietly(true), QStringLiteral("refreshing a report"));
    });
    // The address is read from m_page at the tap, so it follows each reload without the action
    // being made again. The action stays hidden until rebuild() finds an address to open.
    m_openWeb = kOpenWebBarAction(m_bar, QStringLiteral("report-detail"),
                                  [this] { return m_page ? m_page->webUrl : QString(); });
    m_openWeb->hide();
    // No page is loaded yet, so this shows the title handed to the constructor, or the bare number
    // if that was empty.
    m_bar->setTitle(barTitle());
    // Near the end of the page the conversation grows by its next part.
    QScrollArea *scroll = m_frame.scroll;
    // Connected once to the frame's own scroll bar, which is kept across rebuilds, so the handler
    // must look at m_timelineBox each time: rebuild() resets it to null, and there is then nothing
    // to extend.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, scroll](int value) {
                // Counts as near the end once less than one viewport height remains below. With a
                // maximum of 3000 and a viewport of 800, parts are added from a value of 2200 on,
                // while m_timelineBuilt is still below the number of entries.
                QScrollBar *bar = scroll->verticalScrollBar();
                if (m_timelineBox && m_timelineBuilt < m_timeline.size() &&
                    value >= bar->maximum() - scroll->viewport()->height())
                    showMoreTimeline();
            });

    // The drop handler is held by an object outside this screen, so it goes through a guarded
    // pointer and does nothing once the screen is gone.
    QPointer<ReportDetailScreen> self(this);
    if (KFileDrop::hasInstance()) {
        KFileDrop::instance().add(this, [self](const QList<RPickedFile> &dropped) {
            if (self)
                self->addPicked(dropped);
        });
    }
}

// The drop handler was registered with `this` as its key, so it has to be taken out under the same
// key before the address becomes invalid. The instance is tested again because it need not exist
// at this point.
ReportDetailScreen::~ReportDetailScreen()
{
    if (KFileDrop::hasInstance())
        KFileDrop::instance().remove(this);
}

// Looks up a label that came with the page. Before the first successful load there are no labels
// and the result is an empty string.
QString ReportDetailScreen::l(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

// Returns a copy, and an empty object while there is no page, so callers can read fields without
// testing m_page. Code that keeps pointers into the result must keep the result in a named
// variable too.
kjson::Object ReportDetailScreen::report() const
{
    return m_page ? m_page->report : kjson::Object();
}

// Without a page the rights are those of a default-constructed ReportDetailRights.
ReportDetailRights ReportDetailScreen::can() const
{
    return m_page ? m_page->can : ReportDetailRights();
}

// Picks the best title known so far. For report 42 with the subject \"Printer\" it is \"#42 ·
// Printer\"; with no subject it is the title given on opening, and if that is empty too, \"#42\".
QString ReportDetailScreen::barTitle() const
{
    const QString subject = readerText(report(), QStringLiteral("subject"), m_showOriginal);
    if (!subject.isEmpty())
        return QStringLiteral("#%1 · %2").arg(m_id).arg(subject);
    return m_givenTitle.isEmpty() ? QStringLiteral("#%1").arg(m_id) : m_givenTitle;
}

// Builds the address from the report number and the entry's index text, not from entry.url. The
// query class does the joining of the parameters, and the tenant is added last, to the finished
// encoded address.
QString ReportDetailScreen::fileUrl(const ReportAttachment &entry) const
{
    QUrl address(area::reports::endpoints::kFile.url());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("kind"), QStringLiteral("report"));
    query.addQueryItem(QStringLiteral("id"), QString::number(m_id));
    query.addQueryItem(QStringLiteral("att"), entry.indexText);
    address.setQuery(query);
    return KConfig::withTenant(address.toString(QUrl::FullyEncoded));
}

// Works on a copy, so the entry in m_files keeps its values. The url field is replaced even when
// webUrl is empty, so a web address already in the entry does not carry over.
ReportAttachment ReportDetailScreen::nativeFile(const ReportAttachment &entry,
                                                const QString &webUrl) const
{
    ReportAttachment file = entry;
    file.nativeUrl = fileUrl(entry);
    file.url = webUrl;
    return file;
}

// ---- loading

QCoro::Task<void> ReportDetailScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = fetch(ticket, true);
    co_await std::move(loading);
}

// Loads the page, and the files if asked, then swaps in the new state and redraws. It throws the
// page's failure only while nothing is shown. With withFiles false, m_files is left as it is and
// the attachment panels are rebuilt from the earlier list.
QCoro::Task<void> ReportDetailScreen::fetch(KLoadTicket ticket, bool withFiles)
{
    // Noted before the requests go out and compared after both answers. If the reader's
    // translation scope changes in between, the answer belongs to the old one and is dropped, even
    // though its ticket may still be valid.
    const KReaderTranslationScope scope = KReaderTranslationScope::current();
    kjson::Object pageQuery;
    pageQuery["id"] = kjson::jstr(QString::number(m_id));
    pageQuery["translation_watch"] = "1";
    // Both requests are started before either is awaited, so they run side by side and the wait is
    // about that of the slower one, not the sum.
    QCoro::Task<RdetFetched> pageCall =
        rdetGet(area::reports::endpoints::kReportViewPage.url(), pageQuery);
    std::optional<QCoro::Task<RdetFetched>> filesCall;
    if (withFiles) {
        kjson::Object filesQuery;
        filesQuery["kind"] = "report";
        filesQuery["id"] = kjson::jstr(QString::number(m_id));
        filesCall.emplace(rdetGet(area::reports::endpoints::kFiles.url(), filesQuery));
    }
    // The page's outcome is only stored here and not examined, so the file request is awaited as
    // well before this coroutine can leave early.
    RdetFetched page = co_await std::move(pageCall);
    std::optional<RdetFetched> files;
    if (filesCall)
        files = co_await std::move(*filesCall);
    // Every caller takes a ticket of the load sequence, so a newer fetch kills this one's.
    if (!ticket || !(scope == KReaderTranslationScope::current()))
        co_return;
    if (!page) {
        // Over a shown page the failure is silent (the base keeps the content); without one
        // the failed-load pane shows it.
        if (!m_page)
            page.rethrow();
        co_return;
    }
    // There is no co_await from here on, so the page, the files and the widgets change in one go
    // and no other event sees a new page beside old widgets.
    m_page = ReportDetailPage::fromJson(page.take());
    // The files are secondary: whatever happens to them, the page is still shown. A good list
    // replaces m_files, a malformed one empties it, and a failed request empties it only if
    // nothing has been shown before.
    if (withFiles) {
        if (files && files->ok()) {
            try {
                // Collected in a local list first, so an entry that fails to parse halfway cannot
                // leave m_files half filled.
                QList<ReportAttachment> listed;
                for (const kjson::Object &entry :
                     kjson::requireObjects<KShapeError>(files->value(), "items"))
                    listed.append(ReportAttachment::fromJson(entry));
                m_files = std::move(listed);
            } catch (const KShapeError &) {
                m_files.clear();
            }
        } else if (!loadCycle().hasContent()) {
            m_files.clear();
        }
        // A failed file list over a shown page keeps the files that were shown.
    }
    // Must come after the file branch above, which asks hasContent() to tell a first load from a
    // reload.
    loadCycle().setHasContent(true);
    rebuild();
    // One pending text is enough to keep watching, be it the report's own or that of a single
    // timeline entry. When none is pending, watch() gets false.
    bool waiting = m_page->facts.translationPending;
    for (const ReportDetailEntry &item : m_page->timeline)
        waiting = waiting || item.translationPending;
    m_translations->watch(waiting);
    Q_EMIT pageShown();
}

// For reloads that nobody waits on: the ticket taken here outdates any fetch still under way, and
// whatever is thrown ends here and does not reach the detached task.
QCoro::Task<void> ReportDetailScreen::reloadQuietly(bool withFiles)
{
    try {
        QCoro::Task<void> loading = fetch(nextTicket(), withFiles);
        co_await std::move(loading);
    } catch (...) {
        // A later load that fails keeps the shown page without a word.
    }
}

// Run by m_translations. Translated texts come with the page answer, so the file list is not
// requested again.
QCoro::Task<void> ReportDetailScreen::refreshTranslations()
{
    QCoro::Task<void> loading = reloadQuietly(false);
    co_await std::move(loading);
}

void ReportDetailScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilds only when the width crosses the limit: going from 979 to 980 does, from 980 to 1200
    // does not. rebuild() then updates m_wide, which ends the difference. Ordinary resizing is
    // left to the layouts.
    if (m_page && (width() >= kRdetWideFrom) != m_wide)
        rebuild();
}

// ---- layout

void ReportDetailScreen::setTab(const QString &tab)
{
    // Choosing the current tab again would otherwise rebuild the whole page for no change. Before
    // the first load rebuild() does nothing, but the tab is remembered and used once a page
    // arrives.
    if (tab == m_tab)
        return;
    m_tab = tab;
    rebuild();
}

void ReportDetailScreen::setFocusPart(const QString &part)
{
    // \"history\" takes effect at once through the tab. \"conversation\" is just noted here, since
    // the scroll to it needs built widgets, and is carried out by the next rebuild().
    m_focusPart = part;
    if (part == u"history")
        setTab(part);
}

void ReportDetailScreen::setShowOriginal(bool showOriginal)
{
    m_showOriginal = showOriginal;
    rebuild();
}

// The single place where the widget tree is made. It may be called at any time: without a page it
// returns and leaves the screen as it was.
void ReportDetailScreen::rebuild()
{
    if (!m_page)
        return;
    m_wide = width() >= kRdetWideFrom;
    // These lists and pointers refer to widgets of the tree about to be replaced, so they are
    // emptied before the new one is built. Otherwise the scroll handler, setBusy() or setSending()
    // could reach widgets of the old page.
    m_busyControls.clear();
    m_sendControls.clear();
    m_cardActions = nullptr;
    m_timelineBox = nullptr;
    m_timelineMore = nullptr;
    m_bar->setTitle(barTitle());
    m_openWeb->setVisible(!m_page->webUrl.isEmpty());

    QScrollArea *scroll = m_frame.scroll;
    // The wide content stops growing at its maximum width, so it is centred when the viewport is
    // broader. The narrow layout goes back to the default alignment, which has to be set
    // explicitly because the scroll area is reused.
    scroll->setAlignment(m_wide ? Qt::AlignHCenter | Qt::AlignTop : Qt::Alignment());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(10);
    if (m_wide) {
        content->setMaximumWidth(kRdetMaxWidth);
        column->addWidget(hero());
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceL);
        auto *left = new QWidget;
        left->setObjectName(QStringLiteral("report-detail-left"));
        left->setFixedWidth(kRdetLeftColumn);
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        leftColumn->setSpacing(10);
        leftColumn->addWidget(workflowCard());
        leftColumn->addWidget(reporterCard());
        leftColumn->addStretch(1);
        // The left column keeps its fixed width and the main column has the stretch. Both are
        // aligned to the top, so the shorter one is not pulled to the height of the other.
        row->addWidget(left, 0, Qt::AlignTop);
        row->addWidget(mainColumn(), 1, Qt::AlignTop);
        column->addLayout(row);
    } else {
        column->addWidget(hero());
        column->addWidget(workflowCard());
        column->addWidget(reporterCard());
        column->addWidget(mainColumn());
    }
    column->addStretch(1);
    m_frame.showContent(content);
    // Cleared before use, so the jump happens once and later rebuilds, such as a silent reload, do
    // not move the reader again.
    if (m_focusPart == u"conversation") {
        m_focusPart.clear();
        QPointer<QScrollArea> view(scroll);
        QMetaObject::invokeMethod(
            scroll,
            [view] {
                // Runs from the event queue, because right after building the panel has no final
                // position yet. A panel at y = 900 is scrolled to 888, which leaves a small margin
                // above it. If the history tab is open or the view is gone, no panel is found and
                // nothing moves.
                if (QWidget *panel = view ? view->findChild<QWidget *>(
                                                QStringLiteral("report-detail-conversation"))
                                          : nullptr)
                    view->verticalScrollBar()->setValue(panel->mapTo(view->widget(), QPoint()).y() -
                                                        12);
            },
            Qt::QueuedConnection);
    }
    // An action may be under way while the page is rebuilt. The flags outlive the old controls and
    // are applied again here, so the new ones do not appear free in the middle of it.
    setBusy(m_busy);
    setSending(m_sending);
    BriselWorkHabits::instance().ready(this, HabitPage::reports);
}

// Builds the header card and the chip row below it. The status colour serves as the accent of the
// card, its icon and the status chip, so the three agree.
QWidget *ReportDetailScreen::hero()
{
    const kjson::Object &rep = m_page->report;
    const ReportDetailFacts &facts = m_page->facts;
    const bool incident = facts.type == u"incident";
    const QColor accent = KTheme::fromCss(facts.statusColor, reportspal::kSlate);
    KPageHeroParams params;
    params.icon = KIcons::named(
        incident ? QStringLiteral("warning_amber") : QStringLiteral("description"), accent);
    params.eyebrow = facts.viewLabel;
    // Prefers the number as the server writes it and falls back to the one the screen was opened
    // with.
    const QString id = facts.id.isEmpty() ? QString::number(m_id) : facts.id;
    params.title = QStringLiteral("#%1 · %2")
                       .arg(id, readerText(rep, QStringLiteral("subject"), m_showOriginal));
    params.accent = accent;
    params.softIcon = true;
    // The switch is offered only if the subject or the description has an original text. Its
    // caption names what a tap will bring: while the original is shown, it offers the translation.
    if (readerHasOriginal(rep, {QStringLiteral("subject"), QStringLiteral("description")})) {
        QPointer<ReportDetailScreen> self(this);
        params.actions.append({S::t(m_showOriginal ? QStringLiteral("reader_show_translation")
                                                   : QStringLiteral("reader_show_original")),
                               KIcons::named(QStringLiteral("translate"), KTheme::kChosen),
                               [self] {
                                   if (self)
                                       self->setShowOriginal(!self->m_showOriginal);
                               },
                               KActionKind::Outline});
    }
    auto *heroView = new KPageHero(std::move(params));
    heroView->setObjectName(QStringLiteral("report-detail-hero"));

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("report-detail-chips"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    const QColor typeColour = incident ? KRole::kWarning : KTheme::kChosen;
    auto *type = kMetaChip(
        {facts.typeLabel,
         KIcons::named(incident ? QStringLiteral("warning_amber") : QStringLiteral("bug_report"),
                       typeColour),
         typeColour});
    type->setObjectName(QStringLiteral("report-detail-type"));
    flow->addWidget(type);
    flow->addWidget(new KChipLabel(facts.statusLabel, reportspal::kStatusPill.tinted(accent)));
    const qint64 reopened = facts.reopenCount;
    // A count of zero gets no chip. A report reopened twice shows the label followed by \"×2\".
    if (reopened > 0) {
        const QColor red = KRole::kDanger;
        auto *chip = kMetaChip(
            {l(QStringLiteral("reopened")) + QStringLiteral(" ×") + QString::number(reopened),
             KIcons::named(QStringLiteral("replay"), red), red});
        chip->setObjectName(QStringLiteral("report-detail-reopened"));
        flow->addWidget(chip);
    }
    if (!facts.openAge.isEmpty()) {
        auto *age =
            kMetaChip({facts.openAge, KIcons::named(QStringLiteral("schedule"), reportspal::kSlate),
                       std::nullopt});
        age->setObjectName(QStringLiteral("report-detail-age"));
        flow->addWidget(age);
    }
    if (facts.qaHumanReview) {
        const QColor purple = KTone::kViolet600;
        auto *review = kMetaChip({l(QStringLiteral("qa_human_review")),
                                  KIcons::named(QStringLiteral("person_search"), purple), purple});
        review->setObjectName(QStringLiteral("report-detail-review"));
        flow->addWidget(review);
    }

    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(heroView);
    layout->addWidget(chips);
    return box;
}

// Builds the tab strip and the content of the chosen tab only; the other tab's widgets do not
// exist until setTab() causes a rebuild.
QWidget *ReportDetailScreen::mainColumn()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-detail-main"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QList<KTab> tabs{
        {QStringLiteral("report"), l(QStringLiteral("tab_report")),
         KIcons::named(QStringLiteral("description"), KTheme::kText), std::nullopt},
        {QStringLiteral("history"), l(QStringLiteral("history")),
         KIcons::named(QStringLiteral("history"), KTheme::kText), int(m_page->historyCount)},
    };
    auto *strip = new KTabStrip(std::move(tabs), m_tab);
    strip->setObjectName(QStringLiteral("report-detail-tabs"));
    QPointer<ReportDetailScreen> self(this);
    // The connection is tied to this screen, so self.data() is valid while the signal is handled.
    // The pointer is tested again inside the queued call, since the screen may close before that
    // runs.
    connect(strip, &KTabStrip::changed, this, [self](const QString &key) {
        // The strip is rebuilt with the page: change the tab once its signal is done.
        QMetaObject::invokeMethod(
            self.data(),
            [self, key] {
                if (self)
                    self->setTab(key);
            },
            Qt::QueuedConnection);
    });
    layout->addWidget(strip);
    // Any key other than \"history\" leads to the report pane, so an unknown tab still shows
    // content.
    layout->addWidget(m_tab == u"history" ? historyPanel() : reportPane());
    return box;
}

QWidget *ReportDetailScreen::reportPane()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-detail-pane"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The list sets the order on the page, and a builder with nothing to show returns null and is
    // skipped. That is how the incident, photo, attachment, task and resolution panels vanish
    // without leaving a gap in the spacing.
    for (QWidget *panel : {mainPanel(), incidentPanel(), photosPanel(), attachmentsPanel(),
                           linkedTasksPanel(), resolutionPanel(), conversation()}) {
        if (panel)
            layout->addWidget(panel);
    }
    return box;
}

// One caption and value line. An empty value is shown as a dash and the row stays, so callers that
// want no row at all must test the value first, as incidentPanel() does.
QWidget *ReportDetailScreen::meta(const QString &label, const QString &value, bool mono)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *caption = new KKitLabel(label + QStringLiteral(": "), reports_type::kMetaCaptionNormalPx,
                                  QFont::Normal, KTheme::kMuted);
    line->addWidget(caption, 0, Qt::AlignTop);
    auto *text = new KKitLabel(value.isEmpty() ? QStringLiteral("—") : value,
                               reports_type::kMetaTextBoldPx, QFont::Bold, KTheme::kText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (mono) {
        text->setFont(KMonoFont::ofPixelSize(reports_type::kDetailMonoPx));
        text->setObjectName(QStringLiteral("report-detail-mono"));
    }
    line->addWidget(text, 1);
    return row;
}

// Like meta(), but the value is a link. The address is copied into the handler, as the page it
// came from may be replaced by a reload, and a tap leaves the choice between app and browser to
// openContextLink().
QWidget *ReportDetailScreen::metaLink(const QString &label, const QString &url)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(new KKitLabel(label + QStringLiteral(": "), reports_type::kMetaLinkNormalPx,
                                  QFont::Normal, KTheme::kMuted),
                    0, Qt::AlignTop);
    auto *link = new RdetLinkLabel(url);
    QPointer<ReportDetailScreen> self(this);
    connect(link, &QAbstractButton::clicked, this, [self, url] {
        if (self)
            self->openContextLink(url);
    });
    line->addWidget(link, 1);
    return row;
}

QWidget *ReportDetailScreen::mainPanel()
{
    const kjson::Object &rep = m_page->report;
    const ReportDetailFacts &facts = m_page->facts;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QWidget *box = new RdetBox(QStringLiteral("report-detail-meta"), KRole::kSurfaceSubtle,
                               KRole::kBorder, 10);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(6);
    lines->addWidget(meta(l(QStringLiteral("status")), facts.statusLabel));
    lines->addWidget(meta(l(QStringLiteral("context")), facts.contextLabel));
    const QString &pageUrl = facts.pageUrl;
    // The page title and the system path describe the page address, so all of these rows are left
    // out when there is none.
    if (!pageUrl.isEmpty()) {
        lines->addWidget(meta(l(QStringLiteral("page_title")), facts.pageTitle));
        // An address that is a real link can be tapped itself. Otherwise it is plain text, and the
        // client's site, if known, is offered as the link in its place.
        if (facts.pageIsLink) {
            lines->addWidget(metaLink(l(QStringLiteral("page")), pageUrl));
        } else {
            lines->addWidget(meta(l(QStringLiteral("page")), pageUrl));
            const QString &site = facts.clientSiteUrl;
            if (!site.isEmpty())
                lines->addWidget(metaLink(l(QStringLiteral("client_site")), site));
        }
        lines->addWidget(meta(l(QStringLiteral("system_path")), facts.systemPath, true));
    }
    column->addWidget(box);
    // Trimmed before the test, so a description made of blanks counts as empty and gets the muted
    // placeholder.
    const QString description =
        readerText(rep, QStringLiteral("description"), m_showOriginal).trimmed();
    auto *text = new KKitLabel(description.isEmpty() ? S::t(QStringLiteral("rep_no_description"))
                                                     : description,
                               reports_type::kMainPanelTextNormalPx, QFont::Normal,
                               description.isEmpty() ? KTheme::kMuted : KTheme::kText);
    text->setObjectName(QStringLiteral("report-detail-description"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    KPanelParams params;
    params.title = facts.viewLabel;
    params.icon = KIcons::named(QStringLiteral("description"), KTheme::kChosen);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-main-panel"));
    return panel;
}

// Returns null unless the page marks the incident data as filled. Short facts become caption lines
// and longer texts become headed blocks, and an empty value drops its own line or block.
QWidget *ReportDetailScreen::incidentPanel()
{
    const ReportDetailIncident &incident = m_page->facts.incident;
    if (!incident.filled)
        return nullptr;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto line = [&](const QString &caption, const QString &value) {
        if (!value.isEmpty())
            column->addWidget(meta(caption, value));
    };
    line(S::t(QStringLiteral("rc_department")), incident.department);
    line(l(QStringLiteral("sector")), incident.sector);
    line(l(QStringLiteral("date")), incident.date);
    const auto block = [&](const QString &caption, const QString &value) {
        if (value.isEmpty())
            return;
        column->addWidget(
            new KKitLabel(caption, reports_type::kIncidentPanelBoldPx, QFont::Bold, KTheme::kText));
        auto *text = new KKitLabel(value, reports_type::kIncidentPanelTextNormalPx, QFont::Normal,
                                   KTheme::kText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    };
    block(l(QStringLiteral("reason")), incident.reason);
    block(l(QStringLiteral("objective")), incident.objective);
    block(l(QStringLiteral("recommended")), incident.solution);
    const QColor amber = KRole::kWarning;
    KPanelParams params;
    params.title = l(QStringLiteral("incident"));
    params.icon = KIcons::named(QStringLiteral("warning_amber"), amber);
    params.accent = amber;
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-incident"));
    return panel;
}

// Collects the images that do not belong to a comment. attachmentsPanel() takes the non-images
// under the same rule, so a file outside the comments lands in exactly one of the two panels.
QWidget *ReportDetailScreen::photosPanel()
{
    QList<ReportAttachment> photos;
    for (const ReportAttachment &entry : m_files) {
        if (entry.viewer == u"image" && entry.group != u"comment")
            photos.append(entry);
    }
    if (photos.isEmpty())
        return nullptr;
    // The images are fetched by address and not through KApi, so the session's token is added to
    // each request by hand. Without a token the header is left out, not sent empty.
    const QString token = KSession::instance().token().value_or(QString());
    QList<QWidget *> tiles;
    QPointer<ReportDetailScreen> self(this);
    for (const ReportAttachment &photo : photos) {
        KImage::Options options;
        options.url = fileUrl(photo);
        options.fit = KImage::Fit::Cover;
        options.radius = 10;
        options.direct = true;
        if (!token.isEmpty())
            options.headers.append(
                {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token});
        options.fallback = new KIconView(
            KIcons::named(QStringLiteral("broken_image"), KTheme::kHint), 32, KTheme::kHint);
        options.background = KRole::kSurfaceMuted;
        auto *image = new KImage(std::move(options));
        // Held by value in the tap handler, because `photos` is gone when this method returns and
        // m_files may be replaced by a reload before the tap.
        const ReportAttachment file = nativeFile(photo);
        auto *tile = new RdetTapArea(image, [self, file] {
            if (self)
                openReportAttachment(self, file);
        });
        tile->setObjectName(QStringLiteral("report-detail-photo"));
        tiles.append(tile);
    }
    auto *grid = new RDetailPhotoGrid(tiles);
    KPanelParams params;
    params.title = l(QStringLiteral("photos"));
    params.icon = KIcons::named(QStringLiteral("photo_library"), KTheme::kChosen);
    params.trailing = kMetaChip({QString::number(photos.size()), {}, KTheme::kChosen});
    params.child = grid;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-photos"));
    return panel;
}

QWidget *ReportDetailScreen::attachmentsPanel()
{
    // Has to be a named copy: report() returns by value and attachmentMap points into it, so a
    // temporary would leave that pointer dangling on the next line.
    const kjson::Object rep = report();
    const kjson::Object *attachmentMap = kjson::obj(kjson::at(rep, "attachment"));
    const std::optional<ReportAttachment> attachment =
        attachmentMap ? std::optional(ReportAttachment::fromJson(*attachmentMap)) : std::nullopt;
    // The report's own record may name one attachment. An image is not counted here, as images
    // have their place in the photo panel.
    const bool ownFile = attachment && !attachment->isImage;
    QList<ReportAttachment> others;
    for (const ReportAttachment &entry : m_files) {
        if (entry.viewer != u"image" && entry.group != u"comment")
            others.append(entry);
    }
    if (others.isEmpty() && !ownFile)
        return nullptr;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The web address is known only from the report's record, so it is passed on to the listed
    // file of the group \"attachment\"; files of other groups get an empty one.
    const QString attachmentUrl = attachment ? attachment->url : QString();
    const auto addRow = [column](const ReportAttachment &file) {
        auto *row = new RFileRow(file);
        row->setObjectName(QStringLiteral("report-detail-file"));
        row->setProperty("rdetWebUrl", file.url);
        column->addWidget(row);
    };
    for (const ReportAttachment &entry : others)
        addRow(nativeFile(entry, entry.group == u"attachment" ? attachmentUrl : QString()));
    // Reached with an empty list only when ownFile is true, so the attachment has a value here.
    // This covers a file list that failed or came back empty: a report that carries \"log.txt\"
    // still shows one row, made from the record itself.
    if (others.isEmpty())
        addRow(*attachment);
    KPanelParams params;
    params.title = l(QStringLiteral("attachment"));
    params.icon = KIcons::named(QStringLiteral("attach_file"), KTheme::kChosen);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-attachments"));
    return panel;
}

// Returns null without linked tasks. Each task becomes a tappable row with its title, a line for
// person and due date, and a status chip that is green for \"done\" and link-coloured for any
// other status.
QWidget *ReportDetailScreen::linkedTasksPanel()
{
    const QList<ReportDetailTask> &tasks = m_page->linkedTasks;
    if (tasks.isEmpty())
        return nullptr;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const ReportDetailTask &task : tasks) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        row->addWidget(new KIconView(KIcons::named(QStringLiteral("task_alt"), KTheme::kChosen), 20,
                                     KTheme::kChosen),
                       0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new KKitLabel(task.title, reports_type::kLinkedTasksPanelTitleBoldPx,
                                    QFont::Bold, KTheme::kText);
        title->setWordWrap(true);
        // Limits a wrapped title to about two lines: with a line spacing of 18 the height stops at
        // 38. The rest of a longer title is cut off.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(title);
        // Empty parts are dropped before joining, so a task with just a due date shows no stray
        // separator, and one with neither shows no line.
        QStringList sub;
        for (const QString &part : {task.assignee, task.due}) {
            if (!part.isEmpty())
                sub.append(part);
        }
        if (!sub.isEmpty())
            texts->addWidget(new KKitLabel(sub.join(QStringLiteral(" · ")),
                                           reports_type::kLinkedTasksPanelNormalPx, QFont::Normal,
                                           KTheme::kMuted));
        row->addLayout(texts, 1);
        const QColor tone = task.status == u"done" ? KRole::kSuccess : reportspal::kLink;
        row->addWidget(kMetaChip({task.statusLabel, {}, tone}), 0, Qt::AlignTop);
        // The number is copied because `task` refers into m_page, and a reload can replace that
        // list while the row is still on screen.
        const qint64 taskId = task.id;
        QPointer<ReportDetailScreen> self(this);
        auto *tap = new RdetTapArea(content, [self, taskId] {
            if (!self)
                return;
            kDetach(kPushScreen(TaskDetailArgs{taskId}), QStringLiteral("opening a linked task"));
        });
        tap->setObjectName(QStringLiteral("report-detail-task"));
        column->addWidget(tap);
    }
    KPanelParams params;
    params.title = l(QStringLiteral("linked_tasks"));
    params.icon = KIcons::named(QStringLiteral("checklist"), KTheme::kChosen);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-tasks"));
    return panel;
}

// Shown when there is a resolver's name or a release note. The resolution time alone does not open
// it; reporterCard() shows that figure in any case.
QWidget *ReportDetailScreen::resolutionPanel()
{
    const ReportDetailFacts &facts = m_page->facts;
    const ReportDetailPerson &by = facts.resolvedBy;
    const QString &name = by.name;
    const QString &note = facts.releaseNote;
    if (name.isEmpty() && note.isEmpty())
        return nullptr;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (!name.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new RAvatar(name, by.photo, 15));
        row->addWidget(
            new KKitLabel(name, reports_type::kResolutionPanelBoldPx, QFont::Bold, KTheme::kText),
            1);
        row->addWidget(new KKitLabel(by.at, reports_type::kResolutionPanelNormalPx, QFont::Normal,
                                     KTheme::kMuted));
        column->addLayout(row);
    }
    const qint64 minutes = facts.resolutionMinutes;
    if (minutes > 0)
        column->addWidget(new KKitLabel(l(QStringLiteral("minutes_label")) + QStringLiteral(": ") +
                                            QString::number(minutes) + QStringLiteral(" min"),
                                        reports_type::kResolutionPanelNormalPx2, QFont::Normal,
                                        KTheme::kText));
    // The publishing date belongs to the note and sits inside this branch, so a date without a
    // note is not shown.
    if (!note.isEmpty()) {
        column->addWidget(new KKitLabel(l(QStringLiteral("release_note")),
                                        reports_type::kResolutionPanelBoldPx2, QFont::Bold,
                                        KTheme::kText));
        auto *text = new KKitLabel(note, reports_type::kResolutionPanelTextNormalPx, QFont::Normal,
                                   KTheme::kText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
        if (!facts.releasePublishedAt.isEmpty())
            column->addWidget(new KKitLabel(facts.releasePublishedAt,
                                            reports_type::kResolutionPanelNormalPx, QFont::Normal,
                                            KTheme::kMuted));
    }
    const QColor green = KRole::kSuccess;
    KPanelParams params;
    params.title = l(QStringLiteral("resolved_by"));
    params.icon = KIcons::named(QStringLiteral("verified"), green);
    params.accent = green;
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-resolution"));
    return panel;
}

// Builds the status history in the order the page delivers it. With no entries the panel still
// appears and holds a muted line of text, since it is the entire content of its tab.
QWidget *ReportDetailScreen::historyPanel()
{
    const QList<ReportDetailHistoryEntry> &rows = m_page->history;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (rows.isEmpty())
        column->addWidget(new KKitLabel(l(QStringLiteral("no_comments")),
                                        reports_type::kHistoryPanelNormalPx, QFont::Normal,
                                        KTheme::kMuted));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ReportDetailHistoryEntry &row = rows.at(i);
        // The divider goes before each row but the first, so three rows have two dividers and none
        // hangs at either end.
        if (i > 0)
            column->addWidget(rdetDivider());
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(10);
        line->addWidget(new RAvatar(row.actor, row.actorPhoto, 15), 0, Qt::AlignTop);
        auto *who = new QVBoxLayout;
        who->setSpacing(1);
        const QString &actor = row.actor;
        who->addWidget(new KKitLabel(actor.isEmpty() ? QStringLiteral("—") : actor,
                                     reports_type::kHistoryPanelBoldPx, QFont::Bold,
                                     KTheme::kText));
        if (!row.actorRole.isEmpty())
            who->addWidget(new KKitLabel(row.actorRole, reports_type::kHistoryPanelNormalPx2,
                                         QFont::Normal, KTheme::kMuted));
        line->addLayout(who, 1);
        line->addWidget(new KChipLabel(row.statusLabel,
                                       reportspal::kStatusPillCompact.tinted(
                                           KTheme::fromCss(row.statusColor, reportspal::kSlate))),
                        0, Qt::AlignVCenter);
        line->addWidget(new KKitLabel(row.at, reports_type::kHistoryPanelNormalPx2, QFont::Normal,
                                      KTheme::kMuted),
                        0, Qt::AlignVCenter);
        column->addLayout(line);
    }
    KPanelParams params;
    params.title = l(QStringLiteral("history"));
    params.icon = KIcons::named(QStringLiteral("history"), KTheme::kChosen);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-history"));
    return panel;
}

// Unlike the optional panels this one is always returned, with dashes for missing values. It ends
// in a list of divided rows, some of which depend on the data.
QWidget *ReportDetailScreen::reporterCard()
{
    const ReportDetailFacts &facts = m_page->facts;
    const ReportDetailPerson &reporter = facts.reporter;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceM);
    head->addWidget(new RAvatar(reporter.name, reporter.photo, 22), 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    who->setSpacing(1);
    who->addWidget(new KKitLabel(l(QStringLiteral("reporter")), reports_type::kReporterCardBoldPx,
                                 QFont::Bold, KTheme::kMuted));
    auto *name = new KKitLabel(reporter.name, reports_type::kReporterCardNameBoldPx, QFont::Bold,
                               KTheme::kText);
    name->setObjectName(QStringLiteral("report-detail-reporter-name"));
    name->setWordWrap(true);
    who->addWidget(name);
    QStringList parts;
    // The test is made on the finished text: \"#\" means no number and \"#0\" a zero one, and both
    // are left out. A number 17 with the role \"Manager\" gives \"#17 · Manager\"; with neither,
    // the line is not added.
    const QString number = QStringLiteral("#") + reporter.id;
    if (number != u"#" && number != u"#0")
        parts.append(number);
    if (!reporter.role.isEmpty())
        parts.append(reporter.role);
    if (!parts.isEmpty())
        who->addWidget(new KKitLabel(parts.join(QStringLiteral(" · ")),
                                     reports_type::kReporterCardNormalPx, QFont::Normal,
                                     KTheme::kMuted));
    head->addLayout(who, 1);
    column->addLayout(head);
    column->addSpacing(KTheme::kSpaceS);

    // Adds a divider and a line with the caption on the left and any widget on the right.
    // textRow() below builds on it for plain text, while the departments pass their chips in
    // directly.
    const auto row = [&](const QString &caption, QWidget *value) {
        column->addWidget(rdetDivider());
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 7, 0, 7);
        line->addWidget(new KKitLabel(caption, reports_type::kReporterCardNormalPx, QFont::Normal,
                                      KTheme::kMuted),
                        0, Qt::AlignTop);
        line->addStretch(1);
        line->addWidget(value, 0, Qt::AlignRight);
        column->addLayout(line);
    };
    const auto textRow = [&](const QString &caption, const QString &value) {
        auto *label =
            new KKitLabel(value.isEmpty() ? QStringLiteral("—") : value,
                          reports_type::kReporterCardLabelBoldPx, QFont::Bold, KTheme::kText);
        label->setAlignment(Qt::AlignRight);
        row(caption, label);
    };
    textRow(l(QStringLiteral("created")), facts.createdAt);
    // Blank names are filtered out first, so a list made up of blanks gives no row rather than an
    // empty one.
    QStringList departments;
    for (const QString &department : reporter.departments) {
        if (!department.isEmpty())
            departments.append(department);
    }
    if (!departments.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new KFlowLayout(chips, 4, 4);
        for (const QString &department : departments)
            flow->addWidget(kMetaChip({department, {}, KRole::kSuccess}));
        // The limit makes the chips wrap inside the 340 wide left column and leaves room for the
        // caption beside them.
        chips->setMaximumWidth(220);
        row(l(QStringLiteral("department")), chips);
    }
    textRow(l(QStringLiteral("open_age")), facts.openAge);
    textRow(l(QStringLiteral("updated")), facts.updatedAt);
    // Usage and solution time are optional as groups. If a group is present, an empty figure in it
    // still gets its row, with a dash.
    if (facts.aiUsage) {
        textRow(l(QStringLiteral("ai_tokens")), facts.aiUsage->tokens);
        textRow(l(QStringLiteral("ai_cost")), facts.aiUsage->cost);
    }
    if (facts.solutionTime) {
        textRow(l(QStringLiteral("solution_total")), facts.solutionTime->total);
        textRow(l(QStringLiteral("solution_business")), facts.solutionTime->business);
    }
    // A value of zero or less means there is no time to show, so the row is left out instead of
    // reading \"0 min\".
    const qint64 minutes = facts.resolutionMinutes;
    if (minutes > 0)
        textRow(l(QStringLiteral("minutes_label")),
                QString::number(minutes) + QStringLiteral(" min"));
    KPanelParams params;
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-reporter"));
    return panel;
}

// ---- links

void ReportDetailScreen::openContextLink(const QString &url)
{
    const QString link = kview::_abs(url);
    if (link.isEmpty())
        return;
    const std::optional<WebNativeRoute> route = kWebNativeRoute(link);
    // A link without a native route goes to the browser, and so does one to this very report,
    // which would otherwise open a second copy of the same screen. On report 42, a link to report
    // 42 opens the web page and one to report 43 opens a screen.
    if (!route || (route->route == u"report" && route->id == m_id)) {
        kOpenWeb(link);
        return;
    }
    KOpenParams params;
    params.id = route->id;
    params.args = route->args;
    // The web address travels along with the native route, so the opened target still knows the
    // page the link came from.
    params.webUrl = link;
    kDetach(KNav::instance().open(route->route, std::move(params)),
            QStringLiteral("opening a report link"));
}
