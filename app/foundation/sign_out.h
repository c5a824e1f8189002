#pragma once

#include <QCoro/QCoroTask>

/// Signs the user out the one way every entry does (the profile's account tab, the desktop user
/// menu, after a deletion request): while the bearer still works, the server forgets this
/// device's push token and ends the session (either may fail, silently); then the module hub is
/// emptied and the local session ends, which returns the root view to the login screen. Never
/// throws. UI thread.
QCoro::Task<void> kSignOut();
