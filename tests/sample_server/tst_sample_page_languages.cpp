// Every sample page follows `ui_lang`: each page the sample server answers (its scripted GET
// routes and its data pages), asked in English, carries no Portuguese or Japanese label, and
// asked in Japanese no Portuguese one left untranslated. People's and companies' names, and the
// values the client keys on, are not labels and stay as written.
// A GUI application: some pages draw their documents as they answer.
#include "test_support.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QDir>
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
    static const QStringList kKeys = {
        "name", "names", "person", "customer", "client", "company", "supplier", "author", "who",
        "by", "operator", "owner", "requester", "assignee", "responsible", "email", "url", "photo",
        "avatar", "icon", "key", "id", "value", "code", "slug", "color", "tone", "route", "kind",
        "type", "status", "state", "address", "initials", "initial", "pt", "ja", "jp", "tl", "en",
        "payload_raw", "search", "svg", "html", "mime", "filename", "file", "path", "sig", "token",
        "hash", "lang", "locale", "format", "pattern", "placeholder_value", "nickname",
        "display_name", "full_name", "site", "location_code", "plate", "model", "brand", "sku",
        "material", "spec", "item", "counterpart", "partner", "vendor", "carrier", "driver",
        "creator", "editor", "sender", "to", "from", "cc", "subject_raw", "username", "login",
        "account", "payer", "area", "title_original", "body_original", "vehicle",
        // the record an editor sends back as it was written
        "document"};
    const QString lower = key.toLower();
    if (kKeys.contains(lower))
        return true;
    for (const char *end :
         {"_name",    "_names", "_by",     "_url",     "_id",      "_key",   "_code",
          "_email",   "_photo", "_avatar", "_icon",    "_color",   "_value", "_raw",
          "_slug",    "_path",  "_file",   "_iso",     "_at",      "_ts",    "_ms",
          "_address", "_lang",  "_json",   "_payload", "_original"}) {
        if (lower.endsWith(QLatin1String(end)))
            return true;
    }
    return false;
}

/// Members that hold a person's or a company's name.
bool isAName(const QString &key)
{
    static const QStringList kKeys = {
        "name",        "person",   "customer",     "client",    "company",     "supplier",
        "author",      "who",      "operator",     "owner",     "requester",   "assignee",
        "responsible", "nickname", "display_name", "full_name", "counterpart", "partner",
        "vendor",      "carrier",  "driver",       "creator",   "editor",      "sender",
        "payer",       "city"};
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
        // A name member that holds more (a table's name cell and its lines) holds names.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            namesOf(it.value(), isAName(key) ? key : it.key(), names);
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
        // A version written in another language (a report's language tabs) is offered as it
        // stands.
        const QString written = object.value(QStringLiteral("lang")).toString();
        if (!written.isEmpty() && !(written == lang || (lang == u"jp" && written == u"ja")))
            return;
        // A text still waiting for its translation is shown as it was written.
        const bool pending = object.value(QStringLiteral("translation_pending")).toBool();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (pending && it.key() == u"description")
                continue;
            // A person's reading ("kana" beside the name it reads) is written in kana whatever
            // the language, as the name is written as it stands; a page's reading is a
            // Japanese aid and is read as a label.
            if (it.key() == u"kana" && object.contains(QStringLiteral("name")))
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
    // Data written as JSON inside a text (a draft's saved fields) is not a label.
    if ((text.startsWith(u'{') || text.startsWith(u'[')) &&
        !QJsonDocument::fromJson(text.toUtf8()).isNull())
        return;
    // Addresses, paths included ("reports/sales.php?year=2024"), are not read.
    if (text.size() < 2 || text.startsWith(QLatin1String("http")) || text.startsWith('/') ||
        (!text.contains(u' ') && text.contains(u'/')))
        return;
    if (looksPortuguese(text) || (lang == u"en" && looksJapanese(text)))
        found << at + QStringLiteral(": ") + text.left(80);
}

/// A page asked with arguments: `query` with its "{member}" holes filled from the first
/// object of `list` (a list page, asked with `listQuery`) that holds every member named.
struct Asked {
    const char *path;
    const char *query;
    const char *list = nullptr;
    const char *listQuery = "";
};

const Asked kAsked[] = {
    {"/api/mobile/brisel/v1/attendance_manage_page.php", "op=meta"},
    {"/api/mobile/brisel/v1/attendance_request_view.php", "kind={kind}&id={id}",
     "/api/mobile/brisel/v1/attendance_history.php"},
    {"/api/mobile/brisel/v1/attendance_request_view.php", "kind={kind}&id={id}",
     "/api/mobile/brisel/v1/attendance_history.php", "type=overtime"},
    {"/api/mobile/brisel/v1/attendance_request_view.php", "kind={kind}&id={id}",
     "/api/mobile/brisel/v1/attendance_history.php", "type=absence"},
    {"/api/mobile/brisel/v1/calendar_stamp.php", "from=2027-01-01&to=2027-01-31"},
    {"/api/mobile/brisel/v1/dadi_dashboards.php", "report=ai"},
    {"/api/mobile/brisel/v1/dadi_dashboards.php", "report=ai_departments"},
    {"/api/mobile/brisel/v1/dadi_dashboards.php", "report=host"},
    {"/api/mobile/brisel/v1/doorbell.php", "action=list"},
    {"/api/mobile/brisel/v1/drive_page.php", "workspace=drive&action=ui"},
    {"/api/mobile/brisel/v1/drive_page.php", "workspace=drive&action=inbox"},
    {"/api/mobile/brisel/v1/dx_v2_page.php", "parte=snapshot"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=zvr"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=logistics"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=cmr"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=dx"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=tasks"},
    {"/api/mobile/brisel/v1/flow_page.php", "panel=time_tasking"},
    {"/api/mobile/brisel/v1/generic_chart_page.php", "key=attendance_month"},
    {"/api/mobile/brisel/v1/generic_chart_page.php", "key=outsourced"},
    {"/api/mobile/brisel/v1/page_view.php", "page=developer/clients"},
    {"/api/mobile/brisel/v1/page_view.php", "page=demo/blocks"},
    {"/api/mobile/brisel/v1/pre_registration_portal_page.php", "id=pre_ana"},
    {"/api/mobile/brisel/v1/receipt_detail_page.php", "ticket_id={id}",
     "/api/mobile/brisel/v1/cases_page.php"},
    {"/api/mobile/brisel/v1/receivable_detail_page.php", "id={id}&kind={kind}",
     "/api/mobile/brisel/v1/receivables_page.php"},
    {"/api/mobile/brisel/v1/report_view_page.php", "id=5"},
    {"/api/mobile/brisel/v1/report_view_page.php", "id=7"},
    {"/api/mobile/brisel/v1/schedule_poll_page.php", "poll=5"},
    {"/api/mobile/brisel/v1/schedule_poll_page.php", "poll=6"},
    {"/api/mobile/brisel/v1/schedule_poll_page.php", "poll=7"},
    {"/api/mobile/brisel/v1/task_editor_page.php", "id={id}",
     "/api/mobile/brisel/v1/tasks_page.php"},
    {"/api/mobile/brisel/v1/task_view.php", "id={id}", "/api/mobile/brisel/v1/tasks_page.php"},
    {"/api/mobile/brisel/v1/tickets.php", "id={id}", "/api/mobile/brisel/v1/cases_page.php"},
    {"/api/mobile/brisel/v1/tv_overlays.php", "screen=1"},
    {"/api/mobile/v1/dadi_contract_signature.php", "id={id}", "/api/mobile/v1/dadi_contracts.php",
     "state=signed"},
    {"/api/mobile/v1/dadi_events.php", "filter=all"},
    {"/api/mobile/v1/dadi_events.php", "id={id}", "/api/mobile/v1/dadi_events.php", "filter=all"},
    {"/api/mobile/v1/request_roadmap.php", "parte=copy"},
    {"/api/mobile/v1/stock.php", "op=meta"},
    {"/api/mobile/v1/stock_forms.php", "op=catalog_types"},
    {"/api/wiki/v1.php", "action=index"},
    {"/api/work_habits.php", "action=status"},
};

/// Pages without a page of texts to ask: files and pictures, sign-in steps, pages the demo
/// user has no right to (the private assets, the SaaS mail), and the stock editor, which opens
/// only on a catalogue choice.
const QStringList kNotAsked = {
    "/api/maps/parcels.php",
    "/api/maps/velmap.php",
    "/api/mobile/brisel/v1/daskel_asset.php",
    "/api/mobile/brisel/v1/daskel_map.php",
    "/api/mobile/brisel/v1/gyoumu_case_files.php",
    "/api/mobile/brisel/v1/media.php",
    "/api/mobile/brisel/v1/project_file.php",
    "/api/mobile/brisel/v1/purchase_photo.php",
    "/api/mobile/brisel/v1/purchase_sent_order.php",
    "/api/mobile/brisel/v1/qa_identity.php",
    "/api/mobile/brisel/v1/stock_edit_page.php",
    "/api/mobile/brisel/v1/tv_people_photo.php",
    "/api/mobile/file.php",
    "/api/mobile/social_start.php",
    "/api/mobile/v1/finance_entry_file.php",
    "/api/mobile/v1/photo.php",
    "/api/mobile/v1/print_pdf.php",
    "/api/velmail/saas.php",
};

/// The first object in `value` (depth first) that holds every member of `members`.
QJsonObject firstHolding(const QJsonValue &value, const QStringList &members)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (std::all_of(members.begin(), members.end(),
                        [&object](const QString &m) { return object.contains(m); }))
            return object;
        for (const QJsonValue &member : object) {
            if (const QJsonObject found = firstHolding(member, members); !found.isEmpty())
                return found;
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (const QJsonObject found = firstHolding(item, members); !found.isEmpty())
                return found;
        }
    }
    return {};
}

} // namespace sample_page_languages_test

class TestSamplePageLanguages : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KSampleServer> m_server;
    QNetworkAccessManager m_http;

    /// `path` asked in `lang`: the interface, the TV screen and a printed document alike.
    QByteArray get(const QString &path, const QString &lang, int *status)
    {
        QNetworkRequest request(QUrl(m_server->origin() + path +
                                     (path.contains(u'?') ? u'&' : u'?') + "ui_lang=" + lang +
                                     "&screen_lang=" + lang + "&doclang=" + lang));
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
        for (const QString &path : pages() + pagesWithArguments()) {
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

    /// The pages asked with arguments, their holes filled from their list pages, and the TV
    /// boards of the data folder by their keys.
    QStringList pagesWithArguments()
    {
        using namespace sample_page_languages_test;
        QStringList out;
        static const QRegularExpression hole(QStringLiteral("\\{(\\w+)\\}"));
        for (const Asked &asked : kAsked) {
            QString query = QString::fromLatin1(asked.query);
            if (asked.list) {
                QStringList members;
                for (const QRegularExpressionMatch &m : hole.globalMatch(query))
                    members << m.captured(1);
                const QString list =
                    QString::fromLatin1(asked.list) +
                    (*asked.listQuery ? u'?' + QString::fromLatin1(asked.listQuery) : QString());
                const QJsonObject first =
                    firstHolding(answerOf(list, QStringLiteral("en")), members);
                if (first.isEmpty()) {
                    // A list that lost its rows must not pass the page quietly.
                    out << QString::fromLatin1(asked.path) + QStringLiteral("?no-list-row");
                    continue;
                }
                for (const QString &member : std::as_const(members))
                    query.replace(u'{' + member + u'}', first.value(member).toVariant().toString());
            }
            out << QString::fromLatin1(asked.path) + u'?' + query;
        }
        // The board page answers its two keys (the others are the server's chosen board);
        // the staff boards answer every board of their folder by its name.
        for (const char *key : {"department_tasks_tv", "factory_capacity_tv"})
            out << QStringLiteral("/api/mobile/brisel/v1/tv_board_page.php?key=") + key;
        for (const QString &file : QDir(kSampleDataDir() + QStringLiteral("/tv_people_v2"))
                                       .entryList({QStringLiteral("*.json")}, QDir::Files))
            out << QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php?key=") +
                       file.chopped(5);
        return out;
    }

    void everyPageFollowsTheAskedLanguage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("lang");
        for (const QString &path : pages() + pagesWithArguments()) {
            for (const char *lang : {"en", "jp"})
                QTest::addRow("%s %s", qPrintable(path), lang) << path << QString::fromLatin1(lang);
        }
    }

    /// A page's reading of its title (its "kana") is sent on a Japanese screen only, whoever
    /// writes the page (a handler or a data file); the reading of a person's name stays.
    void aPageReadingIsForJapaneseOnly_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"/api/mobile/brisel/v1/receivables_page.php",
              "/api/mobile/brisel/v1/receivable_detail_page.php?id=1&kind=receivable",
              "/api/mobile/brisel/v1/receivable_form_page.php",
              "/api/mobile/brisel/v1/director_people_page.php",
              "/api/mobile/brisel/v1/director_finance_page.php",
              "/api/mobile/brisel/v1/purchases_page.php"})
            QTest::newRow(path) << QString::fromLatin1(path);
        QTest::newRow("clock hero") << QStringLiteral("/api/mobile/brisel/v1/clock.php");
    }

    void aPageReadingIsForJapaneseOnly()
    {
        QFETCH(QString, path);
        const auto readingIn = [&](const char *lang) {
            const QJsonObject page = answerOf(path, QString::fromLatin1(lang)).toObject();
            // A page that did not answer has no reading to miss.
            if (page.isEmpty())
                return QJsonValue(QJsonValue::Null);
            const QJsonValue hero = page.value(QStringLiteral("hero"));
            return (hero.isObject() ? hero.toObject() : page).value(QStringLiteral("kana"));
        };
        QVERIFY(!readingIn("jp").toString().isEmpty());
        QVERIFY(readingIn("en").isUndefined());
        QVERIFY(readingIn("pt").isUndefined());
    }

    /// An event's record is shown in the asked language, but the document its editor sends
    /// back keeps the texts as they were written.
    void aRecordSentBackStaysAsWritten()
    {
        const QJsonObject record =
            answerOf(QStringLiteral("/api/mobile/v1/dadi_events.php?id=42"), QStringLiteral("en"))
                .toObject()
                .value(QStringLiteral("record"))
                .toObject();
        QCOMPARE(record.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Technical visit to Portugal"));
        QCOMPARE(record.value(QStringLiteral("document"))
                     .toObject()
                     .value(QStringLiteral("title"))
                     .toString(),
                 QStringLiteral("Visita técnica em Portugal"));
    }

    /// The print studio's frame speaks the interface's language and its documents the
    /// document's language, each whatever the other is.
    void thePrintStudioFrameFollowsTheInterface()
    {
        QNetworkRequest request(QUrl(m_server->origin() +
                                     "/api/mobile/brisel/v1/media_studio_page.php?ui_lang=en"
                                     "&doclang=pt"));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        int status = 0;
        const QJsonObject page =
            QJsonDocument::fromJson(kReplyBody(m_http.get(request), &status)).object();
        QCOMPARE(status, 200);
        QCOMPARE(page.value(QStringLiteral("title")).toString(), QStringLiteral("Print studio"));
        QCOMPARE(page.value(QStringLiteral("copy")).toObject().value(QStringLiteral("language")),
                 QJsonValue(QStringLiteral("Document language")));
        const QJsonObject cover = page.value(QStringLiteral("catalog"))
                                      .toObject()
                                      .value(QStringLiteral("institutional"))
                                      .toObject();
        QCOMPARE(cover.value(QStringLiteral("name")).toString(), QStringLiteral("Company cover"));
        QCOMPARE(cover.value(QStringLiteral("content")).toObject().value(QStringLiteral("tagline")),
                 QJsonValue(QStringLiteral("Peças usinadas desde 1998")));
    }

    /// A page that answers nothing without arguments is asked with them, unless it has no
    /// texts to ask.
    void everyPageNeedingArgumentsIsAskedWithThem()
    {
        using namespace sample_page_languages_test;
        QStringList asked = kNotAsked;
        for (const Asked &row : kAsked)
            asked << QString::fromLatin1(row.path);
        asked << QStringLiteral("/api/mobile/brisel/v1/tv_board_page.php")
              << QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php");
        QStringList missing;
        for (const QString &path : pages()) {
            if (answerOf(path, QStringLiteral("en")).isUndefined() && !asked.contains(path))
                missing << path;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    void everyPageFollowsTheAskedLanguage()
    {
        using namespace sample_page_languages_test;
        QFETCH(QString, path);
        QFETCH(QString, lang);
        const QJsonValue answer = answerOf(path, lang);
        if (answer.isUndefined() && !path.contains(u'?'))
            QSKIP("not a page without arguments");
        QVERIFY2(!answer.isUndefined(), "no JSON page for these arguments");
        QStringList found;
        foreignLabels(answer, lang, QString(), m_names, found);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 5).join(QStringLiteral("\n    "))));
    }
};

QTEST_MAIN(TestSamplePageLanguages)
#include "tst_sample_page_languages.moc"
