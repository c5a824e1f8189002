/*
 * Lists quotes with counters and filters and runs their actions: viewing, editing, approving,
 * preparing a contract and opening its signature page. refresh() fetches the screen's texts until
 * it has them, and the list each time, into m_meta and m_page; render() then rebuilds all widgets
 * from the members. Saving, approving and preparing go through act(), which posts the quote's
 * stamp with the action's own fields and refreshes the list afterwards. m_loadSequence makes older
 * list answers lose to newer ones, while m_busy admits one act() or freshQuote() at a time. The
 * approval dialog at the end only collects a choice and hands it back to approve().
 */
#include "screens/office_workflows/dadi_contracts_screen.h"
#include "core/json_read.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/office_workflows/model/office_workflows_args.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace dadi_contracts {

// One address for everything: the "action" field tells texts, a single quote and the changes
// apart, and a GET without it returns the list.
const QString kEndpoint = QStringLiteral("dadi_contracts");

// The title for the time before the server's texts have arrived; render() also uses it when
// page_title is empty.
QString builtInTitle()
{
    return workflow::wt(QStringLiteral("Contratos"), QStringLiteral("契約"),
                        QStringLiteral("Contracts"), QStringLiteral("Kontrata"));
}

/// The quote's detail: the title line, then in a scroll the client, description, items, the
/// total (when shown) and the terms, and at the bottom print and close.
class DetailDialog final : public QWidget {
public:
    // Also passed to the overlay in detail(), so the width asked for in sizeHint() and the width
    // allowed there stay equal.
    static constexpr int kMaxWidth = 850;
    static constexpr int kMaxHeight = 800;

    // Fills the dialog once from the given quote. showTotal is fixed at this moment; switching the
    // amounts on the screen later does not change an open dialog.
    DetailDialog(const DadiContractQuote &quote, const DadiContractsMeta &meta, bool showTotal)
    {
        setObjectName(QStringLiteral("dadi-contracts-detail"));
        // Borrows meta by reference, so it may be used only while the constructor runs. The click
        // handlers below capture copies or this instead.
        const auto c = [&meta](const char *key) { return meta.text(QLatin1String(key)); };
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 16);
        column->setSpacing(KTheme::kSpaceM);
        KKitLabel *title =
            kKitText(quote.titleLine(), office_workflows_type::kDetailDialogTitleBoldPx,
                     QFont::Bold, KRole::kText);
        title->setObjectName(QStringLiteral("dadi-contracts-detail-title"));
        column->addWidget(title);
        auto *scroll = new QScrollArea;
        // Makes the content follow the width of the scroll area, which fits the horizontal bar
        // being switched off: only the height scrolls.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Clears the background of the area and of the content inside its viewport, so the
        // dialog's own surface shows through.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                             "{ background: transparent; }"));
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(KTheme::kSpaceS);
        inner->addWidget(kKitText(quote.companyName, office_workflows_type::kDetailDialogDemiBoldPx,
                                  QFont::DemiBold, KRole::kText));
        inner->addWidget(kKitText(quote.description, office_workflows_type::kDetailDialogNormalPx,
                                  QFont::Normal, KRole::kTextMuted));
        for (const DadiContractItem &item : quote.items) {
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("dadi-contracts-detail-item"));
            auto *rowColumn = new QVBoxLayout(row);
            rowColumn->setContentsMargins(0, 4, 0, 4);
            rowColumn->setSpacing(2);
            rowColumn->addWidget(kKitText(item.label, office_workflows_type::kDetailDialogNormalPx2,
                                          QFont::Normal, KRole::kText));
            rowColumn->addWidget(kKitText(item.qty + QStringLiteral(" × ") + item.unitPrice,
                                          office_workflows_type::kDetailDialogNormalPx3,
                                          QFont::Normal, KRole::kTextMuted));
            inner->addWidget(row);
        }
        // With amounts hidden the total is left out altogether, not masked as it is on the card.
        if (showTotal) {
            KKitLabel *total = kKitText(c("total") + QStringLiteral(": ") + quote.grossTotal,
                                        office_workflows_type::kDetailDialogTotalBoldPx,
                                        QFont::Bold, KRole::kText);
            total->setObjectName(QStringLiteral("dadi-contracts-detail-total"));
            inner->addWidget(total);
        }
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        inner->addWidget(divider);
        inner->addWidget(kKitText(quote.contractTerms, office_workflows_type::kDetailDialogNormalPx,
                                  QFont::Normal, KRole::kText));
        // Takes up spare height, so that short content stays at the top instead of being spread
        // out.
        inner->addStretch(1);
        scroll->setWidget(content);
        // Kept for sizeHint(), which measures the content itself, since the scroll area around it
        // does not report its full height.
        m_content = content;
        column->addWidget(scroll, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *print = new QPushButton(KIcons::named(QStringLiteral("print")), c("preview"));
        print->setObjectName(QStringLiteral("dadi-contracts-detail-print"));
        print->setProperty("kind", QStringLiteral("outlined"));
        // Copied out of the quote, because the reference is valid only during construction while
        // the button can be clicked much later.
        const DadiPairs params{{QStringLiteral("id"), quote.idText}};
        const QString code = quote.code;
        connect(print, &QPushButton::clicked, this, [this, params, code] {
            // The coroutine receives its data as parameters, which are copied into its frame.
            // Captures would live in this temporary lambda and be gone after the first suspension.
            // The QPointer lets it notice a closed dialog.
            kDetach(
                [](QPointer<QWidget> self, DadiPairs pairs, QString title) -> QCoro::Task<void> {
                    if (!self)
                        co_return;
                    QCoro::Task<bool> printing =
                        DadiPrint::dialog(self, QStringLiteral("dx_quote"), pairs, title);
                    [[maybe_unused]] const bool printed = co_await std::move(printing);
                }(this, params, code),
                QStringLiteral("printing a quote"));
        });
        buttons->addWidget(print);
        auto *close = new QPushButton(c("close"));
        close->setObjectName(QStringLiteral("dadi-contracts-detail-close"));
        close->setProperty("kind", QStringLiteral("text"));
        // Closes without a value; detail() ignores the result in any case.
        connect(close, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        buttons->addWidget(close);
        column->addLayout(buttons);
    }

    /// As wide as it may be; as high as the content, up to the limit.
    [[nodiscard]] QSize sizeHint() const override
    {
        // The height is the content's plus 150, capped at kMaxHeight: content of 400 gives 550,
        // content of 700 would give 850 and becomes 800. Longer content scrolls.
        const int inner = m_content ? m_content->sizeHint().height() : 0;
        return {kMaxWidth, std::min(kMaxHeight, inner + 150)};
    }

private:
    // Not owned here: the scroll area deletes it. Null until the constructor has built the
    // content, which sizeHint() allows for.
    QWidget *m_content = nullptr;
};

} // namespace dadi_contracts

namespace ddc = dadi_contracts;

// ---- DadiContractsScreen

DadiContractsScreen::DadiContractsScreen(std::optional<qint64> quoteId, QWidget *parent)
    : KScreen(parent), m_quoteId(quoteId && *quoteId >= 1 ? quoteId : std::nullopt)
{
    // The initializer above has already dropped an id below 1: 0 or -3 becomes an empty m_quoteId,
    // and the screen opens as a plain list.
    setObjectName(QStringLiteral("DadiContractsScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dadi-contracts"));
    // m_meta holds no server texts yet, so the title has to come from the built-in ones.
    m_frame.bar->setTitle(ddc::builtInTitle());
    m_frame.showLoading();
}

// Reads the server's texts from m_meta, so captions change only when a render() follows a newly
// stored m_meta.
QString DadiContractsScreen::c(const char *key) const
{
    return m_meta.text(QLatin1String(key));
}

// The switch for all amounts wins over the single ones: while m_showValues is on, removing an id
// from m_revealed hides nothing.
bool DadiContractsScreen::amountShown(qint64 id) const
{
    return m_showValues || m_revealed.contains(id);
}

// The ticket is not used, because act() calls refresh() directly as well; the sequence number
// inside refresh() covers both ways in.
QCoro::Task<void> DadiContractsScreen::load(KLoadTicket)
{
    QCoro::Task<void> refreshing = refresh();
    co_await std::move(refreshing);
}

// Fetches first and stores last: nothing on the screen changes until both answers are in and this
// call is still the newest. Request failures end up in m_error and do not reach the caller.
QCoro::Task<void> DadiContractsScreen::refresh()
{
    // Only the newest load applies its answers: a slower, older one never replaces them.
    const quint64 sequence = ++m_loadSequence;
    QPointer<DadiContractsScreen> guard(this);
    // The guard has to be tested first, since m_loadSequence belongs to the screen. If loads 4 and
    // 5 are both under way, the member holds 5, so load 4 gives up whenever its answer comes.
    const auto current = [&] { return guard && sequence == m_loadSequence; };
    std::optional<kjson::Object> meta;
    std::optional<kjson::Object> page;
    QString failure;
    try {
        // Asked for only until the texts have been stored once; later refreshes cost a single
        // request.
        if (!m_meta.received) {
            kjson::Object query;
            query["action"] = "meta";
            QCoro::Task<kjson::Object> asking = DadiNextApi::get(ddc::kEndpoint, query);
            meta = co_await std::move(asking);
        }
        // The filters below are members, so the screen must still exist after the first wait. A
        // superseded load also saves its list request here.
        if (!current())
            co_return;
        kjson::Object query;
        query["state"] = kjson::jstr(m_stateFilter);
        query["department"] = kjson::jstr(m_departmentFilter);
        query["q"] = kjson::jstr(m_query);
        QCoro::Task<kjson::Object> listing = DadiNextApi::get(ddc::kEndpoint, query);
        page = co_await std::move(listing);
    } catch (...) {
        // Covers both requests. If the texts fail, the list is not requested and page stays empty,
        // which counts as a failed load below.
        failure = workflowLoadFailureText(std::current_exception());
    }
    // Placed after the catch on purpose: an outdated load must not show its failure over a newer
    // result either.
    if (!current())
        co_return;
    m_loading = false;
    // The quotes of the last good load stay in m_page and remain visible under the error. Texts
    // that did arrive are not stored, so the next refresh asks for them again.
    if (!page) {
        m_error = failure;
        render();
        co_return;
    }
    // Stored before render(), which takes every caption from it. Empty when the texts were already
    // there, and then the old ones stay.
    if (meta)
        m_meta = DadiContractsMeta::fromJson(*meta);
    m_page = DadiContractsPage::fromJson(*page);
    m_error.clear();
    render();
    // Opens the quote the screen was called with, once, after the first successful load. The flag
    // is set before the request starts, so a refresh caused by a filter or an action does not open
    // it again.
    if (m_quoteId && !m_openedInitial) {
        m_openedInitial = true;
        // Detached, so that refresh() ends without waiting for the dialog; act() and load() await
        // it. Screen and id are parameters, not captures, because the lambda object is gone once
        // the coroutine has suspended.
        kDetach(
            [](QPointer<DadiContractsScreen> self, qint64 id) -> QCoro::Task<void> {
                kjson::Object query;
                query["action"] = "quote";
                query["id"] = id;
                try {
                    QCoro::Task<kjson::Object> asking = DadiNextApi::get(ddc::kEndpoint, query);
                    const kjson::Object answer = co_await std::move(asking);
                    if (!self)
                        co_return;
                    // Detached a second time, which keeps errors raised by the dialog out of the
                    // catch below: that one is for the request.
                    kDetach(self->detail(dadiContractQuoteOf(answer)),
                            QStringLiteral("opening a quote"));
                } catch (...) {
                    // Uses the page's error card instead of a popup. The list stays beneath it,
                    // and the next successful refresh clears the message.
                    if (self) {
                        self->m_error = workflowLoadFailureText(std::current_exception());
                        self->render();
                    }
                }
            }(this, *m_quoteId),
            QStringLiteral("opening a quote"));
    }
}

// render() comes first so that the chosen chip is marked at once; the old quotes stay visible
// until the reload answers.
void DadiContractsScreen::setStateFilter(const QString &state)
{
    m_stateFilter = state;
    render();
    reload();
}

// An empty text stands for no department filter, and refresh() sends it as it is.
void DadiContractsScreen::setDx(bool dx)
{
    m_departmentFilter = dx ? QStringLiteral("dx") : QString();
    render();
    reload();
}

// Needs no render() of its own, since the field already shows the text; m_query restores it when
// the card is rebuilt.
void DadiContractsScreen::search(const QString &query)
{
    m_query = query;
    reload();
}

// The amounts are already in m_page, so showing or hiding them needs no request.
void DadiContractsScreen::toggleValues()
{
    m_showValues = !m_showValues;
    render();
}

// remove() reports whether the id was present, so one call both tests and hides; only an absent id
// is inserted. The set is kept by id and refresh() does not touch it, so a revealed amount stays
// revealed after a reload.
void DadiContractsScreen::toggleReveal(qint64 id)
{
    if (!m_revealed.remove(id))
        m_revealed.insert(id);
    render();
}

// Takes the quote by value: the coroutine outlives the click, and the row in m_page may be
// replaced while it waits.
QCoro::Task<void> DadiContractsScreen::detail(DadiContractQuote quote)
{
    QPointer<DadiContractsScreen> guard(this);
    // A quote without its items is fetched in full first. One that has them opens straight away,
    // even while an action is running.
    if (!quote.hasItems) {
        QCoro::Task<std::optional<DadiContractQuote>> fetching = freshQuote(quote);
        std::optional<DadiContractQuote> fresh = co_await std::move(fetching);
        // An empty result needs no message here: freshQuote() has already reported a failed
        // request.
        if (!guard || !fresh)
            co_return;
        quote = std::move(*fresh);
    }
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    // The visibility of the amount is read now, after the possible fetch, so a switch made during
    // the wait still counts.
    auto *dialog = new ddc::DetailDialog(quote, m_meta, amountShown(quote.id));
    KOverlayOptions options;
    options.maxWidth = ddc::DetailDialog::kMaxWidth;
    options.objectName = QStringLiteral("dadi-contracts-detail-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    [[maybe_unused]] const std::optional<QVariant> result = co_await std::move(shown);
}

// Returns nothing in three cases: another action is running, the request failed, or the screen is
// gone. Callers treat them alike and stop.
QCoro::Task<std::optional<DadiContractQuote>>
DadiContractsScreen::freshQuote(DadiContractQuote quote)
{
    if (m_busy)
        co_return std::nullopt;
    QPointer<DadiContractsScreen> guard(this);
    // Set before render(), which then builds the guarded buttons disabled; the matching reset and
    // render() below enable them again.
    m_busy = true;
    render();
    std::optional<DadiContractQuote> out;
    kjson::Object query;
    query["action"] = "quote";
    query["id"] = quote.id;
    try {
        QCoro::Task<kjson::Object> asking = DadiNextApi::get(ddc::kEndpoint, query);
        const kjson::Object answer = co_await std::move(asking);
        out = dadiContractQuoteOf(answer);
    } catch (...) {
        // Only the message depends on the screen. The failure itself shows in out staying empty,
        // so the code below still releases m_busy.
        if (guard)
            workflowError(this, std::current_exception());
    }
    if (!guard)
        co_return std::nullopt;
    m_busy = false;
    render();
    co_return out;
}

// The common path of save, approve and prepare_contract. It returns true only if the server
// accepted the action and the screen still exists after the refresh; busy, refused and failed all
// give false.
QCoro::Task<bool> DadiContractsScreen::act(QString action, DadiContractQuote quote,
                                           kjson::Object extra)
{
    if (m_busy)
        co_return false;
    QPointer<DadiContractsScreen> guard(this);
    m_busy = true;
    render();
    bool ok = false;
    try {
        kjson::Object body;
        body["action"] = kjson::jstr(action);
        // The stamp travels with every action, and extra follows it. Where both hold the same key,
        // the later value from extra replaces the earlier one.
        for (const auto &entry : quote.stamp())
            body[entry.key()] = entry.value();
        for (const auto &entry : extra)
            body[entry.key()] = entry.value();
        QCoro::Task<kjson::Object> posting = DadiNextApi::post(ddc::kEndpoint, body);
        const kjson::Object answer = co_await std::move(posting);
        if (!guard)
            co_return false;
        const std::optional<QString> refusal = DadiContractsAction::fromJson(answer).refusal;
        const bool refused = refusal.has_value();
        // A refused action shows only its error, after the reload: never the follow-up of one
        // that went through.
        if (!refused) {
            // A save only needs a short notice. The other two actions lead to the contract, so its
            // signature page is opened and awaited, with m_busy still set and the guarded buttons
            // still off.
            if (action == u"save") {
                KSnackBar::show(this, c("save"), KSnackTone::Neutral);
            } else {
                QCoro::Task<void> signing = openSignature(quote.id);
                co_await std::move(signing);
                if (!guard)
                    co_return false;
            }
        }
        // Runs after a refusal too, so that the cards match the server's state before the error
        // appears.
        QCoro::Task<void> reloading = refresh();
        co_await std::move(reloading);
        if (!guard)
            co_return false;
        if (refused)
            workflowError(this, *refusal);
        // Depends on the refusal alone. A reload that fails shows its own error card but does not
        // turn a completed action into a failed one.
        ok = !refused;
    } catch (...) {
        // A failed post lands here and skips the reload, leaving the list as it was.
        if (guard)
            workflowError(this, std::current_exception());
    }
    if (!guard)
        co_return false;
    // Reached on success, refusal and failure alike. The early returns above happen only when the
    // screen, and the flag with it, no longer exists.
    m_busy = false;
    render();
    co_return ok;
}

// Asks for the choice first and posts only afterwards, so cancelling leaves the quote untouched
// and never sets m_busy.
QCoro::Task<void> DadiContractsScreen::approve(DadiContractQuote quote)
{
    QPointer<DadiContractsScreen> guard(this);
    QCoro::Task<std::optional<kjson::Object>> asking =
        DadiApproveDialog::open(this, m_meta.copy, quote.commercialOptions);
    std::optional<kjson::Object> choice = co_await std::move(asking);
    if (!guard || !choice)
        co_return;
    // The dialog's object becomes the extra fields of the request, so option_index is sent next to
    // the stamp.
    QCoro::Task<bool> acting = act(QStringLiteral("approve"), quote, *choice);
    [[maybe_unused]] const bool done = co_await std::move(acting);
}

// Needs nothing but a yes from the user, so act() is called without extra fields. When it is
// accepted, act() goes on to the signature page.
QCoro::Task<void> DadiContractsScreen::prepare(DadiContractQuote quote)
{
    QPointer<DadiContractsScreen> guard(this);
    QCoro::Task<bool> asking =
        workflowConfirm(this, c("prepare_sign"), c("sign_hint"), c("sign_title"));
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    QCoro::Task<bool> acting = act(QStringLiteral("prepare_contract"), quote);
    [[maybe_unused]] const bool done = co_await std::move(acting);
}

// Fetches the quote even if the row already has its items, unlike detail(): the form must start
// from the current record, and the save must carry the current stamp.
QCoro::Task<void> DadiContractsScreen::edit(DadiContractQuote quote)
{
    QPointer<DadiContractsScreen> guard(this);
    QCoro::Task<std::optional<DadiContractQuote>> fetching = freshQuote(quote);
    std::optional<DadiContractQuote> fresh = co_await std::move(fetching);
    if (!guard || !fresh)
        co_return;
    // The edit button was drawn from the list's answer, which may be older. The fresh copy decides
    // whether editing is still allowed.
    if (!fresh->canEdit) {
        workflowError(this, c("readonly"));
        co_return;
    }
    // A copy for the closure below, which the dialog can call while a refresh replaces m_meta.
    const QHash<QString, QString> copy = m_meta.copy;
    NativeRecordDialog::Setup setup;
    setup.title = c("edit_title");
    setup.fields = m_meta.schema;
    setup.values = fresh->record;
    // Adds the item editor beneath the schema's fields. The dialog passes in the record, and the
    // editor reports changes through change() as a whole new record.
    setup.extra = [copy](const kjson::Object &record, std::function<void(kjson::Object)> change) {
        return new NativeQuoteItems(dadiContractItemRecords(record), copy,
                                    [record, change](QList<kjson::Object> items) {
                                        // Starts from the full record and replaces only "items",
                                        // so the other fields are carried along in what change()
                                        // receives.
                                        kjson::Object next = record;
                                        kjson::Array list;
                                        for (kjson::Object &item : items)
                                            list.emplace_back(std::move(item));
                                        next["items"] = std::move(list);
                                        change(std::move(next));
                                    });
    };
    // The stamp posted on saving comes from this fresh copy, not from the row that was clicked.
    const DadiContractQuote stamped = *fresh;
    // Hands act()'s result to the dialog: false after a refusal, a failure, a running action or a
    // closed screen. The guard is needed because the dialog holds this callback independently of
    // the screen.
    setup.onSave = [guard, stamped](kjson::Object record) -> QCoro::Task<bool> {
        if (!guard)
            co_return false;
        QCoro::Task<bool> acting = guard->act(QStringLiteral("save"), stamped, std::move(record));
        const bool saved = co_await std::move(acting);
        co_return saved;
    };
    // The returned record is not needed: the save has already been posted through onSave.
    QCoro::Task<std::optional<kjson::Object>> editing = NativeRecordDialog::open(this, setup);
    [[maybe_unused]] const std::optional<kjson::Object> saved = co_await std::move(editing);
}

// Used in two ways: act() awaits it before refreshing, while the card's sign button detaches it
// and no refresh follows.
QCoro::Task<void> DadiContractsScreen::openSignature(qint64 id)
{
    QCoro::Task<QVariant> pushing = kPushScreen(DadiContractSignatureArgs{id});
    [[maybe_unused]] const QVariant closed = co_await std::move(pushing);
}

// Rebuilds everything from the members, so each change of state ends with this call. What a widget
// holds without a member behind it is lost here.
void DadiContractsScreen::render()
{
    const QString title = c("page_title");
    m_frame.bar->setTitle(title.isEmpty() ? ddc::builtInTitle() : title);
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    auto *body = new WorkflowBody;
    body->addChild(new WorkflowHero(c("page_title"), c("subtitle")));
    body->addChild(filtersCard());
    // Placed above the list and not instead of it, since m_page may still hold the quotes of an
    // earlier load.
    if (!m_error.isEmpty()) {
        auto *card = new WorkflowCard;
        card->setObjectName(QStringLiteral("dadi-contracts-error"));
        KKitLabel *line = kKitText(m_error, office_workflows_type::kDadiContractsScreenLineNormalPx,
                                   QFont::Normal, KRole::kDanger);
        line->setObjectName(QStringLiteral("dadi-contracts-error-text"));
        card->column()->addWidget(line);
        // The caption is built in because the first load may be the one that failed, and then the
        // server's texts are missing.
        auto *retry = new QPushButton(
            workflow::wt(QStringLiteral("Tentar novamente"), QStringLiteral("再試行"),
                         QStringLiteral("Retry"), QStringLiteral("Subukan muli")));
        retry->setObjectName(QStringLiteral("dadi-contracts-retry"));
        retry->setProperty("kind", QStringLiteral("text"));
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        card->column()->addWidget(retry, 0, Qt::AlignLeft);
        body->addChild(card);
    }
    if (m_page.quotes.isEmpty()) {
        auto *card = new WorkflowCard(
            kKitText(c("empty"), office_workflows_type::kDadiContractsScreenCardNormalPx,
                     QFont::Normal, KRole::kTextMuted));
        card->setObjectName(QStringLiteral("dadi-contracts-empty"));
        body->addChild(card);
    }
    for (const DadiContractQuote &quote : m_page.quotes)
        body->addChild(quoteCard(quote));
    m_frame.showContent(body);
}

// Takes every chip's state from the members, so it must be rebuilt after each change to a filter.
QWidget *DadiContractsScreen::filtersCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-contracts-filters"));
    auto *countersRow = new QWidget;
    auto *counters = new KFlowLayout(countersRow, KTheme::kSpaceS, KTheme::kSpaceS);
    // Pairs the state that is counted with the key of its caption. They are not always alike:
    // "quoting" is shown under the text "drafts".
    const std::pair<const char *, const char *> states[] = {{"quoting", "drafts"},
                                                            {"approved", "approved"},
                                                            {"pending_signature", "pending"},
                                                            {"signed", "signed"}};
    for (const auto &[state, caption] : states) {
        auto *chip = kMetaChip({c(caption) + QStringLiteral(": ") +
                                    QString::number(m_page.count(QString::fromLatin1(state))),
                                {},
                                std::nullopt});
        chip->setObjectName(QStringLiteral("dadi-contracts-count-") + QLatin1String(state));
        counters->addWidget(chip);
    }
    card->column()->addWidget(countersRow);

    auto *search = new KSearchField(c("search"));
    search->setObjectName(QStringLiteral("dadi-contracts-search"));
    // Restores the last submitted query. Text that was typed but not submitted is not in m_query
    // and does not survive a rebuild.
    search->setText(m_query);
    connect(search, &KSearchField::submitted, this,
            [this](const QString &text) { this->search(text); });
    card->column()->addWidget(search);

    auto *chipsRow = new QWidget;
    auto *chips = new KFlowLayout(chipsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    for (const char *key :
         {"active", "all", "draft", "sent", "approved", "pending_signature", "signed"}) {
        const QString state = QString::fromLatin1(key);
        // "active" and "all" have text keys of their own; the rest follow a pattern, so "draft"
        // uses "state_draft". The temporary string lives until the end of the expression, long
        // enough for c() to read it.
        const QString caption = state == u"active" ? c("active")
                                : state == u"all"  ? c("all_states")
                                                   : c(("state_" + std::string(key)).c_str());
        auto *chip = new QPushButton(caption);
        chip->setObjectName(QStringLiteral("dadi-contracts-state-") + state);
        chip->setProperty("kRole", QStringLiteral("chip"));
        chip->setCheckable(true);
        // The member decides, not the click: pressing the active chip would uncheck it, but
        // setStateFilter() renders again and it comes back checked.
        chip->setChecked(state == m_stateFilter);
        connect(chip, &QPushButton::clicked, this, [this, state] { setStateFilter(state); });
        chips->addWidget(chip);
    }
    auto *dx = new QPushButton(QStringLiteral("DX"));
    dx->setObjectName(QStringLiteral("dadi-contracts-dx"));
    dx->setProperty("kRole", QStringLiteral("chip"));
    dx->setCheckable(true);
    dx->setChecked(m_departmentFilter == u"dx");
    // clicked() passes the state after the click, so the same chip switches the department on and
    // off.
    connect(dx, &QPushButton::clicked, this, [this](bool on) { setDx(on); });
    chips->addWidget(dx);
    // Icon and caption name what a click will do, not the present state: with amounts visible the
    // button offers to hide them.
    auto *values = new QPushButton(KIcons::named(m_showValues ? QStringLiteral("visibility_off")
                                                              : QStringLiteral("visibility")),
                                   m_showValues ? c("hide_values") : c("show_values"));
    values->setObjectName(QStringLiteral("dadi-contracts-values"));
    values->setProperty("kind", QStringLiteral("text"));
    connect(values, &QPushButton::clicked, this, [this] { toggleValues(); });
    chips->addWidget(values);
    card->column()->addWidget(chipsRow);
    return card;
}

// row refers into m_page, which refresh() replaces. The handlers below therefore capture the quote
// or its id by value; capturing the alias quote copies the whole object.
QWidget *DadiContractsScreen::quoteCard(const DadiContractQuote &row)
{
    const qint64 id = row.id;
    const DadiContractQuote &quote = row;
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-contracts-quote"));
    card->setProperty("quoteId", id);
    auto *head = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    KKitLabel *title = kKitText(row.titleLine(), office_workflows_type::kQuoteCardTitleExtraBoldPx,
                                QFont::ExtraBold, KRole::kText);
    title->setObjectName(QStringLiteral("dadi-contracts-quote-title"));
    names->addWidget(title);
    names->addWidget(kKitText(row.companyName, office_workflows_type::kQuoteCardNormalPx,
                              QFont::Normal, KRole::kTextMuted));
    head->addLayout(names, 1);
    const QString &state = row.workflowState;
    // The caption key is built from the state, so "signed" looks up "state_signed".
    auto *chip = kMetaChip({c(("state_" + state.toStdString()).c_str()), {}, KRole::kAccent});
    chip->setObjectName(QStringLiteral("dadi-contracts-quote-state"));
    head->addWidget(chip, 0, Qt::AlignTop);
    card->column()->addLayout(head);

    auto *amountRow = new QHBoxLayout;
    // A hidden amount is always the same four dots, so its length gives no hint of the sum.
    KKitLabel *amount = kKitText(amountShown(id) ? row.grossTotal : QStringLiteral("••••"),
                                 office_workflows_type::kQuoteCardAmountExtraBoldPx,
                                 QFont::ExtraBold, KRole::kText);
    amount->setObjectName(QStringLiteral("dadi-contracts-quote-amount"));
    amountRow->addWidget(amount, 1);
    auto *eye = new QToolButton;
    eye->setObjectName(QStringLiteral("dadi-contracts-quote-eye"));
    eye->setIcon(KIcons::named(QStringLiteral("visibility")));
    // Qt treats a tooltip that looks like markup as rich text; escaping keeps a server text with
    // such characters literal.
    eye->setToolTip(
        (m_revealed.contains(id) ? c("hide_this_value") : c("show_this_value")).toHtmlEscaped());
    connect(eye, &QToolButton::clicked, this, [this, id] { toggleReveal(id); });
    amountRow->addWidget(eye);
    card->column()->addLayout(amountRow);

    card->column()->addWidget(
        kKitText(c("delivery") + QStringLiteral(": ") + row.deliveryDays + u' ' + c("days") +
                     QStringLiteral(" · ") + row.periodMonths + u' ' + c("months"),
                 office_workflows_type::kQuoteCardNormalPx, QFont::Normal, KRole::kTextMuted));

    auto *buttonsRow = new QWidget;
    auto *buttons = new KFlowLayout(buttonsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    // A guarded button is disabled while m_busy is set; the others stay usable. It takes effect
    // when the card is built, which is why setting or clearing m_busy is followed by render().
    const auto button = [&](const char *name, const QString &caption, bool filled, bool guarded,
                            auto run) {
        auto *pushButton = new QPushButton(caption);
        pushButton->setObjectName(QStringLiteral("dadi-contracts-") + QLatin1String(name));
        pushButton->setProperty("kind",
                                filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
        pushButton->setEnabled(!guarded || !m_busy);
        connect(pushButton, &QPushButton::clicked, this, run);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    // Not guarded, because a quote with its items opens without a request. Without them it would
    // need freshQuote(), which gives nothing while busy, so the click is dropped here.
    button("open", c("open"), false, false, [this, quote, hasItems = row.hasItems] {
        if (m_busy && !hasItems)
            return;
        kDetach(detail(quote), QStringLiteral("opening a quote"));
    });
    // This button and the next two appear only if the server's flags for the quote allow them;
    // they are left out, not greyed.
    if (row.canEdit)
        button("edit", c("edit"), false, true,
               [this, quote] { kDetach(edit(quote), QStringLiteral("editing a quote")); });
    if (row.canApprove)
        button("approve", c("approve"), true, true,
               [this, quote] { kDetach(approve(quote), QStringLiteral("approving a quote")); });
    if (row.canPrepareContract)
        button("prepare", c("prepare_sign"), true, true,
               [this, quote] { kDetach(prepare(quote), QStringLiteral("preparing a contract")); });
    // The contract can be opened in these two states only. A signed one is offered for viewing, so
    // its caption is "open" instead of "sign_now".
    if (state == u"pending_signature" || state == u"signed") {
        QPushButton *sign = button(
            "sign", state == u"signed" ? c("open") : c("sign_now"), false, false,
            [this, id] { kDetach(openSignature(id), QStringLiteral("opening a contract")); });
        sign->setIcon(KIcons::named(QStringLiteral("draw")));
    }
    card->column()->addWidget(buttonsRow);
    return card;
}

// ---- DadiApproveDialog

DadiApproveDialog::DadiApproveDialog(QHash<QString, QString> copy,
                                     QList<DadiCommercialOption> options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("dadi-contracts-approve"));
    // Refers to the constructor's own copy of the texts, so it must not be captured by a handler.
    const auto c = [&copy](const char *key) { return copy.value(QString::fromLatin1(key)); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(kKitText(c("confirm_title"), office_workflows_type::kDadiApproveDialogBoldPx,
                               QFont::Bold, KRole::kText));
    column->addWidget(kKitText(c("confirm_body"), office_workflows_type::kDadiApproveDialogNormalPx,
                               QFont::Normal, KRole::kText));
    // Without options the whole block is left out, and the tick alone is enough to confirm.
    if (!m_options.isEmpty()) {
        column->addSpacing(16);
        column->addWidget(kKitText(c("option_hint"),
                                   office_workflows_type::kDadiApproveDialogNormalPx, QFont::Normal,
                                   KRole::kTextMuted));
        for (const DadiCommercialOption &option : m_options) {
            // The option's own index is what gets sent, and it need not equal its position in the
            // list. The row keeps it as a property for refresh().
            const int index = option.index;
            auto *row = new QPushButton(option.title + u'\n' + option.description + u'\n' +
                                        option.grossTotal);
            row->setObjectName(QStringLiteral("dadi-contracts-option"));
            row->setProperty("optionIndex", index);
            row->setProperty("kind", QStringLiteral("text"));
            row->setCheckable(true);
            // A click toggles the checkable row by itself; choose() then sets all rows again, so
            // clicking the chosen one does not clear it.
            connect(row, &QPushButton::clicked, this, [this, index] { choose(index); });
            column->addWidget(row);
            m_rows << row;
        }
    }
    m_check = new QCheckBox(c("confirm_check"));
    m_check->setObjectName(QStringLiteral("dadi-contracts-confirm-check"));
    connect(m_check, &QCheckBox::toggled, this, [this] { refresh(); });
    column->addWidget(m_check);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(c("cancel"));
    cancel->setObjectName(QStringLiteral("dadi-contracts-approve-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    buttons->addWidget(cancel);
    m_confirm = new QPushButton(c("confirm_action"));
    m_confirm->setObjectName(QStringLiteral("dadi-contracts-approve-confirm"));
    m_confirm->setProperty("kind", QStringLiteral("filled"));
    // -1 means that no option was chosen, which happens only when there were none, as the button
    // stays off otherwise.
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(m_optionIndex.value_or(-1))); });
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    // Has to be last: refresh() uses m_check and m_confirm, which do not exist earlier in the
    // constructor.
    refresh();
}

// The rows act as radio buttons: storing one index replaces the former choice, and refresh()
// redraws them all.
void DadiApproveDialog::choose(int index)
{
    m_optionIndex = index;
    refresh();
}

void DadiApproveDialog::refresh()
{
    for (QPushButton *row : m_rows) {
        // Tests whether an index is present before comparing it. Index 0 is a valid choice, since
        // the optional converts by presence and not by value.
        const bool on = m_optionIndex && row->property("optionIndex").toInt() == *m_optionIndex;
        // Does not lead back into choose(): setChecked() emits toggled, and the rows are connected
        // to clicked.
        row->setChecked(on);
        row->setIcon(KIcons::named(on ? QStringLiteral("radio_button_checked")
                                      : QStringLiteral("radio_button_unchecked")));
    }
    // Needs the tick and, if there are options, a choice as well: three options with a tick but no
    // row chosen keep the button off.
    m_confirm->setEnabled(m_check->isChecked() && (m_options.isEmpty() || m_optionIndex));
}

// Gives an empty result both when there is no overlay host and when the dialog was closed without
// confirming; approve() stops in either case.
QCoro::Task<std::optional<kjson::Object>>
DadiApproveDialog::open(QWidget *context, QHash<QString, QString> copy,
                        QList<DadiCommercialOption> options)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    KOverlayOptions overlay;
    overlay.objectName = QStringLiteral("dadi-contracts-approve-dialog");
    // Both arguments are moved into the dialog, so copy and options must not be read after this
    // statement.
    QCoro::Task<std::optional<QVariant>> shown =
        host->showDialog(new DadiApproveDialog(std::move(copy), std::move(options)), overlay);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!result)
        co_return std::nullopt;
    // Shaped to serve directly as act()'s extra fields: choosing the option with index 2 gives
    // option_index 2, and a quote without options gives -1.
    kjson::Object out;
    out["option_index"] = result->toInt();
    co_return out;
}
