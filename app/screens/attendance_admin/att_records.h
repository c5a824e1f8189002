#pragma once

#include "core/json.h"
#include "screens/attendance_admin/model/attendance_control_page.h"
#include "ui/kit/chips.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/kit/record_list.h"
#include "ui/kit/width_cache.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

/// What one record card of the records control shows, read once from its row.
struct AttRecordCard {
    QString name;
    QString date;
    QColor accent;
    QString statusLabel;
    /// "<in> – <out>", "" when the row has neither time.
    QString punch;
    QList<KMetaChipData> chips;
    /// The absence type, its reason and the notes, without empty or repeated parts.
    QString notes;

    [[nodiscard]] static AttRecordCard from(const AttendanceRecord &row);
    /// A date of 10 or more characters from its sixth with "/" for "-" ("2024-05-01" → "05/01");
    /// a shorter one as it is.
    [[nodiscard]] static QString shortDate(const QString &date);
    /// "<in or --:--> – <out>", or "working" (shared text) in place of an empty out while the
    /// person is clocked in, else "--:--".
    [[nodiscard]] static QString punchLine(const AttendanceRecord &row);
    /// The status colour of a row (`status.color` as CSS), slate grey when absent or unreadable.
    [[nodiscard]] static QColor statusColour(const AttendanceRecord &row);
};

/// The loaded record rows and their cards; heights are measured once per width. UI thread.
class AttRecordModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AttRecordModel(QObject *parent = nullptr);
    void setRows(const QList<AttendanceRecord> &rows);
    void appendRows(const QList<AttendanceRecord> &rows);
    [[nodiscard]] const AttendanceRecord &row(int index) const { return m_rows.at(index); }
    [[nodiscard]] const AttRecordCard &card(int index) const { return m_cards.at(index); }
    [[nodiscard]] int rowHeight(int index, int width) const;
    void invalidateHeights();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<AttendanceRecord> m_rows;
    QList<AttRecordCard> m_cards;
    KWidthCache<int> m_heights;
};

/// Measuring and painting of a record card. Pure painting; UI thread (fonts).
namespace AttRecordPaint {
constexpr int kGap = 8;
[[nodiscard]] int height(const AttRecordCard &card, int width);
void paint(QPainter &p, const QRect &r, const AttRecordCard &card, bool hovered);
} // namespace AttRecordPaint

/// The painting delegate of AttRecordView.
class AttRecordDelegate final : public KFittedCardDelegate {
    Q_OBJECT
public:
    using KFittedCardDelegate::KFittedCardDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

/// The records as painted cards with an accent stripe in the status colour, at their full
/// height (the page around scrolls). While tappable a click, Enter or a screen reader's press
/// emits activated(row); otherwise the cards do nothing. Owned by its screen; UI thread.
class AttRecordView final : public KFittedListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit AttRecordView(QWidget *parent = nullptr);
    [[nodiscard]] AttRecordModel *recordModel() const { return m_model; }
    void setTappable(bool tappable);
    [[nodiscard]] bool tappable() const { return m_tappable; }
    /// Acts as a click on the card at `row` would.
    void press(int row);

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<AttRecordView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int) const override { return {}; }
    [[nodiscard]] bool accessibleRowPressable(int) const override { return m_tappable; }
    void accessiblePress(int row, int) override { press(row); }

signals:
    void activated(int row);

protected:
    [[nodiscard]] int rowHeightAt(int row, int width) const override;
    void forgetHeights() override;
    void pressCurrent(const QModelIndex &current) override { press(current.row()); }

private:
    AttRecordModel *m_model;
    bool m_tappable = false;
};
