#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// A choice the server offers in a list (an output reason, a reuse mode, a stock type, a unit, a
/// category, a location): the value sent back, the label shown and, for a stock type, its icon
/// (Font Awesome class name), each as its text.
struct DadiStockChoice {
    QString value;
    QString label;
    QString icon;
};

/// How the new-item form shows one stock type (an entry of the forms meta's `type_profiles`):
/// `show_category` and `show_dimensions` count only as the value true; the size description's
/// label as its text; `textSpecification` when `specification_mode` is the text "text".
struct DadiStockTypeProfile {
    bool showCategory = false;
    bool showDimensions = false;
    QString specificationLabel;
    bool textSpecification = false;
};

/// The stock endpoint's meta (`stock.php?op=meta`) as the stock page keeps it. No member fails
/// the load: `ok` counts only as the value true (else the page shows the meta as failed);
/// `output_reasons` that is no list reads as none and its entries that are not maps are skipped.
/// `reasons` are those entries' `key` and `label`; `reasonRecords` the same entries as the
/// server sent them, which the stock area's item sheet is handed. Value type.
struct DadiStockMeta {
    bool ok = false;
    QList<DadiStockChoice> reasons;
    QList<kjson::Object> reasonRecords;

    [[nodiscard]] static DadiStockMeta fromJson(const kjson::Object &answer);
};

/// The stock forms' meta (`stock_forms.php?op=meta`) as the stock page, the new-item dialog and
/// the return dialog read it. No member fails the load here: `ok` and `can_create` count only as
/// the value true; a `copy` (or its `create` and `return`) that is no map reads as empty; the
/// lists (`reuse_modes`, `types`, `unit_types`, `categories`, `locations` and each entry of
/// `subcategories_by_category`) that are no list read as none and their entries that are not maps
/// are skipped; `type_profiles` that is no map reads as none. The create and return texts hold
/// each member of `copy.create` and `copy.return` that is not null, as its text (a number as its
/// digits); a caption is that text, the key itself for a missing or null member.
/// `default_stock_type` is there when present and not null (as its text). `listsReadable` says
/// whether `types` and `unit_types` are each a list, null or absent: the new-item dialog shows
/// its meta as failed without that. Value type.
struct DadiStockFormsMeta {
    bool ok = false;
    bool canCreate = false;
    bool listsReadable = true;
    QHash<QString, QString> createTexts;
    QHash<QString, QString> returnTexts;
    QString invalidDimension;
    QString invalidQuantity;
    QList<DadiStockChoice> reuseModes;
    QList<DadiStockChoice> types;
    QList<DadiStockChoice> unitTypes;
    QList<DadiStockChoice> categories;
    QHash<QString, QList<DadiStockChoice>> subcategories;
    QList<DadiStockChoice> locations;
    QHash<QString, DadiStockTypeProfile> profiles;
    std::optional<QString> defaultStockType;

    /// The form profile of `stockType`: its entry of `type_profiles` when that is a map, else
    /// the "__default" entry, else an empty profile.
    [[nodiscard]] DadiStockTypeProfile profileOf(const std::optional<QString> &stockType) const;

    [[nodiscard]] QString createCaption(const QString &key) const;
    [[nodiscard]] QString returnCaption(const QString &key) const;
    [[nodiscard]] static DadiStockFormsMeta fromJson(const kjson::Object &answer);
};

/// The stock edit endpoint's meta as the stock page and the edit dialog read it. No member fails
/// the load: `ok`, `can_edit` and `requires_badge` count only as the value true; a `copy` that is
/// no map reads as empty. `texts` holds every member of `copy` as its text (a number as its
/// digits, null as ""); a caption is that text, the key itself for a missing member. `record` is
/// the meta as the server sent it, which the edit dialog is opened with (it reads it into this
/// type again where it arrives). Value type.
struct DadiStockEditMeta {
    bool ok = false;
    bool canEdit = false;
    bool requiresBadge = false;
    QHash<QString, QString> texts;
    kjson::Object record;

    [[nodiscard]] QString caption(const QString &key) const;
    [[nodiscard]] static DadiStockEditMeta fromJson(const kjson::Object &answer);
};

/// The stock edit endpoint's answer to `prepare`: the item's present values, the editor's name,
/// and the version and edit token that go back with the save exactly as the server gave them (a
/// text as it is, another value as its JSON, "" for none or null). Only the dialog's `ok` check
/// decides whether the answer is taken; no member fails it: `values` and `editor` that are no map
/// read as empty, each value as its text (a number as its digits, "" for a missing one). Value
/// type.
struct DadiStockEditDraft {
    QHash<QString, QString> values;
    QString editor;
    QString version;
    QString editToken;

    [[nodiscard]] static DadiStockEditDraft fromJson(const kjson::Object &answer);
};
