/*
 * Drives a four-step purchase request (steps 0 to 3) whose values live in one request object,
 * while the widgets are only views of it. Editors write each text change into that object; code
 * that changes a value writes the object first, copies it into the editors, and then lays the
 * current step out anew. Typing and choices also feed background requests for stock, suppliers,
 * work orders and a suggested classification, each with its own lane on the load cycle so that an
 * outdated answer can be dropped. Submitting checks the values again, posts them as a multipart
 * form and then resets the form or reopens it for correction. Everything that resumes after a wait
 * must first check that its ticket or guard still holds.
 */
#include "screens/floor_requests/purchase_form.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "core/multipart_form.h"
#include "core/timers.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/load_cycle.h"
#include "ui/theme/icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace purchase_form {

// The selector names both editor classes, so the one-line editors and the multi-line note share
// this sheet. The %1 takes the font size in pixels, filled in once when the constant is
// initialised.
const QString kEditorSheet =
    QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: white; border: 1px solid " KCSS_BORDER_STRONG "; "
        "border-radius: 10px; padding: 6px 10px; font-size: %1px; }")
        .arg(floor_requests_type::kPurchaseFormEditorSheetCssPx);

QLineEdit *makeEditor(QWidget *parent, const QString &key)
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(key);
    editor->setStyleSheet(kEditorSheet);
    editor->setMinimumHeight(40);
    editor->setClearButtonEnabled(false);
    return editor;
}

} // namespace purchase_form

namespace area::floor_requests {

// The order of the body matters: editors, timers and the action bar must exist before the first
// render, which uses all of them. The page must not be null, since it is dereferenced here, and
// the API object is held by reference, so it must outlive the form.
PurchaseForm::PurchaseForm(DadiApi &api, DadiS texts, std::shared_ptr<const PurchasePage> page,
                           KLoadCycle &cycle, Submitted onSubmitted, QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_page(std::move(page)),
      m_cycle(&cycle), m_onSubmitted(std::move(onSubmitted))
{
    setObjectName(QStringLiteral("purchase-form"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_scroll = kPageScroll(QStringLiteral("purchase-form-scroll"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("purchase-form-content"));
    auto *centre = new QHBoxLayout(m_content);
    // The extra room at the bottom lets the last controls scroll clear of the action bar, which
    // floats over the scroll area instead of taking space in the layout.
    centre->setContentsMargins(PurchaseStyle::kPadding, PurchaseStyle::kPadding,
                               PurchaseStyle::kPadding,
                               PurchaseStyle::kPadding + PurchaseStyle::kBarRoom);
    auto *column = new QWidget(m_content);
    column->setMaximumWidth(PurchaseStyle::kMaxWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    centre->addWidget(column, 1);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);

    // Hidden parent for the editors the current step does not use. It keeps them owned and
    // invisible, with their text intact, between layouts.
    m_shelf = new QWidget(this);
    m_shelf->hide();
    m_picker = new KImagePicker(this);

    m_item = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-item"));
    m_item->addAction(KIcons::named(QStringLiteral("inventory"), PurchaseStyle::kMuted),
                      QLineEdit::LeadingPosition);
    // Two signals with different jobs: textChanged fires for any change, including one made by
    // setText, and keeps the request in step; textEdited fires only for the user's own edits and
    // is what drops the stock link and starts a search.
    connect(m_item, &QLineEdit::textChanged, this, &PurchaseForm::itemChanged);
    connect(m_item, &QLineEdit::textEdited, this, &PurchaseForm::itemEdited);
    m_qtyOther = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-quantity-other"));
    m_qtyOther->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_qtyOther, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.qtyOther = text; });
    m_typeOther = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-type-other"));
    connect(m_typeOther, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.typeOther = text; });
    m_supplier = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-supplier"));
    connect(m_supplier, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.supplier = text; });
    connect(m_supplier, &QLineEdit::textEdited, this, &PurchaseForm::supplierEdited);
    m_link = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-link"));
    m_link->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    connect(m_link, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.link = text; });
    m_price = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-unit-price"));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The price is an input to the suggestion, so a change restarts its wait, just as a change of
    // the item name does.
    connect(m_price, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_request.price = text;
        if (!m_syncing)
            suggestAssetClass();
    });
    m_osCode = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-os-code"));
    connect(m_osCode, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.osCode = text; });
    connect(m_osCode, &QLineEdit::textEdited, this, &PurchaseForm::caseEdited);
    connect(m_osCode, &QLineEdit::returnPressed, this,
            [this] { kDetach(linkOs(), QStringLiteral("linking a work order")); });
    m_locationOther = purchase_form::makeEditor(m_shelf, QStringLiteral("purchase-location-other"));
    m_locationOther->setMaxLength(PurchaseStyle::kLocationMax);
    connect(m_locationOther, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_request.locationOther = text; });
    m_note = new QPlainTextEdit(m_shelf);
    m_note->setObjectName(QStringLiteral("purchase-note"));
    m_note->setStyleSheet(purchase_form::kEditorSheet);
    // Room for three lines of text in the current font plus 24 pixels for padding and border.
    m_note->setFixedHeight(3 * m_note->fontMetrics().lineSpacing() + 24);
    connect(m_note, &QPlainTextEdit::textChanged, this,
            [this] { m_request.note = m_note->toPlainText(); });

    // The reader hands each code to resolveRequester and receives its task, so it can follow the
    // lookup to its end. Like the editors, it is created once and moved between the shelf and the
    // step.
    m_reader = new DadiBadgeReader(
        m_texts, QStringLiteral("purchase-requester"),
        [this](QString code) { return resolveRequester(std::move(code)); }, t("epr_qr_hint"),
        m_shelf);
    m_reader->setObjectName(QStringLiteral("purchase-badge-reader"));

    // Single-shot, and restarted by each trigger, so a burst ends in one request. With edits at 0
    // ms and 200 ms, the timer fires once, at 550 ms.
    m_suggestTimer = KTimers::make(this);
    m_suggestTimer->setSingleShot(true);
    m_suggestTimer->setInterval(kQuietTime);
    connect(m_suggestTimer, &KTimer::timeout, this,
            [this] { kDetach(runSuggest(), QStringLiteral("suggesting a destination")); });
    m_stockTimer = KTimers::make(this);
    m_stockTimer->setSingleShot(true);
    m_stockTimer->setInterval(kQuietTime);
    // The query is read when the timer fires, not when it was started, so it is the latest name.
    connect(m_stockTimer, &KTimer::timeout, this, [this] {
        kDetach(runStockSearch(m_request.item.trimmed()), QStringLiteral("searching stock"));
    });
    m_caseTimer = KTimers::make(this);
    m_caseTimer->setSingleShot(true);
    m_caseTimer->setInterval(kQuietTime);
    connect(m_caseTimer, &KTimer::timeout, this, [this] {
        kDetach(runCaseSearch(m_osCode->text().trimmed()), QStringLiteral("searching work orders"));
    });

    buildActionBar();
    // Fill the request from the page first, then copy it into the editors. The other way round,
    // the editors would receive the values from before the start.
    m_request.start(*m_page);
    syncEditors();
    suggestAssetClass();
    render();
}

PurchaseForm::~PurchaseForm()
{
    // A suggestion, search or lookup still under way finds its lane superseded.
    if (m_cycle) {
        // Dropping the lanes is also what protects the waiting coroutines: they test their ticket
        // before touching a member, and after this the test fails. The cycle is held by a
        // QPointer, so it reads as null if it was destroyed first.
        for (const char *lane : {"purchase-suggest", "purchase-stock", "purchase-supplier",
                                 "purchase-case", "purchase-form"})
            m_cycle->dropSide(QString::fromLatin1(lane));
    }
}

void PurchaseForm::setPage(std::shared_ptr<const PurchasePage> page)
{
    // Only the page is swapped; the request is left alone, so a reload does not lose what the
    // worker has entered. The render is needed because the steps, and whether a badge is required,
    // are read from the page.
    m_page = std::move(page);
    render();
}

bool PurchaseForm::consumption() const
{
    return m_page->consumptionAccount;
}

QString PurchaseForm::t(std::string_view key) const
{
    return m_page->t(key);
}

void PurchaseForm::snack(const QString &text, bool ok)
{
    dadiToast(this, text, ok);
}

void PurchaseForm::setEditor(QLineEdit *editor, const QString &text)
{
    // Setting an equal text would still move the cursor to the end and clear the undo history, so
    // it is skipped.
    if (editor->text() != text)
        editor->setText(text);
}

// Call this after changing the request, never before: the request is the source here. Each setText
// comes back through textChanged and stores the same value again, which is harmless. Links such as
// the supplier id survive, because they are cleared only by the textEdited handlers.
void PurchaseForm::syncEditors()
{
    // Values set by code: the item and the price still trigger the suggestion (their
    // textChanged), but no search starts (only user edits do).
    setEditor(m_item, m_request.item);
    setEditor(m_qtyOther, m_request.qtyOther);
    setEditor(m_typeOther, m_request.typeOther);
    setEditor(m_supplier, m_request.supplier);
    setEditor(m_link, m_request.link);
    setEditor(m_price, m_request.price);
    setEditor(m_osCode, m_request.osCode);
    setEditor(m_locationOther, m_request.locationOther);
    if (m_note->toPlainText() != m_request.note)
        m_note->setPlainText(m_request.note);
}

// ---- Steps

void PurchaseForm::next()
{
    // Only two steps hold the worker back: step 0 needs a badge token on a consumption account,
    // and step 1 needs the required values. Step 2 passes without a check.
    switch (m_request.step) {
    case 0:
        if (consumption() && m_request.scanToken.isEmpty()) {
            snack(t("epr_qr_required"), false);
            return;
        }
        break;
    case 1:
        if (!m_request.requestComplete()) {
            snack(m_texts.fillRequired(), false);
            return;
        }
        break;
    default:
        break;
    }
    // The clamp keeps the step within 0 to 3, so a call on step 3 stays there: 3 + 1 = 4 becomes
    // 3.
    m_request.step = std::clamp(m_request.step + 1, 0, 3);
    render();
}

void PurchaseForm::back()
{
    if (m_busy || m_request.step <= 0)
        return;
    m_request.step -= 1;
    render();
}

void PurchaseForm::goToStep(int step)
{
    if (step < 0 || step >= m_request.step)
        return;
    m_request.step = step;
    render();
}

void PurchaseForm::reset()
{
    // The request goes back to its defaults before the editors are synced from it. The result
    // lists are cleared too, so hits for the previous request are not offered for the next one.
    m_request.reset(*m_page);
    m_stockResults.clear();
    m_supplierResults.clear();
    m_caseResults.clear();
    syncEditors();
    suggestAssetClass();
    render();
}

// ---- Choices

void PurchaseForm::chooseOrigin(const QString &key)
{
    // An empty key means that the choice was cleared. The origin is never left empty but falls
    // back to a default, as the unit and the urgency do.
    m_request.origin = key.isEmpty() ? QStringLiteral("other") : key;
    render();
}

void PurchaseForm::chooseQuantity(const QString &chip)
{
    m_request.qty = chip;
    render();
}

void PurchaseForm::chooseUnit(const QString &key)
{
    m_request.unit = key.isEmpty() ? QStringLiteral("unit") : key;
    render();
}

void PurchaseForm::chooseType(const std::optional<QString> &key)
{
    // Unlike the origin or the unit, the type may be absent: an empty optional is stored as it is.
    m_request.itemType = key;
    render();
}

void PurchaseForm::toggleColor(const QString &key)
{
    // Choosing the selected colour again removes it, so no separate "none" choice is needed.
    if (m_request.color == key)
        m_request.color.reset();
    else
        m_request.color = key;
    render();
}

void PurchaseForm::chooseUrgency(const QString &key)
{
    m_request.urgency = key.isEmpty() ? QStringLiteral("normal") : key;
    m_request.applyDeadlines(*m_page);
    render();
}

void PurchaseForm::chooseDepartment(qint64 id)
{
    // Zero stands for no department; a negative id is stored as 0 too.
    m_request.departmentId = std::max<qint64>(id, 0);
    render();
}

void PurchaseForm::chooseZone(const QString &id)
{
    m_request.zoneId = id;
    render();
}

void PurchaseForm::chooseDestination(const QString &key)
{
    // A locked destination ignores the choice, whichever control made it.
    if (m_request.destinationLocked())
        return;
    m_request.chooseDestination(key);
    render();
}

void PurchaseForm::chooseRecentName(const QString &name)
{
    // Because the name is stored first, itemChanged finds the same non-empty name already in the
    // request and does not render by itself, hence the explicit render below. No stock search
    // starts, as setText does not emit textEdited.
    m_request.item = name;
    syncEditors();
    render();
}

void PurchaseForm::chooseStock(int index)
{
    // The index comes from a row drawn earlier, and the list may have been replaced or emptied
    // since, so it is checked against the current size.
    if (index < 0 || index >= m_stockResults.size())
        return;
    // Stop the waiting timer and drop the lane of a running search. Otherwise a late answer would
    // fill the list again after the choice has been made.
    m_stockTimer->stop();
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-stock"));
    m_request.linkStock(m_stockResults.at(index));
    m_stockResults.clear();
    syncEditors();
    // Needed although syncing may already have triggered it: if the name was the same as before,
    // no textChanged fired. A second call only restarts the timer, so there is still one request.
    suggestAssetClass();
    render();
}

void PurchaseForm::chooseSupplier(int index)
{
    if (index < 0 || index >= m_supplierResults.size())
        return;
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-supplier"));
    const PurchaseSupplierHit hit = m_supplierResults.at(index);
    m_request.supplier = hit.name;
    // The id ties the request to this supplier record and holds only for this exact choice; the
    // next edit by the user sets it back to 0.
    m_request.supplierId = hit.id;
    m_supplierResults.clear();
    syncEditors();
    render();
}

void PurchaseForm::chooseCase(int index)
{
    if (index < 0 || index >= m_caseResults.size())
        return;
    m_caseTimer->stop();
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-case"));
    const PurchaseCaseHit hit = m_caseResults.at(index);
    m_request.ticketId = hit.id;
    m_request.ticketLabel = hit.label;
    // The typed part of the code is replaced by the full code of the chosen work order, which
    // syncEditors then shows.
    m_request.osCode = hit.ticketCode;
    m_caseResults.clear();
    syncEditors();
    suggestAssetClass();
    render();
}

void PurchaseForm::unlinkStock()
{
    // Only the link goes; the item name stays as it is. The suggestion is asked for again because
    // no text changes here to trigger it.
    m_request.stockItemId = 0;
    suggestAssetClass();
    render();
}

void PurchaseForm::unlinkCase()
{
    m_request.ticketId = 0;
    m_request.ticketLabel.clear();
    // The code is cleared along with the link, so the field does not go on showing a work order
    // that is no longer linked.
    m_request.osCode.clear();
    syncEditors();
    suggestAssetClass();
    render();
}

void PurchaseForm::removePhoto()
{
    m_request.photoPath.clear();
    render();
}

// ---- Edits, searches and the suggestion

void PurchaseForm::itemChanged(const QString &text)
{
    // Must be read before the next line overwrites the name. Going from "" to "g" renders, because
    // the recent names have to disappear; going from "g" to "gl" does not, which spares a new
    // layout on each keystroke.
    const bool wasEmpty = m_request.item.isEmpty();
    m_request.item = text;
    if (m_syncing)
        return;
    suggestAssetClass();
    // The recent names show only while the name is empty.
    if (wasEmpty != text.isEmpty())
        render();
}

void PurchaseForm::itemEdited(const QString &text)
{
    // Whatever was searched for before this edit is out of date, whether it is still waiting on
    // the timer or already sent.
    m_stockTimer->stop();
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-stock"));
    const bool linked = m_request.stockItemId != 0;
    // The edited name no longer stands for the linked stock item, so the link is removed at the
    // first keystroke. Choosing a hit again restores it.
    m_request.stockItemId = 0;
    if (linked)
        suggestAssetClass();
    // Counted without surrounding spaces: "a " has one character and clears the hits, while "ab"
    // starts the wait. Until the new answer arrives, the earlier hits stay in the list.
    if (text.trimmed().size() < 2) {
        m_stockResults.clear();
        render();
        return;
    }
    if (linked)
        render();
    m_stockTimer->start();
}

void PurchaseForm::supplierEdited(const QString &text)
{
    // The typed name may differ from the chosen supplier, so the id is dropped and the name alone
    // is kept.
    m_request.supplierId = 0;
    const QString query = text.trimmed();
    if (query.size() < 2) {
        // With too short a query no new search replaces the running one, so its lane is dropped
        // here; otherwise its answer would fill the list cleared below.
        if (m_cycle)
            m_cycle->dropSide(QStringLiteral("purchase-supplier"));
        m_supplierResults.clear();
        render();
        return;
    }
    kDetach(runSupplierSearch(query), QStringLiteral("searching suppliers"));
}

void PurchaseForm::caseEdited(const QString &text)
{
    m_caseTimer->stop();
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-case"));
    // The same threshold as for stock: fewer than two characters after trimming clears the hits
    // and leaves the timer stopped.
    if (text.trimmed().size() < 2) {
        m_caseResults.clear();
        render();
        return;
    }
    m_caseTimer->start();
}

// The single way to ask for a suggestion. It sends nothing itself but restarts the wait, so an
// action that calls it several times, directly and through textChanged, still causes one request.
void PurchaseForm::suggestAssetClass()
{
    m_request.noteSuggestKey();
    m_suggestTimer->stop();
    // A new trigger makes an answer still under way stale.
    if (m_cycle)
        m_cycle->dropSide(QStringLiteral("purchase-suggest"));
    m_suggestTimer->start();
}

QCoro::Task<void> PurchaseForm::runSuggest()
{
    if (!m_cycle)
        co_return;
    // The ticket is taken before the wait and lives in the coroutine's own frame, so it can be
    // tested even when the form is gone.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("purchase-suggest"));
    // Built when the timer fires, so it holds all values as they are now, not as they were at the
    // first trigger.
    const PurchasePairs query = m_request.suggestQuery();
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    // The ticket is tested first, before any member is used. A failed request ends quietly and
    // leaves the request's current choices alone.
    if (!ticket || !answer)
        co_return;
    std::optional<PurchaseClassification> suggestion =
        PurchaseClassification::fromJson(answer.value());
    if (!suggestion)
        co_return;
    m_request.applyClassification(std::move(*suggestion));
    render();
}

// The query is taken by value because the coroutine outlives the caller's expression; a reference
// to the trimmed temporary would dangle after the first suspension.
QCoro::Task<void> PurchaseForm::runStockSearch(QString query)
{
    if (!m_cycle)
        co_return;
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("purchase-stock"));
    const PurchasePairs pairs = {{QStringLiteral("action"), QStringLiteral("epr_stock_search")},
                                 {QStringLiteral("q"), query},
                                 {QStringLiteral("origin"), m_request.origin}};
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), pairs);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    // On failure the earlier hits stay in place, and the worker can go on without a link.
    if (!ticket || !answer)
        co_return;
    m_stockResults = purchaseStockHits(answer.value(), PurchaseStyle::kStockRows);
    render();
}

QCoro::Task<void> PurchaseForm::runSupplierSearch(QString query)
{
    if (!m_cycle)
        co_return;
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("purchase-supplier"));
    const PurchasePairs pairs = {{QStringLiteral("action"), QStringLiteral("epr_supplier_search")},
                                 {QStringLiteral("q"), query}};
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), pairs);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!ticket || !answer)
        co_return;
    m_supplierResults = purchaseSupplierHits(answer.value(), PurchaseStyle::kSupplierRows);
    render();
}

QCoro::Task<void> PurchaseForm::runCaseSearch(QString query)
{
    if (!m_cycle)
        co_return;
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("purchase-case"));
    const PurchasePairs pairs = {{QStringLiteral("action"), QStringLiteral("epr_case_search")},
                                 {QStringLiteral("q"), query}};
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), pairs);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!ticket || !answer)
        co_return;
    // The whole list is replaced, so an answer without hits also removes the old rows at the next
    // layout.
    m_caseResults = purchaseCaseHits(answer.value());
    render();
}

QCoro::Task<void> PurchaseForm::linkOs()
{
    const QString code = m_osCode->text().trimmed();
    // Pressing Enter in an empty field removes the link without asking the server.
    if (code.isEmpty()) {
        m_request.ticketId = 0;
        m_request.ticketLabel.clear();
        render();
        co_return;
    }
    // This lookup has no lane on the load cycle, so a QPointer tells whether the form still exists
    // after the wait.
    QPointer<PurchaseForm> guard(this);
    const PurchasePairs pairs = {{QStringLiteral("op"), QStringLiteral("lookup")},
                                 {QStringLiteral("q"), code}};
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kStationPath), pairs);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!guard || !answer)
        co_return;
    const PurchaseReply body = PurchaseReply::fromJson(answer.value());
    // Both are needed: a reply that is ok but carries no id has nothing to link and is reported as
    // not found, unless the server sent its own message.
    if (body.ok && body.ticketId) {
        m_request.ticketId = *body.ticketId;
        m_request.ticketLabel = code;
        m_caseResults.clear();
        suggestAssetClass();
        render();
        co_return;
    }
    const QString &message = body.message;
    snack(message.isEmpty() ? m_texts.notFound() : message, false);
}

QCoro::Task<void> PurchaseForm::scanOs()
{
    QPointer<PurchaseForm> guard(this);
    const QPointer<QWidget> context(this);
    QCoro::Task<std::optional<QString>> scanning = scanQr(context, m_texts, m_texts.scanOs());
    const std::optional<QString> code = co_await std::move(scanning);
    if (!guard || !code)
        co_return;
    // The scanned code has to reach the editor before the lookup, because linkOs reads the field
    // and not the request.
    m_request.osCode = *code;
    syncEditors();
    QCoro::Task<void> linking = linkOs();
    co_await std::move(linking);
}

QCoro::Task<void> PurchaseForm::resolveRequester(QString code)
{
    // One lookup at a time: a code that arrives while another is being resolved is ignored, not
    // queued.
    if (m_resolving)
        co_return;
    m_resolving = true;
    QPointer<PurchaseForm> guard(this);
    const PurchasePairs pairs = {
        {QStringLiteral("action"), QStringLiteral("epr_resolve_requester_qr")},
        {QStringLiteral("qr_payload"), code}};
    QCoro::Task<DadiFormReply> posting = m_api.postForm(QString::fromLatin1(kPurchasePath), pairs);
    KOutcome<DadiFormReply> reply = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    // Cleared before any of the returns below, so that after a failure the next scan is accepted
    // again.
    m_resolving = false;
    if (!reply) {
        snack(m_texts.loadError(), false);
        co_return;
    }
    const PurchaseReply body = PurchaseReply::fromJson(reply.value().body);
    if (!body.ok) {
        const QString &message = body.message;
        snack(message.isEmpty() ? m_texts.loadError() : message, false);
        co_return;
    }
    // A new scan replaces the token and the requester.
    m_request.scanToken = body.scanToken;
    m_request.requester = body.requester;
    // Move on only when both the token and the requester are present, and only from step 0. A
    // worker who has reached a later step meanwhile is not pulled back to step 1.
    if (!m_request.scanToken.isEmpty() && m_request.requester && m_request.step == 0)
        m_request.step = 1;
    render();
}

QCoro::Task<void> PurchaseForm::pickDate(bool purchase)
{
    QPointer<PurchaseForm> guard(this);
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    // A date that is empty or cannot be read gives an invalid QDate, and the picker then opens on
    // today.
    const QDate shown = QDate::fromString(purchase ? m_request.buyBy : m_request.dueBy,
                                          QStringLiteral("yyyy-MM-dd"));
    options.initial = shown.isValid() ? shown : today;
    // The picker accepts yesterday up to 365 days ahead, counted from the day it is opened.
    options.minimum = today.addDays(-1);
    options.maximum = today.addDays(365);
    options.objectName = QStringLiteral("purchase-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    (purchase ? m_request.buyBy : m_request.dueBy) = purchaseDateText(picked->date);
    render();
}

QCoro::Task<void> PurchaseForm::pickPhoto(bool camera)
{
    QPointer<PurchaseForm> guard(this);
    KImagePickOptions options;
    options.maxWidth = 2000;
    options.quality = 82;
    const KImageSource source = camera ? KImageSource::Camera : KImageSource::Library;
    QCoro::Task<std::optional<QString>> picking = m_picker->pick(this, source, options);
    KOutcome<std::optional<QString>> picked = co_await kAttempt(std::move(picking));
    if (!guard)
        co_return;
    if (!picked) {
        // Only the picker's own error type carries a text for the worker; other failures end
        // without a message.
        if (const KImagePickError *error = picked.failureAs<KImagePickError>())
            snack(error->text(), false);
        co_return;
    }
    // The attempt succeeded but returned no picture, as when the worker cancels. The photo chosen
    // earlier stays.
    if (!picked.value())
        co_return;
    // Only the path is kept, so the file must still be there when the request is submitted.
    m_request.photoPath = *picked.value();
    render();
}

QCoro::Task<void> PurchaseForm::submit()
{
    if (m_busy)
        co_return;
    // Checked again although step 1 did so already: the method is public, and values can change
    // after that step, for instance when the worker goes back.
    if (!m_request.requestComplete()) {
        snack(m_texts.fillRequired(), false);
        co_return;
    }
    // Read once and kept for the whole call. The page can be replaced while the post is under way,
    // and the handling of the reply must match what was sent.
    const bool withToken = consumption();
    if (withToken && m_request.scanToken.isEmpty()) {
        snack(t("epr_qr_required"), false);
        co_return;
    }
    QPointer<PurchaseForm> guard(this);
    // Set before the first suspension, so a second click finds it set and returns. The render
    // disables both buttons.
    m_busy = true;
    render();

    KMultipartForm form;
    for (const auto &[name, value] : m_request.createFields(purchaseNewFormToken(), withToken))
        form.addField(name, value);
    if (!m_request.photoPath.isEmpty())
        form.addFilePath(QStringLiteral("photo"), m_request.photoPath,
                         QFileInfo(m_request.photoPath).fileName(), "image/jpeg");
    QCoro::Task<DadiFormReply> posting =
        m_api.postForm(QString::fromLatin1(kPurchasePath), std::move(form));
    KOutcome<DadiFormReply> reply = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    // Without a usable reply nothing is cleared: step, values and badge token stay, and the worker
    // can send again.
    if (!reply) {
        m_busy = false;
        snack(m_texts.loadError(), false);
        render();
        co_return;
    }
    const PurchaseReply body = PurchaseReply::fromJson(reply.value().body);
    const bool saved = body.ok;
    const QString message = body.message;
    snack(message.isEmpty() ? t(saved ? "epr_saved" : "epr_error_save") : message, saved);
    // The form stays busy through the reset and the reload, so the buttons remain disabled until
    // the screen is up to date. The reload belongs to the screen and may destroy the form, hence
    // the second guard check.
    if (saved) {
        reset();
        if (m_onSubmitted) {
            QCoro::Task<void> reloading = m_onSubmitted();
            co_await std::move(reloading);
            if (!guard)
                co_return;
        }
    } else if (withToken) {
        // After a refusal on a consumption account the token is not used again: the worker returns
        // to step 0 and scans the badge anew, while the other values stay. Without a token the
        // form remains on its step.
        m_request.scanToken.clear();
        m_request.requester.reset();
        m_request.step = 0;
    }
    m_busy = false;
    render();
}

// ---- Layout

void PurchaseForm::shelve(QWidget *editor)
{
    // Changing the parent takes the widget out of its old layout and hides it; one already on the
    // shelf is left untouched.
    if (editor->parentWidget() != m_shelf)
        editor->setParent(m_shelf);
}

void PurchaseForm::render()
{
    // Read before shelving, since moving an editor to another parent takes its focus away.
    QWidget *focused = QApplication::focusWidget();
    // Every widget that must outlive a layout belongs in this list. One left out would be removed
    // together with the old step.
    const QList<QWidget *> editors = {m_item,  m_qtyOther, m_typeOther,     m_supplier, m_link,
                                      m_price, m_osCode,   m_locationOther, m_note,     m_reader};
    for (QWidget *editor : editors)
        shelve(editor);
    // The old step goes from the event loop: a chip may be the sender that asked for this.
    kClearLayout(m_column);
    QWidget *column = m_column->parentWidget();
    auto *page = new QWidget(column);
    page->setObjectName(QStringLiteral("purchase-step-%1").arg(m_request.step));
    auto *lines = new QVBoxLayout(page);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(buildHeader(page));
    lines->addWidget(buildStepper(page));
    // The stock card needs a request that was prefilled and a page that still carries the prefill;
    // the confirm step does not show it.
    if (m_request.prefilled && m_page->prefill && m_request.step < 3)
        lines->addWidget(buildStockCard(page));
    switch (m_request.step) {
    case 0:
        lines->addWidget(buildIdentify(page));
        break;
    case 1:
        lines->addWidget(buildRequest(page));
        break;
    case 2:
        lines->addWidget(buildDetails(page));
        break;
    default:
        lines->addWidget(buildConfirm(page));
        break;
    }
    lines->addStretch(1);
    m_column->addWidget(page);
    page->show();
    // Focus returns only to an editor that the new step has taken in. One still on the shelf is
    // hidden and cannot be typed into.
    if (focused && editors.contains(focused) && focused->parentWidget() != m_shelf)
        focused->setFocus();

    // The action bar: on step 0 of a consumption account only the badge moves on.
    const bool barShown = m_request.step > 0 || !consumption();
    m_bar->setVisible(barShown);
    m_back->setVisible(m_request.step > 0);
    m_back->setEnabled(!m_busy);
    m_back->setText(t("epr_step_back"));
    const bool last = m_request.step == 3;
    m_next->setText(last ? t("epr_submit") : t("epr_step_next"));
    m_next->setIcon(
        m_busy ? QIcon()
               : KIcons::named(last ? QStringLiteral("send") : QStringLiteral("arrow_forward"),
                               Qt::white));
    m_next->setEnabled(!m_busy);
    // Placed after the texts and icons are set, because the height comes from the bar's size hint.
    placeActionBar();
    emit rendered();
}

void PurchaseForm::buildActionBar()
{
    // A direct child of the form that is not added to its layout, so its position has to be set by
    // placeActionBar.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("purchase-action-bar"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PurchaseStyle::kPadding);
    m_back = new QPushButton(KIcons::named(QStringLiteral("arrow_back"), PurchaseStyle::kAccent),
                             QString(), m_bar);
    m_back->setObjectName(QStringLiteral("purchase-back"));
    m_back->setProperty("kind", QStringLiteral("outlined"));
    m_back->setMinimumHeight(44);
    connect(m_back, &QPushButton::clicked, this, &PurchaseForm::back);
    row->addWidget(m_back);
    row->addStretch(1);
    m_next = new QPushButton(m_bar);
    m_next->setObjectName(QStringLiteral("purchase-next"));
    // Reversing the direction puts the icon after the text, so the arrow stands on the right.
    m_next->setLayoutDirection(Qt::RightToLeft);
    m_next->setMinimumHeight(44);
    // One button for two jobs; the step is read at the moment of the click, so the connection
    // never has to change.
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_request.step == 3)
            kDetach(submit(), QStringLiteral("sending a purchase request"));
        else
            next();
    });
    row->addWidget(m_next);
}

void PurchaseForm::placeActionBar()
{
    // A resize can arrive before the bar has been built.
    if (!m_bar)
        return;
    const int gap = PurchaseStyle::kBarGap;
    // As wide as the form less a gap on each side, up to the maximum, and centred. If the gap were
    // 10 and the maximum 700, a form 400 wide would give a bar of 380 at x = 10, and one 1000 wide
    // a bar of 700 at x = 150.
    const int width = std::min(this->width() - 2 * gap, PurchaseStyle::kMaxWidth);
    const int height = m_bar->sizeHint().height();
    m_bar->setGeometry((this->width() - width) / 2, this->height() - gap - height, width, height);
    // Keeps the bar above the scroll area, its sibling, which fills the whole form.
    m_bar->raise();
}

void PurchaseForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeActionBar();
}

} // namespace area::floor_requests
