#pragma once

#include "ui/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QLabel>

#include <array>
#include <optional>

/// A plain-text label in one of the kit's type roles (pixel size and weight at the user's
/// text scale) and colour; it refreshes its font when the text scale changes. A wrapped
/// label's heights for the last few widths are kept while its text, font and everything else
/// measuring reads stay the same (layouts ask again on every pass). Owned by its parent; UI
/// thread.
class KKitLabel final : public QLabel {
    Q_OBJECT
public:
    KKitLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setRole(qreal px, QFont::Weight weight);
    /// Extra space between letters, in pixels.
    void setLetterSpacing(qreal px);
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    void applyFont();
    /// Whether what the kept heights were measured with still holds (else it is taken anew).
    [[nodiscard]] bool measuredAsNow() const;

    qreal m_px;
    QFont::Weight m_weight;
    qreal m_letterSpacing = 0;
    /// What the kept heights were measured with.
    struct Measure {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        int minWidth = 0;
        int maxWidth = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::PlainText;
        bool wrap = false;
        bool operator==(const Measure &) const = default;
        friend size_t qHash(const Measure &m, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, m.text, m.font, m.contents.left(), m.contents.top(),
                              m.contents.right(), m.contents.bottom(), m.margin, m.indent, m.frame,
                              m.minWidth, m.maxWidth, int(m.alignment), int(m.format), m.wrap);
        }
    };
    struct Height {
        int width = -1;
        int height = 0;
    };
    /// The sizes of every label that measures alike (a list repeats the same texts).
    struct Sizes {
        QSize hint;
        QSize minimum;
        std::array<Height, 4> heights;
        int nextHeight = 0;
    };
    /// The shared sizes of the labels measuring as this one now does.
    [[nodiscard]] Sizes &shared() const;
    /// Whether the label shows a picture or movie (measured by QLabel every time).
    [[nodiscard]] bool showsPicture() const;
    /// Drops this label's kept sizes when what they were measured with changed.
    void checkMeasure() const;

    mutable Measure m_measure;
    mutable std::array<Height, 4> m_heights;
    mutable int m_nextHeight = 0;
    mutable QSize m_hint;
    mutable QSize m_minimum;
};

/// A single-colour icon of a fixed logical size. Owned by its parent; UI thread.
class KIconView final : public QWidget {
    Q_OBJECT
public:
    KIconView(QIcon icon, qreal px, const QColor &color, QWidget *parent = nullptr);
    void setIcon(QIcon icon);
    void setColor(const QColor &color);
    [[nodiscard]] QIcon icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;

    /// The side of an icon of `px` at the text scale.
    [[nodiscard]] static QSize sideFor(qreal px);
    /// Draws `icon` of `px` centred in `box`, as the view draws itself.
    static void paintIcon(QPainter &p, const QRect &box, const QIcon &icon, qreal px,
                          const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    qreal m_px;
    QColor m_color;
};

/// The program's plain label: shows `text` as plain text (never rich text), word-wrapped, in
/// the type role when one is given (through the style sheet, so it follows the text scale).
/// Owned by `parent`; UI thread.
[[nodiscard]] QLabel *kPlainLabel(const QString &text, QWidget *parent = nullptr,
                                  std::optional<KTheme::Type> role = std::nullopt);
