#pragma once

#include "core/json.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/model/dx_v2_page.h"
#include "ui/kit/tappable.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DxV2Screen;
class QScrollArea;

// The detail drawer of the operations dashboard: how an item becomes tappable (`DxTap`), how a
// detail is named ("task:<name>", "node:<key>", "acc:<idx>" …), the drawer's frame that renders
// its detail again at every revision of the screen (each snapshot, each arriving log), the task
// logs the screen fetches, the building blocks of every detail view and the task's own view.
//
// Detail views of a kind join in `dxDetail` (dx_v2_drawer.cpp): one case per kind, each a
// function (screen, key, drawer) → view built from the screen's current state.

namespace area::automation_board {

/// A detail's identifier: the kind before the first colon, the key (which may hold colons)
/// after it. Value.
struct DxDetailId {
    QString kind;
    QString key;
    [[nodiscard]] static DxDetailId parse(const QString &id);
};

/// The task logs fetched while the screen lives, by task name: never cleared. An entry is
/// loading (null) from the fetch's start to its end, then the entries received (empty after a
/// failure). The record of the last answer that carried one is kept apart and outlives later
/// failures. Owned by the screen; UI thread.
class DxTaskLogs final {
public:
    /// The entries of `name`: none while loading or never fetched.
    [[nodiscard]] std::optional<QList<kjson::Object>> log(const QString &name) const;
    [[nodiscard]] bool loading(const QString &name) const;
    /// The record of `name` fetched last, or none.
    [[nodiscard]] std::optional<kjson::Object> record(const QString &name) const;

    void begin(const QString &name);
    void finish(const QString &name, QList<kjson::Object> log, std::optional<kjson::Object> task);
    void fail(const QString &name);

private:
    QHash<QString, std::optional<QList<kjson::Object>>> m_logs;
    QHash<QString, kjson::Object> m_records;
};

/// A tap target of the dashboard ("dx2_open_<id>"): focusable, announced as a button named by
/// the item's title, with a hover and a focus highlight of the given radius; a click, Enter or
/// Space opens the detail `id` in the drawer. Either it wraps a child view (`dxTap`), or it
/// lies over an item that a list paints itself. UI thread.
class DxTap final : public KTappable {
    Q_OBJECT
public:
    DxTap(DxV2Screen &screen, const QString &id, const QString &title, double radius = 10,
          QWidget *parent = nullptr);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] double radius() const { return m_radius; }
    /// Opens `id` from now on, named by `title` (a list's item that moved to another task).
    void retarget(const QString &id, const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    double m_radius;
};

/// `child` made tappable (`_tap`): the whole of it opens the detail `id`.
[[nodiscard]] DxTap *dxTap(DxV2Screen &screen, const QString &id, QWidget *child,
                           const QString &title, double radius = 10);

/// The drawer's frame (`_drawerShell`) around the detail `kind`/`key`: the detail scrolls
/// inside it, a close button ("dx2_drawer_close") stands over its top right corner, and it
/// renders the detail anew at every revision of the screen, keeping its scroll position. It
/// closes when the screen goes. UI thread.
class DxDrawer final : public QWidget {
    Q_OBJECT
public:
    DxDrawer(DxV2Screen &screen, QString kind, QString key, QWidget *parent = nullptr);

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &key() const { return m_key; }
    /// The detail view now shown.
    [[nodiscard]] QWidget *detail() const { return m_detail; }
    /// Builds the detail again from the screen's state.
    void render();

    /// The side panel's width, and the window width from which the drawer is one.
    static constexpr int kSideWidth = 520;
    static constexpr int kSideFrom = 740;
    static constexpr double kSheetHeight = 0.88;
    static constexpr int kSheetRadius = 16;
    static constexpr double kScrim = 0.4;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<DxV2Screen> m_screen;
    QString m_kind;
    QString m_key;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_close = nullptr;
    QPointer<QWidget> m_detail;
};

/// The view of one detail for the screen's current state; `drawer` is the drawer showing it
/// (a view may close it). An unknown kind, or an item not in the data, gives the em dash.
[[nodiscard]] QWidget *dxDetail(DxV2Screen &screen, const QString &kind, const QString &key,
                                QWidget *drawer);

/// A detail's title line (`_dTitle`): 17 bold in `color`, then `small` in 13 muted; 48 free at
/// the right for the close button.
[[nodiscard]] QWidget *dxDTitle(const QStringList &families, const QString &text,
                                QRgb color = dx_palette::kText, const QString &small = {});
/// A detail's muted sub-line (`_dSub`).
[[nodiscard]] QWidget *dxDSub(const QStringList &families, const QString &text);

/// One line of a detail's key-value list: a text value (selectable) or a view.
struct DxDlRow {
    QString label;
    QString text;
    QWidget *view = nullptr;
};
/// The key-value list of a detail (`_dl`): labels in a column 130 wide, 12 from the values;
/// rows without a value are left out (their views deleted).
[[nodiscard]] QWidget *dxDl(const QStringList &families, const QList<DxDlRow> &rows);

/// The display name of a machine: the `name` of the snapshot's machine with that `id`, else
/// the id.
[[nodiscard]] QString dxMachineName(const QList<DxMachineRecord> &machines, const QString &id);

/// The record of the task `name` the drawer shows: the snapshot's (`tasks`, else `recent`)
/// over the fields of the last fetched record, so that it follows each snapshot and keeps
/// what only the fetch told; the fetched record alone once the task left the snapshot; none
/// when neither knows it. An empty `state` becomes "done" for the outcome "done", else
/// "failed". The merged fields are read into the record once, as the drawer builds the view.
[[nodiscard]] std::optional<DxTaskRecord> dxTaskRecord(const kjson::Object &snapshot,
                                                       const DxTaskLogs &logs, const QString &name);
/// The task detail (kind "task"): title, chips, fields and the log.
[[nodiscard]] QWidget *dxTaskDetail(DxV2Screen &screen, const QString &name);

} // namespace area::automation_board
