/*
 * Feeds JSON answers to the fromJson readers of the page model and compares what they made of them
 * with an expected text. Most tests come in pairs: a _data method lists named rows, and the method
 * without that suffix runs once for each row. In between, the describe overloads flatten a page,
 * an action, a filter or a block into places in a fixed order, so moving a place means changing
 * the expected strings that rely on it. Columns and post answers are compared inside their own
 * test methods, and nested builds the input for the depth test.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/pages/model/native_page.h"

#include <QTest>

using namespace area::pages;

namespace {

// Turns an absent text into "-" while an empty one stays empty, so the expected lines tell the two
// apart: a hero without a subtitle prints "-", one with "subtitle":null prints nothing between its
// commas.
QString orDash(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("-");
}

/// A page model in one line: schema, title (given or not), subtitle, web address, hero, notice,
/// tabs, tab parameter, search, pager, page parameter, server sort, the filter names, the
/// action keys and the block count.
QString describe(const NativePage &page)
{
    // The "?" marks a title the answer did not have. A missing title gives "-?", while
    // "title":null counts as given and gives a bare "-": both hold no text and only titleGiven
    // differs.
    QStringList parts{page.native ? QStringLiteral("native") : QStringLiteral("web"),
                      orDash(page.title) + (page.titleGiven ? QString() : QStringLiteral("?")),
                      page.subtitle, page.webUrl};
    if (page.hero) {
        // The four texts go in with one arg call, which fills %1 to %4 in a single pass, so a text
        // that looks like one of these four places is not replaced by the next text. The badge
        // count and the joined keys follow in this order because each later arg fills the lowest
        // number left.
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
    // A tab prints as key/label/count, with a star at the end when active. In the full page
    // "count":4.7 is cut to give a/A/4, and the tab without a count but with "active":true gives
    // b/B/-*.
    for (const NativePageTab &tab : page.tabs)
        tabs << tab.key + u'/' + tab.label + u'/' +
                    (tab.count ? QString::number(*tab.count) : QStringLiteral("-")) +
                    (tab.active ? QStringLiteral("*") : QString());
    parts << tabs.join(u',') << page.tabParam;
    // The prefix comes from the server flag. A search with "name":null prints here:q:, since q is
    // the name the model falls back to and an empty placeholder leaves nothing after the second
    // colon.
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
    // The order is parameter, direction parameter, key, direction. A sort object without members
    // prints sort,dir,,asc, so the key alone has no default; a sort that was dropped prints just
    // "-".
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
    // Blocks are only counted here, so a wrong member inside one does not change this line;
    // readsABlock covers their content through the block overload.
    parts << filters.join(u',') << actions.join(u',') << QString::number(page.blocks.size());
    return parts.join(u" | ");
}

/// An action in one line: key, kind, label, title, icon, confirm, transport, route, web address,
/// url, filename, id, the flags (p primary, a attachment, r reload) and the params' and args'
/// member counts.
QString describe(const NativePageAction &a)
{
    // An empty member keeps its place between the commas, so a value read into the wrong member
    // moves and the comparison fails. A broken answer shows the bare frame: eleven empty places,
    // id 0, no flags, 0/0.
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
    // The value and the text value both print because they differ by kind: the number 2024.0 gives
    // the value 2024 but no text value, while a date fills both. Commas inside a value are not
    // escaped, so "a,b" in both places reads a,b,a,b in the expected line.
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

/// A block in one line: type, title, icon, the collapse frame (c collapsible, k the own key,
/// x collapsed), then what its kind holds.
QString describe(const NativePageBlock &b)
{
    // These four places are there for a block of any type; the rest depends on the type or the
    // content. The frame ck:7x reads as collapsible, own key 7, collapsed. An absent own key
    // leaves out the k: as well, which sets it apart from an empty key.
    QStringList parts{b.type, b.title, b.icon,
                      QString(b.collapsible ? QStringLiteral("c") : QString()) +
                          (b.collapseKey ? QStringLiteral("k:") + *b.collapseKey : QString()) +
                          (b.collapsed ? QStringLiteral("x") : QString())};
    // Children show by type alone, and one cut off by the depth limit has no type and prints "-".
    // The weights print as JSON, so a block without them ends in null.
    if (b.type == u"stack" || b.type == u"grid") {
        QStringList children;
        for (const NativePageBlock &child : b.children)
            children << (child.type.isEmpty() ? QStringLiteral("-") : child.type);
        parts << children.join(u'+') << (b.deep ? QStringLiteral("deep") : QString())
              << QString::fromUtf8(kjson::serialize(b.weights));
    }
    // The route and the web address run together without a mark. An item with the web address
    // /late therefore ends in danger//late: the first slash is the separator, the second belongs
    // to the address.
    for (const NativePageKpi &k : b.kpis)
        parts << QStringList{k.icon, k.label, k.value, k.tone,
                             k.linked ? k.target.route + k.target.webUrl : QStringLiteral("-")}
                     .join(u'/');
    for (const NativePageBarItem &bar : b.bars)
        parts << QStringList{bar.label, bar.display, QString::number(bar.value), bar.tone}.join(
            u'/');
    // The swatch prints with its alpha first, which shows that six digits come out opaque: 16A34A
    // gives ff16a34a, while 80DC2626 keeps its 80.
    for (const NativePageLegendItem &l : b.legend)
        parts << QStringList{l.label,
                             l.swatch ? l.swatch->name(QColor::HexArgb) : QStringLiteral("-"),
                             l.dashed ? QStringLiteral("dashed") : QString(),
                             l.count ? QString::number(*l.count) : QStringLiteral("-")}
                     .join(u'/');
    for (const NativePageCard &c : b.cards) {
        QStringList meta;
        for (const auto &[first, second] : c.meta)
            meta << first + u'=' + second;
        QStringList actions;
        for (const NativePageAction &action : c.actions)
            actions << action.key + u':' + action.tone;
        parts << QStringList{c.title,
                             c.badge ? c.badge->text + u':' + c.badge->tone : QStringLiteral("-"),
                             actions.join(u';'),
                             c.hasMeta ? meta.join(u';') : QStringLiteral("-"),
                             c.linked ? QStringLiteral("linked") : QString(),
                             c.accent ? c.accent->name() : QStringLiteral("-"),
                             c.accentNone ? QStringLiteral("none") : QString()}
                     .join(u'/');
    }
    for (const NativePageField &f : b.fields)
        parts << f.label + u'=' + f.value;
    // Both places print for any block of this type, even when empty. That is why the line for the
    // stacked fields ends in an empty place: "mobile_stacked":1 is a number, not true, and sets
    // nothing.
    if (b.type == u"fields")
        parts << (b.stacked ? QStringLiteral("stacked") : QStringLiteral("side"))
              << (b.mobileStacked ? QStringLiteral("mobile") : QString());
    if (b.identity)
        parts << QStringList{b.identity->payload, b.identity->emptyText, b.identity->manualLabel,
                             b.identity->manualCode}
                     .join(u'/');
    // The type decides here, not the content, so a table with neither text nor total still prints
    // both places as "-".
    if (b.type == u"table")
        parts << b.emptyText.value_or(QStringLiteral("-"))
              << (b.total ? QString::number(*b.total) : QStringLiteral("-"));
    if (b.type == u"text")
        parts << b.body;
    if (b.type == u"cards")
        parts << QString::fromUtf8(kjson::serialize(b.columns));
    if (b.type == u"correspondence")
        parts << QString::number(b.items.size());
    return parts.join(u" | ");
}

/// A stack `levels` deep around a text block.
QByteArray nested(int levels)
{
    // Wraps from the inside out: the text comes first and each pass puts one more stack around it.
    // nested(0) is the bare text, and nested(8) has it under eight stacks, at depth 8 when the
    // outermost block is depth 0.
    QByteArray json = R"({"type":"text","body":"deep"})";
    for (int i = 0; i < levels; ++i)
        json = R"({"type":"stack","blocks":[)" + json + "]}";
    return json;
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
        // Entries of the wrong kind drop out of their lists: the badge "x", the action key 3, the
        // tab "x" and the filter 7 are gone, and of the three blocks the empty list is not
        // counted, which leaves 2. The page parameter takes the pager's name, pg.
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
        // JSON that is cut short reads like an answer without members: still native, since an
        // absent schema does not switch the page to the web, and with tab and p as the parameter
        // names.
        QTest::newRow("a broken answer")
            << QByteArray(R"({"schema":"brisel-page/1","title":)")
            << QStringLiteral("native | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("another schema")
            << QByteArray(R"({"schema":"brisel-page/2","web_url":"/w","title":null})")
            << QStringLiteral("web | - |  | /w | no hero | - |  | tab | - | - | p | - |  |  | 0");
        QTest::newRow("a schema of another kind")
            << QByteArray(R"({"schema":1})")
            << QStringLiteral("web | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        // A number becomes text for the title and the subtitle (2024.0 gives 2024), but a part is
        // not made from a value of another shape: a hero that is a list, a search that is true and
        // blocks that are a single object all count as absent.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":2024.0,"subtitle":1.5,"hero":[1],"notice":"n","tabs":{},
                "tab_param":null,"search":true,"pagination":[],"server_sort":[],"filters":{},
                "actions":"a","blocks":{"type":"text"}})")
            << QStringLiteral(
                   "native | 2024 | 1.5 |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
        // An empty object counts as present, unlike a missing one, so each part shows its
        // defaults. The page count "4" is a text and not a number, hence 1/1 and not 1/4.
        QTest::newRow("defaults of the parts")
            << QByteArray(R"({"hero":{},"notice":{"tone":null},"search":{"name":null},
                "pagination":{"pages":"4","page":null,"param":null},"server_sort":{}})")
            << QStringLiteral("native | -? |  |  | hero(,,-,,0,) | info: |  | tab | here:q: | "
                              "1/1@p | p | sort,dir,,asc |  |  | 0");
        // One query key cannot carry both the page number and the sort column. With o used by
        // both, the pager keeps it (1/1@o) and the sort is dropped whole.
        QTest::newRow("a server sort that clashes with the pager")
            << QByteArray(R"({"pagination":{"param":"o"},"server_sort":{"param":"o"}})")
            << QStringLiteral(
                   "native | -? |  |  | no hero | - |  | tab | - | 1/1@o | o | - |  |  | 0");
        // The query key page names the page itself, so the sort is dropped even when only its
        // direction parameter takes that name.
        QTest::newRow("a server sort on the reserved parameter")
            << QByteArray(R"({"server_sort":{"direction_param":"page"}})")
            << QStringLiteral("native | -? |  |  | no hero | - |  | tab | - | - | p | - |  |  | 0");
    }
    void readsThePage()
    {
        // QFETCH looks a column up by the variable's name and type, so renaming one here means
        // renaming it in the _data method too.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NativePage::fromJson(answerOf(json))), expected);
    }

    void keepsTheAnswerForPrinting()
    {
        const kjson::Object answer = answerOf(R"({"title":"T","blocks":[{"type":"text"}]})");
        // Both sides are compared as serialised text, so reading the page must neither drop nor
        // alter a member of the kept answer.
        QCOMPARE(kjson::serialize(kjson::Value(NativePage::fromJson(answer).content)),
                 kjson::serialize(kjson::Value(answer)));
    }

    void readsABlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a collapsible grid")
            << QByteArray(R"({"type":"grid","title":"G","icon":"fa-x","collapsible":true,
                "collapse_key":7,"collapsed":true,"weights":[60,40],
                "blocks":[{"type":"text"},"x",{"type":"kpis"}]})")
            << QStringLiteral("grid | G | fa-x | ck:7x | text+kpis |  | [60,40]");
        // A null tone falls back to the color member, which makes the first item green; the last
        // one has neither and stays empty. The 4 at the end is no object and adds no figure.
        QTest::newRow("key figures")
            << QByteArray(R"({"type":"kpis","items":[{"icon":"paid","label":"Sales","value":12.0,
                "tone":null,"color":"green","route":"sales"},{"label":"Late","value":"3",
                "tone":"danger","web_url":"/late"},{"label":"Plain"},4]})")
            << QStringLiteral("kpis |  |  |  | paid/Sales/12/green/sales | /Late/3/danger//late | "
                              "/Plain///-");
        // A missing display falls back to the text of the value. For B that value is the text
        // "40", so it shows 40 while the number that sizes the bar is 0; C gives -2.5 in both
        // places.
        QTest::newRow("bars")
            << QByteArray(R"({"type":"bars","items":[{"label":"A","value":10,"display":"10 pcs"},
                {"label":"B","value":"40","display":null},{"label":"C","value":-2.5,"color":"red"}]})")
            << QStringLiteral("bars |  |  |  | A/10 pcs/10/ | B/40/0/ | C/-2.5/-2.5/red");
        QTest::newRow("a legend")
            << QByteArray(R"({"type":"legend","items":[{"label":"A","color":"16A34A","count":3.7},
                {"label":"B","color":"red","dashed":true,"count":"3"},{"label":"C",
                "color":"80DC2626","count":1e16}]})")
            << QStringLiteral(
                   "legend |  |  |  | A/\u0023ff16a34a//3 | B/-/dashed/- | C/\u002380dc2626//-");
        // A meta pair needs a list of at least two entries, and what follows the second is
        // dropped, so only Client=Acme is left. Card B, place by place: title B, no badge, no
        // actions, no meta, not linked, no accent, no flag, which gives B/-//-//-/.
        QTest::newRow("cards")
            << QByteArray(
                   R"({"type":"cards","columns":3,"items":[{"title":"A","badge":{"text":"New",
                "tone":"info"},"actions":[{"key":"del","tone":"red"},"x"],"meta":[["only"],
                ["Client","Acme","extra"],"not a pair"],"route":"task","accent":"16A34A",
                "accent_none":true},{"title":"B","badge":"x","meta":{},"accent":"green"}]})")
            << QStringLiteral("cards |  |  |  | A/New:info/del:red/Client=Acme/linked/"
                              "\u002316a34a/none | B/-//-//-/ | 3");
        QTest::newRow("stacked fields")
            << QByteArray(R"({"type":"fields","layout":"stacked","mobile_stacked":1,
                "items":[{"label":"Name","value":"Ana"},{"label":"Age","value":41.0}]})")
            << QStringLiteral("fields |  |  |  | Name=Ana | Age=41 | stacked | ");
        // The payload loses its outer blanks, so "  EMP-1 " is coded as EMP-1, and a numeric
        // manual code turns into text.
        QTest::newRow("an identity code")
            << QByteArray(R"({"type":"identity_qr","payload":"  EMP-1 ","empty_text":"None",
                "manual_label":"Type","manual_code":7})")
            << QStringLiteral("identity_qr |  |  |  | EMP-1/None/Type/7");
        // A null text and a total sent as the text "12" both read as not given.
        QTest::newRow("a table") << QByteArray(
                                        R"({"type":"table","empty":null,"total":"12","rows":[]})")
                                 << QStringLiteral("table |  |  |  | - | -");
        QTest::newRow("a table with its texts")
            << QByteArray(R"({"type":"table","empty":"No rows","total":120})")
            << QStringLiteral("table |  |  |  | No rows | 120");
        QTest::newRow("a thread")
            << QByteArray(R"({"type":"correspondence","items":[{"text":"a"},"b",{"text":"c"}]})")
            << QStringLiteral("correspondence |  |  |  | 2");
        // A collapsible block needs a real true; the text "true" leaves the frame place empty. A
        // null collapse key counts as none, so no k: shows, and the single object under blocks
        // gives no children.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"type":"stack","title":3,"collapsible":"true","collapse_key":null,
                "blocks":{"type":"text"}})")
            << QStringLiteral("stack | 3 |  |  |  |  | null");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"type":"stack","blocks":[)") << QStringLiteral(" |  |  | ");
    }
    void readsABlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NativePageBlock::fromJson(answerOf(json))), expected);
    }

    void readsAColumn_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The width keeps its fraction (120.5), while flex is cut to a whole number, so 2.9 gives
        // 2.
        QTest::newRow("a full column")
            << QByteArray(R"({"key":"total","label":"Total","kind":"money","align":"center",
                "primary":true,"wrap":true,"bold":true,"sortable":true,"sort_key":"t",
                "width":120.5,"flex":2.9})")
            << QStringLiteral("total,Total,money,center,pwb,sorts,t,120.5,2");
        // A negative flex is raised to 0. When it is missing or no number, as in the two rows
        // below, it is 1.
        QTest::newRow("not sortable, a negative share")
            << QByteArray(R"({"key":"n","sortable":false,"flex":-3})")
            << QStringLiteral("n,,,,,fixed,,-,0");
        // A column sorts unless sortable is false, so the text "no" still sorts. The primary flag
        // works the other way round: it needs a real true, and 1 does not set it.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"key":7,"primary":1,"sortable":"no","width":"80","flex":"2"})")
            << QStringLiteral("7,,,,,sorts,,-,1");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"key":)") << QStringLiteral(",,,,,sorts,,-,1");
    }
    void readsAColumn()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const NativePageColumn c = NativePageColumn::fromJson(answerOf(json));
        QCOMPARE(QStringList({c.key, c.label, c.kind, c.align,
                              QString(c.primary ? QStringLiteral("p") : QString()) +
                                  (c.wrap ? QStringLiteral("w") : QString()) +
                                  (c.bold ? QStringLiteral("b") : QString()),
                              c.sortable ? QStringLiteral("sorts") : QStringLiteral("fixed"),
                              c.sortKey, c.width ? QString::number(*c.width) : QStringLiteral("-"),
                              QString::number(c.flex)})
                     .join(u','),
                 expected);
    }

    void readsNestedBlocksEightLevelsDown()
    {
        // The text at depth 8 is read; one level more and the stack at depth 8 keeps an empty
        // record for its child.
        const NativePageBlock eight = NativePageBlock::fromJson(answerOf(nested(8)));
        const NativePageBlock nine = NativePageBlock::fromJson(answerOf(nested(9)));
        // Follows the first child at each step and returns a copy of the block it ends on. first()
        // needs a list that is not empty, so levels must not exceed the depth that was really
        // read.
        const auto innermost = [](const NativePageBlock &top, int levels) {
            const NativePageBlock *at = &top;
            for (int i = 0; i < levels; ++i)
                at = &at->children.first();
            return *at;
        };
        QCOMPARE(innermost(eight, 8).body, QStringLiteral("deep"));
        // With eight stacks the outermost is at depth 0 and the last at depth 7, so none is cut.
        // The ninth lands at depth 8: it keeps its type but is flagged deep, and the record below
        // it has an empty type.
        QVERIFY(!innermost(eight, 7).deep);
        QCOMPARE(innermost(nine, 8).type, QStringLiteral("stack"));
        QVERIFY(innermost(nine, 8).deep);
        QCOMPARE(innermost(nine, 9).type, QString());
    }

    void readsAnAction_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a post")
            << QByteArray(R"({"key":"approve","label":"OK & go","confirm":"Sure?",
                "transport":"native_action","params":{"id":5,"x":[1]},"primary":true})")
            << QStringLiteral("approve,,OK & go,,,Sure?,native_action,,,,,0,p,2/0");
        // An id may come as a number or as digits in a text: "42" gives 42, and the 3.9 further
        // down is cut to 3. An action without one has id 0.
        QTest::newRow("a route target")
            << QByteArray(R"({"kind":"route","route":"client","id":"42","title":"Ana",
                "args":{"tab":"x"},"reload":true})")
            << QStringLiteral(",route,,Ana,,,,client,,,,42,r,0/1");
        // The file name is kept as sent, slash included. Reducing it to a plain name belongs to
        // the saving step, which the screen's tests cover.
        QTest::newRow("a download")
            << QByteArray(R"({"kind":"download","url":"/f.pdf","filename":"a/b.pdf",
                "attachment":true,"icon":"fa-solid fa-file"})")
            << QStringLiteral(",download,,,fa-solid fa-file,,,,,/f.pdf,a/b.pdf,0,a,0/0");
        // A list as params and a text as args count no members, and neither "true" nor 1 sets a
        // flag.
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
        // The option with a null label stays, with an empty label, and its value 2 becomes text,
        // which prints 2=. The bare "x" is left out.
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

    // The reload flag is true unless the answer says false outright: 0 does not count as false.
    // The last row lacks its closing brace, so the whole answer is lost, its false included, and
    // the flag is true again.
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

// Supplies main(). The .moc include after it is needed because the class with Q_OBJECT is declared
// in a .cpp and its meta-object code has to be compiled along with it.
QTEST_MAIN(TstNativePageModel)
#include "tst_native_page_model.moc"
