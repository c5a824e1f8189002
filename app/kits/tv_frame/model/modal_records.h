#pragma once

#include "core/json.h"
#include "kits/tv_frame/model/cell_records.h"

#include <QList>
#include <QString>

#include <optional>

/// The records the television modal (`VaduModal`) draws, each read once where it arrives: an
/// order when the source's `detail` answers, its files when any order record arrives (the kit's
/// own or a view-defined one), a file's description when `fileMeta` answers, an event when
/// `event` answers, a client when the host hands it over, and the stage, history and material
/// rows of an order (a view lending the modal's blocks hands its own rows in the same shapes).
/// Nothing here fails: a list that is no list reads as empty and its entries that are no maps
/// are left out, a map that is no map reads as empty; texts read any value as its text (numbers
/// and flags as written, a list or map as its compact JSON, "" for none); ids and counts are
/// whole numbers, a text may be 0x-hexadecimal (else 0); flags are only the literal true. A
/// person is what the avatar shows (`VaduPerson`: `name`, `photo` and `initial`). Value types;
/// any thread.
namespace vadu_modal {

/// A stage of an order (`stages`).
struct Stage {
    /// "done", "pending", "inactive" or another word.
    QString state;
    QString label;
    QString due;
    QString stateLabel;
    /// The name of the stage's person (`person.name`).
    QString person;

    [[nodiscard]] static Stage fromJson(const kjson::Object &stage);
    [[nodiscard]] static QList<Stage> list(const QList<kjson::Object> &rows);
};

/// An entry of an order's history (`history`).
struct HistoryEntry {
    QString at;
    QString what;
    QString value;
    QString via;
    /// The person (all empty for none) and its name.
    VaduPerson person;
    QString personName;

    [[nodiscard]] static HistoryEntry fromJson(const kjson::Object &entry);
    [[nodiscard]] static QList<HistoryEntry> list(const QList<kjson::Object> &rows);
};

/// A row of the bill of materials (`materials`).
struct Material {
    QString photo;
    QString name;
    QString look;
    QString qty;
    QString unit;
    /// "purchase_wait" or another state word, and its label.
    QString state;
    QString stateLabel;
    bool released = false;
    QString eta;
    bool etaLate = false;
    QString supplier;

    [[nodiscard]] static Material fromJson(const kjson::Object &row);
    [[nodiscard]] static QList<Material> list(const QList<kjson::Object> &rows);
};

/// A file of an order's drawing area (`drawings`).
struct File {
    qint64 id = 0;
    /// "pdf", "image", "dxf", "glb" or another kind.
    QString kind;
    QString label;
    QString url;
    QString viewerUrl;

    /// The files of an order record.
    [[nodiscard]] static QList<File> listOf(const kjson::Object &record);
};

/// A file's description (the source's `fileMeta`): its page count and size in bytes.
struct FileMeta {
    qint64 pages = 0;
    qint64 size = 0;

    [[nodiscard]] static FileMeta fromJson(const kjson::Object &meta);
};

/// An approval of a quote (`quote.approvals`).
struct Approval {
    QString label;
    QString name;
    bool done = false;
};

/// The kit's own order (the source's `detail`): header, overview facts, materials, history and
/// stages. A quote (`quote` a non-empty map) adds its status pill, amount, approvals and blockers.
struct Order {
    qint64 id = 0;
    /// "quote" or another kind.
    QString kind;
    QString code;
    QString title;
    QString client;
    /// The responsible person (all empty for none) and its name.
    VaduPerson person;
    QString personName;
    QString deadlineText;
    QString deadlineDate;
    QString webUrl;
    QString created;
    QString endUser;
    bool quote = false;
    QString statusLabel;
    QString statusIcon;
    QString statusBg;
    QString statusColor;
    QString statusBlocked;
    QString amount;
    QList<Approval> approvals;
    /// The material summary (`material_summary`): the summary shows when `total` is above 0.
    qint64 total = 0;
    qint64 notReleased = 0;
    qint64 toOrder = 0;
    qint64 arriving = 0;
    qint64 late = 0;
    qint64 received = 0;
    QList<Material> materials;
    QList<HistoryEntry> history;
    QList<Stage> stages;

    [[nodiscard]] static Order fromJson(const kjson::Object &detail);
};

/// A blocker chip of a host board's order row (`blockers`).
struct Blocker {
    QString label;
    QString tone;
    qint64 n = 0;
};

/// The host board's row of the shown order (the overview's stage and blockers).
struct OrderRow {
    qint64 id = 0;
    QList<Blocker> blockers;
    /// "project", "purchase", "production" or another stage, its label and sub-status.
    QString stage;
    QString stageLabel;
    QString subStatus;
    qint64 exec = 0;

    [[nodiscard]] static OrderRow fromJson(const kjson::Object &row);
};

/// A calendar event (the source's `event`).
struct Event {
    QString typeLabel;
    QString dayLabel;
    QString title;
    QString time;
    QString location;
    QString description;
    /// The header's person: the first map of `people`, if any.
    std::optional<VaduPerson> lead;
    /// The participants (each map of `participants`) and their names.
    QList<VaduPerson> participants;
    QStringList participantNames;

    [[nodiscard]] static Event fromJson(const kjson::Object &event);
};

/// A quote or order of a client (`items`).
struct ClientItem {
    qint64 id = 0;
    /// "quote" or another kind.
    QString kind;
    QString code;
    QString title;
    QString status;
    QString due;
};

/// A client card as the host hands it over.
struct Client {
    qint64 id = 0;
    QString name;
    qint64 quotes = 0;
    qint64 orders = 0;
    QString amount;
    QString nextDue;
    QList<ClientItem> items;

    [[nodiscard]] static Client fromJson(const kjson::Object &client);
};

} // namespace vadu_modal
