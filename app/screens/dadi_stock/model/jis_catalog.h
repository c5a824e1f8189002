#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// A server template filled from left to right ("%s" and "%d" take the next value; missing
/// values give empty text, extra values are ignored).
[[nodiscard]] QString jisFmt(const QString &pattern, const QStringList &values);
/// A number with at most `digits` decimals: exact halves of the binary value round away from
/// zero, trailing zeros and point go ("2.50" → "2.5", 3 → "3"); empty for a value that is not
/// finite.
[[nodiscard]] QString jisNum(double value, int digits = 2);
/// `jisNum` of a JSON number or of a text that reads as one (blanks around ignored); empty for
/// anything else.
[[nodiscard]] QString jisNum(const kjson::Value *value, int digits = 2);

/// The captions of the steel-shape catalogue (its answers' `ui` map), each member as its text
/// (a number as its digits, null as ""); a `ui` that is no map reads as empty. Value type.
struct JisTexts {
    QHash<QString, QString> texts;
    /// The members sent as null: a caption that is there but says nothing.
    QSet<QString> nulls;

    /// The caption of a member that is there (null gives ""), else `fallback`.
    [[nodiscard]] QString text(const QString &key, const QString &fallback = QString()) const;
    /// The caption of a member that is there and not null, else `fallback`.
    [[nodiscard]] QString textOr(const QString &key, const QString &fallback) const;

    [[nodiscard]] static JisTexts fromJson(const kjson::Value *ui);
};

/// Pieces and metres of stock (`stock_units`, `stock_meters`: JSON numbers only, else 0).
struct JisStock {
    double units = 0;
    double meters = 0;

    [[nodiscard]] static JisStock fromJson(const kjson::Object &record);
};

/// Mass per metre (`kg_per_m`) and per square metre (`kg_per_m2`): JSON numbers only.
struct JisMass {
    std::optional<double> perMeter;
    std::optional<double> perSquareMeter;

    [[nodiscard]] static JisMass fromJson(const kjson::Object &record);
};

/// Pieces and metres by the `pieces` and `meters` captions: "3 pcs · 12.5 m"; empty without
/// pieces unless `showZero`.
[[nodiscard]] QString jisStockLabel(const JisTexts &texts, const JisStock &stock,
                                    bool showZero = false);
/// Material and mass per metre, else per square metre: "SS400 · 7.85 kg/m"; empty without a
/// positive mass.
[[nodiscard]] QString jisMassLabel(const JisTexts &texts, const JisMass &mass,
                                   const QString &material = QString());

/// A size's variant: one material in a standard length (bars) or in a format (plates). `id`
/// is the catalogue's record (0 when none); `widthText` and `heightText` the dimensions as the
/// form writes them: a positive number (or a text that reads as one) without trailing zeros,
/// else "". `blank` for a variant sent as an empty map, which stands for none. Value type.
struct JisVariant {
    bool blank = true;
    qint64 id = 0;
    QString material;
    QString format;
    JisMass mass;
    std::optional<double> standardLengthMm;
    QString widthText;
    QString heightText;

    [[nodiscard]] static JisVariant fromJson(const kjson::Object &variant);
};

/// A stock item held under a size (sent with `with_items=1`): its id, spec and model as
/// texts, `reuse` for the stock type "material_reuse", the current stock as a JSON number and
/// as written (`jisNum` of a number or a numeric text). `record` is the item as sent: the
/// browser hands it on as its result. Value type.
struct JisStockItem {
    QString id;
    QString spec;
    QString model;
    bool reuse = false;
    std::optional<double> currentStock;
    QString currentStockText;
    kjson::Object record;

    [[nodiscard]] static JisStockItem fromJson(const kjson::Object &item);
};

/// One size of a family. Numbers are JSON numbers only, except the dimensions as the form
/// writes them (`thicknessText`, `widthText`, `heightText`, as `JisVariant`'s); `sizeSpec` is
/// trimmed; `materials` keeps the list's texts (others skipped); lists that are no list read as
/// none and their entries that are not maps are skipped. `referenceMaterial` is the material of the
/// variant whose mass (per metre when the size has one, else per square metre) matches the
/// size's nominal one within 0.000001, else within 0.005; "" when none does or the nominal mass
/// is not positive. `record` is the size as sent: a pick hands it on. Value type.
struct JisSize {
    QString key;
    QString label;
    QString sizeSpec;
    std::optional<double> widthMm;
    std::optional<double> thicknessMm;
    QString thicknessText;
    QString widthText;
    QString heightText;
    JisStock stock;
    JisMass mass;
    QStringList materials;
    QList<JisVariant> variants;
    QList<JisStockItem> items;
    QString referenceMaterial;
    kjson::Object record;

    [[nodiscard]] static JisSize fromJson(const kjson::Object &size);
};

/// A steel-shape family of the catalogue: its texts as sent (a number as its digits), its
/// stock, `sizesText` the number of sizes as written (`jisNum`; "" when it does not read) and
/// `mismatchItems` the items counted in another unit (the whole part of a JSON number from 1,
/// else 0). `record` is the family as sent: a pick hands it on. Value type.
struct JisFamily {
    QString specName;
    QString shape;
    QString source;
    QString label;
    QString labelPt;
    QString labelJp;
    QString unitType;
    QString sizesText;
    JisStock stock;
    qint64 mismatchItems = 0;
    kjson::Object record;

    /// The title in a floor language: Portuguese first for "pt" and "jp" (`label_pt`, `label`,
    /// `spec_name`), else `label` first.
    [[nodiscard]] QString title(const QString &lang) const;

    [[nodiscard]] static JisFamily fromJson(const kjson::Object &family);
};

/// The answer of the catalogue's families (`stock_forms.php?op=catalog_families`). An answer
/// without `ok` as the value true fails the load (`ok` false); nothing else does: `ui` that is
/// no map reads as empty, `families` that is no list as none (entries that are not maps
/// skipped). Value type.
struct JisFamiliesPage {
    bool ok = false;
    JisTexts ui;
    QList<JisFamily> families;

    [[nodiscard]] static JisFamiliesPage fromJson(const kjson::Object &answer);
};

/// The answer of one family's sizes (`stock_forms.php?op=catalog_family_sizes`), read as
/// `JisFamiliesPage` reads its answer (`ok` false fails it; `sizes` that is no list reads as
/// none). `plate` for the `source` "plate"; `lengths` the positive JSON numbers of the extra
/// standard lengths, in order. `record` is the answer as sent: a pick hands it on. Value type.
struct JisSizesPage {
    bool ok = false;
    JisTexts ui;
    bool plate = false;
    QList<double> lengths;
    QList<JisSize> sizes;
    kjson::Object record;

    [[nodiscard]] static JisSizesPage fromJson(const kjson::Object &answer);
};

/// The measure group a size of `family` belongs to: the width of a flat bar ("50 mm"), the
/// thickness of a plate ("t 4.5 mm"), else the size text without its last dimension, else the
/// label.
[[nodiscard]] QString jisGroupKey(const JisFamily &family, const JisSize &size);
/// The sizes of an answer collected under their group keys: groups with stock first, then by
/// the first number in the key, then by text; within a group sizes with stock first, then the
/// thinner.
[[nodiscard]] QList<std::pair<QString, QList<JisSize>>> jisGroupSizes(const JisFamily &family,
                                                                      const JisSizesPage &sizes);
/// The family's stock outside the listed sizes, when more than 0.001; else 0.
[[nodiscard]] double jisOthersUnits(const JisFamily &family, const JisSizesPage &sizes);
