/*
 * Registers the expense receipts with the app: the page endpoint, the ledger and editor screens,
 * the route to the ledger, a habit page and two QA entries. The ledger's screen name is repeated
 * in the route row and the habit page, so the three strings must stay equal. Both QA entries end
 * at the ledger's route; the second adds the argument that makes the ledger open its editor.
 */
#include "screens/financial_receipts/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/financial_receipts/financial_receipts.h"
#include "screens/financial_receipts/financial_receipts_screen.h"
#include "screens/financial_receipts/model/endpoints.h"
#include "screens/financial_receipts/model/receipt_editor_args.h"
#include "screens/financial_receipts/receipt_editor.h"

void area::financial_receipts::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kFinancialReceiptsPage});
    registry.addScreen("FinancialReceiptsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // Only the nested "args" object reaches the ledger, while the editor
                           // below takes the whole set of values.
                           return new FinancialReceiptsScreen(
                               kjson::object(kjson::at(values, "args")));
                       });
    // The receipt editor, opened by the ledger's add, OCR and row edit as a dialog.
    registry.addScreen(QString::fromLatin1(ReceiptEditorArgs::kScreen),
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ReceiptEditor(values);
                       });
    registry.addRouteRow(kFinancialReceiptsRoute, "FinancialReceiptsScreen", "args=args");
    registry.addHabitPage(QStringLiteral("FinancialReceiptsScreen"), QStringLiteral("receipts"));
    // financial_receipts[:<YYYY-MM>[:<dept>]]
    registry.addQaEntry(QString::fromLatin1(kFinancialReceiptsRoute),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            // Parts count by position: with 2024-05 and d1 after the name, month
                            // is 2024-05 and dept is d1.
                            if (p.size() >= 2)
                                args["month"] = kjson::jstr(p[1]);
                            if (p.size() >= 3)
                                args["dept"] = kjson::jstr(p[2]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
    // receipt_editor:<add|ocr|row id>[:<YYYY-MM>]: the ledger with the editor open over it.
    registry.addQaEntry(
        QStringLiteral("receipt_editor"), [](const QStringList &p) -> std::optional<KQaOpen> {
            kjson::Object args;
            // Without a second part this is "add"; the ledger's load() reads the argument after
            // its first page.
            args["editor"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("add"));
            if (p.size() >= 3)
                args["month"] = kjson::jstr(p[2]);
            return KQaOpen::route(QString::fromLatin1(kFinancialReceiptsRoute), 0, std::move(args));
        });
}
