#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

/// The server's comparison of delivery-slip values with the order: a review map.
using ReceiptReviewCall = std::function<QCoro::Task<kjson::Object>(kjson::Object values)>;

/// What the evidence dialog is given.
struct ReceiptEvidenceInput {
    ReceiptReviewCall review;
    QString fileName;
    QString expectedAmount;
    QString expectedSuppliers;
    /// The values the server read from the slip; none when the file was picked without OCR.
    std::optional<kjson::Object> ocr;
    kjson::Object labels;
};

/// The delivery-slip evidence dialog of the goods receipt: the picked file's name, the order's
/// suppliers and amount and, with read values, the seven slip fields to check. Without read
/// values confirm closes at once; with them the first confirm has the server compare the
/// values (the review lines show; any edit drops them) and the next one closes. Closes its
/// overlay with the values map (every key, untrimmed), or with none on cancel. A comparison
/// that ends after the dialog closed is dropped. Owned by its overlay; UI thread.
class ReceiptEvidenceDialog final : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptEvidenceDialog(ReceiptEvidenceInput input, QWidget *parent = nullptr);

    /// The current text of every field, by key (all seven keys, empty without OCR).
    [[nodiscard]] kjson::Object values() const;
    [[nodiscard]] const std::optional<kjson::Object> &review() const { return m_review; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool hasFields() const { return m_input.ocr.has_value(); }

    /// The confirm button's work.
    QCoro::Task<void> confirm();

private:
    void refresh();
    [[nodiscard]] QString l(const char *key) const;

    ReceiptEvidenceInput m_input;
    std::optional<kjson::Object> m_review;
    std::exception_ptr m_error;
    bool m_busy = false;
    QHash<QString, QWidget *> m_fields;
    QProgressBar *m_progress = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_reviewBox = nullptr;
    QVBoxLayout *m_reviewLines = nullptr;
    QPushButton *m_confirm = nullptr;
};

/// A picture shown over the whole window from its bytes, with its name in a bar and a close
/// button; it zooms with the wheel and pinches. Closes its overlay with no result. Owned by its
/// overlay; UI thread.
class ReceiptImagePage final : public QWidget {
    Q_OBJECT
public:
    ReceiptImagePage(const QString &name, const QByteArray &bytes, QWidget *parent = nullptr);
    [[nodiscard]] bool showsPicture() const { return m_picture; }

private:
    bool m_picture = false;
};
