#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// A customer whose delivery notes of the month may become an invoice: ids and counts as whole
/// numbers, the total as a finite number (its text parsed as a decimal; else 0), texts as the
/// server writes them (a number as its digits, anything else "").
struct MdGenerateCandidate {
    qint64 clientId = 0;
    QString clientName;
    QString customerCode;
    QString closingDay;
    QString periodStart;
    QString periodEnd;
    qint64 dnCount = 0;
    double total = 0.0;
};

/// A customer the manual pick's search found.
struct MdGenerateClient {
    qint64 id = 0;
    QString name;
    QString code;
};

/// A delivery note of the customer picked by hand.
struct MdGenerateNote {
    qint64 id = 0;
    QString number;
    QString date;
    double total = 0.0;
};

/// The answer of the invoices' generate tab (`mfg_docs_page.php?op=generate`), read once where
/// it arrives. No answer fails the load here: every member that is missing or of another kind
/// reads as empty. Lists that are no list read as none and their entries that are not maps are
/// skipped (`candidates`, `man_results`, `man_dns`); the picked customer (`man_client`) is there
/// only as a map with at least one member. Numbers and texts as the entries' comments say.
/// Value type.
struct MdGeneratePage {
    /// The billing month the server settled on ("" keeps the one asked for).
    QString period;
    QList<MdGenerateCandidate> candidates;
    /// The manual search as the server ran it, and what it found.
    QString query;
    QList<MdGenerateClient> results;
    /// The picked customer's name and code, and its delivery notes.
    std::optional<MdGenerateClient> picked;
    QList<MdGenerateNote> notes;

    [[nodiscard]] static MdGeneratePage fromJson(const kjson::Object &answer);
};
