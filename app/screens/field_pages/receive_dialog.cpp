/*
 * Builds and runs the dialog that books goods in, either for one order item with a quantity or for
 * a whole order. The constructor lays out the steps and then starts loading the destinations, and
 * each destination form reports its current value back into a map kept by item id. Every change
 * ends in refresh(), which derives the enabled buttons, the document line and the sending state
 * from the members, with canSend() as the one gate for confirming. submit() posts the receipt
 * through the operator identification, which may run the post with a badge, and closes the overlay
 * with the server's answer on success. While a receipt is being sent the busy flag locks the
 * inputs, cancelling and the overlay's back action.
 */
#include "screens/field_pages/receive_dialog.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace area::field_pages {

namespace receive_view {

// Sizes are in pixels. They are kept together because several depend on each other, such as the
// dot and its radius, or the spinner and its place in the confirm button.
constexpr int kPad = 20;
constexpr int kGap = 12;
constexpr int kHeadThumb = 64;
constexpr int kItemThumb = 32;
constexpr int kPreview = 44;
constexpr int kStepDot = 22;
constexpr int kSpinner = 16;
constexpr int kFactRadius = 10;
constexpr int kQtyWidth = 120;
// Both limits are handed to the image picker for camera pictures; chooseFile() applies neither of
// them.
constexpr int kPhotoMaxWidth = 2000;
constexpr int kPhotoQuality = 85;

/// The extensions a delivery-note file may have.
const QStringList kDocumentTypes = {QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                    QStringLiteral("png"),  QStringLiteral("webp"),
                                    QStringLiteral("heic"), QStringLiteral("pdf")};

/// A step heading: the number in a small filled circle, then the text.
QWidget *stepTitle(const QString &number, const QString &text, const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    auto *dot = new QLabel(number);
    dot->setTextFormat(Qt::PlainText);
    dot->setAlignment(Qt::AlignCenter);
    dot->setFixedSize(kStepDot, kStepDot);
    // The radius is half the fixed size, 22 / 2 = 11, which turns the square label into a circle.
    // The first arg() call fills %1 and %2 together, so the following one fills %3.
    dot->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:%3px;font-weight:700;")
                           .arg(KTheme::kPrimary.name(), KTheme::kOnPrimary.name())
                           .arg(kStepDot / 2));
    layout->addWidget(dot);
    layout->addWidget(
        fieldLabel(text, field_pages_type::kReceiveFieldPx, QFont::DemiBold, KTheme::kText), 1);
    return row;
}

/// A fact tile: the icon, the label in upper case and the value in bold; light red with a red
/// value when late.
QWidget *fact(const QString &icon, const QString &label, const QString &value, bool late,
              const QString &name)
{
    auto *tile = new QFrame;
    tile->setObjectName(name);
    tile->setProperty("late", late);
    const QColor fill = late ? KRole::kDangerSoft : KTheme::kNeutralFill;
    const QColor line = late ? KRole::kDanger : KTheme::kLine;
    const QColor ink = late ? KRole::kDanger : KTheme::kText;
    // The selector names this one frame. QLabel is itself a QFrame, so a plain QFrame rule would
    // also draw the border and fill around the icon and texts inside. The name passed in must
    // therefore match the object name set above.
    tile->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;"
                                       "border-radius:%4px;}")
                            .arg(name, fill.name(), line.name())
                            .arg(kFactRadius));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(kGap, KTheme::kSpaceS, kGap, KTheme::kSpaceS);
    row->setSpacing(KTheme::kSpaceS);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(icon, ink).pixmap(18, 18));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(fieldLabel(label.toUpper(), field_pages_type::kReceiveFactCaptionPx,
                                 QFont::DemiBold, KTheme::kMuted));
    // The value label gets a name of its own derived from the tile, for example
    // receive-fact-eta-value inside receive-fact-eta.
    column->addWidget(fieldLabel(value, field_pages_type::kReceiveFieldPx, QFont::Bold, ink,
                                 name + QStringLiteral("-value")));
    row->addLayout(column, 1);
    return tile;
}

// Joins only the parts that have text, so a missing one leaves no stray separator: "A", "" and "B"
// with " · " give "A · B". All parts empty gives an empty string, which makes the header hide its
// subtitle.
QString joinedNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

/// Sends one receipt attempt. An answer that asks for an operator (also as a refusal) comes
/// back as the answer, so that the operator identification can ask for a badge.
QCoro::Task<kjson::Object> postReceipt(ReceiveFields fields, QString photo, QString document,
                                       std::optional<QString> badge)
{
    // The parameters are taken by value because this is a coroutine: they must still exist after
    // the wait, when the caller's variables may be gone.
    KMultipartForm form;
    for (const ReceiveField &field : fields)
        form.addField(field.first, field.second);
    // Sent with every attempt, with or without a badge; the badge itself is a separate field that
    // is left out entirely when there is none.
    form.addField(QStringLiteral("operator_capable"), QStringLiteral("1"));
    if (badge)
        form.addField(QStringLiteral("operator_payload"), *badge);
    // At most one attachment goes out, and the photo wins. The dialog clears one path whenever it
    // sets the other, so normally just one of them is filled.
    if (!photo.isEmpty())
        v18file(form, QStringLiteral("receipt_camera"), photo);
    else if (!document.isEmpty())
        v18file(form, QStringLiteral("receipt_document"), document);
    QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
        area::field_pages::endpoints::kReceiptsPage.url(), std::move(form));
    // The attempt turns an exception into a value, so the refusal can be examined in ordinary code
    // below.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (answer)
        co_return answer.take();
    // Only an API refusal whose body asks for an operator is turned into an answer. Any other
    // failure, such as a network error or a different refusal, is thrown on to the caller. Because
    // rethrow() leaves the function, the pointer is known to be set at the last line.
    const KApiError *refusal = answer.failureAs<KApiError>();
    if (!refusal || !area::field_pages::ReceiptAnswer::fromJson(refusal->body()).operatorRequired)
        answer.rethrow();
    co_return refusal->body();
}

} // namespace receive_view

namespace rv = receive_view;

// ---- The dialog.

ReceiveDialog::ReceiveDialog(ReceiveInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input))
{
    // The item takes precedence when both are given. The build methods below test m_item and
    // m_order, so these must be read before any of them runs.
    if (m_input.item)
        m_item = ReceiptLine::fromJson(*m_input.item);
    else if (m_input.order)
        m_order = ReceiptOrderHead::fromJson(*m_input.order);
    setObjectName(QStringLiteral("receive-dialog"));
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("receive-content"));
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(rv::kPad, rv::kPad, rv::kPad, rv::kPad);
    column->setSpacing(rv::kGap);
    column->addWidget(buildHeader());
    column->addWidget(rv::stepTitle(QStringLiteral("1"), l("purchase_receipts_step_what"),
                                    QStringLiteral("receive-step-what")));
    column->addWidget(buildFacts());
    // An order lists its items here and gets no quantity step, so m_qty, m_minus, m_plus and m_all
    // stay null for it; code that touches them has to check first.
    if (!m_input.isItem())
        column->addWidget(buildOrderItems());

    // The destinations: a spinner while they load, the failure in red, else one form each.
    auto *destBox = new QWidget;
    destBox->setObjectName(QStringLiteral("receive-destinations"));
    m_destColumn = new QVBoxLayout(destBox);
    m_destColumn->setContentsMargins(0, 0, 0, 0);
    m_destColumn->setSpacing(rv::kGap);
    // The spinner and the error text stay in the column for the dialog's whole life and are only
    // shown or hidden; the destination forms are added below them.
    m_destLoading = new KLoading;
    m_destLoading->setObjectName(QStringLiteral("receive-dest-loading"));
    m_destColumn->addWidget(m_destLoading, 0, Qt::AlignHCenter);
    m_destErrorText = fieldLabel(QString(), field_pages_type::kReceiveBodyPx, QFont::Medium,
                                 KRole::kDanger, QStringLiteral("receive-dest-error"));
    m_destErrorText->hide();
    m_destColumn->addWidget(m_destErrorText);
    column->addWidget(destBox);

    if (m_input.isItem()) {
        column->addWidget(rv::stepTitle(QStringLiteral("2"), l("purchase_receiving_qty_label"),
                                        QStringLiteral("receive-step-qty")));
        column->addWidget(buildQuantity());
    }
    // The document step follows the quantity step when there is one: an item counts 1, 2, 3 and an
    // order 1, 2.
    column->addWidget(rv::stepTitle(m_input.isItem() ? QStringLiteral("3") : QStringLiteral("2"),
                                    l("purchase_receiving_doc"),
                                    QStringLiteral("receive-step-doc")));
    column->addWidget(buildDocument());
    column->addStretch(1);

    contentColumn->addWidget(new KContentScroll(body, content), 1);
    contentColumn->addWidget(buildFooter());

    // The operator strip above it all: badge scans identify the operator while it is open.
    m_station = new StockOperatorStation(DadiS(DadiApi::lang()), content, true, {}, this);
    m_station->setObjectName(QStringLiteral("receive-station"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_station);

    m_picker = new KImagePicker(this);
    m_picker->setObjectName(QStringLiteral("receive-photo-picker"));

    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return loadDestinations(ticket); });
    // The failure is shown by this dialog in its own red line, through the finished signal
    // connected below.
    m_cycle->setHostShowsFailure(true);
    connect(m_cycle, &KLoadCycle::finished, this, [this](bool ok) {
        if (!ok)
            destinationsFailed();
    });
    // refresh() uses the header, document and footer widgets without null checks, so it may first
    // run only once all of them are built. The load starts last, when the finished handler is
    // already connected.
    refresh();
    m_cycle->reload();
}

ReceiveDialog::~ReceiveDialog() = default;

QWidget *ReceiveDialog::buildHeader()
{
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("receive-header"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rv::kGap);
    // The full picture is preferred and the small one is the fallback. An order has no picture
    // here, so the path stays empty, the thumbnail gets the inventory icon name and no bearer
    // headers are made.
    QString photo;
    if (m_item) {
        photo = m_item->photoFull;
        if (photo.isEmpty())
            photo = m_item->photo;
    }
    auto *thumb = new V18Thumb(photo, rv::kHeadThumb, QStringLiteral("inventory_2"),
                               photo.isEmpty() ? KMediaHeaders() : v18bearer());
    thumb->setObjectName(QStringLiteral("receive-thumb"));
    row->addWidget(thumb, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(fieldLabel(l("purchase_receiving_confirm_title").toUpper(),
                                field_pages_type::kReceiveEyebrowPx, QFont::DemiBold,
                                KTheme::kEyebrow, QStringLiteral("receive-overline")));
    QString title;
    QString subtitle;
    if (m_item) {
        title = m_item->name;
        subtitle = rv::joinedNonEmpty({m_item->po, m_item->ticketCode, m_item->supplier},
                                      QStringLiteral(" · "));
    } else if (m_order) {
        title = l("purchase_receipts_receive_order") + QStringLiteral(" · ") + m_order->code;
        subtitle = m_order->title;
    }
    texts->addWidget(fieldLabel(title, field_pages_type::kReceiveTitlePx, QFont::Bold,
                                KTheme::kText, QStringLiteral("receive-title")));
    QLabel *sub = fieldLabel(subtitle, field_pages_type::kReceiveBodyPx, QFont::Normal,
                             KTheme::kMuted, QStringLiteral("receive-subtitle"));
    sub->setVisible(!subtitle.isEmpty());
    texts->addWidget(sub);
    row->addLayout(texts, 1);

    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("receive-close"));
    m_close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
    m_close->setAutoRaise(true);
    m_close->setToolTip(l("close"));
    m_close->setAccessibleName(l("close"));
    connect(m_close, &QToolButton::clicked, this, [this] { cancel(); });
    row->addWidget(m_close, 0, Qt::AlignTop);
    return head;
}

QWidget *ReceiveDialog::buildFacts()
{
    auto *facts = new QWidget;
    facts->setObjectName(QStringLiteral("receive-facts"));
    auto *row = new QHBoxLayout(facts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rv::kGap);
    // An order shows a single tile with the number of its item ids, and no arrival date.
    if (!m_item) {
        const QString count =
            receiveFmt(l("purchase_receipts_items_count"), QString::number(m_input.ids().size()));
        row->addWidget(rv::fact(QStringLiteral("inventory_2"), l("purchase_receipts_fact_pending"),
                                count, false, QStringLiteral("receive-fact-pending")),
                       1);
        return facts;
    }
    const ReceiptLine &item = *m_item;
    row->addWidget(rv::fact(QStringLiteral("inventory_2"), l("purchase_receipts_fact_pending"),
                            item.pendingText(), false, QStringLiteral("receive-fact-pending")),
                   1);
    // The arrival tile is left out when the item has no date; when it is late the tile turns red.
    const QString &eta = item.eta;
    if (!eta.isEmpty()) {
        row->addWidget(rv::fact(QStringLiteral("event"), l("financial_buy_items_col_arrival"), eta,
                                item.late, QStringLiteral("receive-fact-eta")),
                       1);
    }
    return facts;
}

QWidget *ReceiveDialog::buildOrderItems()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("receive-order-items"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    // The rows are for reading only: an order is received as a whole, so there is no quantity
    // field per item.
    for (const kjson::Object &record : m_input.orderItems()) {
        const ReceiptLine entry = ReceiptLine::fromJson(record);
        auto *row = new QHBoxLayout;
        row->setSpacing(rv::kGap);
        const QString &photo = entry.photo;
        row->addWidget(new V18Thumb(photo, rv::kItemThumb, QStringLiteral("inventory_2"),
                                    photo.isEmpty() ? KMediaHeaders() : v18bearer()),
                       0, Qt::AlignTop);
        auto *name = new KKitLabel(entry.name, field_pages_type::kReceiveBodyPx, QFont::Medium,
                                   KTheme::kText);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        // Caps the name at two text lines; with a line spacing of 18 pixels that is 36. Anything
        // longer is cut off, which keeps the rows of a long order compact.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
        row->addWidget(name, 1);
        row->addWidget(fieldLabel(entry.pendingText().trimmed(), field_pages_type::kReceiveBodyPx,
                                  QFont::DemiBold, KTheme::kText),
                       0, Qt::AlignTop);
        column->addLayout(row);
    }
    return box;
}

QWidget *ReceiveDialog::buildQuantity()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    // When partial receipts are not allowed the field is read-only, plus and minus are disabled
    // and a hint with a lock explains why. refresh() applies the same rule again together with the
    // busy state, so a change here must be made there too.
    const bool partial = m_input.partialOk();
    m_minus = new QToolButton;
    m_minus->setObjectName(QStringLiteral("receive-qty-minus"));
    m_minus->setIcon(KIcons::named(QStringLiteral("remove")));
    m_minus->setAccessibleName(l("purchase_receiving_qty_label") + QStringLiteral(" −1"));
    m_minus->setEnabled(partial);
    connect(m_minus, &QToolButton::clicked, this, [this] { step(-1); });
    row->addWidget(m_minus);
    m_qty = new QLineEdit(m_input.startQuantity());
    m_qty->setObjectName(QStringLiteral("receive-qty"));
    m_qty->setAlignment(Qt::AlignCenter);
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setReadOnly(!partial);
    m_qty->setFixedWidth(rv::kQtyWidth);
    // Connected after the field got its starting text. An earlier connection could run refresh()
    // while the footer and other widgets it uses do not exist yet. Later calls to setText() do
    // emit this signal, which is how step() and fillAll() update the confirm button.
    connect(m_qty, &QLineEdit::textChanged, this, [this] { refresh(); });
    row->addWidget(m_qty);
    m_plus = new QToolButton;
    m_plus->setObjectName(QStringLiteral("receive-qty-plus"));
    m_plus->setIcon(KIcons::named(QStringLiteral("add")));
    m_plus->setAccessibleName(l("purchase_receiving_qty_label") + QStringLiteral(" +1"));
    m_plus->setEnabled(partial);
    connect(m_plus, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(m_plus);
    // Stays usable when partial receipts are not allowed, since it fills in the full amount.
    m_all = new QPushButton(l("purchase_receipts_qty_all"));
    m_all->setObjectName(QStringLiteral("receive-qty-all"));
    m_all->setProperty("kind", QStringLiteral("outlined"));
    connect(m_all, &QPushButton::clicked, this, [this] { fillAll(); });
    row->addWidget(m_all);
    row->addStretch(1);
    column->addLayout(row);
    if (!partial) {
        auto *hint = new QHBoxLayout;
        hint->setSpacing(KTheme::kSpaceS);
        auto *lock = new QLabel;
        lock->setPixmap(KIcons::named(QStringLiteral("lock"), KTheme::kMuted).pixmap(14, 14));
        hint->addWidget(lock, 0, Qt::AlignTop);
        hint->addWidget(fieldLabel(l("purchase_receiving_partial_hint"),
                                   field_pages_type::kReceiveHintSmallPx, QFont::Normal,
                                   KTheme::kMuted, QStringLiteral("receive-partial-hint")),
                        1);
        column->addLayout(hint);
    }
    return box;
}

QWidget *ReceiveDialog::buildDocument()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    m_photoButton =
        new QPushButton(KIcons::named(QStringLiteral("photo_camera")), l("ddf_take_photo"));
    m_photoButton->setObjectName(QStringLiteral("receive-photo"));
    m_photoButton->setProperty("kind", QStringLiteral("outlined"));
    // The slot cannot wait for a coroutine, so the task is detached, with a text that describes
    // the work. The same pattern is used for choosing a file and for sending.
    connect(m_photoButton, &QPushButton::clicked, this,
            [this] { kDetach(takePhoto(), QStringLiteral("taking a delivery-note photo")); });
    buttons->addWidget(m_photoButton);
    m_fileButton =
        new QPushButton(KIcons::named(QStringLiteral("attach_file")), l("qos_btn_choose_file"));
    m_fileButton->setObjectName(QStringLiteral("receive-file"));
    m_fileButton->setProperty("kind", QStringLiteral("outlined"));
    connect(m_fileButton, &QPushButton::clicked, this,
            [this] { kDetach(chooseFile(), QStringLiteral("choosing a delivery-note file")); });
    buttons->addWidget(m_fileButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto *chosen = new QHBoxLayout;
    chosen->setSpacing(KTheme::kSpaceS);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("receive-photo-preview"));
    m_preview->setFixedSize(rv::kPreview, rv::kPreview);
    // The pixmap keeps its own proportions; takePhoto() scales it to cover the square instead of
    // letting the label stretch it.
    m_preview->setScaledContents(false);
    m_preview->hide();
    chosen->addWidget(m_preview);
    m_docName = fieldLabel(QString(), field_pages_type::kReceiveBodyPx, QFont::Normal,
                           KTheme::kMuted, QStringLiteral("receive-doc-name"));
    chosen->addWidget(m_docName, 1);
    column->addLayout(chosen);
    column->addWidget(fieldLabel(l("purchase_receiving_doc_hint"),
                                 field_pages_type::kReceiveHintSmallPx, QFont::Normal,
                                 KTheme::kMuted, QStringLiteral("receive-doc-hint")));
    auto *after = new QHBoxLayout;
    after->setSpacing(KTheme::kSpaceS);
    auto *printer = new QLabel;
    printer->setPixmap(KIcons::named(QStringLiteral("print"), KTheme::kMuted).pixmap(14, 14));
    after->addWidget(printer, 0, Qt::AlignTop);
    after->addWidget(fieldLabel(l("purchase_receipts_after_label"),
                                field_pages_type::kReceiveHintSmallPx, QFont::Normal,
                                KTheme::kMuted, QStringLiteral("receive-after-label")),
                     1);
    column->addLayout(after);
    return box;
}

QWidget *ReceiveDialog::buildFooter()
{
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("receive-footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(rv::kPad, rv::kGap, rv::kPad, rv::kPad);
    row->setSpacing(rv::kGap);
    row->addStretch(1);
    m_cancel = new QPushButton(l("cancel"));
    m_cancel->setObjectName(QStringLiteral("receive-cancel"));
    m_cancel->setProperty("kind", QStringLiteral("outlined"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    row->addWidget(m_cancel);
    // Created without text or icon, because refresh() sets both according to the busy state.
    m_confirm = new QPushButton;
    m_confirm->setObjectName(QStringLiteral("receive-confirm"));
    m_confirm->setProperty("kind", QStringLiteral("filled"));
    // %2 appears twice, so the enabled and the disabled button share one text colour while the
    // background changes from %1 to %3.
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;}"
                       "QPushButton:disabled{background:%3;color:%2;}")
            .arg(KRole::kSuccess.name(), KTheme::kOnPrimary.name(), KRole::kSuccessTint.name()));
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { kDetach(submit(), QStringLiteral("sending a goods receipt")); });
    // The spinner is a child of the button but in no layout, so refresh() has to position it by
    // hand whenever it is shown.
    m_sending = new KLoading(rv::kSpinner, KTheme::kOnPrimary, m_confirm);
    m_sending->setObjectName(QStringLiteral("receive-sending"));
    m_sending->hide();
    row->addWidget(m_confirm);
    return footer;
}

void ReceiveDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The guard is attached to the overlay's options for this widget, so it is tried when the
    // dialog is shown, and again from setBusy().
    guardBack();
}

void ReceiveDialog::guardBack()
{
    // Back and Esc are refused while a receipt is under way.
    std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this);
    // Does nothing when there are no overlay options for this widget or a guard is already set.
    // Repeated calls are therefore harmless, and a guard set by someone else is not replaced.
    if (!options || options->backGuard)
        return;
    QPointer<ReceiveDialog> self(this);
    // The guard reads the busy state at the moment it is asked, so it needs no update when that
    // state changes. It holds a weak pointer, and a dialog that is gone no longer blocks going
    // back.
    options->backGuard = [self] { return !self || !self->busy(); };
    KOverlayHost::setOptions(this, std::move(*options));
}

QCoro::Task<void> ReceiveDialog::loadDestinations(KLoadTicket ticket)
{
    const QList<qint64> ids = m_input.ids();
    QList<kjson::Object> records;
    // The destinations are fetched one after another, one request per item id, so the records keep
    // the order of the ids. An order with three items makes three requests, and a failure in the
    // second fails the whole load with no forms shown.
    for (const qint64 id : ids) {
        kjson::Object query;
        query["action"] = "destination";
        query["id"] = id;
        QCoro::Task<kjson::Object> getting = KApi::instance().get(
            area::field_pages::endpoints::kReceiptsPage.url(), std::move(query));
        const kjson::Object answer = co_await std::move(getting);
        // Checked after every wait and before any member is touched; a load whose ticket no longer
        // holds ends without changing anything.
        if (!ticket)
            co_return;
        records.append(receiveDestinationRecords(answer));
    }
    // A record whose zones or stock are not lists makes the answer unreadable.
    QList<DestFormState> states;
    for (const kjson::Object &record : records)
        states.append(DestFormState(record));
    m_destinations = std::move(states);
    m_loaded = true;
    m_destError = nullptr;
    showDestinations();
}

void ReceiveDialog::destinationsFailed()
{
    // Besides holding the text's source, a set error tells refresh() not to bring the spinner
    // back. Clearing the destinations and the loaded flag keeps canSend() false.
    m_destError = m_cycle->failure();
    m_destinations.clear();
    m_loaded = false;
    m_destLoading->hide();
    m_destErrorText->setText(v18err(m_destError));
    m_destErrorText->show();
    refresh();
}

void ReceiveDialog::showDestinations()
{
    m_destLoading->hide();
    m_destErrorText->hide();
    // Old forms are removed before new ones are added. deleteLater() leaves the actual deletion to
    // the event loop, and the weak pointers skip forms that are already gone.
    for (const QPointer<DestForm> &form : std::as_const(m_forms)) {
        if (form)
            form->deleteLater();
    }
    m_forms.clear();
    QPointer<ReceiveDialog> self(this);
    for (const DestFormState &state : std::as_const(m_destinations)) {
        const qint64 id = state.id();
        // The callback captures the id by value and the dialog weakly, since the form reports
        // later, long after this loop has ended. Each report replaces the earlier value for that
        // id and re-evaluates the confirm button.
        auto *form = new DestForm(state, [self, id](const DestValue &value) {
            if (!self)
                return;
            self->m_values.insert(id, value);
            self->refresh();
        });
        m_destColumn->addWidget(form);
        m_forms.append(form);
    }
    refresh();
}

QString ReceiveDialog::quantityText() const
{
    // Empty for a whole order, which has no quantity field.
    return m_qty ? m_qty->text() : QString();
}

QString ReceiveDialog::documentName() const
{
    // Takes what follows the last slash. A name without a slash is kept whole, because
    // lastIndexOf() gives -1 and the cut then starts at 0.
    if (!m_photo.isEmpty())
        return m_photo.mid(m_photo.lastIndexOf(u'/') + 1);
    if (!m_document.isEmpty())
        return QFileInfo(m_document).fileName();
    return {};
}

// Decides both whether the confirm button is enabled and whether submit() goes ahead. An empty
// destination list is refused explicitly, as the loop below would otherwise accept it without
// checking anything.
bool ReceiveDialog::canSend() const
{
    if (m_busy || !m_loaded || m_destinations.isEmpty())
        return false;
    for (const DestFormState &state : m_destinations) {
        // Every destination needs a reported and complete value. With items 7 and 9 where only 7
        // has reported, 9 is not found in the map and sending stays blocked.
        const auto found = m_values.constFind(state.id());
        if (found == m_values.constEnd() || !found->complete)
            return false;
    }
    // The quantity is checked for a single item only; an order has none to check.
    if (!m_input.isItem())
        return true;
    return m_input.quantityOk(quantityText());
}

void ReceiveDialog::step(double step)
{
    if (!m_qty || !m_input.partialOk() || m_busy)
        return;
    // The new text is worked out by the input model from whatever is typed at the moment. Setting
    // it emits textChanged, so no separate refresh is needed.
    m_qty->setText(m_input.stepped(m_qty->text(), step));
}

void ReceiveDialog::fillAll()
{
    // Unlike step(), this does not ask whether partial receipts are allowed, because it sets the
    // maximum.
    if (!m_qty || m_busy)
        return;
    m_qty->setText(receiveTrim(m_input.max()));
}

QCoro::Task<void> ReceiveDialog::takePhoto()
{
    if (m_busy)
        co_return;
    // The dialog can be destroyed while the camera is open, so the weak pointer is tested before
    // any member is used after the wait.
    QPointer<ReceiveDialog> guard(this);
    KImagePickOptions options;
    options.maxWidth = rv::kPhotoMaxWidth;
    options.quality = rv::kPhotoQuality;
    QCoro::Task<std::optional<QString>> picking =
        m_picker->pick(this, KImageSource::Camera, std::move(options));
    KOutcome<std::optional<QString>> picked = co_await kAttempt(std::move(picking));
    if (!guard)
        co_return;
    if (!picked) {
        v18snack(this, v18err(picked.failure()), false);
        co_return;
    }
    // A pick that succeeded without a path leaves the earlier photo or document as it was.
    if (!picked.value())
        co_return;
    // Photo and document exclude each other: setting one clears the other, here and in
    // chooseFile().
    m_photo = *picked.value();
    m_document.clear();
    // Decoded once per picked photo: the dialog refreshes on every keystroke.
    const QPixmap picture(m_photo);
    // Expanding makes the shorter side fill the 44 pixel square: a 2000 by 1000 picture becomes 88
    // by 44, and the label shows only the part that fits.
    m_preview->setPixmap(picture.scaled(rv::kPreview, rv::kPreview, Qt::KeepAspectRatioByExpanding,
                                        Qt::SmoothTransformation));
    refresh();
}

QCoro::Task<void> ReceiveDialog::chooseFile()
{
    if (m_busy)
        co_return;
    QPointer<ReceiveDialog> guard(this);
    KPickOptions options;
    options.title = l("qos_btn_choose_file");
    // Builds a dialog filter of the form "name (*.jpg *.jpeg ...)" from the same list that is
    // checked after the pick, so the two cannot drift apart.
    QStringList patterns;
    for (const QString &type : rv::kDocumentTypes)
        patterns.append(QStringLiteral("*.") + type);
    options.filters = {l("purchase_receiving_doc") + QStringLiteral(" (") + patterns.join(u' ') +
                       u')'};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
    KOutcome<KPickResult> picked = co_await kAttempt(std::move(picking));
    if (!guard)
        co_return;
    if (!picked) {
        v18snack(this, v18err(picked.failure()), false);
        co_return;
    }
    // The first file of an allowed type; a platform dialog may let others through.
    for (const QString &path : picked.value().files) {
        // The suffix is compared in lower case, so "NOTE.PDF" matches "pdf". If no file matches,
        // the loop ends and the earlier choice stays.
        if (rv::kDocumentTypes.contains(QFileInfo(path).suffix().toLower())) {
            m_document = path;
            m_photo.clear();
            m_preview->clear();
            refresh();
            co_return;
        }
    }
}

void ReceiveDialog::cancel()
{
    // Closes without a value, which sets it apart from a successful receipt, where the answer is
    // passed along. While busy the request is ignored.
    if (!m_busy)
        KOverlayHost::close(this, std::nullopt);
}

QCoro::Task<void> ReceiveDialog::submit()
{
    // Checked again here, not just through the disabled button; the busy flag inside it also stops
    // a second send while the first is running.
    if (!canSend())
        co_return;
    QPointer<ReceiveDialog> guard(this);
    QList<qint64> destIds;
    for (const DestFormState &state : std::as_const(m_destinations))
        destIds.append(state.id());
    const std::optional<ReceiveFields> fields =
        m_input.receiptFields(destIds, m_values, quantityText());
    // No fields could be formed from the input. This is reported before the dialog turns busy, so
    // nothing has to be unlocked.
    if (!fields) {
        v18snack(this, v18err(nullptr), false);
        co_return;
    }
    setBusy(true);
    const ReceiveFields sent = *fields;
    const QString photo = m_photo;
    const QString document = m_document;
    // The action owns copies of the fields and paths, so a run with a badge sends the same receipt
    // as the run without one and does not depend on the dialog still existing.
    StockOperatorAction action = [sent, photo, document](std::optional<QString> badge) {
        return rv::postReceipt(sent, photo, document, std::move(badge));
    };
    QCoro::Task<std::optional<kjson::Object>> running =
        withStockOperator(this, DadiS(DadiApi::lang()), std::move(action));
    KOutcome<std::optional<kjson::Object>> outcome = co_await kAttempt(std::move(running));
    if (!guard)
        co_return;
    // Three endings are possible: an answer, handled here; a failure, shown at the end; and no
    // answer at all without a failure, which just unlocks the dialog again.
    if (outcome && outcome.value()) {
        const kjson::Object &answer = *outcome.value();
        // A refusal that came with a success status is a failure all the same.
        const ReceiptAnswer read = ReceiptAnswer::fromJson(answer);
        if (!read.refused) {
            // The dialog stays busy while it closes, so the same receipt cannot be confirmed a
            // second time in between.
            KOverlayHost::close(this, QVariant::fromValue(answer));
            co_return;
        }
        setBusy(false);
        v18snack(this,
                 v18err(std::make_exception_ptr(
                     KApiError(read.refusalText(), 422, QString(), {}, answer))),
                 false);
        co_return;
    }
    setBusy(false);
    if (!outcome)
        v18snack(this, v18err(outcome.failure()), false);
}

void ReceiveDialog::setBusy(bool busy)
{
    m_busy = busy;
    guardBack();
    refresh();
}

// Derives the widgets' state from the members and can be called as often as needed. It runs on
// each keystroke, so costly work such as decoding the photo belongs elsewhere.
void ReceiveDialog::refresh()
{
    const bool partial = m_input.partialOk();
    m_close->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_photoButton->setEnabled(!m_busy);
    m_fileButton->setEnabled(!m_busy);
    // Minus, plus, all and the field are created together in buildQuantity(), so one check covers
    // the four of them.
    if (m_minus) {
        m_minus->setEnabled(partial && !m_busy);
        m_plus->setEnabled(partial && !m_busy);
        m_all->setEnabled(!m_busy);
        m_qty->setReadOnly(!partial || m_busy);
    }
    // This only ever shows the spinner; hiding it is left to showDestinations() and
    // destinationsFailed().
    if (!m_loaded && !m_destError)
        m_destLoading->show();

    const QString name = documentName();
    m_docName->setText(name.isEmpty() ? l("purchase_receipts_doc_pick") : name);
    m_docName->setProperty("empty", name.isEmpty());
    m_preview->setVisible(!m_photo.isEmpty());

    m_confirm->setEnabled(canSend());
    if (m_busy) {
        m_confirm->setIcon(QIcon());
        // The leading spaces make room for the spinner, which lies over the left part of the
        // button.
        m_confirm->setText(QStringLiteral("      ") + l("purchase_receipts_sending"));
        // Centres the spinner vertically: in a button 40 pixels high, (40 - 16) / 2 puts it 12
        // from the top. The position follows the height at this moment, so it is worked out on
        // each refresh while busy.
        m_sending->setGeometry(rv::kGap, (m_confirm->height() - rv::kSpinner) / 2, rv::kSpinner,
                               rv::kSpinner);
        m_sending->show();
        m_sending->raise();
    } else {
        m_confirm->setIcon(KIcons::named(QStringLiteral("check"), KTheme::kOnPrimary));
        m_confirm->setText(l("purchase_receiving_confirm_btn"));
        m_sending->hide();
    }
}

} // namespace area::field_pages
