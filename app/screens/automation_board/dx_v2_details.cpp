/*
 * Builds the widget for each kind of detail: flow node, account, engine, model, machine and
 * report. A builder takes the screen and a key, looks its record up in the current snapshot, and
 * stacks title, subtitle, value rows and further parts in a DtView whose bare widget goes to the
 * caller. A key that matches nothing gives a dash, except for a report, which falls back to a
 * nearly empty record so that it can still be opened. Records are read through references and
 * pointers into the snapshot, so that reading ends before the builder returns. The one step that
 * runs later, the report button's click, captures values instead.
 */
#include "screens/automation_board/dx_v2_details.h"

#include "nav/nav.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_engines.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace area::automation_board {

namespace {

using namespace dx_palette;

// A minimum: a larger font makes the button taller, see sizeHint().
constexpr int kDtButtonHeight = 38;
constexpr int kDtSparkHeight = 60;

/// A caption from a text that takes a placeholder: the placeholder empty, then `strip` (a
/// trailing mark and the blanks after it) removed, trimmed.
QString dtCaption(const DxText &t, const char *key, const char *placeholder, QChar strip = QChar())
{
    // Trimming here drops the blank the empty placeholder may leave at either end, so that a mark
    // to strip is really the last character.
    QString text = t(key, {{QString::fromLatin1(placeholder), kjson::jstr(QString())}}).trimmed();
    // A null `strip` means there is no mark to remove. One mark at most goes: "Full ~" with '~'
    // becomes "Full", the second trim taking the blank that stood before the mark.
    if (!strip.isNull() && text.endsWith(strip))
        text = text.chopped(1).trimmed();
    return text;
}

/// The snapshot's report resolver, an empty one before the first snapshot.
const DxResolverRecord &dtResolver(const DxV2Screen &screen)
{
    // Static because the function returns a reference; a local record would be gone by the time
    // the caller reads it.
    static const DxResolverRecord none;
    // With a page, the result refers into that page and must not be kept beyond it.
    return screen.page() ? screen.page()->resolver : none;
}

/// The running tasks of the snapshot that pass `test`, in snapshot order.
QList<DxTaskRecord> dtRunningOf(const DxV2Screen &screen,
                                const std::function<bool(const DxTaskRecord &)> &test)
{
    // Holds copies of the records, so the list does not depend on the page afterwards.
    QList<DxTaskRecord> out;
    if (!screen.page())
        return out;
    for (const DxTaskRecord &task : screen.page()->tasks) {
        // isRun() comes first, so `test` is asked about running tasks only.
        if (task.isRun() && test(task))
            out.append(task);
    }
    return out;
}

/// A detail's column: its parts one under another.
class DtView {
public:
    // Constructing the layout on the view installs it there, so the view owns it and becomes the
    // parent of the widgets added later.
    explicit DtView(const char *name) : m_view(new QWidget), m_col(new QVBoxLayout(m_view))
    {
        m_view->setObjectName(QString::fromLatin1(name));
        // Margins and spacing are zero so that the gaps are exactly those asked for through add()
        // and space().
        m_col->setContentsMargins(0, 0, 0, 0);
        m_col->setSpacing(0);
    }
    // `after` is the gap below `w` in pixels; 0 adds no spacer.
    void add(QWidget *w, int after = 0)
    {
        m_col->addWidget(w);
        if (after > 0)
            m_col->addSpacing(after);
    }
    void space(int s) { m_col->addSpacing(s); }
    // DtView has no destructor that frees the view: the widget outlives this helper and has no
    // parent yet, so whoever receives it must give it one or delete it.
    [[nodiscard]] QWidget *view() const { return m_view; }

private:
    // Must stay declared before m_col: members are initialised in declaration order, and the
    // layout's constructor needs the finished view.
    QWidget *m_view;
    QVBoxLayout *m_col;
};

// The gap goes before a card, not after it, so the column has no loose space at its end and an
// empty list adds nothing.
void dtAddTasks(DxV2Screen &screen, DtView &view, const QList<DxTaskRecord> &tasks)
{
    for (const DxTaskRecord &task : tasks) {
        view.space(7);
        view.add(dxTaskCard(screen, task));
    }
}

/// The outlined button of the report view.
class DtButton final : public QAbstractButton {
public:
    DtButton(const QString &text, const QStringList &families) : m_style(dxTs(families, 13))
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Maximum makes the hinted width the upper limit, so the button never stretches across the
        // drawer but may shrink to minimumSizeHint(); the height is fixed to the hint.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Makes Qt repaint when the pointer enters or leaves; the fill chosen by underMouse() in
        // paintEvent() would otherwise go stale.
        setAttribute(Qt::WA_Hover);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(m_style.font);
        // The 32 extra pixels exceed the 24 that painting reserves, so a caption at its hinted
        // width has 8 to spare: 100 of text gives a width of 132 and 108 to draw in. In height, a
        // 17 pixel font stays at 38, while a 30 pixel one gives 46.
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 32,
                     std::max(kDtButtonHeight, int(std::ceil(fm.height())) + 16));
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // A long caption may be squeezed down to 80 pixels; a button whose hint is already
        // narrower keeps its hint.
        return QSize(std::min(sizeHint().width(), 80), sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centres the 1 pixel pen on the pixels, so the outline is sharp and
        // its outer edge is not cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The border colour is the sole sign of keyboard focus here.
        p.setPen(QPen(QColor::fromRgba(hasFocus() ? kCyan : kLineStrong), 1));
        p.setBrush(isDown() || underMouse() ? QColor::fromRgba(kButton) : QColor(Qt::transparent));
        p.drawRoundedRect(r, 10, 10);
        p.setFont(m_style.font);
        p.setPen(m_style.color);
        // The 12 pixels on either side and the 24 taken from the width for dxFit are the same
        // margin and have to change together.
        p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter,
                   dxFit(QFontMetricsF(m_style.font), text(), width() - 24));
    }

private:
    DxStyle m_style;
};

} // namespace

// --- flow node -------------------------------------------------------------------------------

QWidget *dxNodeDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    // A missing flow and an unknown key both leave this null and end in the dash.
    const DxNode *node = screen.flow() ? screen.flow()->node(key) : nullptr;
    if (!node)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxFmt f = screen.f();
    DtView view("dx2_node_detail");
    view.add(dxDTitle(fam, node->label, node->color), 4);
    // The count always shows; the separator appears only after a non-empty sub, as in "sub · 3"
    // against plain "3".
    view.add(dxDSub(fam, (node->sub.isEmpty() ? QString() : node->sub + QStringLiteral(" · ")) +
                             f.n(double(node->count))),
             12);
    // These two nodes also list the resolver's current reports further down, so having no tasks
    // does not make them empty and the dash is held back.
    const bool reports = key == u"src:reports" || key == u"m:velia";
    if (node->tasks.isEmpty() && !reports)
        view.add(dxEmpty(QStringLiteral("—"), fam));
    for (const DxTaskRecord &task : node->tasks) {
        view.space(7);
        // A task with a state gets the full card. One without is shown as a compact row made from
        // its outcome and end time.
        if (!task.state.isEmpty()) {
            view.add(dxTaskCard(screen, task));
            continue;
        }
        DxRowFace row;
        row.id = QStringLiteral("task:") + task.name;
        // Anything but exactly "done", an empty outcome included, gets the red cross.
        const bool done = task.outcome == u"done";
        row.pos = done ? QStringLiteral("✓") : QStringLiteral("✗");
        row.posColor = done ? kGreen : kRed;
        row.text = task.shownTitle();
        row.time = f.when(task.ended);
        view.add(dxQRow(screen, row));
    }
    if (reports) {
        // Takes the reports in `now`, not those queued or in the history. Report 42 gets the row
        // id "rep:42" and a text starting "#42".
        for (const DxReportRecord &report : dtResolver(screen).now) {
            const QString id = QString::number(report.id);
            DxRowFace row;
            row.id = QStringLiteral("rep:") + id;
            row.pos = QStringLiteral("#");
            row.text = u'#' + id + u' ' + report.title;
            view.space(7);
            view.add(dxQRow(screen, row));
        }
    }
    return view.view();
}

// --- account ---------------------------------------------------------------------------------

QWidget *dxAccountDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    // Static so that `quota` below can bind to a lasting object when there is no page.
    static const DxQuotaRecord noQuota;
    const DxQuotaRecord &quota = screen.page() ? screen.page()->quota : noQuota;
    // The key is either "codex" or an account's index in decimal. From here on a null `account`
    // means Codex, and the later branches rely on that.
    const bool codex = key == u"codex";
    const DxAccountRecord *account = nullptr;
    if (!codex) {
        for (const DxAccountRecord &a : quota.accounts) {
            // Compared as text, so "07" does not find account 7; with duplicate indexes the first
            // account wins.
            if (QString::number(a.idx) == key) {
                account = &a;
                break;
            }
        }
        // An index no account has shows nothing (not the Codex quota).
        if (!account)
            return dxEmpty(QStringLiteral("—"), fam);
    }
    const DxQuotaTrendRecord &series = account ? account->trend : quota.codex.trend;
    // More than a title: the name also picks the colour and is compared with runsOn to find the
    // running tasks, so it has to match what the tasks carry.
    const QString name = account ? account->name : QStringLiteral("Codex");
    const QRgb color = DxC::acc(name);
    const QString rateCaption = dtCaption(t, "a_rate", "r");
    // A rate that is absent reads as still being collected, never as zero.
    const auto rateOf = [&t](const std::optional<QString> &rate) {
        return rate ? *rate : t("a_collecting");
    };

    QList<DxDlRow> rows;
    if (!account) {
        const DxCodexRecord &c = quota.codex;
        rows.append({t("a_week"), f.pct(c.pct) + QStringLiteral(" · ↻ ") + f.when(c.reset)});
        rows.append({rateCaption, rateOf(series.weekRateText)});
        rows.append({t("t_state"), c.ok ? t("a_free") : t("a_out")});
    } else {
        const DxAccountRecord &a = *account;
        const auto window = [&](std::optional<double> used, qint64 at) {
            return f.pct(used) + QStringLiteral(" · ↻ ") + f.when(at) + QStringLiteral(" (") +
                   f.inT(at) + u')';
        };
        rows.append({t("a_session"), window(a.session, a.sessionReset)});
        rows.append({t("a_week"), window(a.week, a.weekReset)});
        // Both windows share one rate caption, so the window's name in brackets tells the two rows
        // apart.
        rows.append({rateCaption + QStringLiteral(" (") + t("a_session") + u')',
                     rateOf(series.sessionRateText)});
        rows.append(
            {rateCaption + QStringLiteral(" (") + t("a_week") + u')', rateOf(series.weekRateText)});
        // Three cases: a value of 1 or more is a point in time and is printed; without one, a
        // known weekly rate gives the "safe" text; with no rate either, nothing can be concluded
        // and a dash stands.
        const qint64 eta = series.weekEtaFull;
        QString etaText;
        if (eta >= 1)
            etaText = f.when(eta);
        else if (series.weekRateText)
            etaText = t("a_safe");
        else
            etaText = QStringLiteral("—");
        // The '~' that led up to the time is left hanging once the placeholder is empty, hence the
        // strip.
        rows.append({dtCaption(t, "a_eta_full", "t", u'~'), etaText});
        QString state;
        // The reason is shown only for an account that is not free, and only when one was given.
        if (a.free) {
            state = t("a_free");
        } else {
            state = t("a_out");
            if (!a.why.isEmpty())
                state += QStringLiteral(" · ") + r.whyLabel(a.why);
        }
        rows.append({t("t_state"), state});
        rows.append({t("a_big"), a.bigOk ? QStringLiteral("✓") : QStringLiteral("—")});
        // This is the age of the whole quota reading, so it is the same for all accounts.
        rows.append({dtCaption(t, "a_read", "t"), f.ago(quota.ts)});
    }

    DtView view("dx2_account_detail");
    view.add(dxDTitle(fam, name, color), 4);
    if (account && account->owner)
        view.add(dxDSub(fam, t("a_owner")), 4);
    view.space(8);
    view.add(dxDl(fam, rows), 10);
    view.add(dxSpark(series.spark, color, kDtSparkHeight), 10);
    // Capturing `name` by reference is fine here because dtRunningOf() has finished with the test
    // when it returns.
    const QList<DxTaskRecord> tasks =
        dtRunningOf(screen, [&name](const DxTaskRecord &task) { return task.runsOn == name; });
    // The number and the cards below come from the same list, so they agree; with no tasks the
    // caption stays and shows 0.
    auto *caption =
        new DxLine(t("s_now") + QStringLiteral(" · ") + QString::number(tasks.size()),
                   dxTs(fam, automation_board_type::kAccountDetailTitlePx, kText, 0, 700));
    caption->setObjectName(QStringLiteral("dx2_detail_now"));
    view.add(caption);
    dtAddTasks(screen, view, tasks);
    return view.view();
}

// --- engine ----------------------------------------------------------------------------------

QWidget *dxEngineDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    const DxEngineRecord *engine = nullptr;
    if (screen.page()) {
        for (const DxEngineRecord &e : screen.page()->engines) {
            if (e.id == key) {
                engine = &e;
                break;
            }
        }
    }
    if (!engine)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxEngineRecord &e = *engine;
    const QString label = e.label;
    DtView view("dx2_engine_detail");
    view.add(dxDTitle(fam, label, DxC::acc(label)), 4);
    // The order is divided by ten as a double and rounded with halves going up: 10 gives place 1,
    // 24 gives 2, 25 gives 3. Integer division would cut 25 down to 2.
    const qint64 place = qint64(std::round(double(e.order) / 10.0));
    view.add(dxDSub(fam, t("e_order", {{QStringLiteral("n"), kjson::Value(place)}})), 12);
    // The order of the tests is their priority: a switched-off engine reads as off even when
    // exhausted, being in turn hides exhaustion, and "free" is what remains.
    QString state;
    if (!e.active)
        state = t("e_off");
    else if (e.inTurn)
        state = t("a_in_turn");
    else if (e.exhausted)
        state = t("e_exhausted", {{QStringLiteral("t"), kjson::jstr(f.dur(e.cooldownS))}});
    else
        state = t("a_free");
    view.add(dxDl(fam, {{t("t_model"), e.model}, {t("e_type"), e.type}, {t("t_state"), state}}), 6);
    // Tasks name their engine by its label, while `key` holds the id, so the label is what gets
    // compared.
    dtAddTasks(screen, view, dtRunningOf(screen, [&label](const DxTaskRecord &task) {
                   return task.runsOn == label;
               }));
    return view.view();
}

// --- model -----------------------------------------------------------------------------------

QWidget *dxModelDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    static const QList<DxModelRecord> noModels;
    // The key is a position in this list, not an id: it names the same model only while the order
    // of the list is unchanged.
    const QList<DxModelRecord> &models = screen.page() ? screen.page()->models : noModels;
    bool ok = false;
    qint64 index = key.toLongLong(&ok);
    // A failed conversion yields 0, which would open the first model; -1 sends it to the dash
    // instead.
    if (!ok)
        index = -1;
    // Also covers a missing page, since the list is then empty.
    if (index < 0 || index >= models.size())
        return dxEmpty(QStringLiteral("—"), fam);
    const DxModelRecord &m = models[qsizetype(index)];
    DtView view("dx2_model_detail");
    view.add(dxDTitle(fam, m.model), 4);
    view.add(dxDSub(fam, m.provider), 12);
    view.add(dxDl(fam, {{t("m_calls"), f.n(m.calls)},
                        {t("m_1h"), f.n(m.calls1h)},
                        {t("m_lat"), dxLatency(m.latencyMs)},
                        {t("m_tokens_out"), f.n(m.tokensOut)},
                        {t("m_routes"), m.routes.join(QStringLiteral(", "))},
                        {dtCaption(t, "m_last", "t"), f.ago(m.lastAt)}}),
             10);
    view.add(dxEmpty(t("k_cost_note"), fam));
    return view.view();
}

// --- machine ---------------------------------------------------------------------------------

QWidget *dxMachineDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    const DxMachineRecord *machine = nullptr;
    if (screen.page()) {
        for (const DxMachineRecord &m : screen.page()->machines) {
            if (m.id == key) {
                machine = &m;
                break;
            }
        }
    }
    if (!machine)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxMachineRecord &m = *machine;
    // A total below 1 gives an empty text instead of something like "3/0"; 3 of 8 gives "3/8".
    const auto ratio = [](qint64 used, qint64 total) {
        if (total < 1)
            return QString();
        return QString::number(used) + u'/' + QString::number(total);
    };

    QList<DxDlRow> rows;
    // `online` has three states: unset keeps the "no data" text, and a set value chooses between
    // online and offline. Hence the second dereference, without which a set false would read as
    // online.
    QString state = t("mc_nodata");
    if (m.online)
        state = *m.online ? t("mc_online") : t("mc_offline");
    rows.append({t("t_state"), state});
    // The record holds an age in seconds while f.ago() is given a point in time, so the age is
    // taken from now: at 1000, an age of 30 becomes 970.
    rows.append({dtCaption(t, "mc_seen", "t"),
                 m.ageS ? f.ago(DxFmt::nowS() - *m.ageS) : QStringLiteral("—")});
    rows.append({t("mc_agents"), ratio(m.agentsUsed, m.agentsTotal)});
    QStringList blockedParts;
    for (const QString &code : m.blocked)
        blockedParts.append(r.reasonLabel(code));
    rows.append({dtCaption(t, "mc_blocked", "r", u':'), blockedParts.join(QStringLiteral(", "))});
    // The sign is added only to an existing value, so a missing one stays empty rather than
    // showing a lone "%".
    const auto percent = [](const std::optional<QString> &text) {
        return text ? *text + u'%' : QString();
    };
    rows.append({t("mc_cpu"), percent(m.cpuText)});
    rows.append({t("mc_ram"), percent(m.ramText)});
    // Gigabytes are preferred, the percentage is the fallback, and with neither the value is
    // empty.
    rows.append({t("mc_disk"),
                 m.diskGbText ? *m.diskGbText + QStringLiteral(" GB") : percent(m.diskPctText)});
    // The queue length is appended only behind a ratio: "2/4" with three waiting gets the queue
    // text, but without a build total the queue is not shown at all.
    QString builds = ratio(m.buildUsed, m.buildTotal);
    if (!builds.isEmpty() && m.buildQueue >= 1)
        builds += QStringLiteral(" · ") +
                  t("mc_queue", {{QStringLiteral("n"), kjson::Value(m.buildQueue)}});
    rows.append({t("mc_build"), builds});
    // One line per build, with the step left out when empty; all of them go into a single row,
    // separated by line breaks.
    QStringList running;
    for (const DxMachineBuildRecord &b : m.running) {
        QString line = b.name;
        if (!b.step.isEmpty())
            line += QStringLiteral(" — ") + b.step;
        line += QStringLiteral(" (") + f.ago(b.started) + u')';
        running.append(line);
    }
    rows.append({t("mc_running_build"), running.join(u'\n')});
    rows.append({t("mc_emu"), ratio(m.emuUsed, m.emuTotal)});
    rows.append({t("mc_sources"),
                 m.sources.isEmpty() ? t("mc_nodata") : m.sources.join(QStringLiteral(", "))});

    DtView view("dx2_machine_detail");
    view.add(dxDTitle(fam, m.name, kText, m.ja), 4);
    // Collected as a list so that a missing role or mark leaves no stray separator. When both are
    // missing, the bare space below stands in for the gap the subtitle would have brought.
    QStringList sub;
    if (const QString role = r.roleLabel(m.role); !role.isEmpty())
        sub.append(role);
    if (m.borrowed)
        sub.append(t("mc_borrowed"));
    if (!sub.isEmpty())
        view.add(dxDSub(fam, sub.join(QStringLiteral(" · "))), 12);
    else
        view.space(12);
    view.add(dxDl(fam, rows), 6);
    // Unlike accounts and engines, a machine is matched by its id, which is the key itself.
    dtAddTasks(screen, view, dtRunningOf(screen, [&key](const DxTaskRecord &task) {
                   return task.machine == key;
               }));
    return view.view();
}

// --- report ----------------------------------------------------------------------------------

QWidget *dxReportDetail(DxV2Screen &screen, const QString &key, QWidget *drawer)
{
    const QStringList fam = screen.families();
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    const DxResolverRecord &resolver = dtResolver(screen);
    std::optional<DxReportRecord> report;
    bool inNow = false;
    // The first match wins in the order now, queue, history, so a report present in several lists
    // counts as current. The inner break leaves one list only; the check after it ends the search.
    for (const QList<DxReportRecord> *list : {&resolver.now, &resolver.queue, &resolver.history}) {
        for (const DxReportRecord &candidate : *list) {
            if (QString::number(candidate.id) == key) {
                report = candidate;
                inNow = list == &resolver.now;
                break;
            }
        }
        if (report)
            break;
    }
    // A report in none of the lists still gets a view and a button that opens it by number: key
    // "42" gives id 42 with an empty title, and a key that is not a number gives 0.
    if (!report) {
        bool ok = false;
        const qint64 id = key.toLongLong(&ok);
        DxReportRecord stand;
        stand.id = ok ? id : 0;
        report = stand;
    }
    const DxReportRecord &rep = *report;
    const qint64 id = rep.id;
    const qint64 started = rep.started;
    const qint64 ended = rep.ended;

    DtView view("dx2_report_detail");
    view.add(dxDTitle(fam, u'#' + QString::number(id) + u' ' + rep.title), 12);
    // The account belongs to the resolver, not to the report, so it is filled in only for a report
    // in `now`. Times below 1 count as unset and stay blank.
    view.add(dxDl(fam, {{t("t_who"), rep.who},
                        {t("t_step"), rep.step},
                        {t("rv_agent"), rep.agent},
                        {t("t_account"), inNow ? resolver.account : QString()},
                        {t("t_started"), started < 1 ? QString()
                                                     : f.when(started) + QStringLiteral(" (") +
                                                           f.ago(started) + u')'},
                        {t("t_ended"), ended < 1 ? QString() : f.when(ended)}}),
             14);
    auto *button = new DtButton(t("open_report"), fam);
    button->setObjectName(QStringLiteral("dx2_open_report"));
    // Turns null if the drawer is destroyed before the queued call runs, so the call never touches
    // a dead widget.
    QPointer<QWidget> own(drawer);
    // The queued call is posted to qApp, not to the button: Qt drops calls pending for a destroyed
    // object, and the report would then not open. The id is captured by value because `rep` refers
    // to a local of this function.
    QObject::connect(button, &QAbstractButton::clicked, button, [own, id] {
        // After this click: closing the drawer takes the button with it.
        QMetaObject::invokeMethod(
            qApp,
            [own, id] {
                // The drawer is closed before navigation starts; without a drawer the report is
                // still opened.
                if (own)
                    KOverlayHost::close(own, std::nullopt);
                KOpenParams params;
                params.id = id;
                // Not awaited, so nothing here reacts to how the opening ends.
                QCoro::Task<QVariant> opened =
                    KNav::instance().open(QStringLiteral("report"), std::move(params));
            },
            Qt::QueuedConnection);
    });
    // The trailing stretch takes up the spare width, leaving the button at its own size at the
    // start of the row.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    view.add(row);
    return view.view();
}

} // namespace area::automation_board
