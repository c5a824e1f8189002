#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

struct zip;
struct zip_file;

/// Reading Office Open XML packages (workbooks, documents, presentations) from bytes held in
/// memory, within limits that hold for hostile files: at most 40 MiB inflated per XML part
/// (counted on the bytes actually inflated, never more than the part declares), at most
/// 256 MiB of XML per file, no document type declarations (so no entity expansion) and at most
/// 256 levels of nesting. Failures are thrown as `kpkg::Failure` and turned into error codes
/// by the readers. Any thread; nothing is shared.
namespace kpkg {

inline constexpr qint64 kMaxPartBytes = 41943040;
inline constexpr qint64 kMaxXmlBytes = 268435456;
inline constexpr int kMaxParts = 1024;
inline constexpr int kMaxDepth = 256;

/// One of the code words "bad_file", "too_big", "encrypted".
struct Failure {
    QString code;
};
[[noreturn]] void fail(const char *code);

/// True for the start of a compound document, the container of password-protected Office
/// files (at least 8 bytes starting D0 CF).
[[nodiscard]] bool isCompoundDocument(const QByteArray &bytes);

/// A ZIP package opened once over bytes the caller keeps alive.
class Package final {
public:
    /// Throws "encrypted" for a compound document and "bad_file" for anything that is no ZIP.
    explicit Package(const QByteArray &bytes);
    ~Package();
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    /// The names of the file entries (not folders), raw bytes as UTF-8, with their indexes.
    struct Entry {
        QString name;
        qint64 index = 0;
    };
    [[nodiscard]] const QList<Entry> &files() const { return m_files; }
    /// The index of the entry named exactly `name`, -1 when there is none.
    [[nodiscard]] qint64 find(const QString &name) const;
    /// A stream over one XML part, charged to the file's XML budget: "too_big" when the part
    /// declares more than 40 MiB or the file's parts together more than 256 MiB. The stream
    /// ends with an error when the data runs past its declared size or fails its checksum.
    [[nodiscard]] std::unique_ptr<class Part> open(qint64 index);

private:
    zip *m_zip = nullptr;
    QList<Entry> m_files;
    qint64 m_xmlBytes = 0;
};

/// The inflated data of one part, never more than it declares. Data past the declared size
/// ends the stream: inflating on (into a scratch buffer) past 40 MiB gives "too_big", less
/// gives "bad_file", as do a short entry and a failed checksum.
class Part final : public QIODevice {
public:
    Part(::zip_file *file, qint64 size);
    ~Part() override;
    [[nodiscard]] bool isSequential() const override { return true; }
    /// The failure met so far (null when none).
    [[nodiscard]] const char *failure() const { return m_failure; }
    /// Reads on to the declared end and one byte past it; the failure, if any.
    const char *finish();

protected:
    qint64 readData(char *data, qint64 max) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void checkEnd();
    ::zip_file *m_file;
    qint64 m_left;
    bool m_ended = false;
    const char *m_failure = nullptr;
};

/// A forward walk over one XML part that keeps its depth (the root element is at depth 1).
/// `next` throws "bad_file" for malformed XML, a document type declaration or nesting deeper
/// than 256; names are local names (the namespace prefix dropped).
class XmlWalk final {
public:
    explicit XmlWalk(std::unique_ptr<Part> part);
    /// The next token; false at the end of the document.
    bool next();
    [[nodiscard]] bool isStart() const { return m_token == QXmlStreamReader::StartElement; }
    [[nodiscard]] bool isEnd() const { return m_token == QXmlStreamReader::EndElement; }
    [[nodiscard]] bool isText() const { return m_token == QXmlStreamReader::Characters; }
    /// Depth of the current element (start or end token) or of the text's parent element.
    [[nodiscard]] int depth() const { return m_depth; }
    [[nodiscard]] QStringView name() const { return m_reader.name(); }
    [[nodiscard]] QStringView prefix() const { return m_reader.prefix(); }
    [[nodiscard]] QStringView text() const { return m_reader.text(); }
    /// The value of the attribute with this local name, or a null string.
    [[nodiscard]] QString attr(QStringView local) const;
    /// The same as a view, valid until the next token (null when absent).
    [[nodiscard]] QStringView attrView(QStringView local) const;
    [[nodiscard]] bool has(QStringView local) const;
    /// Every attribute value of the current start element whose local name is `local`.
    [[nodiscard]] QStringList attrs(QStringView local) const;

private:
    [[noreturn]] void broken();
    /// The current start element's attributes, built once per element (the reader builds a
    /// fresh list on every call).
    [[nodiscard]] const QXmlStreamAttributes &attributes() const;
    std::unique_ptr<Part> m_part;
    QXmlStreamReader m_reader;
    mutable QXmlStreamAttributes m_attributes;
    mutable bool m_attributesRead = false;
    QXmlStreamReader::TokenType m_token = QXmlStreamReader::NoToken;
    int m_depth = 0;
    bool m_pop = false;
};

} // namespace kpkg
