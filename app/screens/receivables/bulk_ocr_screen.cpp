/*
 * Takes a batch of picked expense documents through reading by the server, a duplicate check,
 * correction by hand and a bulk save, on one screen. The batch lives in m_documents; each document
 * is known by its serial, and process(), save() and the edit methods change that state and then
 * mostly call render(), which rebuilds the content from it. The long steps are coroutines: after
 * an await they check that the screen still exists and look documents up again by serial, because
 * list and screen may have changed meanwhile. m_busy is set during a run or a save and blocks
 * adding, removing and editing. Nothing is drawn or started until load() has fetched the page,
 * which brings the texts and categories.
 */
#include "screens/receivables/bulk_ocr_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/receivables/model/bulk_ocr.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rf_chip.h"
#include "screens/receivables/rv_checked_file.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace bulkocrscreen {

constexpr int kPreviewPx = 104; // decoded for a 52 px square at twice the density

// A white box with a thin border and rounded corners around each section.
KPaintedBox *box(QColor fill = KTheme::kSurface, QColor border = rvpal::kLine, int radius = 14)
{
    // An invalid border colour means no line: the width passed on becomes 0.
    return new KPaintedBox(fill, border, border.isValid() ? 1 : 0, radius);
}

// A document's preview: the red PDF icon for a ".pdf" name, else the decoded picture fitted
// into the square, else the image outline.
class Preview final : public QWidget {
public:
    // The square shows one of three things, and the object name tells which. A PDF name wins even
    // when an image is given, and a null image gives the outline, whether decoding is still under
    // way or has failed.
    Preview(const QString &name, QImage image, int px) : m_image(std::move(image))
    {
        // The name decides, not the content. "BILL.PDF" is lowered first and counts as a PDF;
        // decodePreview() makes the same test, so such a file is not decoded at all.
        m_pdf = name.toLower().endsWith(QStringLiteral(".pdf"));
        setFixedSize(px, px);
        setObjectName(m_pdf              ? QStringLiteral("bo-preview-pdf")
                      : m_image.isNull() ? QStringLiteral("bo-preview-icon")
                                         : QStringLiteral("bo-preview-image"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Half a pixel in on each side, so the one-pixel pen falls on whole pixels and is not cut
        // off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(rvpal::kLine, 1));
        p.setBrush(rvpal::kHeadFill);
        p.drawRoundedRect(r, 8, 8);
        if (!m_pdf && !m_image.isNull()) {
            // Fits the picture inside the frame with 2 px to spare on each side. In a 52 px square
            // r is 51 by 51, the room 47 by 47, and a 78 by 104 picture is drawn at 35.25 by 47,
            // centred on r.
            QSizeF size = m_image.size();
            size.scale(r.size() - QSizeF(4, 4), Qt::KeepAspectRatio);
            const QRectF target(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
            p.drawImage(target, m_image);
            return;
        }
        const QColor ink = m_pdf ? bopal::kPdf : rvpal::kFaint;
        // The icon takes 55 % of the width and is centred: in a 44 px square it is 24.2 px wide
        // and starts 9.9 px in.
        const qreal icon = width() * 0.55;
        KKitStyle::paintIcon(
            p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
            KIcons::named(m_pdf ? QStringLiteral("picture_as_pdf") : QStringLiteral("image"), ink),
            ink);
    }

private:
    QImage m_image;
    bool m_pdf = false;
};

// Two lines at most, the second cut with an ellipsis.
class TwoLines final : public QWidget {
public:
    // The text is laid out while painting, for the width the widget has then. The height is fixed
    // at two lines even for a short name, so names of any length take the same room in a tile.
    TwoLines(QString text, qreal px, QColor color) : m_text(std::move(text)), m_color(color)
    {
        setFont(KKitStyle::font(px, QFont::DemiBold));
        // The painted text may end in an ellipsis, so the full name is kept here for assistive
        // tools.
        setAccessibleName(m_text);
        setFixedHeight(fontMetrics().lineSpacing() * 2);
        // Ignored across, so a long file name cannot ask for more width than its layout has to
        // give.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_color);
        const QFontMetrics fm = fontMetrics();
        const int w = width();
        // Break the name where the first line is full.
        int cut = int(m_text.size());
        // Drops one character at a time until the start of the name fits; it breaks at characters,
        // not words, since file names often have no spaces. With 40 characters and room for 22,
        // the loop takes 18 steps and the other 18 go to the second line. If not even one
        // character fits, cut ends at 0 and the whole name goes to the second line.
        while (cut > 0 && fm.horizontalAdvance(m_text.left(cut)) > w)
            --cut;
        const QString first = m_text.left(cut);
        const QString rest = m_text.mid(cut);
        p.drawText(QRect(0, 0, w, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, first);
        if (!rest.isEmpty())
            p.drawText(QRect(0, fm.lineSpacing(), w, fm.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(rest, Qt::ElideRight, w));
    }

private:
    QString m_text;
    QColor m_color;
};

// Runs on a pool thread, started by decodePreview(), so it must not touch widgets or the screen's
// members. It returns a null image when the file cannot be read as a picture.
QImage decode(const QString &path)
{
    QImageReader reader(path);
    // The limit is in megabytes; a picture that needs more memory is refused by the reader. It is
    // a static setting of QImageReader, so it holds for the whole process and not just for this
    // reader.
    reader.setAllocationLimit(256);
    QSize size = reader.size();
    // The size comes from the header, before decoding, so the reader can scale while it reads.
    // When the format does not tell its size, the picture is read at full size instead.
    if (size.isValid()) {
        size.scale(kPreviewPx, kPreviewPx, Qt::KeepAspectRatio);
        // A 3000 by 4000 photo is read as 78 by 104. A strip of 4000 by 20 would come out as 104
        // by 0 in whole numbers, and the lower bound of 1 by 1 keeps it from becoming an empty
        // size.
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

// The review's fields in order: key, label key, width in the table.
struct Field {
    // The name of the value in the document's record, and also what setText(), choose() and
    // pickDate() receive as the field.
    const char *key;
    const char *label;
    int width;
};
// One list drives the cards, the table's head and its rows, and the calendar button's tool tip, so
// a new line here appears in both layouts. A key without a branch of its own in editor() becomes a
// plain text line. The table's total width is summed from this list too.
constexpr Field kFields[] = {
    {"title", "financial_bulk_ocr_col_title", 210},
    {"billing_place_name", "financial_bulk_ocr_col_place", 170},
    {"issue_date", "financial_bulk_ocr_col_date", 170},
    {"total_amount", "financial_bulk_ocr_col_amount", 170},
    {"currency", "financial_bulk_ocr_col_currency", 90},
    {"due_date", "financial_bulk_ocr_col_due_date", 170},
    {"competence_month", "financial_bulk_ocr_col_competence_month", 170},
    {"notes", "financial_bulk_ocr_col_notes", 210},
    {"cost_classification", "financial_form_cost_classification", 170},
    {"category_id", "financial_bulk_ocr_col_category", 170},
    {"payment_method", "financial_bulk_ocr_col_payment_method", 170},
    {"invoice_receipt_method", "financial_bulk_ocr_col_invoice_receipt_method", 170},
};
// Holds the row number with the 52 px preview under it.
constexpr int kNumberColumn = 64;
constexpr int kTypeColumn = 200;
constexpr int kActionsColumn = 80;

QString lineStyle()
{
    return QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:8px;"
                          "padding:5px 7px;}QLineEdit:focus{border-color:%3;}"
                          "QLineEdit:disabled{background:%4;}")
        .arg(KTheme::kSurface.name(), rvpal::kLine.name(), rfpal::kFocus.name(),
             rvpal::kHeadFill.name());
}

} // namespace bulkocrscreen

// Sets up the frame and the failure handling. No content is built here, because render() returns
// at once until load() has stored a page.
BulkOcrScreen::BulkOcrScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("BulkOcrScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("bo"));
    // Stands in the bar until the page has come; render() then puts the page's own title there.
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_finance")));
    connect(&loadCycle(), &KLoadCycle::finished, this, [this](bool ok) {
        // With a page, a failed retry shows above the content.
        if (!ok && m_page) {
            m_failure = loadCycle().failure();
            render();
        }
    });
}

// The screen's texts come with the page, so this gives an empty string before the first load.
// Messages that must not depend on the page, such as the general error in process(), are taken
// from S::t instead.
QString BulkOcrScreen::t(std::string_view key) const
{
    return m_page ? m_page->text(key) : QString();
}

// Without a page, or for an entry type the page has no categories for, the list is empty, and the
// category box then offers just its dash.
QList<BulkOcrCategory> BulkOcrScreen::categories(const QString &entryType) const
{
    if (!m_page)
        return {};
    return m_page->categories.value(entryType);
}

// Built from the payable categories because process() matches the server's suggestion against that
// same list.
QString BulkOcrScreen::context() const
{
    return bulkocr::context(categories(QStringLiteral("payable")));
}

// For "extract" this gives the page's address followed by "?action=extract". The word is appended
// as it is, without escaping, so pass plain fixed words.
QString BulkOcrScreen::url(const char *action) const
{
    return area::receivables::endpoints::kBulkOcrPage.url() + QStringLiteral("?action=") +
           QString::fromLatin1(action);
}

// The pointer leads into m_documents, so it must not be kept over an await or a change of the
// list; call find() again instead. Null means the document has been removed, which callers have to
// expect.
BulkOcrScreen::Document *BulkOcrScreen::find(int serial)
{
    for (Document &document : m_documents) {
        if (document.serial == serial)
            return &document;
    }
    return nullptr;
}

// Replaces the page's texts and categories and leaves the batch alone, so a reload does not lose
// documents or corrections. If the request throws, m_page still holds the earlier page and the
// finished handler shows the failure above the content.
QCoro::Task<void> BulkOcrScreen::load(KLoadTicket ticket)
{
    m_failure = nullptr;
    // On a reload the present content stays visible; the loading view is for the first load.
    if (!m_page)
        m_frame.showLoading();
    QCoro::Task<kjson::Object> getting =
        KApi::instance().get(area::receivables::endpoints::kBulkOcrPage.url());
    const kjson::Object answer = co_await std::move(getting);
    // Checked right after the await and before any member is touched: an answer that no longer
    // counts is dropped.
    if (!ticket)
        co_return;
    m_page = BulkOcrPage::fromJson(answer);
    m_failure = nullptr;
    render();
}

// ---- adding documents

QCoro::Task<void> BulkOcrScreen::pick()
{
    if (m_busy || !m_page)
        co_return;
    // The picker can stay open longer than the screen lives. The guard turns null when the screen
    // is destroyed, and it is tested before any member is used.
    QPointer<BulkOcrScreen> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.multiple = true;
    options.title = t("financial_bulk_ocr_drop_title");
    options.filters = {QStringLiteral("PDF, JPG, PNG, WEBP, GIF, BMP, HEIC (*.pdf *.jpg *.jpeg "
                                      "*.png *.webp *.gif *.bmp *.heic *.heif)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult chosen = co_await std::move(picking);
    // An empty list is a cancelled picker. The guard comes first, since the rest needs a living
    // screen.
    if (!guard || chosen.files.isEmpty())
        co_return;
    // addFiles() tests m_busy again, which matters here because a run may have started while the
    // picker was open.
    addFiles(chosen.files);
}

// Puts files into the batch without reading their contents; that is left to process(). The same
// path may be added twice and then makes two documents with different serials.
void BulkOcrScreen::addFiles(const QStringList &paths)
{
    if (m_busy || !m_page)
        return;
    // The places still free in the batch. The lower bound of 0 matters because mid() takes a
    // negative count as "everything to the end", which would turn a full batch into an open one.
    const qsizetype room = std::max<qsizetype>(0, bulkocr::kMaxDocuments - m_documents.size());
    bool tooLarge = false;
    QList<Document> added;
    for (const QString &path : paths.mid(0, room)) {
        const QFileInfo info(path);
        // A missing file is given size 0 and so falls under the same test as an empty one below;
        // both are left out without a message.
        const qint64 size = info.exists() ? info.size() : 0;
        if (size > bulkocr::kLargestFile) {
            tooLarge = true;
            continue;
        }
        if (size < 1)
            continue;
        Document document;
        // Serials just count upwards, so one is not given out again after a removal. That is why a
        // late preview or answer cannot land on another document, as it could with list positions
        // or paths.
        document.serial = ++m_nextDocumentId;
        document.path = path;
        document.name = info.fileName();
        // Kept as the file's mark: openChecked() refuses to send the file if its size has changed
        // by then.
        document.size = size;
        added.append(std::move(document));
    }
    m_feedback = tooLarge ? t("financial_attach_too_large") : QString();
    if (paths.size() > bulkocr::kMaxDocuments)
        m_feedback = t("financial_bulk_ocr_max_reached");
    QList<int> fresh;
    for (Document &document : added) {
        if (m_documents.size() >= bulkocr::kMaxDocuments) {
            m_feedback = t("financial_bulk_ocr_max_reached");
            break;
        }
        // Noted down before the document is moved into the list; the previews are started from
        // these serials afterwards.
        fresh.append(document.serial);
        m_documents.append(std::move(document));
    }
    // The new tiles are drawn first with the outline icon. The previews then arrive one by one,
    // each with a render() of its own.
    render();
    for (int serial : std::as_const(fresh))
        decodePreview(serial);
}

// Starts the decoding and returns at once. PDFs are left out, as Preview draws their icon from the
// name.
void BulkOcrScreen::decodePreview(int serial)
{
    const Document *document = find(serial);
    if (!document || document->name.toLower().endsWith(QStringLiteral(".pdf")))
        return;
    // The lambda captures nothing and gets its values as parameters. A coroutine copies its
    // parameters into its own frame, while captures would be gone as soon as this temporary lambda
    // is destroyed, that is, before the decoding ends.
    kDetach(
        [](QPointer<BulkOcrScreen> self, int serial, QString path) -> QCoro::Task<void> {
            // The file is read and scaled on a pool thread, so a large picture does not hold up
            // the UI.
            QImage image = co_await QtConcurrent::run(bulkocrscreen::decode, path);
            if (!self || image.isNull())
                co_return;
            // Looked up again because the document may have been removed during the decoding; the
            // picture is then simply dropped.
            if (Document *shown = self->find(serial)) {
                shown->preview = std::move(image);
                self->render();
            }
        }(QPointer<BulkOcrScreen>(this), serial, document->path),
        QStringLiteral("bulk ocr preview"));
}

// Does nothing during a run or a save. Otherwise any document may go, also one whose preview is
// still being decoded, since decodePreview() copes with a serial that is no longer there.
void BulkOcrScreen::remove(int serial)
{
    if (m_busy)
        return;
    m_documents.removeIf([serial](const Document &d) { return d.serial == serial; });
    render();
}

// Back to the empty batch with the review hidden. Documents, records and typed corrections go
// together, because the last two are stored in the document.
void BulkOcrScreen::clear()
{
    if (m_busy)
        return;
    m_documents.clear();
    m_reviewShown = false;
    m_feedback.clear();
    m_failure = nullptr;
    render();
}

// ---- processing

namespace bulkocrscreen {

// The document's file opened for sending, or none when it is gone or no longer the size it
// had when it was added.
std::shared_ptr<RvCheckedFile> openChecked(const BulkOcrScreen::Document &document)
{
    // A new file object for each upload: process() hands it over to the form, so the reading and
    // the draft upload each open the document anew, and each checks its size again.
    auto file = std::make_shared<RvCheckedFile>(document.path);
    if (!file->open(QIODevice::ReadOnly) || file->size() != document.size)
        return nullptr;
    file->fix();
    return file;
}

} // namespace bulkocrscreen

// Works through the documents one after the other: "extract" reads the values, "upload_draft" then
// stores the file under the record's token. After the loop one "check_duplicates" request covers
// the whole batch and the review opens. A document's failure is recorded on that document and the
// loop goes on.
QCoro::Task<void> BulkOcrScreen::process()
{
    if (m_busy || m_documents.isEmpty() || !m_page)
        co_return;
    QPointer<BulkOcrScreen> guard(this);
    QList<int> pending;
    for (const Document &document : std::as_const(m_documents)) {
        // Documents already read are not sent again, so a second press retries the failed ones and
        // reads the new ones, and corrections made to finished records stay. With nothing pending,
        // the loop is skipped and just the duplicate check runs again.
        if (document.status != u"done")
            pending.append(document.serial);
    }
    // Set before the first await, so a second press finds it and returns. From here on the early
    // returns are for a destroyed screen; a living one reaches the end, where the flag is cleared.
    m_busy = true;
    m_failure = nullptr;
    m_feedback.clear();
    m_processed = 0;
    m_total = int(pending.size());
    render();
    // Context and default title are read once, so the documents of one run are all sent with the
    // same ones.
    const QString instruction = context();
    const QString defaultTitle = t("financial_bulk_ocr_default_title");
    // Goes over the serials, not over m_documents: the list can be looked at by other code during
    // the awaits, and an iterator into it would not survive a change.
    for (int serial : std::as_const(pending)) {
        if (!guard)
            co_return;
        Document *document = find(serial);
        if (!document)
            continue;
        document->status = QStringLiteral("processing");
        document->error.clear();
        render();
        // Three outcomes are kept apart: failed is the reason no record could be made, made is the
        // record, and uploadError means the record is there but its file was not stored. They are
        // written to the document after the requests have ended.
        QString failed;
        std::optional<kjson::Object> made;
        QString uploadError;
        try {
            std::shared_ptr<RvCheckedFile> file = bulkocrscreen::openChecked(*document);
            // Ends in the general handler below, so a file that has vanished or changed shows the
            // common error text and the next document follows.
            if (!file)
                throw std::runtime_error("document changed");
            KMultipartForm form;
            form.addDevice(QStringLiteral("image_file"), std::move(file), document->name);
            form.addField(QStringLiteral("extra_context"), instruction);
            // Reading gets a time limit of its own, 60 seconds; the draft upload below uses the
            // call's default.
            QCoro::Task<kjson::Object> reading = KApi::instance().postMultipart(
                url("extract"), std::move(form), std::chrono::seconds(60));
            const kjson::Object reply = co_await std::move(reading);
            if (!guard)
                co_return;
            const bulkocr::BulkOcrReading answer = bulkocr::BulkOcrReading::fromJson(reply);
            // The request worked but the server could not read the document. Its own words are
            // shown if it sent any, else the common error.
            if (!answer.ok) {
                failed = answer.error;
                if (failed.isEmpty())
                    failed = S::t(QStringLiteral("common_error"));
            } else {
                // The record gets a draft token here, and the same token goes with the file in the
                // second request, which is what links the two.
                kjson::Object record = bulkocr::record(answer.data, bulkocr::token(), defaultTitle);
                const QList<BulkOcrCategory> payable = categories(QStringLiteral("payable"));
                // The server's suggestion is matched to a payable category, and the result
                // replaces whatever category the record had.
                record["category_id"] = bulkocr::bestCategory(payable, answer.suggestedCategory);
                made = std::move(record);
            }
        } catch (const KApiError &error) {
            // The handlers write to local variables and use no member, because the screen may
            // already be gone when the request fails. The test for that follows right after them.
            failed = kFailureText(error);
        } catch (...) {
            failed = S::t(QStringLiteral("common_error"));
        }
        // An exception jumps over the test inside the try block, so it is repeated here for both
        // ways out.
        if (!guard)
            co_return;
        if (made) {
            bool stored = false;
            try {
                // The pointer from before the request may no longer hold, so the document is
                // looked up again. If it is gone or its file has changed, no upload is made and
                // stored stays false.
                document = find(serial);
                std::shared_ptr<RvCheckedFile> file =
                    document ? bulkocrscreen::openChecked(*document) : nullptr;
                if (file) {
                    KMultipartForm form;
                    form.addField(QStringLiteral("draft_token"), kjson::str(*made, "draft_token"));
                    form.addDevice(QStringLiteral("file"), std::move(file), document->name);
                    QCoro::Task<kjson::Object> uploading =
                        KApi::instance().postMultipart(url("upload_draft"), std::move(form));
                    const kjson::Object reply = co_await std::move(uploading);
                    // Just the ok flag of the answer is used.
                    stored = bulkocr::BulkOcrReading::fromJson(reply).ok;
                }
            } catch (...) {
            }
            if (!guard)
                co_return;
            // Without a stored file the token would point to nothing, so it is blanked. The record
            // itself is kept: the document counts as read, can be corrected and saved, and shows
            // the attachment error in its tile.
            if (!stored) {
                (*made)["draft_token"] = "";
                uploadError = t("financial_attach_error");
            }
        }
        if (Document *shown = find(serial)) {
            if (made) {
                // Also when only the file upload failed, so the next run will not read this
                // document again.
                shown->status = QStringLiteral("done");
                shown->record = std::move(made);
                // input() shows typed text before the record's value, so old text has to go or it
                // would hide what was just read.
                shown->texts.clear();
                shown->error = uploadError;
            } else {
                shown->status = QStringLiteral("error");
                shown->error = failed;
                // Without a record the document stays out of the review, the summary and the save,
                // but keeps its tile and is tried again by the next run.
                shown->record.reset();
            }
        }
        // Failed documents count as well, so the bar moves on after them.
        ++m_processed;
        render();
    }
    if (!guard)
        co_return;
    // The whole batch is checked, documents without a record as null.
    kjson::Array rows;
    for (const Document &document : std::as_const(m_documents)) {
        if (!document.record) {
            // The null keeps the positions in step. With A read, B failed and C read, the rows are
            // A, null, C, and a mark for index 2 belongs to C; leaving B out would shift the mark.
            rows.emplace_back(nullptr);
            continue;
        }
        kjson::Object row;
        for (const char *key :
             {"billing_place_name", "counterpart_name", "total_amount", "issue_date"}) {
            // A key the record lacks is left out of the row rather than sent as an empty value.
            if (const kjson::Value *value = kjson::at(*document.record, key))
                row[key] = *value;
        }
        rows.emplace_back(std::move(row));
    }
    // The serials in the order of the rows just built, with no await in between, so checked[i] is
    // the document of row i.
    QList<int> checked;
    for (const Document &document : std::as_const(m_documents))
        checked.append(document.serial);
    kjson::Object body;
    body["rows"] = std::move(rows);
    QCoro::Task<kjson::Object> asking =
        KApi::instance().post(url("check_duplicates"), kjson::Value(std::move(body)));
    // kAttempt gives a failed request back as a value instead of throwing, so the code below still
    // runs and m_busy is cleared.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!guard)
        co_return;
    // Starts out as the request's failure and is replaced when there is an answer. The answer is
    // parsed under kAttemptNow, so one that cannot be understood is shown like a request that
    // failed.
    KOutcome<QHash<int, bulkocr::BulkOcrDuplicate>> read =
        KOutcome<QHash<int, bulkocr::BulkOcrDuplicate>>::failed(answer.failure());
    if (answer)
        read = kAttemptNow([&] { return bulkocr::duplicates(kjson::at(*answer, "duplicates")); });
    if (!read) {
        // A failed check leaves the marks of an earlier one as they were, and the review still
        // opens below the error.
        m_failure = read.failure();
        m_failureDetail.clear();
    } else {
        const QHash<int, bulkocr::BulkOcrDuplicate> &marks = *read;
        for (int i = 0; i < checked.size(); ++i) {
            if (Document *document = find(checked[i])) {
                // A document the server did not name loses its old mark, so the marks shown are
                // those of the latest successful check.
                if (marks.contains(i))
                    document->duplicate = marks.value(i);
                else
                    document->duplicate.reset();
            }
        }
    }
    // m_busy is cleared before the last render(), because the fields and buttons take their
    // enabled state from it while they are built.
    m_reviewShown = true;
    m_busy = false;
    render();
}

// ---- saving

QCoro::Task<void> BulkOcrScreen::save()
{
    if (m_busy)
        co_return;
    // The serial at a position belongs to the record at the same position. The server answers with
    // positions, and this list turns them back into documents.
    QList<int> sent;
    kjson::Array records;
    for (const Document &document : std::as_const(m_documents)) {
        if (document.record) {
            sent.append(document.serial);
            records.emplace_back(*document.record);
        }
    }
    // Leaves before m_busy is set, so there is nothing to undo.
    if (sent.isEmpty())
        co_return;
    QPointer<BulkOcrScreen> guard(this);
    m_busy = true;
    m_failure = nullptr;
    m_failureDetail.clear();
    m_feedback.clear();
    // A save has no steps to count. With a total of 0 buildBatch() draws no progress bar, although
    // m_busy is set.
    m_total = 0;
    render();
    kjson::Object body;
    body["rows"] = std::move(records);
    QCoro::Task<kjson::Object> posting =
        KApi::instance().post(url("bulk_save"), kjson::Value(std::move(body)));
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    // The empty value is a placeholder for a failed request; the first branch below catches that
    // case before it is used.
    const bulkocr::BulkOcrSaved saved =
        outcome ? bulkocr::BulkOcrSaved::fromJson(*outcome) : bulkocr::BulkOcrSaved();
    if (!outcome) {
        m_failure = outcome.failure();
    } else if (!saved.ok) {
        // Refused as a whole: a general failure with the server's words as its detail.
        m_failureDetail = saved.error;
        // The request itself succeeded, so there is no exception to show. One is made here because
        // the error pane is drawn from m_failure.
        m_failure = std::make_exception_ptr(std::runtime_error("bulk save refused"));
    } else {
        m_feedback = bulkocr::saveFeedback(t("financial_bulk_ocr_saved_ok"),
                                           t("financial_bulk_ocr_saved_fail"),
                                           int(saved.created.size()), saved.failed);
        // created holds positions in the rows that were sent. With serials 4, 7 and 9 sent and 0
        // and 2 created, 4 and 9 leave the batch and 7 stays for another try. Positions outside
        // the list are ignored.
        QSet<int> leaving;
        for (const double index : saved.created) {
            if (index >= 0 && index < sent.size())
                leaving.insert(sent[int(index)]);
        }
        // Documents without a record were not sent, so they stay in the batch too.
        m_documents.removeIf([&leaving](const Document &d) { return leaving.contains(d.serial); });
    }
    m_busy = false;
    render();
}

// ---- the review's changes

void BulkOcrScreen::setText(int serial, const QString &field, const QString &text)
{
    // Stores each keystroke without calling render(): a rebuild would replace the very line being
    // typed in, and focus and cursor would be lost.
    Document *document = find(serial);
    if (!document || !document->record || m_busy)
        return;
    // The text is kept as typed beside the record's value, since an amount is stored converted. A
    // half-typed amount would otherwise come back in another form at the next rebuild.
    document->texts.insert(field, text);
    (*document->record)[field.toStdString()] =
        field == u"total_amount" ? bulkocr::amount(text) : kjson::jstr(text);
}

void BulkOcrScreen::choose(int serial, const QString &field, const QString &value)
{
    Document *document = find(serial);
    if (!document || !document->record || m_busy)
        return;
    // The boxes hand over text, but the category is stored as a number; the dash has the value "0"
    // and becomes 0.
    if (field == u"category_id")
        (*document->record)["category_id"] = value.toLongLong();
    else
        (*document->record)[field.toStdString()] = kjson::jstr(value);
    render();
}

void BulkOcrScreen::chooseType(int serial, const QString &type)
{
    // Each entry type has its own categories, so the chosen one would not belong to the new type.
    // It goes back to 0, the dash.
    Document *document = find(serial);
    if (!document || !document->record || m_busy)
        return;
    (*document->record)["entry_type"] = kjson::jstr(type);
    (*document->record)["category_id"] = 0;
    // The chips are checkable and flip by themselves when clicked; the rebuild sets them from the
    // record again.
    render();
}

QCoro::Task<void> BulkOcrScreen::pickDate(int serial, QString field)
{
    // Opens the calendar for one of the three date fields and writes the picked date both to the
    // record and to the typed text.
    Document *document = find(serial);
    if (!document || !document->record || m_busy)
        co_return;
    QPointer<BulkOcrScreen> guard(this);
    const bool month = field == u"competence_month";
    QString current = kjson::str(*document->record, field.toStdString());
    // A month such as "2024-05" is completed to "2024-05-01" so it can be read as a date; on the
    // way back just year and month are kept.
    if (month)
        current += QStringLiteral("-01");
    QDate initial = QDate::fromString(current, QStringLiteral("yyyy-MM-dd"));
    // An empty, half-typed or far-off date opens the calendar at today. The years let through,
    // 1900 to 2199, lie inside the picker's limits below.
    if (!initial.isValid() || initial.year() < 1900 || initial.year() > 2199)
        initial = QDate::currentDate();
    KDatePickerOptions options;
    options.initial = initial;
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2200, 1, 1);
    options.objectName = QStringLiteral("bo-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    // The calendar was open in between, so the earlier pointer may no longer hold and the document
    // may have lost its record.
    document = find(serial);
    if (!document || !document->record)
        co_return;
    const QString value =
        picked->date.toString(month ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
    (*document->record)[field.toStdString()] = kjson::jstr(value);
    // input() prefers the typed text, so without this line an earlier typed date would hide the
    // picked one.
    document->texts.insert(field, value);
    render();
}

// ---- layout

bool BulkOcrScreen::wantsTable() const
{
    // The review box sits inside the page's margins and its own padding.
    const int available = m_frame.scroll->viewport()->width() - 2 * 14 - 2 * 16;
    // Both window and review must offer 900 px. Margins and padding take 60, so the table needs a
    // viewport of at least 960 px; below that the cards are used.
    return window()->width() >= 900 && available >= 900;
}

void BulkOcrScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // A rebuild replaces the whole content, so it is done only when the width crosses the limit
    // between cards and table while the review is shown. m_table is the layout last drawn.
    if (m_page && m_reviewShown && wantsTable() != m_table)
        render();
}

// Builds the whole content anew from the members, so any change of state that should be seen must
// be followed by a call. Widgets do not outlast it: what has to survive, such as typed text and
// the table's scroll position, is kept in members.
void BulkOcrScreen::render()
{
    if (!m_page)
        return;
    m_frame.bar->setTitle(m_page->title);
    m_table = wantsTable();
    // Read from the old table before a new one takes its place; it is set again at the end.
    if (m_horizontal)
        m_tableScroll = m_horizontal->horizontalScrollBar()->value();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("bo-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 24);
    column->setSpacing(14);
    if (m_failure) {
        KErrorPane::Options options;
        options.detail = m_failureDetail;
        std::function<void()> retry;
        // During a run or a save the pane gets an empty retry, so the page cannot be reloaded from
        // there.
        if (!m_busy)
            retry = [this] { reload(); };
        auto *pane = new KErrorPane(m_failure, std::move(retry), options);
        pane->setObjectName(QStringLiteral("bo-error"));
        column->addWidget(pane);
    }
    column->addWidget(buildIntro());
    column->addWidget(buildBatch());
    if (m_reviewShown)
        column->addWidget(buildReview());
    if (!m_feedback.isEmpty()) {
        QLabel *feedback = kKitText(m_feedback, receivables_type::kBulkOcrScreenFeedbackDemiBoldPx,
                                    QFont::DemiBold, rvpal::kInk);
        feedback->setObjectName(QStringLiteral("bo-feedback"));
        column->addWidget(feedback);
    }
    column->addStretch(1);
    m_frame.showContent(content);
    loadCycle().setHasContent(true);
    // Done after the content is shown, on the table that buildTable() has just stored in
    // m_horizontal.
    if (m_horizontal)
        m_horizontal->horizontalScrollBar()->setValue(m_tableScroll);
}

QWidget *BulkOcrScreen::buildIntro()
{
    auto *box = bulkocrscreen::box();
    box->setObjectName(QStringLiteral("bo-intro"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(6);
    col->addWidget(kKitText(t("financial_bulk_ocr_title"), receivables_type::kBuildIntroBoldPx,
                            QFont::Bold, rvpal::kInk));
    col->addWidget(kKitText(t("financial_bulk_ocr_hint"), receivables_type::kBuildIntroNormalPx,
                            QFont::Normal, rvpal::kMuted));
    // Copied for the button's handler, so a click does not depend on the page object that was
    // loaded when the button was built.
    const QString route = m_page->backRoute;
    const QString web = m_page->backUrl;
    auto *button = new KActionButton(
        KHeroAction{t("back"), KIcons::named(QStringLiteral("arrow_back"), rvpal::kNavy),
                    [this, route, web] {
                        KOpenParams params;
                        params.webUrl = web;
                        params.label = t("back");
                        kDetach(KNav::instance().open(route, params),
                                QStringLiteral("bulk ocr back"));
                    },
                    KActionKind::Outline},
        true);
    button->setObjectName(QStringLiteral("bo-back"));
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    col->addLayout(row);
    return box;
}

// Used by the tile, the card and the table row alike; key is the object name that tells the three
// apart.
QWidget *BulkOcrScreen::removeButton(const Document &document, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(QStringLiteral("close"), rvpal::kMuted));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString tip = t("financial_bulk_ocr_remove_file");
    // Qt reads tool tips that look like markup as rich text, so the text is escaped. The
    // accessible name is taken as plain text and is not.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setEnabled(!m_busy);
    // The handler keeps the serial and not the document: the reference may no longer be valid when
    // the button is clicked.
    const int serial = document.serial;
    connect(button, &QToolButton::clicked, this, [this, serial] { remove(serial); });
    return button;
}

QWidget *BulkOcrScreen::tile(const Document &document)
{
    // The red border means the document was not read. If only its file could not be stored, the
    // status is "done": the error text shows, but the border stays normal.
    auto *box = bulkocrscreen::box(
        KTheme::kSurface, document.status == u"error" ? rfpal::kRequired : rvpal::kLine, 10);
    box->setObjectName(QStringLiteral("bo-tile"));
    box->setProperty("status", document.status);
    box->setFixedWidth(228);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 4, 8);
    row->setSpacing(8);
    row->addWidget(new bulkocrscreen::Preview(document.name, document.preview, 44), 0,
                   Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new bulkocrscreen::TwoLines(document.name, 12.5, rvpal::kInk));
    // The status word completes the text key, so "error" looks up
    // "financial_bulk_ocr_status_error". A new status needs such a text.
    QLabel *status =
        kKitText(t(("financial_bulk_ocr_status_" + document.status.toStdString()).c_str()),
                 receivables_type::kTileStatusNormalPx, QFont::Normal, rvpal::kMuted);
    status->setObjectName(QStringLiteral("bo-tile-status"));
    texts->addWidget(status);
    if (!document.error.isEmpty()) {
        QLabel *error = kKitText(document.error, receivables_type::kTileErrorNormalPx,
                                 QFont::Normal, rfpal::kRequired);
        error->setObjectName(QStringLiteral("bo-tile-error"));
        texts->addWidget(error);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addWidget(removeButton(document, QStringLiteral("bo-tile-remove-") + document.name), 0,
                   Qt::AlignTop);
    return box;
}

QWidget *BulkOcrScreen::buildBatch()
{
    auto *box = bulkocrscreen::box();
    box->setObjectName(QStringLiteral("bo-batch"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);

    auto *zone = bulkocrscreen::box(rfpal::kTeal.bg, rfpal::kTeal.line, 12);
    auto *zoneCol = new QVBoxLayout(zone);
    zoneCol->setContentsMargins(16, 18, 16, 18);
    zoneCol->setSpacing(4);
    zoneCol->addWidget(new KIconView(KIcons::named(QStringLiteral("cloud_upload"), rfpal::kTeal.fg),
                                     32, rfpal::kTeal.fg),
                       0, Qt::AlignHCenter);
    QLabel *title =
        kKitText(t("financial_bulk_ocr_drop_title"), receivables_type::kBuildBatchTitleDemiBoldPx,
                 QFont::DemiBold, rvpal::kInk);
    title->setAlignment(Qt::AlignCenter);
    zoneCol->addWidget(title);
    QLabel *hint =
        kKitText(t("financial_bulk_ocr_drop_hint"), receivables_type::kBuildBatchHintNormalPx,
                 QFont::Normal, rvpal::kMuted);
    hint->setAlignment(Qt::AlignCenter);
    zoneCol->addWidget(hint);
    // Wraps the finished zone, so the whole box acts as one button with one accessible name.
    auto *drop = new KTapArea(zone);
    drop->setObjectName(QStringLiteral("bo-drop"));
    drop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    drop->setAccessibleName(t("financial_bulk_ocr_drop_title"));
    drop->setEnabled(!m_busy);
    connect(drop, &QAbstractButton::clicked, this,
            [this] { kDetach(pick(), QStringLiteral("bulk ocr pick")); });
    col->addWidget(drop);

    if (!m_documents.isEmpty()) {
        auto *tiles = new QWidget;
        tiles->setObjectName(QStringLiteral("bo-tiles"));
        auto *flow = new KFlowLayout(tiles, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const Document &document : std::as_const(m_documents))
            flow->addWidget(tile(document));
        col->addWidget(tiles);
    }

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Processing and clearing need an idle screen and at least one document, the same conditions
    // process() starts from.
    const bool ready = !m_busy && !m_documents.isEmpty();
    auto *run = new KActionButton(
        KHeroAction{t("financial_bulk_ocr_process"),
                    KIcons::named(QStringLiteral("auto_fix_high"), KRole::kOnAccent),
                    [this] { kDetach(process(), QStringLiteral("bulk ocr process")); },
                    KActionKind::Dark},
        true);
    run->setObjectName(QStringLiteral("bo-process"));
    run->setEnabled(ready);
    flow->addWidget(run);
    auto *wipe = new KActionButton(
        KHeroAction{t("financial_bulk_ocr_clear"),
                    KIcons::named(QStringLiteral("cleaning_services"), rvpal::kNavy),
                    [this] { clear(); }, KActionKind::Outline},
        true);
    wipe->setObjectName(QStringLiteral("bo-clear"));
    wipe->setEnabled(ready);
    flow->addWidget(wipe);
    col->addWidget(buttons);

    // A save sets the total to 0, and so does a run with nothing pending; in both cases no bar is
    // drawn.
    if (m_busy && m_total > 0) {
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("bo-progress"));
        bar->setRange(0, m_total);
        bar->setValue(m_processed);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        col->addWidget(bar);
        QLabel *shown = kKitText(
            bulkocr::progress(t("financial_bulk_ocr_progress_template"), m_processed, m_total),
            receivables_type::kBuildBatchShownNormalPx, QFont::Normal, rvpal::kMuted);
        shown->setObjectName(QStringLiteral("bo-progress-text"));
        col->addWidget(shown);
    }
    return box;
}

QWidget *BulkOcrScreen::buildReview()
{
    auto *box = bulkocrscreen::box();
    box->setObjectName(QStringLiteral("bo-review"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(kKitText(t("financial_bulk_ocr_review_title"),
                            receivables_type::kBuildReviewBoldPx, QFont::Bold, rvpal::kInk));
    col->addWidget(kKitText(t("financial_bulk_ocr_review_hint"),
                            receivables_type::kBuildReviewNormalPx, QFont::Normal, rvpal::kMuted));
    // render() has fixed m_table before this call, so the layout cannot change halfway through the
    // build.
    col->addWidget(m_table ? buildTable() : buildCards());
    int rows = 0;
    int duplicates = 0;
    double total = 0;
    for (const Document &document : std::as_const(m_documents)) {
        // Rows, duplicates and total count documents with a record, the same ones that save()
        // sends.
        if (!document.record)
            continue;
        ++rows;
        if (document.duplicate)
            ++duplicates;
        total += kjson::real(*document.record, "total_amount");
    }
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("bo-summary"));
    auto *flow = new KFlowLayout(summary, 16, 6);
    flow->setContentsMargins(0, 4, 0, 0);
    const QStringList parts{QString::number(rows) + u' ' + t("financial_bulk_ocr_summary_rows"),
                            QString::number(duplicates) + u' ' +
                                t("financial_bulk_ocr_summary_duplicates"),
                            kGroupedDecimal(total) + u' ' + t("financial_bulk_ocr_summary_total")};
    for (const QString &part : parts) {
        QLabel *shown = kKitText(part, receivables_type::kBuildReviewShownDemiBoldPx,
                                 QFont::DemiBold, rvpal::kInk);
        shown->setWordWrap(false);
        shown->setObjectName(QStringLiteral("bo-summary-part"));
        flow->addWidget(shown);
    }
    auto *saving =
        new KActionButton(KHeroAction{t("financial_bulk_ocr_save_all"),
                                      KIcons::named(QStringLiteral("save"), KRole::kOnAccent),
                                      [this] { kDetach(save(), QStringLiteral("bulk ocr save")); },
                                      KActionKind::Success},
                          true);
    saving->setObjectName(QStringLiteral("bo-save"));
    // Mirrors the tests in save(), which returns by itself when it is busy or no document has a
    // record.
    saving->setEnabled(!m_busy && rows > 0);
    flow->addWidget(saving);
    col->addWidget(summary);
    return box;
}

// The document must have a record, as it is read here without a test; buildCards() and
// buildTable() skip documents that have none. The same holds for input(), select() and editor().
QWidget *BulkOcrScreen::typeChips(const Document &document)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("bo-type-") + document.name);
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString current = kjson::str(*document.record, "entry_type");
    for (const char *type : {"payable", "receivable"}) {
        const QString value = QString::fromLatin1(type);
        const bool chosen = current == value;
        // The type completes the text key: "payable" looks up "financial_bulk_ocr_type_payable".
        auto *chip = rfpanels::chip(t(("financial_bulk_ocr_type_" + value.toStdString()).c_str()),
                                    {}, chosen ? rfpal::kTeal : rfpal::kIdleChip, true);
        chip->setObjectName(QStringLiteral("bo-type-") + document.name + u'-' + value);
        chip->setCheckable(true);
        chip->setChecked(chosen);
        chip->setEnabled(!m_busy);
        const int serial = document.serial;
        connect(chip, &QAbstractButton::clicked, this,
                [this, serial, value] { chooseType(serial, value); });
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    if (document.duplicate) {
        QLabel *badge = kKitText(document.duplicate->badge(t("financial_bulk_ocr_duplicate_badge")),
                                 receivables_type::kTypeChipsBadgeDemiBoldPx, QFont::DemiBold,
                                 bopal::kDuplicate.fg);
        badge->setObjectName(QStringLiteral("bo-duplicate"));
        col->addWidget(badge);
    }
    return host;
}

QWidget *BulkOcrScreen::input(const Document &document, const QString &field, const QString &hint,
                              bool numeric)
{
    // Typed text goes before the record's value, so a rebuild during the correction, for instance
    // when a preview arrives, gives back exactly what was typed.
    auto *edit = new QLineEdit(document.texts.contains(field)
                                   ? document.texts.value(field)
                                   : kjson::str(*document.record, field.toStdString()));
    edit->setObjectName(QStringLiteral("bo-") + document.name + u'-' + field);
    edit->setPlaceholderText(hint);
    edit->setStyleSheet(bulkocrscreen::lineStyle());
    edit->setEnabled(!m_busy);
    if (numeric)
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const int serial = document.serial;
    // textEdited comes from the user's typing, not from text set by code, so building the line
    // does not write to the record.
    connect(edit, &QLineEdit::textEdited, this,
            [this, serial, field](const QString &text) { setText(serial, field, text); });
    // The hint doubles as the mark of a date field: editor() passes one for the two dates and the
    // month, and those get the calendar button.
    if (!hint.isEmpty()) {
        QAction *calendar =
            edit->addAction(KIcons::named(QStringLiteral("calendar_today"), rvpal::kMuted),
                            QLineEdit::TrailingPosition);
        calendar->setObjectName(QStringLiteral("bo-") + document.name + u'-' + field +
                                QStringLiteral("-pick"));
        // The button's tool tip is the column's name, found by the field's key.
        for (const bulkocrscreen::Field &known : bulkocrscreen::kFields) {
            if (field == QLatin1String(known.key))
                calendar->setToolTip(t(known.label).toHtmlEscaped());
        }
        calendar->setEnabled(!m_busy);
        connect(calendar, &QAction::triggered, this, [this, serial, field] {
            kDetach(pickDate(serial, field), QStringLiteral("bulk ocr date"));
        });
    }
    return edit;
}

QWidget *BulkOcrScreen::select(const Document &document, const QString &field,
                               const QList<QPair<QString, QString>> &choices)
{
    const QString current = kjson::str(*document.record, field.toStdString());
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("bo-") + document.name + u'-' + field + u'-' + current);
    // The width asked for follows the minimum of 4 characters and not the longest entry, so long
    // category names do not stretch the column; in the opened list they are cut with an ellipsis.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(4);
    combo->view()->setTextElideMode(Qt::ElideRight);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const auto &[value, label] : choices)
        combo->addItem(label, value);
    // A value that is not among the choices gives -1 and an empty box, for instance a currency
    // outside the four offered. The record keeps its value until the user picks another.
    combo->setCurrentIndex(combo->findData(current));
    combo->setEnabled(!m_busy);
    const int serial = document.serial;
    // activated is sent for a choice made by the user, not when code sets the index, so building
    // the box does not change the record.
    connect(combo, &QComboBox::activated, this, [this, combo, serial, field](int index) {
        choose(serial, field, combo->itemData(index).toString());
    });
    return combo;
}

// Picks the control for a field: boxes for those with fixed choices, a text line for the rest.
// Cards and table both use it, so the two layouts edit alike.
QWidget *BulkOcrScreen::editor(const Document &document, const QString &field)
{
    if (field == u"currency") {
        QList<QPair<QString, QString>> choices;
        for (const char *code : {"JPY", "USD", "BRL", "EUR"})
            choices.append({QString::fromLatin1(code), QString::fromLatin1(code)});
        return select(document, field, choices);
    }
    if (field == u"cost_classification") {
        // The dash stands for "not set" and stores an empty text.
        QList<QPair<QString, QString>> choices{{QString(), QStringLiteral("—")}};
        choices.append(m_page->costClassifications);
        return select(document, field, choices);
    }
    if (field == u"category_id") {
        QList<QPair<QString, QString>> choices{{QStringLiteral("0"), QStringLiteral("—")}};
        // The list follows the record's own entry type, which is why chooseType() has to rebuild
        // after changing it.
        for (const BulkOcrCategory &row : categories(kjson::str(*document.record, "entry_type")))
            choices.append({row.id, row.label});
        return select(document, field, choices);
    }
    if (field == u"payment_method") {
        QList<QPair<QString, QString>> choices;
        // The codes are what is stored; each one also completes a text key, as in
        // "financial_payment_method_cash".
        for (const char *code : {"bank_transfer", "automatic_transfer", "transfer_slip",
                                 "auto_debit_account", "auto_debit_card", "cash"})
            choices.append({QString::fromLatin1(code),
                            t((std::string("financial_payment_method_") + code).c_str())});
        return select(document, field, choices);
    }
    if (field == u"invoice_receipt_method") {
        QList<QPair<QString, QString>> choices{{QString(), QStringLiteral("—")}};
        for (const char *code : {"email", "fax", "supplier_portal", "mail"})
            choices.append({QString::fromLatin1(code),
                            t((std::string("financial_invoice_receipt_method_") + code).c_str())});
        return select(document, field, choices);
    }
    // The hint shows the form the value is stored in, and input() adds a calendar for any line
    // that has one.
    const QString hint = field == u"issue_date" || field == u"due_date"
                             ? QStringLiteral("YYYY-MM-DD")
                         : field == u"competence_month" ? QStringLiteral("YYYY-MM")
                                                        : QString();
    return input(document, field, hint, field == u"total_amount");
}

// The layout for narrow windows: one card per document that has a record, with the fields one
// below the other, each under its label.
QWidget *BulkOcrScreen::buildCards()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("bo-cards"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    for (const Document &document : std::as_const(m_documents)) {
        if (!document.record)
            continue;
        auto *card = bulkocrscreen::box(KTheme::kSurface, rvpal::kLine, 12);
        card->setObjectName(QStringLiteral("bo-card"));
        auto *cardCol = new QVBoxLayout(card);
        cardCol->setContentsMargins(12, 12, 12, 14);
        cardCol->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(10);
        head->addWidget(new bulkocrscreen::Preview(document.name, document.preview, 52));
        QLabel *name = kKitText(document.name, receivables_type::kBuildCardsNameBoldPx, QFont::Bold,
                                rvpal::kInk);
        head->addWidget(name, 1);
        head->addWidget(removeButton(document, QStringLiteral("bo-remove-") + document.name), 0,
                        Qt::AlignTop);
        cardCol->addLayout(head);
        cardCol->addWidget(typeChips(document));
        for (const bulkocrscreen::Field &field : bulkocrscreen::kFields) {
            cardCol->addWidget(kKitText(t(field.label), receivables_type::kBuildCardsBoldPx,
                                        QFont::Bold, rvpal::kMuted));
            cardCol->addWidget(editor(document, QString::fromLatin1(field.key)));
        }
        col->addWidget(card);
    }
    return host;
}

// The table is no grid but a column of separate rows. Head and rows line up because their cells
// have the same fixed widths and the same gap of 12; a change to one has to be made to the other.
QWidget *BulkOcrScreen::buildTable()
{
    const double scale = KTextScale::instance().factor();
    // The limits grow with the text scale: at 1.25 a row is between 140 and 165 px high.
    const int rowMin = int(112 * scale);
    const int rowMax = int(132 * scale);
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("bo-table"));
    auto *col = new QVBoxLayout(table);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    const auto cell = [](QWidget *child, int width) {
        child->setFixedWidth(width);
        return child;
    };
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("bo-table-head"));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 4, 0, 8);
    headRow->setSpacing(12);
    const auto caption = [](const QString &label) {
        QLabel *shown =
            kKitText(label, receivables_type::kBuildTableShownBoldPx, QFont::Bold, rvpal::kMuted);
        return shown;
    };
    headRow->addWidget(cell(caption(QStringLiteral("#")), bulkocrscreen::kNumberColumn));
    headRow->addWidget(cell(caption(t("financial_bulk_ocr_col_type")), bulkocrscreen::kTypeColumn));
    // Number, type and action columns plus the table's margins of 8 on either side, 360 px
    // together.
    int width = bulkocrscreen::kNumberColumn + bulkocrscreen::kTypeColumn +
                bulkocrscreen::kActionsColumn + 16;
    for (const bulkocrscreen::Field &field : bulkocrscreen::kFields) {
        headRow->addWidget(cell(caption(t(field.label)), field.width));
        width += field.width + 12;
    }
    // Each field has brought the gap before it; these are the other two, between number and type
    // and before the actions. With the present columns the table comes to 360 + 2184 + 24 = 2568
    // px.
    width += 2 * 12;
    headRow->addWidget(
        cell(caption(t("financial_bulk_ocr_col_actions")), bulkocrscreen::kActionsColumn));
    headRow->addStretch(1);
    col->addWidget(head);
    for (int position = 0; position < m_documents.size(); ++position) {
        const Document &document = m_documents[position];
        if (!document.record)
            continue;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("bo-row-") + document.name);
        row->setMinimumHeight(rowMin);
        row->setMaximumHeight(rowMax);
        row->setAutoFillBackground(true);
        QPalette pal = row->palette();
        pal.setColor(QPalette::Window,
                     document.duplicate ? bopal::kDuplicate.bg : KTheme::kSurface);
        row->setPalette(pal);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        auto *number = new QWidget;
        auto *numberCol = new QVBoxLayout(number);
        numberCol->setContentsMargins(0, 0, 0, 0);
        numberCol->setSpacing(4);
        // The place in the whole batch, not among the rows shown: if the second of three documents
        // failed, the rows are numbered 1 and 3.
        QLabel *index =
            kKitText(QString::number(position + 1), receivables_type::kBuildTableIndexBoldPx,
                     QFont::Bold, rvpal::kInk);
        index->setObjectName(QStringLiteral("bo-row-number"));
        numberCol->addWidget(index);
        numberCol->addWidget(new bulkocrscreen::Preview(document.name, document.preview, 52));
        numberCol->addStretch(1);
        line->addWidget(cell(number, bulkocrscreen::kNumberColumn), 0, Qt::AlignTop);
        line->addWidget(cell(typeChips(document), bulkocrscreen::kTypeColumn), 0, Qt::AlignTop);
        for (const bulkocrscreen::Field &field : bulkocrscreen::kFields)
            line->addWidget(cell(editor(document, QString::fromLatin1(field.key)), field.width), 0,
                            Qt::AlignTop);
        line->addWidget(cell(removeButton(document, QStringLiteral("bo-remove-") + document.name),
                             bulkocrscreen::kActionsColumn),
                        0, Qt::AlignTop);
        line->addStretch(1);
        col->addWidget(row);
        auto *rule = new QWidget;
        rule->setFixedHeight(1);
        rule->setAutoFillBackground(true);
        QPalette rulePal = rule->palette();
        rulePal.setColor(QPalette::Window, rvpal::kLine);
        rule->setPalette(rulePal);
        col->addWidget(rule);
    }
    // Makes the scroll area scroll sideways instead of squeezing the cells. As the widget is
    // resizable, it still fills a viewport that is wider.
    table->setMinimumWidth(width);
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("bo-horizontal"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The table is shown at its full height and the page scrolls up and down, so there is no
    // second vertical bar inside it.
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    QPalette ground = scroller->palette();
    ground.setColor(QPalette::Window, KTheme::kSurface);
    scroller->setPalette(ground);
    table->setPalette(ground);
    scroller->setWidget(table);
    table->adjustSize();
    // Room for the rows, the horizontal bar, which is always shown, and 2 px to spare: a table of
    // 500 px with a bar of 14 gives 516.
    scroller->setFixedHeight(table->sizeHint().height() +
                             scroller->horizontalScrollBar()->sizeHint().height() + 2);
    // Follows the user's scrolling, so the position is known when the table is next built.
    connect(scroller->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_tableScroll = value; });
    m_horizontal = scroller;
    return scroller;
}
