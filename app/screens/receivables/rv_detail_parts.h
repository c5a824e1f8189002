#pragma once

#include "core/json.h"
#include "core/picked_file.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KZoomImageView;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace rvfile {

/// The base name proposed for a server's file name: only its last part, without control
/// characters, leading dots or blanks; "document" when nothing is left. Never a path.
[[nodiscard]] QString proposedName(const QString &serverName);

} // namespace rvfile

/// A light box with a thin border and rounded corners around its layout. Owned by its parent;
/// UI thread.
class RvBox final : public QWidget {
    Q_OBJECT
public:
    explicit RvBox(QColor fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

/// A grid of label and value boxes ("detail-field-" + label): two columns when the grid is at
/// least 420 wide and its window wider than 700, else one. The value is selectable plain
/// text. Owned by its parent; UI thread.
class RvFieldGrid final : public QWidget {
    Q_OBJECT
public:
    using Field = QPair<QString, QString>;
    explicit RvFieldGrid(QList<Field> fields, QWidget *parent = nullptr);
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QList<QWidget *> m_boxes;
    QGridLayout *m_grid;
    int m_columns = 0;
};

/// The dialog that uploads one document to an entry: its type (the four document types,
/// "seikyusho" first chosen), the file from the picker (pdf, jpg, jpeg, png, webp) and the
/// confirm, enabled with a file and while nothing is sent. Confirm posts the entry's query
/// with "action" "upload_attachment" and "document_type" through the screen's poster; an
/// answer closes the dialog with true, none keeps it with the poster's last error in red.
/// Its state lives only as long as the dialog. Owned by its overlay; UI thread.
class RvUploadDialog final : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<std::optional<kjson::Object>>(
        kjson::Object body, std::optional<RPickedFile> file)>;

    RvUploadDialog(kjson::Labels labels, kjson::Object query, Send send,
                   std::function<QString()> lastError, QWidget *parent = nullptr);

    [[nodiscard]] bool isUploading() const { return m_uploading; }
    [[nodiscard]] QString documentType() const { return m_type; }
    [[nodiscard]] const std::optional<RPickedFile> &file() const { return m_file; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] bool canConfirm() const;

    QCoro::Task<void> chooseFile();
    QCoro::Task<void> confirm();

private:
    [[nodiscard]] QString t(const char *key) const;
    void update();

    kjson::Labels m_labels;
    kjson::Object m_query;
    Send m_send;
    std::function<QString()> m_lastError;
    QString m_type = QStringLiteral("seikyusho");
    std::optional<RPickedFile> m_file;
    bool m_uploading = false;
    QString m_error;

    QComboBox *m_types = nullptr;
    QPushButton *m_fileButton = nullptr;
    QLabel *m_errorLine = nullptr;
    QToolButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

/// A picture over the whole window: a bar with its file name and a close button, and the
/// picture in a zoom view (0.5 to 5 times), or the common error text when the bytes are no
/// picture this build reads (decoded with an allocation limit). Owned by its overlay; UI
/// thread.
class RvImagePage final : public QWidget {
    Q_OBJECT
public:
    RvImagePage(const QByteArray &bytes, const QString &name, QWidget *parent = nullptr);
    [[nodiscard]] KZoomImageView *zoomView() const { return m_zoom; }
    /// The picture of `bytes`, or a null image when they are none or too large.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);

private:
    KZoomImageView *m_zoom = nullptr;
};
