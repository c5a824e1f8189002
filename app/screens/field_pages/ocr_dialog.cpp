/*
 * Runs a dialog in which a photo or file of a delivery note is sent for reading and the matching
 * receipt lines are offered as cards. takePhoto and chooseFile hand their file to readFile,
 * searchAgain sends the corrected fields instead, and both ways end in send, which stores the
 * answer and redraws. The state is m_busy, m_message, m_error, m_preview, m_answer and
 * m_candidates; after changing it, refresh brings the widgets in line, and buildCandidates must
 * run for the cards. The dialog ends through choose with a result or through closeEmpty without
 * one. m_closed is set by both, and the coroutines check it after their waits so that a late
 * answer changes nothing.
 */
#include "screens/field_pages/ocr_dialog.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/json_read.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receive_model.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace area::field_pages {

namespace ocr_view {

// 90 seconds, handed to the post of a reading; while it runs the dialog stays busy, though it can
// still be closed.
constexpr std::chrono::milliseconds kReadTimeout{90'000};
constexpr int kPad = 20;
constexpr int kGap = 10;
constexpr int kTitleIcon = 22;
constexpr int kSpinner = 16;
constexpr int kThumb = 44;
constexpr int kCardPad = 10;
constexpr int kCardRadius = 12;
constexpr int kBoxRadius = 10;
constexpr int kShortField = 190;
// Two short fields and the gap between them: 190 + 10 + 190 = 390. A long field spans both
// columns, so these values have to change together for the edges to line up.
constexpr int kLongField = 390;
/// What the narrow layout keeps off a field pair's share of the window.
constexpr int kNarrowSlack = 96;
/// The largest picture a preview decodes, in megabytes.
constexpr int kPreviewAllocationMb = 64;

/// The file types a note may be.
const QStringList kNoteTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                QStringLiteral("png"), QStringLiteral("webp"),
                                QStringLiteral("pdf")};

/// Sends one reading and reads its answer (an unreadable answer fails like a failed request).
QCoro::Task<OcrAnswer> readNote(KMultipartForm form)
{
    // The form is moved into the request and cannot be sent again afterwards; a new reading needs
    // a new form. Failures of the request leave here as exceptions and become an outcome in send.
    QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
        area::field_pages::endpoints::kReceiptsPage.url(), std::move(form), kReadTimeout);
    const kjson::Object answer = co_await std::move(posting);
    co_return OcrAnswer::fromJson(answer);
}

/// The text a reason chip shows.
QString reasonText(const QString &why, const std::function<QString(std::string_view)> &label)
{
    // "po" has a fixed text and needs no label. The other known codes go through the table to the
    // server's text, so "qty" shows what is stored under purchase_receipts_ocr_f_qty, and a code
    // that is not in the table is shown as it came.
    if (why == u"po")
        return QStringLiteral("PO");
    static const QHash<QString, const char *> keys = {
        {QStringLiteral("os"), "purchase_receipts_ocr_f_os"},
        {QStringLiteral("drawing"), "purchase_receipts_ocr_f_drawing"},
        {QStringLiteral("title"), "purchase_receipts_ocr_f_title"},
        {QStringLiteral("supplier"), "purchase_receipts_ocr_f_supplier"},
        {QStringLiteral("item"), "purchase_receipts_ocr_f_item"},
        {QStringLiteral("qty"), "purchase_receipts_ocr_f_qty"},
    };
    const auto key = keys.constFind(why);
    return key == keys.constEnd() ? why : label(*key);
}

/// A texts table read once: every member as its text.
QHash<QString, QString> textsOf(kjson::Object labels)
{
    // textMap takes a pointer, so the object is first wrapped in a local value that lives until
    // the map has been built.
    const kjson::Value table(std::move(labels));
    return kjson::textMap(&table);
}

} // namespace ocr_view

namespace ov = ocr_view;

// Builds all fixed widgets once; later changes only set texts, visibility and widths, apart from
// the cards, which buildCandidates makes anew. Widgets created without a parent get theirs when
// their layout belongs to a widget.
OcrDialog::OcrDialog(kjson::Object labels, QHash<qint64, kjson::Object> items, QWidget *parent)
    : QWidget(parent), m_labels(ov::textsOf(std::move(labels))), m_items(std::move(items))
{
    setObjectName(QStringLiteral("receipt-ocr"));
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The head: the camera mark over the centred title.
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("receipt-ocr-head"));
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(ov::kPad, ov::kPad, ov::kPad, 0);
    headColumn->setSpacing(KTheme::kSpaceS);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(QStringLiteral("photo_camera"), KTheme::kPrimary)
                        .pixmap(ov::kTitleIcon, ov::kTitleIcon));
    headColumn->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel *title = kKitText(l("purchase_receipts_ocr_title", QStringLiteral("OCR")),
                             field_pages_type::kOcrTitlePx, QFont::Bold, KTheme::kText,
                             QStringLiteral("receipt-ocr-title"));
    title->setAlignment(Qt::AlignHCenter);
    headColumn->addWidget(title);
    outer->addWidget(head);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(ov::kPad, ov::kGap, ov::kPad, ov::kGap);
    column->setSpacing(ov::kGap);
    m_hint = kKitText(l("purchase_receipts_ocr_hint"), field_pages_type::kReceiveBodyPx,
                      QFont::Normal, KTheme::kMuted, QStringLiteral("receipt-ocr-hint"));
    column->addWidget(m_hint);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("receipt-ocr-preview"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->hide();
    column->addWidget(m_image);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ov::kGap);
    // Created without a text because its wording depends on the state: refresh, called at the end
    // of the constructor, sets text, accessible name and tooltip.
    m_camera = new QPushButton(KIcons::named(QStringLiteral("photo_camera")), QString());
    m_camera->setObjectName(QStringLiteral("receipt-ocr-camera"));
    m_camera->setProperty("kind", QStringLiteral("filled"));
    connect(m_camera, &QPushButton::clicked, this,
            [this] { kDetach(takePhoto(), QStringLiteral("photographing a delivery note")); });
    // Side by side whatever the width: a narrow window cuts their texts rather than the dialog.
    m_camera->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttons->addWidget(m_camera, 1);
    m_file = new QPushButton(KIcons::named(QStringLiteral("attach_file")),
                             l("purchase_receipts_ocr_file"));
    m_file->setObjectName(QStringLiteral("receipt-ocr-file"));
    m_file->setProperty("kind", QStringLiteral("outlined"));
    // A button without its label is still named (by the dialog's title).
    const QString unlabelled = l("purchase_receipts_ocr_title", QStringLiteral("OCR"));
    m_file->setAccessibleName(m_file->text().isEmpty() ? unlabelled : m_file->text());
    connect(m_file, &QPushButton::clicked, this,
            [this] { kDetach(chooseFile(), QStringLiteral("choosing a delivery note")); });
    m_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The button may be cut narrower than its text, so the tooltip keeps the whole text within
    // reach.
    m_file->setToolTip(m_file->text());
    buttons->addWidget(m_file, 1);
    column->addLayout(buttons);

    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("receipt-ocr-status"));
    auto *statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(KTheme::kSpaceS);
    m_spinner = new KLoading(ov::kSpinner, KTheme::kPrimary);
    m_spinner->setObjectName(QStringLiteral("receipt-ocr-spinner"));
    statusRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_statusText = kKitText(QString(), field_pages_type::kReceiveBodyPx, QFont::Medium,
                            KTheme::kMuted, QStringLiteral("receipt-ocr-message"));
    statusRow->addWidget(m_statusText, 1);
    column->addWidget(m_status);

    // The fields read from the note, for correction.
    m_readBox = new QWidget;
    m_readBox->setObjectName(QStringLiteral("receipt-ocr-read"));
    auto *readColumn = new QVBoxLayout(m_readBox);
    readColumn->setContentsMargins(0, 0, 0, 0);
    readColumn->setSpacing(ov::kGap);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kLine.name()));
    readColumn->addWidget(divider);
    readColumn->addWidget(kKitText(l("purchase_receipts_ocr_read_title"),
                                   field_pages_type::kOcrHeadingPx, QFont::Bold, KTheme::kText,
                                   QStringLiteral("receipt-ocr-read-title")));
    m_fieldGrid = new QGridLayout;
    m_fieldGrid->setHorizontalSpacing(ov::kGap);
    m_fieldGrid->setVerticalSpacing(ov::kGap);
    // Makes one field with its caption as placeholder, accessible name and tooltip. The
    // placeholder vanishes once the field has text, and then the tooltip still tells which field
    // it is. The field has no parent yet; it gets one when placeFields adds it to m_fieldGrid,
    // which is part of m_readBox by then.
    const auto field = [this](const char *key, const char *name) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        const QString caption = l(key);
        edit->setPlaceholderText(caption);
        edit->setAccessibleName(caption);
        edit->setToolTip(caption);
        return edit;
    };
    m_po = field("purchase_receipts_ocr_f_po", "receipt-ocr-po");
    m_os = field("purchase_receipts_ocr_f_os", "receipt-ocr-os");
    m_title = field("purchase_receipts_ocr_f_title", "receipt-ocr-f-title");
    m_supplier = field("purchase_receipts_ocr_f_supplier", "receipt-ocr-supplier");
    m_itemsField = field("purchase_receipts_ocr_f_item", "receipt-ocr-items");
    m_qty = field("purchase_receipts_ocr_f_qty", "receipt-ocr-qty");
    // Only a hint for on-screen keyboards: there is no validator, so the quantity may still hold
    // any text and is passed on as typed.
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_research = new QPushButton(KIcons::named(QStringLiteral("search")),
                                 l("purchase_receipts_ocr_research"));
    m_research->setObjectName(QStringLiteral("receipt-ocr-research"));
    m_research->setProperty("kind", QStringLiteral("outlined"));
    m_research->setAccessibleName(m_research->text().isEmpty() ? unlabelled : m_research->text());
    connect(m_research, &QPushButton::clicked, this,
            [this] { kDetach(searchAgain(), QStringLiteral("searching a delivery note again")); });
    readColumn->addLayout(m_fieldGrid);
    column->addWidget(m_readBox);

    m_candidateBox = new QWidget;
    m_candidateBox->setObjectName(QStringLiteral("receipt-ocr-candidates"));
    m_candidateColumn = new QVBoxLayout(m_candidateBox);
    m_candidateColumn->setContentsMargins(0, 0, 0, 0);
    m_candidateColumn->setSpacing(ov::kGap);
    column->addWidget(m_candidateBox);
    column->addStretch(1);
    outer->addWidget(new KContentScroll(body, this), 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(ov::kPad, ov::kGap, ov::kPad, ov::kPad);
    footer->addStretch(1);
    auto *close = new QPushButton(l("close", QStringLiteral("OK")));
    close->setObjectName(QStringLiteral("receipt-ocr-close"));
    close->setProperty("kind", QStringLiteral("text"));
    close->setAccessibleName(close->text());
    connect(close, &QPushButton::clicked, this, [this] { closeEmpty(); });
    footer->addWidget(close);
    outer->addLayout(footer);

    // A child of the dialog, so it is destroyed with it, even while a pick is waiting; takePhoto
    // therefore checks its guard after the wait.
    m_picker = new KImagePicker(this);
    m_picker->setObjectName(QStringLiteral("receipt-ocr-picker"));
    // placeFields has to come after the fields, the button and the grid exist, as it uses them
    // all. refresh then hides what needs an answer, since m_answer is still empty here.
    placeFields();
    refresh();
}

OcrDialog::~OcrDialog() = default;

// Builds the dialog from a map with `labels` and `items`. The dialog returned has no parent, so
// the caller has to place it or delete it.
OcrDialog *OcrDialog::fromValues(const kjson::Object &values)
{
    QHash<qint64, kjson::Object> items;
    const kjson::Object byId = kjson::object(kjson::at(values, "items"));
    for (const auto &entry : byId) {
        // Entries that are not maps are skipped. The keys are texts and become numbers, "17"
        // giving 17, so that items can be found by their numeric id; if two keys read as the same
        // number, the one met later replaces the earlier.
        if (const kjson::Object *item = kjson::obj(&entry.value())) {
            const kjson::Value key(entry.key());
            items.insert(kjson::integerOrHex(&key), *item);
        }
    }
    return new OcrDialog(kjson::object(kjson::at(values, "labels")), std::move(items));
}

// Looks up one of the server's texts. An empty text counts as a missing one, so the fallback also
// replaces a label that was sent as "".
QString OcrDialog::l(std::string_view key, const QString &fallback) const
{
    // Converted with the view's own size, because a string_view need not end in a null character.
    const QString text = m_labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return text.isEmpty() ? fallback : text;
}

// Measures the window around the dialog and not the dialog itself, whose width is capped by
// kMaxWidth and would not tell how much room there is.
bool OcrDialog::narrow() const
{
    const QWidget *shell = window();
    return shell && shell->width() < kNarrowWindow;
}

OcrFields OcrDialog::fields() const
{
    // Filled by position: the order must stay that of the members of OcrFields, and match what
    // setFields writes back. A swap would compile unnoticed, since these are all texts.
    return {m_po->text(),       m_os->text(),         m_title->text(),
            m_supplier->text(), m_itemsField->text(), m_qty->text()};
}

void OcrDialog::setFields(const OcrFields &fields)
{
    m_po->setText(fields.po);
    m_os->setText(fields.os);
    m_title->setText(fields.title);
    m_supplier->setText(fields.supplier);
    m_itemsField->setText(fields.items);
    m_qty->setText(fields.qty);
}

void OcrDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_narrowShown holds the layout that placeFields last applied, so the fields are placed anew
    // when the window crosses kNarrowWindow in either direction.
    if (narrow() != m_narrowShown)
        placeFields();
}

void OcrDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Needed besides the call in the constructor: without a parent, window() was the dialog itself
    // there, and only once it is shown inside its host does the width count.
    placeFields();
}

void OcrDialog::placeFields()
{
    // Wide: the short fields 190 and the long ones 390 px; narrow: half of the window less the
    // margins, and twice that plus the gap.
    m_narrowShown = narrow();
    // With a narrow window of 400 px a short field gets (400 - 96) / 2 = 152 and a long one 152 *
    // 2 + 10 = 314. Below 96 px the difference would be negative, so the short width stops at 0.
    const int windowWidth = window() ? window()->width() : kMaxWidth;
    const int shortWidth =
        m_narrowShown ? std::max(0, (windowWidth - ov::kNarrowSlack) / 2) : ov::kShortField;
    const int longWidth = m_narrowShown ? shortWidth * 2 + ov::kGap : ov::kLongField;
    for (QLineEdit *edit : {m_po, m_os, m_qty})
        edit->setFixedWidth(shortWidth);
    for (QLineEdit *edit : {m_title, m_supplier, m_itemsField})
        edit->setFixedWidth(longWidth);
    m_research->setFixedWidth(shortWidth);
    // The grid is filled on the first call only; later calls find it filled and change just the
    // widths. The rows are PO and OS, title, supplier, items, then quantity beside the search
    // button. Column 2 holds nothing and takes the spare width, which keeps the fields together at
    // the left.
    if (m_fieldGrid->count() == 0) {
        m_fieldGrid->addWidget(m_po, 0, 0);
        m_fieldGrid->addWidget(m_os, 0, 1);
        m_fieldGrid->addWidget(m_title, 1, 0, 1, 2);
        m_fieldGrid->addWidget(m_supplier, 2, 0, 1, 2);
        m_fieldGrid->addWidget(m_itemsField, 3, 0, 1, 2);
        m_fieldGrid->addWidget(m_qty, 4, 0);
        m_fieldGrid->addWidget(m_research, 4, 1);
        m_fieldGrid->setColumnStretch(2, 1);
    }
}

// Brings the widgets in line with the state and changes none of that state, so it may be called at
// any time. The cards are not its work: it only shows or hides their box.
void OcrDialog::refresh()
{
    const bool answered = m_answer.has_value();
    // The wording changes to a retake as soon as there is an answer or a picture. After a failed
    // reading of a PDF there is neither, so the first wording returns.
    m_camera->setText(answered || !m_preview.isEmpty() ? l("purchase_receipts_ocr_retake")
                                                       : l("purchase_receipts_ocr_take"));
    m_camera->setAccessibleName(m_camera->text().isEmpty()
                                    ? l("purchase_receipts_ocr_title", QStringLiteral("OCR"))
                                    : m_camera->text());
    m_camera->setToolTip(m_camera->text());
    m_camera->setEnabled(!m_busy);
    m_file->setEnabled(!m_busy);
    m_research->setEnabled(!m_busy);
    // The row is also shown without the spinner, for the engine line after a reading or for an
    // error, which is red. With no message and nothing running it takes no space.
    m_status->setVisible(m_busy || !m_message.isEmpty());
    m_spinner->setVisible(m_busy);
    m_statusText->setText(m_message);
    m_statusText->setColor(m_error ? KTone::kRed600 : KTheme::kMuted);
    m_readBox->setVisible(answered);
    m_candidateBox->setVisible(answered);
    showPreview();
}

void OcrDialog::showPreview()
{
    if (m_preview.isEmpty()) {
        m_image->clear();
        m_image->hide();
        return;
    }
    // Decoded at the shown height only, and never beyond the allocation limit.
    const int shown = m_answer ? kAnsweredPreviewHeight : kPreviewHeight;
    const qreal ratio = devicePixelRatioF();
    QImageReader reader(m_preview);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(ov::kPreviewAllocationMb);
    const QSize full = reader.size();
    // The scaled size is set before reading so the decoder can deliver the small picture directly.
    // For 100 px shown at a ratio of 1.5 the height is 150, and a 3000 x 4000 picture gets the
    // width 3000 * 150 / 4000 = 112.5, rounded to 113. A very slim picture would round to 0, hence
    // the minimum of 1. If the size cannot be told beforehand, the picture is read unscaled.
    if (full.isValid() && full.height() > 0) {
        const int height = int(std::lround(shown * ratio));
        const int width =
            std::max(1, int(std::lround(double(full.width()) * height / full.height())));
        reader.setScaledSize(QSize(width, height));
    }
    QImage picture = reader.read();
    // A picture that cannot be decoded just leaves the preview hidden; sending the file does not
    // depend on it.
    if (picture.isNull()) {
        m_image->clear();
        m_image->hide();
        return;
    }
    // Tells Qt that the picture holds device pixels: the 150 rows of the example above are then
    // drawn 100 px high and stay sharp.
    picture.setDevicePixelRatio(ratio);
    m_image->setPixmap(QPixmap::fromImage(picture));
    m_image->setFixedHeight(shown);
    m_image->show();
}

// Takes a photo and has it read. A failed or cancelled pick ends quietly, without a message.
QCoro::Task<void> OcrDialog::takePhoto()
{
    if (m_busy)
        co_return;
    QPointer<OcrDialog> guard(this);
    KImagePickOptions options;
    options.maxWidth = kCameraWidth;
    options.quality = kCameraQuality;
    QCoro::Task<std::optional<QString>> picking =
        m_picker->pick(this, KImageSource::Camera, std::move(options));
    KOutcome<std::optional<QString>> picked = co_await kAttempt(std::move(picking));
    // The dialog may be gone after the wait, so the guard is tested before any member is touched.
    // `picked` has two levels: the outcome tells whether the pick failed, the optional inside it
    // whether there is a path.
    if (!guard || m_closed || !picked || !picked.value())
        co_return;
    const QString path = *picked.value();
    // The name is what follows the last slash; without a slash lastIndexOf gives -1, and mid(0)
    // keeps the whole path.
    QCoro::Task<void> reading = readFile(path, path.mid(path.lastIndexOf(u'/') + 1));
    co_await std::move(reading);
}

QCoro::Task<void> OcrDialog::chooseFile()
{
    if (m_busy)
        co_return;
    QPointer<OcrDialog> guard(this);
    KPickOptions options;
    options.title = l("purchase_receipts_ocr_file");
    QStringList patterns;
    for (const QString &type : ov::kNoteTypes)
        patterns.append(QStringLiteral("*.") + type);
    // Gives a filter in Qt's form, such as "OCR (*.jpg *.jpeg *.png *.webp *.pdf)", built from the
    // same list that the check below uses.
    options.filters = {l("purchase_receipts_ocr_title", QStringLiteral("OCR")) +
                       QStringLiteral(" (") + patterns.join(u' ') + u')'};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
    KOutcome<KPickResult> picked = co_await kAttempt(std::move(picking));
    if (!guard || m_closed || !picked || picked.value().files.isEmpty())
        co_return;
    // Just the first file is read, even if the pick holds more.
    const QString path = picked.value().files.first();
    const QFileInfo info(path);
    // The pick is checked again, whatever the filter let through: it has to be an existing file
    // with a listed suffix in any case, so "NOTE.PDF" passes and "note.txt" ends quietly.
    if (!info.isFile() || !ov::kNoteTypes.contains(info.suffix().toLower()))
        co_return;
    QCoro::Task<void> reading = readFile(path, info.fileName());
    co_await std::move(reading);
}

// Starts afresh with a file and sends it. Path and name are taken by value, so they live in the
// coroutine and stay valid across its waits, whatever happens to the caller's strings.
QCoro::Task<void> OcrDialog::readFile(QString path, QString fileName)
{
    // Tested again although the callers did so: another reading may have started while the picker
    // was open.
    if (m_busy || m_closed)
        co_return;
    // A file that cannot be previewed empties m_preview, which also removes the picture of the
    // note before.
    m_preview = ocrPreviewable(fileName) ? path : QString();
    // The answer has to go before buildCandidates runs: without one it just empties the column,
    // whereas with the old answer and no candidates it would show the card for no match.
    m_answer.reset();
    m_candidates.clear();
    buildCandidates();
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("ocr"));
    form.addFilePath(QStringLiteral("ocr_image"), path, fileName);
    QCoro::Task<void> sending = send(std::move(form), true);
    co_await std::move(sending);
}

// Searches with the fields as the user corrected them, without sending the file again. The old
// answer and its cards stay while this runs, and also if it fails.
QCoro::Task<void> OcrDialog::searchAgain()
{
    if (m_busy || m_closed)
        co_return;
    // The values read last time go along with the corrected fields; without an answer an empty
    // object takes their place.
    const kjson::Object read = m_answer ? m_answer->read : kjson::Object();
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("ocr"));
    form.addField(QStringLiteral("read"), QString::fromUtf8(ocrResearchJson(fields(), read)));
    QCoro::Task<void> sending = send(std::move(form), false);
    co_await std::move(sending);
}

// Sends a form and takes over the answer, for both kinds of reading. `fill` is true for a new
// file, whose values go into the fields, and false for a repeated search, so that the user's
// corrections are not overwritten.
QCoro::Task<void> OcrDialog::send(KMultipartForm form, bool fill)
{
    QPointer<OcrDialog> guard(this);
    // Set before the first wait, so a second start in the meantime is turned away by the m_busy
    // checks; refresh disables the buttons as well.
    m_busy = true;
    m_error = false;
    m_message = l("purchase_receipts_ocr_reading", QStringLiteral("…"));
    refresh();
    QCoro::Task<OcrAnswer> reading = ov::readNote(std::move(form));
    KOutcome<OcrAnswer> outcome = co_await kAttempt(std::move(reading));
    // If the dialog was destroyed or closed during the request, the answer is dropped.
    if (!guard || m_closed)
        co_return;
    m_busy = false;
    // m_answer is left as it was: empty after a new file, so fields and cards stay hidden, or the
    // earlier answer after a repeated search, which remains usable.
    if (!outcome) {
        m_error = true;
        m_message = v18err(outcome.failure());
        refresh();
        co_return;
    }
    // The answer is stored first because everything below draws on it. The candidates must be set
    // before buildCandidates makes their cards, and refresh comes last, since visibility and
    // preview height depend on m_answer.
    m_answer = outcome.take();
    m_message = m_answer->engineLine(l("purchase_receipts_ocr_engine"));
    if (fill)
        setFields(m_answer->fields());
    m_candidates = m_answer->candidates(m_items);
    buildCandidates();
    refresh();
}

// Replaces the content of the card column: nothing without an answer, a single box if there is no
// match, otherwise a heading and one card per candidate in the order of m_candidates.
void OcrDialog::buildCandidates()
{
    // takeAt hands over the layout item, which is deleted here, but not the widget it holds; that
    // one goes separately, once control is back in the event loop. The loop ends when takeAt gives
    // null for the empty column.
    while (QLayoutItem *item = m_candidateColumn->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (!m_answer)
        return;
    if (m_candidates.isEmpty()) {
        auto *none = new QFrame;
        none->setObjectName(QStringLiteral("receipt-ocr-none"));
        // The rule names the object because a rule for QFrame alone would also draw the border
        // around the labels inside, QLabel being a QFrame.
        none->setStyleSheet(QStringLiteral("QFrame#receipt-ocr-none{border:1px solid %1;"
                                           "border-radius:%2px;}")
                                .arg(KTheme::kLine.name())
                                .arg(ov::kBoxRadius));
        auto *row = new QVBoxLayout(none);
        row->setContentsMargins(ov::kCardPad, ov::kCardPad, ov::kCardPad, ov::kCardPad);
        row->addWidget(kKitText(l("purchase_receipts_ocr_none"), field_pages_type::kReceiveBodyPx,
                                QFont::Normal, KTheme::kMuted,
                                QStringLiteral("receipt-ocr-none-text")));
        m_candidateColumn->addWidget(none);
        return;
    }
    // A `best` of 1 or more counts as a match found; with 0 or less the heading gives the number
    // of candidates instead.
    const QString heading =
        m_answer->best >= 1
            ? l("purchase_receipts_ocr_found")
            : receiveFmt(l("purchase_receipts_ocr_candidates", QStringLiteral("%d")),
                         QString::number(m_candidates.size()));
    m_candidateColumn->addWidget(kKitText(heading, field_pages_type::kOcrHeadingPx, QFont::Bold,
                                          KTheme::kText, QStringLiteral("receipt-ocr-heading")));
    for (const OcrCandidate &candidate : std::as_const(m_candidates))
        m_candidateColumn->addWidget(card(candidate));
}

// Builds the widget for one candidate: a frame with photo, texts and figures, and below it the
// buttons. It reads m_answer to mark the best one, so the answer must be in place before.
QWidget *OcrDialog::card(const OcrCandidate &candidate)
{
    const ReceiptLine &item = candidate.line;
    const bool best = m_answer && m_answer->best == candidate.id;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("receipt-ocr-card-box-%1").arg(candidate.id));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(KTheme::kSpaceS);

    auto *frame = new QFrame;
    const QString name = QStringLiteral("receipt-ocr-card-%1").arg(candidate.id);
    frame->setObjectName(name);
    frame->setProperty("best", best);
    // The id in the name makes the rule apply to this card alone. The first arg call fills %1 and
    // %2, and each later one the lowest number left, so the calls must stay in the order width,
    // line colour, radius.
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:%3px solid %4;"
                                        "border-radius:%5px;}")
                             .arg(name, (best ? KTone::kGreen50 : KTone::kWhite).name())
                             .arg(best ? 2 : 1)
                             .arg((best ? KTone::kGreen600 : KTheme::kLine).name())
                             .arg(ov::kCardRadius));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(ov::kCardPad, ov::kCardPad, ov::kCardPad, ov::kCardPad);
    row->setSpacing(ov::kGap);
    const QString &photo = item.photo;
    // The authorization headers are only made when there is a photo to load; without one the thumb
    // gets empty headers.
    row->addWidget(new V18Thumb(photo, ov::kThumb, QStringLiteral("inventory_2"),
                                photo.isEmpty() ? KMediaHeaders() : v18bearer()),
                   0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kKitText(item.name, field_pages_type::kOcrItemPx, QFont::Bold, KTheme::kText,
                              name + QStringLiteral("-name")));
    QStringList sub;
    // Empty parts are left out so that no separator stands alone: PO "7", no ticket code and
    // supplier "S" give "7 · S". With no part at all the line is hidden.
    for (const QString *part : {&item.po, &item.ticketCode, &item.supplier}) {
        if (!part->isEmpty())
            sub.append(*part);
    }
    QLabel *subLine =
        kKitText(sub.join(QStringLiteral(" · ")), field_pages_type::kReceiveHintSmallPx,
                 QFont::Normal, KTheme::kMuted, name + QStringLiteral("-sub"));
    subLine->setVisible(!sub.isEmpty());
    texts->addWidget(subLine);
    if (!candidate.why.isEmpty()) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(4);
        const auto label = [this](std::string_view key) { return l(key); };
        for (const QString &why : candidate.why) {
            auto *chip = new KTintChip(ov::reasonText(why, label), KTheme::kPrimary);
            chip->setObjectName(QStringLiteral("receipt-ocr-why"));
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        texts->addLayout(chips);
    }
    row->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    QLabel *pendingLabel = kKitText(item.pendingText(), field_pages_type::kOcrItemPx, QFont::Bold,
                                    KTheme::kText, name + QStringLiteral("-pending"));
    pendingLabel->setWordWrap(false);
    pendingLabel->setAlignment(Qt::AlignRight);
    figures->addWidget(pendingLabel);
    QLabel *score = kKitText(QString::number(candidate.score) + u'%', field_pages_type::kOcrScorePx,
                             QFont::DemiBold, best ? KTone::kGreen700 : KTheme::kMuted,
                             name + QStringLiteral("-score"));
    score->setWordWrap(false);
    score->setAlignment(Qt::AlignRight);
    figures->addWidget(score);
    figures->addStretch(1);
    row->addLayout(figures);
    boxColumn->addWidget(frame);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(KTheme::kSpaceS);
    actions->addStretch(1);
    // Copied for the click handlers, which run later: `candidate` refers to an element of
    // m_candidates, and that list may have been replaced by then.
    const qint64 id = candidate.id;
    auto *go = new QPushButton(l("purchase_receipts_ocr_go"));
    go->setObjectName(QStringLiteral("receipt-ocr-go-%1").arg(id));
    go->setProperty("kind", QStringLiteral("outlined"));
    go->setAccessibleName(go->text().isEmpty() ? item.name : go->text());
    connect(go, &QPushButton::clicked, this, [this, id] { choose(QStringLiteral("show"), id); });
    actions->addWidget(go);
    // The second button appears only for a candidate that can be received, with its quantity in
    // the text; showing the line is offered on every card.
    if (candidate.canReceive) {
        auto *receive =
            new QPushButton(KIcons::named(QStringLiteral("check"), KTheme::kOnPrimary),
                            receiveFmt(l("purchase_receipts_ocr_go_receive", QStringLiteral("%s")),
                                       candidate.quantity));
        receive->setObjectName(QStringLiteral("receipt-ocr-receive-%1").arg(id));
        receive->setProperty("kind", QStringLiteral("filled"));
        receive->setAccessibleName(receive->text());
        connect(receive, &QPushButton::clicked, this,
                [this, id] { choose(QStringLiteral("receive"), id); });
        actions->addWidget(receive);
    }
    boxColumn->addLayout(actions);
    return box;
}

// Closes the dialog with the chosen action, "show" or "receive", and the candidate. The id is
// looked up in the current list, and if it is no longer there nothing happens and the dialog stays
// open.
void OcrDialog::choose(const QString &action, qint64 id)
{
    if (m_closed || !m_answer)
        return;
    for (const OcrCandidate &candidate : std::as_const(m_candidates)) {
        if (candidate.id != id)
            continue;
        // Set before closing, so a second click finds the dialog closed and sends no second
        // result, and a search still running drops its answer.
        m_closed = true;
        KOverlayHost::close(this, QVariant::fromValue(ocrResult(action, candidate, *m_answer)));
        return;
    }
}

// Closes without a choice; nullopt tells this apart from a result of choose. It also works during
// a reading, since refresh does not disable the close button.
void OcrDialog::closeEmpty()
{
    if (m_closed)
        return;
    m_closed = true;
    KOverlayHost::close(this, std::nullopt);
}

} // namespace area::field_pages
