/*
 * Fetches the receiving page, keeps it in `m_page` and draws its lines as a table or as record
 * rows, depending on the width. The constructor builds the widgets once; after that `load`
 * replaces the page, `render` refreshes texts and filter controls, and `renderLines` narrows the
 * page's rows into `m_shown` and fills the view in use. Filter changes and resizes redraw from the
 * page already held, without a request. `receive` awaits the dialog, reports the outcome and calls
 * `reload`, so rows are not edited in place. With no page, `render` shows the loading view and
 * stops there.
 */
#include "screens/stock/stock_receiving_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_receive_dialog.h"
#include "screens/stock/stock_receiving_table.h"
#include "screens/stock/stock_thumb.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kReceivingPad = 12;
constexpr int kReceivingGap = 10;
constexpr int kReceivingFilterAcross = 12;
// The fixed widths of the search and destination cells on a wide screen; on a narrow one
// `placeFilterWidths` works out a single width for both.
constexpr int kReceivingSearchWide = 300;
constexpr int kReceivingDestWide = 230;
/// Narrow, the search and destination take the body's width less this.
constexpr int kReceivingNarrowLess = 60;
constexpr int kReceivingEnd = 30;

/// A labelled control of the filter panel.
QWidget *receivingFilterCell(KKitLabel *label, QWidget *control)
{
    // The layout makes the label and the control children of the cell, so whoever owns the cell
    // owns both. The cell starts without a parent and must be put in a layout by the caller.
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    column->addWidget(control);
    return cell;
}

// The row's key is this prefix plus the line's id. Called with an empty id it yields the bare
// prefix, whose length `buildFrame` uses to cut the id back out, so the id must stay at the end.
QString receivingRowKey(const QString &id)
{
    return QStringLiteral("stock-receiving-row-") + id;
}

const QIcon &receivingMarkIcon()
{
    // Built on the first call and shared by every row after that. Being local to the function, it
    // is not created during static initialisation, before the application object exists.
    static const QIcon icon =
        KIcons::named(QString::fromLatin1(KStockLook::kMarkIcon), KStockLook::kMark);
    return icon;
}

KRecordRowData receivingRecordRow(const StockReceivingLine &line, const StockLabels &labels)
{
    const bool late = line.late;
    const bool can = line.canReceive;
    KRecordRowData row;
    row.key = receivingRowKey(line.id);
    row.leadingImage = line.photo;
    row.leadingIcon = receivingMarkIcon();
    row.leadingColor = KStockLook::kMark;
    row.leadingGround = KStockLook::kGround;
    row.leadingSide = KStockLook::kSide;
    row.title = line.name;
    row.subtitle = line.supplier;
    // Pointers rather than copies, so the late test below can tell the arrival text by its
    // address. A quantity or destination that happens to read the same as the arrival text is not
    // coloured.
    const QString *const chips[] = {&line.qtyLabel, &line.po, &line.requester, &line.destLabel,
                                    &line.etaLabel};
    for (const QString *text : chips) {
        // A blank field gets no chip, so a row shows between zero and five of them.
        if (text->trimmed().isEmpty())
            continue;
        KMetaChipData chip;
        chip.label = *text;
        if (text == &line.etaLabel && late)
            chip.color = KStockLook::kLate;
        row.chips.append(std::move(chip));
    }
    // The same flag decides the tap, the icon and its label, so a locked row does not look
    // receivable.
    row.tappable = can;
    row.trailingButton = can ? KIcons::named(QStringLiteral("inbox"), KTheme::kPrimary)
                             : KIcons::named(QStringLiteral("lock"), KTheme::kMuted);
    row.trailingButtonLabel = labels(can ? "btn" : "no_permission");
    return row;
}

} // namespace

// ---- KReceivingFilter

QList<StockReceivingLine> KReceivingFilter::apply(const QList<StockReceivingLine> &lines) const
{
    // Trimmed and lower-cased once, before the loop: "  Bolt M8 " becomes "bolt m8". Text of
    // spaces only becomes empty and filters nothing out.
    const QString needle = search.trimmed().toLower();
    QList<StockReceivingLine> out;
    for (const StockReceivingLine &line : lines) {
        if (!needle.isEmpty() && !line.search.contains(needle))
            continue;
        if (!destination.isEmpty() && line.destKind != destination)
            continue;
        if (onlyMine && !line.mine)
            continue;
        if (onlyLate && !line.late)
            continue;
        out.append(line);
    }
    return out;
}

// ---- StockReceivingScreen

StockReceivingScreen::StockReceivingScreen(QString search, bool onlyMine, QWidget *parent)
    : KScreen(parent)
{
    setObjectName(QStringLiteral("StockReceivingScreen"));
    // The filter is filled before `buildFrame`, which copies the search text into the field, and
    // before the chips are first drawn from `onlyMine`.
    m_filter.search = std::move(search);
    m_filter.onlyMine = onlyMine;
    // With a page shown, a failed load leaves it as it was and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    buildFrame();
    render();
}

StockReceivingScreen::~StockReceivingScreen() = default;

// The order number is percent-encoded because it goes into a query value: "A&B 7" becomes
// "A%26B%207", where a bare "&" would end the value early.
QString StockReceivingScreen::orderUrl(const QString &po)
{
    return KConfig::baseUrl() + QStringLiteral("/modules/financeiro/itens_buy.php?q=") +
           QString::fromLatin1(QUrl::toPercentEncoding(po));
}

void StockReceivingScreen::buildFrame()
{
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("stock-receiving"), options);
    m_title = frame.bar->titleLabel();
    m_title->setObjectName(QStringLiteral("stock-receiving-title"));
    frame.bodyHost->setObjectName(QStringLiteral("stock-receiving-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("stock-receiving-loading"));
    m_scroll = frame.scroll;
    // The operator station takes the body (the failure area) in under its own bar, so a failed
    // load leaves the page bar and the station usable.
    m_station = new StockOperatorStation(DadiS(DadiApi::lang()), frame.bodyHost);
    // The cast relies on `kScreenFrame` having given this screen a vertical box layout; another
    // kind of layout there would make it invalid. The stretch of 1 gives the station the height
    // left over by the bar.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_station, 1);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("stock-receiving-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kReceivingPad, kReceivingPad, kReceivingPad, kReceivingPad);
    column->setSpacing(0);

    // Only a slot: `renderHero` puts a new header in it on each render, and it keeps the header
    // above the filters whenever that happens.
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_heroSlot);
    column->addSpacing(kReceivingGap);

    // Filters: search, destination, own lines, late lines.
    auto *filters = new QWidget;
    filters->setObjectName(QStringLiteral("stock-receiving-filters"));
    auto *flow = new KFlowLayout(filters, kReceivingFilterAcross, kReceivingGap);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("stock-receiving-search"));
    // Set before the signals are connected, so placing the initial text does not run
    // `setSearchText`.
    m_search->setText(m_filter.search);
    connect(m_search, &KSearchField::changed, this, &StockReceivingScreen::setSearchText);
    connect(m_search, &KSearchField::submitted, this, &StockReceivingScreen::setSearchText);
    m_searchLabel = new KKitLabel(QString(), stock_type::kBuildFrameSearchLabelDemiBoldPx,
                                  QFont::DemiBold, KTheme::kMuted);
    m_searchCell = receivingFilterCell(m_searchLabel, m_search);
    flow->addWidget(m_searchCell);
    m_dest = new QComboBox;
    m_dest->setObjectName(QStringLiteral("stock-receiving-dest"));
    // `activated` fires only when the user picks an entry. The `setCurrentIndex` calls in
    // `setDestination` and `render` therefore do not come back here, as they would with
    // `currentIndexChanged`.
    connect(m_dest, &QComboBox::activated, this, [this](int index) {
        setDestination(index < 0 ? QString() : m_dest->itemData(index).toString());
    });
    m_destLabel = new KKitLabel(QString(), stock_type::kBuildFrameDestLabelDemiBoldPx,
                                QFont::DemiBold, KTheme::kMuted);
    m_destCell = receivingFilterCell(m_destLabel, m_dest);
    flow->addWidget(m_destCell);
    m_chipsHost = new QWidget;
    auto *chipRow = new QHBoxLayout(m_chipsHost);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(kReceivingFilterAcross);
    flow->addWidget(m_chipsHost);
    KPanelParams panel;
    panel.child = filters;
    panel.padding = QMargins(14, 14, 14, 14);
    auto *filterPanel = new KPanel(panel);
    filterPanel->setObjectName(QStringLiteral("stock-receiving-filter-panel"));
    column->addWidget(filterPanel);
    column->addSpacing(kReceivingGap);

    m_empty =
        new KAlert(QString(), KTheme::kSuccess, KIcons::named(QStringLiteral("check_circle")));
    m_empty->setObjectName(QStringLiteral("stock-receiving-empty"));
    // The alert is made with an empty text and its label is looked up here, so `renderLines` can
    // change the words later without building a new alert. Plain text keeps markup characters in a
    // label literal.
    m_emptyText = m_empty->findChild<QLabel *>();
    m_emptyText->setTextFormat(Qt::PlainText);
    column->addWidget(m_empty);

    m_table = new KStockReceivingTable;
    m_table->setObjectName(QStringLiteral("stock-receiving-table"));
    // The task runs detached because a signal handler cannot await it; the string describes the
    // work to `kDetach`.
    connect(m_table, &KStockReceivingTable::receiveRequested, this, [this](const QString &id) {
        kDetach(receive(id), QStringLiteral("receiving a purchased line"));
    });
    connect(m_table, &KStockReceivingTable::orderActivated, this, &StockReceivingScreen::openOrder);
    m_tableCard = new KAccentCard(m_table);
    m_tableCard->setObjectName(QStringLiteral("stock-receiving-table-card"));
    column->addWidget(m_tableCard);

    m_rows = new KRecordList;
    m_rows->setObjectName(QStringLiteral("stock-receiving-rows"));
    const auto fromRow = [this](const QString &key) {
        // Cuts the 20 characters of the prefix: "stock-receiving-row-57" gives "57".
        const QString id = key.mid(receivingRowKey(QString()).size());
        kDetach(receive(id), QStringLiteral("receiving a purchased line"));
    };
    connect(m_rows, &KRecordList::activated, this, fromRow);
    // Tapping the row and pressing its trailing button do the same thing. The button of a locked
    // row also ends up in `receive`, which returns at once for a line that may not be received.
    connect(m_rows, &KRecordList::trailingPressed, this, fromRow);
    column->addWidget(m_rows);
    column->addSpacing(kReceivingEnd);
    column->addStretch(1);
    m_scroll->setWidget(content);
}

// Empty until a page has arrived, since the texts come with it; callers that need a text before
// then must bring their own, as `render` does for the title.
QString StockReceivingScreen::label(std::string_view key) const
{
    return m_page ? m_page->labels(key) : QString();
}

bool StockReceivingScreen::wide() const
{
    return width() >= KTheme::kBreakpointWide;
}

bool StockReceivingScreen::showsTable() const
{
    // `isHidden` reads the card's own state as set by `renderLines`. `isVisible` would also be
    // false whenever the screen itself is not on display.
    return !m_tableCard->isHidden();
}

// ---- loading

QCoro::Task<void> StockReceivingScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::stock::endpoints::kStockReceivingPage.url());
    const kjson::Object answer = co_await std::move(request);
    // The operator settings count whether or not this answer is still wanted.
    if (StockOperator::hasInstance())
        StockOperator::instance().remember(answer);
    // Checked before any member is touched: a stale ticket means a newer load has taken over or
    // the screen is gone, and `this` may no longer be valid.
    if (!ticket)
        co_return;
    // The page is replaced as a whole. The filters live in `m_filter`, apart from the page, so the
    // user's choices survive a reload.
    m_page = StockReceivingPage::fromJson(answer);
    render();
}

// ---- the user's actions

void StockReceivingScreen::setSearchText(const QString &text)
{
    m_filter.search = text;
    renderLines();
}

void StockReceivingScreen::setDestination(const QString &destination)
{
    m_filter.destination = destination;
    // Before the first page the box is empty and `findData` gives -1. The choice is still kept in
    // the filter, and `render` selects it once the entries exist.
    const int index = m_dest->findData(destination);
    m_dest->setCurrentIndex(index < 0 ? 0 : index);
    renderLines();
}

void StockReceivingScreen::setOnlyMine(bool on)
{
    m_filter.onlyMine = on;
    // The chips are rebuilt too, because their fill and colour are given when they are made.
    renderChips();
    renderLines();
}

void StockReceivingScreen::setOnlyLate(bool on)
{
    m_filter.onlyLate = on;
    renderChips();
    renderLines();
}

void StockReceivingScreen::openOrder(const QString &po)
{
    KOpenParams params;
    params.webUrl = orderUrl(po);
    kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
            QStringLiteral("opening a purchase order"));
}

QCoro::Task<void> StockReceivingScreen::receive(QString id)
{
    // The screen can be destroyed while the dialog is open, so `guard` has to be tested after the
    // await before `this` is used. The id is taken by value for a similar reason: a reference
    // could dangle once the coroutine is suspended.
    QPointer<StockReceivingScreen> guard(this);
    // Looked up in the whole page, not in `m_shown`, so the filters have no say here. The optional
    // holds its own copy of the line, independent of a page replaced during the await.
    const std::optional<StockReceivingLine> line = m_page ? m_page->lineOf(id) : std::nullopt;
    if (!m_page || !line || !line->canReceive)
        co_return;
    auto *dialog = new StockReceiveDialog(*line, *m_page);
    KOverlayOptions options;
    options.maxWidth = 680;
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("stock-receive-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, std::move(options));
    const std::optional<QVariant> result = co_await std::move(showing);
    // A cancelled dialog gives no result, and then there is neither a message nor a reload.
    if (!guard || !result || !result->canConvert<kjson::Object>())
        co_return;
    const kjson::Object answer = result->value<kjson::Object>();
    const kjson::Object attachment = kjson::object(answer, "attachment");
    const bool sent = kjson::isTrue(kjson::at(attachment, "sent"));
    // Three outcomes: no document sent shows "ok", a document sent and accepted shows "ok_doc",
    // and a document sent but not accepted shows "doc_failed" with the server's message. In the
    // last case the goods are still received; only the document failed, so the reload below
    // happens for all three.
    const bool failed = sent && !kjson::isTrue(kjson::at(attachment, "ok"));
    KSnackBar::hide(this);
    if (failed) {
        KSnackBar::show(this,
                        label("doc_failed") + QLatin1Char(' ') + kjson::str(attachment, "message"),
                        KSnackTone::Failure);
    } else {
        KSnackBar::show(this, label(sent ? "ok_doc" : "ok"), KSnackTone::Success);
    }
    reload();
}

// ---- rendering

void StockReceivingScreen::render()
{
    const QString title = label("title");
    // The page's own title wins; without a page, or with an empty title, the app's general stock
    // name stands in.
    m_title->setText(m_page && !title.isEmpty() ? title : S::t(QStringLiteral("mod_stock")));
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    m_body->setCurrentWidget(m_scroll);
    renderHero();

    m_searchLabel->setText(label("search_label"));
    m_search->setPlaceholderText(label("search"));
    m_destLabel->setText(label("col_dest"));
    // The entries are rebuilt because their texts come from the new page. Clearing drops the
    // selection, so it is restored from `m_filter.destination` below, falling back to the first
    // entry, which stands for every destination.
    m_dest->clear();
    m_dest->addItem(label("all_dest"), QString());
    for (const char *kind : {"stock", "direct", "asset"})
        m_dest->addItem(label("dest_" + std::string(kind)), QString::fromLatin1(kind));
    const int index = m_dest->findData(m_filter.destination);
    m_dest->setCurrentIndex(index < 0 ? 0 : index);
    renderChips();
    placeFilterWidths();
    renderLines();
}

// Dereferences `m_page` unchecked, so it may only run with a page present; `render` returns
// earlier without one.
void StockReceivingScreen::renderHero()
{
    const StockReceivingPage &page = *m_page;
    QList<KStat> stats;
    KStat items;
    items.label = label("items");
    // Counts every line of the page, not the filtered ones, so the figure stays put while the user
    // searches.
    items.value = QString::number(page.rows.size());
    stats.append(std::move(items));
    const std::optional<double> late = page.lateCount;
    // The number only decides whether the counter appears, and a missing count is treated like
    // zero. What is shown is the page's ready-made text.
    if (late && *late > 0) {
        KStat lateStat;
        lateStat.label = label("late");
        lateStat.value = page.lateCountText;
        lateStat.color = KStockLook::kLate;
        stats.append(std::move(lateStat));
    }
    auto *counters = new KStatChips(std::move(stats));
    counters->setObjectName(QStringLiteral("stock-receiving-counts"));

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("inbox"), KStockLook::kTeal);
    params.title = label("title");
    params.subtitle = label("subtitle");
    params.accent = KStockLook::kTeal;
    params.bottom = counters;
    // Deleting the old header also takes it out of the slot, so two never stand there together. On
    // the first render the pointer is null and the delete does nothing.
    delete m_hero;
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("stock-receiving-hero"));
    m_heroSlot->addWidget(m_hero);
}

void StockReceivingScreen::renderChips()
{
    if (!m_page)
        return;
    // Either may be the chip whose click is being handled: out of sight now, deleted later.
    for (QWidget *chip : {static_cast<QWidget *>(m_mineChip), static_cast<QWidget *>(m_lateChip)}) {
        if (!chip)
            continue;
        chip->hide();
        // The old chip lives on until the event loop deletes it. Without its name, a lookup by
        // object name finds only the new chip.
        chip->setObjectName(QString());
        chip->deleteLater();
    }
    KStat mine;
    mine.label = label("only_mine") + QStringLiteral(" (") + m_page->mineCount + QLatin1Char(')');
    // A chosen chip is filled.
    if (!m_filter.onlyMine)
        mine.color = KTheme::kChosen;
    mine.selected = m_filter.onlyMine;
    // The filter is read at the moment of the tap, so each tap flips the current state.
    mine.onTap = [this] { setOnlyMine(!m_filter.onlyMine); };
    m_mineChip = kStatChip(std::move(mine));
    m_mineChip->setObjectName(QStringLiteral("stock-receiving-only-mine"));
    KStat late;
    late.label = label("only_late");
    if (!m_filter.onlyLate)
        late.color = KStockLook::kLate;
    late.selected = m_filter.onlyLate;
    late.onTap = [this] { setOnlyLate(!m_filter.onlyLate); };
    m_lateChip = kStatChip(std::move(late));
    m_lateChip->setObjectName(QStringLiteral("stock-receiving-only-late"));
    m_chipsHost->layout()->addWidget(m_mineChip);
    m_chipsHost->layout()->addWidget(m_lateChip);
}

void StockReceivingScreen::renderLines()
{
    if (!m_page)
        return;
    m_shown = m_filter.apply(m_page->rows);
    const StockLabels &labels = m_page->labels;
    m_emptyText->setText(label("empty"));
    // Remembers which layout was drawn, so that `resizeEvent` can tell when the width has crossed
    // the breakpoint.
    m_wide = wide();
    const bool any = !m_shown.isEmpty();
    m_empty->setVisible(!any);
    m_tableCard->setVisible(any && m_wide);
    m_rows->setVisible(any && !m_wide);
    if (m_wide) {
        // One view is filled and the other emptied, so the hidden one keeps no rows of an earlier
        // filter or page.
        m_table->setLines(m_shown, labels);
        m_rows->setRows({});
        return;
    }
    m_table->setLines({}, labels);
    QList<KRecordRowData> rows;
    rows.reserve(m_shown.size());
    for (const StockReceivingLine &line : std::as_const(m_shown))
        rows.append(receivingRecordRow(line, labels));
    m_rows->setRows(std::move(rows));
    // A line that may not be received says why on its lock.
    for (int i = 0; i < m_rows->rowCount() && i < m_shown.size(); ++i) {
        if (!m_shown.at(i).canReceive)
            m_rows->rowWidget(i)->setToolTip(label("no_permission").toHtmlEscaped());
    }
}

void StockReceivingScreen::placeFilterWidths()
{
    // A screen 400 wide gives cells of 340; at 150 the difference would be 90, and the floor
    // raises it to 120.
    const int narrow = qMax(120, width() - kReceivingNarrowLess);
    m_searchCell->setFixedWidth(wide() ? kReceivingSearchWide : narrow);
    m_destCell->setFixedWidth(wide() ? kReceivingDestWide : narrow);
}

void StockReceivingScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    placeFilterWidths();
    // The cell widths follow every resize, but the lines are redrawn only when the layout changes
    // between rows and table, which spares rebuilding them on each step of a drag.
    if (m_page && wide() != m_wide)
        renderLines();
}
