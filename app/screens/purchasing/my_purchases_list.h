#pragma once

#include "screens/purchasing/model/my_purchases_model.h"
#include "ui/kit/row_button_press.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class KRecordPictures;

/// The rows of "my purchases": one request per row, read once. UI thread.
class MyPurchaseRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<mypurchases::Row> rows);
    [[nodiscard]] const mypurchases::Row &row(int index) const { return m_rows.at(index); }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<mypurchases::Row> m_rows;
};

/// The measuring and painting of one row. Pure painting; UI thread (fonts).
namespace MyPurchaseRowPaint {
constexpr int kHeight = 68;
constexpr int kThumb = 44;
constexpr int kRepeatSide = 40;
/// The right column's width in a window `windowWidth` wide: 160, or 110 under 420.
[[nodiscard]] int columnWidth(int windowWidth);
/// Where the repeat button of a row painted in `r` sits (empty when the row has none).
[[nodiscard]] QRect repeatRect(const QRect &r, bool repeat);
void paintRow(QPainter &p, const QRect &r, const mypurchases::Row &row, const QPixmap &picture,
              bool failed, int column, bool repeat, bool repeatEnabled, bool hovered,
              const QString &repeatTip);
} // namespace MyPurchaseRowPaint

/// The painting delegate of MyPurchaseListView.
class MyPurchaseRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MyPurchaseRowDelegate(QListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    QListView *m_view;
};

/// The requests of "my purchases" as painted rows (thumbnail, title and details, the stage and
/// its date on the right, and, when the user may ask again, a repeat button), at the full
/// height of its rows: the page around it scrolls. Thumbnails load through its
/// KRecordPictures with the workspace's credentials for its own origin only. A click on a row
/// emits activated(row); a click on its repeat button emits repeatPressed(row) only. Owned by
/// its screen; UI thread.
class MyPurchaseListView final : public QListView {
    Q_OBJECT
public:
    explicit MyPurchaseListView(QWidget *parent = nullptr);
    [[nodiscard]] MyPurchaseRowModel *rowModel() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// Whether rows carry the repeat button, and whether it takes clicks now.
    void setRepeat(bool shown, bool enabled);
    [[nodiscard]] bool repeatShown() const { return m_repeat; }
    [[nodiscard]] bool repeatEnabled() const { return m_repeatEnabled; }
    void setRepeatTip(const QString &tip) { m_repeatTip = tip; }
    [[nodiscard]] const QString &repeatTip() const { return m_repeatTip; }
    /// The right column's width now.
    [[nodiscard]] int columnWidth() const;
    /// The repeat button of `row` in viewport coordinates (empty: none).
    [[nodiscard]] QRect repeatRect(int row) const;
    void fitHeight();

signals:
    void activated(int row);
    void repeatPressed(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    [[nodiscard]] int repeatRowAt(const QPoint &pos) const;

    MyPurchaseRowModel *m_model;
    KRecordPictures *m_pictures;
    bool m_repeat = false;
    bool m_repeatEnabled = true;
    QString m_repeatTip;
    KRowButtonPress m_repeatPress;
};
