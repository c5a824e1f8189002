#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QImage>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class KThumbSource;
class QPainter;

/// The texts of the drawing tile and peek: the server's text for a key when it has one, else
/// the built-in Portuguese ("pt…"), Japanese ("jp", "ja…") or English text. Value type.
class DrawingTexts final {
public:
    /// `texts`: the server's texts (may be empty); `lang`: none for the session language.
    explicit DrawingTexts(kjson::Object texts = {}, std::optional<QString> lang = std::nullopt);
    [[nodiscard]] QString t(const QString &key) const;
    /// The built-in language used: "pt", "jp" or "en".
    [[nodiscard]] const QString &baseLang() const { return m_base; }

private:
    kjson::Object m_texts;
    QString m_base;
};

/// Drawing objects of work-order rows (`hero`, `thumb`, `count`, `items`) and their file
/// entries. Pure; any thread unless said otherwise.
namespace drawings {
/// True when the entry's `kind` is exactly "glb" or "cad3d".
[[nodiscard]] bool _is3d(const kjson::Object &entry);
/// The `hero` object, or null.
[[nodiscard]] const kjson::Object *hero(const kjson::Object *drawing);
/// `thumb.thumb_url` (trimmed).
[[nodiscard]] QString thumbUrl(const kjson::Object &drawing);
/// `count` as a whole number (0 when none).
[[nodiscard]] qint64 count(const kjson::Object &drawing);
/// The object entries of `items` (a value of another kind counts as absent); without any,
/// the hero alone.
[[nodiscard]] QList<kjson::Object> files(const kjson::Object &drawing);
/// True when the entry's `id` and `ticket_id` are both at least 1.
[[nodiscard]] bool openable(const kjson::Object &entry);
/// The badge's text: "3D" for 3D entries, else the upper-cased `ext`.
[[nodiscard]] QString badgeText(const kjson::Object &entry);
/// Paints the type badge ("3D" on blue, else the upper-cased `ext` on dark slate) with its
/// lower left corner at `bottomLeft`; nothing without a text. UI thread (fonts).
void paintBadge(QPainter &p, const QPointF &bottomLeft, const kjson::Object &entry, bool large);
/// The badge's size (empty without a text).
[[nodiscard]] QSizeF badgeSize(const kjson::Object &entry, bool large);
/// Paints a whole tile of `size` inside `area` (`size` + 6 square): frame, placeholder, the
/// preview when given, badge and count bubble; for record-list rows. UI thread.
void paintTile(QPainter &p, const QRectF &area, const kjson::Object *drawing, const QImage &preview,
               qreal size);
} // namespace drawings

/// The name shortened for a chip: up to 34 characters unchanged, else without a final
/// extension of 2 to 5 letters or digits, else the first 11, "…" and the last 22. Counts code
/// points.
[[nodiscard]] QString drawingShortName(const QString &name);

/// The viewer item of a file entry (`projectFileItem` of its `id`, `file` or `name`,
/// `ticket_id` and `size`).
[[nodiscard]] KViewerItem drawingViewerItem(const kjson::Object &file);

/// Pushes the viewer for the openable entries of `files`, starting at the tapped entry
/// `index` (the first openable one when it cannot be opened); completes when the viewer is
/// closed, at once when nothing can be opened.
QCoro::Task<void> openDrawingViewer(QWidget *context, QList<kjson::Object> files, int index,
                                    std::optional<QString> lang, QString label);

/// Opens the drawing peek (preview, file chips, "Open in viewer") and completes when it and
/// the viewer it opened are closed.
QCoro::Task<void> showDrawingPeek(QWidget *context, kjson::Object drawing,
                                  std::optional<QString> lang, kjson::Object texts, QString label);

/// The square drawing tile of a work-order row: the preview of its main drawing (decoded at
/// three times the edge), a type badge and a bubble with the number of files; a click opens
/// the peek. Without a `hero` an empty frame with the "no drawing" tooltip that does nothing.
/// Owned by its row; UI thread.
class DrawingThumb final : public KTappable {
    Q_OBJECT
public:
    DrawingThumb(std::optional<kjson::Object> drawing, int size, kjson::Object texts = {},
                 std::optional<QString> lang = std::nullopt, QString label = {},
                 QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasDrawing() const { return m_hasHero; }
    [[nodiscard]] KThumbSource *source() const { return m_source; }
    /// Opens the peek (what a click does when there is a drawing).
    void openPeek();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    kjson::Object m_drawing;
    bool m_hasHero = false;
    int m_size;
    kjson::Object m_texts;
    std::optional<QString> m_lang;
    QString m_label;
    KThumbSource *m_source;
    bool m_started = false;
};

/// One file of the peek: its preview (102 px), its short name and badge; a click runs the
/// given action. Owned by the peek; UI thread.
class DrawingFileChip final : public KTappable {
    Q_OBJECT
public:
    DrawingFileChip(kjson::Object file, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const kjson::Object &file() const { return m_file; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    kjson::Object m_file;
    QString m_short;
    KThumbSource *m_source;
    bool m_started = false;
};
