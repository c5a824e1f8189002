#pragma once

#include "ui/kit/painted_layout.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QHBoxLayout;
class QTextLayout;
class QVBoxLayout;

/// The measuring and drawing of one home text: plain text of at most `maxLines` lines (0: no
/// limit), word-wrapped, the last line cut with an ellipsis, in a fixed pixel size at the
/// user's text scale. A plain text is shaped once, on one line: its width, its one line where
/// it fits and, where it is drawn on one line as it stands, its first painting come from that
/// one layout. The lines broken for the last widths asked and the text's width are kept until the
/// text or the font (the text scale) changes, so layouts asking again cost nothing. Shared by
/// the text widget and the painted text item. UI thread.
class KHomeTextLines {
public:
    KHomeTextLines(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines);
    ~KHomeTextLines();

    [[nodiscard]] const QString &text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    [[nodiscard]] QFont font() const;
    [[nodiscard]] QSize sizeHint() const;
    [[nodiscard]] QSize minimumSizeHint() const;
    [[nodiscard]] int heightForWidth(int width) const;
    /// Draws the lines broken for `box`'s width from its top-left corner.
    void paint(QPainter &p, const QRect &box) const;
    /// The lines drawn at `width`: `KHomeText::breakLines` of the text in `font()`.
    [[nodiscard]] const QStringList &lines(int width) const;

private:
    /// Drops what is kept when the font differs from the one it was measured with.
    void checkFont(const QFont &font) const;
    [[nodiscard]] bool plain() const;
    /// The text's advance as `QFontMetricsF::horizontalAdvance` gives it.
    [[nodiscard]] qreal advance() const;
    /// The width of that one line, the overhang of its last glyph on the right included, as
    /// the line breaker measures it (a plain text only).
    [[nodiscard]] qreal lineWidth() const;
    /// The text shaped in the measured font, laid out on one line (a plain text only).
    [[nodiscard]] const QTextLayout &oneLine() const;
    [[nodiscard]] QStringList breakLines(int width) const;

    QString m_text;
    qreal m_px;
    QFont::Weight m_weight;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    /// Lines broken for one width.
    struct Broken {
        int width = -1;
        QStringList lines;
    };
    mutable QFont m_measuredFont;
    /// The font made for the application font and text scale it was made at.
    mutable QFont m_font;
    mutable QFont m_fontBase;
    mutable qreal m_fontScale = -1;
    mutable qreal m_lineSpacing = 0;
    mutable qreal m_lineHeight = 0;
    mutable qreal m_charWidth = 0;
    /// The last few widths asked (a layout asks for its minimum and its own width in turn).
    mutable std::array<Broken, 3> m_broken;
    mutable int m_nextBroken = 0;
    mutable int m_textWidth = -1;
    mutable qreal m_advance = -1;
    mutable qreal m_lineWidth = -1;
    /// Whether the text is drawn as it stands on one line and measured from its layout: no
    /// characters `QPainter::drawText` rewrites, no line or paragraph separators, no spaces at
    /// either end, no right-to-left start (-1: not known yet).
    mutable int m_plain = -1;
    /// The plain text shaped on one line, kept from its measuring to its painting.
    mutable std::unique_ptr<QTextLayout> m_layout;
};

/// A plain text of at most `maxLines` lines (0: no limit), word-wrapped, the last line cut
/// with an ellipsis, in a fixed pixel size at the user's text scale (`KHomeTextLines`). Server
/// texts show as they are (never rich text). Owned by its parent; UI thread.
class KHomeText final : public QWidget {
    Q_OBJECT
public:
    KHomeText(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines = 1,
              QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_lines.text(); }
    /// The font the text is measured and drawn in (its pixel size at the text scale).
    [[nodiscard]] QFont textFont() const { return m_lines.font(); }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    /// `text` broken as this widget breaks it: word-wrapped into `width` in `font`, at most
    /// `maxLines` lines (0: no limit), the last allowed line taking the rest cut with "…".
    [[nodiscard]] static QStringList breakLines(const QString &text, const QFont &font, int width,
                                                int maxLines);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KHomeTextLines m_lines;
};

/// A home text drawn by its host (`KPaintedItem`): placed, measured and drawn as `KHomeText`;
/// its text is what a screen reader reads through the host.
class KHomeTextItem final : public KPaintedItem {
public:
    KHomeTextItem(const QString &text, qreal px, QFont::Weight weight, QColor color,
                  int maxLines = 1);
    [[nodiscard]] KHomeTextLines &lines() { return m_lines; }
    void paint(QPainter &p) const override;

protected:
    [[nodiscard]] QSize hint() const override { return m_lines.sizeHint(); }
    [[nodiscard]] QSize minimumHint() const override { return m_lines.minimumSizeHint(); }
    [[nodiscard]] bool wrapsHeight() const override { return true; }
    [[nodiscard]] int heightAt(int width) const override { return m_lines.heightForWidth(width); }

private:
    KHomeTextLines m_lines;
};

/// What a home icon box shows: a rounded square of one colour with an icon centred in
/// another, drawn into a given square.
struct KHomeIconBoxLook {
    QIcon icon;
    QColor fill;
    QColor iconColor;
    qreal radius = 0;
    int iconPx = 0;
    void paint(QPainter &p, const QRect &r) const;
};

/// A rounded square drawn by its host as `KHomeIconBox` draws it.
class KHomeIconBoxItem final : public KPaintedItem {
public:
    KHomeIconBoxItem(QIcon icon, int size, QColor fill, QColor iconColor, qreal radius, int iconPx);
    void paint(QPainter &p) const override;

private:
    KHomeIconBoxLook m_look;
};

/// A rounded square of one colour with an icon centred in another. Owned by its parent.
class KHomeIconBox final : public QWidget {
    Q_OBJECT
public:
    KHomeIconBox(QIcon icon, int size, QColor fill, QColor iconColor, qreal radius, int iconPx,
                 QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KHomeIconBoxLook m_look;
};

/// The layout helpers of the home pages.
namespace khome {
/// A row or column with no margins and `spacing`.
[[nodiscard]] QHBoxLayout *row(QWidget *host, int spacing = 8);
[[nodiscard]] QVBoxLayout *column(QWidget *host, int spacing = 0);
/// A thin horizontal rule, indented on the left by `indent`.
[[nodiscard]] QWidget *rule(int indent = 0, QColor color = KRole::kBorder);
/// A small round dot.
[[nodiscard]] QWidget *dot(QColor color, int size = 6);
/// A pill with text: `fg` on `bg`.
[[nodiscard]] QWidget *pill(const QString &text, QColor fg, QColor bg);
/// A line icon by name (Material) or class list (Font Awesome) in `color`, `px` square.
[[nodiscard]] QWidget *icon(const QString &name, qreal px, QColor color);

// The same views drawn by their host (`KPaintedParts`), placed as the widgets above are.
[[nodiscard]] KPaintedItem *ruleItem(int indent = 0, QColor color = KRole::kBorder);
[[nodiscard]] KPaintedItem *pillItem(const QString &text, QColor fg, QColor bg);
[[nodiscard]] KPaintedItem *dotItem(QColor color, int size = 6);
[[nodiscard]] KPaintedItem *iconItem(const QString &name, qreal px, QColor color);
} // namespace khome
