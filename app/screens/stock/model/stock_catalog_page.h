#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One row of the material catalog: its id as text, its label (the non-empty of `spec_name`,
/// `material`, `size_spec`, `thickness_spec` and `standard_length`, joined by " · "), and what
/// the form takes from it: the name (`canonical_type_name` when there and not null, else
/// `spec_name`), the material and the four dimensions (`thickness_mm`, `width_mm`, `height_mm`,
/// `standard_length_mm`), each its text when that reads as a number above 0 (a comma is no
/// decimal point there), else "". Texts as they come (a number as its digits). Value type.
struct StockCatalogRow {
    QString id;
    QString label;
    QString name;
    QString material;
    QString thickness;
    QString width;
    QString height;
    QString length;

    [[nodiscard]] static StockCatalogRow fromJson(const kjson::Object &row);
};

/// One answer of the material catalog (the stock edit endpoint, "action" "catalog"). Nothing
/// fails the load: `rows` that is not a list reads as none (entries that are not maps
/// skipped); `options` that is not a map reads as none, and each of its members that is a
/// list gives that filter's values as texts, blanks and repeats dropped, in order; `count` is
/// a whole number (0 when missing or unreadable). Value type.
struct StockCatalogPage {
    QList<StockCatalogRow> rows;
    QHash<QString, QStringList> options;
    qint64 count = 0;

    /// The catalog row the answer points at by itself: the only row, when `count` is 1.
    [[nodiscard]] QString soleId() const;

    [[nodiscard]] static StockCatalogPage fromJson(const kjson::Object &answer);
};
