#pragma once

// What the detail window of the V3 office shows, as plain values: a build reads the view's
// world, simulation and live-operations layer once, at a fixed "now", and makes the header
// (label, name), the subject's information list and its tabs, each tab a list of blocks (text
// lines, sections, KPI tiles, hour charts, rows with an avatar and a tap, and controls made by
// a function). Nothing here draws or keeps state between builds; `AiOfficeModalBody` turns the
// blocks into widgets and makes again only the blocks that changed. UI thread (the view's
// objects).

#include "kits/tv_office/office_building.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AiOfficeV2View;
class QWidget;

namespace ai_office {

/// The detail window's tones.
namespace tone {
using tv_office_style::modal::kAccent;
using tv_office_style::modal::kDim;
using tv_office_style::modal::kHeading;
using tv_office_style::modal::kSaved;
using tv_office_style::modal::kServer;
using tv_office_style::modal::kTabLine;
using tv_office_style::modal::kTabOff;
using tv_office_style::modal::kTabOn;
using tv_office_style::modal::kText;
using tv_office_style::modal::kWarn;
} // namespace tone

/// One block of a tab.
struct AiOfficeBlock {
    enum class Kind { Line, Section, Kpis, Hours, Row, Widget };
    Kind kind = Kind::Line;
    /// Line: its text. Section: its title as given (shown in upper case). Row: its first line.
    QString text;
    /// Line: its colour (none: white, or the dim tone when `dim`). Row: the second line's.
    std::optional<QRgb> colour;
    /// Line: a secondary line (smaller, in the dim tone unless `colour` is set).
    bool dim = false;
    /// Section: the blocks under the title.
    QList<AiOfficeBlock> children;
    /// Kpis: (value, label) pairs; a pair with both empty is skipped.
    QList<std::pair<QString, QString>> kpis;
    /// Hours: the series (kept only with exactly 24 counts), the footnote, the text shown when
    /// there is nothing to plot, the table's title and the present hour (Japan time).
    QList<AiOfficeHoursRow> rows;
    QString note;
    QString empty;
    QString title;
    int hourNow = 0;
    /// Row: the second line (one line, cut), the badge shown in place of the avatar when not
    /// empty (accent, bold, 34 px wide), the avatar's actor (none: the plain disc), the
    /// avatar's side and what a tap does (none: the row does nothing).
    QString sub;
    QString badge;
    std::shared_ptr<office_world::OActor> actor;
    int side = 26;
    std::function<void()> tap;
    /// Widget: makes the control; the control is made again only when `key` changes.
    std::function<QWidget *(QWidget *parent)> make;
    QString key;

    /// Equal in everything shown (the functions are not compared; a row's actor by identity).
    [[nodiscard]] bool operator==(const AiOfficeBlock &other) const;
};
using AiOfficeBlocks = QList<AiOfficeBlock>;

/// A tab: its id ("summary", "now", "today", "sales", "details") and its content.
struct AiOfficeTab {
    QString id;
    AiOfficeBlocks blocks;
};
using AiOfficeTabs = QList<AiOfficeTab>;

/// One build of the detail window over the view as it is now.
class AiOfficeModalBuild {
public:
    /// `room` is a room key, looked up in the view's present world (none when it is gone);
    /// with an actor the room is not read. `nowS` is the present Unix time in seconds.
    AiOfficeModalBuild(const AiOfficeV2View &view, std::shared_ptr<office_world::OActor> actor,
                       const QString &room, qint64 nowS);

    const AiOfficeV2View &view;
    std::shared_ptr<office_world::OActor> actor;
    const office_world::ORoom *room = nullptr;
    office_world::OWorld *world = nullptr;
    office_world::OSim *sim = nullptr;
    office_world::OV3Layer *v3 = nullptr;
    /// The server's view level is "full" (names, titles and machine details may show).
    bool full = false;
    qint64 now = 0;

    /// The header's small label and name.
    QString label;
    QString name;
    /// The subject's information list (shown where its tab set says).
    AiOfficeBlocks info;
    /// The tabs, in order, each id at most once.
    AiOfficeTabs tabs;

    /// The server's text of `key` with `vars` filled in.
    [[nodiscard]] QString tr(const QString &key, const office_world::OTextValues &vars = {}) const;

    // --- Blocks ---
    [[nodiscard]] static AiOfficeBlock _line(const QString &text, std::optional<QRgb> c = {},
                                             bool dim = false);
    [[nodiscard]] static AiOfficeBlock _sec(const QString &title, AiOfficeBlocks children);
    [[nodiscard]] static AiOfficeBlock _kpis(const QList<std::pair<QString, QString>> &tiles);
    /// Today's hour chart: each raw value goes through `_h`; the caption is the footnote.
    [[nodiscard]] AiOfficeBlock
    _hours(const QList<std::pair<QString, const kjson::Value *>> &series,
           const QString &caption) const;
    /// The same from counts already made.
    [[nodiscard]] AiOfficeBlock _hours(const QList<AiOfficeHoursRow> &series,
                                       const QString &caption) const;
    /// The same with its texts given ("ov3_today_none" and "ov3_table"), at Unix time `now`.
    [[nodiscard]] static AiOfficeBlock hoursBlock(const QList<AiOfficeHoursRow> &series,
                                                  const QString &caption, const QString &empty,
                                                  const QString &title, qint64 now);

    // --- Formats ---
    /// A duration: "<m>min" below an hour, else "<h>h<mm>"; a negative one counts 0.
    [[nodiscard]] static QString _dur(qint64 seconds);
    /// A Unix time as Japan's "HH:MM"; "" below 1.
    [[nodiscard]] static QString _hm(double unixSeconds);
    /// An hour row: a list of exactly 24 entries as whole numbers (truncated; an empty entry
    /// or anything but a number counts 0); any other value gives an empty list.
    [[nodiscard]] static QList<int> _h(const kjson::Value *raw);
    /// The hour of a Unix time in Japan (UTC + 9 h).
    [[nodiscard]] static int japanHourOf(qint64 unixSeconds);

    // --- Rooms ---
    /// The visible actors of the simulation, in its order, whose foot tile (x / 16,
    /// (y − 4) / 16, rounded down) lies in `room`.
    [[nodiscard]] std::vector<std::shared_ptr<office_world::OActor>>
    _inRoom(const office_world::ORoom &room) const;
    /// A room's information list: its suffix (accent), its note (dim, only when the server has
    /// a text for it) and its occupants (a section titled with their number, the first 12 as
    /// "name · status").
    [[nodiscard]] AiOfficeBlocks roomInfo(const office_world::ORoom &room) const;
    /// What tapping a row of `who` does: the detail window closes and `who` is selected in
    /// the office (with the tap's stopwatch time), which may open its conversation.
    [[nodiscard]] std::function<void()>
    selectTap(const std::shared_ptr<office_world::OActor> &who) const;
    /// The builds part of the live operations is available (the server room then has its own
    /// information list).
    [[nodiscard]] bool buildsAvailable() const;

    /// The tabs of each subject (office_details.cpp). The information list is `info`.
    [[nodiscard]] AiOfficeTabs actorTabs(const office_world::OActor &subject) const;
    [[nodiscard]] AiOfficeTabs presenceRoomTabs(const office_world::ORoom &place) const;
    [[nodiscard]] AiOfficeTabs serverTabs(const office_world::ORoom &place) const;
    [[nodiscard]] AiOfficeTabs lobbyTabs(const office_world::ORoom &place) const;
    [[nodiscard]] AiOfficeTabs hubTabs(const office_world::ORoom &place) const;
    [[nodiscard]] AiOfficeTabs roomTabs(const office_world::ORoom &place) const;
    /// The information lists of an actor and of the server room with builds (office_details.cpp).
    [[nodiscard]] AiOfficeBlocks actorInfo(const office_world::OActor &subject) const;
    [[nodiscard]] AiOfficeBlocks serverInfo(const office_world::ORoom &place) const;

private:
    void header();
    void dispatch();
};

/// The content of tab `id` of `tabs`, or none.
[[nodiscard]] const AiOfficeTab *findTab(const AiOfficeTabs &tabs, const QString &id);

} // namespace ai_office
