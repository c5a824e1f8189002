#pragma once

class KAreaRegistry;

/// Organisation and administration: the approvals of device enrolment, the cleaning rota, the
/// master data, the directors' dashboards, the staff list and the directory of clients and
/// suppliers.
namespace area::organisation {
void registerArea(KAreaRegistry &registry);
}
