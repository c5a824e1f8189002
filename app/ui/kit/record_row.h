#pragma once

#include "core/media_cache.h"
#include "ui/kit/chips.h"
#include "ui/theme/roles.h"

#include <QCache>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>

#include <optional>

class QPainter;
class QWidget;

/// One record row: an optional leading icon tile or picture, a title (two lines at most), an
/// optional muted subtitle (two lines), meta chips, an optional trailing text, an optional
/// trailing button, a tap flag (adds the chevron) and an optional 3-pixel stripe at the left.
/// `key` is the row's view key.
struct KRecordRowData {
    QString key;
    QIcon leadingIcon;
    QColor leadingColor = KTone::kNavy;
    /// A picture (upload path or URL) in the leading tile, loaded through the picture cache.
    /// Until it arrives, and when it fails, the tile shows `leadingIcon` (or stays empty).
    QString leadingImage;
    /// The picture is round (people) instead of a rounded square.
    bool leadingRound = false;
    /// Letters (a person's initials) in the leading tile in `leadingColor`, shown when there
    /// is no icon and no picture has arrived; the tile is then round with `leadingRound`.
    QString leadingText;
    /// Side of the leading tile in logical pixels; 0 gives the kit's 36.
    int leadingSide = 0;
    /// A solid ground for the leading tile, behind the picture and under the icon (which is
    /// then drawn in `leadingColor`); without it the tile is `leadingColor` at alpha 0.12.
    std::optional<QColor> leadingGround;
    /// The leading tile's ground shows even with nothing to put on it (a person without a
    /// name or a picture).
    bool leadingAlways = false;
    QString title;
    /// Its line breaks are kept; at most `subtitleLines` lines, the last one cut with "…".
    QString subtitle;
    int subtitleLines = 2;
    QList<KMetaChipData> chips;
    QString trailing;
    std::optional<QColor> trailingColor;
    /// A muted second line under `trailing` (a time under its date).
    QString trailingSecond;
    /// A mark at the row's end, before the trailing text (a state's icon, drawn in its own
    /// colours); it does not react to the pointer.
    QIcon trailingIcon;
    bool tappable = false;
    std::optional<QColor> stripe;
    /// A trailing icon button (more, delete, call …) before the chevron. Pressing it emits the
    /// list's `trailingPressed(key)`, never `activated`. `trailingButtonLabel` is its
    /// accessible name.
    QIcon trailingButton;
    QString trailingButtonLabel;
};

/// How a row is being shown.
struct KRecordRowState {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool trailingHovered = false;
    /// The leading picture ready to paint (see KRecordPictures), or null.
    QPixmap picture;
};

/// The measuring and painting of record rows, shared by KRecordList and KRecordListView so
/// that a row looks the same in both. Pure painting; UI thread (fonts).
namespace KRecordRowPaint {
/// The row's height at `width` pixels (the divider not included).
[[nodiscard]] int height(const KRecordRowData &row, int width);
void paint(QPainter &p, const QRect &r, const KRecordRowData &row, const KRecordRowState &state);
/// Where the trailing button of a row painted in `r` sits; empty when the row has none.
[[nodiscard]] QRect trailingButtonRect(const QRect &r, const KRecordRowData &row);
/// Side of the leading tile in logical pixels (the kit's default).
[[nodiscard]] int leadingSide();
/// Side of `row`'s leading tile in logical pixels.
[[nodiscard]] int leadingSide(const KRecordRowData &row);
/// `text` in at most `maxLines` lines of `width` pixels, the last one cut with "…"; each of
/// its line breaks starts a new line.
[[nodiscard]] QStringList elidedLines(const QString &text, const QFont &font, int width,
                                      int maxLines);
} // namespace KRecordRowPaint

/// The leading pictures of one record list: each address is loaded once through the picture
/// cache (`KMedia`, `KCachedImage`), cut to the tile's shape at the screen's pixel ratio and
/// kept ready to paint, so scrolling only copies pixmaps. At most `kMaxLoading` pictures load
/// at once; the others wait, the most recently asked first (the rows on screen now), and the
/// oldest waiting ones are dropped past `kMaxWaiting` (asked again when painted again). When a
/// picture arrives the repaint hook runs, by default a repaint of the whole target. A failed
/// address is not asked again. Owned by its list; UI thread.
class KRecordPictures final : public QObject {
    Q_OBJECT
public:
    explicit KRecordPictures(QWidget *target);

    /// The tile of `row`'s picture at `devicePixelRatio`, or a null pixmap while it loads,
    /// after it failed, or when the row has no picture. Starts the load on first ask.
    [[nodiscard]] QPixmap tile(const KRecordRowData &row, qreal devicePixelRatio);
    /// The same for a picture outside a record row: a tile of `side` logical pixels.
    [[nodiscard]] QPixmap tile(const QString &address, bool round, int side,
                               qreal devicePixelRatio);
    /// Puts a ready picture in place (tests, benchmarks, pictures the screen already holds);
    /// `side` 0 is the kit's tile.
    void insert(const QString &address, bool round, qreal devicePixelRatio, const QImage &image,
                int side = 0);

    enum class State { None, Loading, Ready, Failed };
    /// Where the tile of `address` stands (None for an empty address; Loading also before the
    /// first ask).
    [[nodiscard]] State state(const QString &address, bool round, int side,
                              qreal devicePixelRatio) const;
    /// Headers sent with a picture's request (pictures behind the workspace's sign-in); none by
    /// default.
    void setHeaders(std::function<KMediaHeaders(const QString &address)> headers);
    /// Decodes pictures at `scale` times their tile: the tile crops a cover fit, a little more
    /// keeps the crop sharp.
    void setDecodeScale(qreal scale) { m_decodeScale = scale; }
    /// The decoded size of the last picture that arrived (benchmarks check its pixels).
    [[nodiscard]] QSize lastDecoded() const { return m_lastDecoded; }

    static constexpr int kMaxLoading = 6;
    static constexpr int kMaxWaiting = 64;
    /// Shows an arrived picture of `address`; a list view repaints only the rows that use it.
    void setRepaint(std::function<void(const QString &address)> repaint);
    /// Pictures loading now, and the most that ever loaded at once.
    [[nodiscard]] int loadingCount() const { return m_running; }
    [[nodiscard]] int peakLoading() const { return m_peak; }

private:
    struct Request {
        QString key;
        QString address;
        bool round = false;
        int side = 0;
        qreal ratio = 1;
    };
    void pump();
    QCoro::Task<void> load(Request request);
    [[nodiscard]] static QString keyOf(const QString &address, bool round, int side, qreal ratio);

    QPointer<QWidget> m_target;
    QCache<QString, QPixmap> m_tiles;
    QSet<QString> m_loading; ///< waiting or running
    QSet<QString> m_failed;
    std::deque<Request> m_waiting;
    std::function<void(const QString &)> m_repaint;
    std::function<KMediaHeaders(const QString &)> m_headers;
    qreal m_decodeScale = 1;
    QSize m_lastDecoded;
    int m_running = 0;
    int m_peak = 0;
};
