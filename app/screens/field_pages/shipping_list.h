#pragma once

#include "core/json.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/model/field_pages_model.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/kit/width_cache.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KEmpty;
class QAbstractButton;
class QHBoxLayout;

// The queue of the shipping page: three counters, the status filter and one painted card per
// queued delivery. Area-internal; UI thread.

namespace area::field_pages {

/// One card's pieces at one width, in card coordinates (the row's rectangle).
struct ShippingCardLayout {
    int height = 0;
    QRect card;
    QRect code;
    QRect status;
    QRect priority;
    QRect title;
    QRect parties;
    QRect deadline; ///< empty without a deadline
};

/// Lays out the card of `row` at `width`, with the gap below it unless `last`. Pure apart from
/// font metrics (fonts made from `base`).
[[nodiscard]] ShippingCardLayout shippingCardLayout(const ShippingRow &row, const QFont &base,
                                                    int width, bool last);

/// The queue's rows and the deadline label their cards show; heights are measured once per
/// width.
class ShippingQueueModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ShippingQueueModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    void setRows(QList<ShippingRow> rows, QString deadlineLabel);
    [[nodiscard]] const ShippingRow &row(int index) const { return m_rows.at(index); }
    [[nodiscard]] const QString &deadlineLabel() const { return m_deadlineLabel; }
    /// The deadline line of a row ("" without a deadline).
    [[nodiscard]] QString deadlineLine(int index) const;
    [[nodiscard]] int rowHeight(int index, int width, const QFont &base) const;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// The row's code, title, parties and deadline line for a screen reader.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ShippingRow> m_rows;
    QString m_deadlineLabel;
    KWidthCache<int> m_heights;
};

/// The painted queue: every card laid out at the view's width (the page scrolls, the view shows
/// all its rows). A click on a card, Enter on the current one or a screen reader's press emits
/// `opened(row)`. Owned by the queue body; UI thread.
class ShippingQueueView final : public FieldListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit ShippingQueueView(QWidget *parent = nullptr);
    void setRows(QList<ShippingRow> rows, QString deadlineLabel);
    [[nodiscard]] ShippingQueueModel *rows() const { return m_model; }
    /// The pieces of a row's card at the view's width.
    [[nodiscard]] ShippingCardLayout cardOf(int row) const;

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<ShippingQueueView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    void accessiblePress(int row, int part) override;

signals:
    void opened(int row);

protected:
    [[nodiscard]] int rowHeightAt(int row, int width) const override;
    void clickedAt(int row, const QPoint &inRow) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ShippingQueueModel *m_model;
};

/// The card painter of `ShippingQueueView`.
class ShippingCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ShippingCardDelegate(ShippingQueueView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    ShippingQueueView *m_view;
};

/// The shipping page's queue ("ShippingList"): the pending, accepted and overdue counters, the
/// five status chips ("shipping-filter-<key>", the current filter checked; a tap on any,
/// the checked one included, asks the page for that filter) and the cards, or the empty state
/// ("shipping-empty"). A card pushes the page of its delivery and reloads the queue once that
/// page closes. The page hands it every answer (`setPayload`) and its filter and reload
/// actions. Owned by the page; UI thread.
class ShippingList final : public QWidget {
    Q_OBJECT
public:
    explicit ShippingList(QWidget *parent = nullptr);

    void setPayload(const kjson::Object &payload, const QString &statusFilter);
    /// What a chip asks for (the filter's key) and what reloads the queue.
    void setActions(std::function<void(QString)> setFilter,
                    std::function<QCoro::Task<void>()> reload);

    [[nodiscard]] const QString &statusFilter() const { return m_filter; }
    [[nodiscard]] ShippingQueueView *queue() const { return m_queue; }
    /// The counters and chips shown now, in order.
    [[nodiscard]] QList<QWidget *> counters() const;
    [[nodiscard]] QList<QAbstractButton *> chips() const;
    /// Opens the card of row `row` (what a click does).
    void openRow(int row);

private:
    QCoro::Task<void> pushDelivery(qint64 id);
    void chooseFilter(const QString &key);

    QString m_filter;
    std::function<void(QString)> m_setFilter;
    std::function<QCoro::Task<void>()> m_reload;
    QWidget *m_countsHost = nullptr;
    QHBoxLayout *m_countsRow = nullptr;
    QWidget *m_chipsHost = nullptr;
    ShippingQueueView *m_queue = nullptr;
    QPointer<KEmpty> m_empty;
    QWidget *m_emptyHost = nullptr;
};

} // namespace area::field_pages
