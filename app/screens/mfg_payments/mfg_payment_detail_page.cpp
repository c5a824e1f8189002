#include "screens/mfg_payments/mfg_payment_detail_page.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_type.h"
#include "screens/mfg_payments/model/endpoints.h"
#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "screens/mfg_payments/mp_approval.h"
#include "screens/mfg_payments/mp_kit.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/sections.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMfgPaymentDetail, "brisel.mfg_payments.detail")

MfgPaymentDetailPage::MfgPaymentDetailPage(qint64 id, QString month, QWidget *parent)
    : KScreen(parent), m_id(id), m_listMonth(std::move(month))
{
    setObjectName(QStringLiteral("MfgPaymentDetailPage"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("mfg-payment"), frame);
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_mfg_payments")));
    m_frame.bodyHost->setObjectName(QStringLiteral("mfg-payment-body"));
    m_frame.loading->setObjectName(QStringLiteral("mfg-payment-loading"));
}

MfgPaymentDetailPage::~MfgPaymentDetailPage() = default;

QString MfgPaymentDetailPage::month() const
{
    const QString own = m_data ? m_data->month : QString();
    return own.isEmpty() ? m_listMonth : own;
}

QString MfgPaymentDetailPage::t(const QString &key) const
{
    return m_data ? m_data->texts.label(key) : key;
}

bool MfgPaymentDetailPage::templateActive() const
{
    return m_data && m_data->tplActive;
}

QString MfgPaymentDetailPage::fileName() const
{
    return m_data ? mpkit::fileName(m_data->worker, m_data->month) : mpkit::fileName({}, {});
}

bool MfgPaymentDetailPage::isWide() const
{
    return width() >= 900;
}

QCoro::Task<void> MfgPaymentDetailPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["op"] = "view";
    query["id"] = kjson::jstr(QString::number(m_id));
    if (!m_listMonth.isEmpty())
        query["month"] = kjson::jstr(m_listMonth);
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::mfg_payments::endpoints::kMfgPaymentPage.url(), query);
    const kjson::Object answer = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_data = MfgPaymentPage::fromJson(answer);
    m_pdf.reset();
    m_pdfError.clear();
    // Every answer brings the server's lines; the editor stays open only where it may.
    m_lines = MpLines::from(m_data->lines);
    if (!m_data->editLines)
        m_editLines = false;
    render();
    if (templateActive())
        kDetach(loadPdf(ticket), QStringLiteral("loading a statement PDF"));
}

QCoro::Task<void> MfgPaymentDetailPage::loadPdf(KLoadTicket ticket)
{
    kjson::Object query;
    query["op"] = "pdf";
    query["id"] = kjson::jstr(QString::number(m_id));
    QCoro::Task<mpkit::Pdf> fetching = mpkit::fetchPdf(std::move(query));
    mpkit::Pdf pdf = co_await std::move(fetching);
    // A newer load (a post's reload) has its own PDF coming.
    if (!ticket)
        co_return;
    if (pdf.failure.isEmpty())
        m_pdf = std::move(pdf.bytes);
    else
        m_pdfError = pdf.failure;
    fillPdfBox();
}

void MfgPaymentDetailPage::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    if (!m_backHandled)
        m_backHandled = kSetQueuedBack(this, [this] { closePage(); });
}

void MfgPaymentDetailPage::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_data && isWide() != m_wideShown)
        render();
}

void MfgPaymentDetailPage::closePage()
{
    if (m_closed)
        return;
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    m_closed = true;
    navigator->pop(QVariant(m_changed || m_busy));
}

void MfgPaymentDetailPage::setBusy(bool busy)
{
    m_busy = busy;
    if (m_approvalPanel)
        for (MpBtn *button : m_approvalPanel->findChildren<MpBtn *>())
            button->setEnabled(!busy && button->hasAction());
    for (const QPointer<MpBtn> &button : m_linesGuarded)
        if (button)
            button->setEnabled(!busy);
    if (m_progress)
        m_progress->setVisible(busy);
}

void MfgPaymentDetailPage::render()
{
    if (!m_data) {
        m_frame.showLoading();
        return;
    }
    m_frame.bar->setTitle(t(QStringLiteral("mfg_pstmt_title")));
    m_wideShown = isWide();
    const mpkit::PageColumn page =
        mpkit::pageColumn(QStringLiteral("mfg-payment-content"), m_wideShown);
    QWidget *content = page.content;
    QVBoxLayout *column = page.column;
    column->addWidget(header());
    MpApprovalHost approval;
    approval.page = this;
    approval.approval = m_data->approval;
    approval.texts = m_data->texts;
    approval.portalAdmin = m_data->portalAdminUrl;
    approval.statementId = m_id;
    approval.busy = m_busy;
    QPointer<MfgPaymentDetailPage> self(this);
    approval.post = [self](kjson::Object body) {
        if (self)
            kDetach(self->post(std::move(body)), QStringLiteral("a seal approval action"));
    };
    QWidget *panel = mpApprovalPanel(approval);
    m_approvalPanel = panel;
    column->addWidget(panel);
    auto *slot = new QWidget;
    slot->setObjectName(QStringLiteral("mfg-payment-lines-slot"));
    auto *slotColumn = new QVBoxLayout(slot);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    m_linesSlot = slot;
    column->addWidget(slot);
    fillLines();
    column->addWidget(pdfCard());
    KLoading *progress = KLoading::bar(nullptr, 3, mppal::kBlue);
    progress->setObjectName(QStringLiteral("mfg-payment-progress"));
    progress->setVisible(m_busy);
    m_progress = progress;
    column->addWidget(progress);
    column->addStretch(1);
    m_frame.showContent(content);
}

void MfgPaymentDetailPage::fillLines()
{
    if (!m_linesSlot)
        return;
    QLayout *layout = m_linesSlot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The form may be running one of its own clicks.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_linesGuarded.clear();
    m_linesSlot->setVisible(m_editLines);
    if (!m_editLines)
        return;
    MpLinesHost host;
    host.texts = m_data->texts;
    host.lines = &m_lines;
    host.wide = m_wideShown;
    host.busy = m_busy;
    host.templateActive = templateActive();
    QPointer<MfgPaymentDetailPage> self(this);
    host.save = [self] {
        if (self)
            kDetach(self->saveLines(), QStringLiteral("saving statement lines"));
    };
    host.preview = [self] {
        if (self)
            kDetach(self->previewLines(), QStringLiteral("previewing statement lines"));
    };
    host.cancel = [self] {
        if (self)
            self->cancelLines();
    };
    host.changed = [self] {
        if (self)
            self->fillLines();
    };
    layout->addWidget(mpLinesForm(host, m_linesGuarded));
}

void MfgPaymentDetailPage::toggleLinesEditor()
{
    m_editLines = !m_editLines;
    fillLines();
}

void MfgPaymentDetailPage::cancelLines()
{
    m_editLines = false;
    fillLines();
    reload();
}

QCoro::Task<void> MfgPaymentDetailPage::saveLines()
{
    if (m_busy)
        co_return;
    QPointer<MfgPaymentDetailPage> guard(this);
    const QStringList zero = m_lines.zeroNamed();
    if (!zero.isEmpty()) {
        QString question = t(QStringLiteral("logi_stmt_zero_amount_warn"));
        question.replace(QStringLiteral("%s"), zero.join(QStringLiteral("、")));
        QCoro::Task<bool> asking = mpConfirm(this, question);
        const bool yes = co_await std::move(asking);
        if (!guard || !yes)
            co_return;
    }
    QCoro::Task<void> posting = post(m_lines.body(QStringLiteral("save_lines"), m_id), true);
    co_await std::move(posting);
}

QCoro::Task<void> MfgPaymentDetailPage::previewLines()
{
    QPointer<MfgPaymentDetailPage> guard(this);
    kjson::Object body;
    body["month"] = kjson::jstr(month());
    for (const auto &entry : m_lines.body(QStringLiteral("preview_lines"), m_id))
        body[entry.key()] = entry.value();

    auto *spinner = new QWidget;
    spinner->setObjectName(QStringLiteral("mp-preview-spinner"));
    auto *spinnerColumn = new QVBoxLayout(spinner);
    spinnerColumn->setContentsMargins(32, 32, 32, 32);
    spinnerColumn->addWidget(new KLoading, 0, Qt::AlignCenter);
    KOverlayOptions options;
    options.objectName = QStringLiteral("mp-preview-dialog");
    options.barrierDismissible = false;
    options.backDismissible = false;
    QPointer<QWidget> spinning(spinner);
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(spinner, options);

    QByteArray bytes;
    bool ok = false;
    QString message; // a refusal's own message; other failures have none
    try {
        QCoro::Task<QByteArray> posting = KApi::instance().postBytes(
            area::mfg_payments::endpoints::kMfgPaymentPage.url(), kjson::Value(std::move(body)));
        bytes = co_await std::move(posting);
        ok = true;
    } catch (const KApiError &) {
        message =
            kFailureText(std::current_exception(), t(QStringLiteral("logi_stmt_preview_error")));
    } catch (...) {
        message.clear();
    }
    // The spinner goes first, whatever came back.
    if (spinning)
        KOverlayHost::close(spinning, std::nullopt);
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
    if (!guard || m_closed)
        co_return;
    if (!ok) {
        mpToast(this,
                message.trimmed().isEmpty() ? t(QStringLiteral("logi_stmt_preview_error"))
                                            : message,
                KToneKind::Danger);
        co_return;
    }
    QCoro::Task<void> showing = KPdfPreviewPage::open(
        this, std::move(bytes), QStringLiteral("preview.pdf"),
        t(QStringLiteral("logi_stmt_preview_btn")), t(QStringLiteral("logi_stmt_preview_hint")));
    co_await std::move(showing);
}

QWidget *MfgPaymentDetailPage::header()
{
    const MfgPaymentPage &v = *m_data;
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payment-header"));
    c.column->setSpacing(10);
    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setRightAligned(true);
    flow->setContentsMargins(0, 0, 0, 0);
    if (templateActive()) {
        MpBtn::Action print;
        if (m_pdf)
            print = [this] { kDetach(openFull(), QStringLiteral("showing a statement PDF")); };
        auto *printButton =
            new MpBtn(t(QStringLiteral("zvr_payment_print_pdf")), QStringLiteral("picture_as_pdf"),
                      std::move(print), true, mppal::kBlue);
        printButton->setObjectName(QStringLiteral("mfg-payment-print"));
        m_printButton = printButton;
        flow->addWidget(printButton);
        auto *download = new MpBtn(
            t(QStringLiteral("logi_pstmt_tpl_download")), QStringLiteral("download"),
            [this] { kDetach(this->download(), QStringLiteral("saving a statement PDF")); }, true);
        download->setObjectName(QStringLiteral("mfg-payment-download"));
        flow->addWidget(download);
    } else {
        auto *printButton = new MpBtn(
            t(QStringLiteral("zvr_payment_print_pdf")), QStringLiteral("print"),
            [this] { printWeb(); }, true, mppal::kBlue);
        printButton->setObjectName(QStringLiteral("mfg-payment-print"));
        m_printButton = printButton;
        flow->addWidget(printButton);
    }
    if (v.editLines) {
        auto *edit = new MpBtn(
            t(QStringLiteral("logi_stmt_edit_btn")), QStringLiteral("edit"),
            [this] { toggleLinesEditor(); }, true, mppal::kAmber);
        edit->setObjectName(QStringLiteral("mfg-payment-edit-lines"));
        flow->addWidget(edit);
    }
    c.column->addWidget(buttons);

    auto *line = new QWidget;
    auto *lineFlow = new KFlowLayout(line, 8, 4);
    lineFlow->setContentsMargins(0, 0, 0, 0);
    QLabel *worker = kKitText(v.worker, mfg_payments_type::kDetailWorkerPx, QFont::Bold,
                              mppal::kInk, QStringLiteral("mfg-payment-worker"));
    worker->setWordWrap(false);
    lineFlow->addWidget(worker);
    lineFlow->addWidget(kKitText(QStringLiteral("·"), mfg_payments_type::kSeparatorDotPx,
                                 QFont::Bold, mppal::kMuted));
    QLabel *monthLabel =
        kKitText(v.month, mfg_payments_type::kDetailMonthPx, QFont::Normal, mppal::kInk);
    monthLabel->setWordWrap(false);
    lineFlow->addWidget(monthLabel);
    lineFlow->addWidget(kKitText(QStringLiteral("·"), mfg_payments_type::kSeparatorDotPx,
                                 QFont::Bold, mppal::kMuted));
    QLabel *amount =
        kKitText(mpkit::yen(v.amount), mfg_payments_type::kDetailAmountPx, QFont::ExtraBold,
                 mppal::kAmountRow, QStringLiteral("mfg-payment-amount"));
    amount->setWordWrap(false);
    lineFlow->addWidget(amount);
    c.column->addWidget(line);

    const MfgInvoice &invoice = v.invoice;
    if (!invoice.label.isEmpty()) {
        auto *invoiceRow = new QWidget;
        auto *invoiceFlow = new KFlowLayout(invoiceRow, 8, 6);
        invoiceFlow->setContentsMargins(0, 0, 0, 0);
        if (KChipButton *badge = mpkit::invoiceBadge(invoice))
            invoiceFlow->addWidget(badge);
        if (invoice.pdf)
            invoiceFlow->addWidget(
                mpkit::invoiceViewBtn(this, v.texts, invoice, m_id, v.worker + u' ' + v.month));
        c.column->addWidget(invoiceRow);
    }
    return c.frame;
}

QWidget *MfgPaymentDetailPage::pdfCard()
{
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payment-pdf-card"));
    if (!templateActive()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::pixmap(QStringLiteral("info"), 18, mppal::kMuted, 2.0));
        icon->setFixedSize(18, 18);
        icon->setScaledContents(true);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(kKitText(t(QStringLiteral("mfg_pstmt_no_tpl")),
                                mfg_payments_type::kTemplateNotePx, QFont::Normal, mppal::kMuted,
                                QStringLiteral("mfg-payment-no-template")),
                       1);
        c.column->addLayout(row);
        m_pdfBox.clear();
        return c.frame;
    }
    auto *note = new QHBoxLayout;
    note->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::pixmap(QStringLiteral("description"), 18, mppal::kDocIcon, 2.0));
    icon->setFixedSize(18, 18);
    icon->setScaledContents(true);
    note->addWidget(icon, 0, Qt::AlignTop);
    note->addWidget(kKitText(t(QStringLiteral("logi_pstmt_tpl_filled_note")),
                             mfg_payments_type::kTemplateNotePx, QFont::Normal, mppal::kMuted),
                    1);
    c.column->addLayout(note);
    QFrame *box =
        kFramedBox(QStringLiteral("mfg-payment-pdf-box"), mppal::kFace, mppal::kBoxLine, 8);
    box->setFixedHeight(m_wideShown ? 720 : 520);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    m_pdfBox = box;
    c.column->addWidget(box);
    fillPdfBox();
    return c.frame;
}

void MfgPaymentDetailPage::fillPdfBox()
{
    if (m_printButton && templateActive()) {
        MpBtn::Action print;
        if (m_pdf)
            print = [this] { kDetach(openFull(), QStringLiteral("showing a statement PDF")); };
        m_printButton->setAction(std::move(print));
    }
    if (!m_pdfBox)
        return;
    QLayout *layout = m_pdfBox->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_pdf) {
        KPdfPreviewPage *viewer = KPdfPreviewPage::embedded(*m_pdf, fileName());
        layout->addWidget(viewer);
        return;
    }
    if (!m_pdfError.isEmpty()) {
        QLabel *error = kKitText(m_pdfError, mfg_payments_type::kPdfErrorPx, QFont::DemiBold,
                                 mppal::kError, QStringLiteral("mfg-payment-pdf-error"));
        error->setAlignment(Qt::AlignCenter);
        layout->addWidget(error);
        return;
    }
    auto *spinner = new KLoading;
    spinner->setObjectName(QStringLiteral("mfg-payment-pdf-loading"));
    layout->addWidget(spinner);
}

QCoro::Task<void> MfgPaymentDetailPage::post(kjson::Object body, bool closeEdit)
{
    if (m_busy)
        co_return;
    QPointer<MfgPaymentDetailPage> guard(this);
    setBusy(true);
    kjson::Object request;
    request["month"] = kjson::jstr(month());
    for (const auto &entry : body)
        request[entry.key()] = entry.value();
    bool answered = false;
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::mfg_payments::endpoints::kMfgPaymentPage.url(), kjson::Value(std::move(request)));
        const kjson::Object answer = co_await std::move(posting);
        if (!guard || m_closed)
            co_return;
        const MfgActionAnswer said = MfgActionAnswer::fromJson(answer);
        mpToast(this, said.message, said.tone);
        if (closeEdit)
            m_editLines = false;
        answered = true;
    } catch (const KApiError &error) {
        if (!guard || m_closed)
            co_return;
        mpToast(this, kFailureText(error), KToneKind::Danger);
        if (closeEdit) {
            // A refused save keeps what was typed: no reload, the editor stays open.
            m_changed = true;
            setBusy(false);
            co_return;
        }
        answered = true;
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcMfgPaymentDetail) << "[mfg_payments] action failed:" << error.what();
    }
    if (answered) {
        // Taken or refused, the statement may have changed: reload it, and the list after.
        m_changed = true;
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
    }
    setBusy(false);
}

QCoro::Task<void> MfgPaymentDetailPage::download()
{
    KFetchSave what;
    what.dialogName = QStringLiteral("mfg-payment-save");
    what.fileName = fileName();
    if (m_pdf) {
        what.bytes = *m_pdf;
    } else {
        const qint64 id = m_id;
        what.fetch = [id]() -> QCoro::Task<QByteArray> {
            kjson::Object query;
            query["op"] = "pdf";
            query["id"] = kjson::jstr(QString::number(id));
            query["dl"] = "1";
            return KApi::instance().getBytes(area::mfg_payments::endpoints::kMfgPaymentPage.url(),
                                             std::move(query));
        };
    }
    what.savedText = S::t(QStringLiteral("md_saved_to"));
    what.failedText = S::t(QStringLiteral("md_pdf_failed"));
    QCoro::Task<void> saving = kFetchAndSave(this, std::move(what));
    co_await std::move(saving);
}

QCoro::Task<void> MfgPaymentDetailPage::openFull()
{
    if (!m_pdf)
        co_return;
    QCoro::Task<void> showing =
        KPdfPreviewPage::open(this, *m_pdf, fileName(), m_data ? m_data->worker : QString());
    co_await std::move(showing);
}

void MfgPaymentDetailPage::printWeb()
{
    kOpenWeb(m_data ? m_data->printWeb : QString());
}
