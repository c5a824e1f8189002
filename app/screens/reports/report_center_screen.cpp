/*
 * Shows the report queues as a screen that is rebuilt from the server's latest answer. A choice of
 * queue, origin, period or search runs through loadPage to fetch, which turns the filter fields
 * into a request, stores the answer in m_page, passes the rows to the model of m_rows and calls
 * rebuild. The builder methods then create fresh widgets from m_page and m_scope instead of
 * updating old ones. Until the first answer m_page is empty and the rebuild methods return at
 * once. Work that outlasts a request checks its load ticket, or a QPointer to the screen, before
 * it touches shared state.
 */
#include "screens/reports/report_center_screen.h"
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
#include "screens/reports/model/reports_args.h"
#include "screens/reports/model/request_roadmap.h"
#include "screens/reports/report_center_rows.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace report_center_screen {

// Fixed width of the side column, so the main column beside it takes up all width changes.
constexpr int kQueuePanelWidth = 250;

// A queue of the wide panel: icon tile, label, count pill; the chosen one pale blue and bold.
class QueueRow final : public KTappable {
public:
    // The chosen state is fixed for the life of the row: a change of queue is shown by building
    // new rows in queuePanel, not by switching this one.
    QueueRow(const ReportCenterChoice &queue, bool chosen) : m_chosen(chosen)
    {
        setObjectName(QStringLiteral("report-center-queue-") + queue.key);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(queue.label);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 7, 8, 7);
        row->setSpacing(9);
        auto *tile = new QWidget;
        tile->setFixedSize(26, 26);
        // The children let mouse events through, so a press on the icon, label or pill reaches the
        // row and counts as its click.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tileBox = new QHBoxLayout(tile);
        tileBox->setContentsMargins(0, 0, 0, 0);
        tileBox->addWidget(new RFa(queue.icon, 13, chosen ? reportspal::kLink : reportspal::kSlate),
                           0, Qt::AlignCenter);
        row->addWidget(tile);
        auto *label = new KKitLabel(queue.label, reports_type::kCenterQueuePx,
                                    chosen ? QFont::ExtraBold : QFont::DemiBold, KTheme::kInk);
        // Queue labels come with the page data; plain text keeps Qt from reading markup characters
        // in them as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With an ignored width the label takes what is left between tile and pill, and a long
        // name cannot force the row wider than the panel.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
        const QString &count = queue.count;
        // A queue without a count still gets a pill, showing "0", so the row keeps its shape.
        auto *pill =
            new KKitLabel(count.isEmpty() ? QStringLiteral("0") : count,
                          reports_type::kQueueRowPillBoldPx, QFont::Bold, reportspal::kSlate);
        pill->setObjectName(QStringLiteral("report-center-queue-count"));
        pill->setTextFormat(Qt::PlainText);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setStyleSheet(
            QStringLiteral("background:" KCSS_CLOUD ";border-radius:9px;padding:1px 8px;"));
        row->addWidget(pill);
    }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    // Paints beneath the child widgets, which draw themselves afterwards: first the row's
    // highlight, then the square behind the icon, then the feedback of the base class.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_chosen) {
            p.setPen(Qt::NoPen);
            p.setBrush(KTone::kPowderBlue);
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_chosen ? KTone::kCornBlue : KRole::kSurfaceMuted);
        // Must match the layout: x 8 is the left margin and 26 the tile's fixed size. In a row 40
        // high the square starts at y = (40 - 26) / 2 = 7, right behind the centred icon. Changing
        // the margin or the tile size in the constructor means changing it here too.
        p.drawRoundedRect(QRectF(8, (height() - 26) / 2.0, 26, 26), 7, 7);
        paintFeedback(p);
    }

private:
    bool m_chosen;
};

// An origin tile: icon and label, the count large and bold, the hint; the chosen one grey
// with a dark blue border.
class OriginTile final : public KTappable {
public:
    OriginTile(const ReportCenterChoice &origin, bool chosen) : m_chosen(chosen)
    {
        setObjectName(QStringLiteral("report-center-origin-") + origin.key);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(origin.label);
        // The ignored width lets the grid in origins share its columns equally, however long a
        // label or hint is.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(2);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        auto *icon = new RFa(origin.icon, 13, reportspal::kSlate);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        head->addWidget(icon);
        auto *label = new KKitLabel(origin.label, reports_type::kOriginTileLabelDemiBoldPx,
                                    QFont::DemiBold, reportspal::kSlate);
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        head->addWidget(label, 1);
        column->addLayout(head);
        const QString &count = origin.count;
        auto *number = new KKitLabel(count.isEmpty() ? QStringLiteral("0") : count,
                                     reports_type::kOriginTileNumberExtraBoldPx, QFont::ExtraBold,
                                     KTheme::kInk);
        number->setObjectName(QStringLiteral("report-center-origin-count"));
        number->setTextFormat(Qt::PlainText);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(number);
        // The full hint is kept apart from the widget, because resizeEvent overwrites the shown
        // text with a shortened one and needs the original when the tile grows again.
        m_hintText = origin.hint;
        m_hint = new KKitLabel(m_hintText, reports_type::kOriginTileHintNormalPx, QFont::Normal,
                               KTheme::kHint);
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(m_hint);
        m_labelText = origin.label;
        m_label = label;
    }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    // Shortens label and hint anew from the stored full texts on each resize. The widths repeat
    // the constructor's layout: 24 is the left and right margin of 12 each, 19 the icon of 13 plus
    // the spacing of 6. A tile 200 wide leaves 176 for the hint and 157 for the label; below 24
    // the result is held at 0.
    void resizeEvent(QResizeEvent *event) override
    {
        KTappable::resizeEvent(event);
        // One line each, cut with "…".
        const int inner = std::max(0, event->size().width() - 24);
        m_hint->setText(m_hint->fontMetrics().elidedText(m_hintText, Qt::ElideRight, inner));
        m_label->setText(m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight,
                                                           std::max(0, inner - 19)));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_chosen ? reportspal::kNavy : KRole::kBorder, m_chosen ? 1.5 : 1));
        p.setBrush(m_chosen ? KRole::kSurfaceMuted : KTheme::kSurface);
        // The inset of 0.75 is half of the 1.5 pen, so the thicker border of a chosen tile lies
        // wholly inside the widget and is not clipped at its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        paintFeedback(p);
    }

private:
    bool m_chosen;
    // Uncut texts, the source for each shortening in resizeEvent.
    QString m_labelText;
    QString m_hintText;
    KKitLabel *m_label = nullptr;
    KKitLabel *m_hint = nullptr;
};

// The white card of an empty queue: a green tick and the server's sentence.
QWidget *emptyCard(const QString &text)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("report-center-empty"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name, so the border stays on the card; a bare rule would
    // pass to the labels inside it as well.
    card->setStyleSheet(QStringLiteral("#report-center-empty{background:" KCSS_SURFACE
                                       ";border:1px solid " KCSS_BORDER ";"
                                       "border-radius:12px;}"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 28, 20, 28);
    column->setSpacing(10);
    auto *icon = new QLabel;
    // Rendered for the screen's pixel ratio, so the icon stays sharp on dense displays.
    icon->setPixmap(KIcons::pixmap(QStringLiteral("check_circle"), 40, KRole::kSuccess,
                                   card->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *label = new KKitLabel(text, reports_type::kEmptyCardLabelDemiBoldPx, QFont::DemiBold,
                                KTheme::kSlate);
    label->setObjectName(QStringLiteral("report-center-empty-text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return card;
}

// Runs detached and is suspended for as long as the detail screen is open, which the centre may
// not survive; hence the QPointer, tested after the wait. Id and subject are taken by value, as
// the row they came from can be replaced meanwhile.
QCoro::Task<void> openDetail(QPointer<ReportCenterScreen> center, qint64 id, QString subject)
{
    QWidget *detail = kMakeScreen(ReportDetailArgs{id, subject, {}});
    QCoro::Task<QVariant> pushing = KNav::instance().push(detail);
    co_await std::move(pushing);
    // Reloads whatever the detail screen returned, since the report may have changed there. The
    // reload starts again at page one.
    if (center)
        center->loadPage(false, true);
}

// Like openDetail, but reloads only when the composer returns true; leaving it with any other
// result keeps the list as it is.
QCoro::Task<void> openComposer(QPointer<ReportCenterScreen> center)
{
    QWidget *composer = kMakeScreen(ReportComposeArgs{});
    QCoro::Task<QVariant> pushing = KNav::instance().push(composer);
    const QVariant sent = co_await std::move(pushing);
    if (center && sent.toBool())
        center->loadPage(false, true);
}

} // namespace report_center_screen

// Builds the fixed skeleton only: empty host boxes for hero, side panel, top, table head and
// bottom, with the rows view between them. The rebuild methods clear and refill these boxes, while
// m_rows and m_search live as long as the screen.
ReportCenterScreen::ReportCenterScreen(bool embedded, QString initialScope,
                                       std::function<void()> onMine, QWidget *parent)
    : KScreen(parent), m_embedded(embedded), m_onMine(std::move(onMine)),
      m_scope(std::move(initialScope)),
      m_translations(new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); }))
{
    setObjectName(QStringLiteral("ReportCenterScreen"));
    // Over a shown page a failed reload or further page says nothing: the page stays.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // Inside the reports hub the centre has no bar of its own.
    KScreenFrameOptions frameOptions;
    frameOptions.bar = !m_embedded;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("report-center"), frameOptions);
    m_bar = m_frame.bar;
    // The bar is absent when embedded, so each use of m_bar has to be guarded. The title set here
    // is the local fallback, as no page has arrived yet.
    if (m_bar) {
        m_bar->addTrailing(refreshButton());
        m_bar->setTitle(barTitle());
    }
    m_bodyArea = m_frame.bodyHost;
    m_bodyArea->setObjectName(QStringLiteral("report-center-body"));

    // The page: hero; then (wide) the queue panel beside the main column.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("report-center-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 24);
    column->setSpacing(KTheme::kSpaceM);
    auto *heroHost = new QWidget;
    m_heroBox = new QVBoxLayout(heroHost);
    m_heroBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heroHost);
    auto *split = new QHBoxLayout;
    split->setSpacing(14);
    m_side = new QWidget;
    m_side->setObjectName(QStringLiteral("report-center-side"));
    m_side->setFixedWidth(report_center_screen::kQueuePanelWidth);
    m_sideBox = new QVBoxLayout(m_side);
    m_sideBox->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until rebuild knows the width and has a page to fill the panel with.
    m_side->hide();
    split->addWidget(m_side, 0, Qt::AlignTop);
    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("report-center-main"));
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    auto *topHost = new QWidget;
    m_topBox = new QVBoxLayout(topHost);
    m_topBox->setContentsMargins(0, 0, 0, 12);
    m_topBox->setSpacing(KTheme::kSpaceM);
    mainColumn->addWidget(topHost);
    m_tableHeadHost = new QWidget;
    m_tableHeadBox = new QVBoxLayout(m_tableHeadHost);
    m_tableHeadBox->setContentsMargins(0, 0, 0, 0);
    mainColumn->addWidget(m_tableHeadHost);
    m_rows = new RcRowsView;
    mainColumn->addWidget(m_rows);
    connect(m_rows, &RcRowsView::opened, this, &ReportCenterScreen::openRow);
    auto *bottomHost = new QWidget;
    m_bottomBox = new QVBoxLayout(bottomHost);
    // The gaps of 12 above and below the list belong to the neighbouring hosts, so the table head
    // and the rows follow each other without a gap.
    m_bottomBox->setContentsMargins(0, 12, 0, 0);
    m_bottomBox->setSpacing(KTheme::kSpaceM);
    mainColumn->addWidget(bottomHost);
    split->addWidget(main, 1);
    column->addLayout(split);
    column->addStretch(1);

    m_scroll = m_frame.scroll;
    m_frame.scroll->setWidget(content);

    // Created once and owned by the screen, because its text and focus have to outlive the
    // rebuilding of the card that shows it. It is hidden until it has such a place.
    m_search = new KSearchField(QString(), false, this);
    m_search->setObjectName(QStringLiteral("report-center-search"));
    m_search->hide();
    connect(m_search, &KSearchField::submitted, this, [this] { loadPage(); });
}

ReportCenterScreen::~ReportCenterScreen() = default;

// Gives a reference rather than a copy, so it should not be kept across a load, which changes the
// rows.
const kjson::Array &ReportCenterScreen::rows() const
{
    return m_rows->rowsModel()->rows();
}

QString ReportCenterScreen::searchText() const
{
    return m_search->text();
}

bool ReportCenterScreen::watchingTranslations() const
{
    return m_translations->watching();
}

// Looks up a text sent along with the page; before the first page it yields an empty string.
QString ReportCenterScreen::l(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

// Falls back to the app's own text both before the first page and when the page brings an empty
// title.
QString ReportCenterScreen::barTitle() const
{
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? S::t(QStringLiteral("rc_center")) : title;
}

// Builds the request from the current fields and leaves out filters at their neutral value: empty
// texts, reporter "0" and sort "recent". With scope "dashboard", the search "  pump " and nothing
// else set, page 2 asks for scope=dashboard, q=pump, page=2 and translation_watch=1. The fields
// are read at the time of the call, so a stored filter takes effect with the next request.
kjson::Object ReportCenterScreen::query(int page) const
{
    kjson::Object q;
    if (!m_scope.isEmpty())
        q["scope"] = kjson::jstr(m_scope);
    if (!m_origin.isEmpty())
        q["forigin"] = kjson::jstr(m_origin);
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty())
        q["q"] = kjson::jstr(text);
    if (!m_type.isEmpty())
        q["ftype"] = kjson::jstr(m_type);
    if (m_reporter != QLatin1String("0"))
        q["fuid"] = kjson::jstr(m_reporter);
    if (!m_from.isEmpty())
        q["dfrom"] = kjson::jstr(m_from);
    if (!m_to.isEmpty())
        q["dto"] = kjson::jstr(m_to);
    if (m_sort != QLatin1String("recent"))
        q["sort"] = kjson::jstr(m_sort);
    q["page"] = kjson::jstr(QString::number(page));
    q["translation_watch"] = "1";
    return q;
}

// ---- loading

void ReportCenterScreen::loadPage(bool append, bool silent)
{
    // The loading view only shows while no page was applied, so a silent reload and a plain
    // one differ only in where they come from.
    Q_UNUSED(silent);
    // The ticket handed to fetch tells it after each wait whether this load is still the current
    // one.
    reloadWith([this, append](KLoadTicket ticket) { return fetch(ticket, append); });
}

// Loads from the first page and takes the same path as a filter change.
QCoro::Task<void> ReportCenterScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = fetch(ticket, false);
    co_await std::move(loading);
}

// Asks for one page and applies it. With append it requests the page after m_pageNo and adds its
// rows; otherwise it requests page 1 and replaces them. No page state changes before the answer
// has arrived and been parsed, so a failed load leaves the shown list intact.
QCoro::Task<void> ReportCenterScreen::fetch(KLoadTicket ticket, bool append)
{
    // Rebuilding the bottom now swaps the button for the busy sign, so the same further page
    // cannot be requested by a second click.
    if (append) {
        m_loadingMore = true;
        rebuildBottom();
    }
    // After pages 1 and 2, m_pageNo is 2 and an append asks for 3. As m_pageNo moves only on
    // success, a retry after a failure asks for 3 again.
    const int pageNo = append ? m_pageNo + 1 : 1;
    const kjson::Object ask = query(pageNo);
    std::optional<ReportCenterPage> arrived;
    try {
        QCoro::Task<kjson::Object> call =
            KApi::instance().get(area::reports::endpoints::kReportCenterPage.url(), ask);
        const kjson::Object answer = co_await std::move(call);
        // An outdated load leaves without touching anything, m_loadingMore included: that flag now
        // belongs to the load that took its place.
        if (!ticket)
            co_return;
        // A list of the wrong kind fails the load like a failed request.
        arrived = ReportCenterPage::fromJson(answer);
    } catch (...) {
        if (!ticket)
            co_return;
        // Brings the button back before the error goes on to the load cycle, which would otherwise
        // leave the busy sign standing.
        m_loadingMore = false;
        rebuildBottom();
        throw;
    }
    kjson::Array fresh;
    for (const kjson::Object &item : arrived->items)
        fresh.push_back(item);
    // From here on there is no wait, so page, scope, number and rows change together, and rebuild
    // sees them in step.
    m_page = std::move(arrived);
    // Takes over the scope the server answered with, which can differ from the one asked for, as
    // when the screen started with an empty scope. The tabs and the side panel mark their chosen
    // entry by this value.
    m_scope = m_page->scope;
    m_pageNo = pageNo;
    m_loadingMore = false;
    RcRowsModel *model = m_rows->rowsModel();
    model->setLabels(m_page->labelTexts);
    if (append)
        model->appendRows(fresh);
    else
        model->setRows(fresh);
    loadCycle().setHasContent(true);
    // Recording has to come before applyWatch, which asks the recorded pages whether any of them
    // is still waiting for a translation.
    m_translationPages.record(pageNo, fresh);
    applyWatch();
    rebuild();
    // Detached, so the page is shown without waiting for the tags.
    kDetach(loadTags(ticket), QStringLiteral("report center tags"));
    Q_EMIT pageShown();
}

// Asks for the tags of all rows in the model, earlier pages included, not just those of the page
// that came last.
QCoro::Task<void> ReportCenterScreen::loadTags(KLoadTicket ticket)
{
    QList<qint64> ids;
    const RcRowsModel *model = m_rows->rowsModel();
    for (int i = 0; i < model->rowCount(); ++i)
        ids.append(model->item(i).id);
    QCoro::Task<std::optional<QMap<qint64, KRequestTag>>> asking =
        KRequestRoadmap::instance().tags(ids);
    std::optional<QMap<qint64, KRequestTag>> tags = co_await std::move(asking);
    // When another load has begun, the ids may no longer match the rows, so the answer is dropped.
    // Without an answer the rows stay as they are.
    if (!ticket || !tags)
        co_return;
    m_rows->rowsModel()->setTags(std::move(*tags));
    Q_EMIT tagsShown();
}

void ReportCenterScreen::applyWatch()
{
    m_translations->watch(m_translationPages.isWaiting());
}

// Reads one page for the translation refresh and returns its raw items. It leaves m_page, m_pageNo
// and the model alone, so the list does not jump while translations come in.
QCoro::Task<kjson::Array> ReportCenterScreen::fetchPage(int page)
{
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::reports::endpoints::kReportCenterPage.url(), query(page));
    const kjson::Object answer = co_await std::move(call);
    kjson::Array out;
    for (const kjson::Object &item : kjson::requireObjects<KShapeError>(answer, "items"))
        out.push_back(item);
    co_return out;
}

// Fetches recorded pages again and writes only the translation updates into the existing rows. The
// update callback tests its QPointer because it can run after a wait.
QCoro::Task<void> ReportCenterScreen::refreshTranslations()
{
    QPointer<ReportCenterScreen> self(this);
    QCoro::Task<bool> refreshing = m_translationPages.refreshFor(
        this,
        [self](const QList<std::pair<QString, kjson::Object>> &updates) {
            if (self)
                self->m_rows->rowsModel()->updateTranslations(updates);
        },
        [self](int page) -> QCoro::Task<kjson::Array> {
            // The screen is checked by the pages before each fetch.
            return self->fetchPage(page);
        });
    const bool current = co_await std::move(refreshing);
    // Decides anew whether to keep watching, so the watch ends once no page is waiting any more.
    if (current)
        applyWatch();
}

// ---- actions

void ReportCenterScreen::setScope(const QString &key)
{
    m_scope = key;
    loadPage();
}

void ReportCenterScreen::setOrigin(const QString &key)
{
    m_origin = key;
    loadPage();
}

// Only stores the value, as do setReporter and setSort; it is sent with the next request.
void ReportCenterScreen::setType(const QString &value)
{
    m_type = value;
}

void ReportCenterScreen::setReporter(const QString &value)
{
    // "0" stands for no reporter, and query leaves it out; an empty choice is brought to that form
    // so that one test is enough there.
    m_reporter = value.isEmpty() ? QStringLiteral("0") : value;
}

// Redraws the top part to show the new date but does not load, so both ends of a period can be set
// before a request goes out.
void ReportCenterScreen::setDateFrom(const QString &value)
{
    m_from = value;
    rebuildTop();
}

void ReportCenterScreen::setDateTo(const QString &value)
{
    m_to = value;
    rebuildTop();
}

void ReportCenterScreen::setSort(const QString &value)
{
    m_sort = value.isEmpty() ? QStringLiteral("recent") : value;
}

void ReportCenterScreen::setFiltersOpen(bool open)
{
    // Without a change there is nothing to redraw, and the top part is not torn down needlessly.
    if (open == m_filtersOpen)
        return;
    m_filtersOpen = open;
    rebuildTop();
}

// Returns the search, type, reporter, dates and sort to the neutral values that query omits. Queue
// and origin stay chosen. The top part is redrawn at once, before the answer arrives.
void ReportCenterScreen::clearFilters()
{
    m_type.clear();
    m_reporter = QStringLiteral("0");
    m_from.clear();
    m_to.clear();
    m_sort = QStringLiteral("recent");
    m_search->clear();
    rebuildTop();
    loadPage();
}

// Sets both ends of the period and then loads once, unlike the two date setters.
void ReportCenterScreen::choosePeriod(const QString &from, const QString &to)
{
    m_from = from;
    m_to = to;
    rebuildTop();
    loadPage();
}

void ReportCenterScreen::openRow(int index)
{
    const ReportCenterItem &row = m_rows->rowsModel()->item(index);
    const qint64 id = row.id;
    // A row without a positive id has no report to open, so the tap does nothing.
    if (id <= 0)
        return;
    kDetach(report_center_screen::openDetail(QPointer<ReportCenterScreen>(this), id, row.subject),
            QStringLiteral("opening a report"));
}

void ReportCenterScreen::compose()
{
    kDetach(report_center_screen::openComposer(QPointer<ReportCenterScreen>(this)),
            QStringLiteral("writing a report"));
}

// The host's callback takes precedence; without one the app switches to its reports tab.
void ReportCenterScreen::mine()
{
    if (m_onMine) {
        m_onMine();
        return;
    }
    KNav::instance().goToTab(KNav::ReportsTab);
}

void ReportCenterScreen::openWeb()
{
    if (m_page)
        kOpenWeb(m_page->webUrl);
}

// ---- layout

QToolButton *ReportCenterScreen::refreshButton()
{
    auto *refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("report-center-refresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(KIcons::named(QStringLiteral("refresh"), KTheme::kText));
    refresh->setToolTip(S::t(QStringLiteral("common_refresh")));
    refresh->setAccessibleName(refresh->toolTip());
    // Reloads from page one, so further pages loaded before have to be fetched again.
    connect(refresh, &QToolButton::clicked, this, [this] { loadPage(false, true); });
    return refresh;
}

void ReportCenterScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilds only when the body crosses the wide limit, not on each resize step; in between the
    // layouts stretch by themselves. The test uses the body's width, as rebuild does, so both come
    // to the same result.
    if (m_page && (m_bodyArea->width() >= kWideFrom) != m_wide)
        rebuild();
}

// Fills all parts anew from m_page. m_wide has to be set first: the side panel, the row mode and
// the top part all depend on it.
void ReportCenterScreen::rebuild()
{
    if (!m_page)
        return;
    m_wide = m_bodyArea->width() >= kWideFrom;
    if (m_bar)
        m_bar->setTitle(barTitle());
    m_frame.body->setCurrentWidget(m_scroll);
    kClearLayout(m_heroBox);
    m_heroBox->addWidget(hero());
    kClearLayout(m_sideBox);
    m_side->setVisible(m_wide);
    // The queues appear once: as a side panel when wide, otherwise as tabs put in by rebuildTop.
    if (m_wide)
        m_sideBox->addWidget(queuePanel());
    m_rows->rowsModel()->setMode(m_wide ? RcRowMode::Table : RcRowMode::Card);
    rebuildTop();
    rebuildBottom();
    BriselWorkHabits::instance().ready(this, HabitPage::reportCenter);
}

void ReportCenterScreen::rebuildTop()
{
    if (!m_page)
        return;
    // The search field belongs to the screen and outlives the panel around it.
    const bool typing = m_search->hasFocus();
    m_search->hide();
    // Moves the field out of the old card before the layout is cleared; otherwise it would go down
    // with that card.
    m_search->setParent(this);
    kClearLayout(m_topBox);
    if (!m_wide) {
        if (QWidget *tabs = queueTabs())
            m_topBox->addWidget(tabs);
    }
    // Four tiles in a row when wide, two when narrow.
    if (QWidget *tiles = origins(m_wide ? 4 : 2))
        m_topBox->addWidget(tiles);
    m_topBox->addWidget(searchCard());
    if (typing)
        m_search->setFocus();
    const QString notice = m_page->pendingNotice;
    if (!notice.isEmpty()) {
        auto *alert = new KAlert(notice, KTheme::kPrimary,
                                 KIcons::named(QStringLiteral("how_to_reg"), KTheme::kPrimary));
        alert->setObjectName(QStringLiteral("report-center-notice"));
        m_topBox->addWidget(alert);
    }
    kClearLayout(m_tableHeadBox);
    // Without rows both the table head and the list are hidden, and the empty card from
    // rebuildBottom stands in their place.
    const bool hasRows = !rows().empty();
    if (m_wide && hasRows) {
        QStringList headings;
        for (const char *key :
             {"col_queue", "col_type", "col_status", "col_people", "col_activity"})
            headings.append(l(QString::fromLatin1(key)));
        m_tableHeadBox->addWidget(
            new RcTableHead(m_page->scopeLabel, QString::number(m_page->total), headings));
    }
    m_tableHeadHost->setVisible(m_wide && hasRows);
    m_rows->setVisible(hasRows);
}

// Separate from rebuildTop, so fetch can switch between button and busy sign without disturbing
// the search field.
void ReportCenterScreen::rebuildBottom()
{
    if (!m_page)
        return;
    kClearLayout(m_bottomBox);
    if (rows().empty())
        m_bottomBox->addWidget(emptyBox());
    if (QWidget *more = moreButton())
        m_bottomBox->addWidget(more, 0, Qt::AlignHCenter);
}

// Reads m_page without a test, as the other builders do, so it may only be called once a page is
// there; rebuild sees to that.
QWidget *ReportCenterScreen::hero()
{
    QList<KHeroAction> actions;
    // Writing a report is offered only to users with this right; the other two actions are shown
    // to everyone.
    if (KSession::instance().can(QStringLiteral("bug_reports.create")))
        actions.append({l(QStringLiteral("new")), KIcons::named(QStringLiteral("add"), Qt::white),
                        [this] { compose(); }, KActionKind::Primary});
    actions.append({l(QStringLiteral("mine")),
                    KIcons::named(QStringLiteral("person"), KTheme::kPrimary), [this] { mine(); },
                    KActionKind::Outline});
    actions.append({S::t(QStringLiteral("common_open_web")),
                    KIcons::named(QStringLiteral("open_in_new"), KTheme::kPrimary),
                    [this] { openWeb(); }, KActionKind::Outline});
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("inbox"), KTheme::kPrimary);
    params.title = m_page->title;
    params.subtitle = m_page->intro;
    params.actions = actions;
    const QString kana = m_page->kana;
    if (!kana.isEmpty()) {
        auto *line =
            new KKitLabel(kana, reports_type::kHeroLineNormalPx, QFont::Normal, KTheme::kHint);
        line->setObjectName(QStringLiteral("report-center-kana"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        params.bottom = line;
    }
    auto *head = new KPageHero(params);
    head->setObjectName(QStringLiteral("report-center-hero"));
    return head;
}

QWidget *ReportCenterScreen::queueTabs()
{
    QList<KTab> tabs;
    for (const ReportCenterChoice &queue : m_page->queues) {
        KTab tab;
        tab.key = queue.key;
        tab.label = queue.label;
        // The number is optional; without one the tab keeps its default count.
        if (queue.countNumber)
            tab.count = *queue.countNumber;
        tabs.append(tab);
    }
    if (tabs.isEmpty())
        return nullptr;
    auto *strip = new KTabStrip(tabs, m_scope);
    strip->setObjectName(QStringLiteral("report-center-queue-tabs"));
    connect(strip, &KTabStrip::changed, this, [this](const QString &key) { setScope(key); });
    return strip;
}

QWidget *ReportCenterScreen::queuePanel()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    const QString hint = m_page->queuesHint;
    if (!hint.isEmpty()) {
        auto *line = new KKitLabel(hint, reports_type::kQueuePanelLineNormalPx, QFont::Normal,
                                   KTheme::kHint);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    for (const ReportCenterChoice &queue : m_page->queues) {
        auto *row = new report_center_screen::QueueRow(queue, queue.key == m_scope);
        // The click handler needs its own copy of the key: the queue is a reference into m_page,
        // which the next answer replaces.
        const QString key = queue.key;
        connect(row, &QAbstractButton::clicked, this, [this, key] { setScope(key); });
        column->addWidget(row);
    }
    KPanelParams params;
    params.title = m_page->queuesTitle;
    params.child = body;
    params.padding = QMargins(10, 10, 10, 10);
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("report-center-queue-panel"));
    return panel;
}

QWidget *ReportCenterScreen::origins(int perRow)
{
    const QList<ReportCenterChoice> &all = m_page->origins;
    const QString hint = m_page->originsHint;
    // Nothing to show at all gives null, which the caller skips; a hint alone still gets its box.
    if (all.isEmpty() && hint.isEmpty())
        return nullptr;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-center-origins"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (!hint.isEmpty()) {
        auto *line = new KKitLabel(hint, reports_type::kOriginsLineDemiBoldPx, QFont::DemiBold,
                                   KTheme::kSlate);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c, 1);
    for (int i = 0; i < all.size(); ++i) {
        const QString key = all[i].key;
        auto *tile = new report_center_screen::OriginTile(all[i], key == m_origin);
        connect(tile, &QAbstractButton::clicked, this, [this, key] { setOrigin(key); });
        // Fills the grid row by row: the fifth tile, i = 4, goes to row 1, column 0 with four per
        // row and to row 2, column 0 with two.
        grid->addWidget(tile, i / perRow, i % perRow);
    }
    column->addLayout(grid);
    return box;
}

QWidget *ReportCenterScreen::emptyBox()
{
    // The all-done sentence is kept for the "dashboard" queue with no search text. A search for
    // "pump" there, or another empty queue, shows the general one.
    const bool clear = m_scope == QLatin1String("dashboard") && m_search->text().isEmpty();
    return report_center_screen::emptyCard(
        l(clear ? QStringLiteral("queue_clear") : QStringLiteral("empty")));
}

// Page 1 of 3 gives a button, page 3 of 3 gives null, and so does an empty result with 0 pages.
// While a further page is loading, a busy sign takes the button's place.
QWidget *ReportCenterScreen::moreButton()
{
    if (m_page->page >= m_page->totalPages)
        return nullptr;
    if (m_loadingMore) {
        auto *busy = new QWidget;
        busy->setObjectName(QStringLiteral("report-center-more-busy"));
        auto *row = new QHBoxLayout(busy);
        row->addWidget(new KLoading(18, KTheme::kPrimary));
        busy->setEnabled(false);
        return busy;
    }
    auto *button =
        new KActionButton({S::t(QStringLiteral("common_load_more")),
                           KIcons::named(QStringLiteral("expand_more"), KTheme::kPrimary),
                           [this] { loadPage(true); }, KActionKind::Outline});
    button->setObjectName(QStringLiteral("report-center-more"));
    return button;
}
