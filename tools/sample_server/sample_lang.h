#pragma once

#include "local_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>

/// The language a sample answer is written in: the client sends its interface language as
/// `ui_lang` ("pt", "jp" or "en"; "ja" reads as Japanese too). Anything else, or nothing, is
/// answered in Portuguese, the sample company's own language.
enum class KSampleLang { Pt, Ja, En };

[[nodiscard]] inline KSampleLang kSampleLangOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return KSampleLang::Ja;
    if (uiLang.startsWith(u'e'))
        return KSampleLang::En;
    return KSampleLang::Pt;
}

[[nodiscard]] inline KSampleLang kSampleLangOf(const KLocalHttpRequest &request)
{
    return kSampleLangOf(request.queryValue(QStringLiteral("ui_lang")));
}

/// One of three UTF-8 texts, by language.
[[nodiscard]] inline QString kSamplePick(KSampleLang lang, const char *pt, const char *ja,
                                         const char *en)
{
    return QString::fromUtf8(lang == KSampleLang::Ja ? ja : lang == KSampleLang::En ? en : pt);
}

/// The credit of the map tiles the sample server draws itself (streets and blocks of no
/// survey or outside source), in a screen's language (pt, jp or ja; any other reads English).
[[nodiscard]] inline QString kSampleTileCredit(const QString &lang)
{
    if (lang == u"pt")
        return QStringLiteral("Mapa de exemplo desenhado pelo servidor de demonstração");
    if (lang.startsWith(u'j'))
        return QStringLiteral("デモサーバーが描いた見本の地図");
    return QStringLiteral("Sample map drawn by the demo server");
}

/// One of three texts made at run time, by language.
[[nodiscard]] inline QString kSamplePick(KSampleLang lang, const QString &pt, const QString &ja,
                                         const QString &en)
{
    return lang == KSampleLang::Ja ? ja : lang == KSampleLang::En ? en : pt;
}

/// A labelled text in the three languages.
struct KSampleText {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

/// The texts of a table as {key: text} in one language.
template <std::size_t N>
[[nodiscard]] QJsonObject kSampleTexts(KSampleLang lang, const KSampleText (&table)[N])
{
    QJsonObject out;
    for (const KSampleText &text : table)
        out.insert(QString::fromLatin1(text.key), kSamplePick(lang, text.pt, text.ja, text.en));
    return out;
}

/// A sample text as written in Portuguese, with its Japanese and English. A text made at run
/// time is written with numbered holes, "{1} pessoas": a text of that shape is put in the other
/// language with what stood in each hole put in that language too.
struct KSamplePhrase {
    const char *pt;
    const char *ja;
    const char *en;
};

/// `text` in `lang` when it is one of `phrases`' Portuguese texts, or of the shape of one with
/// holes; otherwise `text` as it stands.
template <std::size_t N>
[[nodiscard]] QString kSamplePhraseIn(const QString &text, KSampleLang lang,
                                      const KSamplePhrase (&phrases)[N])
{
    if (lang == KSampleLang::Pt || text.isEmpty())
        return text;
    for (const KSamplePhrase &phrase : phrases) {
        if (text == QString::fromUtf8(phrase.pt))
            return kSamplePick(lang, phrase.pt, phrase.ja, phrase.en);
    }
    // The shapes with holes, each made a pattern once per table.
    struct Shape {
        QRegularExpression pattern;
        QList<int> holes; // the hole each capture stands in, in order
        const KSamplePhrase *phrase;
    };
    thread_local QHash<const void *, QList<Shape>> shapesOf;
    auto found = shapesOf.find(&phrases);
    if (found == shapesOf.end()) {
        QList<Shape> shapes;
        static const QRegularExpression hole(QStringLiteral("\\{(\\d)\\}"));
        for (const KSamplePhrase &phrase : phrases) {
            const QString pt = QString::fromUtf8(phrase.pt);
            Shape shape{{}, {}, &phrase};
            QString pattern = QStringLiteral("^");
            qsizetype at = 0;
            for (const QRegularExpressionMatch &m : hole.globalMatch(pt)) {
                pattern += QRegularExpression::escape(pt.mid(at, m.capturedStart() - at)) +
                           QStringLiteral("(.+?)");
                shape.holes.append(m.captured(1).toInt());
                at = m.capturedEnd();
            }
            if (shape.holes.isEmpty())
                continue;
            shape.pattern = QRegularExpression(pattern + QRegularExpression::escape(pt.mid(at)) +
                                                   QStringLiteral("$"),
                                               QRegularExpression::DotMatchesEverythingOption);
            shapes.append(shape);
        }
        found = shapesOf.insert(&phrases, shapes);
    }
    for (const Shape &shape : std::as_const(*found)) {
        const QRegularExpressionMatch m = shape.pattern.match(text);
        if (!m.hasMatch())
            continue;
        QString out = kSamplePick(lang, shape.phrase->pt, shape.phrase->ja, shape.phrase->en);
        for (qsizetype i = 0; i < shape.holes.size(); ++i)
            out.replace(QStringLiteral("{%1}").arg(shape.holes.at(i)),
                        kSamplePhraseIn(m.captured(int(i) + 1), lang, phrases));
        return out;
    }
    return text;
}

/// `value` with its texts put in `lang` (see kSamplePhraseIn), through objects and lists
/// (member names stay). Texts the table does not hold, names and numbers among them, stay as
/// written.
template <std::size_t N>
[[nodiscard]] QJsonValue kSampleInLanguage(const QJsonValue &value, KSampleLang lang,
                                           const KSamplePhrase (&phrases)[N])
{
    if (lang == KSampleLang::Pt)
        return value;
    if (value.isString())
        return kSamplePhraseIn(value.toString(), lang, phrases);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(kSampleInLanguage(item, lang, phrases));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = kSampleInLanguage(it.value(), lang, phrases);
        return out;
    }
    return value;
}

/// An answer object with its texts put in `lang` (see above).
template <std::size_t N>
[[nodiscard]] QJsonObject kSampleInLanguage(const QJsonObject &object, KSampleLang lang,
                                            const KSamplePhrase (&phrases)[N])
{
    return kSampleInLanguage(QJsonValue(object), lang, phrases).toObject();
}

/// The language of a request from any of the client's parts: `ui_lang` when the request names
/// one, else the floor module's "X-Dadi-Lang" header (its requests carry no `ui_lang`).
[[nodiscard]] inline KSampleLang kSampleAskedLang(const KLocalHttpRequest &request)
{
    const QString uiLang = request.queryValue(QStringLiteral("ui_lang"));
    if (!uiLang.isEmpty())
        return kSampleLangOf(uiLang);
    return kSampleLangOf(QString::fromLatin1(request.header("X-Dadi-Lang")));
}

/// `value` with its texts put in `lang` (see kSampleInLanguage), but for the members named in
/// `keep`, at any depth: values the client sends back or keys on (a choice's "value") stay
/// as written.
template <std::size_t N>
[[nodiscard]] QJsonValue kSampleInLanguageKeeping(const QJsonValue &value, KSampleLang lang,
                                                  const KSamplePhrase (&phrases)[N],
                                                  const QStringList &keep)
{
    if (lang == KSampleLang::Pt || keep.isEmpty())
        return kSampleInLanguage(value, lang, phrases);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(kSampleInLanguageKeeping(item, lang, phrases, keep));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (!keep.contains(it.key()))
                it.value() = kSampleInLanguageKeeping(it.value(), lang, phrases, keep);
        }
        return out;
    }
    return kSampleInLanguage(value, lang, phrases);
}

/// An answer object put in `lang` with the members named in `keep` as written (see above).
template <std::size_t N>
[[nodiscard]] QJsonObject kSampleInLanguageKeeping(const QJsonObject &object, KSampleLang lang,
                                                   const KSamplePhrase (&phrases)[N],
                                                   const QStringList &keep)
{
    return kSampleInLanguageKeeping(QJsonValue(object), lang, phrases, keep).toObject();
}

/// A JSON answer written out (a data file) with its texts put in `lang` (but for the members
/// named in `keep`); anything that is not a JSON object or list goes out as it
/// came. The answer's member order becomes Qt's (sorted).
template <std::size_t N>
[[nodiscard]] QByteArray kSampleJsonInLanguage(const QByteArray &json, KSampleLang lang,
                                               const KSamplePhrase (&phrases)[N],
                                               const QStringList &keep = {})
{
    if (lang == KSampleLang::Pt)
        return json;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return json;
    const QJsonValue translated = kSampleInLanguageKeeping(
        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), lang,
        phrases, keep);
    return (translated.isArray() ? QJsonDocument(translated.toArray())
                                 : QJsonDocument(translated.toObject()))
        .toJson(QJsonDocument::Compact);
}
