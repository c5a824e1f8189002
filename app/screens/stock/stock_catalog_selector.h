#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_catalog_page.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KLoadCycle;
class QVBoxLayout;

/// Fills the material fields of a stock item from the server's material catalog: the user
/// picks a kind (plates, profiles and bars, pipes, or manual entry), narrows the catalog with
/// up to seven cascading filters, picks the exact variant and applies it; the chosen catalog
/// row goes to `onApply`. Every change of kind or filter asks the stock edit endpoint again
/// (action "catalog"); only the latest answer counts. A chosen filter value stays offered
/// even when a newer answer no longer lists it. Owned by the stock form; UI thread; nothing
/// is applied after it is gone.
class StockCatalogSelector final : public QWidget {
    Q_OBJECT
public:
    using ApplyFn = std::function<void(const StockCatalogRow &row)>;

    /// The filters, in their order of dependence.
    [[nodiscard]] static const QStringList &filterNames();
    /// The kinds, in the order of their chips.
    [[nodiscard]] static const QStringList &kinds();

    StockCatalogSelector(qint64 id, ApplyFn onApply, QWidget *parent = nullptr);

    /// Chooses a kind (also the one already chosen: everything is asked again).
    void chooseKind(const QString &kind);
    /// Sets a filter (the empty value for "Select"); the filters after it are cleared.
    void setFilter(const QString &name, const QString &value);
    /// Chooses a catalog row by its id as text.
    void chooseVariant(const QString &id);
    /// Applies the chosen row.
    void apply();

    [[nodiscard]] const QString &source() const { return m_source; }
    [[nodiscard]] const QString &selectedId() const { return m_selectedId; }
    [[nodiscard]] const QMap<QString, QString> &filters() const { return m_filters; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    [[nodiscard]] bool hasData() const { return m_data.has_value(); }
    /// The values a filter's drop-down offers after "Select".
    [[nodiscard]] QStringList optionsOf(const QString &name) const;
    /// The last answer, read.
    [[nodiscard]] const std::optional<StockCatalogPage> &page() const { return m_data; }

Q_SIGNALS:
    /// A catalog request ended (answered, failed or dropped as outdated).
    void settled();

private:
    QCoro::Task<void> load();
    void rebuild();
    [[nodiscard]] QString t(const QString &name) const;

    qint64 m_id;
    ApplyFn m_onApply;
    QString m_lang;
    QString m_source;
    QString m_selectedId;
    QMap<QString, QString> m_filters;
    std::optional<StockCatalogPage> m_data;
    std::optional<QString> m_error;
    bool m_loading = false;
    /// The catalog requests' lane: a newer request drops the answer of the one before.
    KLoadCycle *m_requests = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
};
