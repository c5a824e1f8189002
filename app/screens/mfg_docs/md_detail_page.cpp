/*
 * Loads one delivery note or invoice, holds its editable values and posts the user's actions to
 * the server. load fills m_page and the value maps, and render then builds a whole new body from
 * them. Most actions ask for confirmation, assemble a small JSON body and hand it to post, which
 * adds kind and id, reloads on success and shows a toast on failure. Typed texts, dates and the
 * send method are also stored apart from the loaded values, so a reload can lay them back on top.
 * m_changed remembers that a post succeeded and becomes the result on closing.
 */
#include "screens/mfg_docs/md_detail_page.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_blocks.h"
#include "screens/mfg_docs/md_detail_opener.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcMdDetail, "brisel.mfg_docs.detail")

namespace mddetail {

// Rounds halves away from zero, so a product of 832.5 becomes 833 and -832.5 becomes -833. If
// either text cannot be read as an amount, the result is 0.
double itemAmount(const QString &qty, const QString &price)
{
    const std::optional<double> q = kReadAmount(qty, KAmountKind::Quantity);
    const std::optional<double> p = kReadAmount(price, KAmountKind::Yen);
    if (!q || !p)
        return 0;
    const double product = *q * *p;
    // The limit lies just under 2^63, about 9.22e18, so a result that passes still fits a signed
    // 64-bit integer.
    if (!std::isfinite(product) || std::fabs(product) >= 9.0e18)
        return 0;
    return std::round(product) + 0.0; // no negative zero
}

int gridColumns(int available, int cols)
{
    // Below 420 the cells are stacked in a single column. Raising cols to at least 1 also keeps
    // gridCellWidth from dividing by zero.
    return available >= 420 ? std::max(1, cols) : 1;
}

double gridCellWidth(int available, int cols)
{
    const int c = gridColumns(available, cols);
    // Takes the 16-wide gaps between columns off before sharing out the rest: 3 columns in 452
    // leave 420, so each is 140 wide. At 400 there is one column and no gap, so the cell is 400.
    return (available - (c - 1) * 16.0) / c;
}

// Works on single UTF-16 units: "A/12 b" becomes "A-12-b.xlsx", and a character stored as a
// surrogate pair turns into two hyphens. An empty number gives just ".xlsx".
QString excelName(const QString &number)
{
    QString name = number;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                          (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!keep)
            c = u'-';
    }
    return name + QStringLiteral(".xlsx");
}

QString customerLine(const MdDocumentPage &doc, const QString &lang)
{
    const QString &day = doc.closingDay;
    // The month-end value has a text of its own, while any other closing day is put into the "d"
    // placeholder.
    const QString closing =
        day == QStringLiteral("末日")
            ? S::tIn(lang, QStringLiteral("md_closing_end"))
            : S::fIn(lang, QStringLiteral("md_closing"), {{QStringLiteral("d"), day}});
    const QString head = doc.client + QStringLiteral(" — ") + doc.periodMonth;
    if (lang == QLatin1String("jp") || lang == QLatin1String("ja"))
        return head + QStringLiteral("（") + closing + QStringLiteral("）");
    return head + QStringLiteral(" (") + closing + u')';
}

QString sealLabel(const QString &label)
{
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("作成"), QStringLiteral("md_hk_create")},
        {QStringLiteral("セクション1"), QStringLiteral("md_hk_section1")},
        {QStringLiteral("社長確認"), QStringLiteral("md_hk_director")},
        {QStringLiteral("送信"), QStringLiteral("md_hk_send")},
    };
    // Only an exact match is translated. A label outside the table is shown as the server sent it.
    for (const auto &[server, key] : known) {
        if (label == server)
            return S::t(key);
    }
    return label;
}

QString sealAt(const QString &at)
{
    QString shown = at;
    // Replaces the phrases wherever they occur inside the text, so whatever surrounds them is
    // kept, unlike the whole-label match in sealLabel.
    shown.replace(QStringLiteral("あなたの番です"), S::t(QStringLiteral("md_hk_you")));
    shown.replace(QStringLiteral("作成者兼任"), S::t(QStringLiteral("md_hk_self")));
    return shown;
}

QString shownDate(const QString &value)
{
    const QString text = mdkit::date(value, S::lang());
    return text.isEmpty() ? QStringLiteral("—") : text;
}

QString statusText(const QString &kind, const QString &status)
{
    // The key is put together from both parts, for instance "dn" and "canceled" give
    // md_dn_st_canceled, so a new status needs a text under the matching key.
    return S::t(QStringLiteral("md_") + kind + QStringLiteral("_st_") + status);
}

QString clip(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    int keep = limit;
    // The limit counts UTF-16 units. If the cut would fall inside a surrogate pair, the first half
    // goes too: with a limit of 5 and a pair in units five and six, 4 units remain.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

} // namespace mddetail

// Any kind other than "inv" is stored as "dn", so the rest of the class has just two cases to tell
// apart.
MdDetailPage::MdDetailPage(QString kind, qint64 id, bool panel, QWidget *parent)
    : KScreen(parent),
      m_kind(kind == QLatin1String("inv") ? QStringLiteral("inv") : QStringLiteral("dn")), m_id(id),
      m_panel(panel)
{
    setObjectName(QStringLiteral("MdDetailPage"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, mdpal::kSurface);
    setPalette(pal);

    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("md-detail"), options);
    m_bar = frame.bar;
    // A panel beside the list closes (below) instead of going back.
    if (m_panel)
        m_bar->findChild<QToolButton *>(QStringLiteral("md-detail-back"))->hide();
    m_bar->addLeading(new KIconView(
        KIcons::named(isInvoice() ? QStringLiteral("request_quote") : QStringLiteral("description"),
                      mdpal::kInk),
        20, mdpal::kInk));
    m_bar->setTitle(S::t(isInvoice() ? QStringLiteral("md_inv") : QStringLiteral("md_dn")));
    // The address is read from m_page when it is asked for, because no document is loaded yet at
    // this point and a later reload may bring another one.
    m_openWeb = kOpenWebBarAction(m_bar, QStringLiteral("md-detail"),
                                  [this] { return m_page ? m_page->webUrl : QString(); });
    m_openWeb->hide();
    if (m_panel) {
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("md-detail-close"));
        close->setAutoRaise(true);
        close->setIcon(KIcons::named(QStringLiteral("close"), mdpal::kInk));
        close->setIconSize(QSize(22, 22));
        close->setAccessibleName(S::t(QStringLiteral("common_close")));
        // Qt may take a tooltip for rich text, so the translated text is escaped here. The
        // accessible name is plain text and needs no escaping.
        close->setToolTip(S::t(QStringLiteral("common_close")).toHtmlEscaped());
        connect(close, &QToolButton::clicked, this, [this] { closePage(); });
        m_bar->addTrailing(close);
    }
    frame.bodyHost->setObjectName(QStringLiteral("md-detail-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("md-detail-loading"));
    m_scroll = frame.scroll;
    // With no document loaded yet, this first call only brings up the loading view.
    render();
}

MdDetailPage::~MdDetailPage() = default;

bool MdDetailPage::isEditable() const
{
    return m_page && m_page->editable;
}

void MdDetailPage::setText(const QString &name, const QString &text)
{
    // m_texts is what gets shown and sent, while m_typedTexts is the copy that load puts back over
    // the server's values. Both must be written, or the next reload would drop the entry.
    m_texts.insert(name, text);
    m_typedTexts.insert(name, text);
}

void MdDetailPage::setDate(const QString &key, const QString &value)
{
    m_dates.insert(key, value);
    m_typedDates.insert(key, value);
    // Only the label of this one cell is refreshed, without a new render. value() gives null for a
    // key that has no cell in the current body, and then just the maps change.
    if (QWidget *cell = m_dateCells.value(key)) {
        if (auto *shown = cell->findChild<QLabel *>(QStringLiteral("md-date-text"))) {
            const QString text = mdkit::date(value, S::lang());
            shown->setText(text.isEmpty() ? QStringLiteral("—") : text);
        }
    }
}

void MdDetailPage::setSendMethod(const QString &method)
{
    // An empty method falls back to "portal", as it does in load. The typed copy is an optional,
    // so a method the user never touched stays distinct from one that was chosen.
    m_sendMethod = method.isEmpty() ? QStringLiteral("portal") : method;
    m_typedSendMethod = m_sendMethod;
}

// Shared by save and by the transition of an editable invoice. The adjustment fields are trimmed,
// but remarks go out exactly as typed. The "issue_date" key also matters to post, which takes it
// as the sign that typed values were sent along.
kjson::Object MdDetailPage::invoiceHeader() const
{
    kjson::Object header;
    header["issue_date"] = kjson::jstr(m_dates.value(QStringLiteral("issue_date")));
    header["due_date"] = kjson::jstr(m_dates.value(QStringLiteral("due_date")));
    header["send_method"] = kjson::jstr(m_sendMethod);
    header["adjustment_amount"] = kjson::jstr(text(QStringLiteral("adjustment_amount")).trimmed());
    header["adjustment_note"] = kjson::jstr(text(QStringLiteral("adjustment_note")).trimmed());
    header["remarks"] = kjson::jstr(text(QStringLiteral("remarks")));
    return header;
}

bool MdDetailPage::wideWindow() const
{
    // Measures the top-level window and not the page, since inside a side panel the page itself is
    // much narrower.
    return window() && window()->width() >= KTheme::kBreakpointWide;
}

QCoro::Task<void> MdDetailPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["doc"] = kjson::jstr(m_kind);
    query["op"] = "detail";
    query["id"] = kjson::jstr(QString::number(m_id));
    query["reopen_canceled"] = "1";
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::mfg_docs::endpoints::kMfgDocsPage.url(), query);
    const kjson::Object data = co_await std::move(pending);
    // Tested before any member is touched after the wait, so an answer whose ticket is no longer
    // valid changes nothing.
    if (!ticket)
        co_return;
    MdDocumentPage doc = MdDocumentPage::fromJson(data);
    // This refers into doc, so every read through it has to come before doc is moved into m_page
    // below.
    const MdDocumentFields &fields = doc.fields;
    m_texts.insert(QStringLiteral("order_number"), fields.orderNumber);
    m_texts.insert(QStringLiteral("product_number"), fields.productNumber);
    m_texts.insert(QStringLiteral("customer_code"), fields.customerCode);
    m_dates.clear();
    m_dates.insert(QStringLiteral("issue_date"), fields.issueDate);
    m_dates.insert(QStringLiteral("delivery_date"), fields.deliveryDate);
    m_dates.insert(QStringLiteral("due_date"), fields.dueDate);
    m_sendMethod = fields.sendMethod.isEmpty() ? QStringLiteral("portal") : fields.sendMethod;
    m_texts.insert(QStringLiteral("remarks"), doc.remarks);
    m_texts.insert(QStringLiteral("adjustment_note"), doc.totals.adjustmentNote);
    m_texts.insert(QStringLiteral("adjustment_amount"), doc.totals.adjustmentInput);
    // Changes not saved yet stay over the server's values.
    for (auto typed = m_typedTexts.constBegin(); typed != m_typedTexts.constEnd(); ++typed)
        m_texts.insert(typed.key(), typed.value());
    for (auto typed = m_typedDates.constBegin(); typed != m_typedDates.constEnd(); ++typed)
        m_dates.insert(typed.key(), typed.value());
    // Must follow the assignment from the server's fields above, otherwise the loaded method would
    // replace the user's choice.
    if (m_typedSendMethod)
        m_sendMethod = *m_typedSendMethod;
    // The rows are rebuilt from the server's items on every load. For an invoice the list stays
    // empty and m_savedRows is 0.
    m_rows.clear();
    if (!isInvoice()) {
        for (const MdDocumentItem &item : std::as_const(doc.items))
            m_rows.append({item.name, item.pn, item.qty, item.unit, item.price});
    }
    m_savedRows = int(m_rows.size());
    // Preselects the first delivery note that can be added. 0 stands for none, and addDn refuses
    // it.
    m_chosenDn = doc.addableDns.isEmpty() ? 0 : doc.addableDns.first().id;
    m_page = std::move(doc);
    render();
}

void MdDetailPage::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // A panel needs no handler here because mdShowDetail gives the overlay a back guard. For a
    // page the handler is set on first show, and if kSetQueuedBack returned false the next show
    // tries again.
    if (m_panel || m_backHandled)
        return;
    m_backHandled = kSetQueuedBack(this, [this] { closePage(); });
}

void MdDetailPage::closePage()
{
    closeWith(m_changed);
}

void MdDetailPage::closeWith(bool result)
{
    // Mirrors the two ways mdShowDetail opens the page. The value has to be a bool in both,
    // because the opener counts any other type as no change. Without a navigator the page stays
    // open.
    if (m_panel) {
        KOverlayHost::close(this, QVariant(result));
        return;
    }
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}

void MdDetailPage::render()
{
    // These hold widgets of the body about to be replaced, so they are emptied before the build
    // functions create new ones. Otherwise setDate could look up a cell of the old body.
    m_busyButtons.clear();
    m_dateCells.clear();
    m_amountLabels.clear();
    m_subtotalLabel.clear();
    m_openWeb->setVisible(m_page && !m_page->webUrl.isEmpty());
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // Read before the old body is taken out, because the scroll bar loses its position along with
    // it.
    const int scrolled = m_scroll->widget() ? m_scroll->verticalScrollBar()->value() : 0;
    // Made (hidden) where it is shown: under the application's style sheet a widget moved into
    // another parent is styled again with everything it holds, so a body built apart and moved
    // in afterwards is styled once more on the way.
    auto *content = new QWidget(m_scroll->viewport());
    content->setObjectName(QStringLiteral("md-detail-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(18, 16, 18, 40);
    column->setSpacing(0);
    if (isInvoice())
        buildInvoiceBody(content, *m_page);
    else
        buildNoteBody(content, *m_page);
    column->addStretch(1);
    // setWidget would delete the previous body at once. Taking it out first passes ownership here,
    // and deleteLater keeps it alive until the event loop runs, so a handler still active in one
    // of its widgets can finish.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    m_body->setCurrentWidget(m_scroll);
    if (scrolled > 0) {
        // The scroll bar clamps a value to its range, so the new content needs its size before the
        // old position is set. Without this the view could jump back towards the top.
        content->adjustSize();
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
}

MdButton *MdDetailPage::busyButton(MdButton *button)
{
    // A button built while a post is running starts out busy, and registering it lets setBusy
    // release it later.
    button->setBusy(m_busy);
    m_busyButtons.append(button);
    return button;
}

void MdDetailPage::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<MdButton> &button : std::as_const(m_busyButtons)) {
        // The pointer turns null when its button is destroyed with an old body.
        if (button)
            button->setBusy(busy);
    }
}

void MdDetailPage::runTask(QCoro::Task<void> task, const char *what)
{
    kDetach(std::move(task), QString::fromLatin1(what));
}

// Sends one action for the document and then reloads it. It is the common end of every action
// here, and the page may be destroyed during either wait, so the guard is tested before members
// are used again.
QCoro::Task<void> MdDetailPage::post(kjson::Object body)
{
    // A second action started while one is running is dropped without a message, even if the user
    // has just confirmed it.
    if (m_busy)
        co_return;
    QPointer<MdDetailPage> guard(this);
    setBusy(true);
    kjson::Object request;
    request["doc"] = kjson::jstr(m_kind);
    request["id"] = m_id;
    // Copied after "doc" and "id", so an entry of the same name in the body would win.
    for (const auto &entry : body)
        request[entry.key()] = entry.value();
    const bool deleting = kjson::str(body, "action") == QLatin1String("delete_invoice");
    // The key is present in every save and in the transition of an editable invoice, the posts
    // that carry the header values.
    const bool savesDetails = body.contains("issue_date");
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::mfg_docs::endpoints::kMfgDocsPage.url(), kjson::Value(std::move(request)));
        const kjson::Object answer = co_await std::move(posting);
        if (!guard)
            co_return;
        // Set as soon as the server has accepted the action and before the reload, so the opener
        // is told of the change however the reload ends.
        m_changed = true;
        mdkit::toast(this, mdkit::flash(kjson::str(answer, "message")));
        // The document no longer exists, so nothing is reloaded, and the buttons stay busy while
        // the page closes.
        if (deleting) {
            closeWith(true);
            co_return;
        }
        const qint64 next = kjson::integer(answer, "open");
        // Typed values are dropped once they have been sent, or when the answer leads to another
        // document. With m_id 12, an "open" of 15 clears them and moves the page to 15, while 0 or
        // 12 leaves them over the reloaded values. This has to come before the reload, which would
        // apply them again.
        if (savesDetails || (next > 0 && next != m_id)) {
            m_typedTexts.clear();
            m_typedDates.clear();
            m_typedSendMethod.reset();
        }
        if (next > 0 && next != m_id)
            m_id = next;
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        // When the post itself fails, typed values and m_changed stay as they were, so the user
        // can correct the input and try again.
        mdkit::toast(this, mdkit::flash(kFailureText(error)), true);
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcMdDetail) << "[mfg_docs] action failed:" << error.what();
        mdkit::toast(this, S::t(QStringLiteral("common_error")), true);
    }
    // Reached after a reload as well as after either kind of failure, so the buttons become usable
    // again.
    setBusy(false);
}

QCoro::Task<void> MdDetailPage::save()
{
    kjson::Object body;
    body["action"] = "save_detail";
    if (isInvoice()) {
        // An invoice sends only its header fields. A note sends its fields together with its
        // complete list of rows.
        for (const auto &entry : invoiceHeader())
            body[entry.key()] = entry.value();
    } else {
        for (const char *name : {"order_number", "product_number", "customer_code"})
            body[name] = kjson::jstr(text(QString::fromLatin1(name)).trimmed());
        body["issue_date"] = kjson::jstr(date(QStringLiteral("issue_date")));
        body["delivery_date"] = kjson::jstr(date(QStringLiteral("delivery_date")));
        body["remarks"] = kjson::jstr(text(QStringLiteral("remarks")));
        kjson::Array items;
        for (const MdItemRow &row : std::as_const(m_rows)) {
            kjson::Object item;
            item["name"] = kjson::jstr(row.name);
            item["pn"] = kjson::jstr(row.pn);
            // Quantity and price go out as trimmed text and are not parsed here, so an unreadable
            // amount is left for the server to judge.
            item["qty"] = kjson::jstr(row.qty.trimmed());
            item["unit"] = kjson::jstr(row.unit);
            item["price"] = kjson::jstr(row.price.trimmed());
            items.push_back(std::move(item));
        }
        body["items"] = std::move(items);
    }
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

// The action is taken by value and so lives in the coroutine's frame. A reference into m_page
// could dangle when a reload replaces the document during a dialog.
QCoro::Task<void> MdDetailPage::transition(MdDocumentAction action)
{
    QPointer<MdDetailPage> guard(this);
    const QString to = action.to;
    kjson::Object body;
    body["action"] = "transition";
    body["to"] = kjson::jstr(to);
    if (action.needsReason) {
        QCoro::Task<std::optional<QString>> asking = mdblocks::askReturnReason(this);
        const std::optional<QString> reason = co_await std::move(asking);
        // A dismissed dialog gives no reason and ends the transition with nothing sent.
        if (!guard || !reason)
            co_return;
        body["reason"] = kjson::jstr(*reason);
    } else {
        QString question;
        if (!isInvoice() && to == QLatin1String("canceled"))
            question = S::t(QStringLiteral("md_dn_cancel_confirm"));
        else if (!isInvoice() && to == QLatin1String("deleted"))
            question = S::t(QStringLiteral("md_dn_delete_confirm"));
        else if (isInvoice() &&
                 (to == QLatin1String("canceled") || to == QLatin1String("returned")))
            question = S::t(QStringLiteral("md_confirm_generic"));
        // An empty question means the step is posted without asking, as for a note moving to
        // "published". A "returned" invoice is asked about too, but without the danger style.
        if (!question.isEmpty()) {
            const bool danger = to == QLatin1String("canceled") || to == QLatin1String("deleted");
            QCoro::Task<bool> asking = mdkit::confirm(this, question, danger);
            const bool yes = co_await std::move(asking);
            if (!guard || !yes)
                co_return;
        }
    }
    // Sends the header along, so edits not saved yet reach the server together with the new
    // status.
    if (isInvoice() && isEditable()) {
        for (const auto &entry : invoiceHeader())
            body[entry.key()] = entry.value();
    }
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::restore(MdDocumentStep restoreTo)
{
    QPointer<MdDetailPage> guard(this);
    const QString to = restoreTo.to;
    QString question;
    if (isInvoice()) {
        question = S::f(QStringLiteral("md_restore_confirm_inv"),
                        {{QStringLiteral("to"), S::t(QStringLiteral("md_inv_st_") + to)}});
        // Going back to "sent", or to "published" for a note, adds a further sentence to the
        // question. The target state serves the question alone, as the body names only the action.
        if (to == QLatin1String("sent"))
            question += S::t(QStringLiteral("md_restore_confirm_inv_sent"));
    } else {
        const QString from = m_page ? m_page->status : QString();
        question = S::f(QStringLiteral("md_restore_confirm_dn"),
                        {{QStringLiteral("from"), S::t(QStringLiteral("md_dn_st_") + from)},
                         {QStringLiteral("to"), S::t(QStringLiteral("md_dn_st_") + to)}});
        if (to == QLatin1String("published"))
            question += S::t(QStringLiteral("md_restore_confirm_dn_pub"));
    }
    QCoro::Task<bool> asking = mdkit::confirm(this, question);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "restore";
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::reopen()
{
    QPointer<MdDetailPage> guard(this);
    const QString status = m_page ? m_page->status : QString();
    // The status is the end of the text key, so "canceled" asks with md_reopen_confirm_canceled.
    QCoro::Task<bool> asking =
        mdkit::confirm(this, S::t(QStringLiteral("md_reopen_confirm_") + status));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "reopen_edit";
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::addDn()
{
    if (m_chosenDn <= 0)
        co_return;
    QPointer<MdDetailPage> guard(this);
    // Copied before the dialog because a load during the wait resets m_chosenDn to the first note
    // in the list, and the user confirmed this one.
    const qint64 chosen = m_chosenDn;
    QCoro::Task<bool> asking = mdkit::confirm(this, S::t(QStringLiteral("md_add_dn_confirm")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "add_dn";
    body["dn_id"] = chosen;
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::regenerate()
{
    QPointer<MdDetailPage> guard(this);
    QCoro::Task<bool> asking = mdkit::confirm(this, S::t(QStringLiteral("md_regen_confirm")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "regenerate";
    // If the answer names another id under "open", post switches the page to that document.
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::deleteInvoice()
{
    QPointer<MdDetailPage> guard(this);
    QCoro::Task<bool> asking =
        mdkit::confirm(this, S::t(QStringLiteral("md_delete_confirm")), true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    // post compares this exact string to close the page instead of reloading it, so both places
    // must change together.
    body["action"] = "delete_invoice";
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::unlinkDn(qint64 dnId)
{
    QPointer<MdDetailPage> guard(this);
    QCoro::Task<bool> asking =
        mdkit::confirm(this, S::t(QStringLiteral("md_unlink_confirm")), true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    // Carries no header values, so unsaved edits to the invoice stay in place through the reload
    // unless the answer opens another document.
    kjson::Object body;
    body["action"] = "unlink_dn";
    body["dn_id"] = dnId;
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MdDetailPage::openDn(qint64 dnId)
{
    // The note's own changes do not touch this invoice: its result is not used.
    QCoro::Task<bool> showing = mdShowDetail(this, QStringLiteral("dn"), dnId, wideWindow());
    const bool changed = co_await std::move(showing);
    Q_UNUSED(changed);
}

QCoro::Task<void> MdDetailPage::pickDate(QString key)
{
    QPointer<MdDetailPage> guard(this);
    KDatePickerOptions options;
    options.initial = QDate::fromString(date(key).left(10), Qt::ISODate);
    // Only text that starts with a full ISO date preselects a day: "2024-05-31 00:00" opens on 31
    // May 2024, while an empty or shorter value opens with no date.
    if (date(key).size() < 10 ||
        !QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}")).match(date(key)).hasMatch())
        options.initial = QDate();
    options.minimum = QDate(2018, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("md-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    // Counts as a typed value: the cell shows it at once, but the server gets it only with the
    // next save or an editable invoice's transition.
    setDate(key, picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}
