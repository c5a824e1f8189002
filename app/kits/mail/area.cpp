#include "kits/mail/area.h"

#include "kits/mail/mail.h"
#include "nav/area_registry.h"

void area::mail::registerArea(KAreaRegistry &registry)
{
    // First, before the session forgets its token; it never fails.
    registry.addSignOutStep(KSession::SignOutStage::First, &VelmailKit::signOut);
}
