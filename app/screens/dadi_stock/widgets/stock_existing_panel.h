#pragma once

#include "core/json.h"
#include "screens/dadi_stock/model/dadi_stock_existing_page.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

/// A server caption template filled from left to right: every "%s" or "%d" takes the next
/// value; placeholders beyond the values become empty, values beyond the placeholders are
/// ignored.
[[nodiscard]] QString stockExistingFmt(const QString &pattern, const QStringList &values);

/// The exact duplicates of an existing-items answer, in order: items with `size_exact` true
/// in a group whose `score` is at least 80, and of `stockType` when that is not empty.
[[nodiscard]] QList<DadiStockExistingItem>
stockExistingExactItems(const std::optional<DadiStockExistingPage> &answer,
                        const QString &stockType);

/// What the create dialog hands the existing-items panel.
struct StockExistingPanelValues {
    std::optional<DadiStockExistingPage> result;
    bool loading = false;
    std::optional<QString> error;
    QString stockType;
    QString typeLabel;
    bool sameTypeOnly = true;
};

/// The stock items that already look like the one being registered, as the server groups them:
/// a failure line, the progress line, the green "nothing similar" line, or the groups with the
/// type filter, the warning about an item of exactly the same size and each item's actions
/// (open, stock entry, use its name). Which groups the worker flipped open or closed and which
/// show all their items survive new answers. Owned by its parent; UI thread.
class StockExistingPanel final : public QWidget {
    Q_OBJECT
public:
    explicit StockExistingPanel(QWidget *parent = nullptr);

    void setValues(StockExistingPanelValues values);
    [[nodiscard]] const StockExistingPanelValues &values() const { return m_values; }

    std::function<void(bool)> onSameTypeChanged;
    std::function<void(DadiStockExistingItem)> onOpen;
    std::function<void(DadiStockExistingItem)> onEntry;
    std::function<void(DadiStockExistingItem)> onUseAsModel;

private:
    void rebuild();
    [[nodiscard]] QString caption(const char *key) const;
    [[nodiscard]] QWidget *groupCard(const DadiStockExistingGroup &group, int index, int groups);
    [[nodiscard]] QWidget *itemRow(const DadiStockExistingItem &item, const QString &groupPhoto);
    [[nodiscard]] QWidget *actions(const DadiStockExistingItem &item);

    StockExistingPanelValues m_values;
    QHash<QString, bool> m_flipped;
    QSet<QString> m_showAll;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};
