#pragma once

#include "core/json.h"
#include "screens/stock/model/dadi_stock_catalog_page.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

/// The fixed assets found at one location, as one card of rows: picture (or a machine icon),
/// name, the line of code · category · location, the status and a chevron. A row opens a sheet
/// with the asset's details, each value selectable. Without assets a machine icon stands over
/// the "no assets" sentence. Texts are the view's own, in Portuguese ("pt"), Japanese ("jp")
/// and English (every other code).
///
/// Asset values are read as trimmed text, absent ones as empty. Stateless: the view shows what
/// it was built with. View keys: "estock-assets-list", "estock-assets-empty", a row
/// "estock-asset-<id>", the sheet's close button "estock-asset-close".
///
/// Owned by its parent; UI thread.
class StockAssetCards final : public QWidget {
    Q_OBJECT
public:
    StockAssetCards(QList<DadiStockAsset> assets, QString lang, QWidget *parent = nullptr);

    /// The view's text `use` ("empty", "code", "category", "location", "status", "quantity",
    /// "close") in `lang`.
    [[nodiscard]] static QString text(const QString &lang, const QString &use);

    /// Shows the detail sheet of `asset`; completes when the sheet closes.
    QCoro::Task<void> openAsset(DadiStockAsset asset);

private:
    QWidget *buildEmpty();
    QWidget *buildList();
    QWidget *buildRow(const DadiStockAsset &asset);

    QList<DadiStockAsset> m_assets;
    QString m_lang;
};
