/*
 * Copies an SVG token by token from an XML reader to a writer and gives up with nothing on the
 * first parse error. Document type declarations, entity references and image elements that link
 * outside are left out of the copy.
 */
#include "ui/image/safe_svg.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isForeignImage(const QXmlStreamReader &reader)
{
    if (reader.name().compare(QLatin1String("image"), Qt::CaseInsensitive) != 0)
        return false;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        // name() comes without the namespace prefix, so href and xlink:href are both tested.
        if (attribute.name() == QLatin1String("href") &&
            !attribute.value().trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

std::optional<QByteArray> kSafeSvg(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxSvgBytes)
        return std::nullopt;
    QXmlStreamReader reader(bytes);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int skipDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return std::nullopt;
        // Counts the open elements inside a dropped image, so its children go with it and copying
        // resumes only after its own end tag.
        if (skipDepth > 0) {
            if (reader.isStartElement())
                ++skipDepth;
            else if (reader.isEndElement())
                --skipDepth;
            continue;
        }
        if (reader.isStartElement() && isForeignImage(reader)) {
            skipDepth = 1;
            continue;
        }
        if (reader.tokenType() == QXmlStreamReader::DTD ||
            reader.tokenType() == QXmlStreamReader::EntityReference)
            continue;
        writer.writeCurrentToken(reader);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}
