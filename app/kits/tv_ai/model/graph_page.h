#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// The knowledge graph's answers, read once where they arrive: the brains ("bootstrap": the
/// vaults and today's counts), the graph ("graph": notes as [id, vault, title, weight, time,
/// level] and links as [a, b]) and each feed page ("feed": the cursor time, the events, today's
/// counts).
///
/// What fails: brains whose `vaults` is not a list of maps, or a graph whose `nodes` or `links`
/// is not a list (none or null are empty), or holds an entry of another length or kind, throw
/// `KShapeError` (the load fails and is tried again). A feed page whose `events` is not such a
/// list reads as no events (`events` none: the feed goes offline) but still gives its `now`.
/// Everything else reads as empty: `today` that is no map, a count that is no JSON number.
/// Texts are read as written (a number as its digits, a list or map as its JSON text); a member
/// that is absent or null has no text (`GraphField`). Value types; any thread.
namespace ai_graph_data {

/// A member read as text, remembering whether it was there.
struct GraphField {
    std::optional<QString> value;

    /// The text, "" when absent or null.
    [[nodiscard]] QString text() const { return value.value_or(QString()); }
    /// The text, "null" when absent or null (the form keys are compared in).
    [[nodiscard]] QString form() const { return value.value_or(QStringLiteral("null")); }
    [[nodiscard]] static GraphField of(const kjson::Object &object, std::string_view key);
};

/// A brain (`vaults`): every member that is there and not null, as text ("key", "name",
/// "icon", "color", "what", "how", "use" …).
struct GraphVault {
    QHash<QString, QString> texts;
    /// `key` in its compared form ("null" when absent).
    QString key;

    /// The member's text, "" when absent or null.
    [[nodiscard]] QString text(const QString &member) const { return texts.value(member); }
    [[nodiscard]] static GraphVault fromJson(const kjson::Object &vault);
};

/// Today's learning (`today`): the total and the counts by brain key, JSON numbers only.
struct GraphToday {
    std::optional<double> total;
    QHash<QString, double> byVault;

    [[nodiscard]] static GraphToday fromJson(const kjson::Value *today);
};

/// One feed event.
struct GraphEvent {
    GraphField at;
    GraphField note;
    GraphField kind;
    GraphField vault;
    GraphField title;

    /// What tells two events apart: at, note and kind in their compared forms.
    [[nodiscard]] QString key() const
    {
        return at.form() + u'|' + note.form() + u'|' + kind.form();
    }
    [[nodiscard]] static GraphEvent fromJson(const kjson::Object &event);
};

/// The brains' answer ("bootstrap").
struct GraphBootPage {
    QList<GraphVault> vaults;
    GraphToday today;

    [[nodiscard]] static GraphBootPage fromJson(const kjson::Object &answer);
};

/// One note of the graph answer.
struct GraphNote {
    QString id;
    QString title; ///< "" when null
    int vault = 0;
    int weight = 0;
    int level = 0;   ///< 0 a note, 1 a hub, 2 the vault's root hub
    double time = 0; ///< Unix seconds, 0 when null
};

/// The graph answer: notes and links between their indices (as sent: the screen drops links
/// that point outside or to themselves). Numbers must be JSON numbers; whole ones are cut
/// toward zero within ±2·10⁹.
///
/// What is laid out is capped: past `kMaxNotes` notes only that many are kept, the vaults'
/// root hubs first and then the most linked (ties in the order sent), in the order sent, with
/// the links between them; past `kMaxLinks` links (counted among the notes kept, those that
/// point outside or to themselves left out) the first ones are kept. Every entry is still
/// checked.
struct GraphData {
    /// A few times what a company's wall graph holds; a layout tick of 200,000 notes took half
    /// a second.
    static constexpr int kMaxNotes = 20'000;
    static constexpr int kMaxLinks = 60'000;

    std::vector<GraphNote> notes;
    std::vector<std::pair<int, int>> links;
    /// How many notes and links the answer held (more than `notes` or `links` when capped).
    qsizetype sentNotes = 0;
    qsizetype sentLinks = 0;
    [[nodiscard]] bool capped() const
    {
        return sentNotes > qsizetype(notes.size()) || sentLinks > qsizetype(links.size());
    }

    [[nodiscard]] static GraphData fromJson(const kjson::Object &answer);
};

/// A feed page ("feed").
struct GraphFeedPage {
    /// `now` as text ("" when absent or null).
    QString now;
    /// None when `events` is not a list of maps.
    std::optional<QList<GraphEvent>> events;
    /// When `today` is a map.
    std::optional<GraphToday> today;

    [[nodiscard]] static GraphFeedPage fromJson(const kjson::Object &answer);
};

} // namespace ai_graph_data
