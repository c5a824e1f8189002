// The sample workspace's menus as the program reads them: the rail's Modules panel and the
// More tab list one catalogue, section by section, group by group, item by item.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "nav/route_open.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"

#include <QTest>

namespace {

/// One line per section, group and item, as a list of the menu would tell it. The team chat is
/// no line: More opens it from an entry of its own.
QStringList outline(const QList<KMenuSection> &sections, int *items = nullptr, int *chats = nullptr)
{
    QStringList lines;
    for (const KMenuSection &section : sections) {
        lines << QStringLiteral("section ") + section.id + QStringLiteral(" ") + section.label;
        for (const KMenuGroup &group : section.groups) {
            lines << QStringLiteral("  group ") + group.label;
            for (const KMenuItem &item : group.items) {
                if (KVelchat::isChatItem(item.source)) {
                    if (chats)
                        ++*chats;
                    continue;
                }
                lines << QStringLiteral("    ") + item.label + QStringLiteral(" ") + item.url;
                if (items)
                    ++*items;
            }
        }
    }
    return lines;
}

} // namespace

class TstMenusSample : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modulesAndMoreListOneCatalogue_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("en") << QByteArray("en");
        QTest::newRow("jp") << QByteArray("jp");
        QTest::newRow("pt") << QByteArray("pt");
    }
    void modulesAndMoreListOneCatalogue()
    {
        QFETCH(QByteArray, lang);
        KScreenTestEnv env(QSize(420, 860), {}, lang.constData());
        const std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        kAwait(KWebMenu::instance().refresh(true));
        kAwait(KRailMenu::instance().refresh(true));
        QVERIFY(KWebMenu::instance().treeMode());
        const QList<KMenuSection> &more = KWebMenu::instance().sectionRecords();
        const QList<KMenuSection> &modules = KRailMenu::instance().modules();
        QVERIFY(!more.isEmpty());
        int shownItems = 0;
        int chats = 0;
        int listedItems = 0;
        const QStringList shown = outline(modules, &shownItems, &chats);
        const QStringList listed = outline(more, &listedItems);
        QStringList differ;
        for (const QString &line : shown) {
            if (!listed.contains(line))
                differ << QStringLiteral("only in Modules: ") + line;
        }
        for (const QString &line : listed) {
            if (!shown.contains(line))
                differ << QStringLiteral("only in More: ") + line;
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(u'\n')));
        QCOMPARE(shown, listed);
        QCOMPARE(modules.size(), more.size());
        QCOMPARE(shownItems, listedItems);
        QCOMPARE(chats > 0, KWebMenu::instance().hasChat());
        // Nothing the user may open is left out of More while the Modules panel shows it dimmed.
        for (const KMenuSection &section : modules) {
            for (const KMenuItem &item : section.items())
                QVERIFY2(!item.hidden, qPrintable(item.label));
        }
    }
};

QTEST_MAIN(TstMenusSample)
#include "tst_menus_sample.moc"
