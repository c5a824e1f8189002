#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_block.h"
#include "ui/kit/placing_layout.h"

#include <QColor>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

/// The views of the department performance dashboard's blocks, built afresh from the page on
/// every change. Owned by their parent; UI thread.
namespace dpr {

/// What the blocks need of their screen.
struct BlockContext {
    /// The page's labels as texts.
    QHash<QString, QString> labels;
    /// Opens a link record (`route`, `id`, `url`, `args`) under a label.
    std::function<void(const area::monthly_report::DprLink &link, const QString &label)> open;
    /// Opens the records behind a key figure (its `key`, `label` and `text`).
    std::function<void(const area::monthly_report::DprItem &item)> detail;
    /// Opens a purchase's breakdown.
    std::function<void(const area::monthly_report::DprPurchase &purchase)> purchase;
    /// Scrolls to a group's card.
    std::function<void(const QString &group)> goGroup;
    /// The group cards by key ("group_…"), filled as they are built.
    QHash<QString, QPointer<QWidget>> *groups = nullptr;
};

/// A rounded box painted in one pass: ground, border, an optional top strip and a wash from
/// `wash` at the top to the ground at 55 % of its height.
class Box : public QWidget {
    Q_OBJECT
public:
    Box(QColor ground, QColor border, int radius, QWidget *parent = nullptr);
    void setStrip(QColor strip) { m_strip = strip; }
    void setWash(QColor wash) { m_wash = wash; }
    [[nodiscard]] QColor strip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_ground;
    QColor m_border;
    QColor m_strip;
    QColor m_wash;
    int m_radius;
};

/// A horizontal bar filled to a fraction (kept in 0…1), `minimum` pixels at least when it has
/// a value at all.
class Bar final : public QWidget {
    Q_OBJECT
public:
    Bar(std::optional<double> fraction, QColor fill, QColor track, int height, int radius,
        int minimum = 0, QWidget *parent = nullptr);
    /// The filled width at the bar's current width.
    [[nodiscard]] int filledWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_fraction;
    QColor m_fill;
    QColor m_track;
    int m_radius;
    int m_minimum;
};

/// A one-line figure that shrinks its font to fit its width (never grows past its size): bold
/// and left-aligned unless told otherwise.
class Figure final : public QWidget {
    Q_OBJECT
public:
    Figure(const QString &text, qreal px, QColor color, QWidget *parent = nullptr);
    void setWeight(QFont::Weight weight)
    {
        m_weight = weight;
        update();
    }
    void setAlignment(Qt::Alignment alignment)
    {
        m_alignment = alignment;
        update();
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    /// The font size it is drawn at in its current width.
    [[nodiscard]] qreal drawnSize() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont fontAt(qreal px) const;

    QString m_text;
    qreal m_px;
    QColor m_color;
    QFont::Weight m_weight = QFont::Bold;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

/// Tiles in rows: `columns(width)` tiles of `colW` to a row at the layout's own width, 8 apart
/// side by side and `vGap` apart row below row; no columns (0) lets each tile keep its natural
/// width and wrap. Re-laid on every width, never rebuilt. Owned by its widget; UI thread.
class TileLayout final : public KPlacingLayout {
public:
    using Columns = std::function<int(int width)>;
    TileLayout(QWidget *parent, Columns columns, int vGap = 8);

    /// The width of one tile at a layout width (0: natural widths).
    [[nodiscard]] int tileWidth(int width) const;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void invalidate() override;

private:
    int place(const QRect &rect, bool apply) const override;

    Columns m_columns;
    int m_vGap;
    mutable QPair<int, int> m_cached{-1, 0};
};

/// The page's blocks, one to a row or two side by side as `layoutRows` says at the layout's own
/// width, 12 apart. Re-laid on every width, never rebuilt. Owned by its widget; UI thread.
class BlockLayout final : public KPlacingLayout {
public:
    BlockLayout(QWidget *parent, QList<area::monthly_report::DprBlock> blocks);

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void invalidate() override;

private:
    int place(const QRect &rect, bool apply) const override;

    QList<area::monthly_report::DprBlock> m_blocks;
    mutable QPair<int, int> m_cached{-1, 0};
};

/// A state pill of a table cell.
[[nodiscard]] QWidget *stateTag(const QString &text, const QString &state);
/// A round avatar: the photo when there is one, else the name's initial.
[[nodiscard]] QWidget *avatar(const QString &photo, const QString &name, int size = 30);

/// The views of the page's blocks in a `BlockLayout`. Every view follows its width: a width
/// change lays the blocks out again without building them anew.
[[nodiscard]] QWidget *layout(const QList<area::monthly_report::DprBlock> &blocks,
                              const BlockContext &context);
/// One top-level block.
[[nodiscard]] QWidget *block(const area::monthly_report::DprBlock &block,
                             const BlockContext &context);
/// One nested element (an empty view for an unknown type).
[[nodiscard]] QWidget *element(const area::monthly_report::DprBlock &element,
                               const BlockContext &context);
/// A collapsible section (closed at first) of `children` under `title`.
[[nodiscard]] QWidget *accordion(const QString &title,
                                 const QList<area::monthly_report::DprBlock> &children,
                                 const BlockContext &context, const QString &key = {});
/// A paragraph: "error" bold red, any other style grey.
[[nodiscard]] QWidget *note(const QString &text, const QString &style = QStringLiteral("note"));
/// The page header block.
[[nodiscard]] QWidget *header(const area::monthly_report::DprBlock &block);

} // namespace dpr
