#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// One outsourced worker of the list.
struct OutsourcedRow {
    qint64 id = 0;
    QString name;
    /// The name is a fallback (no registered name): the list marks it with a dot.
    bool nameFallback = false;
    QString status;
    QString photo;
    QString department;
    QString operationalCode;
};

/// One department of the filter.
struct OutsourcedDepartment {
    qint64 id = 0;
    QString label;
};

/// The answer of the outsourced workers list (`outsourced_page.php`). No answer fails the load
/// here: a member that is missing or of another kind reads as empty, lists that are no list as
/// none and their entries that are not maps are skipped. Counts, ids and pages read as whole
/// numbers (0 when they do not read); `can` rights and `table_native` by the loose flag (true,
/// 1 or "1"); texts as the server writes them. `kanaMissing` is there only when the answer's
/// `kana_missing` is a map with members. `texts` keeps the non-empty texts of `t` (the contact
/// export dialog reads them too). Value type.
struct OutsourcedPage {
    qint64 page = 0;
    qint64 pages = 0;
    /// The counts by key ("total", "active", "inactive", "filtered", "all").
    QHash<QString, qint64> counts;
    QList<OutsourcedRow> rows;
    QList<OutsourcedDepartment> departments;
    bool kanaMissing = false;
    QString kanaLabel;
    qint64 kanaCount = 0;
    bool tableNative = false;
    /// The rights by name ("create", "edit", "delete", …).
    QHash<QString, bool> rights;
    /// The web pages by menu entry.
    QHash<QString, QString> web;
    QHash<QString, QString> texts;

    /// The page's text for `key`, or the key itself when it has none.
    [[nodiscard]] QString t(const QString &key) const;

    [[nodiscard]] static OutsourcedPage fromJson(const kjson::Object &answer);
};

/// A worker of the contact export's directory (`op=vcf_directory`): its id (a whole number, 0
/// when it does not read), name and the line under it, and the filter's haystack (the two in
/// lower case, joined by a blank). Texts as the server writes them.
struct OutsourcedContact {
    qint64 id = 0;
    QString label;
    QString sub;
    QString haystack;

    /// The directory's `items`: none when it is no list, entries that are not maps skipped.
    [[nodiscard]] static QList<OutsourcedContact> listOf(const kjson::Object &answer);
};
