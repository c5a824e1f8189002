#include "screens/stock/stock_receive_dialog.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kReceiptSpacing = 20;
constexpr int kReceiptRing = 16;

const char *const kReceiptKinds[] = {"stock", "direct", "asset"};

/// Sends one receipt. A refusal that asks for an operator comes back as the answer, so that
/// the operator identification can ask for a badge and send it again.
QCoro::Task<kjson::Object> receiptSendReceipt(QString partId, QString quantity, QString kind,
                                              QString zone, QString badge, QString path,
                                              QString fileName)
{
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("receive"));
    form.addField(QStringLiteral("part_id"), partId);
    form.addField(QStringLiteral("quantity"), quantity);
    form.addField(QStringLiteral("kind"), kind);
    form.addField(QStringLiteral("zone_id"), zone);
    form.addField(QStringLiteral("operator_payload"), badge);
    if (!path.isEmpty()) {
        const QByteArray type = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
        form.addFilePath(QStringLiteral("document"), path, fileName, type);
    }
    kjson::Object refusal;
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
            area::stock::endpoints::kStockReceivingPage.url(), std::move(form));
        kjson::Object answer = co_await std::move(posting);
        co_return answer;
    } catch (const KApiError &error) {
        if (!kjson::isTrue(kjson::at(error.body(), "operator_required")))
            throw;
        refusal = error.body();
    }
    co_return refusal;
}

/// Takes a chip out of sight at once and deletes it later: it may be the one whose click is
/// being handled.
void receiptRetire(QWidget *chip)
{
    if (!chip)
        return;
    chip->hide();
    chip->setObjectName(QString());
    chip->deleteLater();
}

} // namespace

StockReceiveDialog::StockReceiveDialog(StockReceivingLine line, const StockReceivingPage &page,
                                       QWidget *parent)
    : QWidget(parent), m_line(std::move(line)), m_labels(page.labels),
      m_stockZones(page.stockZones), m_assetZones(page.assetZones)
{
    setObjectName(QStringLiteral("stock-receive-dialog"));
    // As wide as the overlay allows (680 at most).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const std::optional<StockAssetClassification> &classification = m_line.assetClassification;
    m_mandatory = classification && classification->mandatory;
    m_kind = m_mandatory ? classification->kind : m_line.destKind;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kReceiptSpacing, kReceiptSpacing, kReceiptSpacing, kReceiptSpacing);
    column->setSpacing(KTheme::kSpaceS);

    // Head: the title, the line's name and its order, work order and supplier.
    QLabel *title = kKitText(t("confirm_title"), stock_type::kStockReceiveDialogTitleBoldPx,
                             QFont::Bold, KStockLook::kReceive);
    title->setObjectName(QStringLiteral("stock-receive-title"));
    column->addWidget(title);
    QLabel *name = kKitText(m_line.name, stock_type::kStockReceiveDialogNameDemiBoldPx,
                            QFont::DemiBold, KTheme::kInk);
    name->setObjectName(QStringLiteral("stock-receive-name"));
    column->addWidget(name);
    QStringList meta;
    for (const QString &value : {m_line.po, m_line.ticketCode, m_line.supplier}) {
        if (!value.isEmpty())
            meta.append(value);
    }
    QLabel *metaLine =
        kKitText(meta.join(QStringLiteral(" · ")), stock_type::kStockReceiveDialogMetaLineNormalPx,
                 QFont::Normal, KTheme::kMuted);
    metaLine->setObjectName(QStringLiteral("stock-receive-meta"));
    column->addWidget(metaLine);
    column->addSpacing(KTheme::kSpaceS);

    // Quantity: fixed at the pending one unless a partial receipt is allowed.
    column->addWidget(new KFieldLabel(t("qty_label")));
    m_qty = new QLineEdit(m_line.pending);
    m_qty->setObjectName(QStringLiteral("stock-receive-qty"));
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const bool partial = m_line.partialOk;
    m_qty->setReadOnly(!partial);
    column->addWidget(m_qty);
    if (!partial) {
        QLabel *hint = kKitText(t("partial_hint"), stock_type::kStockReceiveDialogHintNormalPx,
                                QFont::Normal, KTheme::kHint);
        hint->setObjectName(QStringLiteral("stock-receive-partial-hint"));
        column->addWidget(hint);
    }
    if (classification) {
        QLabel *reason =
            kKitText(classification->reason, stock_type::kStockReceiveDialogReasonDemiBoldPx,
                     QFont::DemiBold, KTheme::kWarning);
        reason->setObjectName(QStringLiteral("stock-receive-reason"));
        column->addWidget(reason);
    }
    column->addSpacing(KTheme::kSpaceS);

    // Destination chips.
    column->addWidget(new KFieldLabel(t("col_dest")));
    auto *chips = new QWidget;
    m_kindRow = new QHBoxLayout(chips);
    m_kindRow->setContentsMargins(0, 0, 0, 0);
    m_kindRow->setSpacing(KTheme::kSpaceS);
    m_kindRow->addStretch(1);
    column->addWidget(chips);

    m_stockInfo = kKitText(QString(), stock_type::kStockReceiveDialogStockInfoNormalPx,
                           QFont::Normal, KTheme::kSlate);
    m_stockInfo->setObjectName(QStringLiteral("stock-receive-stock-info"));
    column->addWidget(m_stockInfo);
    m_ticket = kKitText(QString(), stock_type::kStockReceiveDialogTicketDemiBoldPx, QFont::DemiBold,
                        KTheme::kSlate);
    m_ticket->setObjectName(QStringLiteral("stock-receive-ticket"));
    column->addWidget(m_ticket);

    // The place, from the zones of the chosen destination.
    m_zoneBox = new QWidget;
    auto *zoneColumn = new QVBoxLayout(m_zoneBox);
    zoneColumn->setContentsMargins(0, 0, 0, 0);
    zoneColumn->setSpacing(KTheme::kSpaceS);
    zoneColumn->addWidget(new KFieldLabel(t("location")));
    m_zoneSelect = new QComboBox;
    m_zoneSelect->setObjectName(QStringLiteral("stock-receive-zone"));
    m_zoneSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_zoneSelect->setMinimumContentsLength(12);
    connect(m_zoneSelect, &QComboBox::activated, this, [this](int index) {
        chooseZone(index < 0 ? QString() : m_zoneSelect->itemData(index).toString());
    });
    zoneColumn->addWidget(m_zoneSelect);
    column->addWidget(m_zoneBox);
    column->addSpacing(KTheme::kSpaceS);

    // The delivery document.
    column->addWidget(new KFieldLabel(t("doc"), false, t("doc_hint")));
    m_docButton = new QPushButton(KIcons::named(QStringLiteral("attach_file")), t("doc"));
    m_docButton->setObjectName(QStringLiteral("stock-receive-doc"));
    m_docButton->setProperty("kind", QStringLiteral("outlined"));
    connect(m_docButton, &QPushButton::clicked, this,
            [this] { kDetach(chooseDocument(), QStringLiteral("choosing a delivery document")); });
    auto *docRow = new QHBoxLayout;
    docRow->addWidget(m_docButton);
    docRow->addStretch(1);
    column->addLayout(docRow);
    m_docLabel = kKitText(QString(), stock_type::kStockReceiveDialogDocLabelNormalPx, QFont::Normal,
                          KTheme::kSlate);
    m_docLabel->setObjectName(QStringLiteral("stock-receive-doc-name"));
    m_docLabel->hide();
    column->addWidget(m_docLabel);

    m_errorAlert = new KAlert(QString(), KTheme::kError, KIcons::named(QStringLiteral("info")));
    m_errorAlert->setObjectName(QStringLiteral("stock-receive-error"));
    m_errorText = m_errorAlert->findChild<QLabel *>();
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorAlert->hide();
    column->addWidget(m_errorAlert);
    column->addSpacing(KTheme::kSpaceS);

    // Cancel and confirm, at the right.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new QPushButton(t("cancel"));
    m_cancel->setObjectName(QStringLiteral("stock-receive-cancel"));
    m_cancel->setProperty("kind", QStringLiteral("outlined"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            KOverlayHost::close(this, std::nullopt);
    });
    buttons->addWidget(m_cancel);
    m_confirm =
        new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white), t("confirm_btn"));
    m_confirm->setObjectName(QStringLiteral("stock-receive-confirm"));
    m_confirm->setProperty("kind", QStringLiteral("filled"));
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { kDetach(submit(), QStringLiteral("receiving a purchased line")); });
    m_ring = new KLoading(kReceiptRing, Qt::white, m_confirm);
    m_ring->setObjectName(QStringLiteral("stock-receive-busy"));
    m_ring->hide();
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    outer->addWidget(new KContentScroll(body, this));
    renderKind();
}

StockReceiveDialog::~StockReceiveDialog() = default;

QString StockReceiveDialog::t(std::string_view key) const
{
    return m_labels(key);
}

bool StockReceiveDialog::kindLocked() const
{
    return m_busy || m_mandatory;
}

void StockReceiveDialog::chooseKind(const QString &kind)
{
    if (kindLocked())
        return;
    m_kind = kind;
    m_zone.clear();
    renderKind();
}

void StockReceiveDialog::chooseZone(const QString &zone)
{
    if (m_busy)
        return;
    m_zone = zone;
    const int index = m_zoneSelect->findData(zone);
    m_zoneSelect->setCurrentIndex(index < 0 ? 0 : index);
}

void StockReceiveDialog::renderKind()
{
    // The chips are made anew: a chosen chip is filled, a locked one greyed.
    for (const QPointer<KChipButton> &chip : std::as_const(m_kindChips))
        receiptRetire(chip);
    m_kindChips.clear();
    for (const char *kind : kReceiptKinds) {
        const QString value = QString::fromLatin1(kind);
        KStat stat;
        stat.label = t("dest_" + std::string(kind));
        stat.selected = value == m_kind;
        if (!stat.selected)
            stat.color = kindLocked() ? KTheme::kMuted : KTheme::kChosen;
        stat.onTap = [this, value] { chooseKind(value); };
        auto *chip = kStatChip(std::move(stat));
        chip->setObjectName(QStringLiteral("stock-receive-kind-") + value);
        chip->setEnabled(!kindLocked());
        m_kindRow->insertWidget(int(m_kindChips.size()), chip);
        m_kindChips.append(chip);
    }

    const bool stockKind = m_kind == u"stock";
    if (stockKind) {
        const QString info =
            m_line.linkedStockItemId > 0
                ? m_line.stockItemName
                : m_line.stockTypeLabel + QStringLiteral(" · ") + t("dest_new_item");
        m_stockInfo->setText(info);
    }
    m_stockInfo->setVisible(stockKind);
    const QString ticket = m_line.ticketCode;
    const bool direct = m_kind == u"direct";
    m_ticket->setText(QStringLiteral("OS ") + ticket);
    m_ticket->setVisible(direct && !ticket.isEmpty());

    // A fresh list for each destination, showing the current zone.
    m_zoneBox->setVisible(!direct);
    m_zoneSelect->clear();
    m_zoneSelect->addItem(t("location_pending"), QString());
    for (const StockReceivingZone &zone : m_kind == u"asset" ? m_assetZones : m_stockZones)
        m_zoneSelect->addItem(zone.label, zone.id);
    const int index = m_zoneSelect->findData(m_zone);
    m_zoneSelect->setCurrentIndex(index < 0 ? 0 : index);
}

void StockReceiveDialog::setDocument(const QString &path)
{
    m_docPath = path;
    m_docName = QFileInfo(path).fileName();
    m_docLabel->setText(m_docName);
    m_docLabel->setVisible(!m_docName.isEmpty());
}

QCoro::Task<void> StockReceiveDialog::chooseDocument()
{
    if (m_busy)
        co_return;
    QPointer<StockReceiveDialog> guard(this);
    KPickOptions options;
    options.title = t("doc");
    options.filters = {t("doc") + QStringLiteral(" (*.pdf *.jpg *.jpeg *.png *.webp)")};
    try {
        QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
        const KPickResult picked = co_await std::move(picking);
        if (!guard || picked.files.isEmpty())
            co_return;
        setDocument(picked.files.first());
    } catch (const std::exception &error) {
        if (guard)
            setError(QString::fromUtf8(error.what()));
    } catch (...) {
        if (guard)
            setError(QStringLiteral("unknown error"));
    }
}

QCoro::Task<void> StockReceiveDialog::submit()
{
    if (m_busy)
        co_return;
    QPointer<StockReceiveDialog> guard(this);
    setBusy(true);
    setError({});
    const QString partId = m_line.id;
    const QString quantity = m_qty->text();
    const QString kind = m_kind;
    const QString zone = m_zone;
    const QString path = m_docPath;
    const QString fileName = m_docName;
    StockOperatorAction action = [partId, quantity, kind, zone, path,
                                  fileName](std::optional<QString> badge) {
        return receiptSendReceipt(partId, quantity, kind, zone, badge.value_or(QString()), path,
                                  fileName);
    };
    QString failure;
    try {
        QCoro::Task<std::optional<kjson::Object>> running =
            withStockOperator(this, DadiS(DadiApi::lang()), std::move(action));
        const std::optional<kjson::Object> answer = co_await std::move(running);
        if (!guard)
            co_return;
        if (answer) {
            if (!kjson::isTrue(kjson::at(*answer, "ok"))) {
                QString message = kjson::str(*answer, "message");
                if (message.isEmpty())
                    message = kjson::str(*answer, "error");
                throw KApiError(message, 422, QString(), {}, *answer);
            }
            KOverlayHost::close(this, QVariant::fromValue(*answer));
            co_return;
        }
    } catch (const KApiError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!guard)
        co_return;
    setBusy(false);
    setError(failure);
}

void StockReceiveDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_docButton->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_confirm->setEnabled(!busy);
    m_zoneSelect->setEnabled(!busy);
    m_confirm->setIcon(busy ? QIcon() : KIcons::named(QStringLiteral("check"), Qt::white));
    m_ring->setVisible(busy);
    if (busy) {
        m_ring->setGeometry(12, (m_confirm->height() - kReceiptRing) / 2, kReceiptRing,
                            kReceiptRing);
        m_ring->raise();
    }
    renderKind();
    // The overlay's back and scrim stay shut while a receipt is under way.
    if (std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this)) {
        options->backDismissible = !busy;
        KOverlayHost::setOptions(this, std::move(*options));
    }
}

void StockReceiveDialog::setError(const QString &error)
{
    m_error = error;
    m_errorText->setText(error);
    m_errorAlert->setVisible(!error.isEmpty());
}
