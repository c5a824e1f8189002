/*
 * Runs the sales revenue screen: it loads the page of one month, lets the user change the period
 * and the records, and fetches the month as a PDF. The selected period lives in m_year and
 * m_month, while m_page holds the last answer, so the two can differ until search() reloads.
 * Edits, deactivations and form posts end in post(), which sends the change and then waits for a
 * reload. Actions that reach the server check isBusy() first, and applyBusy() passes that state on
 * to the controls and forms. Coroutines hold a guarded pointer to the screen and test it after a
 * wait, because the screen can be closed meanwhile.
 */
#include "screens/sales/sales_revenue_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/common/common.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/sales_form.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_revenue_parts.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/refresh_action.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

Q_LOGGING_CATEGORY(lcSalesRevenue, "brisel.sales.revenue")

namespace salesrevscreen {

// Passed by pdf() with its request for the bytes; the page load and the posts pass no timeout of
// their own.
constexpr std::chrono::milliseconds kPdfTimeout{90'000};

// Asks whether to deactivate a row: the title, the row's name, cancel and a filled confirm.
QCoro::Task<bool> askDeactivate(QWidget *anyInWindow, QString title, QString content)
{
    // A null widget counts as a "no", since there is no window to show the dialog in.
    QPointer<QWidget> context(anyInWindow);
    if (!context)
        co_return false;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("sales-deactivate-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    auto *heading = new KKitLabel(title, sales_type::kAskDeactivateHeadingBoldPx, QFont::Bold,
                                  salesrev::kToneInk);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *text = new KKitLabel(content, sales_type::kAskDeactivateTextNormalPx, QFont::Normal,
                               salesrev::kMuted);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    // The buttons reach the box through a guarded pointer, so a click that arrives after the box
    // is gone does nothing.
    QPointer<QWidget> surface(box);
    auto *cancel = new KActionButton(KHeroAction{S::t(QStringLiteral("cancel")), QIcon(),
                                                 [surface] {
                                                     if (surface)
                                                         KOverlayHost::close(surface, false);
                                                 },
                                                 KActionKind::Outline});
    cancel->setObjectName(QStringLiteral("sales-deactivate-cancel"));
    auto *ok = new KActionButton(KHeroAction{S::t(QStringLiteral("confirm")), QIcon(),
                                             [surface] {
                                                 if (surface)
                                                     KOverlayHost::close(surface, true);
                                             },
                                             KActionKind::Primary});
    ok->setObjectName(QStringLiteral("sales-deactivate-ok"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.objectName = QStringLiteral("sales-deactivate");
    options.maxWidth = 440;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(box, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    // Only an explicit true confirms. A dialog that ends without a value, or with a value of
    // another type, counts as a "no".
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace salesrevscreen

SalesRevenueScreen::SalesRevenueScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("SalesRevenueScreen"));
    const QDate today = QDate::currentDate();
    const qint64 year = kjson::wholeText(kjson::at(m_args, "year"));
    const qint64 month = kjson::wholeText(kjson::at(m_args, "month"));
    // Year and month fall back to today separately: arguments with only a month of 3 open March of
    // the current year.
    m_year = year > 0 ? year : today.year();
    m_month = month > 0 ? month : today.month();

    // A failed reload keeps the page under a banner whose retry loads again.
    loadCycle().setReloadFailure(KReloadFailure::Banner);
    setReloadBannerRetry(true);

    KScreenFrameOptions frame;
    frame.header = true;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("sales_revenue"), frame);
    m_frame.loading->setObjectName(QStringLiteral("sales_revenue-loading"));
    m_refresh =
        kRefreshBarAction(m_frame.bar, QStringLiteral("sales_revenue"), [this] { reload(); });
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setMinimumSize(40, 40);

    m_busyBar = KLoading::bar(m_frame.header, 2);
    m_busyBar->setObjectName(QStringLiteral("sales_revenue-busy"));
    m_busyBar->hide();
    m_frame.headerLayout->addWidget(m_busyBar);

    m_banner = reloadBanner();
    // The host gives the banner its margins. It has to be hidden together with the banner, or an
    // empty strip would stay in the header; the first state is copied here and eventFilter()
    // follows later changes.
    m_bannerHost = new QWidget(m_frame.header);
    auto *bannerBox = new QVBoxLayout(m_bannerHost);
    bannerBox->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, 0);
    bannerBox->addWidget(m_banner);
    m_frame.headerLayout->addWidget(m_bannerHost);
    m_bannerHost->setVisible(!m_banner->isHidden());
    m_banner->installEventFilter(this);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("sales_revenue-content"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                 KTheme::kSpaceXl);
    m_column->setSpacing(KTheme::kSpaceM);
    m_column->addStretch(1);
    m_frame.scroll->setWidget(m_content);

    // Keeps m_loading in step with the base class's load cycle, so that a reload started from any
    // place locks the controls.
    connect(this, &KScreen::loadingChanged, this, [this](bool loading) {
        m_loading = loading;
        applyBusy();
    });
    // No page has arrived yet, so this sets the loading text as the title.
    m_frame.bar->setTitle(titleText());
}

// This body runs before the base class deletes its children. A form that does have a parent is
// therefore deleted here too, and Qt takes it out of its parent's child list, so it is not deleted
// twice.
SalesRevenueScreen::~SalesRevenueScreen()
{
    // Forms not placed in the body at this moment have no parent.
    delete m_settingsForm.data();
    delete m_fixedForm.data();
}

// Shows and hides the banner's host along with the banner. The ToParent events are needed because
// a widget inside a hidden parent gets no plain Show event, so the host would never open again.
// The event is still passed on to the base class.
bool SalesRevenueScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_banner) {
        if (event->type() == QEvent::ShowToParent)
            m_bannerHost->show();
        else if (event->type() == QEvent::HideToParent)
            m_bannerHost->hide();
    }
    return KScreen::eventFilter(watched, event);
}

// Labels come with the page from the server, so each key gives an empty string until the first
// load succeeds.
QString SalesRevenueScreen::t(const QString &key) const
{
    return m_page ? m_page->labels.value(key) : QString();
}

QString SalesRevenueScreen::titleText() const
{
    const QString title = t(QStringLiteral("title"));
    return title.isEmpty() ? S::t(QStringLiteral("loading")) : title;
}

SalesForm *SalesRevenueScreen::settingsForm() const
{
    return m_settingsForm.data();
}

SalesForm *SalesRevenueScreen::fixedForm() const
{
    return m_fixedForm.data();
}

// False until a page has arrived, so edit() does nothing before then.
bool SalesRevenueScreen::canEdit() const
{
    return m_page && m_page->canEdit;
}

// The month is not padded: March 2025 gives "sales_revenue_2025-3.pdf".
QString SalesRevenueScreen::pdfName(qint64 year, qint64 month)
{
    return QStringLiteral("sales_revenue_%1-%2.pdf").arg(year).arg(month);
}

// Rethrows the stored exception to find out its type. An API error gets its own text; a null
// pointer or another exception gets the generic one.
QString SalesRevenueScreen::failureText(std::exception_ptr error) const
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        return kFailureText(apiError);
    } catch (...) {
    }
    return S::t(QStringLiteral("error_generic"));
}

// ---- loading

QCoro::Task<void> SalesRevenueScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["year"] = m_year;
    query["month"] = m_month;
    // The record arguments the screen was opened with go along only until a first page has
    // arrived, so a failed first load sends them again on retry, but later reloads do not ask for
    // that record again.
    if (!m_page) {
        for (const char *key : {"edit_sales_setting", "edit_fixed_cost"})
            if (const kjson::Value *value = kjson::at(m_args, key))
                query[key] = *value;
    }
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::sales::endpoints::kSalesRevenuePage.url(), std::move(query));
    const kjson::Object answer = co_await std::move(pending);
    // A ticket that no longer holds drops the answer. The check must stay ahead of every use of a
    // member after the wait.
    if (!ticket)
        co_return;
    SalesRevenuePage page = SalesRevenuePage::fromJson(answer);
    // A page without a readable period keeps the one asked for.
    const qint64 year = page.year;
    const qint64 month = page.month;
    // Must be worked out before m_page is replaced below, as it compares the old page with the new
    // one. It decides whether typed input may survive.
    const bool samePeriod = m_page && m_page->year == year && m_page->month == month;
    if (year > 0)
        m_year = year;
    if (month >= 1 && month <= 12)
        m_month = month;
    m_page = std::move(page);
    // A form the user changed and did not save yet stays as typed over a reload of its period.
    if (!samePeriod || !m_settingsForm || !m_settingsForm->isEdited()) {
        // The record being edited and the form's number change together, here as in edit() and
        // cancelEdit(). In a reload started by post(), markSaved() has already been called on the
        // posted form when this check runs.
        m_editingSetting.reset();
        ++m_settingsFormNo;
    }
    if (!samePeriod || !m_fixedForm || !m_fixedForm->isEdited()) {
        m_editingFixed.reset();
        ++m_fixedFormNo;
    }
    ++m_formsMade;
    // Cleared by hand so that render() already sees the load as finished; m_acting is left alone,
    // so a running post() stays busy.
    m_loading = false;
    render();
}

// ---- actions

void SalesRevenueScreen::chooseYear(qint64 year)
{
    // Choosing a year only moves the selection and redraws. m_page keeps its old period until
    // search() is called.
    if (isBusy() || year <= 0 || year == m_year)
        return;
    m_year = year;
    render();
}

void SalesRevenueScreen::chooseMonth(qint64 month)
{
    // Unlike the year, the month has an upper bound too, so a value outside 1 to 12 never replaces
    // the selection.
    if (isBusy() || month < 1 || month > 12 || month == m_month)
        return;
    m_month = month;
    render();
}

void SalesRevenueScreen::search()
{
    if (isBusy())
        return;
    reload();
}

// Puts a record into one of the two forms; the flag picks the fixed cost side or the sales setting
// side. The record slot and the form number must be chosen by the same flag, or one form would be
// renewed with the other's record.
void SalesRevenueScreen::edit(kjson::Object record, bool fixed)
{
    if (isBusy() || !canEdit())
        return;
    (fixed ? m_editingFixed : m_editingSetting) = std::move(record);
    ++m_formsMade;
    ++(fixed ? m_fixedFormNo : m_settingsFormNo);
    render();
}

// Empties the record slot and moves the form number on, so the form no longer belongs to a record.
// Nothing is sent to the server.
void SalesRevenueScreen::cancelEdit(bool fixed)
{
    if (isBusy())
        return;
    (fixed ? m_editingFixed : m_editingSetting).reset();
    ++m_formsMade;
    ++(fixed ? m_fixedFormNo : m_settingsFormNo);
    render();
}

// Purely local, so it also works while the screen is busy. load() does not touch the set, so the
// ids in it outlast a reload.
void SalesRevenueScreen::toggleHistory(qint64 id)
{
    if (m_expanded.contains(id))
        m_expanded.remove(id);
    else
        m_expanded.insert(id);
    render();
}

// Asks first and then posts. The record is taken by value because it is read again after the
// dialog, when the caller's copy may be gone.
QCoro::Task<void> SalesRevenueScreen::deactivate(kjson::Object record, bool fixed)
{
    QPointer<SalesRevenueScreen> guard(this);
    try {
        if (isBusy())
            co_return;
        const QString content = kjson::str(record, fixed ? "label" : "service_type");
        QCoro::Task<bool> asking =
            salesrevscreen::askDeactivate(this, t(QStringLiteral("confirm_deactivate")), content);
        const bool yes = co_await std::move(asking);
        // The screen may have been closed while the dialog was open, so the guard is tested before
        // any member is used. post() checks the busy state again, as that can have changed too.
        if (!guard || !yes)
            co_return;
        kjson::Object body;
        body["action"] = fixed ? "deactivate_fixed_cost" : "deactivate_sales_setting";
        const kjson::Value *id = kjson::at(record, "id");
        // A record without an id sends null, so the key is present in the body either way.
        body[fixed ? "fixed_cost_id" : "setting_id"] = id ? *id : kjson::Value(nullptr);
        QCoro::Task<void> posting = post(std::move(body));
        co_await std::move(posting);
    } catch (const std::exception &error) {
        // Failures of the request itself are shown to the user by post(); what arrives here is
        // only logged and does not leave the coroutine.
        qCWarning(lcSalesRevenue) << "[sales_revenue] deactivation failed:" << error.what();
    } catch (...) {
        qCWarning(lcSalesRevenue) << "[sales_revenue] deactivation failed";
    }
}

QCoro::Task<void> SalesRevenueScreen::post(kjson::Object body)
{
    QPointer<SalesRevenueScreen> guard(this);
    // The form to be marked as saved is taken out before the busy check. A post refused below thus
    // leaves no form behind that a later, unrelated post would mark as saved.
    const QPointer<SalesForm> saving = std::exchange(m_postingForm, nullptr);
    if (isBusy() || !m_page)
        co_return;
    // Actions apply to the period shown, even when the selects moved without a search.
    const qint64 year = m_page->year;
    // With March on the page and May selected but not searched, the post goes to March and the
    // selection moves back to it.
    const qint64 month = m_page->month;
    if (year > 0)
        m_year = year;
    if (month >= 1 && month <= 12)
        m_month = month;
    // Sets the flag directly and calls render() instead of setActing(), because the selected
    // period may just have changed and has to be drawn again.
    m_acting = true;
    render();
    body["year"] = m_year;
    body["month"] = m_month;
    QCoro::Task<kjson::Object> posting = KApi::instance().post(
        area::sales::endpoints::kSalesRevenuePage.url(), kjson::Value(std::move(body)));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    // On failure there is no reload and the form is not marked as saved, so what was typed stays
    // unsaved and can be sent again.
    if (!answer) {
        setActing(false);
        KSnackBar::show(this, failureText(answer.failure()), KSnackTone::Failure);
        co_return;
    }
    KSnackBar::show(this, kjson::str(answer.value(), "message"));
    // Has to come before the reload, since load() keeps a form that still counts as edited. The
    // guarded pointer is null if the form was deleted during the request.
    if (saving)
        saving->markSaved();
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
    if (!guard)
        co_return;
    // The acting state is held until the reload has ended, so no second action can start on the
    // outdated page.
    setActing(false);
}

QCoro::Task<void> SalesRevenueScreen::pdf()
{
    QPointer<SalesRevenueScreen> guard(this);
    if (isBusy())
        co_return;
    setActing(true);
    // Uses the selected period, not the one on the page as post() does. The copies keep the
    // request and the file name on the same month across the waits.
    const qint64 year = m_year;
    const qint64 month = m_month;
    kjson::Object query;
    query["op"] = "pdf";
    query["year"] = year;
    query["month"] = month;
    QCoro::Task<QByteArray> fetching =
        KApi::instance().getBytes(area::sales::endpoints::kSalesRevenuePage.url(), std::move(query),
                                  salesrevscreen::kPdfTimeout);
    KOutcome<QByteArray> bytes = co_await kAttempt(std::move(fetching));
    if (!guard)
        co_return;
    if (!bytes) {
        // An API error shows its own message here, without going through failureText(); other
        // failures get the PDF text.
        const KApiError *api = bytes.failureAs<KApiError>();
        const QString text = api ? api->message() : S::t(QStringLiteral("md_pdf_failed"));
        KSnackBar::show(this, text, KSnackTone::Failure);
    } else {
        QCoro::Task<void> showing = KPdfPreviewPage::open(this, bytes.value(), pdfName(year, month),
                                                          t(QStringLiteral("title")));
        KOutcome<void> shown = co_await kAttempt(std::move(showing));
        // A preview that fails to open is only logged; the user sees no message for it.
        if (!shown) {
            const std::exception *error = shown.failureAs<std::exception>();
            qCWarning(lcSalesRevenue)
                << "[sales_revenue] preview failed:" << (error ? error->what() : "");
        }
    }
    // The preview was awaited as well, so the guard is tested once more. Until then the screen
    // stays in its acting state.
    if (guard)
        setActing(false);
}

// The route, id, arguments and web address all come from the page, so there is nothing to open
// before the first load. The navigation is not awaited.
void SalesRevenueScreen::openInvoices()
{
    if (!m_page)
        return;
    KOpenParams params;
    params.id = m_page->invoiceId;
    params.args = m_page->invoiceArgs;
    params.webUrl = m_page->invoiceUrl;
    kDetach(KNav::instance().open(m_page->invoiceRoute, std::move(params)),
            QStringLiteral("opening the invoices"));
}

// Hands over the record's id and its service type as the name. This is for sales settings only, as
// the fixed kind string shows.
void SalesRevenueScreen::openAssistant(const kjson::Object &record)
{
    kDetach(showRecordAi(this, kjson::integer(record, "id"), QStringLiteral("promo_sale_setting"),
                         kjson::str(record, "service_type")),
            QStringLiteral("opening the record assistant"));
}

// ---- busy state

void SalesRevenueScreen::setActing(bool acting)
{
    // Updates the flag and the controls without a render(), so the widgets stay in place.
    m_acting = acting;
    applyBusy();
}

void SalesRevenueScreen::applyBusy()
{
    const bool busy = isBusy();
    m_refresh->setEnabled(!busy);
    // The thin bar is for work over a page that is already there; during the first load it stays
    // hidden.
    m_busyBar->setVisible(busy && m_page);
    // The list holds guarded pointers, so controls deleted since they were added are skipped.
    // as_const keeps the loop from detaching the shared list.
    for (const QPointer<QWidget> &control : std::as_const(m_idleControls))
        if (control)
            control->setEnabled(!busy);
    // Either form may not exist yet, for example before the first page. The forms are told
    // separately and lock their own controls.
    if (m_settingsForm)
        m_settingsForm->setBusy(busy);
    if (m_fixedForm)
        m_fixedForm->setBusy(busy);
}
