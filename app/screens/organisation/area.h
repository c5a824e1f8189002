#pragma once

class KAreaRegistry;

/// Organisation and administration: the approvals of device enrolment and the cleaning rota.
namespace area::organisation {
void registerArea(KAreaRegistry &registry);
}
