#pragma once

#include "core/json.h"
#include "screens/receivables/model/receivables_ledger.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QListView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <array>

/// The buttons at the end of a ledger row.
enum class RvRowAction { Details, Assistant, Settle, Edit, Delete };

/// What one ledger row shows, read once from the server's row. Value type.
struct RvRowView {
    QString key;
    QString title;
    QString dateLine;
    QString client;
    QString ticketLabel;
    QString ticketHint;
    bool hasTicket = false;
    QString sourceLabel;
    bool manual = false;
    QString due;
    QString dueHint;
    bool dueToned = false;
    QColor dueColor;
    QString statusLabel;
    QColor statusColor;
    QString workflowLabel;
    QString workflowHint;
    QColor workflowColor;
    QString total;
    QString balanceLabel;
    bool canSettle = false;
    bool canEdit = false;
    bool selectable = false;
    bool detailExternal = false;
    bool editExternal = false;

    [[nodiscard]] static RvRowView of(const RvRow &row);
    /// The row actions shown, in their order.
    [[nodiscard]] QList<RvRowAction> actions() const;
};

/// The page's words that the painted rows use.
struct RvRowTexts {
    /// The eight column headers after the empty one.
    QStringList headers;
    QString clientsPrefix;
    QString stageTitle;
    QString details;
    QString assistant;
    QString settle;
    QString edit;
    QString remove;
};

/// The rows of the shown page of the ledger. Owned by its view; UI thread.
class RvLedgerModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit RvLedgerModel(QObject *parent = nullptr);
    void setRows(QList<RvRowView> rows);
    [[nodiscard]] const RvRowView &row(int index) const { return m_rows.at(index); }
    [[nodiscard]] const QList<RvRowView> &rows() const { return m_rows; }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<RvRowView> m_rows;
};

/// Paints one ledger row as a table row (wide) or a card (narrow).
class RvLedgerDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RvLedgerDelegate(QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
};

/// The ledger's rows: a list view over `RvLedgerModel` whose rows are painted whole, as the
/// rows of a table under a painted header ("receivables-table", wide) or as cards (narrow).
/// The checkbox, the ticket link and the action icons are hit areas of the painted row; a
/// click elsewhere on a row opens it. The view shows every row at its full height and leaves
/// the scrolling to the page around it (`contentHeight`). Owned by its screen; UI thread.
class RvLedgerView final : public QListView {
    Q_OBJECT
public:
    /// The part of a row under a point.
    enum class Part { Row, Check, Ticket, Action };
    struct Hit {
        int row = -1;
        Part part = Part::Row;
        RvRowAction action = RvRowAction::Details;
    };
    static constexpr int kHeaderHeight = 44;

    explicit RvLedgerView(QWidget *parent = nullptr);

    void setRows(QList<RvRowView> rows);
    void setTexts(RvRowTexts texts);
    void setWide(bool wide);
    [[nodiscard]] bool isWide() const { return m_wide; }
    void setSelected(QSet<QString> keys);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isSelected(const QString &key) const { return m_selected.contains(key); }
    [[nodiscard]] const RvRowTexts &texts() const { return m_texts; }
    /// The header's texts, the checkbox column's empty one first (none when narrow).
    [[nodiscard]] QStringList headerTexts() const;
    [[nodiscard]] RvLedgerModel *ledgerModel() const { return m_model; }

    /// The content widths of the table's columns: checkbox, title, client, ticket, source,
    /// due, status, money, actions.
    using Columns = std::array<int, 9>;

    /// The narrowest the table may be for the shown rows: below it the table scrolls sideways.
    [[nodiscard]] int minimumTableWidth() const;
    /// The columns as the table lays them out at its width: the source, due, status, money
    /// and actions columns as wide as what they show, the title and the client narrowed towards
    /// their least when the room is short, the room beyond given to the ticket and due columns.
    [[nodiscard]] const Columns &columns() const { return m_columns; }
    /// The height of the header (wide) and every row.
    [[nodiscard]] int contentHeight() const;
    /// What lies under `pos` (viewport coordinates).
    [[nodiscard]] Hit hitAt(const QPoint &pos) const;
    /// The checkbox, the ticket link and an action icon of `row`, in viewport coordinates
    /// (empty when the row has none).
    [[nodiscard]] QRect checkRect(int row) const;
    [[nodiscard]] QRect ticketRect(int row) const;
    [[nodiscard]] QRect actionRect(int row, RvRowAction action) const;

Q_SIGNALS:
    void toggled(int row);
    void ticketPressed(int row);
    void actionPressed(int row, RvRowAction action);
    void rowPressed(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    /// Paints the table's header above the viewport.
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRect rowRect(int row) const;
    void layOutColumns();

    RvLedgerModel *m_model;
    RvRowTexts m_texts;
    QSet<QString> m_selected;
    bool m_wide = false;
    bool m_busy = false;
    Hit m_press;
    Columns m_columns{};
    int m_minimumWidth = 0;
};
