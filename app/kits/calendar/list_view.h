#pragma once

#include "kits/calendar/month_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class QLabel;
class QStackedLayout;

/// One day of the month list and its items, in kit order.
struct KCalAgendaDay {
    QDate day;
    QList<const KCalItem *> items;
};

/// The days of the month that holds `anchor` that have items, in order: each item is listed
/// under every day from its start day to its end day that lies in the month. Points into
/// `items`, which must outlive the result. Pure; any thread.
[[nodiscard]] QList<KCalAgendaDay> kcalAgenda(QDate anchor, const QList<KCalItem> &items);

class KCalListView;

/// The month list's rows: one per day with items. The rows' contents are read from the view.
/// Owned by its view; UI thread.
class KCalAgendaModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KCalAgendaModel(KCalListView *view);
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    void reset(QList<KCalAgendaDay> days);
    [[nodiscard]] const QList<KCalAgendaDay> &days() const { return m_days; }

private:
    QList<KCalAgendaDay> m_days;
};

/// Paints one day of the month list: the day column (number, weekday, mark) and the day's
/// entries (dot, time, scope badge, title, subtitle), with a rule below. Rows are measured as
/// the list lays them out. Owned by its view; UI thread.
class KCalAgendaDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KCalAgendaDelegate(KCalListView *view);
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    KCalListView *m_view;
};

/// The calendar's month as a list: only the days that have items, each with its items in kit
/// order; a multi-day item under every day it covers, timed "all day". An empty month shows
/// only the empty text. Taps on a day column run `onDay`, on an entry `onItem`. Below 560 px
/// the layout is narrow (no mark text). Owned by its parent; UI thread.
class KCalListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 560;

    explicit KCalListView(KCalMonthInputs inputs, QWidget *parent = nullptr);

    void setInputs(KCalMonthInputs inputs);
    [[nodiscard]] const KCalMonthInputs &inputs() const { return m_inputs; }
    [[nodiscard]] const QList<KCalAgendaDay> &days() const { return m_model->days(); }
    [[nodiscard]] bool isNarrow() const { return width() < kNarrowWidth; }

    /// The list (view key "cal-list") and the empty text (view key "cal-list-empty").
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

    /// Within a row of `rowRect`: the day column, and the entry of the day's `entry`-th item.
    [[nodiscard]] QRect dayColumnRect(const QRect &rowRect) const;
    [[nodiscard]] QRect entryRect(const QRect &rowRect, int row, int entry) const;
    /// An entry's time: "all day" for an all-day item, one without a time of day or one over
    /// several days; otherwise its start time.
    [[nodiscard]] static QString timeText(const KCalItem &item, const KCalLabels &labels);
    /// The height of a day's row.
    [[nodiscard]] int rowHeight(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class KCalAgendaDelegate;
    void tapAt(QPoint pos);

    KCalMonthInputs m_inputs;
    QStackedLayout *m_stack;
    QListView *m_list;
    QLabel *m_empty;
    KCalAgendaModel *m_model;
    KCalAgendaDelegate *m_delegate;
    bool m_narrowLaidOut = false;
    int m_hoveredRow = -1;
    int m_hoveredEntry = -1;
};
