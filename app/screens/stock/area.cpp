#include "screens/stock/area.h"

#include "nav/area_registry.h"
#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/dadi_stock_item_sheet.h"
#include "screens/stock/stock_create_screen.h"
#include "screens/stock/stock_edit_screen.h"
#include "screens/stock/stock_item_screen.h"
#include "screens/stock/stock_panel_screen.h"
#include "screens/stock/stock_receiving_screen.h"
#include "screens/stock/stock_screen.h"
#include "screens/stock/stocktake_screen.h"

void area::stock::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("StockScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockScreen(kjson::str(kjson::at(values, "stockType")),
                                                  kjson::isTrue(kjson::at(values, "lockType")) ||
                                                      kjson::isTrue(kjson::at(values, "typeLocked")),
                                                  kjson::isTrue(kjson::at(values, "embedded")));
                       });
    registry.addScreen("StockItemScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockItemScreen(kjson::integer(values, "id"));
                       });
    registry.addScreen("StockCreateScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockCreateScreen(kjson::str(kjson::at(values, "stockType")),
                                                        kjson::str(kjson::at(values, "browserUrl")));
                       });
    registry.addScreen("StockEditScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockEditScreen(kjson::integer(values, "id"));
                       });
    registry.addScreen("StockPanelScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockPanelScreen(kjson::str(kjson::at(values, "tab")));
                       });
    registry.addScreen("StockReceivingScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockReceivingScreen(
                               kjson::str(kjson::at(values, "searchText")),
                               kjson::isTrue(kjson::at(values, "onlyMine")));
                       });
    registry.addScreen("StocktakeScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
                           return new StocktakeScreen(args ? *args : kjson::Object(),
                                                      kjson::str(kjson::at(values, "label")));
                       });
    registry.addScreen("DadiStockCatalogScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiStockCatalogScreen(kjson::str(kjson::at(values, "title")),
                                                             kjson::str(kjson::at(values, "type")),
                                                             kjson::integer(values, "zone"));
                       });
    registerDadiStockItemSheet(registry);
}
