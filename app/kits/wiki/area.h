#pragma once

class KAreaRegistry;

/// The help wiki's pages: "VelmarWikiScreen" (value "tab") and "VelmarWikiTopicScreen"
/// ("topic", "title"), and the QA entry "wiki_topic:<id>".
namespace area::wiki {
void registerArea(KAreaRegistry &registry);
}
