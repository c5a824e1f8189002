#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A template file the dialog can fetch: its name, the id sent with the request (none when
/// the entry has none or null; a number as its digits), when it was made and its layout.
struct MdTemplateFile {
    QString name;
    std::optional<QString> id;
    qint64 idNumber = 0;
    QString created;
    QString layout;
    bool hasFile = false;
};

/// A placeholder of the workbooks: its key, label and where its value comes from.
struct MdTemplateField {
    QString key;
    QString label;
    QString source;
};

/// The answer of a document kind's templates (`mfg_docs_page.php?op=templates`). No answer
/// fails the load here: a map that is missing or of another kind (`active`, `draft`, `sample`,
/// `labels`, the active workbook's `scan`) reads as empty, a list that is no list as none and
/// its entries that are not maps are skipped. Flags (`can_manage`, `has_file`, `readable`) by
/// the loose flag (true, 1 or "1"); ids and counts as whole numbers; texts as the server writes
/// them; the placeholders found (`scan.keys`, `scan.unknown`) and the draft's `missing` keep only
/// their text entries.
/// `labels` keeps its non-empty texts. Value type.
struct MdTemplatesPage {
    bool canManage = false;
    /// The active workbook; `hasActive` false when there is none (an empty `active`).
    bool hasActive = false;
    MdTemplateFile active;
    bool scanReadable = false;
    QStringList scanKeys;
    QStringList scanUnknown;
    /// The last draft; `hasDraft` false when there is none (an empty `draft`).
    bool hasDraft = false;
    MdTemplateFile draft;
    QString draftMessage;
    /// The placeholders the draft lacks (its `missing` text entries).
    QStringList draftMissing;
    bool hasSample = false;
    MdTemplateFile sample;
    QList<MdTemplateFile> history;
    QList<MdTemplateField> fields;
    qint64 itemSlots = 0;
    QHash<QString, QString> labels;

    /// The label for `key`; empty when there is none.
    [[nodiscard]] QString label(const char *key) const;

    [[nodiscard]] static MdTemplatesPage fromJson(const kjson::Object &answer);
};
