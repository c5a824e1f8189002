#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/receivables/model/bulk_ocr.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <string_view>

/// The answer of the bulk OCR intake (`bulk_ocr_page.php`). Nothing fails the load: `labels`,
/// `back` and `categories` that are not maps read as empty, lists that are not lists as none
/// (their entries that are not maps skipped). Texts as they come (a number as its digits,
/// another kind as ""); a label the page lacks reads as "". Value type.
struct BulkOcrPage {
    QString title;
    kjson::Labels labels;
    /// Where "back" leads: a route and a web address.
    QString backRoute;
    QString backUrl;
    /// The cost classifications as code and label.
    QList<QPair<QString, QString>> costClassifications;
    /// The categories of each entry type ("payable", "receivable", …), in the server's order.
    QHash<QString, QList<BulkOcrCategory>> categories;

    /// The page's text for `key`, "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const;

    [[nodiscard]] static BulkOcrPage fromJson(const kjson::Object &answer);
};
