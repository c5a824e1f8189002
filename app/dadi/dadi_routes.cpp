#include "dadi/dadi_routes.h"

#include "nav/screen_registry.h"

QWidget *dadiScreenFor(const QString &key, const kjson::Object &args, const QString &label)
{
    static const QStringList keys = {"dadi_station",  "dadi_ticket",   "dadi_factory",
                                     "dadi_stock_qr", "dadi_purchase", "dadi_call"};
    if (!keys.contains(key))
        return nullptr;
    if (key == u"dadi_station" && kjson::str(kjson::at(args, "step")).isEmpty())
        return nullptr;
    kjson::Object values;
    values["args"] = args;
    values["label"] = kjson::jstr(label);
    return KScreenRegistry::make(key, values);
}
