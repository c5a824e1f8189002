/*
 * Opens a ZIP archive held in memory and streams single entries out of it as XML tokens.
 * `Package::open` hands out a `Part`, which inflates one entry and counts down its declared size;
 * `XmlWalk` owns that `Part` and pulls from it through a `QXmlStreamReader`. Trouble met while
 * inflating is kept in `m_failure` instead of being thrown, and `XmlWalk` later throws it as a
 * `Failure`. A `Part` reads through the archive handle of its `Package`, so the package has to
 * outlive the parts and walks made from it.
 */
#include "viewers/viewer_package.h"

#include "viewers/viewer_files.h"

#include <zip.h>

namespace kpkg {

void fail(const char *code)
{
    throw Failure{QString::fromLatin1(code)};
}

bool isCompoundDocument(const QByteArray &bytes)
{
    return bytes.size() >= 8 && uchar(bytes[0]) == 0xD0 && uchar(bytes[1]) == 0xCF;
}

Part::Part(::zip_file *file, qint64 size) : m_file(file), m_left(size)
{
    QIODevice::open(QIODevice::ReadOnly);
}

Part::~Part()
{
    zip_fclose(m_file);
}

qint64 Part::readData(char *data, qint64 max)
{
    // A failure is final: each later read gives -1 again, so the reader above can't go on past it.
    if (m_failure)
        return -1;
    if (max <= 0)
        return 0;
    // -1 stands for the end of the data as well as for a failure; `failure()` tells the two apart.
    // The first read that finds nothing left triggers the check of the checksum and the real size.
    if (m_left == 0) {
        checkEnd();
        return -1;
    }
    const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(std::min(max, m_left)));
    // Zero bytes while `m_left` is above 0 means the entry is shorter than it declares.
    if (got <= 0) {
        m_failure = "bad_file";
        return -1;
    }
    m_left -= got;
    return got;
}

void Part::checkEnd()
{
    if (m_ended)
        return;
    m_ended = true;
    // Reaching the end checks the CRC; data past the declared size is inflated only to learn
    // whether it is a bomb, into a small buffer, and never past the part limit.
    char scratch[16384];
    qint64 extra = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(m_file, scratch, sizeof scratch);
        if (got < 0) {
            m_failure = "bad_file";
            return;
        }
        if (got == 0)
            break;
        extra += got;
        if (extra > kMaxPartBytes) {
            m_failure = "too_big";
            return;
        }
    }
    if (extra > 0)
        m_failure = "bad_file";
}

const char *Part::finish()
{
    if (!m_failure) {
        char sink[16384];
        // What the consumer left unread must still be inflated, or the checksum would not be
        // reached.
        while (m_left > 0 && !m_failure)
            readData(sink, sizeof sink);
        checkEnd();
    }
    return m_failure;
}

Package::Package(const QByteArray &bytes)
{
    if (isCompoundDocument(bytes))
        fail("encrypted");
    m_zip = kzip::openArchive(bytes);
    if (!m_zip)
        fail("bad_file");
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // A package of more entries than any real one carries is refused before it is listed.
    if (count < 0 || count > 65536) {
        // The destructor does not run for a constructor that throws, so the handle is released
        // here.
        zip_discard(m_zip);
        fail(count < 0 ? "bad_file" : "too_big");
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QByteArray name(raw);
        if (name.isEmpty() || name.endsWith('/'))
            continue;
        m_files.append({QString::fromUtf8(name), qint64(i)});
    }
}

Package::~Package()
{
    zip_discard(m_zip);
}

qint64 Package::find(const QString &name) const
{
    // Names are compared exactly, case included; of two entries with the same name the first is
    // found.
    for (const Entry &entry : m_files) {
        if (entry.name == name)
            return entry.index;
    }
    return -1;
}

std::unique_ptr<Part> Package::open(qint64 index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail("bad_file");
    if (stat.size > zip_uint64_t(kMaxPartBytes))
        fail("too_big");
    // Charged by the declared size and not given back, so opening one part twice counts twice.
    m_xmlBytes += qint64(stat.size);
    if (m_xmlBytes > kMaxXmlBytes)
        fail("too_big");
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        fail("bad_file");
    return std::make_unique<Part>(file, qint64(stat.size));
}

XmlWalk::XmlWalk(std::unique_ptr<Part> part) : m_part(std::move(part))
{
    m_reader.setNamespaceProcessing(true);
    m_reader.setDevice(m_part.get());
}

void XmlWalk::broken()
{
    // A part that ran past its size says why, whatever the XML reader made of the cut.
    const char *why = m_part->failure();
    fail(why ? why : "bad_file");
}

bool XmlWalk::next()
{
    // The depth drops only when the token after an end tag is fetched, so an end token still
    // reports its own element's depth: for b inside a, the start and the end of b both give 2, the
    // end of a gives 1.
    if (m_pop) {
        --m_depth;
        m_pop = false;
    }
    m_attributesRead = false;
    while (!m_reader.atEnd()) {
        m_token = m_reader.readNext();
        switch (m_token) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxDepth)
                broken();
            return true;
        case QXmlStreamReader::EndElement:
            m_pop = true;
            return true;
        case QXmlStreamReader::Characters:
            return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // No document type declarations: nothing is expanded from one.
            fail("bad_file");
        case QXmlStreamReader::Invalid:
            broken();
        default:
            break;
        }
    }
    if (m_reader.hasError())
        broken();
    // Well-formed XML is not enough: the part is read to its end so that its size and checksum are
    // checked too.
    if (const char *why = m_part->finish())
        fail(why);
    return false;
}

const QXmlStreamAttributes &XmlWalk::attributes() const
{
    if (!m_attributesRead) {
        m_attributes = m_reader.attributes();
        m_attributesRead = true;
    }
    return m_attributes;
}

QString XmlWalk::attr(QStringView local) const
{
    // Prefixes are not compared, so `r:id` matches `id`; the first match counts.
    for (const QXmlStreamAttribute &attribute : attributes()) {
        if (attribute.name() == local)
            return attribute.value().toString();
    }
    return {};
}

QStringView XmlWalk::attrView(QStringView local) const
{
    for (const QXmlStreamAttribute &attribute : attributes()) {
        if (attribute.name() == local)
            return attribute.value();
    }
    return {};
}

bool XmlWalk::has(QStringView local) const
{
    for (const QXmlStreamAttribute &attribute : attributes()) {
        if (attribute.name() == local)
            return true;
    }
    return false;
}

QStringList XmlWalk::attrs(QStringView local) const
{
    QStringList values;
    for (const QXmlStreamAttribute &attribute : attributes()) {
        if (attribute.name() == local)
            values.append(attribute.value().toString());
    }
    return values;
}

} // namespace kpkg
