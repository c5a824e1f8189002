#pragma once

#include "core/json.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/model/receipts_page.h"
#include "ui/kit/painted_rows_accessible.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <vector>

class KRecordPictures;

// The list of the goods receiving page: the expected orders (a head row, then one row per
// shown item, on one card) or the received rows, painted by one delegate. Area-internal; UI
// thread.

namespace area::field_pages {

/// One row of the receiving list.
struct ReceiptRow {
    enum class Kind { Head, Item, Done };
    Kind kind = Kind::Item;
    /// What the row draws of its order (head and item rows).
    ReceiptOrderHead head;
    /// What it draws of its item (item rows) or of the received row.
    ReceiptLine line;
    /// The order as the receive dialog takes it: whole in head rows, its own fields without
    /// `items` in item rows.
    kjson::Object order;
    /// The item as the receive dialog takes it (item rows).
    kjson::Object data;
    /// Head rows: how many of the order's items are shown.
    int shownItems = 0;
    /// Item rows: the last of its card.
    bool last = false;
    /// Item rows: the part id.
    qint64 id = 0;
};

/// What every row reads besides its own data.
struct ReceiptsListContext {
    /// The page's texts, each as its text (`kjson::textMap`); a missing one reads "".
    QHash<QString, QString> labels;
    bool canEdit = false;
    /// The rows the delivery-note reader matched, and the focused one.
    QSet<qint64> hits;
    qint64 focusId = 0;
    /// The window's width, which picks the arrangement (below 640, from 640, from 1180).
    int windowWidth = 0;

    [[nodiscard]] QString label(const char *key) const;
};

/// A part of a row that reacts on its own.
struct ReceiptRowPart {
    enum class Action { Receive, ReceiveOrder, Details, Print, None };
    Action action = Action::None;
    QRect rect; ///< in row coordinates
    QString name;
    /// The count a button shows (0: none).
    int count = 0;
};

/// The rows; heights are measured once per width.
class ReceiptsListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ReceiptsListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    void setRows(std::vector<ReceiptRow> rows, ReceiptsListContext context);
    [[nodiscard]] const ReceiptRow &row(int index) const { return m_rows.at(std::size_t(index)); }
    [[nodiscard]] const ReceiptsListContext &context() const { return m_context; }
    [[nodiscard]] int rowHeight(int index, int width) const;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<ReceiptRow> m_rows;
    ReceiptsListContext m_context;
    /// The heights measured at the last two widths asked (the page's layout may ask at
    /// another width than the view's own, and neither should wipe out the other).
    struct Heights {
        int width = -1;
        std::vector<int> rows;
    };
    mutable Heights m_heights[2];
    mutable int m_heightsLatest = 0;
};

/// The list view: every row laid out at the view's width (the page scrolls, the list shows
/// all its rows); clicks on a row's buttons emit the row's actions. A screen reader finds one
/// item per row, named by its title, with its buttons inside.
class ReceiptsListView final : public FieldListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit ReceiptsListView(QWidget *parent = nullptr);
    void setRows(std::vector<ReceiptRow> rows, ReceiptsListContext context);
    [[nodiscard]] ReceiptsListModel *rows() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The row of the item with that part id, or -1.
    [[nodiscard]] int rowOfItem(qint64 id) const;
    /// The parts of row `row`, in row coordinates.
    [[nodiscard]] QList<ReceiptRowPart> parts(int row) const;
    /// Presses a part of a row as a click would.
    void press(int row, const ReceiptRowPart &part);

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<ReceiptsListView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override;
    void accessiblePress(int row, int part) override;
    /// Drops the rows' kept chrome and cut texts, which every list shares: the next paint makes
    /// them anew (a test compares a paint with them against one without).
    static void forgetPaintedParts();

signals:
    void receiveItem(const kjson::Object &item, const kjson::Object &order);
    void receiveOrder(const kjson::Object &order);
    void openLink(const QString &url);
    void printLabels(const QString &url, const QString &title);

protected:
    [[nodiscard]] int rowHeightAt(int row, int width) const override;
    void clickedAt(int row, const QPoint &inRow) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    ReceiptsListModel *m_model;
    KRecordPictures *m_pictures;
};

/// The row painter.
class ReceiptsRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    ReceiptsRowDelegate(ReceiptsListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    ReceiptsListView *m_view;
};

/// The accessible title of a row: the order's code and title, the item's or row's name.
[[nodiscard]] QString receiptRowTitle(const ReceiptRow &row);

/// `p.drawText(r, flags, text)` as the rows draw their texts: from a layout kept per text,
/// font, box size and flags (dropped with the rows' other kept parts), painting the same
/// pixels. UI thread.
void receiptsDrawText(QPainter &p, const QRect &r, int flags, const QString &text);

} // namespace area::field_pages
