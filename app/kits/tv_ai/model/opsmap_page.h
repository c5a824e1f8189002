#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// The AI operations map's two answers, read once where they arrive: the map (`call=map`: the
/// nodes of the seven layers and their links) and the live state (`call=live`: the events of
/// the last minutes, the engines, resolver, delegated runs and the timeline's counts).
///
/// What fails: a map whose `nodes` or `links` is not a list, or holds an entry that is not a
/// map, throws `KShapeError` (the first load fails and is tried again, a reload keeps the map
/// shown); a live answer whose `events` is not such a list, or whose `total` is there, not null
/// and not a JSON number, throws `KShapeError` too (the map marks the live state stale and keeps
/// the last one). Everything else reads as empty: a block that is no map is an empty block, a
/// list that is no list none; texts are read as written (a number as its digits, a list or map
/// as its JSON text, "" for none or null), and a "null" where an identifier must be a key
/// (`kjson::textOrJsonOr(…, "null")`); numbers are JSON numbers only (a number in a text counts as
/// absent). Value types; any thread.
namespace aiopsmap {

/// A text the server may send in several languages: a scalar, or a map from language code to
/// its text.
struct LocalText {
    /// The scalar's text form ("" for none or null).
    QString plain;
    /// For a map: each member that is not null, in its text form.
    QHash<QString, QString> byLang;
    bool isMap = false;

    /// The text in `lang`: a map's member for the language, else its "pt", else its "en", else
    /// ""; a scalar's text in every language.
    [[nodiscard]] QString in(const QString &lang) const;
    [[nodiscard]] static LocalText fromJson(const kjson::Value *value);
};

/// One node of the map (`nodes`).
struct OpsNodeRecord {
    QString id;    ///< its text, "null" for none
    QString level; ///< its text ("null" for none): one of the seven layers, or another word
    bool root = false;
    bool inUse = false;
    /// "ok" when absent or null.
    QString status;
    LocalText label;
    LocalText desc;
    /// The figure as written ("" when there is none) and its short form.
    QString value;
    QString valueShort;
    QString unit;
    /// The detail's facts (`meta`), in order: the key with blanks as "_", and its text ("" for
    /// a list or map). A `meta` that is no map reads as none.
    QList<std::pair<QString, QString>> meta;

    [[nodiscard]] static OpsNodeRecord fromJson(const kjson::Object &node);
};

/// One link (`links`); `kind` is "tree" when absent or null.
struct OpsLinkRecord {
    QString source;
    QString target;
    QString kind;
};

/// The map answer.
struct OpsMapPage {
    QList<OpsNodeRecord> nodes;
    QList<OpsLinkRecord> links;
    /// How many entries `offline` lists (0 when it is no list).
    qsizetype offline = 0;

    [[nodiscard]] static OpsMapPage fromJson(const kjson::Object &answer);
};

/// One live event (`events`).
struct OpsEvent {
    QString key;  ///< `k`, its text ("null" for none)
    QString kind; ///< "" when absent
    bool hasKind = false;
    /// `lbl` as written ("" when absent or null).
    QString label;
    double t = 0; ///< Unix seconds, 0 when no number
    /// `n`, the event's weight, when a number.
    std::optional<double> n;
    bool big = false; ///< `big` is the number 1
    /// The node ids of `path` ("null" for a null one), when it is a list.
    std::optional<QStringList> path;
    /// False when `path` is there and no list, or `big` or `n` there and no number: the event
    /// is listed but sends no pulse.
    bool playable = true;

    /// The kind as a key: "null" when absent or null.
    [[nodiscard]] QString kindKey() const { return hasKind ? kind : QStringLiteral("null"); }
    [[nodiscard]] static OpsEvent fromJson(const kjson::Object &event);
};

/// An engine account of the cascade (`state.cascade.accounts`; entries that are no map left
/// out).
struct OpsAccount {
    QString label;
    QString engineId;
    bool exhausted = false;
};

/// A delegated run (`state.ops.running`; an entry that is no map counts, with no name, model
/// or start).
struct OpsRun {
    QString name;
    QString model;
    std::optional<double> started;
};

/// The live answer.
struct OpsLivePage {
    QList<OpsEvent> events;
    /// `total`, 0 when absent or null.
    double total = 0;
    /// Set by the map when a later poll failed; never read from the answer.
    bool stale = false;

    /// `state.thinking`: node ids ("null" for a null one).
    QStringList thinking;
    /// `state.cascade.in_use`: the engine in use ("" when none).
    QString inUse;
    QList<OpsAccount> accounts;
    /// `state.resolver`: how many entries `working` lists; `workers`, `queue` and `today` as
    /// written, "0" when absent or blank.
    qsizetype resolverWorking = 0;
    QString resolverWorkers;
    QString resolverQueue;
    QString resolverToday;
    /// `state.ops`: the runs, none when `running` is no list; `today` as `resolverToday`.
    QList<OpsRun> running;
    QString opsToday;
    /// `state.velia.vibe_runs` as `resolverToday`.
    QString vibeRuns;
    /// `counts.velia` plus `counts.ocr` (each 0 when no number).
    double veliaEvents = 0;
    /// `hist`: the timeline's bars (below 0 or no number: 0); `hist_big`: whether each bar had
    /// a big event (a number above 0).
    QList<double> hist;
    QList<bool> histBig;

    [[nodiscard]] static OpsLivePage fromJson(const kjson::Object &answer);
};

} // namespace aiopsmap
