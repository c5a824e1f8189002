/*
 * Checks the client and supplier directory, its record card and the routes that lead to both, by
 * driving the screens against one loopback endpoint. The handler records the query first, then
 * answers with an error if m_status isn't 200, with m_record if the query has an id, and otherwise
 * with a generated page of twelve rows. Tests steer it by changing m_status or m_record between
 * actions, and read the outcome from m_queries and the widgets. The server sees a request before
 * the screen has handled the answer, so a wait on m_queries alone doesn't prove that the screen is
 * up to date.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/organisation/directory_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/directory.php");

// The phone number has brackets, a space and a hyphen, which rowsCallAndOpen() expects to be gone
// from the dialled URL.
boost::json::object record(int id, const char *name)
{
    return boost::json::object{{"id", id},
                               {"name", name},
                               {"category", "Indústria"},
                               {"contact", "Sr. Roberto"},
                               {"phone", "(03) 1234-5678"}};
}

/// A list answer: `count` records from `firstId`; the header (title, counters, statuses,
/// kinds, note) only with `header`.
boost::json::object listPage(int firstId, int count, bool hasMore, bool header)
{
    // Ids run on from firstId: 100 and a count of 12 give 100 to 111. As all rows are named R, the
    // id is what tells which page a row came from.
    boost::json::array items;
    for (int i = 0; i < count; ++i)
        items.push_back(record(firstId + i, "R"));
    boost::json::object page{{"items", items}, {"has_more", hasMore}};
    if (header) {
        page["title"] = "Fornecedores";
        // The inactive counter has no value and the last key has no color of its own, so both
        // fallbacks of the stat chips are covered.
        page["stats"] = boost::json::array{
            boost::json::object{{"key", "active"}, {"label", "Ativos"}, {"value", 20}},
            boost::json::object{{"key", "inactive"}, {"label", "Inativos"}},
            boost::json::object{{"key", "results"}, {"label", "Res"}, {"value", 12}},
            boost::json::object{{"key", "other"}, {"label", "O"}, {"value", 1}}};
        page["statuses"] =
            boost::json::array{boost::json::object{{"value", "active"}, {"label", "Ativos"}},
                               boost::json::object{{"value", "all"}, {"label", "Todos"}}};
        page["kinds"] = boost::json::array{
            boost::json::object{{"value", "material"}, {"label", "Materiais"}, {"count", 15}},
            boost::json::object{{"value", "service"}, {"label", "Serviços"}, {"count", 10}}};
        page["kind_note"] = "Nota";
    }
    return page;
}

} // namespace

/// The directory and its record card against a loopback server: the queries, the header kept
/// over next pages, the failures, the rows' call and subtitle, and what the card shows.
class TstDirectory : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QStringList m_queries;
    int m_status = 200;
    QByteArray m_record;

    DirectoryScreen *openList(const QString &type)
    {
        auto *screen = new DirectoryScreen(type);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return !screen->items().isEmpty() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    DirectoryDetailScreen *openCard(const QString &type, qint64 id)
    {
        auto *screen = new DirectoryDetailScreen(type, id);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->record().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    static QAbstractButton *more(QWidget *screen)
    {
        return screen->findChild<QAbstractButton *>(QStringLiteral("dir-more"));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        // All tests share one test object, so whatever the last one changed is put back here.
        m_queries.clear();
        m_status = 200;
        m_record = "{\"item\":{\"name\":\"Só\"}}";
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // Recorded before the status is looked at, so a refused request counts too. The paging
            // test relies on that for its failed third page.
            m_queries.append(KScreenTestEnv::ownQuery(request));
            if (m_status != 200)
                return KScript::json(m_status, "{\"message\":\"Falhou\"}");
            // The list and the card share one path; an id in the query marks a card request.
            if (!request.queryValue("id").isEmpty())
                return KScript::json(200, m_record);
            // Page 2 starts at id 200, page 3 is the last one with has_more false, and only page 1
            // carries the header.
            const int page = request.queryValue("page").toInt();
            return KScript::json(200,
                                 kjson::serialize(listPage(page * 100, 12, page < 3, page == 1)));
        });
    }
    void cleanup() { m_env.reset(); }

    void clientsNeverSendAKind()
    {
        DirectoryScreen *screen = openList(QStringLiteral("client"));
        // Comparing the whole list also proves that a single request was made. The answer offers
        // two kinds, yet a client neither sends one nor shows the tabs.
        QCOMPARE(m_queries, QStringList{QStringLiteral("type=client&q=&page=1&status=active")});
        QVERIFY(!screen->findChild<KTabStrip *>());
        const QList<KChipButton *> chips = kStatChipsIn(screen);
        QCOMPARE(chips.size(), 4);
        // The color goes with the counter's key: inactive and results have their own, the unknown
        // key has none. The counter that came without a value reads 0.
        QCOMPARE(kStatOf(chips[1]).color, std::optional<QColor>(QColor(0x47, 0x55, 0x69)));
        QCOMPARE(kStatOf(chips[1]).value, QStringLiteral("0"));
        QCOMPARE(kStatOf(chips[2]).color, std::optional<QColor>(QColor(0x7C, 0x3A, 0xED)));
        QVERIFY(!kStatOf(chips[3]).color.has_value());

        // The search loads on Enter only, and sends its trimmed text.
        auto *search = screen->findChild<KSearchField *>(QStringLiteral("dir-search"));
        QTest::keyClicks(search, " ana ");
        kDrainEvents();
        QCOMPARE(m_queries.size(), 1);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 2; }));
        QCOMPARE(m_queries.last(), QStringLiteral("type=client&q=ana&page=1&status=active"));
    }

    void suppliersPageOnAndKeepTheirHeader()
    {
        DirectoryScreen *screen = openList(QStringLiteral("supplier"));
        // The material kind goes out with the first request, before the server has named any
        // kinds, so this default comes from the screen.
        QCOMPARE(m_queries.last(),
                 QStringLiteral("type=supplier&q=&page=1&status=active&kind=material"));
        QCOMPARE(screen->titleText(), QStringLiteral("Fornecedores"));
        auto *tabs = screen->findChild<KTabStrip *>(QStringLiteral("dir-kinds"));
        QVERIFY(tabs);
        QCOMPARE(tabs->buttons().size(), 2);
        QCOMPARE(tabs->buttons()[1]->tab().count, std::optional<int>(10));
        QVERIFY(screen->findChild<KAlert *>(QStringLiteral("dir-kind-note")));

        more(screen)->click();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 24; }));
        QCOMPARE(m_queries.last(),
                 QStringLiteral("type=supplier&q=&page=2&status=active&kind=material"));
        // The second page carries no header: title, counters, tabs and note stay.
        QCOMPARE(screen->titleText(), QStringLiteral("Fornecedores"));
        QCOMPARE(kStatChipsIn(screen).size(), 4);
        QVERIFY(screen->findChild<KTabStrip *>(QStringLiteral("dir-kinds")));
        // Rows are appended: index 12 is the first one after page 1's twelve, and page 2's ids
        // start at 200.
        QCOMPARE(screen->items()[12].id, 200);

        // A failed next page: no message, the rows stay, the same page asked for again.
        m_status = 500;
        more(screen)->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 3; }));
        // The third query only shows that the request reached the server. Without this second wait
        // the checks could run before the 500 is handled, and the next click could fall into a
        // load still under way.
        QVERIFY(kWaitFor([screen] { return !screen->loadingMore(); }));
        kDrainEvents();
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(screen->items().size(), 24);
        m_status = 200;
        more(screen)->click();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 36; }));
        // mid(2) skips the queries for pages 1 and 2 and leaves the failed request and its repeat.
        // If a failure moved the page number on, the repeat would ask for page 4 and twelve rows
        // would be lost.
        QCOMPARE(m_queries.mid(2).join(' ').count(QStringLiteral("page=3")), 2);
        kDrainEvents();
        // Page 3 answered has_more false. The button can still be found, but it is hidden.
        QVERIFY(!more(screen)->isVisible());

        screen->findChild<KTabStrip *>(QStringLiteral("dir-kinds"))->buttons()[1]->click();
        // A new kind starts over at page 1, so the 36 rows give way to 12.
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 12; }));
        QCOMPARE(m_queries.last(),
                 QStringLiteral("type=supplier&q=&page=1&status=active&kind=service"));
        screen->chooseStatus(QStringLiteral("all"));
        // The row count is 12 before and after, so only the query can tell that the new status was
        // asked for. The chosen kind stays in it.
        QVERIFY(kWaitFor([this] { return m_queries.last().contains(u"status=all"); }));
        QCOMPARE(m_queries.last(),
                 QStringLiteral("type=supplier&q=&page=1&status=all&kind=service"));
    }

    void aFailedFirstPageReplacesTheRows()
    {
        DirectoryScreen *screen = openList(QStringLiteral("client"));
        m_status = 403;
        // The screen already shows rows at this point. A failed first page puts the error pane in
        // their place, while a failed next page keeps them and stays silent.
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        auto *pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Forbidden);
    }

    void rowsCallAndOpen()
    {
        KUrlRecorder dialer({QStringLiteral("tel")});
        DirectoryScreen *screen = openList(QStringLiteral("client"));
        auto *list = screen->findChild<KRecordList *>(QStringLiteral("dir-list"));
        QCOMPARE(list->rowData(0)->subtitle, QStringLiteral("Indústria · Sr. Roberto"));
        // The signal is emitted directly with the key of the first row, "0", so the test needs no
        // click on the call button itself.
        Q_EMIT list->trailingPressed(QStringLiteral("0"));
        QVERIFY(kWaitFor([&dialer] { return !dialer.urls.isEmpty(); }));
        QCOMPARE(dialer.urls.first().toString(), QStringLiteral("tel:0312345678"));

        // A category of blanks counts as none, so the subtitle is empty and not a stray separator.
        // Without a phone there is no trailing button.
        boost::json::object bare{{"id", 3}, {"name", "X"}, {"category", "  "}};
        const KRecordRowData row =
            directory::row(DirectoryRecord::fromJson(bare), QStringLiteral("client"), "0");
        QVERIFY(row.subtitle.isEmpty());
        QVERIFY(row.trailingButton.isNull());

        auto *first = qobject_cast<QAbstractButton *>(list->rowWidget(0));
        QVERIFY(first);
        first->click();
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DirectoryDetailScreen *>(); }));
        QVERIFY(kWaitFor([this] { return m_queries.last().contains(u"id=100"); }));
        // The first row is record 100. A card's query holds only type and id, none of the list's
        // filters.
        QCOMPARE(m_queries.last(), QStringLiteral("type=client&id=100"));
    }

    void routesOpenTheListOrTheCard()
    {
        KOpenParams params;
        // An id in the parameters leads to the card; the call further down passes none and gets
        // the list.
        params.id = 7;
        kDetach(KNav::instance().open(QStringLiteral("supplier"), params), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DirectoryDetailScreen *>(); }));
        auto *card = m_env->window->findChild<DirectoryDetailScreen *>();
        QVERIFY(kWaitFor([card] { return card->record().has_value(); }));
        QCOMPARE(m_queries.last(), QStringLiteral("type=supplier&id=7"));
        // The title stays the same after a record without a title has loaded, and also for the
        // unknown type x.
        QCOMPARE(card->titleText(), QStringLiteral("Business partner list"));
        QCOMPARE(DirectoryDetailScreen(QStringLiteral("x"), 1).titleText(),
                 QStringLiteral("Business partner list"));

        kDetach(KNav::instance().open(QStringLiteral("client")), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DirectoryScreen *>(); }));
        // The q= part tells a list query from a card query, which has id= in that place.
        QVERIFY(kWaitFor([this] { return m_queries.last().startsWith(u"type=client&q="); }));
    }

    void aCardWithOnlyANameShowsTheHint()
    {
        DirectoryDetailScreen *card = openCard(QStringLiteral("client"), 12);
        // The contact actions, both sections and the web button exist even on a bare card, where
        // they are empty, hidden or not offered. The tickets title differs: it isn't there at all.
        QVERIFY(card->findChild<KContactActions *>()->buttons().isEmpty());
        QVERIFY(!card->findChild<KInfoSection *>(QStringLiteral("dird-contact"))->isShown());
        QVERIFY(!card->findChild<KInfoSection *>(QStringLiteral("dird-ident"))->isShown());
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("dird-tickets-title")));
        QVERIFY(card->findChild<KHintBar *>());
        QVERIFY(!card->findChild<KOpenWebButton *>()->isOffered());
    }

    void aFullCard()
    {
        KUrlRecorder browser({QStringLiteral("https")});
        m_record = "{\"item\":{\"name\":\"Ferro\",\"postal_code\":\"123-4567\",\"address\":"
                   "\"Tokyo\",\"email\":\"a@b.jp\",\"code\":\"F-7\",\"web_url\":"
                   "\"https://core.brisel.test/modules/suppliers/view.php?id=7\","
                   "\"recent_tickets\":["
                   "{\"id\":1,\"code\":\"OS-1\",\"status_label\":\"A\",\"status_tone\":"
                   "{\"fg\":\"#B91C1C\",\"bg\":\"#FFFFFF\"}},"
                   "{\"id\":2,\"code\":\"OS-2\",\"status_label\":\"B\",\"status_tone\":"
                   "{\"fg\":\"#15803D\"}},"
                   "{\"id\":3,\"code\":\"OS-3\",\"status_label\":\"C\"}]}}";
        DirectoryDetailScreen *card = openCard(QStringLiteral("supplier"), 7);
        // Email and address are set and the phone isn't, which leaves two buttons.
        QCOMPARE(card->findChild<KContactActions *>()->buttons().size(), 2);
        auto *address = card->findChild<KInfoRow *>(QStringLiteral("dird-address"));
        QVERIFY(address && address->isTappable());
        QCOMPARE(address->findChild<QLabel *>(QStringLiteral("info_value"))->text(),
                 QStringLiteral("123-4567 Tokyo"));
        address->click();
        QVERIFY(kWaitFor([&browser] { return !browser.urls.isEmpty(); }));
        // The row shows postal code and address together, but the map is asked for the address
        // alone.
        QVERIFY(browser.urls.first().toString().endsWith(u"/maps/search/?api=1&query=Tokyo"));
        QVERIFY(card->findChild<KInfoSection *>(QStringLiteral("dird-ident"))->isShown());
        QVERIFY(card->findChild<KOpenWebButton *>()->isOffered());

        QVERIFY(card->findChild<QWidget *>(QStringLiteral("dird-tickets-title")));
        const QList<KChipLabel *> tones =
            card->findChildren<KChipLabel *>(QStringLiteral("ticket-row-status"));
        QCOMPARE(tones.size(), 3);
        // The last ticket came without a tone. Equal foregrounds therefore mean that the colors
        // sent with the first two, red and green, aren't used.
        for (const KChipLabel *tone : tones)
            QCOMPARE(tone->chipStyle().tone.fg, tones.last()->chipStyle().tone.fg);

        // A postal code alone still finds the place on the map.
        const boost::json::object postalOnly{{"postal_code", "430-0001"}, {"address", " "}};
        // An address of blanks counts as missing: no space trails the postal code, and the map
        // query falls back to it.
        QCOMPARE(DirectoryRecord::fromJson(postalOnly).addressLine(), QStringLiteral("430-0001"));
        QCOMPARE(DirectoryRecord::fromJson(postalOnly).mapQuery(), QStringLiteral("430-0001"));
    }

    void cardFailures()
    {
        // The status is 200, but item is an array and not an object, so the card has no record and
        // reports a generic failure.
        m_record = "{\"item\":[1]}";
        DirectoryDetailScreen *card = openCard(QStringLiteral("client"), 4);
        QVERIFY(card->showsFailure());
        auto *pane = card->findChild<KErrorPane *>();
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Generic);
        auto *retry = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        // Changed before the click, because the handler reads it when the retry arrives. The same
        // card then recovers without being opened again.
        m_record = "{\"item\":{\"name\":\"Ok\"}}";
        retry->click();
        QVERIFY(kWaitFor([card] { return card->record().has_value(); }));

        m_status = 403;
        DirectoryDetailScreen *refused = openCard(QStringLiteral("client"), 5);
        QVERIFY(refused->showsFailure());
        // The first card was never popped, so the pane is looked up inside the refused one. A 403
        // offers no retry button, unlike the generic failure above.
        QCOMPARE(refused->findChild<KErrorPane *>()->kind(), KErrorPane::Kind::Forbidden);
        QVERIFY(!refused->findChild<KErrorPane *>()->findChild<QAbstractButton *>(
            QStringLiteral("error_retry")));
    }
};

QTEST_MAIN(TstDirectory)
#include "tst_directory.moc"
