#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// One work-schedule rule: whom it binds (a department, or a person when `userId` ≥ 1), its
/// validity, hours, break and state, and the person's profile link. `id` and `deleteNonce` are
/// kept as the server sent them (none when missing), since an edit or a deletion sends them
/// back unchanged; `profileArgs` is the route's free-form argument map.
struct WorkScheduleRule {
    std::optional<kjson::Value> id;
    std::optional<kjson::Value> deleteNonce;
    /// `id` as text, for the row's key.
    QString idText;
    QString name;
    QString label;
    QString scope;
    QString from;
    QString to;
    QString start;
    QString end;
    qint64 userId = 0;
    qint64 breakMinutes = 0;
    bool active = false;
    QString profileRoute;
    QString profileUrl;
    kjson::Object profileArgs;
};

/// The answer of the work-schedule rules page (`work_schedule_rules_page.php`). No answer fails
/// the load: texts read as `kjson::str` does; numbers (`stats`, a rule's `user_id` and `break`)
/// as `kjson::integer` does, 0 for anything else; `active` is true only for the JSON true;
/// `rows` keeps its map entries (another kind reads as none); `stats` and `user_profile` that
/// are no maps read as empty. `labels` reads whole as texts, keys with empty texts kept (the screen
/// falls back to its shared texts only for a key the page lacks).
/// Value type.
struct WorkScheduleRulesPage {
    QString title;
    QString subtitle;
    QHash<QString, QString> labels;
    qint64 total = 0;
    qint64 active = 0;
    qint64 departments = 0;
    qint64 users = 0;
    QList<WorkScheduleRule> rules;

    [[nodiscard]] static WorkScheduleRulesPage fromJson(const kjson::Object &answer);
};
