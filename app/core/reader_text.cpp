/*
 * Picks between a record's shown text and the original kept beside it under the same name plus
 * "_original"; `readerHasOriginal` compares both results of `readerText`.
 */
#include "core/reader_text.h"

QString readerText(const kjson::Object &record, const QString &field, bool showOriginal)
{
    const QByteArray name = field.toUtf8();
    const QString shown =
        kjson::str(kjson::at(record, std::string_view(name.constData(), size_t(name.size()))));
    if (!showOriginal)
        return shown;
    const QByteArray originalName = name + "_original";
    const kjson::Value *original =
        kjson::at(record, std::string_view(originalName.constData(), size_t(originalName.size())));
    // A missing, non-string or blank original falls back to the shown text.
    if (original && original->is_string() && !kjson::trimmed(original).isEmpty())
        return kjson::str(original);
    return shown;
}

bool readerHasOriginal(const kjson::Object &record, const QStringList &fields)
{
    for (const QString &field : fields) {
        // Outer whitespace is ignored: " Hi" against "Hi" is no difference.
        if (readerText(record, field, true).trimmed() != readerText(record, field).trimmed())
            return true;
    }
    return false;
}
