/*
 * Gathers the widgets of a receivable's detail: painted boxes, a grid of labelled values that
 * reflows with its width, the upload dialog and the picture page, beside a helper that cuts a
 * server's file name to a plain one. The upload dialog keeps its state in members and shows it
 * through one refresh method, which has to run after a change. Its two coroutines suspend while
 * the picker or the sending is under way, so they hold a guarded pointer and test it before they
 * touch the dialog again. The picture page decodes its bytes during construction and settles there
 * between picture and error text.
 */
#include "screens/receivables/rv_detail_parts.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "l10n/s.h"
#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_parts.h"
#include "ui/image/picture_view.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rvdetailparts {

// Each string serves twice: as the "document_type" value of the request and as the suffix of the
// label key shown in the combo box. A new type therefore needs a label entry too.
const char *const kDocumentTypes[] = {"receipt", "nohinsho", "seikyusho", "other"};
/// The largest picture decoded: 64 megapixels.
constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;

// Finishes with no answer, so that confirm() can await one kind of task and reach its error path
// even when no sender was given.
QCoro::Task<std::optional<kjson::Object>> noAnswer()
{
    co_return std::nullopt;
}

} // namespace rvdetailparts

// ---- file names

QString rvfile::proposedName(const QString &serverName)
{
    QString name = serverName;
    // With backslashes turned into slashes, one split handles both path styles: "a\b/c.pdf" gives
    // "c.pdf". A name ending in a separator gives an empty last part and so ends as "document".
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : std::as_const(name)) {
        if (c.category() != QChar::Other_Control && c != u'\x7f')
            kept.append(c);
    }
    // Dots and blanks are skipped in any mixture, so " ..x.pdf " becomes "x.pdf" and ".." becomes
    // "document". This runs after the control characters are gone, because one of them in front
    // would otherwise stop the loop early.
    qsizetype start = 0;
    while (start < kept.size() && (kept[start] == u'.' || kept[start].isSpace()))
        ++start;
    kept = kept.mid(start).trimmed();
    return kept.isEmpty() ? QStringLiteral("document") : kept;
}

// ---- boxes

RvBox::RvBox(QColor fill, QWidget *parent) : QWidget(parent), m_fill(fill) {}

void RvBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), m_fill, rvpal::kLine, 8);
}

// ---- field grid

RvFieldGrid::RvFieldGrid(QList<Field> fields, QWidget *parent) : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    for (const Field &field : fields) {
        auto *box = new RvBox(rvpal::kHeadFill);
        box->setObjectName(QStringLiteral("detail-field-") + field.first);
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(10, 8, 10, 8);
        col->setSpacing(2);
        col->addWidget(kKitText(field.first, receivables_type::kRvFieldGridDemiBoldPx,
                                QFont::DemiBold, rvpal::kMuted));
        QLabel *value = kKitText(field.second, receivables_type::kRvFieldGridNormalPx,
                                 QFont::Normal, rvpal::kInk);
        value->setObjectName(QStringLiteral("detail-field-value"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        col->addWidget(value);
        m_boxes.append(box);
    }
    // m_columns starts at 0, so this first call gets past the early return in place() and puts the
    // boxes into the layout.
    place(1);
}

// Moves the existing boxes to new cells. Taking a widget out of the layout neither deletes it nor
// changes its parent, so the boxes stay alive between the two loops. Cells fill row by row: with
// two columns, box 3 lands in row 1, column 1.
void RvFieldGrid::place(int columns)
{
    // Resize events arrive in quick succession, and most of them leave the column count alone;
    // without this test each would rebuild the layout.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *box : std::as_const(m_boxes))
        m_grid->removeWidget(box);
    // Both stretches are set each time. If column 1 kept its stretch of 1 after a change to one
    // column, it would hold half the width while empty.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        m_grid->addWidget(m_boxes[i], int(i / columns), int(i % columns));
}

void RvFieldGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(event->size().width() >= 420 && window()->width() > 700 ? 2 : 1);
}

// ---- tab chip

// ---- upload dialog

RvUploadDialog::RvUploadDialog(kjson::Labels labels, kjson::Object query, Send send,
                               std::function<QString()> lastError, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels)), m_query(std::move(query)),
      m_send(std::move(send)), m_lastError(std::move(lastError))
{
    setObjectName(QStringLiteral("receivable-upload"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 16);
    outer->setSpacing(12);
    outer->addWidget(kKitText(t("financial_attach_section_title"),
                              receivables_type::kRvUploadDialogBoldPx, QFont::Bold, rvpal::kInk));

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(kKitText(t("financial_attach_section_hint"),
                            receivables_type::kRvUploadDialogNormalPx, QFont::Normal,
                            rvpal::kMuted));
    col->addWidget(kKitText(t("financial_attachment_doc_type_label"),
                            receivables_type::kRvUploadDialogDemiBoldPx, QFont::DemiBold,
                            rvpal::kMuted));
    m_types = new QComboBox;
    m_types->setObjectName(QStringLiteral("receivable-upload-type"));
    m_types->setAccessibleName(t("financial_attachment_doc_type_label"));
    for (const char *type : rvdetailparts::kDocumentTypes) {
        const QString key = QStringLiteral("financial_attachment_doc_type_") + QLatin1String(type);
        // The translated label is what the user sees; the raw type travels as item data, and the
        // code reads only that back.
        m_types->addItem(m_labels.entries.value(key), QString::fromLatin1(type));
    }
    m_types->setCurrentIndex(m_types->findData(m_type));
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the
    // preselection above does not run this handler.
    connect(m_types, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_types->itemData(index).toString();
        m_type = chosen.isEmpty() ? QStringLiteral("seikyusho") : chosen;
    });
    col->addWidget(m_types);
    m_fileButton = new QPushButton;
    m_fileButton->setObjectName(QStringLiteral("receivable-upload-file"));
    m_fileButton->setIcon(KIcons::named(QStringLiteral("attach_file"), rvpal::kNavy));
    m_fileButton->setCursor(Qt::PointingHandCursor);
    m_fileButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid "
                       "%3;border-radius:" KCSS_RADIUS_SMALL ";padding:8px 14px;text-align:left;}")
            .arg(KTheme::kSurface.name(), rvpal::kNavy.name(), rvpal::kLine.name()));
    // A click handler cannot await, so the coroutine is handed to kDetach; confirm() is started
    // the same way.
    connect(m_fileButton, &QPushButton::clicked, this,
            [this] { kDetach(chooseFile(), QStringLiteral("receivable upload file")); });
    col->addWidget(m_fileButton);
    m_errorLine =
        kKitText({}, receivables_type::kRvUploadDialogDemiBoldPx2, QFont::DemiBold, rvpal::kDanger);
    m_errorLine->setObjectName(QStringLiteral("receivable-upload-error"));
    m_errorLine->hide();
    col->addWidget(m_errorLine);
    auto *scroll = new KContentScroll(body);
    outer->addWidget(scroll, 1);

    // The buttons sit in the outer layout, beside the scroll area and not in it, so they stay in
    // view when the body has to scroll.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QToolButton;
    m_cancel->setObjectName(QStringLiteral("receivable-upload-cancel"));
    m_cancel->setText(t("cancel"));
    m_cancel->setAutoRaise(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Closing is refused during an upload here as well as by the disabled button, so the dialog
    // does not report false while a request is still running.
    connect(m_cancel, &QToolButton::clicked, this, [this] {
        if (!m_uploading)
            KOverlayHost::close(this, QVariant(false));
    });
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(t("confirm"));
    m_confirm->setObjectName(QStringLiteral("receivable-upload-confirm"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    // The disabled fill needs the HexArgb form, because the plain name() of a colour drops its
    // alpha and the 0.4 would be lost.
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:" KCSS_RADIUS_SMALL ";padding:8px 18px;font-weight:600;}"
                       "QPushButton:disabled{background:%3;}")
            .arg(rvpal::kNavy.name(), KRole::kOnAccent.name(),
                 KKitStyle::withAlpha(rvpal::kNavy, 0.4).name(QColor::HexArgb)));
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { kDetach(confirm(), QStringLiteral("receivable upload")); });
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    update();
}

QString RvUploadDialog::t(const char *key) const
{
    return m_labels.entries.value(QString::fromUtf8(key));
}

// Serves both as the state of the confirm button and as the entry test of confirm(), so the two
// cannot disagree.
bool RvUploadDialog::canConfirm() const
{
    return m_file.has_value() && !m_uploading;
}

// Brings every control in line with m_file, m_uploading and m_error; call it after changing one of
// them. The name hides QWidget::update(), so a plain update() inside this class refreshes the
// controls and does not request a repaint.
void RvUploadDialog::update()
{
    m_fileButton->setText(m_file ? m_file->name : t("qos_btn_choose_file"));
    m_fileButton->setEnabled(!m_uploading);
    m_types->setEnabled(!m_uploading);
    m_cancel->setEnabled(!m_uploading);
    m_confirm->setEnabled(canConfirm());
    m_errorLine->setText(m_error);
    m_errorLine->setVisible(!m_error.isEmpty());
}

// Lets the user pick a file and keeps the first one returned. An empty result leaves an earlier
// choice in place.
QCoro::Task<void> RvUploadDialog::chooseFile()
{
    if (m_uploading)
        co_return;
    QPointer<RvUploadDialog> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.title = t("financial_attach_section_title");
    options.filters = {QStringLiteral("PDF, JPG, PNG, WEBP (*.pdf *.jpg *.jpeg *.png *.webp)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult result = co_await std::move(picking);
    // The dialog can be gone once the picker returns, so the guard is tested before any member.
    // m_uploading is read again because a confirm may have started in the meantime, and the file
    // must not change under it.
    if (!guard || result.files.isEmpty() || m_uploading)
        co_return;
    m_file = RPickedFile::fromPath(result.files.first());
    update();
}

// Sends the chosen file and either closes the dialog or returns it to an editable state with an
// error. The file and type survive a failure, so the user can confirm again at once.
QCoro::Task<void> RvUploadDialog::confirm()
{
    if (!canConfirm())
        co_return;
    QPointer<RvUploadDialog> guard(this);
    // Set before the first suspension, so a second click finds canConfirm() false and sends
    // nothing.
    m_uploading = true;
    m_error.clear();
    update();
    // The request is built on a copy, which leaves m_query as it was given for another attempt.
    kjson::Object body = m_query;
    body["action"] = "upload_attachment";
    body["document_type"] = kjson::jstr(m_type);
    // This copy lives in the coroutine frame. If the dialog is destroyed during the wait, m_send
    // goes with it, while the callable and whatever it captured last until the sending ends.
    Send send = m_send;
    QCoro::Task<std::optional<kjson::Object>> sending =
        send ? send(std::move(body), m_file) : rvdetailparts::noAnswer();
    const std::optional<kjson::Object> answer = co_await std::move(sending);
    if (!guard)
        co_return;
    // m_uploading stays true on this path, so nothing can be sent a second time while the overlay
    // closes.
    if (answer) {
        KOverlayHost::close(this, QVariant(true));
        co_return;
    }
    m_uploading = false;
    // The last error is asked for only after the failure. An empty text would leave the error line
    // hidden, hence the general message as a fallback.
    m_error = m_lastError ? m_lastError() : QString();
    if (m_error.isEmpty())
        m_error = S::t(QStringLiteral("common_error"));
    update();
}

// ---- picture page

QImage RvImagePage::decode(const QByteArray &bytes)
{
    // The data has to be set before the buffer is opened, since QBuffer ignores setData() while
    // open.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Four bytes a pixel at the pixel limit; the size check refuses earlier when the header
    // tells the size.
    reader.setAllocationLimit(int(rvdetailparts::kMaxPixels * 4 / (1024 * 1024)));
    // The size comes from the header, before any pixels are decoded. 8192 by 8192 is exactly the
    // limit and passes; 8193 by 8192 is refused. The product is taken in 64 bits because 50000 by
    // 50000 already overflows an int. A format that gives no size goes on to read(), where the
    // allocation limit of 256 MB applies.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > rvdetailparts::kMaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

RvImagePage::RvImagePage(const QByteArray &bytes, const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receivable-image-page"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kOverlayPageBar(this, name, QStringLiteral("receivable-image-close"));
    bar->setObjectName(QStringLiteral("receivable-image-bar"));
    bar->setFixedHeight(KTheme::kAppBarHeight);
    column->addWidget(bar);
    QImage image = decode(bytes);
    // On this path m_zoom stays null, so users of zoomView() have to test it. The bar is already
    // in place, so the page can still be closed.
    if (image.isNull()) {
        QLabel *error =
            kKitText(S::t(QStringLiteral("common_error")),
                     receivables_type::kRvImagePageErrorDemiBoldPx, QFont::DemiBold, rvpal::kMuted);
        error->setObjectName(QStringLiteral("receivable-image-error"));
        error->setAlignment(Qt::AlignCenter);
        column->addWidget(error, 1);
        return;
    }
    auto *picture = new KPictureView(std::move(image), KPictureView::Fit::Contain);
    picture->setObjectName(QStringLiteral("receivable-image"));
    m_zoom = new KZoomImageView(picture, 0.5, 5.0);
    m_zoom->setObjectName(QStringLiteral("receivable-image-zoom"));
    column->addWidget(m_zoom, 1);
}
