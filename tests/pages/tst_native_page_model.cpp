#include "json_fixture.h"
#include "test_support.h"

#include "screens/pages/model/native_page.h"

#include <QTest>

using namespace area::pages;

namespace {

QString orDash(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("-");
}

/// A page model in one line: schema, title (given or not), subtitle, web address, hero, notice,
/// tabs, tab parameter, search, pager, page parameter, server sort, the filter names, the
/// action keys and the block count.
QString describe(const NativePage &page)
{
    QStringList parts{page.native ? QStringLiteral("native") : QStringLiteral("web"),
                      orDash(page.title) + (page.titleGiven ? QString() : QStringLiteral("?")),
                      page.subtitle, page.webUrl};
    if (page.hero) {
        parts << QStringLiteral("hero(%1,%2,%3,%4,%5,%6)")
                     .arg(page.hero->title, page.hero->eyebrow, orDash(page.hero->subtitle),
                          page.hero->avatarUrl)
                     .arg(page.hero->badges.size())
                     .arg(page.hero->actionKeys.join(u'+'));
    } else {
        parts << QStringLiteral("no hero");
    }
    parts << (page.notice ? page.notice->tone + u':' + page.notice->text : QStringLiteral("-"));
    QStringList tabs;
    for (const NativePageTab &tab : page.tabs)
        tabs << tab.key + u'/' + tab.label + u'/' +
                    (tab.count ? QString::number(*tab.count) : QStringLiteral("-")) +
                    (tab.active ? QStringLiteral("*") : QString());
    parts << tabs.join(u',') << page.tabParam;
    parts << (page.search
                  ? (page.search->server ? QStringLiteral("server:") : QStringLiteral("here:")) +
                        page.search->name + u':' + page.search->placeholder
                  : QStringLiteral("-"));
    parts << (page.pagination ? QStringLiteral("%1/%2@%3")
                                    .arg(page.pagination->page)
                                    .arg(page.pagination->pages)
                                    .arg(page.pagination->param)
                              : QStringLiteral("-"));
    parts << page.pageParam;
    parts << (page.serverSort ? QStringList{page.serverSort->param, page.serverSort->directionParam,
                                            page.serverSort->key, page.serverSort->direction}
                                    .join(u',')
                              : QStringLiteral("-"));
    QStringList filters;
    for (const NativePageFilter &filter : page.filters)
        filters << filter.name;
    QStringList actions;
    for (const NativePageAction &action : page.actions)
        actions << action.key;
    parts << filters.join(u',') << actions.join(u',') << QString::number(page.blocks.size());
    return parts.join(u" | ");
}

/// An action in one line: key, kind, label, title, icon, confirm, transport, route, web address,
/// url, filename, id, the flags (p primary, a attachment, r reload) and the params' and args'
/// member counts.
QString describe(const NativePageAction &a)
{
    return QStringList{a.key,
                       a.kind,
                       a.label,
                       a.title,
                       a.icon,
                       a.confirm,
                       a.transport,
                       a.route,
                       a.webUrl,
                       a.url,
                       a.filename,
                       QString::number(a.id),
                       QString(a.primary ? QStringLiteral("p") : QString()) +
                           (a.attachment ? QStringLiteral("a") : QString()) +
                           (a.reload ? QStringLiteral("r") : QString()),
                       QString::number(a.params.size()) + u'/' + QString::number(a.args.size())}
        .join(u',');
}

/// A filter in one line: name, label, type, value, the text value ("-" when none), the options
/// (value=label), the flags (e empty means all, x authoritative, c clearable) and the clear and
/// apply labels.
QString describe(const NativePageFilter &f)
{
    QStringList options;
    for (const NativePageOption &option : f.options)
        options << option.value + u'=' + option.label;
    return QStringList{f.name,
                       f.label,
                       f.type,
                       f.value,
                       orDash(f.stringValue),
                       options.join(u';'),
                       QString(f.emptyMeansAll ? QStringLiteral("e") : QString()) +
                           (f.authoritative ? QStringLiteral("x") : QString()) +
                           (f.clearable ? QStringLiteral("c") : QString()),
                       f.clearLabel,
                       f.applyLabel}
        .join(u',');
}

} // namespace

/// A server-described page reads its answer once, without a widget: nothing fails the load,
/// another schema shows the web button only, members of the wrong kind read as empty or with
/// their defaults, and numbers show in their shortest form.
class TstNativePageModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(R"({"schema":"brisel-page/1","title":"Clients <b>","subtitle":"All",
                "web_url":"/modules/x","hero":{"title":"Ana","eyebrow":"Client",
                "subtitle":null,"avatar_url":"/a.png","badges":[{"text":"VIP"},"x"],
                "action_keys":["edit",3]},"notice":{"text":"Late","tone":"warning"},
                "tabs":[{"key":"a","label":"A","count":4.7},{"key":"b","label":"B","active":true},
                "x"],"tab_param":"t","search":{"server":true,"name":"s","placeholder":"Find"},
                "pagination":{"pages":3,"page":2,"param":"pg"},
                "server_sort":{"param":"o","key":"name"},"filters":[{"name":"f1"},7,{"name":"f2"}],
                "actions":[{"key":"edit"},{"key":"del"}],"blocks":[{"type":"text"},[],{}]})")
            << QStringLiteral(
                   "native | Clients <b> | All | /modules/x | "
                   "hero(Ana,Client,,/a.png,1,edit) | warning:Late | a/A/4,b/B/-* | t | "
                   "server:s:Find | 2/3@pg | pg | o,dir,name,asc | f1,f2 | edit,del | 2");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"schema":"brisel-page/1","title":)")
            << QStringLiteral("native | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("another schema")
            << QByteArray(R"({"schema":"brisel-page/2","web_url":"/w","title":null})")
            << QStringLiteral("web | - |  | /w | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("a schema of another kind")
            << QByteArray(R"({"schema":1})")
            << QStringLiteral("web | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":2024.0,"subtitle":1.5,"hero":[1],"notice":"n","tabs":{},
                "tab_param":null,"search":true,"pagination":[],"server_sort":[],"filters":{},
                "actions":"a","blocks":{"type":"text"}})")
            << QStringLiteral(
                   "native | 2024 | 1.5 |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("defaults of the parts")
            << QByteArray(R"({"hero":{},"notice":{"tone":null},"search":{"name":null},
                "pagination":{"pages":"4","page":null,"param":null},"server_sort":{}})")
            << QStringLiteral("native | -? |  |  | hero(,,-,,0,) | info: |  | tab | here:q: | "
                              "1/1@p | p | sort,dir,,asc |  |  | 0");
        QTest::newRow("a server sort that clashes with the pager")
            << QByteArray(R"({"pagination":{"param":"o"},"server_sort":{"param":"o"}})")
            << QStringLiteral(
                   "native | -? |  |  | no hero | - |  | tab | - | 1/1@o | o | - |  |  | 0");
        QTest::newRow("a server sort on the reserved parameter")
            << QByteArray(R"({"server_sort":{"direction_param":"page"}})")
            << QStringLiteral("native | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
    }
    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NativePage::fromJson(answerOf(json))), expected);
    }

    void keepsTheAnswerForPrinting()
    {
        const kjson::Object answer = answerOf(R"({"title":"T","blocks":[{"type":"text"}]})");
        QCOMPARE(kjson::serialize(kjson::Value(NativePage::fromJson(answer).content)),
                 kjson::serialize(kjson::Value(answer)));
    }

    void readsAnAction_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a post")
            << QByteArray(R"({"key":"approve","label":"OK & go","confirm":"Sure?",
                "transport":"native_action","params":{"id":5,"x":[1]},"primary":true})")
            << QStringLiteral("approve,,OK & go,,,Sure?,native_action,,,,,0,p,2/0");
        QTest::newRow("a route target")
            << QByteArray(R"({"kind":"route","route":"client","id":"42","title":"Ana",
                "args":{"tab":"x"},"reload":true})")
            << QStringLiteral(",route,,Ana,,,,client,,,,42,r,0/1");
        QTest::newRow("a download")
            << QByteArray(R"({"kind":"download","url":"/f.pdf","filename":"a/b.pdf",
                "attachment":true,"icon":"fa-solid fa-file"})")
            << QStringLiteral(",download,,,fa-solid fa-file,,,,,/f.pdf,a/b.pdf,0,a,0/0");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"key":12.0,"kind":null,"web_url":7,"id":3.9,"primary":"true",
                "reload":1,"params":[1],"args":"a"})")
            << QStringLiteral("12,,,,,,,,7,,,3,,0/0");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"key":)") << QStringLiteral(",,,,,,,,,,,0,,0/0");
    }
    void readsAnAction()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NativePageAction::fromJson(answerOf(json))), expected);
    }

    void readsAFilter_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a multiple choice")
            << QByteArray(R"({"name":"s","label":"State","type":"multi_select","value":"a,b",
                "options":[{"value":"a","label":"A"},"x",{"value":2,"label":null}],
                "empty_means_all":true,"apply_label":"Apply"})")
            << QStringLiteral("s,State,multi_select,a,b,a,b,a=A;2=,e,,Apply");
        QTest::newRow("an authoritative number")
            << QByteArray(R"({"name":"year","value":2024.0,"authoritative_value":true})")
            << QStringLiteral("year,,select,2024,-,,x,,");
        QTest::newRow("a clearable date")
            << QByteArray(R"({"name":"d","type":"date","value":"2026-01-02","clearable":true,
                "clear_label":"Clear"})")
            << QStringLiteral("d,,date,2026-01-02,2026-01-02,,c,Clear,");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"name":null,"type":null,"options":{"value":"a"},
                "authoritative_value":1,"clearable":"yes"})")
            << QStringLiteral(",,select,,-,,,,");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"name")") << QStringLiteral(",,select,,-,,,,");
    }
    void readsAFilter()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NativePageFilter::fromJson(answerOf(json))), expected);
    }

    void readsAPostAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reload");
        QTest::newRow("a message") << QByteArray(R"({"message":"Done"})") << "Done" << true;
        QTest::newRow("no reload") << QByteArray(R"({"reload":false})") << "" << false;
        QTest::newRow("a reload of another kind")
            << QByteArray(R"({"reload":0,"message":3})") << "3" << true;
        QTest::newRow("a broken answer") << QByteArray(R"({"reload":false)") << "" << true;
    }
    void readsAPostAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QFETCH(bool, reload);
        const NativePagePostAnswer answer = NativePagePostAnswer::fromJson(answerOf(json));
        QCOMPARE(answer.message, message);
        QCOMPARE(answer.reload, reload);
    }
};

QTEST_MAIN(TstNativePageModel)
#include "tst_native_page_model.moc"
