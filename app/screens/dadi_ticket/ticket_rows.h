#pragma once

#include "core/json.h"
#include "ui/kit/record_row.h"

#include <QCache>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

class QPainter;

/// A long list of painted rows laid out at its full height inside a page that scrolls: each row
/// is painted by the list's delegate (`DadiRows` holds the rows); heights are measured once per
/// width and kept, and a paint touches only the rows in the exposed part, so an order with
/// hundreds of entries costs what the screen shows. Tappable rows also answer the keyboard (see
/// `setOnTap`). Owned by its parent; UI thread.
class DadiRowList : public QWidget {
    Q_OBJECT
public:
    /// Measures a row may keep whatever the width (text widths, line heights); empty until
    /// the delegate first fills it.
    using Cache = std::vector<int>;

    [[nodiscard]] int count() const { return m_count; }
    /// The row's rectangle at the current width.
    [[nodiscard]] QRect rowRect(int index) const;
    /// The row under a point, or -1.
    [[nodiscard]] int rowAt(const QPoint &point) const;
    /// All rows' height at `width`, gaps included.
    [[nodiscard]] int totalHeight(int width) const;
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The rows painted by the last paint (benchmarks and tests).
    [[nodiscard]] int lastPainted() const { return m_lastPainted; }

    /// Makes the rows tappable: a click, or Enter or Space on the row chosen with Up and Down
    /// while the list has the focus, runs `onTap`.
    void setOnTap(std::function<void(int index)> onTap);
    /// The row chosen from the keyboard, or -1.
    [[nodiscard]] int currentRow() const { return m_current; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return totalHeight(width); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    DadiRowList(int count, int spacing, QWidget *parent);
    /// The row's height at a width.
    [[nodiscard]] virtual int rowHeight(int index, Cache &cache, int width) const = 0;
    /// Paints the row into `rect` (the list's coordinates).
    virtual void paintRow(QPainter &painter, const QRect &rect, int index,
                          KRecordPictures &pictures) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_count;
    int m_spacing;
    std::function<void(int)> m_onTap;
    KRecordPictures *m_pictures;
    struct Layout {
        int width = -1;
        std::vector<int> tops; ///< top of each row, then the total height
    };
    /// The layout at `width`: a layout pass asks for a few widths in turn, the last few are kept.
    const Layout &layoutAt(int width) const;

    mutable std::vector<Cache> m_caches;
    mutable QList<Layout> m_layouts;
    int m_pressed = -1;
    int m_current = -1;
    int m_lastPainted = 0;
};

/// A `DadiRowList` over rows of one type, each measured and painted by the delegate's two
/// functions. Owned by its parent; UI thread.
template <class Row>
class DadiRows final : public DadiRowList {
public:
    struct Delegate {
        std::function<int(const Row &row, Cache &cache, int width)> height;
        std::function<void(QPainter &painter, const QRect &rect, const Row &row,
                           KRecordPictures &pictures)>
            paint;
    };

    DadiRows(QList<Row> rows, Delegate delegate, int spacing, QWidget *parent = nullptr)
        : DadiRowList(int(rows.size()), spacing, parent), m_rows(std::move(rows)),
          m_delegate(std::move(delegate))
    {
    }

    [[nodiscard]] const Row &row(int index) const { return m_rows.at(index); }

protected:
    [[nodiscard]] int rowHeight(int index, Cache &cache, int width) const override
    {
        return m_delegate.height(m_rows.at(index), cache, width);
    }
    void paintRow(QPainter &painter, const QRect &rect, int index,
                  KRecordPictures &pictures) const override
    {
        m_delegate.paint(painter, rect, m_rows.at(index), pictures);
    }

private:
    QList<Row> m_rows;
    Delegate m_delegate;
};

/// Painting helpers of the ticket's painted rows.
namespace dadirow {
/// A person's face: the ring and ground of the ticket's faces, the photo (cover) or the
/// initials ("?" without a name).
void paintFace(QPainter &painter, const QRect &box, const QString &name, const QString &photo,
               KRecordPictures &pictures);
/// A badge as the ticket's small badges draw it; returns its width. `tone` "light" or a
/// Bootstrap tone word.
int paintBadge(QPainter &painter, QPoint topLeft, const QString &text, const QString &tone);
[[nodiscard]] QSize badgeSize(const QString &text);
/// A white card with a thin #E2E8F0 border.
void paintCard(QPainter &painter, const QRect &rect);
} // namespace dadirow
