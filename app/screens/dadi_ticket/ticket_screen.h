#pragma once

#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/ticket_page.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DadiApi;
class KAreaRegistry;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

/// One work order ("ticket") as the worker at a station sees it: the order's header card, a
/// strip of tabs (released steps, business case, parts, files, materials, history, time) and
/// the selected tab's content. Everything comes from one answer of the station endpoint
/// (`GET station.php?id=…[&step=…]`), read into `DadiTicketPage`, loaded at opening, after every
/// action and after every cut-labels dialog; nothing is cached and nothing polls.
///
/// From a step card the worker starts, joins, resumes, pauses (with a reason), reports a
/// problem (reason, lost time) or completes a step; each action is confirmed by a badge scan
/// whose text goes to the server unchanged (never logged), posted, then reloaded. A start of a
/// step with cut labels runs inside the cut-labels dialog. The bar's button opens another
/// order by its scanned or typed code in this page's place.
///
/// Loads go through `KScreen`'s load sequence: only the newest applies. An action that arrives
/// as `action` (with `stepKey`) runs once after the first successful load. While a step action
/// posts the screen is busy: a layer covers the body and the action buttons are disabled.
/// Owned by its navigator page; UI thread; every continuation returns when the screen is gone.
class DadiTicketScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/station.php";
    static constexpr char kCutPath[] = "/api/mobile/v1/cut_labels.php";
    /// From this width of the screen on, the step cards stand in pairs.
    static constexpr int kWideWidth = 900;

    /// `step`: the station step(s) the order was opened from ("" for none), sent with every
    /// load; `action`: "start", "pause", "problem" or "complete" to run once on the step
    /// `stepKey` (else the first station step) after the first load, "" for none;
    /// `focusMaterialId` of 1 or more opens the parts tab on that material.
    DadiTicketScreen(DadiApi &api, DadiS texts, qint64 ticketId, QString step = {},
                     QString action = {}, QString stepKey = {}, qint64 focusMaterialId = 0,
                     QWidget *parent = nullptr);
    ~DadiTicketScreen() override;

    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    /// A navigation button's label: the pattern with its first "%s" replaced by `ref`, else
    /// "OS " and `ref`.
    [[nodiscard]] static QString navLabel(const QString &pattern, const QString &ref);
    [[nodiscard]] const QString &step() const { return m_step; }
    [[nodiscard]] qint64 focusMaterialId() const { return m_focusMaterialId; }
    [[nodiscard]] const DadiS &texts() const { return m_texts; }
    /// The page of the last answer whose `ok` was true.
    [[nodiscard]] const std::optional<DadiTicketPage> &page() const { return m_page; }
    /// The error shown ("" for the generic load error), none while none is shown.
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] bool wide() const { return width() >= kWideWidth; }
    [[nodiscard]] const DadiTicketLabels &labels() const { return m_labels; }
    [[nodiscard]] QPushButton *scanButton() const { return m_scan; }

    /// Selects a tab by key; nothing is loaded.
    void selectTab(const QString &key);
    /// The materials tab's filter key ("all" at first); reloads keep it.
    [[nodiscard]] const QString &materialFilter() const { return m_materialFilter; }
    void selectMaterialFilter(const QString &key);
    /// Runs an action on a step record: questions, badge scan, post (or the cut-labels dialog),
    /// reload.
    void act(const DadiTicketStep &step, const QString &action);
    /// Asks for another order's code and opens it in this page's place.
    void scanOther();
    /// Opens another order in this page's place (back returns to this page's opener).
    void openOther(qint64 ticketId, qint64 focusMaterialId = 0);

    /// The business-case tab's label: the page's `caseTab`, else the cases module's name in
    /// `lang`.
    [[nodiscard]] static QString caseTabLabel(const DadiTicketPage &page, const QString &lang);
    /// The word for an action in the badge scan's title: Complete, Pause, Problem, else by the
    /// step's status Resume, Join or Start.
    [[nodiscard]] static QString actionLabel(const DadiS &texts, const QString &action,
                                             const DadiTicketStep &step);
    /// The text of a post's snack bar, and whether it is a success.
    [[nodiscard]] static std::pair<QString, bool>
    postOutcome(const kjson::Object &reply, const DadiTicketStep &step, const DadiS &texts);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> loadAnswer(KLoadTicket ticket);
    /// A load awaited by the caller (after an action or a dialog).
    QCoro::Task<void> loadNow();
    QCoro::Task<void> runAct(DadiTicketStep step, QString action);
    /// Posts a step action; the answer's `action` object on success, none otherwise.
    QCoro::Task<std::optional<kjson::Object>> post(DadiTicketStep step, QString action,
                                                   QString notes, QString payload, bool cutAfter);
    QCoro::Task<void> runScanOther();
    /// True when the step has cut labels (and their number); false on any failure.
    QCoro::Task<std::optional<int>> cutCheck(DadiTicketStep step);
    QCoro::Task<void> startWithCutLabels(DadiTicketStep step, QString action, QString notes,
                                         QString payload, int labels);
    QCoro::Task<void> cutDialog(qint64 printId, int labels, QString stepLabel, QString printedText);
    QCoro::Task<void> cutLabelsAfterStart(DadiTicketCut cut, DadiTicketStep step);
    QCoro::Task<void> cutFromStep(DadiTicketCut cut, DadiTicketStep step);
    /// The start a cut-labels dialog runs: the post without a second dialog; the print id of
    /// the labels it created (0 when none), or none when it failed or the screen is gone.
    static QCoro::Task<std::optional<qint64>> startFromDialog(QPointer<DadiTicketScreen> self,
                                                              DadiTicketStep step, QString action,
                                                              QString notes, QString payload);
    [[nodiscard]] DadiCutLabelsSetup cutSetup(QString stepLabel, int labels, qint64 printId) const;
    /// Shows the cut labels dialog of `setup`, then loads the ticket again.
    QCoro::Task<void> showCutLabels(DadiCutLabelsSetup setup);
    [[nodiscard]] QString cutHeading() const;
    void runAutoAction();

    void render();
    void setBusy(bool busy);
    void placeBusyLayer();
    [[nodiscard]] QWidget *buildTabs(QWidget *parent);
    [[nodiscard]] QWidget *navButton(const DadiTicketNavTarget &target, const QString &pattern,
                                     bool previous, QWidget *parent);
    [[nodiscard]] QWidget *summaryLines(const DadiTicketSummary &summary, QWidget *parent);
    [[nodiscard]] QWidget *factsStrip(const DadiTicketSummary &summary, QWidget *parent);
    [[nodiscard]] QWidget *infoGrid(const QString &hint, const DadiTicketHealth *health, bool wide,
                                    QWidget *parent);
    [[nodiscard]] QWidget *hero(const DadiTicketHeader &ticket, bool wide, QWidget *parent);
    void addTabBody(QVBoxLayout *column, bool wide, QWidget *parent);
    void addSteps(QVBoxLayout *column, bool wide, QWidget *parent);
    /// The business-case tab: the case view, the business-time table, then the case's own
    /// sections.
    void addGyoumuTab(QVBoxLayout *column, bool wide, QWidget *parent);
    [[nodiscard]] QWidget *stationProcessFiles(const QList<DadiTicketStep> &steps, QWidget *parent);
    /// The business case's materials and drawings at the end of its tab.
    void addCaseDocuments(QVBoxLayout *column, bool wide, QWidget *parent);
    /// Opens a file card's file over this order's files.
    [[nodiscard]] std::function<void(const DadiTicketFile &)> fileOpener();

    DadiApi &m_api;
    DadiS m_texts;
    qint64 m_ticketId;
    QString m_step;
    QString m_action;
    QString m_stepKey;
    qint64 m_focusMaterialId;

    std::optional<DadiTicketPage> m_page;
    DadiTicketLabels m_labels;
    bool m_autoDone = false;
    std::optional<QString> m_error;
    bool m_busy = false;
    QString m_tab;
    QString m_materialFilter = QStringLiteral("all");
    bool m_renderedWide = false;

    QLabel *m_title = nullptr;
    QPushButton *m_scan = nullptr;
    KScreenFrame m_frame;
    QWidget *m_bodyHost = nullptr;
    QPointer<QWidget> m_body;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_busyLayer = nullptr;
    QList<QPointer<DadiStepCard>> m_cards;
};

/// Registers "DadiTicketScreen" {ticketId, step, action, stepKey, focusMaterialId, open, lang}
/// with the floor's screens (null values read as empty or 0; `open`: the tab to start on).
void registerDadiTicketScreen(KAreaRegistry &registry);
