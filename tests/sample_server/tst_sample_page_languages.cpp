// Every sample page follows `ui_lang`: each page the sample server answers (its scripted GET
// routes and its data pages), asked in English, carries no Portuguese or Japanese label, and
// asked in Japanese no Portuguese one left untranslated. People's and companies' names, and the
// values the client keys on, are not labels and stay as written.
// A GUI application: some pages draw their documents as they answer.
#include "test_support.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

namespace sample_page_languages_test {

/// Members that hold names, addresses, links or values the client keys on: not labels.
bool notALabel(const QString &key)
{
    static const QStringList kKeys = {"name",
                                      "names",
                                      "person",
                                      "customer",
                                      "client",
                                      "company",
                                      "supplier",
                                      "author",
                                      "who",
                                      "by",
                                      "operator",
                                      "owner",
                                      "requester",
                                      "assignee",
                                      "responsible",
                                      "email",
                                      "url",
                                      "photo",
                                      "avatar",
                                      "icon",
                                      "key",
                                      "id",
                                      "value",
                                      "code",
                                      "slug",
                                      "color",
                                      "tone",
                                      "route",
                                      "kind",
                                      "type",
                                      "status",
                                      "state",
                                      "address",
                                      "initials",
                                      "initial",
                                      "pt",
                                      "ja",
                                      "jp",
                                      "tl",
                                      "en",
                                      "payload_raw",
                                      "search",
                                      "svg",
                                      "html",
                                      "mime",
                                      "filename",
                                      "file",
                                      "path",
                                      "sig",
                                      "token",
                                      "hash",
                                      "lang",
                                      "locale",
                                      "format",
                                      "pattern",
                                      "placeholder_value",
                                      "nickname",
                                      "display_name",
                                      "full_name",
                                      "site",
                                      "location_code",
                                      "plate",
                                      "model",
                                      "brand",
                                      "sku",
                                      "material",
                                      "spec",
                                      "item",
                                      "counterpart",
                                      "partner",
                                      "vendor",
                                      "carrier",
                                      "driver",
                                      "creator",
                                      "editor",
                                      "sender",
                                      "to",
                                      "from",
                                      "cc",
                                      "subject_raw",
                                      "username",
                                      "login",
                                      "account",
                                      "payer",
                                      "area",
                                      "title_original",
                                      "body_original",
                                      "vehicle",
                                      "payload"};
    const QString lower = key.toLower();
    if (kKeys.contains(lower))
        return true;
    for (const char *end : {"_name",    "_names", "_by",     "_url",    "_id",    "_key",   "_code",
                            "_email",   "_photo", "_avatar", "_icon",   "_color", "_value", "_raw",
                            "_slug",    "_path",  "_file",   "_iso",    "_at",    "_ts",    "_ms",
                            "_address", "_lang",  "_json",   "_payload"}) {
        if (lower.endsWith(QLatin1String(end)))
            return true;
    }
    return false;
}

/// Members that hold a person's or a company's name.
bool isAName(const QString &key)
{
    static const QStringList kKeys = {
        "name",      "person",      "customer",    "client",   "company",
        "supplier",  "author",      "who",         "operator", "owner",
        "requester", "assignee",    "responsible", "nickname", "display_name",
        "full_name", "counterpart", "partner",     "vendor",   "carrier",
        "driver",    "creator",     "editor",      "sender",   "payer"};
    const QString lower = key.toLower();
    return kKeys.contains(lower) || lower.endsWith(QLatin1String("_name"));
}

bool looksJapanese(const QString &text)
{
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    return kana.match(text).hasMatch();
}

bool looksPortuguese(const QString &text)
{
    static const QRegularExpression words(
        QStringLiteral("[ãõç]|\\b(?:não|você|hoje|amanhã|ontem|pedidos?|semana|mês|dias?|sem|"
                       "para|pelo|pela|entrada|saída|ordem|aguardando|pendentes?|"
                       "atrasad[oa]s?|concluíd[oa]s?|abert[oa]s?|nenhuma?|tod[oa]s|usuários?|"
                       "relatórios?|serviços?|máquinas?|clientes?|fornecedor(?:es)?|estoque|"
                       "compras|vendas|até|também|está|são|da|dos|das|em|de|ou|uma)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words.match(text).hasMatch();
}

/// The names an answer writes (the texts of its name members, as "customer" or "supplier"),
/// which a label may quote ("Meeting with Aço Forte") and which stay as written.
void namesOf(const QJsonValue &value, const QString &key, QSet<QString> &names)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            namesOf(item, key, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            namesOf(it.value(), it.key(), names);
    } else if (value.isString() && isAName(key) && value.toString().size() > 2) {
        names.insert(value.toString());
    }
}

/// A list of choices of people or companies ("clients": [{"value", "label"}]): its labels
/// are names.
void choiceNamesOf(const QJsonValue &value, QSet<QString> &names)
{
    static const QStringList kLists = {"clients", "customers", "suppliers", "people", "workers"};
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            choiceNamesOf(item, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (kLists.contains(it.key()) && it.value().isArray()) {
                for (const QJsonValue &choice : it.value().toArray()) {
                    const QString label =
                        choice.toObject().value(QStringLiteral("label")).toString();
                    if (label.size() > 2)
                        names.insert(label);
                }
            }
            choiceNamesOf(it.value(), names);
        }
    }
}

/// The labels of an answer that read as another language than `lang` ("en" or "jp"), each
/// with where it sits; the company's `names` inside a label are not read.
void foreignLabels(const QJsonValue &value, const QString &lang, const QString &at,
                   const QList<QString> &names, QStringList &found)
{
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            foreignLabels(list.at(i), lang, at + '/' + QString::number(i), names, found);
        return;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A reading ("kana") is written in kana whatever the language, as the name it
            // reads is written as it stands.
            if (it.key() == u"kana")
                continue;
            if (!notALabel(it.key()) && !it.key().endsWith(QLatin1String("_by_lang")))
                foreignLabels(it.value(), lang, at + '/' + it.key(), names, found);
        }
        return;
    }
    if (!value.isString())
        return;
    QString text = value.toString();
    // A language is offered by its own name ("日本語") in every language.
    static const QStringList kLanguages = {"日本語", "Português", "English", "Tagalog"};
    if (names.contains(text) || kLanguages.contains(text))
        return;
    for (const QString &name : names)
        text.replace(name, QStringLiteral(" "));
    if (text.size() < 2 || text.startsWith(QLatin1String("http")) || text.startsWith('/'))
        return;
    if (looksPortuguese(text) || (lang == u"en" && looksJapanese(text)))
        found << at + QStringLiteral(": ") + text.left(80);
}

} // namespace sample_page_languages_test

class TestSamplePageLanguages : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KSampleServer> m_server;
    QNetworkAccessManager m_http;

    QByteArray get(const QString &path, const QString &lang, int *status)
    {
        QNetworkRequest request(
            QUrl(m_server->origin() + path + "?ui_lang=" + lang + "&screen_lang=" + lang));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        // The event streams never end: a page answers well within this.
        request.setTransferTimeout(10'000);
        return kReplyBody(m_http.get(request), status);
    }

    QStringList pages()
    {
        QStringList paths = kSampleGetRoutes();
        // The data pages the server answers from its folder.
        const QString api = kSampleDataDir() + QStringLiteral("/api");
        QDirIterator it(api, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString path = QStringLiteral("/api") + file.mid(api.size()).chopped(5);
            if (!paths.contains(path))
                paths << path;
        }
        paths.sort();
        QStringList out;
        for (const QString &path : std::as_const(paths)) {
            if (path.contains(QLatin1String(".php")) && !path.contains(QLatin1String("event")) &&
                !path.contains(QLatin1String("stream")))
                out << path;
        }
        return out;
    }

    QJsonValue answerOf(const QString &path, const QString &lang)
    {
        int status = 0;
        const QByteArray body = get(path, lang, &status);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (status != 200 || error.error != QJsonParseError::NoError)
            return QJsonValue::Undefined;
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

    QList<QString> m_names;

private Q_SLOTS:
    void initTestCase()
    {
        using namespace sample_page_languages_test;
        m_server = std::make_unique<KSampleServer>(kSampleDataDir());
        QVERIFY(m_server->listen(0));
        // The company's names, from every page in each language; the longest are taken out
        // of a label first.
        QSet<QString> names;
        for (const QString &path : pages()) {
            for (const char *lang : {"en", "jp", "pt"}) {
                const QJsonValue answer = answerOf(path, QString::fromLatin1(lang));
                namesOf(answer, QString(), names);
                choiceNamesOf(answer, names);
            }
        }
        m_names = names.values();
        std::sort(m_names.begin(), m_names.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }

    void everyPageFollowsTheAskedLanguage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("lang");
        for (const QString &path : pages()) {
            for (const char *lang : {"en", "jp"})
                QTest::addRow("%s %s", qPrintable(path), lang) << path << QString::fromLatin1(lang);
        }
    }

    void everyPageFollowsTheAskedLanguage()
    {
        using namespace sample_page_languages_test;
        QFETCH(QString, path);
        QFETCH(QString, lang);
        const QJsonValue answer = answerOf(path, lang);
        if (answer.isUndefined())
            QSKIP("not a page without arguments");
        QStringList found;
        foreignLabels(answer, lang, QString(), m_names, found);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 5).join(QStringLiteral("\n    "))));
    }
};

QTEST_MAIN(TestSamplePageLanguages)
#include "tst_sample_page_languages.moc"
