#include "kits/wiki/area.h"

#include "kits/wiki/wiki.h"
#include "nav/area_registry.h"

void area::wiki::registerArea(KAreaRegistry &registry)
{
    // The client is a service of the shell area, which fills its configuration.
    registry.addScreen("VelmarWikiScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           if (!VelmarWiki::hasInstance())
                               return nullptr;
                           const kjson::Value *tab = kjson::at(values, "tab");
                           std::optional<QString> chosen;
                           if (tab && tab->is_string())
                               chosen = kjson::qstr(tab->get_string());
                           return wikiThemed(new VelmarWikiScreen(&VelmarWiki::instance(), chosen));
                       });
    registry.addScreen("VelmarWikiTopicScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           if (!VelmarWiki::hasInstance())
                               return nullptr;
                           const QString ref = kjson::trimmed(values, "topic");
                           if (ref.isEmpty())
                               return nullptr;
                           return wikiThemed(new VelmarWikiTopicScreen(
                               &VelmarWiki::instance(), ref, kjson::str(values, "title")));
                       });
    // wiki_topic:<id>: a topic page by its id.
    registry.addQaEntry("wiki_topic", [](const QStringList &parts) -> std::optional<KQaOpen> {
        const qint64 id = parts.size() >= 2 ? KQaOpen::number(parts[1]) : 0;
        if (id < 1)
            return std::nullopt;
        return KQaOpen::route(QStringLiteral("wiki_topic"), id);
    });
}
