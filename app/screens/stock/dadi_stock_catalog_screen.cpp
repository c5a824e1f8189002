/*
 * Shows a searchable, paged stock catalog as a grid of cards, with a second view of fixed assets
 * once a zone is chosen. Filter choices only change fields and start a reload; the request is
 * built from those fields, and its answer replaces the stored page, from which the filter box,
 * chips, count and content are rendered again. Each load carries a ticket, and an answer with a
 * stale ticket is dropped before it changes anything. The frame has to be built before the first
 * render. Rendering deletes the filter widgets, so their choices are carried out in a later turn
 * of the event loop.
 */
#include "screens/stock/dadi_stock_catalog_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_asset_cards.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_item_sheet_opener.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/views/back_to_top.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

constexpr int kCatalogSide = 12;
/// Free room under the last row, so the last cards stay clear of the floating scan button.
constexpr int kCatalogFoot = 96;
constexpr int kCatalogBackLift = 64;
constexpr int kCatalogLabelColumn = 130;
// From this screen width on, a filter's caption stands beside its control: 600 gives one line, 599
// puts the caption above.
constexpr int kCatalogWideFilters = 600;

// Maps "all" to the empty key, so both spellings of "no type filter" compare equal. The type strip
// needs this, as its "all" chip has the empty key, and so does filtered().
QString catalogTypeKey(const QString &type)
{
    return type == u"all" ? QString() : type;
}

/// The filter box's frame: white, a light border, radius 14.
class CatalogFilterFrame final : public QWidget {
public:
    explicit CatalogFilterFrame(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), Qt::white, KStockCatalogLook::kCardBorder, 14);
    }
};

/// The location menu's tappable face: it holds the chip and opens the menu on a tap.
class CatalogZoneButton final : public QAbstractButton {
public:
    explicit CatalogZoneButton(StockFilterChipBox *chip, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_chip(chip)
    {
        // The button becomes the chip's parent and owner. The chip is in no layout; resizeEvent()
        // stretches it over the whole button.
        chip->setParent(this);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setFixedHeight(chip->sizeHint().height());
    }
    [[nodiscard]] QSize sizeHint() const override { return m_chip->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return m_chip->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { m_chip->setGeometry(rect()); }
    // QAbstractButton leaves painting pure virtual, so an override must exist. It stays empty
    // because the chip draws the face.
    void paintEvent(QPaintEvent *) override {}

private:
    StockFilterChipBox *m_chip;
};

} // namespace

// ---- StockCatalogGrid

StockCatalogGrid::StockCatalogGrid(QWidget *parent) : QWidget(parent)
{
    // Card heights depend on their width. Without this flag the column layout wouldn't ask
    // heightForWidth() and would give the grid a height that doesn't fit its rows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The limits belong to the larger count: 519 gives 2 columns, 520 gives 3, 699 still 3, and 700
// gives 4.
int StockCatalogGrid::columnsFor(int width)
{
    return width >= 700 ? 4 : width >= 520 ? 3 : 2;
}

// Replaces all cards. They are deleted at once, not with deleteLater(), so this must not be called
// from within a card's own click handler.
void StockCatalogGrid::setItems(const QList<kjson::Object> &items,
                                const std::function<void(const kjson::Object &)> &onTap)
{
    qDeleteAll(m_cards);
    m_cards.clear();
    add(items, onTap);
}

void StockCatalogGrid::appendItems(const QList<kjson::Object> &items,
                                   const std::function<void(const kjson::Object &)> &onTap)
{
    add(items, onTap);
}

void StockCatalogGrid::add(const QList<kjson::Object> &items,
                           const std::function<void(const kjson::Object &)> &onTap)
{
    m_cards.reserve(m_cards.size() + items.size());
    for (const kjson::Object &item : items) {
        auto *card = new StockCard(item, {}, this);
        // Each card keeps its own copy of the callback and hands over the item it holds at the
        // time of the tap. An empty callback makes the tap do nothing.
        connect(card, &QAbstractButton::clicked, this, [card, onTap] {
            if (onTap)
                onTap(card->item());
        });
        m_cards.append(card);
    }
    relayout();
    // Children added to a parent that is already visible stay hidden until shown. Only the new
    // tail is shown, and only after relayout() has placed it: with 20 old and 5 new cards the loop
    // starts at index 20.
    for (qsizetype i = m_cards.size() - items.size(); i < m_cards.size(); ++i)
        m_cards[i]->show();
    // The height for the same width has changed, so the surrounding layout has to ask again.
    updateGeometry();
}

// Adds up the tallest card of each row plus the gaps between rows. At width 360, five cards make
// two columns and three rows, so two gaps are counted. Column count and card width must be worked
// out just as in relayout(), or the space reserved won't match the cards placed.
int StockCatalogGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int cardW = std::max(1, (width - (columns - 1) * kGap) / columns);
    int height = 0;
    for (qsizetype row = 0; row < m_cards.size(); row += columns) {
        int rowH = 0;
        for (qsizetype i = row; i < std::min(row + columns, m_cards.size()); ++i)
            rowH = std::max(rowH, m_cards[i]->heightForWidth(cardW));
        height += rowH + (row == 0 ? 0 : kGap);
    }
    return height;
}

QSize StockCatalogGrid::sizeHint() const
{
    // Before the first layout the width may be tiny, which would make the cards very narrow and
    // the hint far too tall; 360 is the least width assumed.
    const int w = std::max(width(), 360);
    return {w, heightForWidth(w)};
}

// Places the cards row by row, giving every card in a row the height of its tallest. The card
// width is an integer division, so up to columns - 1 pixels can stay free at the right edge. The
// lower limit of 1 keeps the width positive when the grid is narrower than its gaps.
void StockCatalogGrid::relayout()
{
    const int w = width();
    const int columns = columnsFor(w);
    const int cardW = std::max(1, (w - (columns - 1) * kGap) / columns);
    int y = 0;
    for (qsizetype row = 0; row < m_cards.size(); row += columns) {
        const qsizetype end = std::min(row + columns, m_cards.size());
        int rowH = 0;
        for (qsizetype i = row; i < end; ++i)
            rowH = std::max(rowH, m_cards[i]->heightForWidth(cardW));
        for (qsizetype i = row; i < end; ++i)
            m_cards[i]->setGeometry(int(i - row) * (cardW + kGap), y, cardW, rowH);
        y += rowH + kGap;
    }
}

void StockCatalogGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// ---- DadiStockCatalogScreen

DadiStockCatalogScreen::DadiStockCatalogScreen(QString label, QString type, qint64 zone,
                                               QWidget *parent)
    : KScreen(parent), m_label(std::move(label)), m_typeArg(std::move(type)), m_zoneArg(zone),
      m_type(m_typeArg), m_zone(zone)
{
    setObjectName(QStringLiteral("DadiStockCatalogScreen"));
    // With a list shown, a failed reload or "load more" leaves it as it was and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // The order matters: the two render calls use widgets that buildFrame() creates. No page
    // exists yet, so this first render only sets the title and shows the loading view, and the
    // scan controls come without the profile row.
    buildFrame();
    render();
    renderScanControls();
}

DadiStockCatalogScreen::~DadiStockCatalogScreen()
{
    // No answer still on its way may reach the fields released below.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Picks one of three built-in texts. Any language other than "jp" and "pt" gets the English one.
QString DadiStockCatalogScreen::local(const char *pt, const char *jp, const char *en) const
{
    const QString lang = S::lang();
    if (lang == u"jp")
        return QString::fromUtf8(jp);
    if (lang == u"pt")
        return QString::fromUtf8(pt);
    return QString::fromUtf8(en);
}

// Wording sent with the page wins over the built-in text; a missing or empty entry falls back to
// it. The key's length is passed along because a string_view need not end in a null character.
QString DadiStockCatalogScreen::assetCopy(std::string_view key, const char *pt, const char *jp,
                                          const char *en) const
{
    if (m_page) {
        const QString text =
            m_page->assetsCopy.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
        if (!text.isEmpty())
            return text;
    }
    return local(pt, jp, en);
}

QList<DadiStockZone> DadiStockCatalogScreen::zones() const
{
    return m_page ? m_page->zones() : QList<DadiStockZone>();
}

bool DadiStockCatalogScreen::wideFilters() const
{
    return width() >= kCatalogWideFilters;
}

// Without a zone the page's type label is used, then the general module name. With a zone the
// order is its label in the zone list, the page's location label, the label the screen was opened
// with, then the module name.
QString DadiStockCatalogScreen::title() const
{
    const QString fallback = S::t(QStringLiteral("mod_stock"));
    if (m_zone < 1) {
        const QString typeLabel = m_page ? m_page->typeLabel : QString();
        return typeLabel.isEmpty() ? fallback : typeLabel;
    }
    QString text;
    bool found = false;
    for (const DadiStockZone &zone : zones()) {
        if (zone.id == m_zone) {
            text = zone.label;
            found = true;
            break;
        }
    }
    // Tried only when the zone isn't in the list. A zone that is listed with an empty label goes
    // straight on to the next fallback.
    if (!found && m_page)
        text = m_page->locationLabel;
    if (!text.isEmpty())
        return text;
    // The label given at opening describes the zone given at opening, so it no longer applies once
    // another zone is chosen.
    if (m_zone == m_zoneArg && !m_label.isEmpty())
        return m_label;
    return fallback;
}

// Compares with the state the screen was opened in, not with "no filter": opened on zone 3, a
// switch to all locations counts as filtered. Search text and the assets view don't count.
bool DadiStockCatalogScreen::filtered() const
{
    return !m_category.isEmpty() || catalogTypeKey(m_type) != catalogTypeKey(m_typeArg) ||
           m_zone != m_zoneArg;
}

// Builds the request from the current fields and leaves out whatever doesn't restrict it: zone 0,
// an empty category, a blank search. The type "all" is sent as it stands; only an empty type is
// omitted. In the assets view the category is fixed and no type is sent. fetchPage() adds the page
// number.
kjson::Object DadiStockCatalogScreen::query() const
{
    kjson::Object q;
    if (!m_assets && !m_type.isEmpty())
        q["type"] = kjson::jstr(m_type);
    if (m_zone > 0)
        q["map_zone_id"] = m_zone;
    if (m_assets)
        q["category"] = "fixed_assets";
    else if (!m_category.isEmpty())
        q["category"] = kjson::jstr(m_category);
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        q["q"] = kjson::jstr(search);
    return q;
}

// ---- loading

QCoro::Task<void> DadiStockCatalogScreen::load(KLoadTicket ticket)
{
    // A reload of a shown stock list keeps it on screen; the first load and every load of the
    // assets view show the loading view, and their failure the failed-load pane.
    m_loading = !m_page || m_assets;
    if (m_assets)
        loadCycle().setHasContent(false);
    // Drawn before the first wait, so the loading state set above is visible while the request
    // runs.
    renderBody();
    QCoro::Task<void> fetched = fetchPage(std::move(ticket), 1, false);
    co_await std::move(fetched);
}

// Does nothing while an earlier page is still being fetched, so repeated taps don't ask for the
// same page twice. The assets view isn't paged.
void DadiStockCatalogScreen::loadMore()
{
    if (!m_page || m_assets || m_loadingMore)
        return;
    reloadWith([this](KLoadTicket ticket) { return runLoadMore(ticket); });
}

QCoro::Task<void> DadiStockCatalogScreen::runLoadMore(KLoadTicket ticket)
{
    m_loadingMore = true;
    renderMore();
    // m_loadedPage moves on only in apply(), so after a failed attempt the next tap asks for the
    // same page again.
    QCoro::Task<void> fetched = fetchPage(std::move(ticket), m_loadedPage + 1, true);
    co_await std::move(fetched);
}

// The one place where pages are requested, for fresh loads as well as for further pages. The
// ticket is checked after the wait on both paths, before any member is used, because by then a
// newer load may have started or the screen may be gone.
QCoro::Task<void> DadiStockCatalogScreen::fetchPage(KLoadTicket ticket, int page, bool next)
{
    kjson::Object q = query();
    q["page"] = page;
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> request =
            KApi::instance().get(area::stock::endpoints::kDadiStockPage.url(), q);
        answer = co_await std::move(request);
    } catch (...) {
        // A stale load leaves the flags as they are. They now belong to the newer load, which
        // clears them in apply() or in its own failure path.
        if (!ticket)
            co_return;
        // A failure with a list shown changes nothing on screen; the screen base decides what
        // else it shows.
        m_loading = false;
        m_loadingMore = false;
        renderBody();
        throw;
    }
    if (!ticket)
        co_return;
    apply(std::move(answer), page, next);
}

// Takes over an answer. The page data is replaced as a whole, while the items add up over several
// pages: after 20 items, a second page of 20 makes m_items 40 long, but the grid is handed just
// the 20 new ones.
void DadiStockCatalogScreen::apply(kjson::Object answer, int page, bool next)
{
    DadiStockCatalogPage read = DadiStockCatalogPage::fromJson(answer);
    // Copied out first, because the page object is moved into the member on the next line.
    QList<kjson::Object> fresh = read.items;
    m_page = std::move(read);
    m_loadedPage = page;
    m_loading = false;
    m_loadingMore = false;
    // The task returned by openItem() is dropped here, which is why that method has to catch and
    // report its own failures.
    const auto tap = [this](const kjson::Object &item) { openItem(item); };
    if (next) {
        m_items += fresh;
        m_grid->appendItems(fresh, tap);
        render();
        return;
    }
    m_items = std::move(fresh);
    // In the assets view the grid keeps its old cards and render() hides it. Going back to the
    // stock view reloads and refills it.
    if (!m_assets)
        m_grid->setItems(m_items, tap);
    render();
}

// ---- choices

void DadiStockCatalogScreen::later(std::function<void()> action)
{
    // A zero timer runs the action once the current event has been handled, so a widget isn't
    // deleted inside its own signal. With the screen as context, the action is dropped if the
    // screen is destroyed first.
    QTimer::singleShot(0, this, std::move(action));
}

void DadiStockCatalogScreen::switchAssets(bool on)
{
    if (m_assets == on)
        return;
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_assets = on;
    // The zone is the one filter kept, because the assets view belongs to a zone. The type becomes
    // empty, not the opening type, so after a switch back no type is sent until one is chosen.
    m_category.clear();
    m_type.clear();
    m_search->clear();
    reload();
}

// Goes back to the type and zone the screen was opened with, not to an unrestricted list: opened
// on zone 7, it returns to zone 7.
void DadiStockCatalogScreen::clearFilters()
{
    m_category.clear();
    m_assets = false;
    m_search->clear();
    m_type = m_typeArg;
    m_zone = m_zoneArg;
    reload();
}

void DadiStockCatalogScreen::chooseZone(qint64 zone)
{
    m_zone = zone;
    // Zone 0 stands for all locations. The chips that switch between stock and assets are built
    // only with a zone, so staying in the assets view here would leave no chip to get back.
    if (zone < 1)
        m_assets = false;
    m_type = m_typeArg;
    m_category.clear();
    reload();
}

void DadiStockCatalogScreen::chooseType(const QString &key)
{
    // The "all" chip passes an empty key. It is stored as "all" so that query() sends it; an empty
    // type would be left out of the request. A category picked under the previous type isn't
    // carried over.
    m_type = key.isEmpty() ? QStringLiteral("all") : key;
    m_category.clear();
    reload();
}

void DadiStockCatalogScreen::chooseCategory(const QString &key)
{
    m_category = key;
    reload();
}

// Opens the item's sheet and reloads the list only if the sheet reports a change. The rights and
// output reasons are read before the wait; with no page yet, both rights are false and the reasons
// empty. The guard covers the screen being closed while the sheet is open.
QCoro::Task<void> DadiStockCatalogScreen::openItem(kjson::Object item)
{
    QPointer<DadiStockCatalogScreen> guard(this);
    try {
        const bool canManage = m_page && m_page->canManage;
        const bool canRequest = m_page && m_page->canRequest;
        QList<kjson::Object> reasons;
        if (m_page)
            reasons = m_page->outputReasons;
        QCoro::Task<bool> sheet =
            showDadiStockItem(this, std::move(item), canManage, std::move(reasons), canRequest);
        const bool changed = co_await std::move(sheet);
        if (!guard || !changed)
            co_return;
        reload();
    } catch (...) {
        // Callers drop or detach this task, so the failure is reported here. The call uses no
        // member and so doesn't need the screen to be alive.
        KErrorHook::report(QStringLiteral("DadiStockCatalogScreen"), std::current_exception());
    }
}

// ---- frame

void DadiStockCatalogScreen::buildFrame()
{
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("estock"), options);
    // A long catalog name takes a second line of the bar, then is cut.
    m_title = frame.bar->titleLabel();
    m_title->setObjectName(QStringLiteral("estock-title"));
    m_title->setWordWrap(true);
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 2);
    auto *actions = new QWidget(frame.bar);
    // This row starts empty. renderScanControls() puts the wedge reader's status button into it
    // and removes it again.
    m_barActions = new QHBoxLayout(actions);
    m_barActions->setContentsMargins(0, 0, 0, 0);
    frame.bar->addTrailing(actions);

    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("estock-loading"));
    m_scroll = frame.scroll;
    // The back-to-top button floats over the scroll, so it takes the scroll's place in the body.
    m_backToTop =
        new BackToTop(m_scroll, S::t(QStringLiteral("back_to_top")), m_scroll, kCatalogBackLift);
    m_body->addWidget(m_backToTop);
    // The body's stack hid the scroll while it was one of its pages.
    m_scroll->show();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("estock-content"));
    // Later rendering inserts its widgets relative to the search row and the count label, so these
    // two must stay in this column for as long as the screen lives.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(kCatalogSide, kCatalogSide, kCatalogSide, kCatalogFoot);
    m_column->setSpacing(KTheme::kSpaceM);

    m_searchRow = new QWidget;
    auto *searchLine = new QHBoxLayout(m_searchRow);
    searchLine->setContentsMargins(0, 0, 0, 0);
    searchLine->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("estock-search"));
    connect(m_search, &KSearchField::submitted, this, [this] { later([this] { reload(); }); });
    searchLine->addWidget(m_search, 1);
    auto *searchButton = new QPushButton(S::t(QStringLiteral("common_search")));
    searchButton->setObjectName(QStringLiteral("estock-search-button"));
    searchButton->setProperty("kind", QStringLiteral("filled"));
    // A direct call is possible because the search row isn't rebuilt by render(), so the button
    // survives its own click.
    connect(searchButton, &QPushButton::clicked, this, [this] { reload(); });
    searchLine->addWidget(searchButton);
    m_column->addWidget(m_searchRow);

    m_count = new KKitLabel(QString(), stock_type::kBuildFrameCountDemiBoldPx, QFont::DemiBold,
                            KTheme::kSlate);
    m_count->setObjectName(QStringLiteral("estock-count"));
    m_count->setTextFormat(Qt::PlainText);
    m_column->addWidget(m_count);

    m_grid = new StockCatalogGrid;
    m_grid->setObjectName(QStringLiteral("estock-grid"));
    m_column->addWidget(m_grid);

    m_more = new QWidget;
    m_more->setObjectName(QStringLiteral("estock-more-row"));
    auto *moreLine = new QHBoxLayout(m_more);
    moreLine->setContentsMargins(0, 0, 0, 0);
    moreLine->setSpacing(KTheme::kSpaceS);
    m_moreButton = new KActionButton(KHeroAction{S::t(QStringLiteral("common_more")),
                                                 KIcons::named(QStringLiteral("expand_more")),
                                                 [this] { loadMore(); }, KActionKind::Outline},
                                     true);
    m_moreButton->setObjectName(QStringLiteral("estock-more"));
    m_moreSpinner = new KLoading(16, KTheme::kPrimary);
    m_moreSpinner->setObjectName(QStringLiteral("estock-more-spinner"));
    moreLine->addStretch(1);
    moreLine->addWidget(m_moreButton);
    moreLine->addWidget(m_moreSpinner);
    moreLine->addStretch(1);
    m_column->addWidget(m_more);
    // Takes up the spare height when the list is short, so the content stays at the top.
    m_column->addStretch(1);
    // Done last: QScrollArea expects the widget to have its layout already when it is handed over.
    m_scroll->setWidget(content);
}

// ---- rendering

void DadiStockCatalogScreen::render()
{
    m_title->setText(title());
    m_title->setToolTip(m_title->text().toHtmlEscaped());
    if (!m_page) {
        renderBody();
        return;
    }
    // Both are rebuilt from the new page. Deletion is immediate, so a handler inside them must
    // reach this through later(). The pointers have to clear themselves, because without a zone no
    // new view chips are assigned and the next render deletes again.
    delete m_filterBox;
    delete m_viewChips;
    // Taken after the deletions, which shift the positions. With the search row at 0, the filter
    // box goes to 0 and the view chips to 1, which pushes the search row down to 2.
    const int at = m_column->indexOf(m_searchRow);
    // Has to be set before the box is built, since buildFilterRow() reads it. resizeEvent() later
    // compares against it to notice when the layout no longer fits.
    m_filterWide = wideFilters();
    m_filterBox = buildFilterBox();
    int slot = at;
    if (m_filterBox)
        m_column->insertWidget(slot++, m_filterBox);
    if (m_zone > 0) {
        m_viewChips = buildViewChips();
        m_column->insertWidget(slot++, m_viewChips);
    }

    m_search->setPlaceholderText(m_assets ? local("Buscar patrimônio (nome, código, nº)",
                                                  "資産を検索（名称・コード・番号）",
                                                  "Search assets (name, code, no.)")
                                          : S::t(QStringLiteral("estock_search")));

    const DadiStockCatalogPage &page = *m_page;
    if (m_assets) {
        const qsizetype n = page.assets.size();
        // Japanese has no plural and no space before the counter, so it is joined directly. The
        // other languages use the singular for exactly 1; 0 takes the plural, as in "0 assets".
        const QString count = S::lang() == u"jp" ? QString::number(n) + QStringLiteral("件の資産")
                              : n == 1 ? local("1 bem", "1件の資産", "1 asset")
                                       : QString::number(n) + local(" bens", "件の資産", " assets");
        m_count->setText(count);
    } else {
        const double total = page.total;
        m_count->setText(S::f(QStringLiteral("estock_count"), {{"n", stock::_num(total)}}));
    }

    delete m_assetsView;
    delete m_empty;
    // Looked up only now, because the widgets inserted above the count label have changed its
    // position.
    const int after = m_column->indexOf(m_count) + 1;
    if (m_assets) {
        m_assetsView = new StockAssetCards(page.assets, S::lang());
        m_assetsView->setObjectName(QStringLiteral("estock-assets"));
        m_column->insertWidget(after, m_assetsView);
    } else if (m_items.isEmpty()) {
        m_empty = new KEmpty(S::t(QStringLiteral("estock_empty")),
                             KIcons::named(QStringLiteral("inventory_2"), KTheme::kMuted));
        m_empty->setObjectName(QStringLiteral("estock-empty"));
        m_column->insertWidget(after, m_empty);
    }
    // Hidden, not emptied, in the assets view, so its cards survive until the next stock answer
    // replaces them.
    m_grid->setVisible(!m_assets && !m_items.isEmpty());
    renderScanControls();
    renderBody();
}

// Switches the stack between the loading view and the content. The page shown is the back-to-top
// widget, because buildFrame() put the scroll inside it.
void DadiStockCatalogScreen::renderBody()
{
    if (m_loading || !m_page)
        m_body->setCurrentWidget(m_loadingView);
    else
        m_body->setCurrentWidget(m_backToTop);
    renderMore();
}

void DadiStockCatalogScreen::renderMore()
{
    bool more = false;
    if (m_page && !m_assets) {
        const qint64 page = m_page->page;
        const qint64 pages = m_page->pages;
        // On page 2 of 3 the button shows; on page 3 of 3, or with no pages at all, the row
        // disappears.
        more = page < pages;
    }
    m_more->setVisible(more);
    KHeroAction action = m_moreButton->action();
    // While a page is being fetched the action is emptied as well as the button disabled. The
    // function is set anew each time, so it returns once loading ends.
    action.onPressed = m_loadingMore ? std::function<void()>() : [this] { loadMore(); };
    m_moreButton->setAction(std::move(action));
    m_moreButton->setEnabled(!m_loadingMore);
    m_moreSpinner->setVisible(more && m_loadingMore);
}

// Builds just the rows that offer a choice and returns null when none does, in which case render()
// inserts nothing. It must not be called without a page, which it dereferences at once.
QWidget *DadiStockCatalogScreen::buildFilterBox()
{
    const DadiStockCatalogPage &page = *m_page;
    QList<QWidget *> rows;
    bool anyZone = false;
    for (const DadiStockZone &zone : zones())
        anyZone = anyZone || zone.id > 0;
    if (anyZone)
        rows.append(
            buildFilterRow(S::t(QStringLiteral("estock_filter_location")), buildZoneMenu()));
    const QList<DadiStockGroup> &types = page.types;
    // Types are offered only inside a zone and only from two entries up: the strip adds its own
    // "all" chip, so a single type would leave nothing to narrow.
    if (!m_assets && m_zone > 0 && types.size() >= 2)
        rows.append(
            buildFilterRow(S::t(QStringLiteral("estock_filter_type")),
                           buildChipStrip(QStringLiteral("type"), types, catalogTypeKey(m_type))));
    const QList<DadiStockGroup> &categories = page.categories;
    if (!m_assets && categories.size() >= 2)
        rows.append(
            buildFilterRow(S::t(QStringLiteral("estock_filter_category")),
                           buildChipStrip(QStringLiteral("category"), categories, m_category)));
    if (rows.isEmpty())
        return nullptr;

    auto *box = new CatalogFilterFrame;
    box->setObjectName(QStringLiteral("estock-filterbox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    auto *heading =
        new KKitLabel(S::t(QStringLiteral("estock_filters")),
                      stock_type::kBuildFilterBoxHeadingBoldPx, QFont::Bold, KTheme::kText);
    heading->setObjectName(QStringLiteral("estock-filters-title"));
    head->addWidget(heading, 1);
    if (filtered()) {
        auto *clear = new KActionButton(
            KHeroAction{S::t(QStringLiteral("estock_clear_filters")),
                        KIcons::named(QStringLiteral("filter_alt_off"), KTheme::kPrimary),
                        [this] { later([this] { clearFilters(); }); }, KActionKind::Outline},
            true);
        clear->setObjectName(QStringLiteral("estock-clear-filters"));
        head->addWidget(clear);
    }
    column->addLayout(head);
    for (QWidget *row : rows)
        column->addWidget(row);
    return box;
}

QWidget *DadiStockCatalogScreen::buildFilterRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *caption = new KKitLabel(label, stock_type::kBuildFilterRowCaptionDemiBoldPx,
                                  QFont::DemiBold, KTheme::kSlate);
    caption->setTextFormat(Qt::PlainText);
    if (m_filterWide) {
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // A fixed caption width lines up the controls of all rows; the stacked form doesn't need
        // it.
        caption->setFixedWidth(kCatalogLabelColumn);
        line->addWidget(caption, 0, Qt::AlignVCenter);
        line->addWidget(control, 1);
    } else {
        auto *stack = new QVBoxLayout(row);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(caption);
        stack->addWidget(control);
    }
    return row;
}

// Builds a row of chips headed by "all", whose key is empty. The kind goes into the object names
// and also decides what a tap does: "type" changes the type, any other kind the category. The
// "estock-chips-" prefix must stay in step with eventFilter(), which recognises the strip by it.
QWidget *DadiStockCatalogScreen::buildChipStrip(const QString &kind,
                                                const QList<DadiStockGroup> &entries,
                                                const QString &selected)
{
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("estock-chips-") + kind);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip scrolls sideways by wheel and follows the keyboard focus; no bar shows.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    // A scroll area receives wheel events on its viewport, so the filter is installed there and
    // not on the strip.
    strip->viewport()->installEventFilter(this);
    strip->viewport()->setAutoFillBackground(false);
    auto *chips = new QWidget;
    chips->setAutoFillBackground(false);
    auto *line = new QHBoxLayout(chips);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceS);
    const auto add = [&](const QString &key, const QString &label, const QString &count) {
        const bool isType = kind == u"type";
        // The chip outlives this call, so its handler captures copies. The surrounding helper
        // captures by reference, which works because it is used only within this method.
        auto *chip = new StockFilterChipBox(label, key == selected, count, [this, key, isType] {
            later([this, key, isType] {
                if (isType)
                    chooseType(key);
                else
                    chooseCategory(key);
            });
        });
        chip->setObjectName(QStringLiteral("estock-chip-") + kind + QLatin1Char('-') + key);
        chip->installEventFilter(this);
        line->addWidget(chip);
    };
    add(QString(), S::t(QStringLiteral("estock_all")), QString());
    for (const DadiStockGroup &entry : entries)
        add(entry.key, entry.label, entry.count);
    line->addStretch(1);
    strip->setWidget(chips);
    // Measured after all chips are in place. Without it the scroll area would ask for its own
    // default height instead of one row of chips.
    strip->setFixedHeight(chips->sizeHint().height());
    return strip;
}

// Shows the chosen zone's label, or its name if the label is empty. A zone that isn't in the
// page's list can't be named, so the chip then reads as all locations and isn't marked as chosen.
QWidget *DadiStockCatalogScreen::buildZoneMenu()
{
    QString name;
    bool chosen = false;
    for (const DadiStockZone &zone : zones()) {
        const qint64 id = zone.id;
        if (id > 0 && id == m_zone) {
            chosen = true;
            name = zone.label;
            if (name.isEmpty())
                name = zone.name;
            break;
        }
    }
    auto *chip =
        new StockFilterChipBox(chosen ? name : S::t(QStringLiteral("estock_all_locations")), chosen,
                               QString(), {}, QStringLiteral("arrow_drop_down"));
    chip->setObjectName(QStringLiteral("estock-zone-chip"));
    auto *button = new CatalogZoneButton(chip);
    button->setObjectName(QStringLiteral("estock-zone-menu"));
    button->setToolTip(S::t(QStringLiteral("estock_filter_location")));
    button->setAccessibleName(S::t(QStringLiteral("estock_filter_location")));
    // Needs no delay, because opening the menu rebuilds nothing; only the later choice of an entry
    // does.
    connect(button, &QAbstractButton::clicked, this, [this, button] { openZoneMenu(button); });
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    return host;
}

// Lists "all locations" and then the zones under their group headings. The page must exist, which
// holds because the button calling this is built only from a page.
void DadiStockCatalogScreen::openZoneMenu(QWidget *anchor)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("estock-zone-menu-list"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto entry = [this, menu](const QString &text, qint64 value) {
        QAction *action = menu->addAction(text);
        action->setData(value);
        action->setCheckable(true);
        action->setChecked(value == m_zone);
        connect(action, &QAction::triggered, this,
                [this, value] { later([this, value] { chooseZone(value); }); });
    };
    entry(S::t(QStringLiteral("estock_all_locations")), 0);
    for (const DadiStockZoneGroup &group : m_page->zoneGroups) {
        const QList<DadiStockZone> &groupZones = group.zones;
        const QString &label = group.label;
        if (!label.isEmpty() && !groupZones.isEmpty()) {
            QAction *header = menu->addAction(label);
            // Disabled, so a heading can't be triggered like a zone.
            header->setEnabled(false);
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
        }
        for (const DadiStockZone &zone : groupZones) {
            const qint64 id = zone.id;
            // 0 already stands for all locations and query() ignores lower values, so such a zone
            // couldn't be selected as a filter.
            if (id <= 0)
                continue;
            QString text = zone.label;
            if (text.isEmpty())
                text = zone.name;
            entry(text, id);
        }
    }
    // popup() returns at once, and the menu deletes itself on closing. The anchor is used only for
    // this position, 4 pixels below its lower edge, so it may be rebuilt while the menu is open.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

QWidget *DadiStockCatalogScreen::buildViewChips()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("estock-view-chips"));
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceS);
    // Tapping the chip of the view already shown has no effect, as switchAssets() returns early
    // when nothing changes.
    auto *stockChip = new StockFilterChipBox(
        assetCopy("stock_items", "Itens de estoque", "在庫品目", "Stock items"), !m_assets, {},
        [this] { later([this] { switchAssets(false); }); });
    stockChip->setObjectName(QStringLiteral("estock-stock-tab"));
    auto *assetsChip =
        new StockFilterChipBox(assetCopy("tab", "Patrimônio", "資産", "Assets"), m_assets, {},
                               [this] { later([this] { switchAssets(true); }); });
    assetsChip->setObjectName(QStringLiteral("estock-assets-tab"));
    line->addWidget(stockChip);
    line->addWidget(assetsChip);
    line->addStretch(1);
    return host;
}

// Serves two kinds of watched object: the viewports of the chip strips, for the wheel, and the
// chips themselves, for keyboard focus. Whatever isn't consumed goes on to the base class,
// including focus events.
bool DadiStockCatalogScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        if (auto *strip = qobject_cast<QScrollArea *>(watched->parent())) {
            if (strip->objectName().startsWith(u"estock-chips-")) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                const QPoint delta = wheel->angleDelta();
                QScrollBar *bar = strip->horizontalScrollBar();
                // If all chips fit, the event isn't consumed here, so the wheel can still scroll
                // the page.
                if (bar->maximum() > 0) {
                    // A sideways movement wins over a vertical one, and half the angle is used as
                    // pixels: at position 100, a delta of -120 moves the strip to 160.
                    bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto *chip = qobject_cast<StockFilterChipBox *>(watched)) {
            // The walk goes outwards and stops at the first scroll area, which is the strip; going
            // further would reach the page's own scroll.
            for (QWidget *up = chip->parentWidget(); up; up = up->parentWidget()) {
                if (auto *strip = qobject_cast<QScrollArea *>(up)) {
                    strip->ensureWidgetVisible(chip, 8, 0);
                    break;
                }
            }
        }
    }
    return KScreen::eventFilter(watched, event);
}

void DadiStockCatalogScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    placeScanButton();
    // A rebuild is needed only when the width crosses the limit: 640 to 590 causes one, 640 to 610
    // doesn't. It is put off because render() deletes and inserts widgets, which shouldn't happen
    // in the middle of a resize.
    if (m_page && wideFilters() != m_filterWide)
        later([this] {
            // Checked again, since several resizes may have queued an action each. The first
            // render brings m_filterWide up to date and the rest then do nothing, as they do when
            // the width has gone back.
            if (m_page && wideFilters() != m_filterWide)
                render();
        });
}
