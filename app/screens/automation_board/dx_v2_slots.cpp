#include "screens/automation_board/dx_v2_slots.h"

#include "screens/automation_board/dx_v2_accounts.h"
#include "screens/automation_board/dx_v2_crons.h"
#include "screens/automation_board/dx_v2_engines.h"
#include "screens/automation_board/dx_v2_flow_panel.h"
#include "screens/automation_board/dx_v2_kpis.h"
#include "screens/automation_board/dx_v2_machines.h"
#include "screens/automation_board/dx_v2_now.h"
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
