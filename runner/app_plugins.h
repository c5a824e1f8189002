#pragma once

class KPlatformChannels;

/// Registers the platform plug-ins that App relies on with `registry`, in their fixed order.
/// Each plug-in is recorded under its own name and adds the channels it answers. UI thread.
void registerAppPlugins(KPlatformChannels &registry);
