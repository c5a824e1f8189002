/*
 * Fills one registry with everything the program's areas offer, by calling their registration
 * functions one after the other on the same object. The calls run synchronously and share nothing
 * here but the registry, so the sequence is the only logic in this code. It decides which area's
 * web-link handler is asked first, while the order of the includes has no such effect. The areas
 * passed in by the caller come after the built-in ones.
 */
#include "shell/areas.h"

#include "dadi/area.h"
#include "kits/mail/area.h"
#include "kits/notify/area.h"
#include "kits/tv_overlays/area.h"
#include "kits/wiki/area.h"
#include "nav/area.h"
#include "nav/pending_routes.h"
#include "screens/announcements/area.h"
#include "screens/approvals/area.h"
#include "screens/attendance/area.h"
#include "screens/attendance_admin/area.h"
#include "screens/automation_board/area.h"
#include "screens/automation_finance/area.h"
#include "screens/calendar/area.h"
#include "screens/charts/area.h"
#include "screens/common/area.h"
#include "screens/dadi_factory/area.h"
#include "screens/dadi_station/area.h"
#include "screens/dadi_stock/area.h"
#include "screens/dadi_ticket/area.h"
#include "screens/field_pages/area.h"
#include "screens/finance/area.h"
#include "screens/financial_receipts/area.h"
#include "screens/floor_requests/area.h"
#include "screens/home/area.h"
#include "screens/hosts/area.h"
#include "screens/login/area.h"
#include "screens/logistics/area.h"
#include "screens/management/area.h"
#include "screens/media_studio/area.h"
#include "screens/meetings/area.h"
#include "screens/menus/area.h"
#include "screens/mfg_docs/area.h"
#include "screens/mfg_payments/area.h"
#include "screens/monthly_report/area.h"
#include "screens/office_workflows/area.h"
#include "screens/operations/area.h"
#include "screens/organisation/area.h"
#include "screens/outsourced/area.h"
#include "screens/pages/area.h"
#include "screens/presentations/area.h"
#include "screens/profile/area.h"
#include "screens/project_library/area.h"
#include "screens/purchasing/area.h"
#include "screens/receivables/area.h"
#include "screens/reports/area.h"
#include "screens/requests/area.h"
#include "screens/sales/area.h"
#include "screens/search/area.h"
#include "screens/stock/area.h"
#include "screens/tasks/area.h"
#include "screens/tv_hosts/area.h"
#include "shell/area.h"

// A new area needs its include and one line above the pending area. Its place in the list matters
// when two areas could answer the same web link: a handler of the profile area, for example, is
// asked before one of the tasks area, because profile is registered further up.
void kRegisterAreas(KAreaRegistry &registry, std::vector<KAreaRegister> extra)
{
    // One line per area folder. Web-link handlers are asked in this order.
    area::nav::registerArea(registry);
    // Provides shared services such as the error log, the wiki and the release notes, and adds the
    // tab routes "home", "attendance", "clock", "tasks" and "reports". Its web routes for
    // /modules/tasks and /modules/profile come ahead of handlers that the areas below add, so
    // moving this line changes who is asked first for those links.
    area::shell::registerArea(registry);
    area::login::registerArea(registry);
    area::notify::registerArea(registry);
    area::wiki::registerArea(registry);
    area::profile::registerArea(registry);
    area::mail::registerArea(registry);
    area::dadi::registerArea(registry);
    area::dadi_station::registerArea(registry);
    area::dadi_ticket::registerArea(registry);
    area::dadi_factory::registerArea(registry);
    area::dadi_stock::registerArea(registry);
    area::floor_requests::registerArea(registry);
    area::tv_overlays::registerArea(registry);
    area::tv_hosts::registerArea(registry);
    area::field_pages::registerArea(registry);
    area::office_workflows::registerArea(registry);
    area::logistics::registerArea(registry);
    area::presentations::registerArea(registry);
    area::automation_board::registerArea(registry);
    area::automation_finance::registerArea(registry);
    // The namespace differs from its folder here: the declaration comes from
    // screens/common/area.h.
    area::common_views::registerArea(registry);
    area::requests::registerArea(registry);
    area::approvals::registerArea(registry);
    area::attendance::registerArea(registry);
    area::attendance_admin::registerArea(registry);
    area::project_library::registerArea(registry);
    area::stock::registerArea(registry);
    area::home::registerArea(registry);
    area::meetings::registerArea(registry);
    area::calendar::registerArea(registry);
    area::menus::registerArea(registry);
    area::search::registerArea(registry);
    area::tasks::registerArea(registry);
    area::media_studio::registerArea(registry);
    area::announcements::registerArea(registry);
    area::reports::registerArea(registry);
    area::charts::registerArea(registry);
    area::mfg_docs::registerArea(registry);
    area::mfg_payments::registerArea(registry);
    area::financial_receipts::registerArea(registry);
    area::monthly_report::registerArea(registry);
    area::operations::registerArea(registry);
    area::outsourced::registerArea(registry);
    area::sales::registerArea(registry);
    area::organisation::registerArea(registry);
    area::pages::registerArea(registry);
    area::hosts::registerArea(registry);
    area::purchasing::registerArea(registry);
    area::receivables::registerArea(registry);
    area::management::registerArea(registry);
    area::finance::registerArea(registry);
    // Last: routes and screens of areas not built yet.
    area::pending::registerArea(registry);
    // These run even after the pending area, so they find the registry with all built-in entries
    // in place. The default empty vector adds nothing. The entries are plain function pointers
    // called without a test, so none may be null.
    for (const KAreaRegister add : extra)
        add(registry);
}
