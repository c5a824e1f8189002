#pragma once

#include "ui/kit/painted_card.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/kit/record_row.h"
#include "ui/kit/row_button_press.h"
#include "ui/kit/width_cache.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class QVBoxLayout;

/// Places `sizes` in rows `width` wide from 0,0, `gap` apart across and down; a size wider
/// than a row is cut to it. Appends the rectangles to `places` (when given); returns the height.
int kFlowSizes(const QList<QSize> &sizes, int width, int gap, QList<QRect> *places);

/// The ground of a painted card: `ground` inside a 1-pixel `border` rounded by `radius`, with an
/// `accent` stripe `stripeWidth` wide down its left edge, clipped to the corners.
void kPaintStripedCard(QPainter &p, const QRect &r, int radius, const QColor &border,
                       const QColor &ground, const QColor &accent, int stripeWidth);

/// A list view of painted cards that shows every row and leaves the scrolling to the page
/// around it: no frame, selection, edit or scroll bars; its height follows its rows at a resize,
/// a text-scale change and `fitHeight`; Enter or Return presses the current row. Subclasses give
/// the row heights and what a press does. UI thread.
class KFittedListView : public QListView {
    Q_OBJECT
public:
    explicit KFittedListView(QWidget *parent = nullptr);
    /// The height of every row at the viewport's width.
    [[nodiscard]] int contentHeight() const;
    /// Fixes the view's height to its content.
    void fitHeight();
    /// The height of `row` at `width`.
    [[nodiscard]] virtual int rowHeightAt(int row, int width) const = 0;

protected:
    /// Forgets the measured heights (the text scale changed).
    virtual void forgetHeights() = 0;
    /// Enter or Return on `current` (which may be invalid).
    virtual void pressCurrent(const QModelIndex &current) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

/// The painting delegate of a KFittedListView: each row the viewport's width wide at the
/// view's height for it. Subclasses paint the rows.
class KFittedCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KFittedCardDelegate(KFittedListView *view) : QStyledItemDelegate(view), m_view(view) {}
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

protected:
    [[nodiscard]] KFittedListView *listView() const { return m_view; }

private:
    KFittedListView *m_view;
};

/// A short list of record rows (up to about fifty) on the kit's card, rows clipped to its
/// corners with a 1-pixel divider between two rows. Tappable rows are focusable buttons;
/// clicking one emits activated(key); a row's trailing button emits trailingPressed(key).
/// Leading pictures load through the list's KRecordPictures. Owned by its screen; UI thread.
class KRecordList final : public QWidget {
    Q_OBJECT
public:
    explicit KRecordList(QList<KRecordRowData> rows = {}, QWidget *parent = nullptr);
    void setRows(QList<KRecordRowData> rows);
    [[nodiscard]] int rowCount() const;
    /// The row widget at `index` (its objectName is the row's key).
    [[nodiscard]] QWidget *rowWidget(int index) const;
    /// What the row at `index` shows, or none.
    [[nodiscard]] std::optional<KRecordRowData> rowData(int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    /// The card's inner rounded shape in this widget's coordinates.
    [[nodiscard]] QPainterPath innerPath() const;
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }

signals:
    void activated(const QString &key);
    void trailingPressed(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    KRecordPictures *m_pictures;
};

/// The rows of a KRecordListView. Heights are measured once per width and cached.
class KRecordListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, TappableRole };

    explicit KRecordListModel(QObject *parent = nullptr);
    void setRows(QList<KRecordRowData> rows);
    /// Adds rows at the end; the heights measured so far are kept.
    void appendRows(QList<KRecordRowData> rows);
    [[nodiscard]] const KRecordRowData &row(int index) const { return m_rows.at(index); }
    /// Row height at `width`, the divider included for every row but the last.
    [[nodiscard]] int rowHeight(int index, int width) const;
    /// Forgets the measured heights (the text scale changed).
    void invalidateHeights();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<KRecordRowData> m_rows;
    KWidthCache<int> m_heights;
};

/// The painting delegate of KRecordListView: record rows on the painted card.
class KRecordRowDelegate final : public KPaintedCardDelegate {
    Q_OBJECT
public:
    explicit KRecordRowDelegate(QListView *view) : KPaintedCardDelegate(view) {}

protected:
    void paintRow(QPainter &painter, const QRect &rect, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
    [[nodiscard]] int rowHeight(const QModelIndex &index, int width) const override;
};

/// A long server list of record rows: a list view over KRecordListModel with the rows painted
/// by the same functions as KRecordList, inside the same card, dividers included. Up/Down
/// move, Enter or a click on a tappable row emits activated(key) once; other rows emit
/// nothing. A click on a row's trailing button emits trailingPressed(key) only. Leading
/// pictures load through the view's KRecordPictures and are painted from its tiles; an arriving
/// picture repaints only the rows on screen that show it. Owned by
/// its screen; UI thread.
class KRecordListView final : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit KRecordListView(QWidget *parent = nullptr);
    void setRows(QList<KRecordRowData> rows);
    /// Adds rows at the end (a further page of a server list).
    void appendRows(QList<KRecordRowData> rows);
    /// The height of all rows at the viewport's width and the card around them, for a view
    /// that shows every row and leaves the scrolling to the page around it.
    [[nodiscard]] int contentHeight() const;
    [[nodiscard]] KRecordListModel *recordModel() const { return m_model; }
    /// The card's inner rounded shape in viewport coordinates.
    [[nodiscard]] QPainterPath innerPathInViewport() const;
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The row whose trailing button is under the pointer, or -1.
    [[nodiscard]] int trailingHoverRow() const { return m_trailingHover; }
    /// The trailing button of the row at `index` in viewport coordinates (empty: none).
    [[nodiscard]] QRect trailingButtonRect(const QModelIndex &index) const;

    // A screen reader finds a row's trailing button inside the row.
    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<KRecordListView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override;
    void accessiblePress(int row, int part) override;

signals:
    void activated(const QString &key);
    void trailingPressed(const QString &key);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void activate(const QModelIndex &index);
    [[nodiscard]] int trailingRowAt(const QPoint &pos) const;
    void repaintRowsShowing(const QString &address);

    KRecordListModel *m_model;
    KRecordPictures *m_pictures;
    int m_trailingHover = -1;
    KRowButtonPress m_trailingPress;
};
