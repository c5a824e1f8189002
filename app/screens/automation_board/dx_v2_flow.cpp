#include "screens/automation_board/dx_v2_flow.h"

#include "screens/automation_board/automation_board_palette.h"
#include "ui/theme/palette_table.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

using area::automation_board::DxEngineRecord;
using area::automation_board::DxMachineRecord;
using area::automation_board::DxTaskRecord;

namespace dx_v2_flow {

using namespace dx_palette;

/// Node texts of the five columns.
QString srcOf(const DxTaskRecord &task)
{
    if (task.source == u"resolver" || task.source == u"relatos")
        return QStringLiteral("reports");
    if (!task.who.isEmpty())
        return QStringLiteral("people");
    return QStringLiteral("session");
}

class Builder {
public:
    DxFlow flow;

    void add(DxNode node)
    {
        if (!flow.nodes.contains(node.key))
            flow.order.append(node.key);
        flow.nodes.insert(node.key, std::move(node));
    }

    void edge(const QString &from, const QString &to, int n, QRgb color)
    {
        if (n <= 0 || !flow.nodes.contains(from) || !flow.nodes.contains(to))
            return;
        const QString key = from + u'>' + to;
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            it = m_index.insert(key, int(flow.edges.size()));
            flow.edges.append(DxEdge{from, to, color, false, 0});
        }
        flow.edges[*it].count += n;
    }

    void fixedEdge(const QString &from, const QString &to, QRgb color)
    {
        m_index.insert(from + u'>' + to, int(flow.edges.size()));
        flow.edges.append(DxEdge{from, to, color, true, 0});
    }

private:
    QHash<QString, int> m_index;
};

DxNode makeNode(int col, QString key, QString label, int count, QString sub, QRgb color,
                QList<DxTaskRecord> tasks, bool build = false)
{
    DxNode n;
    n.col = col;
    n.key = std::move(key);
    n.label = std::move(label);
    n.count = count;
    n.sub = std::move(sub);
    n.color = color;
    n.tasks = std::move(tasks);
    n.build = build;
    return n;
}

constexpr std::array<double, 5> kColumnX{6, 204, 404, 612, 830};
constexpr double kRow = 56;
constexpr double kMargin = 36;

} // namespace dx_v2_flow

bool DxC::isHostedAccount(const QString &name)
{
    static const QRegularExpression kDomain(
        QStringLiteral("^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$"),
        QRegularExpression::CaseInsensitiveOption);
    return kDomain.match(name).hasMatch();
}

QRgb DxC::acc(const QString &name)
{
    // An account's name, not a state: a palette by name; a hosted account (a domain) pink.
    using namespace dx_palette;
    static constexpr KPaletteRow<QRgb> kAccounts[] = {
        {u"Contact", kCyan}, {u"Tamsel", kViolet}, {u"Orlun", kAmber}, {u"Codex", kGreen},
        {u"VELIA", kBlue},   {u"Bexor", kOrange},  {u"Nova 2", kSky},
    };
    return kPaletteOf(kAccounts, name, isHostedAccount(name) ? kPink : kMuted);
}

QRgb DxC::state(const QString &state)
{
    const KToneKind kind = state == u"running"                       ? KToneKind::Accent
                           : state == u"quota" || state == u"paused" ? KToneKind::Warning
                           : state == u"stale"                       ? KToneKind::Severe
                           : state == u"done"                        ? KToneKind::Success
                           : state == u"failed"                      ? KToneKind::Danger
                                                                     : KToneKind::Neutral;
    return dx_palette::kStateTones.of(kind).fg.rgba();
}

DxFlow DxFlow::build(const DxV2Page &page, const DxText &t, const DxRules &r)
{
    using namespace dx_v2_flow;
    using namespace dx_palette;
    const QList<DxTaskRecord> &tasks = page.tasks;
    const int nowCount = int(page.resolver.now.size());
    const int queueCount = int(page.resolver.queue.size());
    const QList<DxEngineRecord> &engines = page.engines;
    const QList<DxMachineRecord> &machines = page.machines;
    const QString &resAcc = page.resolver.account;

    Builder b;
    // Origins.
    const std::array<std::pair<const char *, QRgb>, 3> origins{
        {{"people", kCyan}, {"reports", kViolet}, {"session", kMuted}}};
    for (const auto &[name, color] : origins) {
        QList<DxTaskRecord> mine;
        const QString n = QString::fromLatin1(name);
        for (const DxTaskRecord &task : tasks) {
            if (srcOf(task) == n)
                mine.append(task);
        }
        int count = int(mine.size());
        if (n == u"reports")
            count += nowCount + queueCount;
        b.add(makeNode(0, "src:" + n, t(("f_src_" + n).toStdString()), count, {}, color,
                       std::move(mine)));
    }
    // Queue.
    QList<DxTaskRecord> waiting;
    QList<DxTaskRecord> running;
    for (const DxTaskRecord &task : tasks) {
        if (task.isWait())
            waiting.append(task);
        if (task.isRun())
            running.append(task);
    }
    b.add(makeNode(1, QStringLiteral("q:wait"), t("f_queue"), int(waiting.size()) + queueCount,
                   t("f_waiting"), kAmber, waiting));
    b.add(makeNode(1, QStringLiteral("q:run"), t("f_running"), int(running.size()) + nowCount,
                   t("f_running"), kCyan, running));
    // Accounts: the engines' names first, then those of running tasks. The running tasks are
    // grouped once by account and by machine, so that a snapshot of many accounts and machines
    // costs in step with its size.
    QHash<QString, QList<DxTaskRecord>> runningOn;
    QHash<QString, QList<DxTaskRecord>> runningAt;
    for (const DxTaskRecord &task : running) {
        runningOn[task.runsOn].append(task);
        runningAt[task.machine].append(task);
    }
    QHash<QString, const DxEngineRecord *> engineOf;
    QStringList accounts;
    QSet<QString> listed;
    for (const DxEngineRecord &engine : engines) {
        const QString &name = engine.label;
        if (!listed.contains(name)) {
            listed.insert(name);
            engineOf.insert(name, &engine);
            accounts.append(name);
        }
    }
    for (const DxTaskRecord &task : running) {
        const QString &name = task.runsOn;
        if (!name.isEmpty() && !listed.contains(name)) {
            listed.insert(name);
            accounts.append(name);
        }
    }
    for (const QString &a : accounts) {
        QList<DxTaskRecord> mine = runningOn.value(a);
        int count = int(mine.size());
        if (a == resAcc)
            count += nowCount;
        QString sub;
        if (const DxEngineRecord *engine = engineOf.value(a)) {
            if (engine->inTurn)
                sub = t("a_in_turn");
            else if (engine->exhausted)
                sub = t("a_out");
            else
                sub = engine->model;
        }
        b.add(makeNode(2, "acc:" + a, r.accLabel(a), count, sub, DxC::acc(a), std::move(mine)));
    }
    QList<DxTaskRecord> unknown;
    for (const DxTaskRecord &task : running) {
        if (task.runsOn.isEmpty())
            unknown.append(task);
    }
    if (!unknown.isEmpty()) {
        const int count = int(unknown.size());
        b.add(makeNode(2, QStringLiteral("acc:?"), t("f_unknown"), count, {}, kMuted,
                       std::move(unknown)));
    }
    // Machines.
    for (const DxMachineRecord &machine : machines) {
        const qint64 agentsUsed = machine.agentsUsed;
        const qint64 agentsTotal = machine.agentsTotal;
        const qint64 buildUsed = machine.buildUsed;
        if (machine.borrowed && agentsUsed == 0 && buildUsed == 0)
            continue;
        const QString &id = machine.id;
        QList<DxTaskRecord> mine = runningAt.value(id);
        int count = int(mine.size());
        if (id == u"velia")
            count += nowCount;
        const bool offline = !machine.online.value_or(true);
        const bool noData = !machine.onlineSent || machine.onlineNull;
        QString sub;
        if (buildUsed > 0)
            sub = t("mc_running_build");
        else if (offline)
            sub = t("mc_offline");
        else if (noData)
            sub = t("mc_nodata");
        else if (agentsTotal >= 1)
            sub = QString::number(agentsUsed) + u'/' + QString::number(agentsTotal);
        const QRgb color = offline ? kRed : noData ? kDim : kBlue;
        b.add(makeNode(3, "m:" + id, machine.name, count, sub, color, std::move(mine),
                       buildUsed > 0));
    }
    // Results.
    QList<DxTaskRecord> done;
    QList<DxTaskRecord> failed;
    for (const DxTaskRecord &task : page.recent) {
        if (task.outcome == u"done")
            done.append(task);
        else
            failed.append(task);
    }
    b.add(makeNode(4, QStringLiteral("r:run"), t("f_running"),
                   int(page.kpis.runningCount) + nowCount, {}, kCyan, running));
    b.add(makeNode(4, QStringLiteral("r:done"), t("f_done"), int(page.kpis.doneCount), {}, kGreen,
                   std::move(done)));
    b.add(makeNode(4, QStringLiteral("r:fail"), t("f_failed"), int(page.kpis.failedCount), {}, kRed,
                   std::move(failed)));

    // Layout: rows 56 apart, each column centred between 30 and the height less 6.
    std::array<QStringList, 5> columns;
    for (const QString &key : b.flow.order)
        columns[std::size_t(std::clamp(b.flow.nodes[key].col, 0, 4))].append(key);
    qsizetype tallest = 0;
    for (const QStringList &c : columns)
        tallest = std::max(tallest, c.size());
    b.flow.height = kRow * double(tallest) + kMargin;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const double n = double(columns[j].size());
        const double top = (b.flow.height - kMargin - (kRow * n - 10)) / 2 + 30;
        for (qsizetype k = 0; k < columns[j].size(); ++k) {
            DxNode &node = b.flow.nodes[columns[j][k]];
            node.x = kColumnX[j];
            node.y = kRow * double(k) + top;
        }
    }

    // Edges.
    for (const DxTaskRecord &task : tasks) {
        const QString s = "src:" + srcOf(task);
        if (task.isWait()) {
            b.edge(s, QStringLiteral("q:wait"), 1, kAmber);
        } else if (task.isRun()) {
            const QString &a = task.runsOn;
            const QString ak = a.isEmpty() ? QStringLiteral("acc:?") : "acc:" + a;
            const QRgb c = DxC::acc(a);
            b.edge(s, QStringLiteral("q:run"), 1, kCyan);
            b.edge(QStringLiteral("q:run"), ak, 1, c);
            const QString &machine = task.machine;
            if (!machine.isEmpty()) {
                const QString mk = "m:" + machine;
                b.edge(ak, mk, 1, c);
                b.edge(mk, QStringLiteral("r:run"), 1, c);
            }
        }
    }
    {
        const QString ak = resAcc.isEmpty() ? QStringLiteral("acc:?") : "acc:" + resAcc;
        const QRgb c = DxC::acc(resAcc);
        for (int i = 0; i < nowCount; ++i) {
            b.edge(QStringLiteral("src:reports"), QStringLiteral("q:run"), 1, kViolet);
            b.edge(QStringLiteral("q:run"), ak, 1, c);
            b.edge(ak, QStringLiteral("m:velia"), 1, c);
            b.edge(QStringLiteral("m:velia"), QStringLiteral("r:run"), 1, kViolet);
        }
    }
    if (queueCount > 0)
        b.edge(QStringLiteral("src:reports"), QStringLiteral("q:wait"), queueCount, kViolet);
    b.fixedEdge(QStringLiteral("r:run"), QStringLiteral("r:done"), kGreen);
    b.fixedEdge(QStringLiteral("r:run"), QStringLiteral("r:fail"), kRed);
    return std::move(b.flow);
}

bool DxFlow::anyLive() const
{
    return std::any_of(edges.begin(), edges.end(),
                       [](const DxEdge &e) { return !e.fixed && e.count > 0; });
}

const DxNode *DxFlow::node(const QString &key) const
{
    const auto it = nodes.constFind(key);
    return it == nodes.constEnd() ? nullptr : &*it;
}

const DxNode *DxFlow::hit(double px, double py) const
{
    for (const QString &key : order) {
        const auto it = nodes.constFind(key);
        if (it == nodes.constEnd())
            continue;
        const DxNode &n = *it;
        if (n.x <= px && px <= n.x + kNodeWidth && n.y <= py && py <= n.y + kNodeHeight)
            return &n;
    }
    return nullptr;
}

const DxEdge *DxFlow::edge(const QString &from, const QString &to) const
{
    for (const DxEdge &e : edges) {
        if (e.from == from && e.to == to)
            return &e;
    }
    return nullptr;
}
