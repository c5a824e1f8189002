#pragma once

#include "core/media_cache.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

/// The shared look of the overlay cards: sizes relative to the screen width, initials, the
/// help-call tones, text blocks cut with "…", photos, avatars, the entrance and the timed bar.
/// Pure functions and small values; UI thread where they paint.

/// `percent` per cent of `viewWidth`, held between `min` and `max`.
[[nodiscard]] double vudVw(double viewWidth, double min, double percent, double max);

/// The first code points of the first two words of `name` (case kept); "" for a blank name.
[[nodiscard]] QString vudInitials(const QString &name);

/// The colour set of one kind of help call. Seven constant tones.
struct VudTone {
    QString name;
    /// The message's text, its box's ground, and the accent of the box's edge and icon.
    KToneColors colors;
    VaduIcon icon;

    /// The tone of a message key ("come_here" → come, "deliver_tea" → drink …; any other key,
    /// the empty one included, → assist).
    [[nodiscard]] static const VudTone &of(QStringView messageKey);
    /// The tone called `name` ("urgent" … "drink"); assist for an unknown name.
    [[nodiscard]] static const VudTone &named(QStringView name);
    /// True exactly for "urgent".
    [[nodiscard]] static bool urgent(QStringView messageKey);
    /// The icon of a whole trimmed icon name ("fa-hand", "fa-mug-saucer" …), or none.
    [[nodiscard]] static std::optional<VaduIcon> fa(QStringView iconName);
};

/// The kit font (Inter, then the Japanese fallbacks) at a pixel size and weight.
[[nodiscard]] QFont vudFont(qreal pixelSize, int weight = 400);

/// Font sizes of the overlay cards in logical pixels, named by the text they set.
namespace vud_type {
/// The help call: a field's label, the badge, the place's name and line, the message, the
/// place's code, the department, the requester's name and department, the foot's caption.
inline constexpr int kCallLabelPx = 12;
inline constexpr int kCallBadgePx = 13;
inline constexpr int kCallPlaceNamePx = 30;
inline constexpr int kCallPlaceLinePx = 16;
inline constexpr int kCallMessagePx = 17;
inline constexpr int kCallCodePx = 18;
inline constexpr int kCallDepartmentPx = 16;
inline constexpr int kCallRequesterNamePx = 16;
inline constexpr int kCallRequesterDepartmentPx = 13;
inline constexpr int kCallCaptionPx = 12;
/// The material card: the time, the pill, the requester's label and name, the recent list's
/// title and lines.
inline constexpr int kMaterialTimePx = 13;
inline constexpr int kMaterialPillPx = 11;
inline constexpr int kMaterialRequesterLabelPx = 11;
inline constexpr int kMaterialRequesterPx = 15;
inline constexpr int kMaterialRecentTitlePx = 11;
inline constexpr int kMaterialRecentLinePx = 12;
/// The punch corner card: the name and the message.
inline constexpr int kPunchCornerNamePx = 12;
inline constexpr int kPunchCornerMessagePx = 14;
} // namespace vud_type

/// A block of plain text broken into at most `maxLines` lines of `width` (through
/// `QTextLayout`), the last one cut with "…" when the text goes on. Value type.
struct VudText {
    QString text;
    QFont font;
    QStringList lines;
    qreal lineHeight = 0;
    qreal width = 0; ///< of the widest line
    /// Whether the text had to be cut.
    bool cut = false;

    [[nodiscard]] static VudText make(const QString &text, const QFont &font, qreal width,
                                      int maxLines, qreal lineHeightFactor = 0);
    [[nodiscard]] qreal height() const { return lineHeight * lines.size(); }
    [[nodiscard]] bool isEmpty() const { return lines.isEmpty(); }
    /// Draws the lines from `topLeft`, each aligned in `boxWidth` by `align` (left, centre or
    /// right).
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &color, qreal boxWidth = 0,
              Qt::Alignment align = Qt::AlignLeft) const;
};

/// One photo of a card, loaded through the picture cache at a decode width, with request
/// headers only when it lies on the workspace's own https origin. `arrived` once its picture
/// is there; a failed load keeps it empty without a word. Owned by its card; UI thread.
class VudPhoto final : public QObject {
    Q_OBJECT
public:
    VudPhoto(QString url, KMediaHeaders headers, int decodeWidth, QObject *parent = nullptr);

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// The headers the photo was asked with (none off the workspace's https origin).
    [[nodiscard]] const KMediaHeaders &headers() const { return m_headers; }
    [[nodiscard]] int decodeWidth() const { return m_decodeWidth; }
    /// Paints the picture into `box`, cropped to cover it; false when there is none yet.
    bool paint(QPainter &painter, const QRectF &box) const;

Q_SIGNALS:
    void arrived();

private:
    QCoro::Task<void> load();

    QString m_url;
    KMediaHeaders m_headers;
    int m_decodeWidth;
    QImage m_image;
};

/// The square avatar: a faint fill, a border, the initials (bold, the larger of 12 px and
/// 0.3 of the side) until the photo covers the square. Photos go without request headers.
struct VudAvatar {
    QString name;
    const VudPhoto *photo = nullptr;
    qreal size = 48;
    qreal radius = 8;
    qreal borderWidth = 1.5;
    QColor color;
    /// Round instead of square (the call card's people).
    bool round = false;

    void paint(QPainter &painter, const QPointF &topLeft) const;
};

/// The one-time entrance of a card: over `durationMs` (through `KMotion`, none when motion is
/// reduced) opacity 0 → 1, 16 px down → in place, 98 % → full size about the centre.
struct VudEnter {
    int durationMs = 400;

    /// The eased progress at card time `ms` (1 at rest).
    [[nodiscard]] double value(qint64 ms) const;
    [[nodiscard]] bool running(qint64 ms) const { return value(ms) < 1; }
    /// Applies the entrance to the painter for a card of `size` at `ms`.
    void apply(QPainter &painter, const QSizeF &size, qint64 ms) const;
};

/// The bar across a card's foot that empties towards the left over `durationMs` (through
/// `KMotion`; empty at once when motion is reduced) and then stays empty.
struct VudTimedBar {
    qint64 durationMs = 9000;
    QColor color;
    qreal height = 3;

    /// The share of the width still filled at card time `ms`.
    [[nodiscard]] double filled(qint64 ms) const;
    [[nodiscard]] bool running(qint64 ms) const { return filled(ms) > 0; }
    void paint(QPainter &painter, const QRectF &box, qint64 ms) const;
};

/// A dashed rule along the top edge of `box`: 3 px dashes every 6 px from x = 0, 1 px thick.
void vudPaintDashedTop(QPainter &painter, const QRectF &box, const QColor &color);

/// Whether the cards move at all: false when the platform asks for reduced motion (or the
/// program's animations are off).
[[nodiscard]] bool vudMotion();
/// A base duration through `KMotion`.
[[nodiscard]] int vudMs(int baseMs);
/// How far a card that left at `leftAt` has gone at card time `ms`, linear from 0 to 1 over
/// `vudMs(baseMs)`: 0 while it has not left, 1 at once when motion is off.
[[nodiscard]] double vudLeaveProgress(std::optional<qint64> leftAt, qint64 ms, int baseMs);
