#pragma once

#include "core/json.h"
#include "core/multipart_form.h"
#include "core/picked_file.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KLucide;
class KTappable;
class QToolButton;

/// Files of reports: the local files a user picks for a report (the picking sheet, the strip of
/// chips that shows them before they are sent), the rows of the files a report already has on
/// the server, and the opening of a report's file or message attachment in the document
/// viewer. Views and functions of the UI thread.

/// Asks "Photos / images" or "Files" in a bottom sheet over `context`'s window, then lets the
/// user choose several files through the program's file picker (`KFilePicker`: pictures only
/// for the first, anything for the second). Completes with the chosen files in the picker's
/// order; addresses that are not local files are skipped. Empty when the sheet is dismissed,
/// the user cancels or anything fails; never throws.
QCoro::Task<QList<RPickedFile>> pickReportFiles(QWidget *context);

/// Material icon name standing for a file name: PDF, table, text document, archive, technical
/// drawing, else a plain file (by the ending, in any case).
[[nodiscard]] QString fileIconName(const QString &name);
/// `fileIconName` as an icon in `color`.
[[nodiscard]] QIcon fileIcon(const QString &name, const QColor &color);

/// Whether a name ends like a picture the strip shows as its own thumbnail.
[[nodiscard]] bool rPickedIsPicture(const QString &name);

/// A square thumbnail of a local picture: decoded at about `side` pixels (the reader scales
/// while it decodes, so large photos stay cheap) and cut to cover the square. Null when the file
/// is no picture this build can read. Thread-safe; meant for a worker thread.
[[nodiscard]] QImage rPictureThumb(const QString &path, int side);

/// One chip of `RPickedStrip`: thumbnail (or the file's icon on pale blue), name in at most two
/// lines and a close button (view key "report-chip-remove").
class RPickedChip final : public QWidget {
    Q_OBJECT
public:
    RPickedChip(RPickedFile file, int index, std::function<void(int)> onRemove,
                QWidget *parent = nullptr);

    [[nodiscard]] const RPickedFile &file() const { return m_file; }
    /// The picture's own thumbnail once decoded; null while loading and for other files.
    [[nodiscard]] const QImage &thumb() const { return m_thumb; }
    /// The icon shown in place of a thumbnail ("" while a picture's thumbnail shows).
    [[nodiscard]] QString iconName() const;
    /// True once the thumbnail is settled (decoded, failed, or not a picture).
    [[nodiscard]] bool settled() const { return m_settled; }
    [[nodiscard]] QToolButton *removeButton() const { return m_remove; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kMaxWidth = 220;
    static constexpr int kThumb = 40;

Q_SIGNALS:
    void thumbSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadThumb();
    [[nodiscard]] QFont nameFont() const;
    [[nodiscard]] QRect nameRect() const;

    RPickedFile m_file;
    QImage m_thumb;
    bool m_settled = false;
    QToolButton *m_remove = nullptr;
};

/// The files picked for a report as a wrapping row of chips, 8 pixels apart, in list order;
/// nothing for an empty list. The screen owns the list: a chip's close button only calls
/// `onRemove` with its index.
class RPickedStrip final : public QWidget {
    Q_OBJECT
public:
    RPickedStrip(QList<RPickedFile> files, std::function<void(int)> onRemove,
                 QWidget *parent = nullptr);

    [[nodiscard]] QList<RPickedChip *> chips() const;
};

/// One file a report has on the server (`name`, `size` and the addresses that
/// `openReportAttachment` reads): its icon, name, size line and an eye. A tap opens it in the
/// viewer when it can be opened; otherwise the row takes no taps.
class RFileRow final : public KTappable {
    Q_OBJECT
public:
    explicit RFileRow(kjson::Object file, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    /// `fmtSize` of a numeric `size`, else `size` as text; "" shows no line.
    [[nodiscard]] const QString &sizeLine() const { return m_size; }
    [[nodiscard]] bool opens() const { return m_opens; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList nameLines(int width) const;
    [[nodiscard]] QFont nameFont() const;
    [[nodiscard]] QFont sizeFont() const;

    kjson::Object m_file;
    QString m_name;
    QString m_size;
    bool m_opens = false;
};

/// Whether an attachment can be opened: `native_url`, `url` or `pdf_url` is given (a
/// `native_pdf_url` alone is not enough).
[[nodiscard]] bool reportAttachmentAvailable(const kjson::Object &attachment);

/// The name of an attachment's PDF rendition: the name without its extension, then ".pdf".
[[nodiscard]] QString reportPdfName(const QString &name);

/// The viewer items of an attachment: its PDF rendition first when it has one, then the file
/// itself. Bytes come from the native addresses before the web ones; the bearer goes only to
/// the workspace's own host.
[[nodiscard]] QList<KViewerItem> reportAttachmentItems(const kjson::Object &attachment);

/// Opens an attachment in the document viewer on the program's root navigator, its PDF
/// rendition first; nothing when it has no address. Returns at once.
void openReportAttachment(QWidget *context, const kjson::Object &attachment);
/// Makes `tap` open `attachment` when tapped, when it can be opened; else it does not react.
void reportAttachmentTap(KTappable *tap, kjson::Object attachment);
