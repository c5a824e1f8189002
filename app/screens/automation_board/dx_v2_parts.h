#pragma once

#include "screens/automation_board/automation_board_palette.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class KChipLabel;
class QPainter;
class QScrollArea;
class QVBoxLayout;

// The small pieces every panel of the operations dashboard is built from: its two text styles,
// text lines, chips, section headings, empty-list lines, the panel card, the per-panel scroll
// positions and the perspective tilt of the wall's side columns. UI thread.

/// A text style: font and colour.
struct DxStyle {
    QFont font;
    QColor color;
    double lineHeight = 1.35;
};

/// The dashboard's proportional text style: `size` in pixels, colour (default the light
/// text), letter spacing and weight, over the language's font families.
[[nodiscard]] DxStyle dxTs(const QStringList &families, double size, QRgb color = dx_palette::kText,
                           double ls = 0, int weight = 400);
/// The monospaced style with tabular figures: "Menlo", then "DejaVu Sans Mono", then the
/// language's fallback list.
[[nodiscard]] DxStyle dxMono(const QStringList &fallback, double size,
                             QRgb color = dx_palette::kText, int weight = 600);

/// The height a painted widget whose height follows its width last gave, and for which width:
/// a layout pass asks for the same width many times. Cleared when what the widget shows changes.
struct DxHeightMemo {
    int width = -1;
    int height = 0;
    template <typename Measure>
    int at(int w, Measure &&measure)
    {
        if (w != width) {
            height = measure();
            width = w;
        }
        return height;
    }
    void clear() { width = -1; }
};

/// Shows `next` instead of `shown` on a painted `card` whose height follows what it shows: when
/// they differ, the card measures its height again, is laid out again (its size hints, taken at
/// a width of their own, may change too) and repaints. False (nothing changes) for the same.
template <typename Face>
bool dxShowFace(QWidget &card, Face &shown, Face next, DxHeightMemo &height)
{
    if (next == shown)
        return false;
    shown = std::move(next);
    height.clear();
    card.updateGeometry();
    card.update();
    return true;
}

/// What the texts of a painted list measure, kept from one filling of the list to the next: a
/// text is measured (shaped) once while the list goes on showing it. Each filling asks for its
/// texts and ends with `turn`, which forgets the ones it did not ask for.
template <typename Measure>
class DxMeasureMemo {
public:
    template <typename Measurer>
    Measure of(const QString &text, Measurer &&measure)
    {
        auto found = m_next.constFind(text);
        if (found == m_next.constEnd()) {
            const auto kept = m_last.constFind(text);
            found = m_next.insert(text, kept != m_last.constEnd() ? *kept : measure());
        }
        return *found;
    }
    void turn()
    {
        m_last = std::move(m_next);
        m_next.clear();
    }

private:
    QHash<QString, Measure> m_last;
    QHash<QString, Measure> m_next;
};

/// `text` as it fits in `width` in `fm`: whole, or cut with an ellipsis when wider. Every text
/// the dashboard paints on one line goes through here, so that a `DxCutWatch` sees each cut.
[[nodiscard]] QString dxFit(const QFontMetricsF &fm, const QString &text, double width);

/// While it lives, notes every text `dxFit` had to cut (the whole text and the width it had),
/// so that a check can list the words a layout does not show whole. One at a time; UI thread.
class DxCutWatch final {
public:
    struct Cut {
        QString text;
        double width = 0;
    };
    DxCutWatch();
    ~DxCutWatch();
    DxCutWatch(const DxCutWatch &) = delete;
    DxCutWatch &operator=(const DxCutWatch &) = delete;

    [[nodiscard]] const QList<Cut> &cuts() const { return m_cuts; }
    void clear() { m_cuts.clear(); }

private:
    friend QString dxFit(const QFontMetricsF &, const QString &, double);
    QList<Cut> m_cuts;
};

/// One line of plain text in a style, cut with an ellipsis when narrower than its text;
/// optionally with a glow of `glow` (blur radius `blur`) behind it. Painted, so that no style
/// sheet reaches it.
class DxLine final : public QWidget {
    Q_OBJECT
public:
    DxLine(const QString &text, DxStyle style, QWidget *parent = nullptr);

    void setText(const QString &text);
    [[nodiscard]] const QString &text() const { return m_text; }
    void setStyle(DxStyle style);
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    void setGlow(const QColor &glow, double blur);
    /// Whether the text is cut.
    [[nodiscard]] bool isElided() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DxStyle m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_glow;
    double m_blur = 0;
};

/// Plain-text runs of different styles in one paragraph that wraps at word boundaries (the
/// subtitle and the read-only mark of the top bar).
class DxRuns final : public QWidget {
    Q_OBJECT
public:
    struct Run {
        QString text;
        DxStyle style;
    };
    explicit DxRuns(QList<Run> runs, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// Lays the runs out in `width`, returning the height; with a painter, draws them.
    double layout(double width, QPainter *painter) const;

    QList<Run> m_runs;
};

/// A soft glow of `glow` around `text` drawn at `baseline`, `blur` wide.
void dxGlowText(QPainter &p, QPointF baseline, const QFont &font, const QString &text,
                const QColor &glow, double blur);

/// Wrapping plain text in a style (a `QLabel` with its own palette).
[[nodiscard]] QLabel *dxWrap(const QString &text, const DxStyle &style, QWidget *parent = nullptr);

/// A pill holding `text` on one line, a chip label in `dx_palette::dxChipIn(color, solid)` in
/// the language's `families`.
[[nodiscard]] KChipLabel *dxChip(const QString &text, QRgb color, bool solid,
                                 const QStringList &families, QWidget *parent = nullptr);

/// A section heading inside a panel (upper case, muted, 10 above and 6 below).
[[nodiscard]] QWidget *dxH3(const QString &text, const QStringList &families,
                            QWidget *parent = nullptr);
/// The line of an empty list.
[[nodiscard]] QWidget *dxEmpty(const QString &text, const QStringList &families,
                               QWidget *parent = nullptr);

/// The scroll positions of the dashboard's panels, one per panel key, kept for the screen's
/// whole life so that a new snapshot (which rebuilds the panels) keeps each panel where it was.
/// Owned by the screen; UI thread.
class DxScrolls final {
public:
    /// `child` in a vertical scroll view with 4 on the right and a scroll bar, following the
    /// position stored under `key`.
    /// Each is made in `parent` when one is given.
    [[nodiscard]] QScrollArea *scroll(QWidget *child, const QString &key,
                                      QWidget *parent = nullptr);
    /// A list of `children` filling its space, 4 on the right, following `key`.
    [[nodiscard]] QScrollArea *listFill(const QList<QWidget *> &children, const QString &key,
                                        QWidget *parent = nullptr);
    /// `children` in a list as tall as its content but at most `maxHeight`.
    [[nodiscard]] QScrollArea *scrollBox(const QList<QWidget *> &children, int maxHeight,
                                         QWidget *parent = nullptr);
    [[nodiscard]] int position(const QString &key) const { return m_positions.value(key); }

private:
    QScrollArea *follow(QScrollArea *area, const QString &key);
    QHash<QString, int> m_positions;
};

/// What a panel card shows around its content.
struct DxPanelHead {
    QString title;
    std::optional<QString> count;
    std::optional<QString> hint;
    std::optional<QString> sub;
    bool selfSized = false;
};

/// The glass card of one panel: header (title in upper case, count badge, sub-title, hint) and
/// the content under it. In the wall layout the card takes the height it is given and its
/// content scrolls inside it (unless self-sized); in the scrolling layout it takes its
/// content's height. The view key is the panel's key.
class DxPanel final : public QWidget {
    Q_OBJECT
public:
    DxPanel(QWidget *child, const QString &key, const DxPanelHead &head, bool fixed,
            DxScrolls &scrolls, const QStringList &families, QWidget *parent = nullptr);

    static constexpr int kRadius = 14;

    /// Made without a child: the empty body it holds, for content built in place.
    [[nodiscard]] QWidget *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_body = nullptr;
};

/// Draws its one child with a perspective and a turn about the vertical axis by `degrees`,
/// around `alignment` (when `on`); otherwise shows the child as it is. The child keeps taking
/// input where it lies untransformed (a turn of about two degrees moves nothing by more than
/// a few pixels).
class DxTilt final : public QWidget {
    Q_OBJECT
public:
    DxTilt(QWidget *child, Qt::Alignment alignment, bool on, double degrees,
           QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_on; }
    /// The transform used to draw the child, in this widget's coordinates.
    [[nodiscard]] QTransform transform() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QPointer<QWidget> m_child;
    Qt::Alignment m_alignment;
    bool m_on;
    double m_degrees;
    bool m_rendering = false;
    bool m_updatePending = false;
    bool m_inPass = false;
};
