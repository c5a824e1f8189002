#pragma once

class KAreaRegistry;

/// Presentations: the deck player's routes and the web links of decks and of the deck list.
namespace area::presentations {
void registerArea(KAreaRegistry &registry);
}
