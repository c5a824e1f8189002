// The sample server's shared menus (web menu, side rail, module hub) with the areas' own
// entries merged in from data/areas/<area>/: placement, what an entry loses, a workspace's own
// file, a broken fragment, and the real data answered over HTTP.
#include "test_support.h"

#include "area_menus.h"
#include "handlers/auth.h"
#include "sample_server.h"

#include "core/json.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace sample_menus_test {

constexpr const char *kWebMenu = "api/mobile/brisel/v1/web_menu.php";
constexpr const char *kModules = "api/mobile/brisel/v1/modules.php";
constexpr const char *kRail = "api/mobile/brisel/v1/rail_menu.php";

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The ids (or keys, or labels) of a list's entries, in order.
QStringList idsOf(const kjson::Value &list, const char *key)
{
    QStringList ids;
    for (const kjson::Value &entry : list.as_array())
        ids << kjson::str(entry.as_object(), key);
    return ids;
}

kjson::Value parsed(const QByteArray &bytes)
{
    std::optional<kjson::Value> value = kjson::parse(bytes);
    return value ? *value : kjson::Value();
}

} // namespace sample_menus_test

class TestSampleAreaMenus : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        using namespace sample_menus_test;
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        const QString data = m_dir.path();
        write(data + "/" + kWebMenu + ".json",
              R"({"tree":true,"sections":[{"id":"a","label":"A","groups":[{"label":"g1","items":)"
              R"([{"label":"i1"},{"label":"i3"}]}]},)"
              R"({"id":"c","label":"C","groups":[]}]})");
        write(data + "/" + kModules + ".json",
              R"({"modules":[{"key":"one"},{"key":"three"}],"badges":{"z":1,"a":2}})");
        write(data + "/" + kRail + ".json", R"({"enabled":true,"modules":[{"id":"r1"}]})");
        // Area "b" puts a section between a and c, a group behind g1, an item into g1 and a
        // module row behind "one"; area "x" adds a row behind b's and one at the end, and an
        // item at the end of g1; "y" is broken.
        write(data + "/areas/b/web_menu.json",
              R"({"sections":[{"after":"a","id":"b","label":"B","groups":[]}],)"
              R"("groups":[{"section":"a","after":"g1","label":"g2","items":[{"url":"/u"}]},)"
              R"({"section":"a","label":"g1","items":[{"after":"i1","label":"i2"}]},)"
              R"({"section":"none","label":"lost"}]})");
        write(data + "/areas/x/web_menu.json",
              R"({"groups":[{"section":"a","label":"g1","items":[{"label":"i4"}]}]})");
        write(data + "/areas/b/modules.json",
              R"({"modules":[{"after":"one","key":"two","section":"work","icon":"i"}]})");
        write(data + "/areas/x/modules.json",
              R"({"modules":[{"after":"two","key":"two_b"},{"key":"last"}]})");
        write(data + "/areas/x/rail_menu.json", R"({"modules":[{"id":"r2","after":"r1"}]})");
        write(data + "/areas/y/web_menu.json", "{broken");
        // A workspace's own file is its own: no area entries.
        write(data + "/hosts/own.test/" + kModules + ".json", R"({"modules":[{"key":"own"}]})");
    }

    void entriesGoWhereTheyAsk()
    {
        using namespace sample_menus_test;
        KSampleServer server(m_dir.path());
        const kjson::Value web = parsed(server.dataFile({}, QStringLiteral("/") + kWebMenu));
        QVERIFY(web.is_object());
        const kjson::Object &menu = web.as_object();
        QCOMPARE(idsOf(menu.at("sections"), "id"), QStringList({"a", "b", "c"}));
        const kjson::Object &a = menu.at("sections").as_array().at(0).as_object();
        QCOMPARE(idsOf(a.at("groups"), "label"), QStringList({"g1", "g2"}));
        // A group the section has already takes the items; they lose their placement.
        const kjson::Value &g1 = a.at("groups").as_array().at(0).as_object().at("items");
        QCOMPARE(idsOf(g1, "label"), QStringList({"i1", "i2", "i3", "i4"}));
        QVERIFY(!g1.as_array().at(1).as_object().contains("after"));
        const kjson::Object &g2 = a.at("groups").as_array().at(1).as_object();
        QVERIFY(!g2.contains("section"));
        QVERIFY(!g2.contains("after"));
        QCOMPARE(kjson::str(g2.at("items").as_array().at(0).as_object(), "url"), "/u");
        const kjson::Object &b = menu.at("sections").as_array().at(1).as_object();
        QVERIFY(!b.contains("after"));
        QVERIFY(menu.at("tree").as_bool());

        const kjson::Value modules = parsed(server.dataFile({}, QStringLiteral("/") + kModules));
        QCOMPARE(idsOf(modules.as_object().at("modules"), "key"),
                 QStringList({"one", "two", "two_b", "three", "last"}));
        // Members keep their order, also in a placed entry.
        QCOMPARE(QString::fromStdString(
                     boost::json::serialize(modules.as_object().at("modules").as_array().at(1))),
                 QStringLiteral(R"({"key":"two","section":"work","icon":"i"})"));
        QCOMPARE(QString::fromStdString(boost::json::serialize(modules.as_object().at("badges"))),
                 QStringLiteral(R"({"z":1,"a":2})"));
        const kjson::Value rail = parsed(server.dataFile({}, QStringLiteral("/") + kRail));
        QCOMPARE(idsOf(rail.as_object().at("modules"), "id"), QStringList({"r1", "r2"}));
    }

    void aWorkspacesOwnFileAndOtherFilesStayAsTheyAre()
    {
        using namespace sample_menus_test;
        KSampleServer server(m_dir.path());
        QCOMPARE(server.dataFile(QStringLiteral("own.test"), QStringLiteral("/") + kModules),
                 QByteArray(R"({"modules":[{"key":"own"}]})"));
        const QByteArray other = R"({"x": 1})";
        QCOMPARE(kSampleMergeAreaMenus(m_dir.path(), QStringLiteral("other.json"), other), other);
        QCOMPARE(kSampleMergeAreaMenus(m_dir.path(), QString::fromLatin1(kModules) + ".json",
                                       "not json"),
                 QByteArray("not json"));
    }

    /// The real data: every area's entries are in the answers once, where their "after" says,
    /// and the answers carry no placement members.
    void theSampleMenusOverHttp()
    {
        using namespace sample_menus_test;
        KSampleServer server(kSampleDataDir());
        QVERIFY(server.listen(0));
        QNetworkAccessManager http;
        const auto get = [&](const char *path) {
            QNetworkRequest request(QUrl(server.origin() + "/" + path));
            request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
            return kReplyBody(http.get(request));
        };
        const QByteArray web = get(kWebMenu);
        QVERIFY2(!web.contains("\"after\""), web.left(200).constData());
        const kjson::Value menu = parsed(web);
        QVERIFY(menu.is_object());
        const QStringList sections = idsOf(menu.as_object().at("sections"), "id");
        QCOMPARE(sections.count("prototype-tv"), 1);
        QCOMPARE(sections.indexOf("prototype-tv"), sections.indexOf("prototype-logistics") + 1);
        // The directors' group is one group, the finance and management areas' items in it.
        const kjson::Value &central =
            menu.as_object().at("sections").as_array().at(sections.indexOf("prototype-central"));
        const kjson::Value &groups = central.as_object().at("groups");
        QCOMPARE(idsOf(groups, "label").count("Diretoria"), 1);
        const qsizetype board = idsOf(groups, "label").indexOf("Diretoria");
        QCOMPARE(idsOf(groups.as_array().at(board).as_object().at("items"), "route"),
                 QStringList({"director_finance", "director_people", "invoices", "ai_usage",
                              "host_usage"}));
        const kjson::Value modules = parsed(get(kModules));
        QVERIFY(modules.is_object());
        const QStringList keys = idsOf(modules.as_object().at("modules"), "key");
        for (const char *key : {"attendance", "mfg_payments", "outsourced", "quotes", "office"})
            QCOMPARE(keys.count(QString::fromLatin1(key)), 1);
        QCOMPARE(keys.indexOf("attendance"), keys.indexOf("approvals") + 1);
        QCOMPARE(keys.indexOf("office"), keys.indexOf("outsourced") + 1);
    }

    /// Every section, group and entry of the merged web menu is named in the asked language:
    /// an English or Japanese menu keeps a Portuguese name only where the name is the same in
    /// every language.
    void theMenuIsNamedInTheAskedLanguage()
    {
        using namespace sample_menus_test;
        KSampleServer server(kSampleDataDir());
        QVERIFY(server.listen(0));
        QNetworkAccessManager http;
        const auto get = [&](const char *lang) {
            QNetworkRequest request(QUrl(server.origin() + "/" + kWebMenu + "?ui_lang=" + lang));
            request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
            return parsed(kReplyBody(http.get(request)));
        };
        // The labels of a menu answer in the order they stand.
        const std::function<void(const kjson::Value &, QStringList &)> labels =
            [&labels](const kjson::Value &value, QStringList &out) {
                if (value.is_array()) {
                    for (const kjson::Value &item : value.as_array())
                        labels(item, out);
                } else if (value.is_object()) {
                    for (const auto &entry : value.as_object()) {
                        if (entry.key() == "label" && entry.value().is_string())
                            out << kjson::str(&entry.value());
                        else
                            labels(entry.value(), out);
                    }
                }
            };
        QStringList pt;
        labels(get("pt"), pt);
        QVERIFY(pt.contains(QStringLiteral("Atendimento do site")));
        const QStringList sameEverywhere{"3D / 2D", "Central", "DX", "Downloads",
                                         "Drive",   "E-mail",  "TV"};
        for (const char *lang : {"en", "ja"}) {
            QStringList other;
            labels(get(lang), other);
            QCOMPARE(other.size(), pt.size());
            QStringList untranslated;
            for (qsizetype i = 0; i < pt.size(); ++i) {
                if (!pt[i].isEmpty() && other[i] == pt[i] && !sameEverywhere.contains(pt[i]))
                    untranslated << pt[i];
            }
            QVERIFY2(untranslated.isEmpty(),
                     qPrintable(QString::fromLatin1(lang) + QStringLiteral(": ") +
                                untranslated.join(QStringLiteral(", "))));
        }

        // The side rail's module catalogue, which its Modules search reads, holds the screens
        // the menu lists.
        QNetworkRequest railRequest(QUrl(server.origin() + "/" + kRail + "?ui_lang=en"));
        railRequest.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        const kjson::Value rail = parsed(kReplyBody(http.get(railRequest)));
        QVERIFY(rail.is_object());
        QStringList routes;
        const std::function<void(const kjson::Value &)> collect = [&](const kjson::Value &value) {
            if (value.is_array()) {
                for (const kjson::Value &item : value.as_array())
                    collect(item);
            } else if (value.is_object()) {
                for (const auto &entry : value.as_object()) {
                    if (entry.key() == "route" && entry.value().is_string())
                        routes << kjson::str(&entry.value());
                    else
                        collect(entry.value());
                }
            }
        };
        collect(rail.as_object().at("modules"));
        for (const char *route : {"directors_time", "site_report", "dadi_events", "dadi_contracts",
                                  "dadi_quote", "dadi_call", "dadi_report"})
            QVERIFY2(routes.contains(QString::fromLatin1(route)), route);
    }
};

QTEST_GUILESS_MAIN(TestSampleAreaMenus)
#include "tst_sample_area_menus.moc"
