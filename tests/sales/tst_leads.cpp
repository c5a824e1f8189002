/*
 * Drives LeadsScreen inside a full test window against a local HTTP server, pressing its widgets
 * by object name and checking what is shown and what reaches the server. A typical test scripts
 * the GET (and POST) answer first, then opens the screen, picks a tab, presses a button and counts
 * the requests. The answers come from one JSON fixture, which a test may edit before it is served.
 * The window, server, navigator and overlays belong to one environment, rebuilt for each test row.
 * Checks that something does not happen first wait for a related event and let the application
 * settle.
 */
#include "screen_test_env.h"

#include "l10n/s.h"
#include "screens/sales/lead_kit.h"
#include "screens/sales/lead_list.h"
#include "screens/sales/leads_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/search_field.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "url_recorder.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Loading uses GET and lead actions use POST on this same address, so gets() and posts() tell them
// apart by the request method alone.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/leads_page.php");

// The fixture page, changed by `edit` when given.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    // The fixture is parsed anew on every call, so an edit made for one answer does not leak into
    // the next one.
    boost::json::value value = kFixtureJson(QStringLiteral("sales/leads_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Returns a reference into the root, so assignments through it change the page being built. Two
// levels share the name: root["leads"] is an object with settings such as can_manage and new_url,
// and the lead rows are the array under "leads" inside it.
boost::json::object &leadsOf(boost::json::object &root)
{
    return root["leads"].as_object();
}

} // namespace

class TstLeads : public QObject {
    Q_OBJECT
private:
    // Holds the server, window and navigator that the helpers below read. Tests that need another
    // window size replace it, and must then register their server answers on the new one.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes the screen and returns once it has a page or shows a failure. The GET answer must be
    // registered before this call, and a test whose answer is held back must push the screen
    // itself. A timeout is not reported here, so the test's next check is what fails.
    LeadsScreen *open(const QString &pane = {})
    {
        auto *screen = new LeadsScreen(pane);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Counts the page loads the server has received: 1 after open(), 2 after one reload.
    [[nodiscard]] int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET" ? 1 : 0;
        return n;
    }
    // Returns the bodies of the POSTs in the order the server lists them, so one comparison checks
    // the content, the number and the order of the actions sent.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out.append(kBodyOf(request));
        }
        return out;
    }
    // Searches the whole window rather than one screen, so it also reaches sheets and
    // confirmations. It gives null when no child has both the name and the type, which tests use
    // to check that a button is absent.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Gives the ids in display order, so comparisons check the sorting as well as the filtering.
    QStringList shown(LeadsScreen *screen) const
    {
        return screen->findChild<LeadList *>()->shownIds();
    }
    // Presses the confirmation's button ("confirm-ok" or "confirm-cancel") once it shows.
    bool answerConfirm(const char *button, QString *message = nullptr, QColor *fill = nullptr)
    {
        // The confirmation may appear some time after the press that asks for it, so the button is
        // awaited instead of looked up once.
        if (!kWaitFor([this, button] { return find<QPushButton>(button) != nullptr; }))
            return false;
        // The message and colour are read before the click, because the click closes the dialog
        // and its widgets go with it.
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        // The colour comes from the confirm button even when the caller presses cancel, since that
        // button carries the tone of the action.
        if (fill)
            *fill =
                find<QPushButton>(QStringLiteral("confirm-ok"))->property("fill").value<QColor>();
        find<QPushButton>(QString::fromLatin1(button))->click();
        // True means that no overlay at all is left, so a sheet still open under the confirmation
        // would make this fail.
        return kWaitFor([this] { return m_env->overlays()->count() == 0; });
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, so rows share no server log, screens
    // or snacks. The default width of 420 gives the card layout.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    void theArgumentChoosesThePane_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("pane");
        QTest::newRow("quotes") << "site_quotes"
                                << "site_quotes";
        // The argument is matched with its case: "Site_quotes" is not "site_quotes" and falls back
        // to the leads pane, as the empty argument does.
        QTest::newRow("case differs") << "Site_quotes"
                                      << "leads";
        QTest::newRow("empty") << ""
                               << "leads";
        QTest::newRow("leads") << "leads"
                               << "leads";
    }
    void theArgumentChoosesThePane()
    {
        QFETCH(QString, argument);
        QFETCH(QString, pane);
        Held held;
        // The request is kept open so that the state before the answer can be checked. open()
        // would not do here, as it waits for the page.
        m_env->server->onRaw("GET", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        auto *screen = new LeadsScreen(argument);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // Until the page arrives the title is the app's own text; afterwards it is the one sent by
        // the server.
        QCOMPARE(screen->titleText(), S::t(QStringLiteral("mod_leads")));
        // The same empty query is expected in every row, so the chosen pane must not show up in
        // the request.
        QCOMPARE(KScreenTestEnv::ownQuery(held.first()->request()), QString());
        held.first()->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QCOMPARE(screen->pane(), pane);
        QCOMPARE(screen->titleText(), QStringLiteral("Leads da equipe"));
        QCOMPARE(find(QStringLiteral("leads_leads_pane"))->isVisible(), pane == u"leads");
        QCOMPARE(find(QStringLiteral("leads_quotes_pane"))->isVisible(), pane == u"site_quotes");
        // Starting from either pane, the tab must lead to the leads pane; for rows already there
        // the click must change nothing.
        find<KTappable>(QStringLiteral("leads_pane_leads"))->click();
        QCOMPARE(screen->pane(), QStringLiteral("leads"));
    }

    void missingTextsShowTheirKeys()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        open();
        QStringList labels;
        // Each chip is flattened to "value|label". The count chips have no value, because their
        // number is already part of the label.
        for (const KChipButton *chip : kStatChipsIn(find(QStringLiteral("leads_stats"))))
            labels << kStatOf(chip).value + QLatin1Char('|') + kStatOf(chip).label;
        // A missing text is replaced by its key, and a key has no placeholder, so leadkit::fmt
        // appends the number: the key for the site count with 3 ends in "_site 3".
        QCOMPARE(labels, (QStringList{"9|all", "|preview_pre_registration_source_count_site 3",
                                      "|preview_pre_registration_source_count_manual 4",
                                      "1|preview_pre_registration_scope_converted"}));
        // The tab chip puts two spaces between label and count, unlike the single space that
        // leadkit::fmt adds.
        QCOMPARE(find<KChipButton>(QStringLiteral("leads_tab_site"))->chipText(),
                 QStringLiteral("preview_pre_registration_tab_site  3"));
        QCOMPARE(find<QLabel>(QStringLiteral("leads_recent_manual"))->text(),
                 QStringLiteral("preview_pre_registration_summary_no_recent"));
    }

    void theNewLeadActionNeedsATrustedPage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("actions");
        QTest::newRow("workspace") << "https://acme.brisel.test/new" << 1;
        QTest::newRow("untrusted") << "http://evil.example/new" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void theNewLeadActionNeedsATrustedPage()
    {
        QFETCH(QString, url);
        QFETCH(int, actions);
        // Only new_url differs between the rows; the rest of the page stays as in the fixture.
        m_env->server->on("GET", kPath, KScript::json(200, page([&](boost::json::object &root) {
                                                          leadsOf(root)["new_url"] =
                                                              kjson::jstr(url);
                                                      })));
        open();
        // An address that is not accepted leaves no button in the hero at all, rather than a
        // disabled one, so the children are counted.
        QCOMPARE(int(find(QStringLiteral("leads_hero"))->findChildren<KActionButton *>().size()),
                 actions);
    }

    void widthChoosesCardsOrTable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The layout changes exactly at 900: 899 still shows cards and 900 already shows the
        // table.
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void widthChoosesCardsOrTable()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // The old environment is destroyed first. Assigning the new one directly would build it
        // while the old one was still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 860));
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        QCOMPARE(screen->isWide(), wide);
        QCOMPARE(screen->findChild<LeadList *>()->isWide(), wide);
        // The header exists only in the table layout; in the card layout it is not created, so the
        // test is for null and not for visibility.
        QCOMPARE(find(QStringLiteral("leads_table_header")) != nullptr, wide);
        const QWidget *content = screen->findChild<QScrollArea *>("leads-scroll")->widget();
        QCOMPARE(content->layout()->contentsMargins().left(), wide ? 18 : 10);
    }

    // A row paints its texts itself: its only child widgets are its buttons, laid inside it
    // without overlapping (the table's in its actions column), its texts are what a screen
    // reader reads after the name, a muted line shows its text as a tool tip, and a tap on the
    // texts opens the lead.
    void rowsPaintTheirTextsAroundTheirButtons()
    {
        QFETCH(int, width);
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 860));
        // Recording fills made with the class name and values of the screens opened, which the tap
        // at the end of this test relies on.
        m_env->recordScreens();
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        // Geometry is read below, so the layout must have finished first.
        QVERIFY(kSettle());
        auto *row = find<LeadRow>(QStringLiteral("lead_row_s2"));
        QVERIFY(row && row->isVisible());
        const QStringList texts = row->texts();
        for (const char *text : {"Ana Silva", "ana@silva.test", "s2", "Aprovado"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QCOMPARE(row->accessibleName(), QStringLiteral("Ana Silva"));
        // The description holds the painted texts one per line and in the same order, so a text
        // added to the row must reach both.
        QCOMPARE(row->accessibleDescription(), texts.join(QLatin1Char('\n')));

        const QList<QWidget *> children = row->findChildren<QWidget *>();
        QCOMPARE(children.size(), 4); // view, archive, convert, delete
        // Grows into the bounding box of the buttons seen so far. It starts empty, which
        // intersects nothing, so the first button passes; each later one must stay clear of the
        // whole box, which is stricter than comparing pairs.
        QRect buttons;
        for (QWidget *child : children) {
            QVERIFY(qobject_cast<leadkit::IconButton *>(child));
            QVERIFY(child->isVisible());
            QVERIFY(row->rect().contains(child->geometry()));
            QVERIFY(!buttons.intersects(child->geometry()));
            buttons |= child->geometry();
        }
        // In the table the buttons must start within the last 250 pixels of the row (14 + 236). In
        // a card they must all lie below its middle, under the texts.
        if (screen->isWide())
            QVERIFY(buttons.left() >= row->width() - 14 - 236);
        else
            QVERIFY(buttons.top() > row->height() / 2);

        bool tipped = false;
        // The position of the muted line is not exposed, so the test probes down the row at x = 40
        // in steps of 2 until the expected tip shows. The help event is sent directly, which
        // avoids waiting for a real hover.
        for (int y = 0; y < row->height() && !tipped; y += 2) {
            QHelpEvent help(QEvent::ToolTip, QPoint(40, y), row->mapToGlobal(QPoint(40, y)));
            QCoreApplication::sendEvent(row, &help);
            tipped = QToolTip::isVisible() && QToolTip::text() == u"ana@silva.test";
        }
        QVERIFY(tipped);
        QToolTip::hideText();

        // Measured once, the texts measure again at another text scale.
        const int height = row->heightForWidth(row->width());
        // The text scale is global to the application, so it is set back to 1.0 below. Getting the
        // first height again also shows that the measurement follows the scale in both directions.
        KTheme::apply(QStringLiteral("en"), 2.0);
        QVERIFY(row->heightForWidth(row->width()) > height);
        KTheme::apply(QStringLiteral("en"), 1.0);
        QCOMPARE(row->heightForWidth(row->width()), height);

        // The point near the top left corner lies on the texts, away from the buttons checked
        // above.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("LeadDetailScreen"));
        QCOMPARE(kjson::str(kjson::at(m_env->made.first().values, "lead")), QStringLiteral("s2"));
    }
    void rowsPaintTheirTextsAroundTheirButtons_data()
    {
        // The two widths lie on either side of the 900 limit, so the same checks run on both
        // layouts.
        QTest::addColumn<int>("width");
        QTest::newRow("cards") << 420;
        QTest::newRow("table") << 1400;
    }

    void summaryColumnsFollowItsWidth()
    {
        // The limits are inclusive from below: 600 gives two columns and 1100 gives four. There is
        // no step with three.
        QCOMPARE(LeadSummaryGrid::columnsFor(599), 1);
        QCOMPARE(LeadSummaryGrid::columnsFor(600), 2);
        QCOMPARE(LeadSummaryGrid::columnsFor(1099), 2);
        QCOMPARE(LeadSummaryGrid::columnsFor(1100), 4);
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1400, 860));
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        auto *grid = screen->findChild<LeadSummaryGrid *>();
        // The column count follows the laid out width, so it may settle only after the page has
        // loaded.
        QVERIFY(kWaitFor([grid] { return grid->columns() == 4; }));
        // The number on the card is not the number of rows it opens: card 5 shows 2 here, yet with
        // the same fixture its filtered list holds only a1.
        QCOMPARE(find<QLabel>(QStringLiteral("leads_summary_count_5"))->text(),
                 QStringLiteral("2"));
    }

    void summaryCardsOpenFilteredLists()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        // One press sets the tab, the status filter and the source filter together. The chip label
        // names the two filters, "Arquivado · Site", and the list keeps the one matching lead.
        find<KTappable>(QStringLiteral("leads_summary_5"))->click();
        QCOMPARE(screen->leadTab(), QStringLiteral("archived"));
        QCOMPARE(shown(screen), (QStringList{"a1"}));
        auto *list = screen->findChild<LeadList *>();
        // The catalogue's later entry for a key wins.
        QCOMPARE(list->chipLabel(), QStringLiteral("Arquivado · Site"));
        QCOMPARE(find<QLabel>(QStringLiteral("leads_results"))->text(),
                 QStringLiteral("Resultados: 1"));

        auto *search = find<KSearchField>(QStringLiteral("leads_search"));
        search->setText(QStringLiteral("o"));
        // The signal is raised by hand, as typing would do, so that the list filters by the new
        // text.
        emit search->changed(search->text());
        // Pressing the chip clears status and source but keeps the search. The "o" still in force
        // is why a2 and a3 are listed and a1 is not.
        find<KTappable>(QStringLiteral("leads_filter_chip"))->click();
        QCOMPARE(screen->statusFilter(), QStringLiteral("all"));
        QCOMPARE(screen->sourceFilter(), QString());
        QCOMPARE(search->text(), QStringLiteral("o"));
        QCOMPARE(shown(screen), (QStringList{"a2", "a3"}));
        QCOMPARE(list->chipLabel(), QString());

        // A card can also switch the tab: this one leaves the archived tab for the site tab and
        // sets its own status.
        find<KTappable>(QStringLiteral("leads_summary_4"))->click();
        QCOMPARE(screen->leadTab(), QStringLiteral("site"));
        QCOMPARE(screen->statusFilter(), QStringLiteral("approved"));
        QCOMPARE(shown(screen), (QStringList{}));
        // Changing tab drops the status that the card had set, so a filter does not follow the
        // user into another list.
        find<KTappable>(QStringLiteral("leads_tab_archived"))->click();
        QCOMPARE(screen->statusFilter(), QStringLiteral("all"));
        screen->openSummaryCard(3);
        QCOMPARE(screen->statusFilter(), QStringLiteral("new"));
        // The chip of the tab already shown resets the filters too.
        find<KTappable>(QStringLiteral("leads_tab_site"))->click();
        QCOMPARE(screen->leadTab(), QStringLiteral("site"));
        QCOMPARE(screen->statusFilter(), QStringLiteral("all"));
    }

    void searchLooksThroughTheJoinedFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("spaces and case") << "  ANA " << QStringList{"s2"};
        QTest::newRow("across fields") << "silva ana@" << QStringList{"s2"};
        // Outer spaces are trimmed, so a search made of spaces alone is no search and gives the
        // tab's full list.
        QTest::newRow("spaces only") << "   " << QStringList{"17", "s2", "s3"};
        QTest::newRow("none") << "zzz" << QStringList{};
    }
    void searchLooksThroughTheJoinedFields()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        auto *search = find<KSearchField>(QStringLiteral("leads_search"));
        search->setText(text);
        emit search->changed(text);
        QCOMPARE(shown(screen), ids);
        // The empty notice and the card of rows exclude each other: exactly one of them is shown
        // for any result. Visibility is asked relative to the screen, so the state of the widgets
        // above it does not matter.
        QCOMPARE(find(QStringLiteral("leads_empty"))->isVisibleTo(screen), ids.isEmpty());
        QCOMPARE(find(QStringLiteral("leads_card"))->isVisibleTo(screen), !ids.isEmpty());
    }

    void buttonsFollowTabStatusAndPermission_data()
    {
        // The value is kept as raw JSON text so that a row can choose its type as well as its
        // content: true, 1 and "1" are three different values.
        QTest::addColumn<QByteArray>("canManage");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("false") << QByteArray("false");
        QTest::newRow("one") << QByteArray("1");
        QTest::newRow("text one") << QByteArray("\"1\"");
    }
    void buttonsFollowTabStatusAndPermission()
    {
        QFETCH(QByteArray, canManage);
        // Only the JSON boolean true grants the permission. The number 1 and the text "1" count as
        // no.
        const bool allowed = canManage == "true";
        m_env->server->on("GET", kPath, KScript::json(200, page([&](boost::json::object &root) {
                                                          leadsOf(root)["can_manage"] =
                                                              *kjson::parse(canManage);
                                                      })));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        // Looks the button up anew at each call, since the rows change with the tab. Null means
        // that the lead has no such button.
        const auto button = [this](const char *name) {
            return find<QAbstractButton>(QString::fromLatin1(name));
        };
        // Status decides which buttons exist: 17 can be approved, s2 cannot, and s3 offers restore
        // in place of archive.
        QVERIFY(button("lead_approve_17"));
        QVERIFY(!button("lead_approve_s2"));
        QVERIFY(!button("lead_archive_s3"));
        QVERIFY(button("lead_restore_s3"));
        // Permission does not remove a button, it only disables it. Viewing and opening the
        // conversion sheet stay enabled without it.
        QCOMPARE(button("lead_approve_17")->isEnabled(), allowed);
        QCOMPARE(button("lead_archive_17")->isEnabled(), allowed);
        QCOMPARE(button("lead_restore_s3")->isEnabled(), allowed);
        QCOMPARE(button("lead_delete_17")->isEnabled(), allowed);
        QVERIFY(button("lead_view_17")->isEnabled());
        QVERIFY(button("lead_convert_17")->isEnabled());
        screen->chooseTab(QStringLiteral("leads"));
        // The tab matters too: lead 21 has an archive button but no approve button.
        QVERIFY(!button("lead_approve_21"));
        QVERIFY(button("lead_archive_21"));
        screen->chooseTab(QStringLiteral("archived"));
        // Being on the archived tab is not enough for a restore button: a1 has one and a3 does
        // not.
        QVERIFY(!button("lead_archive_a3"));
        QVERIFY(!button("lead_restore_a3"));
        QVERIFY(button("lead_restore_a1"));
    }

    void approvePostsThenReloads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("message") << QByteArray("{\"message\":\"Lead aprovado\"}")
                                 << "Lead aprovado";
        // An empty message falls back to the common confirmation text, while one made of spaces is
        // not replaced and ends in no snack.
        QTest::newRow("empty") << QByteArray("{\"message\":\"\"}")
                               << S::t(QStringLiteral("common_confirm"));
        QTest::newRow("blank") << QByteArray("{\"message\":\"  \"}") << "";
    }
    void approvePostsThenReloads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        m_env->server->on("POST", kPath, KScript::json(200, answer));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        find<QAbstractButton>(QStringLiteral("lead_approve_17"))->click();
        QString message;
        QColor fill;
        QVERIFY(answerConfirm("confirm-ok", &message, &fill));
        // The message is the action, a blank line, the lead's name and the question. Lead 17 has
        // no name, so its line stays empty and three line breaks follow "Aprovar".
        QCOMPARE(message, QStringLiteral("Aprovar\n\n\nConfirma?"));
        QCOMPARE(fill, KTone::kFloorBlue);
        // The first GET came from open(); the second is the reload that follows an accepted
        // action.
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        QVERIFY(kSettle());
        // The id is sent as a JSON string even when it looks like a number. This exact list also
        // shows that one press sends one POST.
        QCOMPARE(posts(), (QList<QByteArray>{"{\"action\":\"lead_approve\",\"id\":\"17\"}"}));
        QCOMPARE(m_env->snack(), snack);
        if (!snack.isEmpty())
            QCOMPARE(m_env->snackColour(), KTone::kGreen600);
    }

    void aRefusedPostShowsRedAndDoesNotReload()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        // The refusal carries both an error code and a message; the snack must show the message.
        m_env->server->on(
            "POST", kPath,
            KScript::json(403, "{\"error\":\"forbidden\",\"message\":\"Sem permissão\"}"));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("leads"));
        find<QAbstractButton>(QStringLiteral("lead_archive_pre_locked"))->click();
        QVERIFY(answerConfirm("confirm-ok"));
        // The snack proves that the refusal has been handled. Counting the GETs before that would
        // give 1 whether or not a reload followed.
        QVERIFY(kWaitFor([this] { return !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("Sem permissão"));
        QCOMPARE(m_env->snackColour(), KTone::kRed700);
        QCOMPARE(posts(),
                 (QList<QByteArray>{"{\"action\":\"lead_archive\",\"id\":\"pre_locked\"}"}));
        QCOMPARE(gets(), 1);
    }

    void deleteAsksInTheDangerFormAndCancelSendsNothing()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("archived"));
        find<QAbstractButton>(QStringLiteral("lead_delete_a2"))->click();
        QString message;
        QColor fill;
        QVERIFY(answerConfirm("confirm-cancel", &message, &fill));
        // With a name present its line is filled, and the last line is the warning for deleting.
        QCOMPARE(message, QStringLiteral("Excluir\n\nPedro\nSem volta"));
        QCOMPARE(fill, KTone::kFloorRed);
        QVERIFY(kSettle());
        // Cancelling must leave no trace on the server: no action is posted and the page is not
        // loaded again.
        QVERIFY(posts().isEmpty());
        QCOMPARE(gets(), 1);
    }

    void theConversionSheet()
    {
        // Must exist before the demand button is pressed, as it catches the address that the press
        // opens.
        KUrlRecorder urls;
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Cliente criado\"}"));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("leads"));
        find<QAbstractButton>(QStringLiteral("lead_convert_21"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("lead_convert_client")); }));
        // An option that cannot be used stays in the sheet without a press handler, so the handler
        // is checked and not the presence of the button.
        QVERIFY(!find<KActionButton>(QStringLiteral("lead_convert_budget"))->action().onPressed);
        QVERIFY(
            bool(find<KActionButton>(QStringLiteral("lead_convert_demand"))->action().onPressed));
        QCOMPARE(find<QLabel>(QStringLiteral("lead_convert_client_text"))->text(),
                 QStringLiteral("Já é cliente"));
        QCOMPARE(find<QLabel>(QStringLiteral("lead_convert_who"))->text(),
                 QStringLiteral("Carla · Carla Ltda"));
        find<KActionButton>(QStringLiteral("lead_convert_demand"))->click();
        QCOMPARE(urls.urls, (QList<QUrl>{QUrl(QStringLiteral("https://acme.brisel.test/d"))}));
        // Opening a link leaves the sheet in place, so another option can still be chosen.
        QCOMPARE(m_env->overlays()->count(), 1);

        find<KActionButton>(QStringLiteral("lead_convert_client"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")); }));
        // The client option swaps the sheet for the confirmation: still one overlay, not two on
        // top of each other.
        QCOMPARE(m_env->overlays()->count(), 1);
        QVERIFY(answerConfirm("confirm-ok"));
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(posts(),
                 (QList<QByteArray>{"{\"action\":\"lead_convert_client\",\"id\":\"21\"}"}));
    }

    void theClientOptionNeedsBothFlags_data()
    {
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<bool>("canConvert");
        QTest::newRow("both") << true << true;
        QTest::newRow("no manage") << false << true;
        QTest::newRow("no convert") << true << false;
    }
    // The option needs the page-wide can_manage and the lead's own can_convert_client. If either
    // is false, the button loses its handler and the text turns from "Pode converter" to
    // "Bloqueado".
    void theClientOptionNeedsBothFlags()
    {
        QFETCH(bool, canManage);
        QFETCH(bool, canConvert);
        m_env->server->on("GET", kPath,
                          KScript::json(200, page([&](boost::json::object &root) {
                                            leadsOf(root)["can_manage"] = canManage;
                                            auto &lead =
                                                leadsOf(root)["leads"].as_array()[0].as_object();
                                            // The first entry of the array has to be lead 21,
                                            // because that is the lead whose sheet is opened
                                            // below.
                                            lead["can_convert_client"] = canConvert;
                                            // Marks the lead as not yet converted. Otherwise the
                                            // sheet would say that it is already a client, as in
                                            // theConversionSheet(), and the text would not depend
                                            // on the flags.
                                            lead["converted_client_id"] = 0;
                                        })));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("leads"));
        find<QAbstractButton>(QStringLiteral("lead_convert_21"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("lead_convert_client")); }));
        const bool possible = canManage && canConvert;
        QCOMPARE(
            bool(find<KActionButton>(QStringLiteral("lead_convert_client"))->action().onPressed),
            possible);
        QCOMPARE(find<QLabel>(QStringLiteral("lead_convert_client_text"))->text(),
                 possible ? QStringLiteral("Pode converter") : QStringLiteral("Bloqueado"));
    }

    void theDetailsAnswerDecidesTheReload_data()
    {
        QTest::addColumn<int>("how"); // 0 pop true, 1 pop false, 2 back
        QTest::addColumn<int>("gets");
        QTest::newRow("changed") << 0 << 2;
        QTest::newRow("unchanged") << 1 << 1;
        QTest::newRow("back") << 2 << 1;
    }
    void theDetailsAnswerDecidesTheReload()
    {
        QFETCH(int, how);
        // QFETCH needs a local variable named like its column. It hides the counting method, which
        // is why the last check calls this->gets().
        QFETCH(int, gets);
        m_env->recordScreens();
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        find<QAbstractButton>(QStringLiteral("lead_view_17"))->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("LeadDetailScreen"));
        // The whole value object is compared, so an extra or renamed argument for the detail
        // screen fails here. The title is empty because lead 17 has no name.
        QCOMPARE(kjson::serialize(m_env->made.first().values),
                 QByteArray("{\"lead\":\"17\",\"title\":\"\",\"initialTab\":\"\"}"));
        // The depth counts the base screen, the leads screen and the details. Closing earlier
        // could pop the wrong screen.
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 3; }));
        // Only an explicit true from the details reloads the list. False, and Escape with no
        // result given, both leave the count at 1.
        if (how == 0)
            m_env->navigator->pop(QVariant(true));
        else if (how == 1)
            m_env->navigator->pop(QVariant(false));
        else
            QTest::keyClick(m_env->navigator->top(), Qt::Key_Escape);
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(this->gets(), gets);
    }

    void closingWhileAPostIsHeldShowsNothing()
    {
        Held held;
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        // Holding the POST keeps it unanswered until the screen has been closed, so the answer
        // arrives with nobody left to show it to.
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        LeadsScreen *screen = open();
        screen->chooseTab(QStringLiteral("site"));
        find<QAbstractButton>(QStringLiteral("lead_approve_17"))->click();
        QVERIFY(answerConfirm("confirm-ok"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 1; }));
        // Created before the answer is sent, so that this answer is counted. Waiting for it shows
        // that the snack is absent although the answer did arrive.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, "{\"message\":\"Lead aprovado\"}");
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(gets(), 1);
    }

    void anOlderAnswerNeverReplacesANewerPage()
    {
        Held held;
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            // Request 1 is answered with "Primeira", request 2 is held, and request 3 is answered
            // with "Nova". The title therefore tells which answer the screen is showing.
            if (++served == 2) {
                held.append(ex);
                return;
            }
            ex->respondJson(200, page([&](boost::json::object &root) {
                                root["t"].as_object()["leads_panel_title"] =
                                    served == 1 ? "Primeira" : "Nova";
                            }));
        });
        LeadsScreen *screen = open();
        screen->reload();
        // Makes sure that the first reload is the request being held before the second reload goes
        // out; otherwise their roles could be swapped.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->titleText() == u"Nova"; }));
        KAnswerCounter answers(kPath);
        // The oldest open request is answered last. Its title "Velha" would appear if the screen
        // simply took whichever answer came in last.
        held.first()->respondJson(200, page([](boost::json::object &root) {
                                      root["t"].as_object()["leads_panel_title"] = "Velha";
                                  }));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        QVERIFY(kSettle());
        QCOMPARE(screen->titleText(), QStringLiteral("Nova"));
    }

    void aFailedReloadKeepsThePageQuietly()
    {
        int served = 0;
        // The first load succeeds and later ones fail, because the quiet handling applies only
        // once a page is there to keep.
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            return ++served == 1 ? KScript::json(200, page())
                                 : KScript::json(500, "{\"message\":\"falhou\"}");
        });
        LeadsScreen *screen = open();
        screen->reload();
        // This counts at the server, before the screen has seen the failure, so the checks need
        // the settling that follows.
        QVERIFY(kWaitFor([&] { return served == 2; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(screen->titleText(), QStringLiteral("Leads da equipe"));
    }

    void templatesFillTheFirstPlaceholder_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QString>("out");
        QTest::newRow("d") << "Site: %d"
                           << "Site: 3";
        // Only the first placeholder is filled, whichever kind it is: "%s de %d" with 3 becomes "3
        // de %d", and the second one stays as text.
        QTest::newRow("s twice") << "%s de %d"
                                 << "3 de %d";
        // Without a placeholder the value is added after a space, so the number is not lost when a
        // text is missing and its key is shown.
        QTest::newRow("none") << "key"
                              << "key 3";
    }
    void templatesFillTheFirstPlaceholder()
    {
        QFETCH(QString, tmpl);
        QFETCH(QString, out);
        QCOMPARE(leadkit::fmt(tmpl, QStringLiteral("3")), out);
    }
};

// The test class has Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TstLeads)
#include "tst_leads.moc"
