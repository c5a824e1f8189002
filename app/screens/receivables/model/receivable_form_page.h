#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/receivables/model/receivables_ledger.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

/// One entry of an option list of the form: the members its lists key by (`id`, `code`,
/// `value`), its label and tone word, and one level of `children` (a category's
/// subcategories). Value type.
struct RfOption {
    QString id;
    QString code;
    QString value;
    QString label;
    QString tone;
    QList<RfOption> children;

    /// The member the list keys by: "id", "code", else "value".
    [[nodiscard]] QString key(std::string_view member) const;
    [[nodiscard]] static RfOption fromJson(const kjson::Object &option);
};

/// One field of an imported entry's form, as the server describes it: its name, type
/// ("date", "select", "textarea", "number" or text), label, flags, the choices of a select and
/// the least number of a number field (`min` as sent: none for a missing or null member, its
/// text, and the number when it is a JSON number). Value type.
struct RfField {
    QString name;
    QString type;
    QString label;
    bool required = false;
    bool full = false;
    QList<QPair<QString, QString>> options;
    bool hasMin = false;
    QString minText;
    std::optional<double> minimum;

    [[nodiscard]] static RfField fromJson(const kjson::Object &field);
};

/// A record the form's searches answer with (a client, a billing place, an order, a demand)
/// and the page's `clients` and `billing_places`: texts as the server writes them (a figure as
/// its digits). `number` is the text of `id` read as a decimal integer (blanks around allowed),
/// 0 when it is not one (so 12.0, whose text is "12.0", reads 0); `tagOrLabel` is `tag`, or the
/// label without one. Value type.
struct RfRecord {
    QString id;
    qint64 number = 0;
    QString label;
    QString kind;
    QString email;
    QString tag;
    QString purchaseOrderRef;
    QString ticketCode;
    QString title;
    QString tagOrLabel;

    [[nodiscard]] static RfRecord fromJson(const kjson::Object &record);
};

/// The answer of a draft file's upload: `ok` only for the JSON literal true; the stored file's
/// `id` and `mime` as texts, its `size` as the text of `size` read as a decimal integer (0 when
/// it is not one), and the server's `error`. Nothing fails. Value type.
struct RfUploadAnswer {
    bool ok = false;
    QString id;
    qint64 size = 0;
    QString mime;
    QString error;

    [[nodiscard]] static RfUploadAnswer fromJson(const kjson::Object &answer);
};

/// The answer of a save: the server's `message` and whether it `updated` an entry (`mode` is
/// "updated"; a new entry reloads the form). Texts as the server writes them. Value type.
struct RfSaveAnswer {
    QString message;
    bool updated = false;

    [[nodiscard]] static RfSaveAnswer fromJson(const kjson::Object &answer);
};

/// The records of a search's answer (its `items`, entries that are not maps skipped; none when
/// it is no list).
[[nodiscard]] QList<RfRecord> rfRecordsOf(const kjson::Object &answer);

/// A button of the hero: back (closes the form) or a destination. Value type.
struct RfHeroAction {
    bool back = false;
    QString label;
    QString icon;
    RvDestination destination;
};

/// An entry type chip: its value, label and where another type's form lives. Value type.
struct RfEntryType {
    QString value;
    QString label;
    RvDestination destination;
};

/// A line of the side guide. Value type.
struct RfGuideLine {
    QString tone;
    QString title;
    QString body;
};

/// A recent entry of the side list. Value type.
struct RfRecent {
    QString number;
    QString counterpart;
    QString department;
    QString category;
    QString tone;
    QString statusLabel;
    QString amount;
};

/// The answer of the receivable entry form (`receivable_form_page.php`). Nothing fails the
/// load: maps that are not maps read as empty, lists that are not lists as none (their entries
/// that are not maps skipped; `linked_refs` keeps its non-empty texts). Texts as they come (a
/// number as its digits, another kind as ""); `values` keeps every member, null as "". The
/// option lists of `options` are read by one rule (`RfOption`); `clients` and
/// `billing_places` are read as the records the counterpart and billing searches also answer
/// with (`RfRecord`, entries that are not maps skipped). The flags are
/// true only for the JSON literal true. A label the page lacks reads as "". Value type.
struct ReceivableFormPage {
    QString mode;
    QString title;
    QString kana;
    QString hint;
    QString submitLabel;
    QString warning;
    QString draftToken;
    kjson::Labels labels;
    /// The stored values by key, in the server's order.
    QList<QPair<QString, QString>> values;
    QStringList linkedRefs;
    QList<RfField> fields;
    QList<RfHeroAction> heroActions;
    QList<RfEntryType> entryTypes;
    QString captureTitle;
    QString captureHint;
    QString captureAction;
    QString captureActionHint;
    RvDestination captureDestination;
    QList<RfGuideLine> guide;
    QList<RfRecent> recent;

    /// The option lists by name ("document_titles", "categories", "statuses", …).
    QHash<QString, QList<RfOption>> options;
    QList<RfRecord> clients;
    QList<RfRecord> billingPlaces;
    /// The note of each payment method, by method.
    QHash<QString, QString> paymentMethodNotes;
    QString companyBankCount;
    RvDestination companyBankRegister;

    /// The page's text for `key`, "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const;

    [[nodiscard]] static ReceivableFormPage fromJson(const kjson::Object &answer);
};
