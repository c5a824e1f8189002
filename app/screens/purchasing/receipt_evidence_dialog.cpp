/*
 * Shows the window in which a delivery slip is checked before it is handed back, and a page that
 * displays one picture. With OCR values, the dialog builds a field per evidence key, and the
 * confirm button works in two steps: the first click sends the typed values through the review
 * call and lists the answer, the second closes the dialog with the values. Without OCR values
 * there is nothing to check, so the first click closes it. The review, the error and the busy flag
 * are the shared state, and refresh() turns them into what is visible, so a change to any of them
 * has to be followed by a call to it.
 */
#include "screens/purchasing/receipt_evidence_dialog.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/purchasing/model/receipt_detail_model.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/image/picture_view.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace receipt_evidence {

// An empty `kind` leaves the property unset, so the button keeps the style of one without a kind.
QPushButton *button(const QString &shown, const QString &name, const QString &kind = {})
{
    auto *b = new QPushButton(kPlainButtonText(shown));
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    if (!kind.isEmpty())
        b->setProperty("kind", kind);
    return b;
}

} // namespace receipt_evidence

// Builds every widget once; later changes only go through refresh(). The call at the end must stay
// last, as it uses the progress bar, the error label, the review box and the confirm button.
ReceiptEvidenceDialog::ReceiptEvidenceDialog(ReceiptEvidenceInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input))
{
    setObjectName(QStringLiteral("receipt-evidence-dialog"));
    // As wide as the dialog allows (560), as high as its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 16);
    outer->setSpacing(12);

    QLabel *title =
        kKitText(l(m_input.ocr ? "purchase_nohinsho_check_action" : "detail_method_file"),
                 purchasing_type::kReceiptEvidenceDialogTitleBoldPx, QFont::Bold, KTheme::kText);
    title->setObjectName(QStringLiteral("receipt-evidence-title"));
    outer->addWidget(title);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(10);
    QLabel *file = kKitText(m_input.fileName, purchasing_type::kReceiptEvidenceDialogFileDemiBoldPx,
                            QFont::DemiBold, KTheme::kText);
    file->setObjectName(QStringLiteral("receipt-evidence-file"));
    column->addWidget(file);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("receipt-evidence-progress"));
    // Minimum and maximum both 0 make Qt draw a moving busy bar instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);
    m_errorLabel = kKitText(QString(), purchasing_type::kReceiptEvidenceDialogErrorLabelDemiBoldPx,
                            QFont::DemiBold, KTheme::kError);
    m_errorLabel->setObjectName(QStringLiteral("receipt-evidence-error"));
    column->addWidget(m_errorLabel);
    m_reviewBox = new QWidget;
    m_reviewBox->setObjectName(QStringLiteral("receipt-evidence-review"));
    m_reviewLines = new QVBoxLayout(m_reviewBox);
    m_reviewLines->setContentsMargins(0, 0, 0, 0);
    m_reviewLines->setSpacing(4);
    column->addWidget(m_reviewBox);
    QLabel *expected = kKitText(
        m_input.expectedSuppliers + QStringLiteral(" · ") + m_input.expectedAmount,
        purchasing_type::kReceiptEvidenceDialogExpectedNormalPx, QFont::Normal, KTheme::kMuted);
    expected->setObjectName(QStringLiteral("receipt-evidence-expected"));
    column->addWidget(expected);

    if (m_input.ocr) {
        for (const char *key : purchasing::kEvidenceKeys) {
            const QString name = QString::fromLatin1(key);
            // The raw text differs from the other keys twice: it gets a multi-line editor, and its
            // caption key has no "field_" part. A key `x` would take its caption from
            // "financial_receipt_capture_field_x".
            const bool raw = name == u"raw_text";
            const QString caption =
                raw ? l("financial_receipt_capture_raw_text")
                    : kjson::str(m_input.labels,
                                 "financial_receipt_capture_field_" + std::string(key));
            column->addWidget(kKitText(caption, purchasing_type::kReceiptEvidenceDialogDemiBoldPx,
                                       QFont::DemiBold, KTheme::kMuted));
            const QString initial = kjson::str(*m_input.ocr, key);
            QWidget *field = nullptr;
            if (raw) {
                auto *edit = new QPlainTextEdit(initial);
                const int line = edit->fontMetrics().lineSpacing();
                // Four text lines plus 16 px: a line spacing of 18 gives a height of 88. Longer
                // text scrolls inside the editor.
                edit->setFixedHeight(line * 4 + 16);
                // A review holds only for the values it was made from, so an edit drops it and the
                // button goes back to checking. Without a review there is nothing to drop, and
                // typing costs no refresh.
                connect(edit, &QPlainTextEdit::textChanged, this, [this] {
                    if (m_review) {
                        m_review.reset();
                        refresh();
                    }
                });
                field = edit;
            } else {
                auto *edit = new QLineEdit(initial);
                edit->setMinimumHeight(40);
                // textEdited fires for the user's typing only, not for setText(), so filling a
                // field from code would leave the review standing.
                connect(edit, &QLineEdit::textEdited, this, [this] {
                    if (m_review) {
                        m_review.reset();
                        refresh();
                    }
                });
                field = edit;
            }
            field->setObjectName(QStringLiteral("receipt-evidence-") + name);
            m_fields.insert(name, field);
            column->addWidget(field);
        }
    }
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("receipt-evidence-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scroll->setWidget(body);
    // QScrollArea::setWidget() turns on the body's background fill, so both fills are switched off
    // after it; done earlier, the body's would come back.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // With fields the area keeps at least 420 px and scrolls the rest. Without them it is as high
    // as the body's size hint, measured once here and not again when refresh() shows or hides
    // parts.
    scroll->setMinimumHeight(m_input.ocr ? 420 : 0);
    if (!m_input.ocr)
        scroll->setMinimumHeight(body->sizeHint().height());
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    QPushButton *cancel = receipt_evidence::button(
        l("cancel"), QStringLiteral("receipt-evidence-cancel"), QStringLiteral("text"));
    // Closing with no value is how a cancel differs from a confirm, which passes the values. This
    // button stays enabled during a check, so the dialog can go away while confirm() is waiting.
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    actions->addWidget(cancel);
    m_confirm = receipt_evidence::button(QString(), QStringLiteral("receipt-evidence-confirm"));
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { kDetach(confirm(), QStringLiteral("checking a delivery slip")); });
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
    refresh();
}

QString ReceiptEvidenceDialog::l(const char *key) const
{
    return kjson::str(m_input.labels, key);
}

// The result holds every evidence key, with the text as typed and untrimmed. A key without a field
// gets an empty text, which without OCR is the case for all of them.
kjson::Object ReceiptEvidenceDialog::values() const
{
    kjson::Object out;
    for (const char *key : purchasing::kEvidenceKeys) {
        QString value;
        if (QWidget *field = m_fields.value(QString::fromLatin1(key))) {
            if (auto *line = qobject_cast<QLineEdit *>(field))
                value = line->text();
            else if (auto *area = qobject_cast<QPlainTextEdit *>(field))
                value = area->toPlainText();
        }
        out[key] = kjson::jstr(value);
    }
    return out;
}

void ReceiptEvidenceDialog::refresh()
{
    m_progress->setVisible(m_busy);
    const QString error = m_error ? KLoadCycle::defaultFailureText(m_error) : QString();
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
    // takeAt() hands over the layout item but not its label, so both are deleted; otherwise old
    // lines would stay in the box beside the new ones.
    while (QLayoutItem *item = m_reviewLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_review) {
        for (const QString &line : purchasing::receiptReviewLines(*m_review, m_input.labels)) {
            QLabel *shown = kKitText(line, purchasing_type::kReceiptEvidenceDialogShownDemiBoldPx,
                                     QFont::DemiBold, KTheme::kText);
            shown->setObjectName(QStringLiteral("receipt-evidence-review-line"));
            m_reviewLines->addWidget(shown);
        }
    }
    m_reviewBox->setVisible(m_review.has_value());
    for (QWidget *field : std::as_const(m_fields))
        field->setEnabled(!m_busy);
    m_confirm->setEnabled(!m_busy);
    // The condition must match the one in confirm(), or the caption would promise another step
    // than the click takes. OCR without a review shows the check caption; OCR with a review, or no
    // OCR, shows "confirm".
    m_confirm->setText(kPlainButtonText(
        l(!m_input.ocr || m_review ? "confirm" : "purchase_nohinsho_check_action")));
}

// A failed check leaves the review empty and shows the error, so the next click checks again with
// the current values.
QCoro::Task<void> ReceiptEvidenceDialog::confirm()
{
    if (m_busy)
        co_return;
    if (!m_input.ocr || m_review) {
        KOverlayHost::close(this, QVariant::fromValue(values()));
        co_return;
    }
    // The dialog may be destroyed during the wait; the guard is tested before any member is
    // touched again.
    QPointer<ReceiptEvidenceDialog> guard(this);
    // Set before the first suspension, so a second click returns at the top instead of starting
    // another check. refresh() also locks the fields, which keeps the values equal to those being
    // reviewed.
    m_busy = true;
    m_error = nullptr;
    refresh();
    // The copy lives in the coroutine's frame, so the callable outlasts the dialog if that closes
    // during the call.
    const ReceiptReviewCall call = m_input.review;
    QCoro::Task<kjson::Object> comparing = call(values());
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(comparing));
    if (!guard)
        co_return;
    m_busy = false;
    if (answer)
        m_review = answer.take();
    m_error = answer.failure();
    refresh();
}

// Bytes that do not decode, an empty array included, give a null image: the page then shows the
// error text under its bar, and `m_picture` is not set to true.
ReceiptImagePage::ReceiptImagePage(const QString &name, const QByteArray &bytes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receipt-image-page"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kOverlayPageBar(this, name, QStringLiteral("receipt-image-close"));
    bar->setObjectName(QStringLiteral("receipt-image-bar"));
    column->addWidget(bar);
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        QLabel *error = kKitText(S::t(QStringLiteral("common_error")),
                                 purchasing_type::kReceiptImagePageErrorDemiBoldPx, QFont::DemiBold,
                                 KTheme::kMuted);
        error->setObjectName(QStringLiteral("receipt-image-error"));
        error->setAlignment(Qt::AlignCenter);
        column->addWidget(error, 1);
        return;
    }
    m_picture = true;
    auto *picture = new KPictureView(std::move(image));
    // The size is read back from the view because `image` has been moved from. Fixing it to the
    // picture's own pixels means a 1200 x 800 image gives a 1200 x 800 widget.
    picture->setFixedSize(picture->image().size());
    auto *zoom = new KZoomImageView(picture, 0.5, 5.0);
    zoom->setObjectName(QStringLiteral("receipt-image-zoom"));
    column->addWidget(zoom, 1);
}
