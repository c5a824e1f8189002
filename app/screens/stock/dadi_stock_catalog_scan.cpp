// The floor catalog's other ways to an item: a scanned QR code (camera, 2D reader or the
// keyboard-wedge reader), the steel-shape profile picker, and creating a new item.
#include "core/attempt.h"
#include "core/json_read.h"
#include "screens/stock/dadi_stock_catalog_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "screens/dadi_stock/dadi_stock.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_item_sheet_opener.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// pickJis() reads this with fromLatin1, so the path has to stay within Latin-1 characters.
const char kStockFormsPath[] = "/api/mobile/v1/stock_forms.php";
constexpr int kScanFabMargin = 16;

// A coroutine that ends at once. The wedge callback has to return a task even when the screen is
// gone, and both arms of its conditional need the same type.
QCoro::Task<void> scanNothing()
{
    co_return;
}

// An exception_ptr can't be inspected directly, so the failure is thrown again and sorted by type.
// KApiError stands before std::exception because handlers are tried in order and the wider one
// could otherwise take it. The pointer must not be null, since std::rethrow_exception requires a
// real exception.
QString scanFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KApiError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return S::t(QStringLiteral("common_error"));
    }
}

/// The list a scan that found several items offers: one row per item (name; code and location;
/// stock on the right). A tap closes the sheet with the row's index.
QWidget *scanChoices(const QList<kjson::Object> &items)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("estock-scan-choices"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceS, KTheme::kSpaceL);
    column->setSpacing(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const kjson::Object &item = items.at(i);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS,
                                 KTheme::kSpaceS);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title =
            new KKitLabel(kjson::str(item, "name"), stock_type::kScanChoicesTitleDemiBoldPx,
                          QFont::DemiBold, KTheme::kInk);
        // The texts come from the answer, so plain-text format keeps a name containing "<b>" from
        // being read as markup.
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        texts->addWidget(title);
        QStringList parts;
        for (std::string_view key : {std::string_view("code"), std::string_view("location")}) {
            // Empty parts are skipped before the join, so the separator only ever stands between
            // two values: code "A1" without a location gives "A1", not "A1 · ".
            const QString part = kjson::undashed(item, key);
            if (!part.isEmpty())
                parts.append(part);
        }
        auto *subtitle =
            new KKitLabel(parts.join(QStringLiteral(" · ")),
                          stock_type::kScanChoicesSubtitleNormalPx, QFont::Normal, KTheme::kMuted);
        subtitle->setObjectName(QStringLiteral("estock-scan-choice-subtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto *stockLabel =
            new KKitLabel(kjson::str(item, "current_stock_label"),
                          stock_type::kScanChoicesStockLabelBoldPx, QFont::Bold, KTheme::kInk);
        stockLabel->setTextFormat(Qt::PlainText);
        line->addWidget(stockLabel);
        auto *tap = new KTapArea(row);
        tap->setObjectName(QStringLiteral("estock-scan-choice-%1").arg(i));
        // The row reports its position, which scanLookup() maps back to the same list, so rows
        // must keep the order of the items. The cast to int matters: scanLookup() accepts only
        // QMetaType::Int, and a 64-bit qsizetype would be stored in the variant as another type.
        QObject::connect(tap, &KTapArea::clicked, list,
                         [list, i] { KOverlayHost::close(list, QVariant(int(i))); });
        column->addWidget(tap);
    }
    return list;
}

} // namespace

// Brings the scan button, the wedge target and the profile row in line with the current view. It
// runs from the constructor and again at the end of each full render, so it has to bear
// repetition: the button and the wedge are created once and kept, while the profile row is thrown
// away and rebuilt. It needs the bar, the column and the search row from buildFrame().
void DadiStockCatalogScreen::renderScanControls()
{
    const bool stockView = !m_assets;
    if (!m_scanFab) {
        // The button is a direct child of the screen and sits in no layout, so placeScanButton()
        // has to give it its geometry.
        auto *fab = new QPushButton(KIcons::named(QStringLiteral("qr_code_scanner"), Qt::white),
                                    S::t(QStringLiteral("estock_scan")), this);
        fab->setObjectName(QStringLiteral("estock-scan"));
        fab->setStyleSheet(QStringLiteral("QPushButton { border-radius: 24px; padding: 0 20px; }"));
        connect(fab, &QPushButton::clicked, this,
                [this] { kDetach(scan(), QStringLiteral("scanning a stock code")); });
        m_scanFab = fab;
    }
    m_scanFab->setVisible(stockView);
    // Being a sibling of the frame's widgets, the button has to be lifted to the top of the
    // stacking order to be seen and tapped over them.
    m_scanFab->raise();
    placeScanButton();

    // The wedge target lives with the stock view; its status button sits in the app bar.
    if (stockView && !m_wedge) {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("estock-wedge"));
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new HidScanButton(holder));
        m_barActions->addWidget(holder);
        HidScanTarget::Options options;
        options.id = QStringLiteral("stock-catalog");
        options.labels = {{QStringLiteral("pt"), QStringLiteral("Estoque (busca do item)")},
                          {QStringLiteral("jp"), QStringLiteral("在庫（品目を検索）")},
                          {QStringLiteral("en"), QStringLiteral("Stock (item search)")}};
        options.priority = 0;
        options.feedback = true;
        // A child of the holder, so it goes with the stock view.
        new HidScanTarget(holder, options,
                          [self = QPointer<DadiStockCatalogScreen>(this)](QString code, ScanRead) {
                              // The callback holds a guarded pointer, so a code that arrives after
                              // the screen has gone ends in the empty task instead of reaching a
                              // dead object.
                              return self ? self->scanLookup(std::move(code)) : scanNothing();
                          });
        m_wedge = holder;
    } else if (!stockView && m_wedge) {
        // Deleting the holder takes the status button and the scan target with it, so the reader
        // stops feeding this screen in the assets view. The member isn't reset here, so it has to
        // clear itself when its widget dies; the test above relies on that to build a new holder
        // later.
        delete m_wedge;
    }

    // Removed on each call because its buttons depend on the page's rights. As with the wedge
    // holder, the pointer must go null by itself: in the assets view, or before the first page, no
    // new row is assigned.
    delete m_profileRow;
    if (stockView && m_page) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        auto *pick = new QPushButton(
            KIcons::named(QStringLiteral("category"), KTheme::kPrimary),
            local("Escolher por perfil (JIS)", "JIS形状から選ぶ", "Choose JIS profile"));
        pick->setObjectName(QStringLiteral("estock-pick-jis"));
        pick->setProperty("kind", QStringLiteral("outlined"));
        connect(pick, &QPushButton::clicked, this,
                [this] { kDetach(pickJis(), QStringLiteral("choosing a steel profile")); });
        line->addWidget(pick, 1);
        if (m_page->canCreate) {
            auto *create = new QPushButton(KIcons::named(QStringLiteral("add"), KTheme::kPrimary),
                                           local("Novo item", "新規品目", "New item"));
            create->setObjectName(QStringLiteral("estock-new-item"));
            create->setProperty("kind", QStringLiteral("outlined"));
            connect(create, &QPushButton::clicked, this,
                    [this] { kDetach(createJis(), QStringLiteral("creating a stock item")); });
            line->addWidget(create, 1);
        }
        // The position is looked up each time, after the old row is gone, because the filter box
        // and view chips above the search row come and go.
        m_column->insertWidget(m_column->indexOf(m_searchRow) + 1, row);
        m_profileRow = row;
    }
}

// Puts the button in the lower right corner. A width hint of 100 is raised to 140, so on a 400 by
// 800 screen it lands at x = 400 - 140 - 16 = 244 and y = 800 - 48 - 16 = 736. It is also called
// from resizeEvent(), where the button may not exist yet.
void DadiStockCatalogScreen::placeScanButton()
{
    if (!m_scanFab)
        return;
    const QSize size(std::max(m_scanFab->sizeHint().width(), 140), 48);
    m_scanFab->setGeometry(width() - size.width() - kScanFabMargin,
                           height() - size.height() - kScanFabMargin, size.width(), size.height());
}

QCoro::Task<void> DadiStockCatalogScreen::scan()
{
    QPointer<DadiStockCatalogScreen> self(this);
    DadiScanOptions options;
    options.hint = S::t(QStringLiteral("estock_scan_hint"));
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(QPointer<QWidget>(this), DadiS(DadiApi::lang()), S::t(QStringLiteral("estock_scan")),
               std::move(options));
    const std::optional<QString> code = co_await std::move(scanning);
    // No code means there is nothing to look up. The screen may also have been destroyed while the
    // scanner was open, so the guard is tested before any member is used.
    if (!code || !self)
        co_return;
    QCoro::Task<void> looking = self->scanLookup(*code);
    co_await std::move(looking);
}

// The common end of the scan button and the wedge reader. The answer decides the step: a failure
// or no match shows a message, one match opens at once, several offer a choice. It takes no load
// ticket and leaves the shown list and its filters alone. The code is taken by value so that it
// lives in the coroutine across the waits.
QCoro::Task<void> DadiStockCatalogScreen::scanLookup(QString code)
{
    QPointer<DadiStockCatalogScreen> self(this);
    kjson::Object query;
    query["scan"] = kjson::jstr(code);
    // Of the filters, only the type narrows a scan; zone, category and search text aren't sent, so
    // a code can find an item outside the list on screen.
    if (!m_type.isEmpty())
        query["type"] = kjson::jstr(m_type);
    QCoro::Task<kjson::Object> asking = KApi::instance().get(
        KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/dadi_stock_page.php"),
        std::move(query));
    // The attempt turns a thrown failure into a value, so the guard below is checked once, before
    // either outcome touches the screen.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!self)
        co_return;
    if (!answer) {
        KSnackBar::show(self.data(), scanFailureText(answer.failure()), KTheme::kError);
        co_return;
    }
    const QList<kjson::Object> items = kjson::objects(kjson::at(*answer, "items"));
    if (items.isEmpty()) {
        KSnackBar::show(self.data(), S::t(QStringLiteral("estock_not_found")), KTheme::kError);
        co_return;
    }
    if (items.size() == 1) {
        // Detached, so this lookup ends now and doesn't last as long as the item's sheet stays
        // open.
        kDetach(self->openItem(items.first()), QStringLiteral("opening a scanned stock item"));
        co_return;
    }
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("estock-scan-choice-sheet");
    QCoro::Task<std::optional<QVariant>> choosing =
        KOverlayHost::of(self.data())->showSheet(scanChoices(items), std::move(options));
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    // The sheet can close without a choice, and only a row closes it with an int, so anything else
    // counts as a dismissal.
    if (!self || !chosen || chosen->typeId() != QMetaType::Int)
        co_return;
    const int index = chosen->toInt();
    // The index refers to the local list, which the coroutine keeps across the wait. A reload of
    // the catalog while the sheet is open therefore can't shift it to another item.
    if (index >= 0 && index < items.size())
        kDetach(self->openItem(items.at(index)), QStringLiteral("opening a scanned stock item"));
}

// Shows the profile picker in a full window, waits for its result, then continues with either the
// item's sheet or the create form. The follow-up is awaited, so this task lasts until that step is
// finished too.
QCoro::Task<void> DadiStockCatalogScreen::pickJis()
{
    QPointer<DadiStockCatalogScreen> self(this);
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("estock-jis-dialog"));
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget;
    bar->setProperty("kRole", QStringLiteral("appBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceL, 0);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("estock-jis-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    // Closing with no value makes the wait below yield nothing, and the method ends without a
    // follow-up.
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    barRow->addWidget(close);
    auto *title =
        new KKitLabel(local("Escolher por perfil (JIS)", "JIS形状から選ぶ", "Choose JIS profile"),
                      stock_type::kPickJisTitleDemiBoldPx, QFont::DemiBold, KTheme::kText);
    title->setTextFormat(Qt::PlainText);
    barRow->addWidget(title, 1);
    outer->addWidget(bar);

    // The picker closes this dialog with its choice as a `kjson::Object`: {"item": …} for an
    // existing item, or the create request {"jis_family", "jis_size", "jis_data"}.
    QWidget *picker =
        dadiStockJisBrowser(QString::fromLatin1(kStockFormsPath), m_page && m_page->canCreate);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
    bodyColumn->addWidget(picker);
    bodyColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-jis-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showFullWindow(dialog, std::move(options));
    const std::optional<QVariant> choice = co_await std::move(showing);
    // The stored type must be exactly kjson::Object; the variant isn't asked to convert anything
    // else.
    if (!self || !choice || choice->metaType() != QMetaType::fromType<kjson::Object>())
        co_return;
    const kjson::Object picked = choice->value<kjson::Object>();
    const kjson::Object *chosen = &picked;
    // "item" is tested first, so a choice carrying both keys opens the existing item. The pointer
    // leads into the local choice, but openItem() takes its argument by value and gets its own
    // copy.
    if (const kjson::Object *item = kjson::obj(kjson::at(*chosen, "item"))) {
        QCoro::Task<void> opening = self->openItem(*item);
        co_await std::move(opening);
    } else if (kjson::obj(kjson::at(*chosen, "jis_family"))) {
        QCoro::Task<void> creating = self->createJis(*chosen);
        co_await std::move(creating);
    }
}

// The "new item" button calls this without a prefill, the profile picker with the picked family,
// size and data.
QCoro::Task<void> DadiStockCatalogScreen::createJis(std::optional<kjson::Object> prefill)
{
    QPointer<DadiStockCatalogScreen> self(this);
    QCoro::Task<bool> creating =
        dadiShowStockCreate(QPointer<QWidget>(this), DadiS(DadiApi::lang()), std::move(prefill));
    const bool created = co_await std::move(creating);
    if (!created || !self)
        co_return;
    // A new item could lie outside the current filters, so search, category, zone and type are all
    // opened up. This differs from clearFilters(), which goes back to the type and zone the screen
    // was opened with. The fields must be set before the reload, because query() reads them.
    self->m_search->clear();
    self->m_category.clear();
    self->m_zone = 0;
    self->m_type = QStringLiteral("all");
    self->reload();
}
