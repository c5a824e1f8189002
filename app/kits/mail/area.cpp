#include "kits/mail/area.h"

#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"
#include "nav/area_registry.h"

void area::mail::registerArea(KAreaRegistry &registry)
{
    // The kit's session, after the secure store, the preferences and the transport.
    registry.provide<velmail::AppState>();
    registry.fill<MailEmbedFactory>(&VelmailKit::embedScreen);
    // The mailbox's own screens come next; the embedded page shows a stand-in until then.
    registry.addPendingScreen(QStringLiteral("velmail::HomeScreen"));
    // First, before the session forgets its token; it never fails.
    registry.addSignOutStep(KSession::SignOutStage::First, &VelmailKit::signOut);
}
