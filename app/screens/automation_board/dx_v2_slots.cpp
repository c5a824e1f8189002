/*
 * Ties each place of the dashboard to three operations: building its panel, summing up in bytes
 * what that panel would read, and updating an existing panel in place. Nothing is stored between
 * calls; everything comes from the screen passed in. The signature has to cover whatever the
 * matching builder reads, because equal bytes are taken to mean that the old panel can stay. Six
 * of the nine slots can also refresh in place; the rest always report false there.
 */
#include "screens/automation_board/dx_v2_slots.h"

#include "screens/automation_board/dx_v2_accounts.h"
#include "screens/automation_board/dx_v2_crons.h"
#include "screens/automation_board/dx_v2_engines.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_flow_panel.h"
#include "screens/automation_board/dx_v2_kpis.h"
#include "screens/automation_board/dx_v2_machines.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_resolver.h"
#include "screens/automation_board/dx_v2_screen.h"

QString dxSlotKey(DxSlot slot)
{
    switch (slot) {
    case DxSlot::Alert:
        return QStringLiteral("dx2-slot-alert");
    case DxSlot::Kpis:
        return QStringLiteral("dx2-slot-kpis");
    case DxSlot::Flow:
        return QStringLiteral("dx2-slot-flow");
    case DxSlot::Accounts:
        return QStringLiteral("dx2-slot-accounts");
    case DxSlot::Now:
        return QStringLiteral("dx2-slot-now");
    case DxSlot::Engines:
        return QStringLiteral("dx2-slot-engines");
    case DxSlot::Machines:
        return QStringLiteral("dx2-slot-machines");
    case DxSlot::Resolver:
        return QStringLiteral("dx2-slot-resolver");
    case DxSlot::Crons:
        return QStringLiteral("dx2-slot-crons");
    }
    // The switch has no default label, so a compiler can warn about an enumerator without a case.
    // Only a value outside the enum gets here.
    return {};
}

QWidget *dxBuildSlot(DxSlot slot, DxV2Screen &screen, const DxSlotArgs &args)
{
    switch (slot) {
    case DxSlot::Flow:
        return area::automation_board::dxFlowPanel(screen, args);
    case DxSlot::Now:
        return area::automation_board::dxNowPanel(screen, args);
    case DxSlot::Accounts:
        return area::automation_board::dxAccountsPanel(screen, args);
    case DxSlot::Engines:
        return area::automation_board::dxEnginesPanel(screen, args);
    case DxSlot::Machines:
        return area::automation_board::dxMachinesPanel(screen, args);
    case DxSlot::Alert:
        return area::automation_board::dxAlertPanel(screen, args);
    case DxSlot::Kpis:
        return area::automation_board::dxKpisPanel(screen, args);
    case DxSlot::Resolver:
        return area::automation_board::dxResolverPanel(screen, args);
    case DxSlot::Crons:
        return area::automation_board::dxCronsPanel(screen, args);
    }
    return nullptr;
}

QByteArray dxSlotSignature(DxSlot slot, DxV2Screen &screen, const DxSlotArgs &args)
{
    // Stands in before the first snapshot, so the lookups below find no keys. It must outlive the
    // reference taken on the next line.
    const kjson::Object none;
    const kjson::Object &snapshot = screen.page() ? screen.page()->raw : none;
    const qint64 now = DxFmt::nowS();
    const qint64 day0 = screen.page() ? screen.page()->day0 : 0;
    const DxFmt f = screen.f();
    // Every signature starts with the slot number, width and arrangement. A wall place for the
    // alert at width 1200 with `sideBySide` set begins "0|1200|s", so a resize alone makes the
    // bytes differ.
    QByteArray sig = QByteArray::number(int(slot)) + '|' + QByteArray::number(args.width) +
                     (args.sideBySide ? "|s" : "|w");
    // Times of another day than the clock's show their date.
    sig += '|' + DxFmt::jst(now).date().toString(Qt::ISODate).toLatin1();
    // Appends each named part of the snapshot as "|key=json". An absent key still leaves "|key=",
    // so a part that appears later changes the signature.
    const auto add = [&sig, &snapshot](std::initializer_list<std::string_view> keys) {
        for (const std::string_view key : keys) {
            sig += '|';
            sig += QByteArray(key.data(), qsizetype(key.size()));
            sig += '=';
            if (const kjson::Value *v = kjson::at(snapshot, key))
                sig += kjson::serialize(*v);
        }
    };
    switch (slot) {
    case DxSlot::Alert:
        add({"kpis", "stale"});
        break;
    case DxSlot::Kpis:
        add({"kpis", "hours", "quota", "stale"});
        // Depends on the clock and not only on the snapshot, so the strip can need a new build
        // although the server sent the same figures.
        sig += '|' + QByteArray::number(DxDayPainter::hourNow(day0, now));
        break;
    case DxSlot::Flow:
        // The graph as drawn (its nodes' places, labels, counts and colours, its edges), not
        // the tasks behind it: a task further on in the same place changes nothing.
        if (const std::optional<DxFlow> &flow = screen.flow()) {
            // Nodes are written in the graph's own order, so a mere reordering changes the
            // signature too.
            for (const QString &key : flow->order) {
                const DxNode n = flow->nodes.value(key);
                // The \x1f separator keeps neighbouring texts apart: label "ab" with sub "c" must
                // not give the same bytes as label "a" with sub "bc".
                sig += '|' + (n.key + u'\x1f' + n.label + u'\x1f' + n.sub).toUtf8();
                // Seventeen significant digits tell any two different doubles apart, so even the
                // smallest move of a node shows. The integer fields pass through double only to
                // share this loop.
                for (const double v :
                     {double(n.col), double(n.count), double(n.color), double(n.build), n.x, n.y})
                    sig += ',' + QByteArray::number(v, 'g', 17);
            }
            for (const DxEdge &e : flow->edges) {
                sig += '|' + (e.from + u'>' + e.to).toUtf8();
                for (const qint64 v : {qint64(e.color), qint64(e.fixed), qint64(e.count)})
                    sig += ',' + QByteArray::number(v);
            }
            sig += '|' + QByteArray::number(flow->height, 'g', 17);
        }
        add({"hours"});
        sig += '|' + QByteArray::number(DxDayPainter::hourNow(day0, now));
        // The same graph is a different panel with and without animation, so this choice has to be
        // in the bytes.
        sig += screen.reduced() ? "|still" : "|moving";
        break;
    case DxSlot::Engines:
        add({"engines", "models", "probes", "velia"});
        break;
    case DxSlot::Machines:
        // A machine's last sign of life reads as its "ago" text, not its seconds.
        for (const kjson::Object &machine : kjson::objects(kjson::at(snapshot, "machines"))) {
            // Works on a copy because the snapshot is shared and read-only. With `age_s` 120, `now
            // - 120` goes to `ago`, which gives the two-minute text; at 125 the text is the same,
            // and so is the signature. A machine without an age gets an empty text.
            kjson::Object copy = machine;
            const kjson::Value *age = kjson::at(machine, "age_s");
            copy["age_s"] = kjson::jstr(age ? f.ago(now - kjson::integerOrHex(age)) : QString());
            sig += '|' + kjson::serialize(kjson::Value(std::move(copy)));
        }
        break;
    case DxSlot::Crons: {
        add({"crons"});
        sig += screen.cronsAll() ? "|all" : "|short";
        const kjson::Object crons = kjson::object(kjson::at(snapshot, "crons"));
        // The raw `at` values are already in the bytes through "crons", but their "ago" texts grow
        // older while the JSON stays the same. Adding the texts makes the signature follow the
        // clock.
        for (const kjson::Object &job : kjson::objects(kjson::at(crons, "host")))
            sig += '|' + f.ago(kjson::integerOrHex(kjson::at(job, "at"))).toUtf8();
        break;
    }
    case DxSlot::Accounts:
    case DxSlot::Now:
    case DxSlot::Resolver:
        // The revision stands for the whole content here, so these panels count as changed
        // whenever it moves, even if their rows are equal.
        sig += "|rev" + QByteArray::number(screen.rev());
        break;
    }
    return sig;
}

bool dxRefreshSlot(DxSlot slot, QWidget *panel, DxV2Screen &screen)
{
    namespace ab = area::automation_board;
    // One row per slot that can update itself. The function gets the existing panel and answers
    // whether it managed; on false the caller builds a new one.
    struct InPlace {
        DxSlot slot;
        /// The panel's view key: another view in the slot (an empty space) is built anew.
        const char16_t *key;
        bool (*refresh)(QWidget *, DxV2Screen &);
    };
    static constexpr InPlace kInPlace[] = {
        {DxSlot::Alert, u"dx2_alert", ab::dxRefreshAlertPanel},
        {DxSlot::Kpis, u"dx2_kpis", ab::dxRefreshKpisPanel},
        {DxSlot::Accounts, u"dx2_accounts", ab::dxRefreshAccountsPanel},
        {DxSlot::Now, u"dx2_now", ab::dxRefreshNowPanel},
        {DxSlot::Machines, u"dx2_machines", ab::dxRefreshMachinesPanel},
        {DxSlot::Resolver, u"dx2_resolver", ab::dxRefreshResolverPanel},
    };
    // A place may hold no panel at all, and the name check below would dereference it.
    if (!panel)
        return false;
    for (const InPlace &in : kInPlace) {
        // The name is checked first, so a refresh function is handed only a widget carrying its
        // own view key. The first matching row decides; later rows are not tried.
        if (in.slot == slot)
            return panel->objectName() == QStringView(in.key) && in.refresh(panel, screen);
    }
    return false;
}
