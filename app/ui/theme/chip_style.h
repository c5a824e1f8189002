#pragma once

#include "ui/theme/tone_map.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QMarginsF>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <vector>

class QPainter;
class QRect;
class QRectF;

/// How a chip looks: a small rounded label (a status, a kind, a count, a tag) with an
/// optional icon before its text (or after it, a filter's close mark) and an optional dot
/// before it (a legend's swatch, a live mark), in one tone. One painter (`kPaintChip`) draws every
/// chip of the program; an area's chips are named variants of `kChip` in its style header
/// (`constexpr KChipStyle kStatusChip = kChip.withFont(11.5, QFont::Bold)…`). Value.
struct KChipStyle {
    /// Fixed height; 0: the font's line height plus the vertical padding.
    int height = 0;
    /// Corner radius; negative: half the height (a pill).
    qreal radius = -1;
    QMargins padding{8, 2, 8, 2};
    /// Font size in logical pixels (times the user's text scale) and weight.
    qreal fontPx = 12;
    QFont::Weight weight = QFont::Bold;
    KToneColors tone = kToneMap.neutral;
    /// A border in the tone's line colour (`lineWidth` wide, one pixel unless said).
    bool border = false;
    /// The icon's side (0: chips of this style have none) and the gap after it.
    int iconSize = 0;
    int iconGap = 4;
    /// How a text too long for the chip is cut.
    Qt::TextElideMode elide = Qt::ElideRight;
    /// The narrowest chip, whatever its text (a count of one digit stays a round pill).
    int minWidth = 0;
    /// The lowest chip when its height follows the font (0: no floor).
    int minHeight = 0;
    /// Pixels added to the text's advance so rounding never cuts it; 0 where a screen measures
    /// its chips to the text's advance exactly.
    int slack = 1;
    /// Measured in fractional metrics, each rounded up (the text's advance and the line
    /// height), for screens that sized their chips so; false: whole-pixel metrics.
    bool roundUp = false;
    /// The text at the start of its room rather than in the middle (after an icon it always
    /// is).
    bool textAtStart = false;
    /// The icon centred to the fraction of a pixel and tinted (in `iconInk`, else the text's
    /// colour), for screens that painted their icons so; false: on whole pixels, as given.
    bool iconExact = false;
    /// The tint of an exact icon when it is not the text's colour (invalid: the text's).
    QColor iconInk{};
    /// The ground half a pixel inside the chip's rectangle (as a bordered chip's), for screens
    /// that painted their pills so; false: the ground fills the rectangle.
    bool inset = false;
    /// An inset pill rounded by half the chip's whole height (as screens that rounded the
    /// inset rectangle by half the widget's height); false: by half the ground's.
    bool insetRoundsByHeight = false;
    /// The text's edges may reach into the padding (screens that drew their text over the whole
    /// chip); false: the text is cut at the padding.
    bool textOverPadding = false;
    /// The icon after the text, at the end of the padding (a filter's close mark, a
    /// translation mark); false: before it.
    bool iconAtEnd = false;
    /// A filled round dot before the text (and the icon), `dotSize` wide, `dotGap` before the
    /// text, in `dot`; invalid colour: none. The text keeps its alignment in the room after it.
    QColor dot{};
    int dotSize = 0;
    int dotGap = 0;
    /// The whole chip drawn at this opacity (an inert filter, 0.45); 1: opaque.
    qreal opacity = 1;
    /// The border's width; the line runs on the same rectangle whatever its width (a 1.2-pixel
    /// line half a pixel inside an inset chip).
    qreal lineWidth = 1;
    /// A 1-pixel ring around the dot in this colour (a swatch of a light colour); invalid: none.
    QColor dotLine{};
    /// The padding times the user's text scale, each side rounded (the height and width take
    /// the two sides' sum scaled and rounded), for screens that spaced their chips so.
    bool paddingFollowsScale = false;
    /// A lead before the text (a count before its label): drawn whole in a box of its advance,
    /// in `leadWeight` and `leadInk` (invalid: the text's colour), `leadGap` before the text.
    /// False: the chip has no lead, whatever it is given.
    bool lead = false;
    QFont::Weight leadWeight = QFont::Bold;
    QColor leadInk{};
    int leadGap = 4;
    /// Pixels the lead's box reaches past its advance, so the edge of its last letter shows
    /// (the room it takes stays its advance and the gap).
    int leadSlack = 0;
    /// An inset ground (and its border) half the line's width inside rather than half a pixel.
    bool insetByLine = false;
    /// The dot's corners (negative: a round dot; a legend's square swatch has its own) and its
    /// ring's width.
    qreal dotRadius = -1;
    qreal dotLineWidth = 1;

    /// This style with `member` set to `value`: every option below is one or a few of these.
    template <typename T>
    [[nodiscard]] constexpr KChipStyle with(T KChipStyle::*member,
                                            std::type_identity_t<T> value) const
    {
        KChipStyle style = *this;
        style.*member = value;
        return style;
    }
    [[nodiscard]] constexpr KChipStyle withTone(KToneColors colors) const
    {
        return with(&KChipStyle::tone, colors);
    }
    /// The tone of a server's tone word in the program's map.
    [[nodiscard]] KChipStyle withTone(QStringView word) const { return withTone(kToneOf(word)); }
    /// One colour: text in `color` on `color` at `groundAlpha` (0–1), line at twice that.
    [[nodiscard]] KChipStyle tinted(const QColor &color, qreal groundAlpha = 0.12) const;
    [[nodiscard]] constexpr KChipStyle withFont(qreal px, QFont::Weight w) const
    {
        return with(&KChipStyle::fontPx, px).with(&KChipStyle::weight, w);
    }
    [[nodiscard]] constexpr KChipStyle withPadding(QMargins margins) const
    {
        return with(&KChipStyle::padding, margins);
    }
    [[nodiscard]] constexpr KChipStyle withIcon(int side, int gap) const
    {
        return with(&KChipStyle::iconSize, side).with(&KChipStyle::iconGap, gap);
    }

    [[nodiscard]] constexpr KChipStyle withHeight(int px) const
    {
        return with(&KChipStyle::height, px);
    }
    [[nodiscard]] constexpr KChipStyle withMinWidth(int width) const
    {
        return with(&KChipStyle::minWidth, width);
    }
    [[nodiscard]] constexpr KChipStyle withMinHeight(int px) const
    {
        return with(&KChipStyle::minHeight, px);
    }
    [[nodiscard]] constexpr KChipStyle withSlack(int px) const
    {
        return with(&KChipStyle::slack, px);
    }

    [[nodiscard]] constexpr KChipStyle withRoundUp() const
    {
        return with(&KChipStyle::roundUp, true);
    }
    [[nodiscard]] constexpr KChipStyle withTextAtStart() const
    {
        return with(&KChipStyle::textAtStart, true);
    }
    [[nodiscard]] constexpr KChipStyle withExactIcon(QColor ink = QColor()) const
    {
        return with(&KChipStyle::iconExact, true).with(&KChipStyle::iconInk, ink);
    }
    /// Corners of `r` (negative: a pill).
    [[nodiscard]] constexpr KChipStyle withRadius(qreal r) const
    {
        return with(&KChipStyle::radius, r);
    }
    [[nodiscard]] constexpr KChipStyle withTextOverPadding() const
    {
        return with(&KChipStyle::textOverPadding, true);
    }
    /// The icon after the text, `side` wide, `gap` after the text.
    [[nodiscard]] constexpr KChipStyle withTrailingIcon(int side, int gap) const
    {
        return withIcon(side, gap).with(&KChipStyle::iconAtEnd, true);
    }
    /// A dot of `color`, `side` wide, `gap` before the text (0 where a chip shows the dot
    /// alone).
    [[nodiscard]] constexpr KChipStyle withDot(QColor color, int side, int gap) const
    {
        return with(&KChipStyle::dot, color)
            .with(&KChipStyle::dotSize, side)
            .with(&KChipStyle::dotGap, gap);
    }
    /// The whole chip at `share` (0–1) of the painter's opacity.
    [[nodiscard]] constexpr KChipStyle withOpacity(qreal share) const
    {
        return with(&KChipStyle::opacity, share);
    }
    /// A border `width` pixels wide (where it is drawn at all).
    [[nodiscard]] constexpr KChipStyle withLineWidth(qreal width) const
    {
        return with(&KChipStyle::lineWidth, width);
    }
    /// A 1-pixel ring of `color` around the dot.
    [[nodiscard]] constexpr KChipStyle withDotLine(QColor color) const
    {
        return with(&KChipStyle::dotLine, color);
    }
    /// The padding grows with the user's text scale.
    [[nodiscard]] constexpr KChipStyle withScaledPadding() const
    {
        return with(&KChipStyle::paddingFollowsScale, true);
    }
    /// A lead in `w`, `gap` before the text, in `ink` (invalid: the text's colour).
    [[nodiscard]] constexpr KChipStyle withLead(QFont::Weight w, int gap, QColor ink = {}) const
    {
        return with(&KChipStyle::lead, true)
            .with(&KChipStyle::leadWeight, w)
            .with(&KChipStyle::leadGap, gap)
            .with(&KChipStyle::leadInk, ink);
    }
    /// The lead's box `px` wider than its advance.
    [[nodiscard]] constexpr KChipStyle withLeadSlack(int px) const
    {
        return with(&KChipStyle::leadSlack, px);
    }
    /// An inset ground half the line's width inside (a line wider than a pixel).
    [[nodiscard]] constexpr KChipStyle withInsetByLine() const
    {
        return withInset().with(&KChipStyle::insetByLine, true);
    }
    /// A dot that is a rounded square with corners of `radius`.
    [[nodiscard]] constexpr KChipStyle withSquareDot(qreal radius) const
    {
        return with(&KChipStyle::dotRadius, radius);
    }
    /// A ring of `color`, `width` wide, around the dot.
    [[nodiscard]] constexpr KChipStyle withDotLine(QColor color, qreal width) const
    {
        return withDotLine(color).with(&KChipStyle::dotLineWidth, width);
    }
    /// The lead's font.
    [[nodiscard]] QFont leadFont() const;
    /// The room a lead of `text` takes before the text (0 for a style without a lead).
    [[nodiscard]] int leadRoom(const QString &text) const;
    /// The padding as drawn: as given, or at the text scale.
    [[nodiscard]] QMargins shownPadding() const;
    /// The room the icon and the dot take beside the text.
    [[nodiscard]] int markRoom() const;
    [[nodiscard]] constexpr KChipStyle withInset(bool roundsByHeight = false) const
    {
        return with(&KChipStyle::inset, true)
            .with(&KChipStyle::insetRoundsByHeight, roundsByHeight);
    }
    /// A 1-pixel border in the tone's line colour and corners of `r` (negative: a pill).
    [[nodiscard]] constexpr KChipStyle withBorder(qreal r = -1) const
    {
        return with(&KChipStyle::border, true).with(&KChipStyle::radius, r);
    }

    [[nodiscard]] QFont font() const;
    /// The size of a chip showing all of `text` (and the icon, when the style has room).
    [[nodiscard]] QSize sizeFor(const QString &text, const QString &lead = {}) const;
    /// The narrowest useful chip: an ellipsis (and the icon).
    [[nodiscard]] QSize minimumSize() const;
    /// `text` as it fits a chip `width` pixels wide.
    [[nodiscard]] QString shownText(const QString &text, int width, const QString &lead = {}) const;

    /// The most lines a text too wide for its room takes: each line ends where the text would
    /// break, the last is cut. The lines run down from the top of the room, each a line of the
    /// font high, the icon beside the first; a chip of such a style has no lead. 1: one line,
    /// cut.
    int maxLines = 1;
    /// Up to `lines` lines of text (a label that wraps rather than being cut at once).
    [[nodiscard]] constexpr KChipStyle withWrap(int lines) const
    {
        return with(&KChipStyle::maxLines, lines);
    }
    /// The lines `text` takes in a chip `width` pixels wide (one, cut, for a style that does not
    /// wrap).
    [[nodiscard]] QStringList shownLines(const QString &text, int width) const;
    /// The size of a chip of `text` at most `maxWidth` wide: as `sizeFor`, the text on as many
    /// lines as it then takes.
    [[nodiscard]] QSize sizeWithin(const QString &text, int maxWidth) const;

    /// Measured as its text in `sizeWeight` rather than the drawn weight (a row of choices
    /// whose chosen one is bold keeps its widths whichever is chosen).
    bool sizedInWeight = false;
    QFont::Weight sizeWeight = QFont::Bold;
    [[nodiscard]] constexpr KChipStyle withSizeWeight(QFont::Weight w) const
    {
        return with(&KChipStyle::sizedInWeight, true).with(&KChipStyle::sizeWeight, w);
    }
    /// The font the chip is measured in.
    [[nodiscard]] QFont sizeFont() const;

    /// Font families of the chip's own, for a board drawn at fixed pixel sizes in its
    /// language's families: the text (and the lead) in these families at `fontPx` rounded to
    /// whole pixels, whatever the text scale. Null: the application's font at the text scale.
    const QStringList *families = nullptr;
    /// The font in `list` (each distinct list kept once for the program's life; UI thread).
    [[nodiscard]] KChipStyle withFamilies(const QStringList &list) const;
    /// The font in `families` at `w`.
    [[nodiscard]] QFont familiesFont(QFont::Weight w) const;
    /// A font of the caller's own (any font: a point size, a family), for a chip drawn in the
    /// font of the text around it: the text and the lead in it, whatever `fontPx`, the weights
    /// and `families` say. Null: as those say.
    const QFont *ownFont = nullptr;
    /// The text in a copy of `font`: the style points at one kept copy of each distinct font
    /// (kept for the program's life, as `withFamilies` keeps its lists), so the style stays
    /// valid after the caller's font is gone. Any thread.
    [[nodiscard]] KChipStyle withOwnFont(const QFont &font) const;
    /// A second icon after the text (a chosen person's remove mark beside a leading icon):
    /// `endIconSize` wide at the end of the padding, `endIconGap` after the text, centred to
    /// the fraction of a pixel and tinted in `endIconInk` (invalid: the text's colour); 0: none.
    int endIconSize = 0;
    int endIconGap = 0;
    QColor endIconInk{};
    /// The ground (and its border) this far inside the chip's rectangle, for an inset chip
    /// whose outline sat a whole pixel inside; 0: as `inset` and `insetByLine` say.
    qreal groundInset = 0;
    [[nodiscard]] constexpr KChipStyle withEndIcon(int side, int gap, QColor ink = {}) const
    {
        return with(&KChipStyle::endIconSize, side)
            .with(&KChipStyle::endIconGap, gap)
            .with(&KChipStyle::endIconInk, ink);
    }
    /// An inset ground `px` inside.
    [[nodiscard]] constexpr KChipStyle withGroundInset(qreal px) const
    {
        return withInset().with(&KChipStyle::groundInset, px);
    }
    /// Pixels added after each letter of the text and the lead (0: the font's own spacing).
    qreal letterSpacing = 0;
    /// Measured in fractional metrics (`roundUp`) with the letter spacing counted once more per
    /// character before rounding, for screens that added it by hand to metrics that held it.
    bool spacingCountedAgain = false;
    /// The width a squeezed chip goes down to (0: an ellipsis, the marks and the padding).
    int leastWidth = 0;
    /// Letters `px` apart, counted again in the measure when `countedAgain`.
    [[nodiscard]] constexpr KChipStyle withLetterSpacing(qreal px, bool countedAgain = false) const
    {
        return with(&KChipStyle::letterSpacing, px)
            .with(&KChipStyle::spacingCountedAgain, countedAgain);
    }
    /// A squeezed chip goes down to `width`.
    [[nodiscard]] constexpr KChipStyle withLeastWidth(int width) const
    {
        return with(&KChipStyle::leastWidth, width);
    }
    /// The text cut as soon as its advance in fractions of a pixel passes its room (a chip
    /// measured with room to spare, squeezed a pixel under its measure, shows the ellipsis);
    /// false: a text whose rounded advance fits shows whole.
    bool elidesByFraction = false;
    [[nodiscard]] constexpr KChipStyle withFractionalElide() const
    {
        return with(&KChipStyle::elidesByFraction, true);
    }

    /// The text broken at its words as Qt's word wrap breaks it, on as many lines as it takes
    /// (none cut): the block of lines in the middle of the chip's height, the icon in the middle
    /// of the whole chip, and the chip as high as its text takes at its width (`heightFor`). A
    /// chip of such a style has no lead. False: as `maxLines` says.
    bool wordWrap = false;
    [[nodiscard]] constexpr KChipStyle withWordWrap() const
    {
        return with(&KChipStyle::wordWrap, true);
    }
    /// The height of a chip of `text` `width` pixels wide: the fixed height, else what its text
    /// takes there (on the lines a wrapping style breaks it into) and the padding, at least the
    /// icon and `minHeight`.
    [[nodiscard]] int heightFor(const QString &text, int width) const;

    /// A glow under the dot: a round fade from `dotGlow` at the dot's middle to nothing
    /// `dotGlowRadius` out (a live mark); invalid: none. A glowing dot sits at the exact middle
    /// of its room, to the fraction of a pixel.
    QColor dotGlow{};
    qreal dotGlowRadius = 0;
    /// A figure after the text (an age, a count that ticks): in `tailPx` and `tailWeight` (the
    /// style's families, no letter spacing), in `tailInk` (invalid: the text's colour),
    /// `tailGap` after the text's fractional advance, on its own font's baseline. The chip is
    /// measured with every digit of it as "0", the whole width rounded up once, so it keeps its
    /// width while the digits change; squeezed, the figure is cut and then left out (the chip
    /// goes down to its size without it). 0: the chip has no figure, whatever it is given.
    qreal tailPx = 0;
    QFont::Weight tailWeight = QFont::Normal;
    QColor tailInk{};
    qreal tailGap = 0;
    /// A chip label paints its ground, marks and text once per look and size into a pixmap
    /// and copies it; only the figure after the text is drawn each time (a chip repainted
    /// every second).
    bool cachedFace = false;
    /// The ground and its border one rounded rectangle on the chip's own edge, filled whole (a
    /// tag over a drawing, at fractions of a pixel and under the drawing's scale): Qt draws a
    /// line of a pixel or less with its thin-line stroker, which cuts the line where a clip
    /// ends, so a ground filled in halves would change the border's pixels where they meet.
    /// Painted at fractions of a pixel (`kPaintChip` with a QRectF), such a chip's ground and
    /// text take the exact box rather than a whole-pixel corner moved by its fractions, and
    /// it has no marks.
    bool lineOnEdge = false;
    [[nodiscard]] constexpr KChipStyle withLineOnEdge() const
    {
        return withInset().with(&KChipStyle::lineOnEdge, true);
    }
    /// The text on its own font's baseline at the fraction of a pixel (the line's middle less
    /// half the font's height, plus its ascent), for screens that drew it at a point: a text in
    /// another script's fallback font keeps the line of the chip's font. False: the line is the
    /// one the text's fonts lay out.
    bool textOnFontLine = false;
    [[nodiscard]] constexpr KChipStyle withTextOnFontLine() const
    {
        return with(&KChipStyle::textOnFontLine, true);
    }
    /// A glow of `ink`, `radius` out, under the dot.
    [[nodiscard]] constexpr KChipStyle withDotGlow(QColor ink, qreal radius) const
    {
        return with(&KChipStyle::dotGlow, ink).with(&KChipStyle::dotGlowRadius, radius);
    }
    /// A figure in `px` and `w`, `gap` after the text, in `ink` (invalid: the text's colour).
    [[nodiscard]] constexpr KChipStyle withTail(qreal px, QFont::Weight w, qreal gap,
                                                QColor ink = {}) const
    {
        return with(&KChipStyle::tailPx, px)
            .with(&KChipStyle::tailWeight, w)
            .with(&KChipStyle::tailGap, gap)
            .with(&KChipStyle::tailInk, ink);
    }
    /// A chip label of this style keeps its face in a pixmap.
    [[nodiscard]] constexpr KChipStyle withCachedFace() const
    {
        return with(&KChipStyle::cachedFace, true);
    }
    /// The figure's font.
    [[nodiscard]] QFont tailFont() const;
    /// `text` with every digit written as "0": the shape a figure is measured in.
    [[nodiscard]] static QString digitShape(QString text);
    /// The size of a chip of `text` with the figure `tail` after it (as `sizeFor` without one).
    [[nodiscard]] QSize sizeWithTail(const QString &text, const QString &tail) const;
    /// Laid out to the fraction of a pixel, for a board whose measures are fractions of its
    /// size (a TV pill): `exactPadding` around the icon and the text, the icon `exactIcon`
    /// square in the middle of the chip's height (drawn by the caller's painter), `exactGap`
    /// after it, then the text whole, never cut, in a room of its fractional advance and the
    /// slack. Painted by `kPaintChip` with a QRectF and an icon painter, measured by
    /// `exactSizeFor`. 0: the whole-pixel layout.
    QMarginsF exactPadding{};
    qreal exactIcon = 0;
    qreal exactGap = 0;
    [[nodiscard]] constexpr KChipStyle withExactLayout(QMarginsF padding, qreal icon,
                                                       qreal gap) const
    {
        return with(&KChipStyle::exactPadding, padding)
            .with(&KChipStyle::exactIcon, icon)
            .with(&KChipStyle::exactGap, gap);
    }
    /// The size of an exactly laid chip of `text`: the padding, the icon, the gap and the text's
    /// fractional advance wide; the icon or the font's line, whichever is higher, and the
    /// padding high.
    [[nodiscard]] QSizeF exactSizeFor(const QString &text) const;
    [[nodiscard]] bool operator==(const KChipStyle &other) const = default;
};

/// The program's chip: 12-pixel bold text, padding 8 by 2, a pill, neutral.
inline constexpr KChipStyle kChip{};

/// Paints one chip of `style` into `rect`: ground, border, icon (already in its colour; drawn
/// when the style has room for one), the lead (when the style has one), the text, cut to fit,
/// and the end icon (when the style has room for one).
void kPaintChip(QPainter &p, const QRect &rect, const KChipStyle &style, const QString &text,
                const QIcon &icon = {}, const QString &lead = {}, const QIcon &endIcon = {});

/// Draws a chip's icon into `box` (where the style puts its icon: centred to the fraction of a
/// pixel for an exact icon) in `ink` (the icon's tint): a mark the chip draws itself rather than
/// an icon's picture (a kind's own vector sign).
using KChipIconPainter = std::function<void(QPainter &p, const QRectF &box, const QColor &ink)>;
/// `kPaintChip` with an icon drawn by `icon`.
void kPaintChip(QPainter &p, const QRect &rect, const KChipStyle &style, const QString &text,
                const KChipIconPainter &icon, const QString &lead = {}, const QIcon &endIcon = {});

/// `kPaintChip` with the figure `tail` after the text, for a style with one.
void kPaintChipWithTail(QPainter &p, const QRect &rect, const KChipStyle &style,
                        const QString &text, const QString &tail);

/// A chip as a widget, for layouts: paints through `kPaintChip`, sized by its text, cut when
/// squeezed, its text the accessible name. Follows the text scale. Owned by its parent; UI
/// thread.
class KChipLabel final : public QWidget {
    Q_OBJECT
public:
    KChipLabel(QString text, KChipStyle style, QIcon icon = {}, QWidget *parent = nullptr);

    void setText(QString text);
    void setStyle(KChipStyle style);
    /// The lead before the text, for a style with one; the chip is then read out as the lead, a
    /// space and the text.
    void setLeadText(QString lead);
    [[nodiscard]] const QString &leadText() const { return m_lead; }
    /// The figure after the text, for a style with one; the chip is then read out as the
    /// text, a middle dot and the figure.
    void setTailText(QString tail);
    [[nodiscard]] const QString &tailText() const { return m_tail; }
    /// The icon (a style with room for one draws it).
    void setIcon(QIcon icon);
    /// An icon the chip draws itself, in place of the icon's picture (none: the icon).
    void setIconPainter(KChipIconPainter painter);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const KChipStyle &chipStyle() const { return m_style; }
    /// The text as it fits the current width.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateName();
    /// The cached face of the current look and size.
    /// Ground, marks and text, with the icon painter when there is one.
    void paintBody(QPainter &p) const;
    const QPixmap &face();

    QString m_text;
    QString m_lead;
    KChipStyle m_style;
    QIcon m_icon;
    KChipIconPainter m_iconPainter;
    QString m_tail;
    struct Face {
        KChipStyle style;
        QString text;
        QString lead;
        QSize size;
        qreal dpr = 1;
        QPixmap pixmap;
    };
    std::vector<Face> m_faces;
};

/// Paints one exactly laid chip of `style` (`withExactLayout`) into `box`: the ground and its
/// border, the icon drawn by `icon` into its square, and the text, each where the style's
/// fractional measures put it.
void kPaintChip(QPainter &p, const QRectF &box, const KChipStyle &style, const QString &text,
                const KChipIconPainter &icon);

/// Paints one chip of `style` into `box`, at fractions of a pixel and of its true size (a chip
/// on a line of text, a badge measured in fractions): the ground, the border, the lead and the
/// text in the exact box, the icon before the text on whole pixels, its corner cut down to them.
void kPaintChip(QPainter &p, const QRectF &box, const KChipStyle &style, const QString &text,
                const QIcon &icon = {}, const QString &lead = {});
