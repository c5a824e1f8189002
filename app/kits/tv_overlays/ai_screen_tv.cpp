/*
 * Compares the view name exactly, letter case included, so an empty or differently cased name gets
 * the last key.
 */
#include "kits/tv_overlays/ai_screen_tv.h"

QString AiScreenTvScreen::keyOf(const QString &screen)
{
    if (screen == u"galaxy")
        return QStringLiteral("vuridud_galaxy");
    if (screen == u"graph")
        return QStringLiteral("vuridud");
    if (screen == u"opsmap")
        return QStringLiteral("ai-operating-map");
    return QStringLiteral("dadi_ai_office_v2");
}
