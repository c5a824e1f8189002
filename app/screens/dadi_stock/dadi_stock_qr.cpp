/*
 * Runs the stock screen where a material is looked up by code, moved in or out, returned, edited
 * or created, and holds the number and date helpers it uses. Lookups by text or by id both end in
 * runItemRequest, which replaces m_page, redraws and then opens a return or edit that was waiting
 * for an item. Metas, recent withdrawals and the item load side by side in named lanes, so a late
 * answer of one lane cannot overwrite a newer one. The coroutines hold the screen through a
 * QPointer and must test it after a wait before touching members. Dialogs and movements that
 * changed something finish by reloading what is shown.
 */
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "core/attempt.h"
#include "screens/dadi_stock/widgets/stock_jis_picker.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_stock/dadi_stock_create.h"
#include "screens/dadi_stock/dadi_stock_edit.h"
#include "screens/dadi_stock/dadi_stock_return.h"
#include "screens/floor_requests/model/purchase_args.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/views/back_to_top.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <memory>

namespace {

// Serves the stock meta, the recent list, both item lookups and the stock movement; the path below
// it is asked just for the forms meta.
const QString kStockQrPath = QStringLiteral("/api/mobile/v1/stock.php");
const QString kStockQrFormsPath = QStringLiteral("/api/mobile/v1/stock_forms.php");

constexpr QColor kStockQrOk = KRole::kSuccessStrong;
constexpr QColor kStockQrFail = KRole::kDangerStrong;

/// The decimal reading of a text as typed (C locale, exponents allowed); none when it does not
/// read as a whole.
std::optional<double> stockQrRead(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

/// One stock movement as the screen sends it; `badge` only once an operator is identified.
QCoro::Task<kjson::Object> stockQrAdjust(DadiApi *api, QString itemId, QString movementType,
                                         QString quantity, std::optional<QString> reason,
                                         std::optional<QString> badge)
{
    // Optional fields are left out of the form rather than sent empty: without a reason there is
    // no output_reason, without a badge no operator_payload. The notes field is different and goes
    // out as an empty text.
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("adjust_stock")},
                     {QStringLiteral("item_id"), itemId},
                     {QStringLiteral("movement_type"), movementType},
                     {QStringLiteral("quantity"), quantity},
                     {QStringLiteral("notes"), QString()}};
    if (reason)
        fields.append({QStringLiteral("output_reason"), *reason});
    fields.append({QStringLiteral("source"), QStringLiteral("dadi_app")});
    fields.append({QStringLiteral("operator_capable"), QStringLiteral("1")});
    if (badge)
        fields.append({QStringLiteral("operator_payload"), *badge});
    QCoro::Task<DadiFormReply> posting = api->postForm(kStockQrPath, fields);
    const DadiFormReply reply = co_await std::move(posting);
    // The body goes back as it came, refusals included; moveStock reads from it whether the
    // movement was accepted.
    co_return kjson::Object(reply.body);
}

/// A material code read at the station: the resolve runs on its own, so the station is free
/// for the next scan while it does.
QCoro::Task<void> stockQrHandOver(QPointer<DadiStockQrScreen> screen, QString code)
{
    // The station can deliver a code after the screen has gone; the weak pointer is then null and
    // the code is dropped.
    if (screen)
        kDetach(screen->resolve(code), QStringLiteral("resolving a stock code"));
    co_return;
}

} // namespace

// ---- Quantities and dates.

std::optional<double> dadiStockQuantity(const QString &typed)
{
    // Commas become points before reading, so "2,5" gives 2.5 and "1,234" gives 1.234, not a
    // thousand. "1,000.5" turns into "1.000.5", which does not read, and gives nothing.
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> value = stockQrRead(text);
    // The finite test is needed beside the sign test: NaN compares false with `<= 0` and would
    // otherwise pass as a quantity, as would infinity. Zero is refused too, so a movement has an
    // amount above nothing.
    if (!value || !std::isfinite(*value) || *value <= 0)
        return std::nullopt;
    return value;
}

// Writes a quantity in plain decimals that always show a fraction: 3 becomes "3.0", 2.5 stays
// "2.5". moveStock sends this text, not what was typed.
QString dadiStockQuantityText(double value)
{
    // Fixed notation can be long: the largest doubles have 309 digits before the point, and the
    // smallest need more than 320 characters of zeros and digits after it. A shorter buffer would
    // send such values to the one-decimal fallback below.
    char buffer[400];
    // The fixed form without a precision is the shortest text that reads back as the value.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = written.ec == std::errc() ? QString::fromLatin1(buffer, written.ptr - buffer)
                                             : QString::number(value, 'f', 1);
    // A whole number comes out without a point and gets ".0" here; the finite test keeps that
    // suffix off "inf" and "nan".
    if (!text.contains(QLatin1Char('.')) && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

// Text that does not read counts as 1, so an empty field steps up to "2.0" and down to "1".
// Stepping down subtracts only above 1: "3" gives "2.0" and "1.5" gives "0.5", while 1 or less
// gives "1", so the result never reaches zero.
QString dadiStockStep(const QString &field, bool up)
{
    const double value = stockQrRead(field).value_or(1.0);
    if (up)
        return dadiStockQuantityText(value + 1);
    return value > 1 ? dadiStockQuantityText(value - 1) : QStringLiteral("1");
}

// Keeps the first 16 characters and turns dashes into slashes: "yyyy-MM-dd hh:mm:ss" becomes
// "yyyy/MM/dd hh:mm". Shorter text is kept whole.
QString dadiStockShortDate(const QString &text)
{
    // Counts code points instead of UTF-16 units, so the cut cannot fall inside a surrogate pair.
    const QList<uint> points = text.toUcs4();
    QString shortened = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()),
                                          qMin<qsizetype>(points.size(), 16));
    shortened.replace(QLatin1Char('-'), QLatin1Char('/'));
    return shortened;
}

// Builds the dialog's content from its registered class name and waits until it closes. True means
// something was saved; a dismissed dialog, a false result, a lost context or a class name that
// yields no widget all give false.
QCoro::Task<bool> dadiOpenStockDialog(QPointer<QWidget> context, QString className,
                                      kjson::Object values, int maxWidth)
{
    if (!context)
        co_return false;
    QWidget *content = KScreenRegistry::make(className, values);
    if (!content)
        co_return false;
    KOverlayOptions options;
    // A click beside the dialog must not throw away a half-filled form.
    options.barrierDismissible = false;
    options.maxWidth = maxWidth;
    options.objectName = className + QStringLiteral("-dialog");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    // The create dialog closes with the created item's text, which is a success too.
    co_return result && ((result->typeId() == QMetaType::Bool && result->toBool()) ||
                         result->typeId() == QMetaType::QString);
}

QCoro::Task<bool> dadiShowStockCreate(QPointer<QWidget> context, DadiS texts,
                                      std::optional<kjson::Object> prefill)
{
    // The empty third argument is the callback that would receive the created item; callers of
    // this function learn only whether one was created. A missing prefill is passed as an empty
    // object.
    QCoro::Task<std::optional<bool>> creating =
        showDadiStockCreate(context, std::move(texts), {}, prefill.value_or(kjson::Object()));
    const std::optional<bool> created = co_await std::move(creating);
    co_return created.value_or(false);
}

// ---- The screen.

DadiStockQrScreen::DadiStockQrScreen(DadiApi &api, DadiS texts, QString label, QString code,
                                     QString open, QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_label(std::move(label)),
      m_code(std::move(code)), m_openEdit(open == QLatin1String("edit"))
{
    // Builds the fixed parts once; m_actions and m_body are empty containers placed around the
    // search row. The widget members are all set before the closing render(), which must stay
    // last.
    setObjectName(QStringLiteral("DadiStockQrScreen"));
    // The operator's bar and the busy bar stay in the header above the page.
    KScreenFrameOptions frameOptions;
    frameOptions.header = true;
    frameOptions.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("dadi-stock-qr"), frameOptions);
    frame.bar->setTitle(m_label);
    m_progress = KLoading::bar(frame.header, 3);
    m_progress->setObjectName(QStringLiteral("dadi-stock-qr-progress"));
    m_progress->hide();

    m_scroll = frame.scroll;
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(14, 12, 14, 28);
    m_column->setSpacing(10);
    m_actions = new QWidget(content);
    auto *actionsColumn = new QVBoxLayout(m_actions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_actions);

    auto *searchRow = new QWidget(content);
    searchRow->setObjectName(QStringLiteral("dadi-stock-qr-search-row"));
    searchRow->setStyleSheet(QStringLiteral(
        "#dadi-stock-qr-search-row{background:white;border:1px solid " KCSS_FLOOR_BORDER
        ";border-radius:12px;}"));
    auto *searchLine = new QHBoxLayout(searchRow);
    searchLine->setContentsMargins(12, 4, 4, 4);
    searchLine->setSpacing(6);
    auto *glass =
        new KFaIcon(QStringLiteral("fa-magnifying-glass"), 16, KRole::kTextMuted, searchRow);
    searchLine->addWidget(glass);
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("dadi-stock-qr-search"));
    m_search->setPlaceholderText(m_texts.stockSearchHint());
    m_search->setFrame(false);
    m_search->setMinimumHeight(40);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:none;}"));
    connect(m_search, &QLineEdit::returnPressed, this, [this] { submitSearch(); });
    searchLine->addWidget(m_search, 1);
    m_go = new QToolButton(searchRow);
    m_go->setObjectName(QStringLiteral("dadi-stock-qr-go"));
    m_go->setToolTip(m_texts.stockSearchHint());
    m_go->setAccessibleName(m_texts.stockSearchHint());
    m_go->setAutoRaise(true);
    m_go->setFixedSize(40, 40);
    m_go->setCursor(Qt::PointingHandCursor);
    auto *arrow = new KFaIcon(QStringLiteral("fa-arrow-right"), 16, DadiTokens::kPrimary, m_go);
    // The arrow is a child lying on top of the button, so it lets mouse events through for the
    // button to get the click.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout holds the icon, so it is centred by hand in the 40 pixel square: one 16 pixels
    // wide starts at x = 12.
    arrow->move((40 - arrow->sizeHint().width()) / 2, (40 - arrow->sizeHint().height()) / 2);
    connect(m_go, &QToolButton::clicked, this, [this] { submitSearch(); });
    searchLine->addWidget(m_go);
    m_column->addWidget(searchRow);

    m_body = new QWidget(content);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_body);
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    // The back-to-top button floats over the page: it holds the scroll in the body.
    auto *toTop =
        new BackToTop(m_scroll, S::tIn(m_texts.lang(), QStringLiteral("back_to_top")), m_scroll);
    m_scroll->show();
    frame.body->addWidget(toTop);
    frame.body->setCurrentWidget(toTop);

    // The quantity field lives as long as the screen; each item card takes it in.
    m_qty = new QLineEdit(QStringLiteral("1"), this);
    m_qty->setObjectName(QStringLiteral("dadi-stock-qr-qty"));
    m_qty->setAlignment(Qt::AlignCenter);
    m_qty->setFixedWidth(110);
    m_qty->setMinimumHeight(44);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setPlaceholderText(m_texts.qty());
    m_qty->setToolTip(m_texts.qty());
    m_qty->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid " KCSS_TEXT_FAINT
                       ";border-radius:8px;font-weight:bold;}"));
    m_qty->hide();
    // Return in the quantity field just ends the typing; it does not book a movement.
    connect(m_qty, &QLineEdit::returnPressed, m_qty, [this] { m_qty->clearFocus(); });

    // Codes read at the station that are no badge come here.
    m_station = new StockOperatorStation(
        m_texts, nullptr, false,
        [self = QPointer<DadiStockQrScreen>(this)](QString code) {
            return stockQrHandOver(self, std::move(code));
        },
        this);
    frame.headerLayout->addWidget(m_station);
    frame.headerLayout->addWidget(m_progress);
    render();
}

DadiStockQrScreen::~DadiStockQrScreen() = default;

// May run again to refresh the screen: metas and recent withdrawals are asked for each time, while
// the route's code is resolved on the first run alone. Otherwise a refresh would throw the user
// back from a later item to the one the route named.
QCoro::Task<void> DadiStockQrScreen::load(KLoadTicket ticket)
{
    loadMetas();
    kDetach(loadRecent(), QStringLiteral("loading recent withdrawals"));
    if (m_started)
        co_return;
    // Set before the test for an empty code, so a screen opened without one counts as started too.
    m_started = true;
    if (m_code.isEmpty())
        co_return;
    // The route's code resolves once the first frame is drawn.
    QPointer<DadiStockQrScreen> self(this);
    const QString code = m_code;
    QTimer::singleShot(0, this, [self, code] {
        if (self)
            kDetach(self->resolve(code), QStringLiteral("resolving the route's code"));
    });
    Q_UNUSED(ticket);
}

void DadiStockQrScreen::loadMetas()
{
    kDetach(loadMeta(Meta::Stock), QStringLiteral("loading the stock meta"));
    kDetach(loadMeta(Meta::Edit), QStringLiteral("loading the edit meta"));
    kDetach(loadMeta(Meta::Forms), QStringLiteral("loading the forms meta"));
}

// Asks for one of the three metas, stores it if the server accepted the request, and redraws. The
// three run independently and may finish in any order, so nothing here may count on another being
// present.
QCoro::Task<void> DadiStockQrScreen::loadMeta(Meta which)
{
    QPointer<DadiStockQrScreen> self(this);
    // One side lane per meta; a newer request of the same meta drops the older answer.
    const KLoadTicket ticket =
        loadCycle().side(which == Meta::Stock   ? QStringLiteral("meta-stock")
                         : which == Meta::Forms ? QStringLiteral("meta-forms")
                                                : QStringLiteral("meta-edit"));
    const QString path = which == Meta::Forms  ? kStockQrFormsPath
                         : which == Meta::Edit ? QString::fromLatin1(kDadiStockEditPath)
                                               : kStockQrPath;
    DadiPairs query;
    if (which != Meta::Edit)
        query.append({QStringLiteral("op"), QStringLiteral("meta")});
    QCoro::Task<kjson::Object> asking = m_api.getJson(path, query);
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(asking));
    // A failed request goes on as an empty object, so that it passes through the same reading and
    // flag handling as a real answer.
    const kjson::Object answer = outcome ? *outcome : kjson::Object();
    // Each meta is read into its own type; `ok` means the same for all three.
    DadiStockMeta stockMeta;
    DadiStockFormsMeta formsMeta;
    DadiStockEditMeta editMeta;
    bool ok = false;
    if (which == Meta::Stock) {
        stockMeta = DadiStockMeta::fromJson(answer);
        ok = stockMeta.ok;
    } else if (which == Meta::Forms) {
        formsMeta = DadiStockFormsMeta::fromJson(answer);
        ok = formsMeta.ok;
    } else {
        editMeta = DadiStockEditMeta::fromJson(answer);
        ok = editMeta.ok;
    }
    // Done before the test below on purpose of order: the operator object is shared beyond this
    // screen, so it takes the answer even when the screen has closed or a newer request has
    // replaced this one. The edit meta is not handed over.
    if (ok && which != Meta::Edit && StockOperator::hasInstance())
        StockOperator::instance().remember(answer);
    if (!self || !ticket)
        co_return;
    if (which == Meta::Stock) {
        // Only an accepted answer replaces the stored meta. When a refresh fails, the earlier one
        // stays usable and just the failure flag changes.
        if (ok)
            self->m_stockMeta = std::move(stockMeta);
        self->m_metaFailed = !ok;
    } else if (which == Meta::Forms) {
        if (ok)
            self->m_formsMeta = std::move(formsMeta);
        self->m_formsMetaFailed = !ok;
    } else {
        if (ok)
            self->m_editMeta = std::move(editMeta);
        self->m_editMetaFailed = !ok;
    }
    self->render();
    // The item may have arrived before the edit meta, so a requested edit is tried here as well as
    // after an item request.
    self->openRequestedEdit();
}

QCoro::Task<void> DadiStockQrScreen::loadRecent()
{
    QPointer<DadiStockQrScreen> self(this);
    const KLoadTicket ticket = loadCycle().side(QStringLiteral("recent"));
    QCoro::Task<kjson::Object> asking =
        m_api.getJson(kStockQrPath, {{QStringLiteral("action"), QStringLiteral("fetch_recent")},
                                     {QStringLiteral("movement_type"), QStringLiteral("out")}});
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!self || !ticket)
        co_return;
    DadiStockRecentPage recent =
        answer ? DadiStockRecentPage::fromJson(*answer) : DadiStockRecentPage();
    // A refused refresh leaves the earlier list in place and raises the flag beside it.
    if (recent.ok)
        self->m_recent = std::move(recent.items);
    self->m_recentFailed = !recent.ok;
    self->render();
}

// Looks a material up by scanned or typed text. Blank text returns before a ticket is taken, so it
// does not disturb a lookup already under way.
QCoro::Task<void> DadiStockQrScreen::resolve(QString text)
{
    const QString payload = text.trimmed();
    if (payload.isEmpty())
        co_return;
    // The lane is the same one details uses: whichever of the two was asked last wins, and the
    // older answer is dropped.
    KLoadTicket ticket = loadCycle().side(QStringLiteral("item"));
    m_lastQuery = text;
    // Clearing the id makes retryItem repeat this text search instead of an earlier lookup by id.
    m_detailId.reset();
    QCoro::Task<void> running =
        runItemRequest(std::move(ticket), {{QStringLiteral("action"), QStringLiteral("resolve_qr")},
                                           {QStringLiteral("qr_payload"), payload}});
    co_await std::move(running);
}

QCoro::Task<void> DadiStockQrScreen::details(qint64 id)
{
    KLoadTicket ticket = loadCycle().side(QStringLiteral("item"));
    // m_lastQuery is left alone, since retryItem looks at the id first.
    m_detailId = id;
    QCoro::Task<void> running = runItemRequest(
        std::move(ticket), {{QStringLiteral("action"), QStringLiteral("item_details")},
                            {QStringLiteral("item_id"), QString::number(id)}});
    co_await std::move(running);
}

// The common part of both item lookups. The old page is cleared at once, so no action can be taken
// on the previous item while the next one loads. A request that fails leaves no page and sets
// m_error; one that is answered but refused keeps its page and shows the server's message, or the
// "not found" text when there is none.
QCoro::Task<void> DadiStockQrScreen::runItemRequest(KLoadTicket ticket, DadiPairs query)
{
    QPointer<DadiStockQrScreen> self(this);
    m_busy = true;
    m_error = false;
    m_page.reset();
    render();
    QCoro::Task<kjson::Object> asking = m_api.getJson(kStockQrPath, query);
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(asking));
    // An overtaken request leaves without clearing m_busy, because the newer one still needs it.
    // With A scanned and then B, A's late answer changes nothing and B's ends the busy state.
    if (!self || !ticket)
        co_return;
    const kjson::Object answer = outcome ? *outcome : kjson::Object();
    if (!outcome) {
        self->m_error = true;
    } else {
        self->m_page = DadiStockQrPage::fromJson(answer);
        if (!self->m_page->ok) {
            const QString &error = self->m_page->error;
            self->snack(error.isEmpty() ? self->m_texts.notFound() : error, false);
        }
    }
    self->m_busy = false;
    self->render();
    self->openPendingReturn();
    self->openRequestedEdit();
}

// Opens the edit dialog that the route asked for, once three things have come together: the
// request flag, a meta that permits editing and a page with an item. It is called after each of
// the loads that can complete the set, and does nothing until the last one has.
void DadiStockQrScreen::openRequestedEdit()
{
    if (!m_openEdit || !canEdit() || !m_page)
        return;
    const std::optional<DadiStockQrItem> &item = m_page->item;
    if (!item)
        return;
    // Cleared before the dialog starts, so the next load to finish does not open a second one.
    m_openEdit = false;
    kDetach(editItem(item->id), QStringLiteral("editing a stock item"));
}

// Carries on a return begun by startReturn without an item on screen. When the request failed
// there is no page and the wish stays, so a successful retry still opens the return.
void DadiStockQrScreen::openPendingReturn()
{
    if (!m_pendingReturn || !m_page)
        return;
    if (const std::optional<DadiStockQrItem> item = m_page->item) {
        m_pendingReturn = false;
        kDetach(returnItem(*item), QStringLiteral("returning material"));
        return;
    }
    // Neither an item nor candidates means there is nothing to return, and the wish ends. With
    // candidates it stays, so the next lookup that yields an item opens the return.
    if (m_page->candidates.isEmpty())
        m_pendingReturn = false;
}

void DadiStockQrScreen::retryItem()
{
    // The id is set only while the last lookup was by id, so testing it first repeats the lookup
    // that was really last.
    if (m_detailId)
        kDetach(details(*m_detailId), QStringLiteral("loading a stock item"));
    else if (m_lastQuery)
        kDetach(resolve(*m_lastQuery), QStringLiteral("resolving a stock code"));
}

void DadiStockQrScreen::submitSearch()
{
    m_search->clearFocus();
    if (m_search->text().trimmed().isEmpty() || !StockOperator::hasInstance())
        return;
    // Typed text takes the same way as a scanned code, through the operator object, instead of
    // going straight to resolve.
    kDetach(StockOperator::instance().scan(m_search->text()), QStringLiteral("scanning a code"));
}

QCoro::Task<void> DadiStockQrScreen::startReturn()
{
    QPointer<DadiStockQrScreen> self(this);
    if (m_page) {
        // With an item already on screen, the return starts for it and no code is scanned.
        if (const std::optional<DadiStockQrItem> item = m_page->item) {
            QCoro::Task<void> returning = returnItem(*item);
            co_await std::move(returning);
            co_return;
        }
    }
    QString title;
    // The title comes from the forms meta; the fixed scan text stands in when that meta is not
    // loaded or has no title.
    if (m_formsMeta)
        title = m_formsMeta->returnTexts.value(QStringLiteral("title"));
    if (title.isEmpty())
        title = m_texts.scanQr();
    QCoro::Task<std::optional<QString>> scanning = scanQr(self.data(), m_texts, title);
    const std::optional<QString> code = co_await std::move(scanning);
    if (!self || !code)
        co_return;
    // Must be set before resolve starts, because runItemRequest looks at it as soon as the answer
    // is in.
    self->m_pendingReturn = true;
    self->m_search->setText(*code);
    QCoro::Task<void> resolving = self->resolve(*code);
    co_await std::move(resolving);
}

// Takes the item by value: m_page may be replaced while the dialog is open, and the id is needed
// again after it closes.
QCoro::Task<void> DadiStockQrScreen::returnItem(DadiStockQrItem item)
{
    QPointer<DadiStockQrScreen> self(this);
    QCoro::Task<std::optional<bool>> showing =
        showDadiStockReturn(self.data(), m_texts, item.record);
    const std::optional<bool> saved = co_await std::move(showing);
    if (!saved.value_or(false) || !self)
        co_return;
    QCoro::Task<void> refreshing = self->refreshItem(item.id);
    co_await std::move(refreshing);
}

QCoro::Task<void> DadiStockQrScreen::createItem()
{
    // The id is shared between this coroutine and the dialog's callback, so it stays valid
    // whichever of them ends first.
    QPointer<DadiStockQrScreen> self(this);
    // The created item, when the dialog's answer carries one, is shown at once.
    auto createdId = std::make_shared<qint64>(0);
    QCoro::Task<std::optional<bool>> showing =
        showDadiStockCreate(self.data(), m_texts, [createdId](const kjson::Object &created) {
            *createdId = kjson::integer(created, "id");
        });
    const std::optional<bool> created = co_await std::move(showing);
    if (!self || !created.value_or(false))
        co_return;
    // If the callback never ran, the id is still 0 and just the recent list is reloaded.
    QCoro::Task<void> refreshing = self->refreshItem(*createdId);
    co_await std::move(refreshing);
}

QCoro::Task<void> DadiStockQrScreen::refreshItem(qint64 id)
{
    QPointer<DadiStockQrScreen> self(this);
    // Zero stands for "no known item" and skips the item reload; the recent list is loaded in
    // either case.
    if (id > 0) {
        QCoro::Task<void> reloading = details(id);
        co_await std::move(reloading);
        if (!self)
            co_return;
    }
    QCoro::Task<void> recent = self->loadRecent();
    co_await std::move(recent);
}

QCoro::Task<void> DadiStockQrScreen::editItem(qint64 id)
{
    // Without the edit meta there is nothing to hand the dialog, so the call ends quietly.
    if (!m_editMeta)
        co_return;
    QPointer<DadiStockQrScreen> self(this);
    // A copy, so a refresh that replaces m_editMeta while the dialog is open does not change what
    // it works with.
    const kjson::Object meta = m_editMeta->record;
    QCoro::Task<bool> editing = showDadiStockEdit(self.data(), id, m_texts, meta);
    const bool saved = co_await std::move(editing);
    if (!saved || !self)
        co_return;
    QCoro::Task<void> refreshing = self->refreshItem(id);
    co_await std::move(refreshing);
}

// Shows the item dialog that another area supplies through a registry hook; when the hook is not
// filled, nothing happens. After a change the item alone is reloaded, not the recent list.
QCoro::Task<void> DadiStockQrScreen::itemSheet(DadiStockQrItem item)
{
    QPointer<DadiStockQrScreen> self(this);
    const DadiStockItemDialogHook::Fn *filled =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<DadiStockItemDialogHook>()
                                     : nullptr;
    if (!filled)
        co_return;
    // Copied out, so the call does not depend on the registry's own entry while the dialog is
    // open.
    const DadiStockItemDialogHook::Fn open = *filled;
    const bool canManage = m_page && m_page->canManage;
    kjson::Array reasons;
    for (const kjson::Object &reason : m_stockMeta.reasonRecords)
        reasons.push_back(reason);
    QCoro::Task<bool> showing =
        open(self.data(), m_texts.lang(), item.record, canManage, std::move(reasons));
    const bool changed = co_await std::move(showing);
    if (!changed || !self)
        co_return;
    QCoro::Task<void> reloading = self->details(item.id);
    co_await std::move(reloading);
}

void DadiStockQrScreen::requestPurchase(const DadiStockQrItem &item)
{
    const qint64 id = item.id;
    if (id <= 0)
        return;
    QWidget *screen = kMakeScreen(DadiPurchaseArgs{m_texts.lang(), id});
    if (!screen)
        return;
    // With no navigator to push it on, the new screen has no owner and is deleted here.
    if (KNavigator *navigator = KNavigator::of(this))
        kDetach(navigator->push(dadiThemed(screen)), QStringLiteral("opening a purchase request"));
    else
        delete screen;
}

void DadiStockQrScreen::printCard(const DadiStockQrItem &item)
{
    kDetach(DadiPrint::stockCards(this, item.id, item.stockType, item.name),
            QStringLiteral("printing a stock card"));
}

// Books one movement of the shown item. The quantity is checked before the screen turns busy, then
// the request runs through withStockOperator, which supplies the badge, and an accepted movement
// reloads the item and the recent list.
QCoro::Task<void> DadiStockQrScreen::moveStock(DadiStockQrItem item, QString movementType)
{
    QPointer<DadiStockQrScreen> self(this);
    const std::optional<double> quantity = dadiStockQuantity(m_qty->text());
    if (!quantity) {
        snack(m_texts.qty(), false);
        co_return;
    }
    // The checked number is what gets sent: "2,5" in the field goes out as "2.5" and "3" as "3.0".
    const QString quantityText = dadiStockQuantityText(*quantity);
    std::optional<QString> reason;
    // Only an "out" movement carries a reason: the one chosen, else the first in the stock meta.
    // If the meta lists none, the field is left out.
    if (movementType == QLatin1String("out")) {
        if (m_reasonKey)
            reason = m_reasonKey;
        else if (!m_stockMeta.reasons.isEmpty())
            reason = m_stockMeta.reasons.first().value;
    }
    if (QWidget *focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
    m_busy = true;
    render();
    // The action captures the api pointer and copies of the values, not the screen, so it can
    // finish even if the screen closes meanwhile.
    DadiApi *api = &m_api;
    const QString itemId = item.idText;
    StockOperatorAction action = [api, itemId, movementType, quantityText,
                                  reason](std::optional<QString> badge) {
        return stockQrAdjust(api, itemId, movementType, quantityText, reason, std::move(badge));
    };
    // These flags carry the outcome out of the try block. The reload runs after it, so an error
    // there is not reported as a failed movement.
    bool failed = false;
    bool reload = false;
    try {
        QCoro::Task<std::optional<kjson::Object>> running =
            withStockOperator(self.data(), m_texts, std::move(action));
        const std::optional<kjson::Object> answer = co_await std::move(running);
        // An empty answer means no movement was reported; no message is shown and the busy state
        // simply ends.
        if (self && answer) {
            const DadiStockAdjustAnswer adjusted = DadiStockAdjustAnswer::fromJson(*answer);
            if (!adjusted.ok) {
                const QString &error = adjusted.refusal;
                self->snack(error.isEmpty() ? self->m_texts.loadError() : error, false);
            } else {
                // The plain "recorded" message appears only when the answer names no operator.
                if (adjusted.operatorName.isEmpty())
                    self->snack(self->m_texts.recorded(), true);
                reload = true;
            }
        }
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        self->snack(self->m_texts.loadError(), false);
    // Cleared before the reload, because runItemRequest sets and clears the flag for itself.
    self->m_busy = false;
    self->render();
    if (!reload)
        co_return;
    QCoro::Task<void> refreshing = self->refreshItem(item.id);
    co_await std::move(refreshing);
}

void DadiStockQrScreen::chooseReason(const QString &key)
{
    // The choice is locked while busy, so the reason on screen does not change under a running
    // movement.
    if (m_busy)
        return;
    m_reasonKey = key;
    render();
}

void DadiStockQrScreen::step(bool up)
{
    if (QWidget *focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
    setQuantity(dadiStockStep(m_qty->text(), up));
}

void DadiStockQrScreen::setQuantity(const QString &text)
{
    m_qty->setText(text);
}

void DadiStockQrScreen::snack(const QString &text, bool ok)
{
    // The bar on show is taken down first, so the newest message replaces it.
    KSnackBar::hide(this);
    KSnackBar::show(this, text, ok ? kStockQrOk : kStockQrFail);
}

QString DadiStockQrScreen::editCaption() const
{
    // Empty until the edit meta has loaded, or when it has no such text.
    if (!m_editMeta)
        return {};
    return m_editMeta->texts.value(QStringLiteral("edit"));
}

bool DadiStockQrScreen::canEdit() const
{
    // False until the edit meta is there, which is what makes openRequestedEdit wait for it.
    return m_editMeta && m_editMeta->canEdit;
}

// ---- Registration.

void registerDadiStockQr(KAreaRegistry &registry)
{
    addDadiScreen(registry, QStringLiteral("DadiStockQrScreen"),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) {
                      return new DadiStockQrScreen(api, texts,
                                                   kjson::str(kjson::at(values, "label")),
                                                   kjson::str(kjson::at(values, "code")),
                                                   kjson::str(kjson::at(values, "open")));
                  });
    // The companion dialogs and the picker are registered along with the screen, so one call makes
    // the whole area available.
    registerDadiStockEdit(registry);
    registerDadiStockCreate(registry);
    StockJisPicker::registerIn(registry);
    registerDadiStockReturn(registry);
}
