/*
 * Registers the wiki's two screens and a QA entry with the area registry. Both screen factories
 * give null while no VelmarWiki instance exists, and the topic factory also does so for a blank
 * topic.
 */
#include "kits/wiki/area.h"

#include "kits/wiki/wiki.h"
#include "nav/area_registry.h"

void area::wiki::registerArea(KAreaRegistry &registry)
{
    // The client is a service of the shell area, which fills its configuration.
    registry.addScreen<VelmarWikiArgs>([](VelmarWikiArgs args) -> QWidget * {
        if (!VelmarWiki::hasInstance())
            return nullptr;
        return wikiThemed(new VelmarWikiScreen(&VelmarWiki::instance(), std::move(args.tab)));
    });
    registry.addScreen<VelmarWikiTopicArgs>([](VelmarWikiTopicArgs args) -> QWidget * {
        if (!VelmarWiki::hasInstance())
            return nullptr;
        const QString ref = args.topic.trimmed();
        if (ref.isEmpty())
            return nullptr;
        return wikiThemed(new VelmarWikiTopicScreen(&VelmarWiki::instance(), ref, args.title));
    });
    // wiki_topic:<id>: a topic page by its id.
    registry.addQaEntry("wiki_topic", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // The id is the second part; a missing one becomes 0, which the check below turns away
        // together with negative numbers.
        const qint64 id = parts.size() >= 2 ? KQaOpen::number(parts[1]) : 0;
        if (id < 1)
            return std::nullopt;
        return KQaOpen::route(QStringLiteral("wiki_topic"), id);
    });
}
