// The atlas keys of the sized and coloured sprites, made in one place for the bake and the
// office painter.
#include "kits/tv_office_world/model/office_art/office_art.h"

namespace office_art {

// Joins the prefix and the parts with colons, in the order given: prefix sofa with a colour and a
// width gives sofa:colour:width. The order is part of the key, so a lookup must pass its parts in
// the same order as the bake did.
QString atlasKey(QStringView prefix, std::initializer_list<KeyValue> parts)
{
    QString key = prefix.toString();
    for (const KeyValue &part : parts) {
        // The colon keeps neighbouring numbers apart: without it the parts 1, 12 and 11, 2 would
        // both run together as 112.
        key += QLatin1Char(':');
        key += part.text();
    }
    return key;
}

QString chairKey(const KeyValue &colour, int frame)
{
    return atlasKey(u"chair", {colour, frame});
}

QString plantKey(const KeyValue &kind, int frame)
{
    return atlasKey(u"plant", {kind, frame});
}

QString sofaKey(const KeyValue &colour, const KeyValue &width)
{
    return atlasKey(u"sofa", {colour, width});
}

QString longTableKey(const KeyValue &width)
{
    return atlasKey(u"lt", {width});
}

QString meetingTableKey(const KeyValue &width, const KeyValue &depth)
{
    return atlasKey(u"mt", {width, depth});
}

QString counterKey(const KeyValue &width)
{
    return atlasKey(u"counter", {width});
}

QString arcadeKey(const KeyValue &colour, bool lit)
{
    // The flag goes in as the number 1 or 0, not as a bool.
    return atlasKey(u"arcade", {colour, lit ? 1 : 0});
}

QString robotKey(int frame)
{
    return atlasKey(u"robot", {frame});
}

QString carKey(int colourIndex, int direction)
{
    // Two plain ints, so the compiler can't catch a swap: colour 2 with direction 1 is another key
    // than colour 1 with direction 2.
    return atlasKey(u"car", {colourIndex, direction});
}

QString treeKey(int frame)
{
    return atlasKey(u"tree", {frame});
}

QString benchKey(const KeyValue &width)
{
    return atlasKey(u"bn", {width});
}

QString flagKey(int frame)
{
    return atlasKey(u"flag", {frame});
}

QString dockDoorKey(int stage)
{
    return atlasKey(u"dockDoor", {stage});
}

QString forkliftKey(int direction)
{
    return atlasKey(u"forklift", {direction});
}

QString conveyorKey(const KeyValue &width)
{
    return atlasKey(u"conv", {width});
}

QString wipKey(const KeyValue &colour)
{
    return atlasKey(u"wip", {colour});
}

QString fabKey(const KeyValue &family)
{
    return atlasKey(u"fab", {family});
}

QString signKey(const KeyValue &width, const KeyValue &colour)
{
    return atlasKey(u"sign", {width, colour});
}

} // namespace office_art
