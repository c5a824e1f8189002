#pragma once

#include "core/json.h"
#include "screens/organisation/model/org_common.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

/// One key figure of the directors' dashboards: its colour and icon as sent, value and label.
/// Texts as they come (a number as its digits, another kind as ""). Value type.
struct DirectorFigure {
    QString color;
    QString icon;
    QString value;
    QString label;

    [[nodiscard]] static DirectorFigure fromJson(const kjson::Object &item);
};

/// One bar of a breakdown: label, value and count as texts and its fill (its `percent` over 100, 0
/// to 1). Value type.
struct DirectorBar {
    QString label;
    QString value;
    QString count;
    double fraction = 0;

    [[nodiscard]] static DirectorBar fromJson(const kjson::Object &bar);
};

/// One link of the dashboards: icon classes and label as sent, where its `destination` leads
/// (`orgpage::destination`, with the link's label) and whether that route is "web" or
/// "browser". Value type.
struct DirectorLinkItem {
    QString icon;
    QString label;
    OrgDestination to;
    bool opensWeb = false;

    [[nodiscard]] static DirectorLinkItem fromJson(const kjson::Object &link);
};

/// One payee of the finance dashboard's table. Value type.
struct DirectorPayee {
    QString name;
    QString count;
    QString value;
};

/// A panel of the finance dashboard: its head (eyebrow, title, chip), its note and, for the
/// breakdowns, its bars. Value type.
struct DirectorPanel {
    QString eyebrow;
    QString title;
    QString chip;
    QString note;
    QList<DirectorBar> bars;

    [[nodiscard]] static DirectorPanel fromJson(const kjson::Object &block);
};

/// The answer of the directors' finance dashboard (`director_finance_page.php`), composed by
/// the server and shown as sent. Nothing fails the load: members of another kind read as empty
/// (texts as `kjson::str`, lists that are not lists as none, their entries that are not maps
/// skipped); the payees' `columns` keep every entry as its text. A label the page lacks reads
/// as "". Value type.
struct DirectorFinancePage {
    QString title;
    QString kana;
    QString subtitle;
    QList<DirectorLinkItem> heroActions;
    QList<DirectorFigure> kpis;
    DirectorPanel revenue;
    DirectorPanel logistics;
    DirectorPanel payees;
    QStringList payeeColumns;
    QList<DirectorPayee> payeeRows;
    QList<DirectorLinkItem> links;
    QString emptyText;
    QString disclaimer;

    [[nodiscard]] static DirectorFinancePage fromJson(const kjson::Object &answer);
};

/// One person of the people dashboard's roster. Texts as they come (a number as its digits,
/// another kind as ""). Value type.
struct DirectorPerson {
    QString name;
    QString department;
    QString role;
    QString employment;
    QString nationality;
    QString contact;
    QString photo;
    QString initial;
    QString nickname;

    /// The text of roster column `column` (`people::kColumns`); "" outside them.
    [[nodiscard]] QString column(int column) const;

    [[nodiscard]] static DirectorPerson fromJson(const kjson::Object &person);
};

/// The answer of the directors' people dashboard (`director_people_page.php`), composed by the
/// server and shown as sent. Nothing fails the load: members of another kind read as empty
/// (texts as `kjson::str`, lists that are not lists as none, their entries that are not maps
/// skipped); `headings` are `people::headings` of `labels`. A label the page lacks reads as
/// "". Value type.
struct DirectorPeoplePage {
    QString title;
    QString kana;
    QString subtitle;
    QList<DirectorLinkItem> heroActions;
    QList<DirectorFigure> kpis;
    QList<DirectorBar> headcount;
    QList<DirectorPerson> roster;
    QList<DirectorLinkItem> links;
    QStringList headings;
    QString emptyText;
    QString departmentEyebrow;
    QString headcountTitle;
    QString rosterTitle;
    QString activeText;
    QString disclaimer;

    [[nodiscard]] static DirectorPeoplePage fromJson(const kjson::Object &answer);
};

namespace people {
/// The roster's columns, in order.
inline constexpr std::array<std::string_view, 6> kColumns{"name",       "department",  "role",
                                                          "employment", "nationality", "contact"};
/// The six roster headings: `labels.columns` when it holds six or more, else six empty texts.
[[nodiscard]] QStringList headings(const kjson::Object &labels);
/// The roster sorted by column `column` (none: as sent), by the lower-cased text forms
/// compared by code units; stable, so equal values keep the server's order.
[[nodiscard]] QList<DirectorPerson> sorted(QList<DirectorPerson> roster, std::optional<int> column,
                                           bool ascending);
} // namespace people
