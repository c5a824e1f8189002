#pragma once

// The face of the profile area: the signed-in user's own page (who they are, language and text
// size, notifications, account and sign-out, about), opened by class name ("ProfileScreen")
// from the shells and the route "profile". Nothing else of this folder is seen outside it.

#include "screens/profile/model/profile_page.h"

#include <QList>
#include <QString>

class QWidget;

/// The blocks the server describes at the foot of the profile tab (profile_page.php): today's
/// clock status, the personal QR code with a scan button, a panel of information fields, links
/// to trusted web pages. A pure builder; the caller owns the views. UI thread.
namespace ProfileWebBlocks {
[[nodiscard]] QList<QWidget *> build(const ProfilePage &page);
/// The colour of an information field's tone ("rose", "teal" …; any other: the default blue).
[[nodiscard]] QColor toneColor(const QString &tone);
} // namespace ProfileWebBlocks
