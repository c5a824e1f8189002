#pragma once

// The V3 office's two windows: the detail window of the selection and the push-preference
// window of the bell. Both open through the window's `KOverlayHost` as a dialog from 720 px of
// window width and as a bottom sheet below it. The detail window refreshes its "summary" and
// "now" tabs every 2 s; the push window loads the user's settings once and saves them through
// the office host's posts. Every answer is dropped when its window closed meanwhile. UI thread.

#include "core/json.h"
#include "kits/tv_office/office_modal.h"
#include "kits/tv_office/tv_office_style.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AiOfficeV2View;
class KTimer;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QScrollArea;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace office_world {
struct OActor;
} // namespace office_world

namespace ai_office {

/// A label of the office's windows: plain text that wraps, in the kit's font at `px` and
/// `weight`, in `colour`.
[[nodiscard]] QLabel *officeLabel(const QString &text, QWidget *parent,
                                  QRgb colour = tv_office_style::windows::kLabel, qreal px = 14,
                                  int weight = 400);

/// The window width from which the windows are dialogs.
constexpr int kV3WindowBreakpoint = 720;

/// The × button of the office's windows and panel: closes the overlay that holds it.
[[nodiscard]] QToolButton *officeCloseButton(const QString &accessibleName, QWidget *parent);
/// The look of the office's windows on their dark surface: white texts and check boxes, the
/// tab and action buttons of the office.
[[nodiscard]] QString officeWindowStyle();

/// The avatar disc of an actor (none: the plain disc) at `side` pixels, painted from the
/// view's pictures.
class AiOfficeAvatarWidget final : public QWidget {
    Q_OBJECT
public:
    AiOfficeAvatarWidget(AiOfficeV2View &view, std::shared_ptr<office_world::OActor> actor,
                         int side, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<AiOfficeV2View> m_view;
    std::weak_ptr<office_world::OActor> m_actor;
    bool m_none;
};

/// The today chart of the detail window: the hours chart of the series with exactly 24
/// counts (named for screen readers by their totals), under it a folded row "<title> · 0–23h"
/// that opens a sideways-scrolling table of the counts (26 px per hour, 0 shown as an empty
/// cell), or the block's empty text when nothing was counted; the footnote under either.
class AiOfficeHoursView final : public QWidget {
    Q_OBJECT
public:
    explicit AiOfficeHoursView(const AiOfficeBlock &block, QWidget *parent = nullptr);
    /// The series shown (those of 24 counts), the chart (none when empty) and the table.
    [[nodiscard]] const QList<AiOfficeHoursRow> &rows() const { return m_rows; }
    [[nodiscard]] AiOfficeHoursChart *chart() const { return m_chart; }
    [[nodiscard]] QWidget *table() const { return m_table; }

private:
    QList<AiOfficeHoursRow> m_rows;
    AiOfficeHoursChart *m_chart = nullptr;
    QWidget *m_table = nullptr;
};

/// A tab of the detail window (screen readers hear it as a page tab, selected while open).
class AiOfficeTabButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

/// The body of the detail window: header (avatar or badge, label, name, the "real data" badge,
/// close), the tab bar and the open tab's blocks, in one scrolling column. It keeps its subject
/// (an actor, or a room by key) and builds anew from the view's present world, simulation and
/// layer every 2 s while "summary" or "now" is open; only the blocks that changed are made
/// again, so scroll and focus stay. Its `shown` callback runs once, after its first frame.
class AiOfficeModalBody final : public QWidget {
    Q_OBJECT
public:
    AiOfficeModalBody(AiOfficeV2View &view, std::shared_ptr<office_world::OActor> actor,
                      QString room, std::function<void()> shown, QWidget *parent = nullptr);
    ~AiOfficeModalBody() override;

    static constexpr std::chrono::milliseconds kRefresh{2000};

    [[nodiscard]] const QString &tab() const { return m_tab; }
    /// Opens tab `tab` (nothing for an id the subject has not).
    void setTab(const QString &tab);
    /// The tab ids of the last build, in order.
    [[nodiscard]] const QStringList &tabIds() const { return m_tabIds; }
    /// Builds made (the 2 s refresh counts) and blocks made into widgets so far.
    [[nodiscard]] int refreshes() const { return m_refreshes; }
    [[nodiscard]] int blocksMade() const { return m_blocksMade; }
    [[nodiscard]] const QString &title() const { return m_titleText; }
    [[nodiscard]] const QString &label() const { return m_labelText; }
    /// The blocks shown, and the widget of each.
    [[nodiscard]] const AiOfficeBlocks &shownBlocks() const { return m_shown; }
    [[nodiscard]] QWidget *blockWidget(int index) const;
    /// Builds now (what the timer does).
    void refresh();

    /// As high as its content at that width (the window's height follows it, up to its
    /// largest).
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showTabs(const AiOfficeTabs &tabs);
    void showBlocks(const AiOfficeBlocks &blocks, bool fresh);

    QPointer<AiOfficeV2View> m_view;
    std::shared_ptr<office_world::OActor> m_actor;
    QString m_room;
    std::function<void()> m_onShown;
    QString m_tab = QStringLiteral("summary");
    QString m_shownTab;
    QStringList m_tabIds;
    QString m_titleText;
    QString m_labelText;
    KTimer *m_timer;
    QLabel *m_label = nullptr;
    QLabel *m_name = nullptr;
    QScrollArea *m_tabBar = nullptr;
    QHBoxLayout *m_tabRow = nullptr;
    QList<QPushButton *> m_tabButtons;
    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_blocks = nullptr;
    AiOfficeBlocks m_shown;
    QList<QWidget *> m_blockWidgets;
    int m_refreshes = 0;
    int m_blocksMade = 0;
};

/// Makes the widget of one block (sections with their children).
[[nodiscard]] QWidget *makeOfficeBlock(AiOfficeV2View &view, const AiOfficeBlock &block,
                                       QWidget *parent);

/// The body of the push-preference window.
class AiOfficePushBody final : public QWidget {
    Q_OBJECT
public:
    explicit AiOfficePushBody(AiOfficeV2View &view, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<kjson::Object> &doc() const { return m_doc; }
    [[nodiscard]] const QString &message() const { return m_msg; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// Saves the settings as edited (nothing without a document with "prefs" or without the
    /// office host's posts).
    QCoro::Task<void> save();
    QCoro::Task<void> load();

private:
    void rebuild();
    void showBusy();
    [[nodiscard]] QString tr(const QString &key) const;
    kjson::Object *prefs();

    QPointer<AiOfficeV2View> m_view;
    std::optional<kjson::Object> m_doc;
    QString m_msg;
    bool m_busy = false;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_content;
    QPointer<QPushButton> m_save;
    QPointer<QLabel> m_msgLabel;
    QList<QPointer<QWidget>> m_dependent;
};

/// Opens the detail window of `actor` or `room` over the view's window.
void openV3Modal(AiOfficeV2View &view, std::shared_ptr<office_world::OActor> actor,
                 const QString &room, qint64 us);
/// Opens the push-preference window over the view's window.
void openV3PushSheet(AiOfficeV2View &view);
struct AiOfficeTalkAsk;
/// Opens the conversation of `ask` in a panel on the right of the view's window (430 px, the
/// whole width of a narrower window), in place of one open before.
void openV3Talk(AiOfficeV2View &view, const AiOfficeTalkAsk &ask);

} // namespace ai_office
