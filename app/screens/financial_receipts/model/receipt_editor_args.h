#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// What the receipt editor (`ReceiptEditor`) opens with: the ledger's page as it loaded, the row
/// to edit (none: a new receipt; written as null), whether it starts from a photo read by OCR
/// and the ledger's period (`period_from`, `period_to`, "YYYY-MM-DD"). The editor reads these
/// values itself; a row that is not a map reads as none. Value type.
struct ReceiptEditorArgs {
    static constexpr const char *kScreen = "ReceiptEditor";
    kjson::Object page;
    std::optional<kjson::Object> row;
    bool ocr = false;
    QString periodFrom;
    QString periodTo;

    [[nodiscard]] static ReceiptEditorArgs fromValues(const kjson::Object &values)
    {
        ReceiptEditorArgs args;
        args.page = kjson::object(values, "page");
        if (const kjson::Object *row = kjson::obj(kjson::at(values, "row")))
            args.row = *row;
        args.ocr = kjson::flag(values, "ocr");
        args.periodFrom = kjson::str(values, "period_from");
        args.periodTo = kjson::str(values, "period_to");
        return args;
    }
    [[nodiscard]] kjson::Object toValues() const
    {
        kjson::Object values;
        values["page"] = page;
        values["row"] = row ? kjson::Value(*row) : kjson::Value(nullptr);
        values["ocr"] = ocr;
        values["period_from"] = kjson::jstr(periodFrom);
        values["period_to"] = kjson::jstr(periodTo);
        return values;
    }
};
