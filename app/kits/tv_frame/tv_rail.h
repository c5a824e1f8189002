#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QGraphicsWidget>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <optional>

/// The path of SVG path data (M, L, H, V, C, S, Q, T, A, Z in either case; implicit repeats;
/// arcs by the SVG endpoint rules, a zero radius draws a line). Text before the first command
/// and characters it does not understand are skipped; incomplete argument groups are dropped.
[[nodiscard]] QPainterPath svgPathToPath(QStringView data);

/// The outline of a bundled line icon (`KLucide`'s set: "map", "truck", "list-checks" …) on a
/// 24 × 24 grid, built once per name and kept for the run; empty for an unknown name. UI thread.
[[nodiscard]] QPainterPath lucidePath(const QString &name);

/// A line icon: the set's outline scaled into a square of `size`, stroked (`strokeWidth` in
/// icon units, round caps and joins) in `color`, not filled. Its box is the square from (0, 0).
class LucideIcon final : public QGraphicsItem {
public:
    LucideIcon(QString name, qreal size, QColor color, qreal strokeWidth = 2,
               QGraphicsItem *parent = nullptr);

    void setColor(const QColor &color);
    /// Paints an icon of the set into `box` (shorter side), for callers without an item.
    static void paint(QPainter &painter, const QString &name, const QRectF &box,
                      const QColor &color, qreal strokeWidth = 2);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QString m_name;
    qreal m_size;
    QColor m_color;
    qreal m_strokeWidth;
};

/// An observable fraction (the rail's page progress). Owned by whoever drives it. UI thread.
class VaduProgress final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);

Q_SIGNALS:
    void changed(double value);

private:
    double m_value = 0;
};

/// One rail entry: identity key, label, line-icon name and group heading ("" for none).
struct TvRailItem {
    QString key;
    QString label;
    QString icon;
    QString group;
};

/// The navigation rail at a view's left edge: entries (line icon over label) under group
/// headings, the selected one filled with an accent bar and a progress bar that follows
/// `progress`, the one under the remote cursor outlined and framed. It does not scroll: what does
/// not fit is clipped. Tapping an entry calls `onSelect` with its index; the owner decides the
/// selection, cursor and progress: it moves them with `setSelection` (the entries' surfaces
/// change over the theme's medium duration) or builds a new rail. Entries carry the view key
/// "tv-rail-<key>" as object name. UI thread.
class TvRail final : public QGraphicsWidget {
    Q_OBJECT
public:
    struct Config {
        QList<TvRailItem> items;
        int selected = 0;
        std::function<void(int index)> onSelect;
        VaduProgress *progress = nullptr;
        std::optional<int> cursor;
        qreal width = 96;
        qreal fontSize = 12;
        qreal iconSize = 22;
        bool compact = false;
    };

    explicit TvRail(Config config, qreal height, QGraphicsItem *parent = nullptr);

    /// Indexes of the entries that a group heading precedes.
    [[nodiscard]] static QList<int> headingsBefore(const QList<TvRailItem> &items);
    /// The label size: `fontSize`, or, when the widest Latin word (`widest` pixels at
    /// `fontSize`) is wider than `width` − 20, shrunk to fit less 0.2 and never below 9.
    [[nodiscard]] static qreal fitSize(qreal widest, qreal width, qreal fontSize);
    /// `fitSize` for a label measured in the kit font (weight 900 when selected, else 700).
    [[nodiscard]] static qreal fitWord(const QString &label, bool selected, qreal width,
                                       qreal fontSize);

    /// Moves the selection and the remote cursor in place.
    void setSelection(int selected, std::optional<int> cursor);
    [[nodiscard]] const Config &config() const { return m_config; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void layoutEntries();

    Config m_config;
    QList<QGraphicsItem *> m_headings; ///< per entry: the heading before it, or null
    QList<QGraphicsObject *> m_entries;
};
