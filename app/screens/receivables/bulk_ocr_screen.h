#pragma once

#include "core/json.h"
#include "screens/receivables/model/bulk_ocr.h"
#include "screens/receivables/model/bulk_ocr_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QImage>
#include <QPointer>

#include <exception>
#include <optional>

class QScrollArea;

/// The bulk intake of expense documents ("bulk_ocr"): up to ten PDFs or pictures chosen at
/// once are read by the server's OCR one after another, each kept on the server as a draft
/// under its own token, checked for duplicates, corrected as cards (or one table when the
/// window and the review both have 900 px) and saved together; created entries leave the
/// batch, failed ones stay with their messages. Files are streamed from their paths, checked
/// against the size they had when added. Nothing is kept once the screen closes. Owned by its
/// navigator page; UI thread.
class BulkOcrScreen final : public KScreen {
    Q_OBJECT
public:
    /// One document of the batch.
    struct Document {
        int serial = 0;
        QString path;
        QString name;
        qint64 size = 0;
        QString status = QStringLiteral("queued"); // "queued", "processing", "done", "error"
        QString error;
        std::optional<kjson::Object> record;
        std::optional<bulkocr::BulkOcrDuplicate> duplicate;
        /// The texts of the document's text editors, made on first use from the record.
        QHash<QString, QString> texts;
        QImage preview;
    };

    explicit BulkOcrScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<BulkOcrPage> &page() const { return m_page; }
    [[nodiscard]] const QList<Document> &documents() const { return m_documents; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool reviewShown() const { return m_reviewShown; }
    [[nodiscard]] QString feedbackText() const { return m_feedback; }
    [[nodiscard]] int processedCount() const { return m_processed; }
    [[nodiscard]] int totalToProcess() const { return m_total; }
    [[nodiscard]] std::exception_ptr failure() const { return m_failure; }
    /// True while the review is the table (else cards).
    [[nodiscard]] bool showsTable() const { return m_table; }
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] QList<BulkOcrCategory> categories(const QString &entryType) const;
    /// The instruction sent with every reading.
    [[nodiscard]] QString context() const;

    /// Adds documents from the file picker.
    QCoro::Task<void> pick();
    /// Adds the chosen files as the picker gives them: the first that fit into the batch, too
    /// large ones left out with a notice, empty ones skipped.
    void addFiles(const QStringList &paths);
    /// Reads every document not done yet, then checks the whole batch for duplicates.
    QCoro::Task<void> process();
    /// Saves the records of every document that has one.
    QCoro::Task<void> save();
    void remove(int serial);
    void clear();
    /// The review's changes: a text typed, a select or entry type chosen, a calendar day.
    void setText(int serial, const QString &field, const QString &text);
    void choose(int serial, const QString &field, const QString &value);
    void chooseType(int serial, const QString &type);
    QCoro::Task<void> pickDate(int serial, QString field);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] Document *find(int serial);
    [[nodiscard]] QString url(const char *action) const;
    [[nodiscard]] bool wantsTable() const;
    void render();
    void decodePreview(int serial);

    QWidget *buildIntro();
    QWidget *buildBatch();
    QWidget *buildReview();
    QWidget *buildCards();
    QWidget *buildTable();
    QWidget *tile(const Document &document);
    QWidget *typeChips(const Document &document);
    QWidget *editor(const Document &document, const QString &field);
    QWidget *input(const Document &document, const QString &field, const QString &hint,
                   bool numeric);
    QWidget *select(const Document &document, const QString &field,
                    const QList<QPair<QString, QString>> &choices);
    QWidget *removeButton(const Document &document, const QString &key);

    KScreenFrame m_frame;
    std::optional<BulkOcrPage> m_page;
    std::exception_ptr m_failure;
    QString m_failureDetail;
    QList<Document> m_documents;
    /// Not a load: the id of the next picked document.
    int m_nextDocumentId = 0;
    bool m_busy = false;
    bool m_reviewShown = false;
    bool m_table = false;
    int m_processed = 0;
    int m_total = 0;
    int m_tableScroll = 0;
    QString m_feedback;
    QPointer<QScrollArea> m_horizontal;
};
