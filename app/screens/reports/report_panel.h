#pragma once

#include "core/json.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/report_panel_page.h"
#include "screens/reports/reports_palette.h"
#include "ui/runtime/load_cycle.h"
#include "ui/theme/brightness.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class KNavigator;
class KTimer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ReportCardActions;
class ReportPanelRowsView;
class ReportPanelTabTile;

/// The quick view of the signed-in user's own reports, over whatever screen is showing: a side
/// panel from 720 px, else a bottom sheet. It shows the composer first to a user allowed to
/// report, or one report with its conversation and chat group, or the list of reports.
///
/// Opens the panel over `context`'s window (null: the root navigator's): on the list (`list`),
/// or on report `reportId` (0: none). Completes when the panel has closed, at once when there
/// is no context or it is not shown. UI thread.
QCoro::Task<void> showReportPanel(QWidget *context, bool list = false, qint64 reportId = 0);

/// How the panel sits in a window of `windowWidth`: a sheet below 720 px, else a side panel
/// 480 wide from 900 px and 0.62 of the window below (rounded to whole pixels).
struct ReportPanelLayout {
    bool sheet = false;
    int width = 0;
};
[[nodiscard]] ReportPanelLayout reportPanelLayout(int windowWidth);

/// A message text as the panel shows it: assistant question blocks ("```ve-ask … ```", any
/// case, across lines) and tags in angle brackets removed, then trimmed.
[[nodiscard]] QString reportPanelClean(const QString &text);
/// The initials of a name: the first letters of its first and last words in upper case, "?"
/// for a blank name.
[[nodiscard]] QString reportPanelInitials(const QString &name);

/// The panel's colours, chosen by the desktop's brightness.
struct ReportPanelPalette {
    bool dark = false;
    [[nodiscard]] QColor surface() const { return dark ? KRole::kText : QColor(Qt::white); }
    [[nodiscard]] QColor text() const { return dark ? KRole::kSurfaceMuted : KTone::kGithubInk; }
    [[nodiscard]] QColor muted() const { return dark ? KRole::kTextFaint : KRole::kTextMuted; }
    [[nodiscard]] QColor line() const { return dark ? KRole::kTextBody : KRole::kBorder; }
    [[nodiscard]] KBrightness brightness() const
    {
        return dark ? KBrightness::dark : KBrightness::light;
    }
};

/// The panel's first page and the owner of all its data: the list (tabs, search, rows), one
/// open report (conversation, details, chat group, reply, confirmation), the reopen pane and
/// the toast. The list face lives as long as the list shows and follows the state in place,
/// so that the search field keeps its focus and the rows their scroll position. Loads take a
/// generation each and apply only the newest answer; every continuation checks that the home still
/// exists. Owned by the panel's navigator; UI thread.
class ReportPanelHome final : public QWidget {
    Q_OBJECT
public:
    ReportPanelHome(bool sheet, qint64 reportId, bool list, std::function<void()> onClose,
                    QWidget *parent = nullptr);
    ~ReportPanelHome() override;

    /// One step back inside the panel: leaves an open report for the list; false on the list.
    bool handleBack();
    /// Loads the first page of the list, or the next one.
    QCoro::Task<void> loadList(bool append = false);
    /// Shows report `id` and loads it from scratch.
    QCoro::Task<void> openDetail(qint64 id);
    /// Loads the open report again under `ticket` (a side ticket of the lane "detail"); without
    /// one it takes a new one.
    QCoro::Task<void> loadDetail(std::optional<KLoadTicket> ticket = std::nullopt);
    /// Shows the composer on the panel's navigator (at once and fading out when `asHome`);
    /// reloads the list when it returns.
    QCoro::Task<void> newReport(bool asHome = false);
    /// Keeps the conversation at its end over the next `frames` + 1 frames.
    void scrollConvToEnd(int frames = 6);
    /// Leaves the open report and reloads the list.
    void backToList();
    /// Shows the toast: red when `bad`; with a button when `action` is given.
    void say(const QString &text, bool bad = false, std::function<void()> action = {},
             const QString &actionLabel = {}, int durationMs = 3000);
    void hideToast();
    /// Opens the report's chat group in the chat program (creating it first when needed).
    QCoro::Task<void> openVelchat();
    /// Sends the reply field's text as a comment.
    QCoro::Task<void> sendReply();
    /// Opens the full report page on the panel's navigator; reloads the report afterwards.
    QCoro::Task<void> fullPage();
    /// Switches the open report between "conv" and "info".
    void setDetailTab(const QString &tab);

    /// The list's tab: another tab empties the rows and loads its first page; the current one
    /// does nothing.
    void selectTab(const QString &key);
    /// The search text changed: the list loads 350 ms after the last change.
    void searchChanged(const QString &text);
    /// Loads the list for the search text now (Enter).
    void submitSearch();
    /// Empties the search text and loads the list now.
    void clearSearch();
    /// Opens row `index` of the list (the reply field takes the focus once a finished report
    /// has loaded).
    void openRow(int index);

    /// Confirms report `id` (0: the open report) as solved; offers the undo in the toast.
    QCoro::Task<void> confirm(qint64 id = 0);
    /// Takes the confirmation of report `id` back.
    QCoro::Task<void> undoConfirm(qint64 id);
    /// Shows an action's outcome at once in the rows, the "pending" count and the open report.
    void applyConfirmLocally(qint64 id, const ReportActionResult &result, bool confirmed);
    /// Reloads the open report when it is `id`, and the list.
    void refreshAfterAction(qint64 id);
    /// Reopens the open report with `reason`; true when the server reopened it.
    QCoro::Task<bool> reopenWith(QString reason);
    /// Sends the reopen pane's reason.
    QCoro::Task<void> sendReopen();
    /// Shows or leaves the reopen pane.
    void setReopening(bool on);

    [[nodiscard]] const QString &tab() const { return m_tab; }
    void setTab(const QString &tab) { m_tab = tab; }
    [[nodiscard]] qint64 me() const { return m_me; }
    [[nodiscard]] qint64 detailId() const { return m_detailId; }
    [[nodiscard]] const QString &detailTab() const { return m_detailTab; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool mine() const;
    [[nodiscard]] const QList<ReportPanelRow> &items() const { return m_items; }
    [[nodiscard]] const QHash<QString, qint64> &counts() const { return m_counts; }
    [[nodiscard]] const QString &search() const { return m_search; }
    [[nodiscard]] bool reopening() const { return m_reopening; }
    [[nodiscard]] const QString &reopenError() const { return m_reopenError; }
    [[nodiscard]] bool undoUnavailable() const { return m_undoUnavailable; }
    [[nodiscard]] QString toastActionLabel() const
    {
        return m_toastAction ? m_toastActionLabel : QString();
    }
    /// How long the current toast stays.
    [[nodiscard]] std::chrono::milliseconds toastDuration() const;
    [[nodiscard]] ReportPanelRowsView *rowsView() const;
    [[nodiscard]] QLineEdit *searchField() const { return m_searchField; }
    [[nodiscard]] const std::optional<ReportPanelGroup> &group() const { return m_group; }
    [[nodiscard]] QString toastText() const { return m_toastText; }
    [[nodiscard]] bool toastBad() const { return m_toastBad; }
    [[nodiscard]] QScrollArea *conversationScroll() const { return m_convScroll; }
    [[nodiscard]] QPlainTextEdit *replyField() const { return m_replyField; }
    [[nodiscard]] ReportPanelPalette palette() const;
    [[nodiscard]] static QString t(const QString &key);

Q_SIGNALS:
    /// The face was built again (tests wait for it).
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void scrollStep(int run, int left);
    void placeToast();
    QWidget *header(QWidget *title, const QList<QWidget *> &actions, QWidget *leading);
    QWidget *statusPill(const QString &label, const QString &colour, const QString &status);
    QWidget *stateBox(const QString &icon, const QString &text, QWidget *action);
    [[nodiscard]] KNavigator *pages() const;

    // The list face (report_panel_list.cpp).
    QWidget *listView();
    void syncListFace();
    void syncListBody();
    [[nodiscard]] QWidget *listBodyState();

    // The confirmation and the reopen pane (report_panel_confirm.cpp).
    QWidget *confirmBox();
    QWidget *pellixReopen();
    /// Sets the busy flag and enables or disables the controls that start an action.
    void setBusy(bool on);
    /// Runs a report action with the panel busy meanwhile; none when the panel went meanwhile.
    QCoro::Task<std::optional<ReportActionResult>> busyAct(qint64 id, QString action,
                                                           kjson::Object extra = {});
    void showReopenError();

    // One open report (report_panel_conversation.cpp).
    QWidget *detailView();
    /// The header of the open report; back leaves for the list unless `onBack` is given.
    QWidget *detailHeader(std::function<void()> onBack = {});
    QWidget *conversation();
    /// Puts the next older messages above those shown (long conversations are built from
    /// their end, a slice per frame).
    void prependMessages(int build);
    QWidget *bubble(const ReportPanelMessage &message, bool latestCard);
    QWidget *nameLine(const ReportPanelMessage &message, int kind, qint64 id);
    QWidget *attachmentRow(const ReportAttachment &attachment, const QColor &colour);
    QWidget *avatar(const QString &name, const QString &photo, int size);
    QWidget *pellixAvatar(int radius);
    /// The controls under the latest reply card of a report that awaits me: the quick reopen.
    QWidget *cardActions();
    QWidget *groupStrip();
    QWidget *composer(const ReportPanelReport &report);
    QWidget *info(const ReportPanelReport &report);
    /// The open report; empty while none is loaded.
    [[nodiscard]] const ReportPanelReport &report() const;
    void updateSend();

    bool m_sheet;
    qint64 m_reportId;
    bool m_list;
    std::function<void()> m_onClose;

    QString m_tab = QStringLiteral("open");
    QString m_search;
    QList<ReportPanelRow> m_items;
    QHash<QString, qint64> m_counts;
    int m_page = 1;
    bool m_hasMore = false;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_listError = false;
    bool m_blank = true;
    qint64 m_me = 0;
    /// Side lanes "list" and "detail": only the newest request of each shows.
    KLoadCycle *m_cycle = nullptr;
    qint64 m_detailId = 0;
    std::optional<ReportPanelPage> m_detail;
    std::optional<ReportPanelGroup> m_group;
    bool m_detailLoading = false;
    bool m_detailError = false;
    QString m_detailTab = QStringLiteral("conv");
    bool m_busy = false;
    QString m_reply;
    bool m_focusReplyAfterLoad = false;
    int m_scrollRun = 0;
    int m_convBuild = 0;
    QList<ReportPanelMessage> m_convMessages;
    qsizetype m_convBuilt = 0; // messages from this index on are shown
    qsizetype m_convLatestCard = -1;
    int m_convFirstIndex = 0;  // layout index of the oldest shown message
    int m_convSlice = 1;       // messages in the next slice
    qint64 m_convShownFor = 0; // the report whose conversation was built last
    QPointer<QWidget> m_convList;
    int m_lastViewport = -1;

    bool m_reopening = false;
    QString m_reopenError;
    QString m_reopenText;
    bool m_undoUnavailable = false;
    bool m_reopenFocus = false;
    QString m_cardNote;
    QPointer<QPlainTextEdit> m_reopenField;
    QPointer<QPushButton> m_reopenSend;
    QPointer<QWidget> m_reopenSpinner;
    QPointer<QLabel> m_reopenErrorLabel;
    QPointer<QPushButton> m_confirmYes;
    QPointer<QPushButton> m_confirmNo;
    QPointer<ReportCardActions> m_cardActions;
    KTimer *m_searchDebounce = nullptr;

    // The list face while it shows.
    QPointer<QWidget> m_listFace;
    bool m_listDark = false;
    QString m_listTab;
    QPointer<QPushButton> m_newButton;
    std::array<QPointer<ReportPanelTabTile>, 4> m_tiles;
    QPointer<QLineEdit> m_searchField;
    QPointer<QToolButton> m_searchClear;
    QPointer<QWidget> m_listBodyHost;
    QPointer<QWidget> m_listState;
    int m_listStateKind = -1;
    QPointer<ReportPanelRowsView> m_rowsView;
    int m_listScroll = 0;

    QString m_toastText;
    bool m_toastBad = false;
    QString m_toastActionLabel;
    std::function<void()> m_toastAction;
    KTimer *m_toastTimer = nullptr;

    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_face;
    QPointer<QWidget> m_toast;
    QPointer<QScrollArea> m_convScroll;
    QPointer<QPlainTextEdit> m_replyField;
    QPointer<QPushButton> m_send;
};

/// The panel's frame: the surface in the desktop's brightness ("report-panel-dark" /
/// "report-panel-light"), a grab bar in the sheet, and the panel's own navigator whose first
/// page is the home. Back pops a page of that navigator, then asks the home, then closes the
/// panel. Owned by its overlay; UI thread.
class KReportPanel final : public QWidget {
    Q_OBJECT
public:
    KReportPanel(bool sheet, qint64 reportId, bool list, QWidget *parent = nullptr);

    [[nodiscard]] ReportPanelHome *home() const { return m_home; }
    [[nodiscard]] KNavigator *navigator() const { return m_navigator; }
    [[nodiscard]] bool sheet() const { return m_sheet; }
    /// Closes the whole panel.
    void close();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyBrightness();

    bool m_sheet;
    KNavigator *m_navigator = nullptr;
    QPointer<ReportPanelHome> m_home;
};
