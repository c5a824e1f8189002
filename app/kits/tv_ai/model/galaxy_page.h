#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The knowledge galaxy's answers beside its star map, read once where they arrive: the vaults
/// and today's counts of the boot answer ("boot"; its notes and links go to the model's worker
/// build as they are), each feed page ("feed": the cursor time, the events, today's counts) and
/// a note's detail ("note").
///
/// Nothing here fails a load: a boot answer without its lists fails in the model's build, a
/// feed page whose `events` is no list reads as no events (`events` none: the galaxy goes
/// offline), entries of a list that are no map are left out, a `note` that is no map is no
/// answer. Texts are read as written (a number as its digits, a list or map as its JSON text);
/// a member absent or null has no text (`GalaxyField`). Today's total counts only as a JSON
/// number, the counts by vault as whole numbers (a number in a text too). Value types; any
/// thread.
namespace aigalaxy {

/// A member read as text, remembering whether it was there.
struct GalaxyField {
    std::optional<QString> value;

    /// The text, "" when absent or null.
    [[nodiscard]] QString text() const { return value.value_or(QString()); }
    /// The text, "null" when absent or null (the form keys are compared in).
    [[nodiscard]] QString form() const { return value.value_or(QStringLiteral("null")); }
    [[nodiscard]] static GalaxyField of(const kjson::Object &object, std::string_view key);
};

/// A vault (`vaults`, the entries that are maps): every member that is there and not null, as
/// text ("key", "name", "icon", "color", "what", "how", "use" …).
struct GalaxyVault {
    QHash<QString, QString> texts;
    /// `key` as today's counts are looked up by (`kjson::str`).
    QString countKey;

    /// The member's text, "" when absent or null.
    [[nodiscard]] QString text(const QString &member) const { return texts.value(member); }
    [[nodiscard]] static GalaxyVault fromJson(const kjson::Object &vault);
};

/// Today's learning (`today`).
struct GalaxyToday {
    std::optional<double> total;
    QHash<QString, qint64> byVault;

    /// A map value's counts; anything else reads as none.
    [[nodiscard]] static GalaxyToday fromJson(const kjson::Value *today);
};

/// The boot answer's vaults, today's counts and how many links it lists.
struct GalaxyBootPage {
    QList<GalaxyVault> vaults;
    GalaxyToday today;
    int linkCount = 0;

    [[nodiscard]] static GalaxyBootPage fromJson(const kjson::Object &answer);
};

/// One feed event.
struct GalaxyEvent {
    GalaxyField at;
    GalaxyField note;
    GalaxyField kind;
    GalaxyField vault;
    GalaxyField title;

    /// What tells two events apart: at, note and kind in their compared forms.
    [[nodiscard]] QString key() const
    {
        return at.form() + u'|' + note.form() + u'|' + kind.form();
    }
    [[nodiscard]] static GalaxyEvent fromJson(const kjson::Object &event);
};

/// A feed page.
struct GalaxyFeedPage {
    /// `now` as text (`kjson::str`).
    QString now;
    /// None when `events` is no list.
    std::optional<QList<GalaxyEvent>> events;
    /// When `today` is a map.
    std::optional<GalaxyToday> today;

    [[nodiscard]] static GalaxyFeedPage fromJson(const kjson::Object &answer);
};

/// A note's detail (the answer's `note`; absent or null reads as an empty note).
struct GalaxyNote {
    QString id;
    QString learnedBy;
    QString created;
    QString updated;
    /// How many links, 0 when no JSON number.
    double links = 0;
    QString snippet;
    /// Whether `sources` lists anything, and its first entry's label ("" when no map).
    bool hasSources = false;
    QString firstSource;

    /// The detail of a note answer; none when its `note` is there and no map.
    [[nodiscard]] static std::optional<GalaxyNote> fromAnswer(const kjson::Object &answer);
    [[nodiscard]] static GalaxyNote fromJson(const kjson::Object &note);
};

} // namespace aigalaxy
