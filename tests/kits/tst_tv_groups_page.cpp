// The groups board's page read from board maps: complete, partial, wrongly typed and broken
// maps, each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_boards/model/groups_page.h"

#include <QTest>

namespace {

// QHash keeps its keys in no fixed order, so the keys are sorted before they are joined; without
// that the expected line could differ from run to run. A key whose text is empty still shows: the
// labels {"page":"Página","due":null} give {due=,page=Página}. An empty hash gives {}.
QString sorted(const QHash<QString, QString> &texts)
{
    QStringList keys = texts.keys();
    keys.sort();
    QStringList parts;
    for (const QString &key : keys)
        parts << key + u'=' + texts.value(key);
    return u'{' + parts.join(u',') + u'}';
}

/// A card in one line: every member that is not empty, as name=value.
QString describe(const tvb::GroupsCard &c)
{
    QStringList parts;
    // An empty value leaves no trace in the line, so a member that should stay empty is checked by
    // its absence from the expected text. A member that wrongly gets a value adds a word and fails
    // the comparison.
    const auto add = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            parts << QLatin1String(name) + u'=' + value;
    };
    // Zero counts as empty here. QString::number keeps six significant digits, so started_ts
    // 1700000000 prints as 1.7e+09, and a difference in the later digits of a timestamp would not
    // show.
    const auto number = [&](const char *name, double value) {
        if (value != 0)
            add(name, QString::number(value));
    };
    // A true flag prints its bare name and a false one prints nothing. That is how the rudazo row
    // shows that "muted":"true", a text, does not set the flag, while "off":true does.
    const auto flag = [&](const char *name, bool value) {
        if (value)
            parts << QLatin1String(name);
    };
    add("accent", c.accent);
    add("title", c.title);
    add("ref", c.ref);
    add("client", c.client);
    add("status", c.status);
    add("status_label", c.statusLabel);
    add("due", c.due);
    number("step_count", double(c.stepCount));
    number("box_count", double(c.boxCount));
    // Empty entries survive the join as long as there are several: steps ["Base",2,null] print as
    // "Base,2," and the last comma stands for the empty third step. A list holding one empty text
    // joins to nothing and looks like an empty list.
    add("steps", c.steps.join(u','));
    add("boxes", c.boxes.join(u','));
    add("install", c.install);
    add("due_label", c.dueLabel);
    add("due_date", c.dueDate);
    number("started_ts", c.startedTs);
    add("waiting", c.waiting);
    add("resp", c.resp);
    add("resp_photo", c.respPhoto);
    add("initial", c.initial);
    flag("off", c.off);
    flag("muted", c.muted);
    add("kind", c.kind);
    add("loc", c.loc);
    add("interval", c.interval);
    add("dot", c.dot);
    add("name", c.name);
    add("photo", c.photo);
    add("off_label", c.offLabel);
    // The check is needed because sorted() returns {} for an empty hash, which add() would take
    // for a value and print on every card without labels.
    if (!c.labels.isEmpty())
        add("labels", sorted(c.labels));
    number("worked_open_ts", c.workedOpenTs);
    number("worked_base", c.workedBase);
    add("worked", c.worked);
    add("entry", c.entry);
    add("exit", c.exit);
    QStringList acts;
    // The five texts of an act keep their places between the slashes even when some are empty, so
    // a text read into the wrong member changes the line. The broken entry 7 in the rudazo row's
    // list adds no act.
    for (const tvb::GroupsAct &a : c.acts)
        acts << QStringList{a.tone, a.icon, a.verb, a.title, a.time}.join(u'/');
    add("acts", acts.join(u';'));
    add("place", c.place);
    flag("live", c.live);
    // Both halves are tested first, since the slash alone would make the value non-empty and put
    // "pill=/" on cards that have no pill. With one half filled, the slash still tells which half
    // it is. The tag below follows the same rule.
    add("pill",
        c.pillMode.isEmpty() && c.pillText.isEmpty() ? QString() : c.pillMode + u'/' + c.pillText);
    add("date", c.date);
    add("weekday", c.weekday);
    add("time", c.time);
    add("duration", c.duration);
    add("room", c.room);
    add("room_no", c.roomNo);
    add("mode", c.mode);
    add("tag",
        c.tagKind.isEmpty() && c.tagText.isEmpty() ? QString() : c.tagKind + u'/' + c.tagText);
    QStringList people;
    // The exclamation mark stands for resp. In the rudazo row {"initials":"BM","resp":1} prints as
    // BM@, because the number 1 does not set the flag, and the null after it adds no person at
    // all.
    for (const tvb::GroupsPerson &p : c.people)
        people << p.initials + u'@' + p.photo + (p.resp ? QStringLiteral("!") : QString());
    add("people", people.join(u';'));
    number("more", double(c.more));
    add("type", c.type);
    add("owner", c.owner);
    add("location", c.location);
    add("desc", c.desc);
    return u'[' + parts.join(u' ') + u']';
}

/// A page in one line: the variant, the period, the head, the key figures, the legend, the
/// texts, the empty state, the notices, then each group with its cards.
QString describe(const tvb::GroupsPage &page)
{
    const tvb::groups::Variant &v = page.variant;
    // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the
    // order of the markers. The flags bare and elapsed bring their own leading space and vanish
    // when false. An empty variant name leaves the line starting with a space, as the rows with
    // default pages expect.
    QStringList parts{QStringLiteral("%1 card%2 rem%3%4 footer%5 gap%6%7 min%8 head%9 %10ms")
                          .arg(v.name)
                          .arg(int(v.card))
                          .arg(v.rem)
                          .arg(v.bare ? QStringLiteral(" bare") : QString())
                          .arg(v.footer)
                          .arg(v.gap)
                          .arg(v.elapsed ? QStringLiteral(" elapsed") : QString())
                          .arg(v.minCard)
                          .arg(v.header())
                          .arg(page.pageMs)};
    // Six texts always give five slashes, so a page with none of them prints "/////" and a text in
    // the wrong member moves to another place in the line.
    parts << QStringList{page.bg, page.logo, page.platform, page.title, page.subtitle, page.weekday}
                 .join(u'/');
    QStringList list;
    for (const tvb::GroupsFigure &k : page.kpis)
        list << k.label + u'=' + k.value + u'@' + k.color;
    parts << QStringLiteral("k ") + list.join(u',');
    // The list is shared by the key figures and the legend; without clearing it the key figures
    // would be printed a second time inside the legend's brackets.
    list.clear();
    for (const tvb::GroupsFigure &k : page.legendItems)
        list << k.label + u'@' + k.color;
    // The three texts go into a single arg() call, which replaces its markers in one pass, so a
    // percent sign in the legend's title is not taken for a marker. The sign after "legend" shows
    // whether the page has a legend, even when title and items are empty.
    parts << QStringLiteral("legend%1 %2 [%3]")
                 .arg(page.legend ? QStringLiteral("+") : QStringLiteral("-"), page.legendTitle,
                      list.join(u','));
    parts << QStringList{page.live, page.updatedLabel, page.footer}.join(u'/')
          << sorted(page.labels);
    parts << QStringLiteral("empty %1/%2").arg(page.emptyTitle, page.emptyText);
    parts << QStringLiteral("maint%1 %2/%3")
                 .arg(page.maintenance ? QStringLiteral("+") : QStringLiteral("-"),
                      page.maintenanceTitle, page.maintenanceText);
    // The urgent notice may be absent, so it is tested before its members are read. "urgent -"
    // means no notice, which differs from a notice with empty texts: that one still prints its
    // times, as in "urgent 600000/601000 /".
    parts << (page.urgent ? QStringLiteral("urgent %1/%2 %3/%4")
                                .arg(page.urgent->display)
                                .arg(page.urgent->interval)
                                .arg(page.urgentTitle, page.urgentText)
                          : QStringLiteral("urgent -"));
    // The count is the group's own number and not the length of its card list: Norte says "4.8",
    // which reads as 4, while five of its six card entries are read. Cards follow their group's
    // part, so a card in the line belongs to the last "g" before it.
    for (const tvb::groups::Group &g : page.groups) {
        parts << QStringLiteral("g %1 (%2) %3 %4%5 x%6")
                     .arg(g.name, g.more, g.color.name())
                     .arg(g.count)
                     .arg(g.compact ? QStringLiteral(" compact") : QString())
                     .arg(g.tiles());
        for (const tvb::GroupsCard &c : g.cards)
            parts << describe(c);
    }
    return parts.join(u" | ");
}

} // namespace

/// The groups board's page type reads its maps: a full map of each variant's cards, an empty
/// one, members of another kind and broken entries (no map fails the load; what does not read
/// is empty), without a widget.
class TstTvGroupsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheMap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a rudazo map with every member")
            << QByteArray(R"({"kind":"groups","variant":"rudazo","font_px":"20","page_ms":3000.9,
                "bg":"\u0023ffffff","weekday":"sexta",
                "header":{"logo":"/l.png","platform":"Brisel","title":"Obras","subtitle":7},
                "kpis":[{"label":"Abertas","value":12,"color":"\u0023ff0000"},"x"],
                "legend":{"title":"Legenda","items":[{"label":"Em curso","color":"00ff00"}]},
                "live":"Ao vivo","updated_label":"Atualizado","footer":"Rodapé",
                "labels":{"page":"Página","due":null},
                "empty":{"title":"Nada","text":"Sem obras"},
                "maintenance":{"title":"Manutenção","text":"Volta já"},
                "urgent":{"title":"Urgente","text":"Agora","display_ms":"8000","interval_ms":1000},
                "groups":[{"name":"Norte","more":"+2","color":"\u00231e40af","count":"4.8",
                  "compact":true,"cards":[
                   {"ref":"R-1","title":"Casa","client":"Ana","status":"late","status_label":"Atrasada",
                    "due":"03/07","step_count":3.9,"box_count":"7","steps":["Base",2,null],
                    "boxes":"x","install":"Rua 1","accent":"\u0023123456"},
                   {"due_label":"Hoje","due_date":"07/03","started_ts":"1700000000","waiting":"Fila",
                    "resp":"Rui","resp_photo":"/r.png","initial":"R"},
                   {"off":true,"muted":"true","kind":"Turno","loc":"Doca","interval":"10-12",
                    "dot":"idle","name":"Bia","photo":"/b.png","off_label":"Folga",
                    "labels":{"entry":"Entrada","n":1},"worked_open_ts":5,"worked_base":"60",
                    "worked":"1h","entry":"08:00","exit":"17:00","place":"Doca 3",
                    "acts":[{"tone":"done","icon":"fa-check","verb":"Fez","title":"Corte","time":"09:00"},7]},
                   {"live":true,"pill":{"mode":"live","text":"Agora"},"date":"07/03","weekday":"sex",
                    "time":"10:00","duration":"1h","room":"Sala","room_no":2,"mode":"Online",
                    "tag":{"kind":"internal","text":"Interna"},"more":-2.5,
                    "people":[{"initials":"AL","photo":"/a.png","resp":true},{"initials":"BM","resp":1},null]},
                   {"type":"Feira","owner":"Eva","location":"Expo","desc":"Stand"},
                   "x"]},
                 {"name":"Sul"},7]})")
            << QStringLiteral(
                   "rudazo card0 rem20 bare footer30 gap6 min230 head86.2 4000ms | "
                   "#ffffff//l.png/Brisel/Obras/7/sexta | k Abertas=12@#ff0000 | "
                   "legend+ Legenda [Em curso@00ff00] | Ao vivo/Atualizado/Rodapé | "
                   "{due=,page=Página} | empty Nada/Sem obras | maint+ Manutenção/Volta já | "
                   "urgent 8000/10000 Urgente/Agora | g Norte (+2) #1e40af 4 compact x6 | "
                   "[accent=#123456 title=Casa ref=R-1 client=Ana status=late "
                   "status_label=Atrasada due=03/07 step_count=3 box_count=7 steps=Base,2, "
                   "install=Rua 1] | "
                   "[due_label=Hoje due_date=07/03 started_ts=1.7e+09 waiting=Fila resp=Rui "
                   "resp_photo=/r.png initial=R] | "
                   "[off kind=Turno loc=Doca interval=10-12 dot=idle name=Bia photo=/b.png "
                   "off_label=Folga labels={entry=Entrada,n=1} worked_open_ts=5 worked_base=60 "
                   "worked=1h entry=08:00 exit=17:00 acts=done/fa-check/Fez/Corte/09:00 "
                   "place=Doca 3] | "
                   "[live pill=live/Agora date=07/03 weekday=sex time=10:00 duration=1h room=Sala "
                   "room_no=2 mode=Online tag=internal/Interna people=AL@/a.png!;BM@ more=-2] | "
                   "[type=Feira owner=Eva location=Expo desc=Stand] | g Sul () #94a3b8 0 x0");
        // This row fixes the defaults that the later rows fall back to: rem17, gap8, min208 and
        // 11000ms. No group part follows the urgent one, because there are no groups.
        QTest::newRow("empty map")
            << QByteArray("{}")
            << QStringLiteral(" card0 rem17 footer30 gap8 min208 head80 11000ms | ///// | k  | "
                              "legend-  [] | // | {} | empty / | maint- / | urgent -");
        // A list given as the variant turns into its JSON text, which becomes the name, while the
        // measures stay those of the empty map. The font size 50 and the page time "x" also end at
        // the defaults 17 and 11000, and an empty maintenance map leaves the notice off.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"variant":["staff"],"font_px":50,"page_ms":"x","header":"Obras",
                "kpis":{"label":"x"},"legend":[1],"labels":"x","empty":"Nada",
                "maintenance":{},"urgent":"Agora","groups":{"name":"Norte"}})")
            << QStringLiteral("[\"staff\"] card0 rem17 footer30 gap8 min208 head80 11000ms | "
                              "///// | k  | legend-  [] | // | {} | empty / | maint- / | "
                              "urgent -");
        // Upper limits: a page time of 999999 is held at 120000 and a display time of 9999999 at
        // 600000, and the interval "x" then gives 601000. The count "1e999" is beyond a double and
        // reads as 0, compact 1 is no flag, and the short colour #abc gives the default #94a3b8.
        QTest::newRow("each variant's card kind and timings")
            << QByteArray(R"({"variant":"services","page_ms":999999,
                "urgent":{"display_ms":9999999,"interval_ms":"x"},
                "groups":[{"cards":"x","count":"1e999","compact":1,"color":"\u0023abc"}]})")
            << QStringLiteral("services card4 rem17 footer30 gap8 elapsed min208 head80 "
                              "120000ms | ///// | k  | legend-  [] | // | {} | empty / | "
                              "maint- / | urgent 600000/601000 / | g  () #94a3b8 0 x0");
        // The text stops inside a list and cannot be parsed. The expected line equals that of the
        // empty map, so a broken answer has to lead to the default page and not to a failure.
        QTest::newRow("no JSON")
            << QByteArray("{\"groups\":[")
            << QStringLiteral(" card0 rem17 footer30 gap8 min208 head80 11000ms | ///// | k  | "
                              "legend-  [] | // | {} | empty / | maint- / | urgent -");
    }
    void readsTheMap()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // One comparison covers the whole page, so a member added to the page or card types is
        // checked only once describe() prints it, and a change to the print format touches the
        // expected text of the rows.
        QCOMPARE(describe(tvb::GroupsPage::fromJson(answerOf(json))), expected);
    }
};

// This main creates a QCoreApplication without a GUI, so code reached from here must not need a
// window or a screen. The moc file is included below because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(TstTvGroupsPage)
#include "tst_tv_groups_page.moc"
