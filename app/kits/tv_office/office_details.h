#pragma once

// What the V3 office's detail window shows of each room and figure, as the window's plain
// blocks, made fresh from the view's live objects at every build and tested without pixels;
// the rows that need more than the window's own row (task faces, photos, players, tasks with
// their engine and requester); and the operator's two-step controls of the work queue (a
// request, then a confirm with the one-time code the server shows). UI thread.

#include "core/json.h"
#include "kits/tv_office/office_modal.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AiOfficeV2View;

namespace ai_office {

/// A plain line of the detail window, in `colour` (else the window's ink), and a dimmed one.
[[nodiscard]] AiOfficeBlock detailLine(const QString &text,
                                       std::optional<QRgb> colour = std::nullopt);
[[nodiscard]] AiOfficeBlock detailDim(const QString &text);
/// The four tabs of a subject, in order: summary, now, today, details.
[[nodiscard]] AiOfficeTabs detailFourTabs(AiOfficeBlocks summary, AiOfficeBlocks now,
                                          AiOfficeBlocks today, AiOfficeBlocks details);
/// An hour chart's counts as the chart's row value (a list of whole numbers).
[[nodiscard]] kjson::Value hourRow(const QList<int> &counts);

/// What the detail blocks are made from: the view's live objects (each may be missing), its
/// texts, the present instant, and the window's shared parts (room information list,
/// occupants, status lines, room names, selecting a figure).
struct AiOfficeDetailInput {
    const office_world::OWorld *world = nullptr;
    const office_world::OSim *sim = nullptr;
    const office_world::OV3Layer *layer = nullptr;
    office_world::OTr tr;
    /// Unix seconds.
    qint64 now = 0;
    /// The world answer (its `events`).
    kjson::Object worldData;
    /// The boot's `ctl` answer and whether the source can post (the controls).
    kjson::Object ctl;
    bool canPost = false;
    std::function<QString(const office_world::OActor &)> statusOf;
    std::function<QString(const office_world::ORoom &)> roomName;
    std::function<AiOfficeBlocks(const office_world::ORoom &)> roomInfo;
    std::function<std::vector<std::shared_ptr<office_world::OActor>>(const office_world::ORoom &)>
        inRoom;
    /// What tapping a row of a figure does (the window closes and the figure is selected);
    /// asked while the blocks are made.
    std::function<std::function<void()>(const std::shared_ptr<office_world::OActor> &)> tapFor;
    /// The view the widgets of rich rows and controls are made for (none: plain placeholders).
    QPointer<AiOfficeV2View> view;
    /// The window's build these blocks are made for (its hour charts), or none.
    const AiOfficeModalBuild *build = nullptr;

    /// The server shows everything (names, titles, machines, rosters).
    [[nodiscard]] bool full() const { return layer && layer->full(); }
    [[nodiscard]] QString text(const QString &key,
                               const office_world::OTextValues &values = {}) const;
    /// The layer's payload part (empty without the layer).
    [[nodiscard]] kjson::Object part(const char *name) const;
    /// Today's hour chart of `series` (raw rows).
    [[nodiscard]] AiOfficeBlock hours(const QList<std::pair<QString, kjson::Value>> &series,
                                      const QString &caption) const;
    /// Today's hour chart of decoded rows.
    [[nodiscard]] AiOfficeBlock hourRows(const QList<AiOfficeHoursRow> &rows,
                                         const QString &caption) const;
};

/// The input of a build of the detail window.
[[nodiscard]] AiOfficeDetailInput detailInputOf(const AiOfficeModalBuild &build);

/// A row the window's own row cannot show: a task's face or the palette circle, a photo or a
/// person outline, a green dot; a title, an accent line and secondary lines.
struct AiOfficeDetailRow {
    enum class Pic { Task, Dot, Photo, Outline };
    Pic pic = Pic::Task;
    std::weak_ptr<office_world::OActor> actor;
    QString key;
    QString photo;
    int size = 26;
    QString title;
    QString subtitle;
    QStringList lines;
    /// A tap closes the window and selects `actor`.
    bool selects = false;
};
/// The row as a block of its own (its texts in its `key`, so it is made again when they
/// change).
[[nodiscard]] AiOfficeBlock detailRowBlock(const AiOfficeDetailInput &in, AiOfficeDetailRow row);
/// The texts a rich row's block shows (for checks).
[[nodiscard]] QStringList detailRowTexts(const AiOfficeBlock &block);
/// The widget of a rich row.
[[nodiscard]] QWidget *makeDetailRow(AiOfficeV2View &view, const AiOfficeDetailRow &row,
                                     std::function<void()> tap, QWidget *parent);

// --- Shared parts ---
/// The reception's visitors.
[[nodiscard]] AiOfficeBlocks detailRecepList(const AiOfficeDetailInput &in);
/// The current tasks, or today's (`recent`).
[[nodiscard]] AiOfficeBlocks detailTaskList(const AiOfficeDetailInput &in, bool recent);
[[nodiscard]] AiOfficeBlock detailTasksChart(const AiOfficeDetailInput &in);
[[nodiscard]] AiOfficeBlock detailBuildsChart(const AiOfficeDetailInput &in);
[[nodiscard]] AiOfficeBlock detailRecepChart(const AiOfficeDetailInput &in);
/// The server room's build view; none without the layer or while builds are unavailable.
[[nodiscard]] std::optional<AiOfficeBlocks> detailServerInfo(const AiOfficeDetailInput &in);

// --- Rooms ---
[[nodiscard]] AiOfficeTabs detailServerTabs(const AiOfficeDetailInput &in,
                                            const office_world::ORoom &room);
[[nodiscard]] AiOfficeTabs detailLobbyTabs(const AiOfficeDetailInput &in);
[[nodiscard]] AiOfficeTabs detailHubTabs(const AiOfficeDetailInput &in,
                                         const office_world::ORoom &room);
/// Product, client-lobby, project, game and any other rooms.
[[nodiscard]] AiOfficeTabs detailProductTabs(const AiOfficeDetailInput &in,
                                             const office_world::ORoom &room);
[[nodiscard]] AiOfficeTabs detailPresenceTabs(const AiOfficeDetailInput &in,
                                              const office_world::ORoom &room);
/// The game section of a "game:" room.
[[nodiscard]] AiOfficeBlocks detailGameNow(const AiOfficeDetailInput &in,
                                           const office_world::OV3GameNow *game);
/// The sales tab's content.
[[nodiscard]] AiOfficeBlocks detailSales(const AiOfficeDetailInput &in,
                                         const QList<office_world::OV3Sale> &sales);

// --- Figures ---
/// The info list of a presence user, staff member, agent or build job (empty for the others).
[[nodiscard]] AiOfficeBlocks detailActorInfo(const AiOfficeDetailInput &in,
                                             const office_world::OActor &actor);
/// The tabs of a figure.
[[nodiscard]] AiOfficeTabs detailActorTabs(const AiOfficeDetailInput &in,
                                           const std::shared_ptr<office_world::OActor> &actor);
/// The 24 event counts of today (Japan date) of an agent.
[[nodiscard]] QList<int> detailAgentEvHours(const AiOfficeDetailInput &in, qint64 uid);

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
/// The controls as a block of the task's details.
[[nodiscard]] AiOfficeBlock ctlBlock(const AiOfficeDetailInput &in, const kjson::Object &task);
/// The widget of the controls.
[[nodiscard]] QWidget *makeCtlSection(AiOfficeV2View &view, const AiOfficeCtlSection &section,
                                      const QString &task, QWidget *parent);
/// The text of a refusal.
[[nodiscard]] QString ctlErr(const office_world::OTr &tr, const office_world::OCtlAnswer &answer);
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

} // namespace ai_office
