#pragma once

#include "core/picked_file.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QToolButton;

/// The local files a user picks for an upload (the picking sheet, the strip of file tiles that
/// shows them before they are sent), shared by the reports and the floor's problem report. Views
/// and functions of the UI thread.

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

/// One file tile of `RPickedStrip` (52 high, a card with corners of 10): thumbnail (or the
/// file's icon on pale blue), name in at most two lines and a close button (view key
/// "report-chip-remove").
class RPickedTile final : public QWidget {
    Q_OBJECT
public:
    RPickedTile(RPickedFile file, int index, std::function<void(int)> onRemove,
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

/// The files picked for a report as a wrapping row of tiles, 8 pixels apart, in list order;
/// nothing for an empty list. The screen owns the list: a tile's close button only calls
/// `onRemove` with its index.
class RPickedStrip final : public QWidget {
    Q_OBJECT
public:
    RPickedStrip(QList<RPickedFile> files, std::function<void(int)> onRemove,
                 QWidget *parent = nullptr);

    /// The tiles, in list order.
    [[nodiscard]] QList<RPickedTile *> chips() const;
};
