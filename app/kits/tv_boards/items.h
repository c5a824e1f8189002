#pragma once

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_frame/tv_frame.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPointer>

#include <functional>
#include <optional>

class KTimer;
class VaduFrame;

/// The painted pieces the boards of the TV boards kit are built from, as graphics items on the
/// board's canvas (the presentation kit's V2 elements: a box from (0, 0) to `size()`): texts
/// with forced line heights and tabular figures, the card box with a coloured edge, the avatar,
/// the one-second ticker and the canvas itself. UI thread.
namespace tvb {

/// A text style of the boards: size in canvas units, colour, weight, letter spacing and line
/// height (a factor of the size; 0 takes the font's own line height), the font families (none:
/// the presentation kit's) and whether digits are tabular (each as wide as the widest).
struct Style {
    qreal size = 13;
    QColor color = QColor(boards_style::kItemsBlack);
    int weight = 400;
    qreal letterSpacing = 0;
    qreal lineHeight = 0;
    const QStringList *families = nullptr;
    bool tabular = true;
};

/// The application's font family, for boards that set no family of their own.
[[nodiscard]] const QStringList *appFamilies();
/// The kit font of a style (the presentation kit's families) with its letter spacing.
[[nodiscard]] QFont font(const Style &style);
/// The height of one line of a style.
[[nodiscard]] qreal lineHeight(const Style &style);
/// The advance of a text in a font (QFontMetricsF's), kept for the texts a board measures on
/// every layout again (names, counts, dates): shaping a text costs more than the rest of a
/// row's layout. The kept advances start afresh once `kAdvanceCacheSize` are held. UI thread.
[[nodiscard]] qreal advance(const QFont &font, const QString &text);
inline constexpr int kAdvanceCacheSize = 4096;
/// How many advances are kept now (tests).
[[nodiscard]] int advanceCacheCount();
/// The width of a text drawn with tabular figures (every digit as wide as the widest).
[[nodiscard]] qreal tabularWidth(const QFont &font, QStringView text);
/// Draws a text from `origin` (left end of the baseline) with every digit centred in a cell as
/// wide as the widest digit of the font, so counts and clocks do not dance as they change.
void drawTabular(QPainter &painter, const QFont &font, QPointF origin, QStringView text);
/// Draws the clock time of `jst` ("HH:MM:SS") in tabular digits and `color`, its right end at
/// `right`, centred in a line `line` high from `top`.
void drawClockTime(QPainter &painter, const QFont &font, QColor color, const QDateTime &jst,
                   qreal right, qreal top, qreal line);
/// The width of a text, with tabular figures or the font's own advances.
[[nodiscard]] qreal textAdvance(const QFont &font, QStringView text, bool tabular);
/// The text cut with "…" (whole user-perceived characters) to fit `width`.
[[nodiscard]] QString elided(const QFont &font, const QString &text, qreal width,
                             bool tabular = true);
/// Paints `box` from a picture kept in `cache`, made again only when the device size or `key`
/// changes (`draw` then paints the picture; an alpha `format` starts it transparent). A painter
/// that rotates or shears gets `draw` straight. For large, still backgrounds painted again and
/// again. UI thread.
void paintKeptPicture(QPainter &painter, const QRectF &box, QImage &cache, quint64 &cacheKey,
                      quint64 key, QImage::Format format,
                      const std::function<void(QPainter &, const QRectF &)> &draw);
/// The lines a text takes in `width` in at most `maxLines` lines (wrapping at word boundaries,
/// else anywhere), the last cut with "…" when the rest does not fit: what `Txt` draws, and
/// what layouts that measure before drawing count.
[[nodiscard]] QStringList wrap(const QFont &font, const QString &text, qreal width, int maxLines,
                               bool tabular = true);

/// Text in at most `maxLines` lines (wrapping only when above 1), each exactly the style's
/// line height whatever characters it holds; what does not fit ends in "…". Its natural width
/// is the whole text on one line; `resize` lays the lines out in a width. Plain text.
class Txt : public V2Item {
    Q_OBJECT
public:
    Txt(QString text, Style style, int maxLines = 1, Qt::Alignment align = Qt::AlignLeft,
        QGraphicsItem *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const Style &style() const { return m_style; }
    /// The lines as drawn (cut with "…" where needed).
    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void layout(qreal width);

    QString m_text;
    Style m_style;
    int m_maxLines;
    Qt::Alignment m_align;
    QFont m_font;
    qreal m_line;
    qreal m_natural;
    QStringList m_lines;
};

/// One line of text, never wrapped, cut with "…" when too long.
class Line final : public Txt {
    Q_OBJECT
public:
    Line(QString text, Style style, Qt::Alignment align = Qt::AlignLeft,
         QGraphicsItem *parent = nullptr)
        : Txt(std::move(text), style, 1, align, parent)
    {
    }
};

/// The side of an `EdgeBox` that carries its coloured band.
enum class Edge { Left, Top, Bottom };

/// A soft shadow under a box.
struct Shadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;
};

/// A card box: fill, a 1-wide border on every side, rounded corners, shadows, the child inside
/// the inset (plus `edgeWidth` − 1 on the edge's side) and, over the content, a band of
/// `edgeColor` along one side that covers the border there; everything is clipped to the
/// rounded outline. Fixed `height` when given, else the child's plus the insets.
class EdgeBox final : public V2Item {
    Q_OBJECT
public:
    struct Config {
        QColor edgeColor;
        QColor fill = Qt::white;
        QColor borderColor = Qt::transparent;
        Edge edge = Edge::Left;
        qreal edgeWidth = 4;
        qreal radius = 12;
        QList<Shadow> shadows;
        QMarginsF inset;
        std::optional<qreal> height;
        /// Places the child in the content box; none puts it at the top left.
        std::optional<Qt::Alignment> alignment;
    };

    EdgeBox(Config config, V2Item *child, QGraphicsItem *parent = nullptr);

    [[nodiscard]] const Config &config() const { return m_config; }
    [[nodiscard]] V2Item *child() const { return m_child; }
    /// The content box (inside the insets and the edge).
    [[nodiscard]] QRectF contentRect() const;
    /// The band as drawn, in the box's coordinates.
    [[nodiscard]] QRectF edgeRect() const;
    void resize(QSizeF size) override;
    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void place();

    Config m_config;
    V2Item *m_child;
    QGraphicsItem *m_band;
};

/// A person's or a thing's picture in a `size` square with rounded corners (`radius`, none: a
/// circle): the picture at `host.abs(photo)` decoded at twice the size and scaled to cover the
/// box, nothing inside the border while it loads, the placeholder when there is no photo or it
/// cannot be loaded (#E2E8F0 with the icon, or the name's first character, or "?").
class Avatar final : public V2Item {
    Q_OBJECT
public:
    struct Config {
        QString photo{};
        QString name{};
        qreal size = 40;
        std::optional<qreal> radius{};
        std::optional<VaduIcon> icon{};
        std::optional<QColor> border{};
        /// The picture fitted whole inside the box instead of covering it (logos).
        bool contain = false;
        /// Without it a picture that cannot be shown leaves the box empty.
        bool placeholder = true;
        /// A box of another height than `size` (logos); the width stays `size`.
        std::optional<qreal> height{};
        /// Decoded this many pixels wide; 0: twice the size.
        int decodeWidth = 0;
    };

    Avatar(Config config, const BoardHost &host, QGraphicsItem *parent = nullptr);

    enum class State { Placeholder, Loading, Photo };
    [[nodiscard]] State state() const { return m_state; }
    /// What the placeholder shows: its initial ("" with an icon).
    [[nodiscard]] QString placeholderText() const;
    [[nodiscard]] const QString &url() const { return m_url; }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    /// Forgets the pictures that failed in this run (tests).
    static void forgetFailures();

Q_SIGNALS:
    void settled();

private:
    QCoro::Task<void> load();

    Config m_config;
    QString m_url;
    State m_state = State::Placeholder;
    QImage m_image;
};

/// What drives the boards' one-second redraws: one repeating one-second timer that runs while
/// the board is shown (`setRunning`). Owned by the board; UI thread.
class Seconds final : public QObject {
    Q_OBJECT
public:
    explicit Seconds(QObject *parent = nullptr);
    void setRunning(bool running);
    [[nodiscard]] bool running() const;

Q_SIGNALS:
    void second();

private:
    KTimer *m_timer;
};

/// An area redrawn every second from the Japan time: `paint` draws it in its own box, and each
/// second repaints this box only (nothing else of the board).
class Ticker1s final : public V2Item {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &painter, const QRectF &box, const QDateTime &jst)>;

    Ticker1s(QSizeF size, Painter painter, Seconds *seconds, QGraphicsItem *parent = nullptr);
    /// How often it has been drawn (tests).
    [[nodiscard]] int draws() const { return m_draws; }
    void resize(QSizeF size) override { setSize(size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    Painter m_painter;
    int m_draws = 0;
};

/// The canvas size of a board in a space: 1280 wide and as high as keeps the space's aspect
/// ratio; none when a side is not positive and finite.
[[nodiscard]] std::optional<QSizeF> canvasSize(const QSizeF &space);
/// The canvas of a board: the presentation kit's painted surface in its fixed-width mode (laid
/// out 1280 wide at any size, scaled to fill), over `color`.
[[nodiscard]] VaduFrame *boardScale(QWidget *parent, const QColor &color);

/// A tone's (background, foreground) pair of the boards.
[[nodiscard]] std::pair<QColor, QColor> tone(const QString &name);

/// Paints an icon of `faIcon` centred in `box` at `side`: the glyph, the drawn people-with-
/// arrows mark, or an outlined circle.
void paintIcon(QPainter &painter, const BoardIcon &icon, const QRectF &box, qreal side,
               const QColor &color);

/// An icon element `side` square.
class IconItem final : public V2Item {
    Q_OBJECT
public:
    IconItem(BoardIcon icon, qreal side, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] const BoardIcon &icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    BoardIcon m_icon;
    QColor m_color;
};

/// A box around one child (the presentation kit's `V2Box`) with the fields the boards set most.
[[nodiscard]] V2Box *box(V2Item *child, QColor fill, qreal radius, QMarginsF padding,
                         QColor border = Qt::transparent);
/// A fully rounded pill around a child.
[[nodiscard]] V2Box *pill(V2Item *child, QColor fill, QMarginsF padding);

} // namespace tvb
