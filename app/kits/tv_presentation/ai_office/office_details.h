#pragma once

// What the V3 office's detail window shows of a room or a figure, as plain blocks (lines,
// sections, KPI tiles, hour charts, list rows and the operator's controls) made fresh from the
// view's live objects at every refresh, tested without pixels; the widgets that show them; and
// the operator's two-step controls of the work queue (request, then confirm with the one-time
// code the server shows). UI thread.

#include "core/json.h"
#include "kits/tv_presentation/model/office_world/office_v3.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AiOfficeV2View;

namespace ai_office {

/// The meaningful tones of the detail window.
namespace detail_tone {
inline constexpr QRgb kAccent = 0xFF8FD6FF;
inline constexpr QRgb kAmber = 0xFFFFB347;
inline constexpr QRgb kWarning = 0xFFFFB4A8;
inline constexpr QRgb kDim = 0xFFA7A1BD;
inline constexpr QRgb kGreen = 0xFF5AF27A;
} // namespace detail_tone

/// What the detail blocks are made from: the view's live objects (each may be missing), its
/// texts, the present instant and the card's status and room names.
struct AiOfficeDetailInput {
    const office_world::OWorld *world = nullptr;
    const office_world::OSim *sim = nullptr;
    const office_world::OV3Layer *layer = nullptr;
    office_world::OTr tr;
    /// Unix seconds.
    qint64 now = 0;
    /// The world answer (its `events`).
    kjson::Object worldData;
    /// The card's status line of an actor; the room's shown name.
    std::function<QString(const office_world::OActor &)> statusOf;
    std::function<QString(const office_world::ORoom &)> roomName;

    /// The server shows everything (names, titles, machines, rosters).
    [[nodiscard]] bool full() const { return layer && layer->full(); }
    [[nodiscard]] QString text(const QString &key, const office_world::OTextValues &values = {}) const;
    /// The layer's payload part (empty without the layer).
    [[nodiscard]] kjson::Object part(const char *name) const;
};

/// The input of the view's detail window now.
[[nodiscard]] AiOfficeDetailInput detailInputOf(const AiOfficeV2View &view);

/// One row of a list: a picture, a badge, a title and its lines; a tap may select its actor.
struct AiOfficeDetailRow {
    enum class Pic {
        Actor,   ///< the avatar of `actor` (the neutral one without)
        Task,    ///< a task's avatar: its actor's, else the palette circle of `key`
        Badge,   ///< the text `badge` in an accent column
        Dot,     ///< a small green dot
        Photo,   ///< the picture at `photo`
        Outline, ///< a person outline
    };
    Pic pic = Pic::Actor;
    std::weak_ptr<office_world::OActor> actor;
    QString key;
    QString badge;
    QString photo;
    int size = 26;
    QString title;
    QString subtitle;
    QStringList lines;
    /// A tap closes the window and selects `actor`.
    bool selects = false;
};

/// One block of a tab.
struct AiOfficeDetailBlock {
    enum class Kind { Line, Section, Kpis, Hours, Row, Controls };
    Kind kind = Kind::Line;
    // Line: its text, its colour (invalid: white, or the dim tone when `dim`).
    QString text;
    QColor colour;
    bool dim = false;
    // Section: its title (shown in upper case) and blocks.
    QString title;
    std::vector<AiOfficeDetailBlock> children;
    // KPI tiles: (value, label); empty pairs are left out.
    std::vector<std::pair<QString, QString>> kpis;
    // Hour chart: (legend, raw row) and the caption.
    std::vector<std::pair<QString, kjson::Value>> series;
    // Row.
    AiOfficeDetailRow row;
    // Controls: the task record.
    kjson::Object task;
};
using AiOfficeDetailBlocks = std::vector<AiOfficeDetailBlock>;

struct AiOfficeDetailTab {
    QString id;
    AiOfficeDetailBlocks blocks;
};
using AiOfficeDetailTabs = std::vector<AiOfficeDetailTab>;

// --- Block makers ---
[[nodiscard]] AiOfficeDetailBlock detailLine(const QString &text, QColor colour = {},
                                             bool dim = false);
[[nodiscard]] AiOfficeDetailBlock detailDim(const QString &text);
[[nodiscard]] AiOfficeDetailBlock detailSection(const QString &title, AiOfficeDetailBlocks children);
[[nodiscard]] AiOfficeDetailBlock detailKpis(std::vector<std::pair<QString, QString>> kpis);
[[nodiscard]] AiOfficeDetailBlock detailHours(std::vector<std::pair<QString, kjson::Value>> series,
                                              const QString &caption);

// --- Formats ---
/// A duration: "Nmin" under an hour, else "HhMM"; negative counts 0.
[[nodiscard]] QString detailDur(qint64 seconds);
/// A Unix time as "HH:MM" in Japan time; empty below 1.
[[nodiscard]] QString detailHm(qint64 unixSeconds);
/// 24 hour counts as a JSON row.
[[nodiscard]] kjson::Value detailRow24(const std::vector<int> &counts);
/// An hour row read: exactly 24 entries, each truncated toward zero (an empty entry 0); any
/// other value gives none.
[[nodiscard]] std::optional<std::vector<int>> detailHourRow(const kjson::Value &raw);
/// The sum of a row of 24 (0 for any other value).
[[nodiscard]] qint64 detailRowSum(const kjson::Value *raw);

// --- Shared parts ---
/// The visible actors standing in `room`, in the simulation's order.
[[nodiscard]] std::vector<std::shared_ptr<office_world::OActor>>
detailInRoom(const AiOfficeDetailInput &in, const office_world::ORoom &room);
/// The room info list: suffix, note (only when it has a text), occupants (12 named).
[[nodiscard]] AiOfficeDetailBlocks detailRoomInfo(const AiOfficeDetailInput &in,
                                                  const office_world::ORoom &room);
/// The reception's visitors.
[[nodiscard]] AiOfficeDetailBlocks detailRecepList(const AiOfficeDetailInput &in);
/// The current tasks, or today's (`recent`).
[[nodiscard]] AiOfficeDetailBlocks detailTaskList(const AiOfficeDetailInput &in, bool recent);
[[nodiscard]] AiOfficeDetailBlock detailTasksChart(const AiOfficeDetailInput &in);
[[nodiscard]] AiOfficeDetailBlock detailBuildsChart(const AiOfficeDetailInput &in);
[[nodiscard]] AiOfficeDetailBlock detailRecepChart(const AiOfficeDetailInput &in);
/// The server room's build view; none without the layer or while builds are unavailable.
[[nodiscard]] std::optional<AiOfficeDetailBlocks> detailServerInfo(const AiOfficeDetailInput &in);

// --- Rooms ---
/// The tabs of a room: the presence room, the server room, the lobby, the hub, or any other.
[[nodiscard]] AiOfficeDetailTabs detailRoomTabs(const AiOfficeDetailInput &in,
                                                const office_world::ORoom &room);
/// The 24 event counts of today for a room key, from the world answer's `events`.
[[nodiscard]] std::vector<int> detailRoomEvHours(const kjson::Object &worldData,
                                                 const QString &roomKey);
/// The game section of a "game:" room.
[[nodiscard]] AiOfficeDetailBlocks detailGameNow(const AiOfficeDetailInput &in,
                                                 const kjson::Object *game);
/// The sales tab's content.
[[nodiscard]] AiOfficeDetailBlocks detailSales(const AiOfficeDetailInput &in,
                                               const QList<kjson::Object> &sales);

// --- Figures ---
/// The info list of a presence user, staff member, agent or build job (empty for the others).
[[nodiscard]] AiOfficeDetailBlocks detailActorInfo(const AiOfficeDetailInput &in,
                                                   const office_world::OActor &actor);
/// The tabs of a figure.
[[nodiscard]] AiOfficeDetailTabs detailActorTabs(const AiOfficeDetailInput &in,
                                                 const std::shared_ptr<office_world::OActor> &actor);
/// The 24 event counts of today (Japan date) of an agent.
[[nodiscard]] std::vector<int> detailAgentEvHours(const AiOfficeDetailInput &in, qint64 uid);

// --- The operator's controls ---
/// The actions a task in `state` offers before the system-wide "slots".
[[nodiscard]] QStringList ctlActions(const QString &state);
/// The controls of one task as shown: the title, whether the operator may act, the actions
/// (the last is "slots") with their labels, and the notes below them.
struct AiOfficeCtlSection {
    QString title;
    bool canAct = false;
    QStringList actions;
    QStringList labels;
    QStringList notes;
};
[[nodiscard]] AiOfficeCtlSection ctlSection(const office_world::OTr &tr, const kjson::Object &ctl,
                                            bool canPost, const kjson::Object &task);
/// The text of a refusal.
[[nodiscard]] QString ctlErr(const office_world::OTr &tr, const kjson::Object &answer);
/// A code as shown: six characters as two groups of three, any other as it came.
[[nodiscard]] QString ctlCodeShown(const QString &code);
/// The body of a request.
[[nodiscard]] kjson::Object ctlRequestBody(const QString &action, const QString &task,
                                           std::optional<int> arg);
/// Runs one action of the operator: the slot picker for "slots" without a count, the request,
/// then the log or the confirmation with its code, the confirm, and one snack bar with the
/// outcome. Stops silently when the view or `window` goes meanwhile.
QCoro::Task<void> ctlRun(QPointer<AiOfficeV2View> view, QPointer<QWidget> window, QString action,
                         QString task, std::optional<int> arg);

// --- Widgets ---
/// The widgets of `blocks` in a column under `parent`'s layout (`column`); a row that selects
/// closes the window holding it and selects its actor.
void detailRender(AiOfficeV2View &view, const AiOfficeDetailBlocks &blocks, QWidget *parent,
                  class QVBoxLayout *column);

} // namespace ai_office
