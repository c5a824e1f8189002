/*
 * Gives the help wiki its settings and builds its topic pages. The endpoint and the labels are
 * read once, on first use, whereas the headers and the language are stored as functions.
 */
#include "foundation/wiki.h"

#include "core/config.h"
#include "core/session.h"
#include "nav/screen_registry.h"

namespace {

QHash<QString, QHash<QString, QString>> screenLabels()
{
    QHash<QString, QHash<QString, QString>> labels;
// Each entry of the included list expands to one insert, keyed by screen with three translations;
// a repeated key would replace the earlier entry.
#define K_WIKI_LABEL(key, pt, ja, en)                                                              \
    labels.insert(QStringLiteral(key), {{QStringLiteral("pt"), QStringLiteral(pt)},                \
                                        {QStringLiteral("ja"), QStringLiteral(ja)},                \
                                        {QStringLiteral("en"), QStringLiteral(en)}});
#include "foundation/wiki_labels.inc"
#undef K_WIKI_LABEL
    return labels;
}

} // namespace

const KWikiConfig &wiki()
{
    static const KWikiConfig config = [] {
        KWikiConfig c;
        c.appKey = QStringLiteral("brisel");
        c.endpoint = KConfig::wikiApi();
        c.headers = &KConfig::credentialHeaders;
        // The interface's language, also while it follows the device's: the wiki's tabs and
        // buttons then speak what the screens around them speak.
        c.language = []() -> std::optional<QString> {
            if (!KSession::hasInstance() || KSession::instance().lang().isEmpty())
                return std::nullopt;
            return KSession::instance().lang();
        };
        c.timeout = std::chrono::seconds(8);
        c.screenLabels = screenLabels();
        return c;
    }();
    return config;
}

WikiPageBuilder wikiTopicDestination(qint64 id)
{
    // Callers must test the builder before running it, because calling an empty std::function
    // throws.
    if (id < 1)
        return {};
    // The id is captured by value, so the builder can outlive this call; each run makes a new
    // page.
    return [id] {
        kjson::Object values;
        values["topic"] = kjson::jstr(QString::number(id));
        return wikiThemed(KScreenRegistry::make(QStringLiteral("VelmarWikiTopicScreen"), values));
    };
}
