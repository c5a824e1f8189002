/*
 * Shows one stock item and runs the actions on it. load() fetches the detail answer into m_page,
 * and render() then builds the whole content anew from it through hero(), details() and
 * movements(), which read m_page and so must run after it is set. The buttons in the head start
 * coroutines that wait for a sheet, a page, a dialog or a print job. After a recorded movement or
 * a finished edit they call reload(), which leads back to load(), so the widgets are never patched
 * in place. Because the screen can be destroyed during such a wait, move() and edit() hold a
 * QPointer to it and test that before using it again.
 */
#include "screens/stock/stock_item_screen.h"
#include "core/json_read.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "dadi/dadi.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/model/stock_args.h"
#include "screens/stock/stock_move_sheet.h"
#include "screens/stock/stock_type.h"
#include "ui/image/image.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kStockItemReadingWidth = 960;
// Beyond this width the photo would push everything else below the fold.
constexpr int kStockItemPhotoMaxWidth = 480;
// Side in logical pixels; showQr() multiplies it by the screen's pixel ratio for the bitmap.
constexpr int kStockItemQrSide = 240;

/// The item's photo in a 4:3 frame as wide as the column, cropped to fill.
class StockItemPhoto final : public QWidget {
public:
    explicit StockItemPhoto(const QString &url, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("stock-item-photo"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMaximumWidth(kStockItemPhotoMaxWidth);
        KImage::Options options;
        options.url = url;
        options.fit = KImage::Fit::Cover;
        options.radius = 12;
        options.background = KStockLook::kPhotoGround;
        m_image = new KImage(std::move(options), this);
        m_image->setObjectName(QStringLiteral("stock-item-photo-image"));
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The 4:3 frame in whole pixels: 480 wide gives 360 high, 320 gives 240.
    [[nodiscard]] int heightForWidth(int width) const override { return width * 3 / 4; }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The photo is added to the column with a horizontal alignment, and a layout then gives it
        // no more than the hinted width, so the hint has to be the full maximum.
        return {kStockItemPhotoMaxWidth, kStockItemPhotoMaxWidth * 3 / 4};
    }

protected:
    // The image is a plain child without a layout, so it has to be fitted to the frame by hand at
    // every resize.
    void resizeEvent(QResizeEvent *) override { m_image->setGeometry(rect()); }

private:
    KImage *m_image;
};

} // namespace

StockItemScreen::StockItemScreen(qint64 id, QWidget *parent) : KScreen(parent), m_id(id)
{
    setObjectName(QStringLiteral("StockItemScreen"));
    setAutoFillBackground(true);
    // A detail once shown stays through a failed reload, without a word.
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    m_frame = kPageFrame(this, QStringLiteral("stock-item"));
    // The content stops growing at its reading width; in a wider window this centres it instead of
    // leaving it at the left edge.
    m_frame.scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFailurePaneArea(m_frame.scroll);
}

StockItemScreen::~StockItemScreen() = default;

QColor StockItemScreen::levelColor(const QString &css)
{
    return KTheme::fromCss(css, KStockLook::kSlate);
}

QCoro::Task<void> StockItemScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["action"] = "detail";
    query["id"] = m_id;
    QCoro::Task<kjson::Object> fetching =
        KApi::instance().get(area::stock::endpoints::kStockPage.url(), query);
    const kjson::Object answer = co_await std::move(fetching);
    // The wait may outlast this load, so the ticket is tested before any member is touched. An
    // outdated answer is dropped here without changing the page.
    if (!ticket)
        co_return;
    // Has to be read before m_page is assigned, as it tells the first answer from a reload. The
    // work habits are told that the screen is ready just once, and after render(), when the
    // content exists.
    const bool first = !m_page.has_value();
    m_page = StockItemPage::fromJson(answer);
    render();
    if (first)
        BriselWorkHabits::instance().ready(this, HabitPage::materials);
}

// Replaces the complete content with widgets built from m_page. Pointers to widgets of an earlier
// render() must not be kept, since the scroll area deletes its old content when it receives the
// new one.
void StockItemScreen::render()
{
    if (!m_page)
        return;
    const StockItemDetail &item = m_page->item;
    const StockLabels &labels = m_page->labels;
    m_frame.bar->setTitle(item.name);

    // Read before setWidget() below throws the old content away and the position with it.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("stock-item-content"));
    content->setMaximumWidth(kStockItemReadingWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    const QString &photo = item.photo;
    // An item without a photo gets no empty frame; the head then comes first.
    if (!photo.isEmpty())
        column->addWidget(new StockItemPhoto(photo), 0, Qt::AlignHCenter);
    column->addWidget(hero());
    column->addWidget(details());
    column->addWidget(new KSectionTitle(labels("movements")));
    column->addWidget(movements());
    column->addStretch(1);
    m_frame.scroll->setWidget(content);
    m_frame.scroll->setWidgetResizable(true);
    // A reload (after a movement, F5) keeps the reader where they were.
    QTimer::singleShot(0, m_frame.scroll, [scroll = m_frame.scroll, scrolled] {
        scroll->verticalScrollBar()->setValue(scrolled);
    });
}

// Builds the head with two counters and the actions. Which actions appear depends on the answer:
// three follow its permission flags, while the QR code and the browser link appear when their
// address is not empty.
QWidget *StockItemScreen::hero()
{
    const StockItemPage &page = *m_page;
    const StockItemDetail &item = page.item;
    const StockLabels &labels = page.labels;
    const QColor level = levelColor(item.levelColor);
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("inventory_2"), level);
    const QString eyebrow = item.typeLabel + QStringLiteral(" · ") + item.levelLabel;
    params.eyebrow = eyebrow;
    params.title = item.name;
    params.accent = level;
    params.softIcon = true;
    params.stripe = true;
    auto *counters = new KStatChips({{labels("qty"), item.qty, level, {}, {}, false},
                                     {labels("min"), item.min, KStockLook::kSlate, {}, {}, false}});
    counters->setObjectName(QStringLiteral("stock-item-counters"));
    params.bottom = counters;

    // The actions capture this guarded pointer instead of `this`, so one that fires after the
    // screen is gone does nothing.
    QPointer<StockItemScreen> self(this);
    if (page.canAdjust) {
        params.actions.append(
            {labels("move_title"), KIcons::named(QStringLiteral("swap_horiz"), Qt::white),
             [self] {
                 if (self)
                     kDetach(self->move(), QStringLiteral("recording a stock movement"));
             },
             KActionKind::Primary});
    }
    if (page.canEdit) {
        params.actions.append(
            {labels("edit"), KIcons::named(QStringLiteral("edit"), KTheme::kNavyText),
             [self] {
                 if (self)
                     kDetach(self->edit(), QStringLiteral("editing a stock item"));
             },
             KActionKind::Outline});
    }
    // Copied, as are the name and type captured below: a reload replaces m_page, and a reference
    // into it would not outlive that.
    const QString qr = item.qrUrl;
    if (!qr.isEmpty()) {
        params.actions.append(
            {labels("qr"), KIcons::named(QStringLiteral("qr_code_2"), KTheme::kNavyText),
             [self, name = item.name, qr] {
                 if (self)
                     kDetach(self->showQr(name, qr), QStringLiteral("showing a QR code"));
             },
             KActionKind::Outline});
    }
    if (page.canPrint) {
        params.actions.append(
            {labels("print"), KIcons::named(QStringLiteral("print"), KTheme::kNavyText),
             [self, type = item.type, name = item.name] {
                 if (self)
                     kDetach(self->print(type, name), QStringLiteral("printing stock cards"));
             },
             KActionKind::Outline});
    }
    // Opening the browser needs nothing of the screen, so this action carries just the address and
    // no guard.
    const QString web = page.webUrl;
    if (!web.isEmpty()) {
        params.actions.append({S::t(QStringLiteral("stock_open_web")),
                               KIcons::named(QStringLiteral("open_in_new"), KTheme::kNavyText),
                               [web] { kOpenWeb(web); }, KActionKind::Outline});
    }
    auto *head = new KPageHero(std::move(params));
    head->setObjectName(QStringLiteral("stock-item-hero"));
    head->setProperty("accent", level);
    head->setProperty("eyebrow", eyebrow);
    return head;
}

// Builds the panel of label and value rows. Location, code, model and update time keep their row
// even when empty; the other rows are left out when there is nothing to show.
QWidget *StockItemScreen::details() const
{
    const StockItemDetail &item = m_page->item;
    const StockLabels &labels = m_page->labels;
    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(KTheme::kSpaceS);
    // The key serves twice: it looks up the label and ends the row's object name, so "code" gives
    // "stock-item-info-code". Renaming a key changes both.
    const auto add = [&](const char *key, const QString &value) {
        auto *row = new KInfoRow(labels(key), value);
        row->setObjectName(QStringLiteral("stock-item-info-") + QLatin1String(key));
        row->setProperty("value", value);
        list->addWidget(row);
    };
    const auto optional = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            add(key, value);
    };
    add("location", item.location);
    add("code", item.code);
    add("model", item.model);
    optional("dimensions", item.dimensions);
    optional("partner", item.partner);
    // Tested before the sign is put in front, since "¥" plus an empty cost would no longer be
    // empty and would pass optional() as a bare "¥".
    if (!item.unitCost.isEmpty())
        add("unit_cost", QStringLiteral("¥") + item.unitCost);
    optional("notes", item.notes);
    add("updated", item.updated);
    KPanelParams params;
    params.child = rows;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("stock-item-details"));
    return panel;
}

QWidget *StockItemScreen::movements() const
{
    QList<KRecordRowData> rows;
    int index = 0;
    for (const StockItemMove &move : m_page->movements) {
        const bool in = move.in;
        const QColor tone = in ? KStockLook::kIn : KStockLook::kOut;
        KRecordRowData row;
        // The position in the list, "0", "1", "2" and so on. It is unique within one render, but
        // after a reload the same key can belong to another movement.
        row.key = QString::number(index++);
        row.leadingIcon =
            KIcons::named(in ? QStringLiteral("south_west") : QStringLiteral("north_east"), tone);
        row.leadingColor = tone;
        row.leadingSide = 20;
        row.leadingGround = QColor(Qt::transparent);
        row.title = move.typeLabel + QStringLiteral("  ") + move.qty;
        row.subtitle = move.notesAndWho;
        row.chips.append(
            {move.at, KIcons::named(QStringLiteral("schedule"), KTheme::kMuted), std::nullopt});
        const QString &balance = move.balance;
        // The chip with the balance is left out when the answer has none for this movement; the
        // time chip is there in any case.
        if (!balance.isEmpty())
            row.chips.append({balance, KIcons::named(QStringLiteral("inventory_2"), KTheme::kMuted),
                              std::nullopt});
        rows.append(row);
    }
    auto *list = new KRecordList(rows);
    list->setObjectName(QStringLiteral("stock-item-movements"));
    return list;
}

// Opens the movement sheet and reloads the page once it reports a recorded movement, so the new
// balance comes from the server and is not computed here.
QCoro::Task<void> StockItemScreen::move()
{
    if (!m_page)
        co_return;
    QPointer<StockItemScreen> guard(this);
    // Taken before the wait, because a reload while the sheet is open can replace m_page and its
    // labels.
    const QString done = m_page->labels("move_done");
    auto *sheet = new StockMoveSheet(m_id, m_page->labels, m_page->outputReasons, this);
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 1.0;
    options.objectName = QStringLiteral("stock-move-sheet-surface");
    QCoro::Task<std::optional<QVariant>> shown = KOverlayHost::of(this)->showSheet(sheet, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // The guard comes first, as the rest uses `this`. A sheet closed without an answer or with
    // false recorded nothing, so there is neither a message nor a reload.
    if (!guard || !result || !result->toBool())
        co_return;
    KSnackBar::show(this, done, KStockLook::kIn);
    reload();
}

// Opens the edit page and acts on its result: an invalid one means nothing to do, a negative
// number closes this page, and anything else reloads it. So -1 closes, while 42 or a value that is
// not a number reloads.
QCoro::Task<void> StockItemScreen::edit()
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QPointer<StockItemScreen> guard(this);
    // The navigator can go away during the wait as well, separately from the screen, so it has its
    // own guard.
    QPointer<KNavigator> holder(navigator);
    QCoro::Task<QVariant> pushed = navigator->push(kMakeScreen(StockEditArgs{m_id}));
    const QVariant result = co_await std::move(pushed);
    if (!guard || !result.isValid())
        co_return;
    bool isNumber = false;
    const qint64 saved = result.toLongLong(&isNumber);
    if (isNumber && saved < 0) {
        // The item is gone: close its page.
        if (holder && holder->top() == this)
            holder->pop();
        co_return;
    }
    reload();
}

// Name and address are taken by value: the coroutine then owns them for the whole time the dialog
// is open, whatever becomes of the button that started it.
QCoro::Task<void> StockItemScreen::showQr(QString name, QString url)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("stock-item-qr"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 12);
    column->setSpacing(14);
    auto *title = new KKitLabel(name, stock_type::kShowQrTitleBoldPx, QFont::Bold, KTheme::kText);
    title->setObjectName(QStringLiteral("stock-item-qr-title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *code = new QLabel;
    code->setObjectName(QStringLiteral("stock-item-qr-code"));
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
    // Drawn in device pixels to keep the modules sharp: at a ratio of 1.5 the bitmap is 360 pixels
    // wide and still covers 240 logical ones. The ratio must be set before the label receives its
    // copy, or the code would be cut off at the label's fixed size.
    QPixmap picture = QPixmap::fromImage(kQrImage(url, int(std::lround(kStockItemQrSide * ratio))));
    picture.setDevicePixelRatio(ratio);
    code->setPixmap(picture);
    code->setFixedSize(kStockItemQrSide, kStockItemQrSide);
    code->setStyleSheet(QStringLiteral("background: white;"));
    code->setProperty("payload", url);
    column->addWidget(code, 0, Qt::AlignHCenter);
    auto *close = new QPushButton(S::t(QStringLiteral("common_close")));
    close->setObjectName(QStringLiteral("stock-item-qr-close"));
    close->setProperty("kind", QStringLiteral("text"));
    // Closes with no value, as the dialog has nothing to report; showQr() ignores the result and
    // touches no member after the wait.
    connect(close, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("stock-item-qr-surface");
    options.scrimObjectName = QStringLiteral("stock-item-qr-scrim");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, options);
    co_await std::move(shown);
}

// The result of the printing is dropped and the page is not reloaded. Type and name are taken by
// value so that they last as long as the job.
QCoro::Task<void> StockItemScreen::print(QString type, QString name)
{
    QCoro::Task<bool> printing = dadiPrintStockCards(this, m_id, type, name);
    co_await std::move(printing);
}
