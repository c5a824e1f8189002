#pragma once

#include <QByteArray>
#include <QString>

/// The shared menu answers with every area's own entries merged in. An area adds its entries to
/// the web menu, the side rail and the module hub in data/areas/<area>/ without editing the
/// shared files:
///   web_menu.json   {"sections": [<section>…], "groups": [{"section": "<id>", <group>…}…]}
///   rail_menu.json  {"modules": [<rail section>…]}
///   modules.json    {"modules": [<module row>…]}
/// An entry with "after" goes right behind the entry of the list it names (a section's or rail
/// section's "id", a module row's "key", a group's or a group item's "label"), else at the end;
/// "after" and a group's "section" are not part of the answer. A group whose label the section
/// has already is no second group: its items join the existing one's, each placed by its own
/// "after", so an area adds entries to a shared group without editing the shared file. Areas are
/// merged in the order of their folder names. `relative` is the data file's path below the data
/// folder; other files, and a base that is no JSON object, come back unchanged.
[[nodiscard]] QByteArray kSampleMergeAreaMenus(const QString &dataDir, const QString &relative,
                                               const QByteArray &base);
