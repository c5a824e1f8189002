#pragma once

class KAreaRegistry;

/// The office workflows of the floor module: the events list, page and editor on the shared
/// workflow layer (server-described form fields, signature pad, page frame).
namespace area::office_workflows {
void registerArea(KAreaRegistry &registry);
}
