#pragma once

// Attachments under a message: their tiles, the preview page and the safe download.

#include "kits/mail/attachment_scan.h"
#include "kits/mail/model.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

struct KHeroAction;
class QLabel;
class KPdfDocument;
class QStackedLayout;
class QToolButton;

namespace velmail {

/// "image", "pdf", "office" or "" (no preview): the service's kind when it is one of the three,
/// else by the MIME type and the file name's extension.
[[nodiscard]] QString attachmentPreviewKind(const MailAttachment &attachment);

/// The file name's part after its last "/" or "\", every character other than ASCII letters,
/// digits, "_", blanks, ".", "-", "(", ")", "[" and "]" replaced by "_"; "." and ".." give "",
/// and a name past 200 bytes is shortened before its extension. `trimmed` trims the part first.
[[nodiscard]] QString attachmentSafeName(const QString &filename, bool trimmed);

/// Where the kit puts attachment copies: one private directory of this run (0700, removed at
/// exit); "" when it cannot be made. UI thread.
[[nodiscard]] QString attachmentDirectory();

/// Whether a file could run code when handed to the system: by its name (.desktop, .sh,
/// .AppImage, .run, .bin, .jar, .exe, .msi, .bat, .py, .pl), its first bytes ("#!", the ELF
/// magic) or its type (executables, scripts, desktop entries; declared or found).
[[nodiscard]] bool attachmentCanRunCode(const QString &path, const QString &name,
                                        const QString &mimeType);

/// Hands a saved copy to its default application ("Attachment saved."), or, when it could run
/// code or no application takes it, says "No app on this device can open this kind of file." and
/// offers "Save a copy…". Never fails. UI thread; `context` may be gone when it completes.
QCoro::Task<void> handOverAttachment(QPointer<QWidget> context, QString path, QString name,
                                     QString mimeType);

/// The failure text of a preview's document load.
[[nodiscard]] QString attachmentPreviewError(std::exception_ptr failure);

/// One attachment under a message: its glyph, name, size and verdict (asked when the tile is
/// made), an eye for a preview and the download. A dangerous file is never previewed; warned
/// and dangerous files ask first. Owned by its message card; UI thread.
class AttachmentTile final : public QWidget {
    Q_OBJECT
public:
    AttachmentTile(qint64 uid, QString folder, MailAttachment attachment,
                   QWidget *parent = nullptr);

    [[nodiscard]] const MailAttachment &attachment() const { return m_attachment; }
    [[nodiscard]] const std::optional<AttachmentScan> &scan() const { return m_scan; }
    [[nodiscard]] bool previewable() const { return !m_kind.isEmpty(); }
    [[nodiscard]] bool downloading() const { return m_downloading; }
    /// The glyph's icon name and colour.
    [[nodiscard]] std::pair<QString, QColor> glyph() const;
    [[nodiscard]] QSize sizeHint() const override;

    /// The tile's tap: the preview when there is one, else the download.
    void activate();
    void preview();
    void download();

Q_SIGNALS:
    /// A download ended (done, refused or failed).
    void downloadEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static QCoro::Task<std::optional<AttachmentScan>> knownScan(QPointer<AttachmentTile> self);
    static QCoro::Task<void> runDownload(QPointer<AttachmentTile> self);
    static QCoro::Task<void> runPreview(QPointer<AttachmentTile> self);
    void setScan(const AttachmentScan &scan);

    qint64 m_uid;
    QString m_folder;
    MailAttachment m_attachment;
    QString m_kind;
    std::optional<AttachmentScan> m_scan;
    KChipButton *m_chip = nullptr;
    QToolButton *m_eye = nullptr;
    QToolButton *m_download = nullptr;
    bool m_busy = false;
    bool m_downloading = false;
    double m_progress = 0;
};

/// The count line and one tile per attachment in a wrapping row; nothing for none.
class AttachmentsBox final : public QWidget {
    Q_OBJECT
public:
    AttachmentsBox(qint64 uid, QString folder, const QList<MailAttachment> &attachments,
                   QWidget *parent = nullptr);
    [[nodiscard]] QList<AttachmentTile *> tiles() const { return m_tiles; }

private:
    QList<AttachmentTile *> m_tiles;
};

/// The download of a preview page, as an outlined button or an icon: the file without a scan
/// check (the page is reached through the tile's), then handed over as a tile's is.
class AttachmentDownload final : public QWidget {
    Q_OBJECT
public:
    AttachmentDownload(qint64 uid, QString folder, MailAttachment attachment, bool outlined,
                       QWidget *parent = nullptr);
    [[nodiscard]] bool busy() const { return m_busy; }
    void run();

Q_SIGNALS:
    void ended();

private:
    void refresh();
    [[nodiscard]] KHeroAction outlinedAction();

    qint64 m_uid;
    QString m_folder;
    MailAttachment m_attachment;
    bool m_outlined;
    bool m_busy = false;
    QWidget *m_button = nullptr;
    QWidget *m_spinner = nullptr;
};

/// The full-window preview of one attachment: a picture (zoom 1–6×), or a PDF (an office
/// file converted by the service), loaded once after the first frame into the private
/// directory ("pv_<uid>_<name>"). Pushed on the host's navigator; UI thread.
class AttachmentPreviewPage final : public QWidget {
    Q_OBJECT
public:
    AttachmentPreviewPage(qint64 uid, QString folder, MailAttachment attachment,
                          QWidget *parent = nullptr);
    ~AttachmentPreviewPage() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString &errorText() const { return m_error; }
    [[nodiscard]] const QString &localCopy() const { return m_localCopy; }
    [[nodiscard]] KPdfDocument *document() const { return m_document; }

Q_SIGNALS:
    /// The document load ended (with bytes or a failure).
    void loadEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<void> loadDocument(QPointer<AttachmentPreviewPage> self);
    void showBody();
    void share();
    [[nodiscard]] QWidget *failView(const QString &text);

    qint64 m_uid;
    QString m_folder;
    MailAttachment m_attachment;
    QString m_kind;
    bool m_started = false;
    bool m_loading = false;
    QString m_error;
    QString m_localCopy;
    QByteArray m_bytes;
    QBuffer m_buffer;
    KPdfDocument *m_document = nullptr;
    QToolButton *m_share = nullptr;
    QWidget *m_body = nullptr;
    class QVBoxLayout *m_column = nullptr;
};

} // namespace velmail
