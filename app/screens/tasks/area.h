#pragma once

class KAreaRegistry;

/// Tasks: the tasks tab with its cards, table and key figures, and the form for a new task.
namespace area::tasks {
void registerArea(KAreaRegistry &registry);
}
