/*
 * Builds the goods receiving page from one JSON answer: load() fetches it, keeps it as m_page and
 * builds the widgets once, after which render() draws tiles, chips and rows from m_page and
 * m_filter. Taps and searches only change the filter and render again, without a request. Codes
 * from the operator station, the scan target, the scan dialog and the constructor all end in
 * openPayload(), which asks the server for a link and hands it to openWeb(). While m_modalDepth is
 * above zero, both polling and the scan target hold still.
 */
#include "screens/field_pages/receipts_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/receipt_detail_scope.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/receipts_list.h"
#include "screens/field_pages/receive_views.h"
#include "screens/purchasing/model/purchasing_args.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/navigator.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace area::field_pages {

namespace receipts_screen {

constexpr int kRequestHeight = 44;
constexpr int kToolButtonHeight = 44;

/// The bordered empty state of the list: an icon and a text, green when positive.
class EmptyBox final : public QWidget {
public:
    // The box starts without icon or text. renderList() calls set() before it makes the box
    // visible, so a new empty case has to do the same.
    EmptyBox(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("receipts-empty"));
        auto *row = new QVBoxLayout(this);
        row->setContentsMargins(16, 22, 16, 22);
        row->setSpacing(8);
        m_icon = new QLabel(this);
        m_icon->setAlignment(Qt::AlignCenter);
        row->addWidget(m_icon);
        m_text = new KKitLabel(QString(), field_pages_type::kReceiveNoticePx, QFont::DemiBold,
                               KTone::kSlate500, this);
        m_text->setObjectName(QStringLiteral("receipts-empty-text"));
        // The text comes from the page's answer; the plain format shows characters such as < as
        // they are instead of letting the label read them as rich text.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignCenter);
        row->addWidget(m_text);
    }
    void set(const QString &icon, const QString &text, bool ok)
    {
        m_ok = ok;
        const QColor ink = ok ? KTone::kGreen700 : KTone::kSlate500;
        // The icon's colour is baked into its pixmap, so a change between positive and neutral
        // needs a new pixmap, not just a new palette.
        m_icon->setPixmap(KIcons::named(icon, ink).pixmap(28, 28));
        m_text->setText(text);
        // Starting from the label's own palette keeps its other roles; only the text colour
        // changes.
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, ink);
        m_text->setPalette(palette);
        setAccessibleName(text);
        // The labels repaint themselves, but the background and border come from m_ok in
        // paintEvent(), so the box has to ask for its own repaint.
        update();
    }
    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] QString text() const { return m_text->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_ok ? KTone::kGreen50 : QColor(Qt::white),
                  m_ok ? KTone::kGreen200 : KTone::kSlate300, 14);
    }

private:
    QLabel *m_icon;
    QLabel *m_text;
    bool m_ok = false;
};

// Makes one of two equal buttons, one for the title bar and one for the top of the content;
// render() shows the one that fits the window. The click handler captures nothing and uses the
// button as its context, so it doesn't depend on the screen.
QPushButton *requestButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(
        KIcons::named(QStringLiteral("shopping_cart"), field_style::kRequest.fg), text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setFixedHeight(kRequestHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px "
                                         "solid %3; border-radius: 12px; padding: 0 16px; "
                                         "font-weight: 700; }")
                              .arg(field_style::kRequest.bg.name(), field_style::kRequest.fg.name(),
                                   field_style::kRequest.line.name()));
    QObject::connect(button, &QPushButton::clicked, button, [] {
        kDetach(KNav::instance().open(QStringLiteral("dadi_purchase")),
                QStringLiteral("opening a purchase request"));
    });
    return button;
}

// The button is made without a parent: the caller must put it in a layout, which gives it one. The
// object name matters beyond styling, as render() finds the tool buttons again by it.
QPushButton *toolButton(const QString &icon, const QString &text, const QColor &colour,
                        const QString &name)
{
    auto *button = new QPushButton(KIcons::named(icon, Qt::white), text);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setFixedHeight(kToolButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                         "none; border-radius: 12px; padding: 0 16px; "
                                         "font-weight: 700; }")
                              .arg(colour.name()));
    return button;
}

// Empties a layout so that it can be filled anew. It deletes the widgets placed directly in it as
// well as the items, stretches included; widgets inside a nested layout are not reached.
void clearLayout(QLayout *layout)
{
    // takeAt() hands over the item and moves the rest up, so index 0 is right in each round, and
    // the loop ends at the null of an empty layout.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // The widget lives on until the event loop runs again. Without its name, a lookup made
            // meanwhile finds the new widget and not the old one of the same name.
            widget->setObjectName(QString());
            // Deletion has to wait, because a tap on a tile or chip leads through render() to here
            // while that very widget is still running its click callback.
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace receipts_screen

namespace rs = receipts_screen;

ReceiptsScreen::ReceiptsScreen(QString initialCode, QString initialQuery, QWidget *parent)
    : KScreen(parent), m_initialCode(std::move(initialCode))
{
    setObjectName(QStringLiteral("receipts-screen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KTone::kSlate100);
    setPalette(palette);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("receipts"));
    // A local title stands in until load() replaces it with the page's own.
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_receipts")));

    // The operator station over the body: badges identify the floor operator, every other
    // code is looked up here.
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    const int at = outer->indexOf(m_frame.bodyHost);
    outer->removeWidget(m_frame.bodyHost);
    // The lookup callback returns the task of openPayload() rather than detaching it, which leaves
    // the waiting to the station.
    m_station = new StockOperatorStation(
        DadiS(KSession::instance().lang()), m_frame.bodyHost, false,
        [this](QString code) { return openPayload(std::move(code)); }, this);
    m_station->setObjectName(QStringLiteral("receipts-station"));
    outer->insertWidget(at, m_station, 1);

    // The filter takes up m_pendingQuery only at the timeout, so typing doesn't rebuild the list
    // for each letter. Any other render in the meantime still uses the previous query.
    m_searchTimer = KTimers::make(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] {
        m_filter.query = receiptQuery(m_pendingQuery);
        render();
    });

    const QString query = initialQuery.trimmed();
    if (!query.isEmpty()) {
        // Both copies are needed: buildContent() puts m_pendingQuery into the search field, while
        // m_filter.query makes the first render filtered already, without waiting for the timer. A
        // query of blanks alone sets neither.
        m_pendingQuery = query;
        m_filter.query = receiptQuery(initialQuery);
    }
    if (!m_initialCode.isEmpty()) {
        // After the first frame, once.
        QTimer::singleShot(0, this, [this] {
            kDetach(openPayload(m_initialCode), QStringLiteral("looking up a scanned code"));
        });
    }
}

ReceiptsScreen::~ReceiptsScreen() = default;

// True means that the link belongs to a receipt and that its screen is on the way, not that it is
// already open; the push is detached. On false nothing has happened, and openWeb() goes on to its
// web route.
bool ReceiptsScreen::openReceiptDetail(const QString &url)
{
    const std::optional<kjson::Object> scope = receiptDetailScope(url);
    if (!scope)
        return false;
    kDetach(kPushScreen(ReceiptDetailArgs{*scope}), QStringLiteral("opening a goods receipt"));
    return true;
}

// Before the first answer there is no page to ask, so the fallback is the text. Widgets that are
// built once must therefore be built after m_page is set, or they would keep the fallback for
// good.
QString ReceiptsScreen::l(const char *key, const QString &fallback) const
{
    return m_page ? m_page->label(key, fallback) : fallback;
}

std::optional<kjson::Object> ReceiptsScreen::receivePayload() const
{
    if (!m_page)
        return std::nullopt;
    return m_page->receivePayload();
}

// Runs for the first load and for each reload. Nothing is caught here, so a request that throws
// leaves m_page and the drawn rows as they were.
QCoro::Task<void> ReceiptsScreen::load(KLoadTicket ticket)
{
    // Only a screen without a page shows the loading state; a reload keeps the old rows in view
    // until the new answer is there.
    if (!m_page) {
        loadCycle().hideFailurePane();
        m_frame.showLoading();
    }
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::field_pages::endpoints::kReceiptsPage.url());
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested before any member is touched after the wait. A load that no longer
    // counts ends here, so its answer can't replace the page.
    if (!ticket)
        co_return;
    m_page = ReceiptsPage::fromJson(answer);
    const qint64 seconds = m_page->pollSeconds;
    // The timer is made once, by the first answer with a positive interval. A later answer with
    // another number of seconds doesn't change its pace, and an interval of zero or less makes no
    // timer.
    if (!m_poll && seconds > 0)
        m_poll = screenPeriodic(this, std::chrono::seconds(seconds),
                                [this](KScreenTimer *) { pollTick(); });
    // From here the order counts: m_page is set first because the builders read their texts from
    // it, and render() returns without drawing while m_content is missing. Filling the content
    // before showContent() means that it is never shown empty.
    if (!m_content)
        buildContent();
    buildBarActions();
    m_frame.bar->setTitle(m_page->title);
    render();
    // On a reload the content is already in the scroll area and is left there, rather than being
    // put in again with every poll.
    if (m_frame.scroll->widget() != m_content)
        m_frame.showContent(m_content);
}

// A tick that falls while a dialog is open or another screen is on top is dropped, not kept for
// later; the next tick asks the same questions again.
void ReceiptsScreen::pollTick()
{
    if (m_modalDepth > 0 || !kIsTopmost(this))
        return;
    reload();
}

void ReceiptsScreen::modalOpened()
{
    // A count and not a flag, because dialogs can overlap: after two openings and one closing the
    // depth is 1, and polling and scans stay held.
    ++m_modalDepth;
}

void ReceiptsScreen::modalClosed()
{
    // The floor of zero keeps a surplus closing from making the depth negative, which would let
    // the next dialog open without being noticed.
    m_modalDepth = std::max(0, m_modalDepth - 1);
}

std::optional<kjson::Object> ReceiptsScreen::itemById(qint64 id) const
{
    if (!m_page)
        return std::nullopt;
    return m_page->itemById(id);
}

// Measures the window, not the screen widget. Classes 2 and 3 are arranged alike by render(); the
// step at 1180 is there for the rows, which choose their arrangement from the window width that
// renderList() passes on. A width of 1180 gives 3.
int ReceiptsScreen::layoutClass() const
{
    const int width = window()->width();
    return width < kNarrow ? 0 : width < kExtraWide ? 1 : width < 1180 ? 2 : 3;
}

void ReceiptsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // render() throws away and remakes the tiles, chips and head, so it runs only when the class
    // changes and not for each pixel of a drag. Before the first answer there is nothing to
    // arrange.
    if (m_page && layoutClass() != m_layoutClass)
        render();
}

// ---- building

void ReceiptsScreen::buildBarActions()
{
    // load() calls this after every answer; the flag keeps reloads from adding a second set of
    // buttons and a second scan target. The texts are therefore those of the first page.
    if (m_barBuilt)
        return;
    m_barBuilt = true;
    m_requestBar = rs::requestButton(l("dadi_purchase_request_label"),
                                     QStringLiteral("receipts-request"), m_frame.bar);
    m_frame.bar->addTrailing(m_requestBar);
    HidScanTarget::Options options;
    options.id = QStringLiteral("purchase-receipts");
    options.labels = {{QStringLiteral("pt"), QStringLiteral("Recebimento (etiqueta/OS)")},
                      {QStringLiteral("jp"), QStringLiteral("受入（ラベル／案件）")},
                      {QStringLiteral("en"), QStringLiteral("Receiving (label/order)")}};
    options.priority = 0;
    // The condition is asked through the screen, so it follows m_modalDepth as it changes: while
    // one of the page's dialogs is open, the target takes no code.
    options.acceptWhen = [this] { return m_modalDepth == 0; };
    m_target = new HidScanTarget(
        this, options, [this](QString text, ScanRead) { return openPayload(std::move(text)); });
    auto *scan = new HidScanButton(m_frame.bar);
    m_scanButton = scan;
    m_frame.bar->addTrailing(scan);
    const QString polling =
        receiveFmt(l("financial_buy_items_rt_polling"), QString::number(m_page->pollSeconds));
    const QString tip = l("purchase_receipts_live_hint") + QStringLiteral("\n") + polling;
    // Kept apart from the pill because render() empties the pill's text in the compact form and
    // needs it back when the window grows.
    m_liveText = polling;
    m_livePill = new KChipLabel(polling, field_style::kLivePill, {}, m_frame.bar);
    m_livePill->setObjectName(QStringLiteral("receipts-live"));
    m_livePill->setToolTip(tip);
    m_livePill->setAccessibleName(tip);
    m_livePill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_frame.bar->addTrailing(m_livePill);
}

// Builds the parts that last as long as the content: the containers for tiles, chips, dates and
// head stay empty here, and the render methods fill them. The content has no parent until load()
// gives it to the frame.
void ReceiptsScreen::buildContent()
{
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("receipts-content"));
    auto *column = new QVBoxLayout(m_content);
    column->setSpacing(12);

    m_requestWide = rs::requestButton(l("dadi_purchase_request_label"),
                                      QStringLiteral("receipts-request-wide"), m_content);
    column->addWidget(m_requestWide);

    m_kpis = new QWidget(m_content);
    m_kpis->setObjectName(QStringLiteral("receipts-kpis"));
    m_kpiGrid = new QGridLayout(m_kpis);
    m_kpiGrid->setContentsMargins(0, 0, 0, 0);
    m_kpiGrid->setSpacing(10);
    column->addWidget(m_kpis);

    // The tool card: search, scan and delivery note, then the chips.
    auto *tools = new QFrame(m_content);
    tools->setObjectName(QStringLiteral("receipts-tools"));
    tools->setProperty("kRole", QStringLiteral("card"));
    auto *toolColumn = new QVBoxLayout(tools);
    toolColumn->setContentsMargins(12, 12, 12, 12);
    toolColumn->setSpacing(10);
    m_toolRow = new QWidget(tools);
    auto *toolGrid = new QGridLayout(m_toolRow);
    toolGrid->setContentsMargins(0, 0, 0, 0);
    toolGrid->setSpacing(8);
    m_search = new KSearchField(l("purchase_receiving_search"), false, m_toolRow);
    m_search->setObjectName(QStringLiteral("receipts-search"));
    m_search->setAccessibleName(l("purchase_receiving_search"));
    // Set before the signals are connected, so that filling in the initial query doesn't start the
    // search timer.
    m_search->setText(m_pendingQuery);
    connect(m_search, &KSearchField::changed, this, [this](const QString &text) {
        m_pendingQuery = text;
        m_searchTimer->start();
    });
    // Submitting takes the same path as typing, delay included.
    connect(m_search, &KSearchField::submitted, this, [this](const QString &text) {
        m_pendingQuery = text;
        m_searchTimer->start();
    });
    auto *scanButton = rs::toolButton(QStringLiteral("qr_code"), l("compras_baixas_qr_open"),
                                      KTone::kBlue600, QStringLiteral("receipts-scan"));
    // toolButton() has already used the label as the name; this sets it again with a local text to
    // fall back on when the page has no such label.
    scanButton->setAccessibleName(l("compras_baixas_qr_open", S::t(QStringLiteral("rc_scan"))));
    connect(scanButton, &QPushButton::clicked, this,
            [this] { kDetach(scan(), QStringLiteral("scanning a receipt code")); });
    auto *ocr = rs::toolButton(QStringLiteral("photo_camera"),
                               l("purchase_receipts_ocr_btn", QStringLiteral("OCR")),
                               KTone::kCyan700, QStringLiteral("receipts-ocr"));
    connect(ocr, &QPushButton::clicked, this, [this] {
        kDetach(ocrFlow(QPointer<QWidget>(this)), QStringLiteral("reading a delivery note"));
    });
    toolGrid->addWidget(m_search, 0, 0);
    toolGrid->addWidget(scanButton, 0, 1);
    toolGrid->addWidget(ocr, 0, 2);
    toolColumn->addWidget(m_toolRow);
    m_chips = new QWidget(tools);
    m_chips->setObjectName(QStringLiteral("receipts-chips"));
    // The layout installs itself on the widget given as its parent, so no pointer is kept;
    // renderChips() reaches it through m_chips->layout(). The same holds for the dates below.
    new KFlowLayout(m_chips, 8, 8);
    toolColumn->addWidget(m_chips);
    m_dates = new QWidget(tools);
    m_dates->setObjectName(QStringLiteral("receipts-dates"));
    new KFlowLayout(m_dates, 6, 6);
    toolColumn->addWidget(m_dates);
    column->addWidget(tools);

    m_head = new QWidget(m_content);
    m_head->setObjectName(QStringLiteral("receipts-head"));
    // renderList() casts this layout back to QHBoxLayout without a check in order to add a
    // stretch, so the type here and there must stay the same.
    new QHBoxLayout(m_head);
    m_head->layout()->setContentsMargins(2, 4, 2, 0);
    column->addWidget(m_head);

    m_hint = new KKitLabel(QString(), field_pages_type::kReceiveHintPx, QFont::Normal,
                           KTone::kSlate500, m_content);
    m_hint->setObjectName(QStringLiteral("receipts-received-hint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    // m_empty is cast back to EmptyBox in renderList() without a check, so nothing else may be
    // assigned to it.
    m_empty = new rs::EmptyBox(m_content);
    column->addWidget(m_empty);

    m_list = new ReceiptsListView(m_content);
    column->addWidget(m_list);
    column->addStretch(1);
    // The receive flow gets either an item or an order, never both, and the empty optional tells
    // it which. The order that comes along with an item isn't passed on.
    connect(m_list, &ReceiptsListView::receiveItem, this,
            [this](const kjson::Object &item, const kjson::Object &) {
                kDetach(receiveFlow(QPointer<QWidget>(this), item, std::nullopt, std::nullopt),
                        QStringLiteral("receiving an item"));
            });
    connect(m_list, &ReceiptsListView::receiveOrder, this, [this](const kjson::Object &order) {
        kDetach(receiveFlow(QPointer<QWidget>(this), std::nullopt, order, std::nullopt),
                QStringLiteral("receiving an order"));
    });
    connect(m_list, &ReceiptsListView::openLink, this,
            [this](const QString &url) { openWeb(url); });
    connect(m_list, &ReceiptsListView::printLabels, this,
            [this](const QString &url, const QString &title) {
                kDetach(DadiPrint::receiptLabels(this, url, title),
                        QStringLiteral("printing receipt labels"));
            });
}

// ---- rendering

void ReceiptsScreen::render()
{
    // Callers needn't check whether the first answer is there. The methods called from here rely
    // on this test and use m_page and the widgets without one of their own.
    if (!m_page || !m_content)
        return;
    // Stored first, because renderKpis() reads it and resizeEvent() compares against it to see
    // whether a new render is due.
    m_layoutClass = layoutClass();
    const bool narrow = m_layoutClass == 0;
    const bool extraWide = m_layoutClass >= 2;
    auto *column = qobject_cast<QVBoxLayout *>(m_content->layout());
    const int pad = narrow ? 12 : 16;
    column->setContentsMargins(pad, pad, pad, 32);
    m_requestWide->setVisible(narrow);
    if (m_requestBar)
        m_requestBar->setVisible(!narrow);
    if (m_livePill) {
        // Compact, the live pill is its dot alone; its name stays the hint.
        const QString name = m_livePill->accessibleName();
        m_livePill->setStyle(extraWide ? field_style::kLivePill : field_style::kLivePillCompact);
        m_livePill->setText(extraWide ? m_liveText : QString());
        m_livePill->setAccessibleName(name);
    }
    auto *grid = qobject_cast<QGridLayout *>(m_toolRow->layout());
    // The two names are the only link to the buttons made in buildContent(); if one changes there,
    // it must change here too.
    QWidget *scan = m_toolRow->findChild<QWidget *>(QStringLiteral("receipts-scan"));
    QWidget *ocr = m_toolRow->findChild<QWidget *>(QStringLiteral("receipts-ocr"));
    // removeWidget() only takes the widgets out of the grid, and they keep their parent and state.
    // All three leave before any is placed again, so no cell holds two of them during the change.
    grid->removeWidget(m_search);
    grid->removeWidget(scan);
    grid->removeWidget(ocr);
    if (narrow) {
        // Narrow, the search field spans both columns of the first row and the two buttons sit
        // side by side below it.
        grid->addWidget(m_search, 0, 0, 1, 2);
        grid->addWidget(scan, 1, 0);
        grid->addWidget(ocr, 1, 1);
    } else {
        grid->addWidget(m_search, 0, 0);
        grid->addWidget(scan, 0, 1);
        grid->addWidget(ocr, 0, 2);
    }
    grid->setColumnStretch(0, 1);
    // Narrow, columns 0 and 1 have equal stretch and the buttons share the width evenly. Otherwise
    // only column 0 stretches, so the search field takes what the buttons leave.
    grid->setColumnStretch(1, narrow ? 1 : 0);
    grid->setColumnStretch(2, 0);
    renderKpis();
    renderChips();
    renderList();
}

void ReceiptsScreen::renderKpis()
{
    rs::clearLayout(m_kpiGrid);
    // Clearing the layout doesn't reset the column stretches. After a change from one row to two
    // by two, the empty columns 2 and 3 would otherwise keep 3 shares each against 1 for each
    // column with tiles.
    for (int c = 0; c < 4; ++c)
        m_kpiGrid->setColumnStretch(c, 0);
    const ReceiptStats &stats = m_page->stats;
    struct Tile {
        const char *key;
        ReceiveKpi::Data data;
    };
    // The keys are shared with the chips: waiting and late are also scopes, today and none are
    // also dates. m_filter answers for both, so a key changed here must be changed there too.
    QList<Tile> tiles;
    {
        ReceiveKpi::Data d;
        d.icon = QStringLiteral("local_shipping");
        d.value = stats.items;
        d.label = l("purchase_receipts_kpi_waiting");
        d.subLabel = receiveFmt(l("purchase_receipts_kpi_orders"), QString::number(stats.orders));
        d.primary = true;
        tiles.append({"waiting", d});
    }
    {
        ReceiveKpi::Data d;
        d.icon = QStringLiteral("schedule");
        d.value = stats.late;
        d.label = l("purchase_receipts_kpi_late");
        // The warning colours start at 1; a count of zero keeps the tile's default look. The tile
        // for today follows the same rule in green.
        if (d.value >= 1) {
            d.valueColor = KTone::kRed600;
            d.boxColor = KTone::kRed50;
        }
        tiles.append({"late", d});
    }
    {
        ReceiveKpi::Data d;
        d.icon = QStringLiteral("today");
        d.value = stats.today;
        d.label = l("purchase_receipts_kpi_today");
        if (d.value >= 1) {
            d.valueColor = KTone::kGreen600;
            d.boxColor = KTone::kGreen50;
        }
        tiles.append({"today", d});
    }
    {
        ReceiveKpi::Data d;
        d.icon = QStringLiteral("event_busy");
        d.value = stats.noEta;
        d.label = l("purchase_receiving_no_eta");
        d.boxColor = KTone::kSlate50;
        d.iconColor = KTone::kSlate500;
        tiles.append({"none", d});
    }
    const bool oneRow = m_layoutClass >= 2;
    // In one row the first tile is wider: of 13 shares it gets 4 and the others 3 each, so 1300
    // free pixels split into 400, 300, 300 and 300.
    const int stretches[] = {4, 3, 3, 3};
    for (int i = 0; i < tiles.size(); ++i) {
        Tile &tile = tiles[i];
        tile.data.selected = m_filter.kpiOn(QString::fromLatin1(tile.key));
        const QString key = QString::fromLatin1(tile.key);
        KKpiTile *kpi = ReceiveKpi::tile(
            tile.data, [this, key] { tapKpi(key); }, m_kpis);
        kpi->setObjectName(QStringLiteral("receipts-kpi-") + key);
        if (oneRow) {
            m_kpiGrid->addWidget(kpi, 0, i);
            m_kpiGrid->setColumnStretch(i, stretches[i]);
        } else {
            // Two by two, filled row by row: tile 1 goes to row 0, column 1, and tile 2 to row 1,
            // column 0.
            m_kpiGrid->addWidget(kpi, i / 2, i % 2);
            m_kpiGrid->setColumnStretch(i % 2, 1);
        }
    }
}

void ReceiptsScreen::renderChips()
{
    // Both chip rows are made anew on each render, as the marks and the callbacks depend on the
    // filter and are fixed when a chip is made.
    rs::clearLayout(m_chips->layout());
    rs::clearLayout(m_dates->layout());
    const bool received = m_filter.received();
    struct Scope {
        const char *key;
        const char *label;
        const char *icon;
        bool danger;
    };
    const Scope scopes[] = {
        {"waiting", "purchase_receipts_scope_waiting", "local_shipping", false},
        {"on_time", "purchase_receipts_scope_on_time", "event_available", false},
        {"late", "purchase_receipts_kpi_late", "schedule", true},
        {"received", "purchase_receipts_scope_received", "check_circle", false},
    };
    for (const Scope &scope : scopes) {
        const QString key = QString::fromLatin1(scope.key);
        auto *chip = receiveChip(
            l(scope.label), m_filter.scope == key, scope.danger, false,
            QString::fromLatin1(scope.icon), [this, key] { chooseScope(key); }, m_chips);
        chip->setObjectName(QStringLiteral("receipts-scope-") + key);
        m_chips->layout()->addWidget(chip);
    }
    // Among the received rows this chip and the date chips get an empty function in place of an
    // action. They still show what the filter holds, so the choice is visible but can't be changed
    // there.
    auto *mine = receiveChip(l("purchase_receiving_only_mine"), m_filter.onlyMine, false, false,
                             QStringLiteral("person"),
                             received ? std::function<void()>()
                                      : std::function<void()>([this] { toggleOnlyMine(); }),
                             m_chips);
    mine->setObjectName(QStringLiteral("receipts-only-mine"));
    m_chips->layout()->addWidget(mine);

    auto *caption = new QWidget(m_dates);
    auto *captionRow = new QHBoxLayout(caption);
    captionRow->setContentsMargins(0, 0, 4, 0);
    captionRow->setSpacing(4);
    auto *calendar = new QLabel(caption);
    calendar->setPixmap(
        KIcons::named(QStringLiteral("calendar_today"), KTone::kSlate500).pixmap(16, 16));
    captionRow->addWidget(calendar);
    auto *etaLabel =
        new KKitLabel(l("purchase_receiving_col_eta"), field_pages_type::kReceiveColumnHeadPx,
                      QFont::DemiBold, KTone::kSlate500, caption);
    etaLabel->setTextFormat(Qt::PlainText);
    captionRow->addWidget(etaLabel);
    caption->setFixedHeight(field_style::kReceiveChipCompactHeight);
    m_dates->layout()->addWidget(caption);
    // The first of each pair is the filter's key and part of the object name, the second the key
    // of the page's text. They differ where the names do: week is labelled by this_week.
    const std::pair<const char *, const char *> dates[] = {
        {"all", "all"},        {"today", "today"},      {"tomorrow", "tomorrow"},
        {"week", "this_week"}, {"month", "this_month"}, {"none", "purchase_receiving_no_eta"},
    };
    for (const auto &[k, label] : dates) {
        const QString key = QString::fromLatin1(k);
        auto *chip = receiveChip(l(label), m_filter.eta == key, false, true, QString(),
                                 received ? std::function<void()>()
                                          : std::function<void()>([this, key] { chooseEta(key); }),
                                 m_dates);
        chip->setObjectName(QStringLiteral("receipts-eta-") + key);
        m_dates->layout()->addWidget(chip);
    }
}

// Turns the page and the filter into one flat row list, then sets the empty box, the head with its
// count and the list. It relies on render() having checked m_page.
void ReceiptsScreen::renderList()
{
    const ReceiptsPage &page = *m_page;
    const ReceiptDates &dates = page.dates;
    std::vector<ReceiptRow> rows;
    int count = 0;
    auto *empty = static_cast<rs::EmptyBox *>(m_empty);
    bool showEmpty = false;
    const bool received = m_filter.received();
    if (received) {
        const QList<kjson::Object> &all = page.received;
        if (all.isEmpty()) {
            empty->set(QStringLiteral("inbox"), l("no_results"), false);
            showEmpty = true;
        }
        for (qsizetype n = 0; n < all.size(); ++n) {
            const kjson::Object &row = all.at(n);
            // receivedLines runs parallel to received: entry n of one describes entry n of the
            // other, so both must be read with the same index.
            if (!m_filter.showsReceived(page.receivedLines.at(n)))
                continue;
            ReceiptRow r;
            r.kind = ReceiptRow::Kind::Done;
            r.line = page.receivedLines.at(n);
            r.data = row;
            rows.push_back(std::move(r));
            ++count;
        }
    } else {
        const QList<kjson::Object> &orders = page.orders;
        if (orders.isEmpty()) {
            empty->set(QStringLiteral("check_circle"), l("purchase_receiving_empty"), true);
            showEmpty = true;
        }
        for (qsizetype o = 0; o < orders.size(); ++o) {
            const kjson::Object &order = orders.at(o);
            const QList<int> items = m_filter.visibleIndexes(order, dates);
            // An order without a visible item gets no head row either, so no empty card is left
            // behind.
            if (items.isEmpty())
                continue;
            // The item rows read the order's own fields, not its items: each gets the order
            // without them (a page of long orders would copy every item once per row).
            kjson::Object own;
            own.reserve(order.size());
            for (const auto &field : order) {
                if (field.key() != "items")
                    own.emplace(field.key(), field.value());
            }
            const ReceiptOrderHead &orderHead = page.heads.at(o);
            ReceiptRow head;
            head.kind = ReceiptRow::Kind::Head;
            head.head = orderHead;
            // The head carries the order whole, including items the filter hides; shownItems
            // counts only the visible ones.
            head.order = order;
            head.shownItems = int(items.size());
            rows.push_back(std::move(head));
            for (int i = 0; i < items.size(); ++i) {
                ReceiptRow r;
                r.kind = ReceiptRow::Kind::Item;
                r.head = orderHead;
                // The visible indexes point into the order's full item list, so they, and not i,
                // select the line and the data. With visible indexes 0 and 3, the second row reads
                // entry 3.
                r.line = page.orderLines.at(o).at(items.at(i));
                r.order = own;
                r.data = page.orderItems.at(o).at(items.at(i));
                r.id = r.line.id;
                // Last among the visible items, not among all of the order's: with indexes 0 and 3
                // shown, the row for entry 3 closes the card.
                r.last = i == items.size() - 1;
                rows.push_back(std::move(r));
            }
            // Head rows aren't counted. Two orders with 3 and 2 visible items make 7 rows but a
            // count of 5.
            count += int(items.size());
        }
        // The test for orders matters because the count is also zero without any; the positive
        // text set above would then be replaced by the one about the filter.
        if (!orders.isEmpty() && count == 0) {
            empty->set(QStringLiteral("filter_alt"), l("purchase_receipts_empty_filter"), false);
            showEmpty = true;
        }
    }
    m_shownCount = count;
    m_empty->setVisible(showEmpty);
    m_hint->setVisible(received);
    m_hint->setText(l("purchase_receipts_received_hint"));

    // The section head.
    QLayout *head = m_head->layout();
    rs::clearLayout(head);
    auto *mark = new QLabel(m_head);
    mark->setPixmap(
        KIcons::named(QStringLiteral("checklist_rtl"), KTone::kSlate700).pixmap(20, 20));
    head->addWidget(mark);
    auto *title = new KKitLabel(
        received ? l("purchase_receipts_scope_received") : l("financial_buy_items_tab_in_transit"),
        field_pages_type::kReceiveSectionTitlePx, QFont::Bold, KTone::kSlate900, m_head);
    title->setObjectName(QStringLiteral("receipts-head-title"));
    title->setTextFormat(Qt::PlainText);
    head->addWidget(title);
    auto *badge = new KKitLabel(QString::number(count), field_pages_type::kReceiveSectionCountPx,
                                QFont::Bold, KTone::kBlue700, m_head);
    badge->setObjectName(QStringLiteral("receipts-count"));
    badge->setAccessibleName(QString::number(count));
    badge->setTextFormat(Qt::PlainText);
    head->addWidget(badge);
    static_cast<QHBoxLayout *>(head)->addStretch(1);
    // A copy, because the click handler runs long after this call and load() may have replaced the
    // page by then.
    const QString queue = page.queueUrl;
    if (page.canOpenQueue && !queue.isEmpty()) {
        auto *open = new QPushButton(KIcons::named(QStringLiteral("open_in_new"), KTone::kBlue600),
                                     l("purchase_receipts_open_queue"), m_head);
        open->setObjectName(QStringLiteral("receipts-open-queue"));
        open->setAccessibleName(l("purchase_receipts_open_queue"));
        open->setProperty("kind", QStringLiteral("text"));
        connect(open, &QPushButton::clicked, this, [queue] {
            kDetach(KNav::instance().openDestination(queue), QStringLiteral("opening the queue"));
        });
        head->addWidget(open);
    }

    ReceiptsListContext context;
    context.labels = page.texts;
    context.canEdit = page.canEdit;
    context.hits = m_hits;
    context.focusId = m_focusId;
    // Taken from the same window width as layoutClass(), so the rows and the page around them
    // change their arrangement together.
    context.windowWidth = window()->width();
    // Must come before the next line, which moves the rows away and leaves nothing reliable to
    // test.
    m_list->setVisible(!rows.empty());
    m_list->setRows(std::move(rows), std::move(context));
}

// ---- actions

void ReceiptsScreen::tapKpi(const QString &key)
{
    // The filter decides what the tap means. The full render that follows also redraws the chips,
    // so a tap on a tile shows in their marks as well.
    m_filter.kpiTap(key);
    render();
}

void ReceiptsScreen::chooseScope(const QString &key)
{
    // A change to or from the received rows also decides whether the date chips react, which is
    // why the chips have to be made again and not just the list.
    m_filter.chooseScope(key);
    render();
}

void ReceiptsScreen::chooseEta(const QString &key)
{
    m_filter.chooseEta(key);
    render();
}

void ReceiptsScreen::toggleOnlyMine()
{
    m_filter.toggleMine();
    render();
}

void ReceiptsScreen::openWeb(const QString &url)
{
    if (url.isEmpty())
        return;
    // Receipts the app can show itself go to their own screen; whatever is left opens in the web
    // screen.
    if (openReceiptDetail(url))
        return;
    KOpenParams params;
    params.webUrl = url;
    kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
            QStringLiteral("opening a receipt link"));
}

// Looks a code up and opens what it belongs to. The code is taken by value because the coroutine
// can outlast the caller's string.
QCoro::Task<void> ReceiptsScreen::openPayload(QString code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        co_return;
    // Guards the wait below: if the screen is destroyed meanwhile, the pointer turns null and the
    // coroutine must end without touching a member.
    QPointer<ReceiptsScreen> self(this);
    kjson::Object query;
    // The lookup uses the same endpoint as load(), with the code added. Only detail_url is read
    // from the answer, so the page in m_page stays as it is.
    query["qr"] = kjson::jstr(trimmed);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::field_pages::endpoints::kReceiptsPage.url(), std::move(query));
    // kAttempt() turns a failure into a value, so it can be shown as a message here instead of
    // leaving the coroutine.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!self)
        co_return;
    if (!answer) {
        v18snack(this, v18err(answer.failure()), false);
        co_return;
    }
    const QString url = kjson::str(kjson::at(answer.value(), "detail_url"));
    if (!url.isEmpty())
        openWeb(url);
    else
        v18snack(this, l("compras_baixas_qr_not_found"), false);
}

QCoro::Task<void> ReceiptsScreen::scan()
{
    QPointer<ReceiptsScreen> self(this);
    // Raised before the dialog starts, so that no poll redraws the page beneath it and the scan
    // target doesn't take the same code.
    modalOpened();
    QCoro::Task<std::optional<QString>> scanning = v18scan(
        QPointer<QWidget>(this), l("compras_baixas_qr_open", S::t(QStringLiteral("rc_scan"))));
    const std::optional<QString> code = co_await std::move(scanning);
    if (!self)
        co_return;
    // Lowered as soon as the dialog is over, before the code is judged, so a cancelled scan also
    // lets polling go on. It comes after the test of self because it changes a member.
    modalClosed();
    if (!code || code->trimmed().isEmpty())
        co_return;
    QCoro::Task<void> opening = openPayload(*code);
    co_await std::move(opening);
}

QCoro::Task<void> ReceiptsScreen::showParts(QList<qint64> hits, qint64 focusId)
{
    // Everything that could hide the wanted items is reset first: an older scope, date or search
    // might leave them out of the rows.
    m_filter = ReceiptFilter{};
    m_pendingQuery.clear();
    // A search still waiting for its delay is called off, as its text has just been cleared. The
    // blocker below then keeps clear() from starting the timer again.
    m_searchTimer->stop();
    if (m_search) {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    // Replaces the earlier matches rather than adding to them; an id given twice counts once.
    m_hits = QSet<qint64>(hits.begin(), hits.end());
    m_focusId = focusId;
    // Has to come before the scrolling, which looks the item up in the rows that this call sets.
    render();
    scrollToRow(focusId);
    co_return;
}

void ReceiptsScreen::scrollToRow(qint64 id)
{
    QScrollBar *bar = m_frame.scroll->verticalScrollBar();
    // The rows were set a moment ago and the layout would otherwise catch up only later;
    // activating it now makes the positions read below the current ones.
    m_content->layout()->activate();
    const int row = m_list->rowOfItem(id);
    // An id that isn't among the rows leaves this target in place, and the page scrolls to its
    // end.
    int target = bar->maximum();
    if (row >= 0) {
        const QRect rect = m_list->visualRect(m_list->rows()->index(row));
        const int y = m_list->mapTo(m_content, rect.topLeft()).y();
        const int viewport = m_frame.scroll->viewport()->height();
        // Places the row some way down the viewport rather than at its edge. The limits catch both
        // ends: a row at the very top can't give a negative target, and one near the end stops at
        // the maximum.
        target = std::clamp(y - int(viewport * kScrollAlign), 0, bar->maximum());
    }
    const int ms = KMotion::ms(kScrollMs);
    // Without a positive duration the bar jumps straight to the target and no animation is made.
    if (ms <= 0) {
        bar->setValue(target);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The bar is the context, so the connection ends with it. The animation belongs to the screen
    // and deletes itself once it stops.
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace area::field_pages
