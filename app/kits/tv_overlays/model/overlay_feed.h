#pragma once

#include "core/json.h"
#include "kits/tv_overlays/model/clock_config.h"
#include "kits/tv_overlays/model/overlay_rules.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

/// The punch texts of a feed (`punch.copy`): the phrases and action names by key and the card's
/// fixed lines. Texts read as `str` (a number as its digits, "" for none); `phrases` and
/// `actions` that are no maps read as empty. Value type.
struct TvOverlayPunchCopy {
    /// The map had members (the preview needs them).
    bool present = false;
    QHash<QString, QString> phrases;
    QHash<QString, QString> actions;
    QString welcome;
    QString thanks;
    QString overtime;
    QString report;
    /// `return`: the card's footer.
    QString footer;
    /// The preview mark.
    QString demo;

    [[nodiscard]] static TvOverlayPunchCopy fromJson(const kjson::Object &copy);
};

/// The material texts of a feed (`material.copy`), texts as `str`. Value type.
struct TvOverlayMaterialCopy {
    bool present = false;
    QString arrived;
    QString purchased;
    QString preview;
    QString requester;
    QString recent;
    QString os;
    QString po;
    QString supplier;
    QString unit;

    [[nodiscard]] static TvOverlayMaterialCopy fromJson(const kjson::Object &copy);
};

/// The process texts of a feed (`process.copy`): the action names and the preview mark, texts
/// as `str`. Value type.
struct TvOverlayProcessCopy {
    bool present = false;
    QString start;
    QString pause;
    QString complete;
    QString preview;

    /// The name of `start`, `pause` or `complete` ("" for another action).
    [[nodiscard]] QString actionName(const QString &action) const;

    [[nodiscard]] static TvOverlayProcessCopy fromJson(const kjson::Object &copy);
};

/// One clock-in or clock-out (`punch.events[]`). Texts as `str` (`id` a number's digits);
/// `demo` only for the boolean true. `receivedMs` is the steady-clock time the controller took
/// it (the punch's age), none for a record of no age. Value type.
struct TvOverlayPunch {
    QString id;
    QString name;
    QString phrase;
    QString action;
    QString photo;
    QString time;
    QString location;
    bool demo = false;
    std::optional<qint64> receivedMs;

    [[nodiscard]] static TvOverlayPunch fromJson(const kjson::Object &event);
};

/// Material that arrived or was bought (`material.events[]`), or a recent movement
/// (`material.recent[]`, which fill `id`, `time`, `item`, `qty` and `os`). Texts as `str`;
/// `demo` only for the boolean true. Value type.
struct TvOverlayMaterial {
    QString id;
    QString kind;
    QString title;
    QString item;
    QString qty;
    QString spec;
    QString more;
    QString os;
    QString osTitle;
    QString po;
    QString supplier;
    QString requester;
    QString requesterPhoto;
    QString receiverPhoto;
    QString buyerPhoto;
    QString time;
    bool demo = false;

    [[nodiscard]] static TvOverlayMaterial fromJson(const kjson::Object &event);
};

/// A process step started, paused or completed (`process.events[]`). Texts as `str`; `demo`
/// only for the boolean true; `receivedMs` as for a punch. Value type.
struct TvOverlayProcess {
    QString id;
    QString action;
    QString actionLabel;
    QString process;
    QString processSlug;
    QString processLabel;
    QString processIcon;
    QString processColor;
    QString os;
    QString osTitle;
    QString name;
    QString photo;
    QString time;
    bool demo = false;
    std::optional<qint64> receivedMs;

    [[nodiscard]] static TvOverlayProcess fromJson(const kjson::Object &event);
};

/// A process of the catalog (`process.catalog[]`), for the previews. Texts as `str`. Value type.
struct TvOverlayProcessKind {
    QString key;
    QString slug;
    QString label;
    QString icon;
    QString color;

    [[nodiscard]] static TvOverlayProcessKind fromJson(const kjson::Object &kind);
};

/// The event stream of a feed (`rt`): its token and path ("" for the default).
struct TvOverlayStream {
    QString token;
    QString path;
};

/// One block of events of a feed (`punch`, `material` or `process`), its members in reading
/// order: `copy`, then `catalog` (process) or `cursor`, `recent` (material), `events`. A member
/// that is missing or null is absent; `copy` that is no map, `cursor` that is no JSON number, or
/// a list that is no list ends the block there: `complete` is false, the members before it
/// count and the later ones read as absent. Entries of the lists that are not maps are skipped.
template <class Copy, class Event>
struct TvOverlayBlock {
    std::optional<Copy> copy;
    std::optional<qint64> cursor;
    std::optional<QList<TvOverlayMaterial>> recent;
    std::optional<QList<TvOverlayProcessKind>> catalog;
    QList<Event> events;
    bool complete = true;
};
using TvOverlayPunchBlock = TvOverlayBlock<TvOverlayPunchCopy, TvOverlayPunch>;
using TvOverlayMaterialBlock = TvOverlayBlock<TvOverlayMaterialCopy, TvOverlayMaterial>;
using TvOverlayProcessBlock = TvOverlayBlock<TvOverlayProcessCopy, TvOverlayProcess>;

/// One answer of the overlay feed (tv_overlays.php), read once when it arrives, its blocks in
/// the order they apply: `rules`, `poll_ms`, `clock`, `rt`, `punch`, `material`, `process`.
/// Nothing fails the answer: a block that is no map is absent; `poll_ms` counts only as a JSON
/// number, kept to 5..60 s; `rt` counts only with a non-empty `token`. A wrongly typed member
/// inside an event block ends the answer there (`TvOverlayBlock`): the blocks after it are
/// absent. Value type.
struct TvOverlayFeed {
    std::optional<TvOverlayRules> rules;
    std::optional<std::chrono::milliseconds> poll;
    std::optional<TvOverlayClockConfig> clock;
    std::optional<TvOverlayStream> stream;
    std::optional<TvOverlayPunchBlock> punch;
    std::optional<TvOverlayMaterialBlock> material;
    std::optional<TvOverlayProcessBlock> process;

    [[nodiscard]] static TvOverlayFeed fromJson(const kjson::Object &answer);
};

/// The stream of an `rt` block: none unless it is a map with a non-empty `token`.
[[nodiscard]] std::optional<TvOverlayStream> tvOverlayStreamOf(const kjson::Object &answer);
