#pragma once

#include "core/json.h"
#include "screens/organisation/model/departments_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <optional>

class KSearchField;
class QVBoxLayout;

/// The small rules of the departments page.
namespace departments {
/// Tiles per row for a tile block `width` wide holding `tiles`: all from 1100, three from
/// 600, else two.
[[nodiscard]] int tilesPerRow(int width, int tiles);
/// The KPI tiles of `page`: (icon, label, value); the cost and revenue tiles only when `kpis`
/// holds them with a value.
struct Tile {
    QString icon;
    QString label;
    QString value;
};
[[nodiscard]] QList<Tile> tiles(const DepartmentsPage &page);
/// The members dialog's title for `name`.
[[nodiscard]] QString membersTitle(const DepartmentsPage &page, const QString &name);
/// Available width from which the departments are a table.
inline constexpr int kTableFrom = 900;
} // namespace departments

/// The company's departments ("departments"), read-only: the page head with the totals and the
/// add action, the KPI tiles, a search, the departments as a table (900 pixels of available
/// width and more) or cards — the tree by indentation, managers, structure, counts, cost limit,
/// revenue goal, status — each with its members dialog and, for a trusted address, its web edit
/// page, and the open-on-web button. Every label is the page's `t`.
///
/// Loads take `KScreen`'s tickets (only the newest search's answer shows); a failed reload
/// keeps the page without a message. Owned by its navigator page; UI thread.
class DepartmentsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DepartmentsScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<DepartmentsPage> &page() const { return m_page; }
    [[nodiscard]] QString titleText() const;
    /// Whether the table (not the cards) is shown, and the tiles per row in force.
    [[nodiscard]] bool showsTable() const { return m_table; }
    [[nodiscard]] int tilesPerRow() const { return m_tilesPerRow; }
    /// Opens the members dialog of the row at `index`.
    void openMembers(int index);

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString t(const QString &key) const;
    void render();
    [[nodiscard]] QWidget *tilesBlock(int width);
    [[nodiscard]] QWidget *tableOf(const QList<DepartmentRow> &rows);
    [[nodiscard]] QWidget *cardsOf(const QList<DepartmentRow> &rows);
    [[nodiscard]] QWidget *nameCell(const DepartmentRow &row);
    [[nodiscard]] QWidget *managersCell(const DepartmentRow &row);
    [[nodiscard]] QWidget *structureCell(const DepartmentRow &row);
    [[nodiscard]] QWidget *countsCell(const DepartmentRow &row);
    [[nodiscard]] QWidget *moneyCell(const QString &value, const QString &fallbackKey);
    [[nodiscard]] QWidget *statusBadge(const DepartmentRow &row);
    [[nodiscard]] QWidget *actionsCell(const DepartmentRow &row, int index);

    std::optional<DepartmentsPage> m_page;
    KScreenFrame m_frame;
    KSearchField *m_search = nullptr;
    bool m_table = false;
    int m_tilesPerRow = 0;
};
