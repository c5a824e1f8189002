#pragma once

#include "core/json.h"
#include "core/multipart_form.h"
#include "screens/field_pages/model/ocr_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class KImagePicker;
class KKitLabel;
class KLoading;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace area::field_pages {

/// The delivery-note reader ("ReceiptOcrDialog"; values `labels` and `items`, the page's items
/// by part id as text keys): the receiver photographs the note or picks a picture or PDF of it,
/// the server reads it (`action=ocr`, the file as `ocr_image`, 90 s at most), the dialog shows
/// what was read in six fields that may be corrected and searched again (`action=ocr` with the
/// fields as `read`), and the matched parts the page lists as cards. It closes with nothing
/// (close) or with a card's choice (`ocrResult`: "show" or "receive"). One request at most is
/// in flight (the picture and search buttons are off meanwhile); an answer that comes after the
/// dialog closed changes nothing. Texts come from the labels. Owned by its overlay; UI thread.
class OcrDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 720;
    static constexpr int kNarrowWindow = 640;
    static constexpr int kNarrowInset = 12;
    static constexpr int kWideInset = 32;
    static constexpr int kPreviewHeight = 240;
    static constexpr int kAnsweredPreviewHeight = 130;
    static constexpr int kCameraWidth = 2400;
    static constexpr int kCameraQuality = 88;

    OcrDialog(kjson::Object labels, QHash<qint64, kjson::Object> items, QWidget *parent = nullptr);
    ~OcrDialog() override;

    /// The values of "ReceiptOcrDialog".
    [[nodiscard]] static OcrDialog *fromValues(const kjson::Object &values);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] bool failed() const { return m_error; }
    [[nodiscard]] const std::optional<OcrAnswer> &answer() const { return m_answer; }
    [[nodiscard]] const QString &previewPath() const { return m_preview; }
    [[nodiscard]] OcrFields fields() const;
    void setFields(const OcrFields &fields);
    /// The candidate cards shown now.
    [[nodiscard]] const QList<OcrCandidate> &candidates() const { return m_candidates; }

    /// The user's actions, as the controls run them.
    QCoro::Task<void> takePhoto();
    QCoro::Task<void> chooseFile();
    /// Reads the picture or PDF at `path`, sent as `fileName`.
    QCoro::Task<void> readFile(QString path, QString fileName);
    QCoro::Task<void> searchAgain();
    void choose(const QString &action, qint64 id);
    void closeEmpty();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> send(KMultipartForm form, bool fill);
    [[nodiscard]] QString l(std::string_view key, const QString &fallback = {}) const;
    [[nodiscard]] bool narrow() const;
    void refresh();
    void showPreview();
    void buildCandidates();
    void placeFields();
    [[nodiscard]] QWidget *card(const OcrCandidate &candidate);

    /// The texts table, read once (a missing or blank text reads "").
    QHash<QString, QString> m_labels;
    QHash<qint64, kjson::Object> m_items;
    QString m_preview;
    bool m_busy = false;
    QString m_message;
    bool m_error = false;
    std::optional<OcrAnswer> m_answer;
    QList<OcrCandidate> m_candidates;
    bool m_closed = false;
    bool m_narrowShown = false;

    KImagePicker *m_picker = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_image = nullptr;
    QPushButton *m_camera = nullptr;
    QPushButton *m_file = nullptr;
    QWidget *m_status = nullptr;
    KLoading *m_spinner = nullptr;
    KKitLabel *m_statusText = nullptr;
    QWidget *m_readBox = nullptr;
    QGridLayout *m_fieldGrid = nullptr;
    QLineEdit *m_po = nullptr;
    QLineEdit *m_os = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_supplier = nullptr;
    QLineEdit *m_itemsField = nullptr;
    QLineEdit *m_qty = nullptr;
    QPushButton *m_research = nullptr;
    QWidget *m_candidateBox = nullptr;
    QVBoxLayout *m_candidateColumn = nullptr;
};

} // namespace area::field_pages
