#pragma once

class KAreaRegistry;

/// Organisation and administration: the approvals of device enrolment.
namespace area::organisation {
void registerArea(KAreaRegistry &registry);
}
