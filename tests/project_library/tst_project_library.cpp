/*
 * Drives the list, detail and file screens of the project library against a scripted local server,
 * and checks the plib helpers they rest on. Most tests script one path, kPath, which serves the
 * list, a project when `id` is given and the bytes of a file when `file_id` is given, so handlers
 * tell requests apart by their query. openList() and openDetail() push a screen and wait until its
 * first load has succeeded or failed; the test then acts on widgets found by object name and
 * compares requests and texts. Where the order of answers matters, a handler keeps the exchange
 * and the test answers it later.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/project_library/project_file_screen.h"
#include "screens/project_library/project_library_detail_screen.h"
#include "screens/project_library/project_library_model.h"
#include "screens/project_library/project_library_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/snack_bar.h"
#include "url_recorder.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_sources.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/project_library_page.php");

// A list page: texts, the type chips and one project per name given.
QByteArray listPage(const QStringList &names, int total = -1)
{
    // The first type has an empty key, which stands for no filter. Chips are named after their
    // key, so this one is found as "pl-type-" with nothing after the dash.
    kjson::Object page = kjson::parse(R"({"t":{"pl_page_title":"Library","pl_filter_all":"All"},
        "types":[{"key":"","label":"All"},{"key":"steel","label":"Steel"}]})")
                             ->as_object();
    kjson::Array items;
    // Ids count from 1 in the order of the names, so the first card is "pl_item_1" whatever its
    // project is called.
    int id = 1;
    for (const QString &name : names) {
        kjson::Object item;
        item["id"] = id++;
        item["name"] = kjson::jstr(name);
        item["has"] = kjson::parse(R"({"2d":true,"3d":"yes"})").value();
        item["file_count"] = 3;
        items.push_back(std::move(item));
    }
    // A negative total means the number of names given. Zero is a real total and is sent as it is.
    page["total"] = total < 0 ? qint64(names.size()) : total;
    page["items"] = std::move(items);
    return kjson::serialize(page);
}

// The arguments are raw JSON pasted in as they are: `item` has to be an object, `files` and
// `parts` arrays. Both lists are empty by default.
QByteArray detailPage(const QByteArray &item, const QByteArray &files = "[]",
                      const QByteArray &parts = "[]")
{
    return R"({"t":{"pl_catalog_budget_cost":"Budget"},"item":)" + item + R"(,"files":)" + files +
           R"(,"parts":)" + parts + "}";
}

// The query of a list request without the language and workspace every request carries.
QByteArray listQuery(const KLocalHttpRequest &request)
{
    // Order and encoding of what remains are kept, so the tests also fix the order of the
    // parameters: "ui_lang=pt&q=bolt&tenant=acme" becomes "q=bolt". An empty query splits into one
    // empty item, which is dropped too.
    QList<QByteArray> items = request.rawQuery.split('&');
    items.removeIf([](const QByteArray &item) {
        return item.isEmpty() || item.startsWith("ui_lang=") || item.startsWith("tenant=");
    });
    return items.join('&');
}

// A widget that was not found fails the test here instead of being dereferenced. QVERIFY returns
// without a value, so the function has to stay void.
void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Joins the texts of the row's labels, so a row with title and value reads "Budget|¥1,500". A
// missing row and a hidden one both give an empty string, which lets a test check absence with a
// plain comparison.
QString infoText(QWidget *root, const QString &key)
{
    auto *row = root->findChild<KInfoRow *>(key);
    // isHidden() looks at the row itself, not at its ancestors, so a row inside a parent that is
    // not on screen still counts as present.
    if (!row || row->isHidden())
        return {};
    QStringList texts;
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TstProjectLibrary : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Waits for the end of the first load, good or bad. The outcome of the wait is not reported,
    // so tests check page() or showsFailure() where it matters.
    ProjectLibraryScreen *openList(const QString &search = {})
    {
        auto *screen = new ProjectLibraryScreen(search);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // The second argument is the title known before loading; it stays in use when the project
    // comes without a name.
    ProjectLibraryDetailScreen *openDetail(qint64 id = 7)
    {
        auto *screen = new ProjectLibraryDetailScreen(id, QStringLiteral("Given name"));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // The viewer's fetch is set through a free function, apart from m_env, so it is emptied
        // here for each test.
        setViewerFetch({});
    }
    void cleanup() { m_env.reset(); }

    void searchAndTypesShapeTheQuery()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &) {
            return KScript::json(200, listPage({"Gate", "Mezzanine"}));
        });
        // A search of blanks counts as no search: the request carries no `q` at all.
        ProjectLibraryScreen *screen = openList("   ");
        QVERIFY(screen->page());
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()), QByteArray());
        QCOMPARE(screen->titleText(), QStringLiteral("Library"));
        auto *all = screen->findChild<KChipButton *>("pl-type-");
        QVERIFY(all && kStatOf(all).selected);

        auto *search = screen->findChild<KSearchField *>("pl_search");
        search->setFocus();
        // Typing alone sends nothing, so the count is still 1 after the keys. The Return key
        // submits the text.
        QTest::keyClicks(search, "bolt");
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 2; }));
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()), QByteArray("q=bolt"));

        // Choosing a type keeps the submitted search, so both appear in the query.
        click(screen->findChild<KChipButton *>("pl-type-steel"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 3; }));
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()),
                 QByteArray("q=bolt&type=steel"));
        // The request count rises when the request arrives, before its answer is handled. Waiting
        // for the load to end keeps the next click out of a running load.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // The chosen chip again reloads with the same type.
        click(screen->findChild<KChipButton *>("pl-type-steel"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 4; }));
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()),
                 QByteArray("q=bolt&type=steel"));

        // Clearing submits at once, without the Return key, and leaves the chosen type in place.
        search->clearAction()->trigger();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 5; }));
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()), QByteArray("type=steel"));
        QCOMPARE(m_env->server->lastTo(kPath)->header("Authorization"), "Bearer T");
    }

    void typeChipsShowBetweenTheSearchAndTheCards_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1440, 900);
    }
    // Checks where things end up, not just that they exist: the chips must lie inside their row,
    // and the row between the search field and the grid, at a narrow and a wide size.
    void typeChipsShowBetweenTheSearchAndTheCards()
    {
        QFETCH(QSize, size);
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &) {
            return KScript::json(200, listPage({"Gate", "Mezzanine"}));
        });
        ProjectLibraryScreen *screen = openList();
        QVERIFY(screen->page());
        kDrainEvents();
        auto *search = screen->findChild<KSearchField *>("pl_search");
        auto *host = screen->findChild<QWidget *>("pl-types");
        auto *grid = screen->findChild<QWidget *>("pl-grid");
        QVERIFY(search && host && grid);
        // Size is checked as well as visibility, because a widget can be visible and still be laid
        // out with no width or height.
        for (const char *name : {"pl-type-", "pl-type-steel"}) {
            auto *chip = screen->findChild<KChipButton *>(name);
            QVERIFY2(chip && chip->isVisible(), name);
            QVERIFY2(chip->width() > 0 && chip->height() > 0, name);
            // Inside its row, which has room for it.
            QVERIFY2(host->rect().contains(
                         chip->geometry().translated(chip->parentWidget()->mapTo(host, QPoint()))),
                     name);
        }
        QVERIFY(host->isVisible() && host->height() > 0);
        // The widgets may have different parents, so their edges are mapped to the screen before
        // they are compared. Touching edges are accepted.
        const int searchBottom = search->mapTo(screen, QPoint(0, search->height())).y();
        const int hostTop = host->mapTo(screen, QPoint()).y();
        const int hostBottom = host->mapTo(screen, QPoint(0, host->height())).y();
        const int gridTop = grid->mapTo(screen, QPoint()).y();
        QVERIFY(searchBottom <= hostTop);
        QVERIFY(hostBottom <= gridTop);

        // A chip reloads with its type, and after the reload the chips are still shown.
        click(screen->findChild<KChipButton *>("pl-type-steel"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 2; }));
        QCOMPARE(listQuery(m_env->server->requestsTo(kPath).last()), QByteArray("type=steel"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        // The chip is looked up again, because the reload may have replaced the one that was
        // clicked.
        auto *steel = screen->findChild<KChipButton *>("pl-type-steel");
        QVERIFY(steel && steel->isVisible() && steel->height() > 0 && kStatOf(steel).selected);
    }

    // A slow answer to an earlier search must not overwrite the result of a later one. "old" is
    // held back, "new" is answered at once, and "old" is answered last.
    void theNewestQueryWins()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString q = ex->request().queryValue("q");
            if (q == u"old") {
                // Keeping the shared pointer keeps the exchange open and unanswered until the test
                // responds to it.
                held.append(ex);
                return;
            }
            ex->respondJson(200, listPage({q.isEmpty() ? QStringLiteral("First") : q}));
        });
        ProjectLibraryScreen *screen = openList();
        screen->submitSearch("old");
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->submitSearch("new");
        QVERIFY(kWaitFor([&] {
            return screen->findChild<QWidget *>("pl_item_1") &&
                   screen->findChild<QLabel *>("pl-card-name")->text() == u"new";
        }));
        // Counting starts before the late answer is sent, so that it cannot be missed. Without
        // this wait the final check could pass merely because the old answer had not arrived yet.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, listPage({"old"}));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->findChild<QLabel *>("pl-card-name")->text(), QStringLiteral("new"));
    }

    // The first and third requests fail. With nothing to show, a failure takes the screen; with a
    // page already shown, the page stays and neither the failure view nor a snack bar appears.
    void failuresKeepTheShownPage()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            ++calls;
            return calls == 1 || calls == 3 ? KScript::json(500, R"({"error":"x"})")
                                            : KScript::json(200, listPage({"Gate"}));
        });
        ProjectLibraryScreen *screen = openList();
        QVERIFY(screen->showsFailure());
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && !screen->showsFailure(); }));
        screen->reload();
        // `calls` rises inside the handler, before the screen has dealt with the answer, so the
        // wait also needs the load to be over.
        QVERIFY(kWaitFor([&] { return calls == 3 && !screen->loadCycle().isLoading(); }));
        QVERIFY(!screen->showsFailure());
        QVERIFY(!KSnackBar::current(screen));
        QVERIFY(screen->findChild<QWidget *>("pl_item_1"));
    }

    // Pairs one pixel apart pin the limits: a second column starts at exactly 900 and a third at
    // 1200.
    void gridColumnsFollowTheBody_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("899") << 899 << 1;
        QTest::newRow("900") << 900 << 2;
        QTest::newRow("1199") << 1199 << 2;
        QTest::newRow("1200") << 1200 << 3;
    }
    void gridColumnsFollowTheBody()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The rule is checked twice, first as a plain function and then on a screen that was
        // really given that width.
        QCOMPARE(plib::columnsFor(width), columns);
        m_env->server->on("GET", kPath, KScript::json(200, listPage({"A", "B", "C", "D"})));
        m_env->window->resize(width, 800);
        m_env->navigator->resize(width, 800);
        ProjectLibraryScreen *screen = openList();
        QVERIFY(kWaitFor([&] { return screen->width() == width; }));
        QCOMPARE(screen->columns(), columns);
        // 24 pixels are taken off the width for three columns before dividing: 976 / 3 gives 325,
        // with the remainder dropped.
        QCOMPARE(plib::cardWidth(1000, 3), (1000 - 24) / 3);
    }

    void cardsAndDetailShowTheProject()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            // An id in the query asks for the project itself; any other request to this path gets
            // the list, whose single card is given ten tags and a description.
            if (r.queryValue("id") == u"1")
                return KScript::json(
                    200,
                    detailPage(R"({"name":"Gate","tags":["a","b","c","d","e","f","g","h","i","j"],)"
                               R"("budget_cost":1500,"budget_service_value":"1500",)"
                               R"("expected_time_minutes":90})"));
            kjson::Object page = kjson::parse(listPage({"Gate"}))->as_object();
            page["items"].as_array()[0].as_object()["tags"] =
                kjson::parse(R"(["a","b","c","d","e","f","g","h","i","j"])").value();
            page["items"].as_array()[0].as_object()["description"] = "A sliding gate";
            return KScript::json(200, kjson::serialize(page));
        });
        ProjectLibraryScreen *screen = openList();
        // The card stops at 8 of the ten tags, while the detail screen below shows all 10.
        QCOMPARE(screen->findChildren<QLabel *>("pl-tag").size(), 8);
        QCOMPARE(screen->findChild<QLabel *>("pl-tag")->text(), QStringLiteral("#a"));
        // The listed project has "2d" as true and "3d" as the text "yes". One badge is on, so text
        // does not count as true; the other three are off.
        QCOMPARE(screen->findChildren<QWidget *>("pl-badge-on").size(), 1);
        QCOMPARE(screen->findChildren<QWidget *>("pl-badge-off").size(), 3);

        click(screen->findChild<QWidget *>("pl_item_1"));
        // The cast gives null while the list is still on top, so the wait covers both the opening
        // of the detail screen and its load.
        QVERIFY(kWaitFor([&] {
            auto *d = qobject_cast<ProjectLibraryDetailScreen *>(m_env->navigator->top());
            return d && d->page().has_value();
        }));
        auto *detail = qobject_cast<ProjectLibraryDetailScreen *>(m_env->navigator->top());
        QCOMPARE(detail->projectId(), 1);
        QCOMPARE(detail->titleText(), QStringLiteral("Gate"));
        QCOMPARE(infoText(detail, "pld-tags").count(QLatin1Char('#')), 10);
        // Amounts have to be JSON numbers. 1500 is shown as ¥1,500, while the service value comes
        // as the text "1500" and its row is left out.
        QCOMPARE(infoText(detail, "pld-budget-cost"), QStringLiteral("Budget|¥1,500"));
        QCOMPARE(infoText(detail, "pld-budget-service"), QString());
        // The scripted texts hold no title for this row, so the check covers the value and not the
        // words before it.
        QVERIFY(infoText(detail, "pld-expected-time").endsWith(QStringLiteral("|90 min")));
        QVERIFY(detail->findChild<QLabel *>("pld-no-files"));
        QVERIFY(detail->findChild<QLabel *>("pld-no-parts"));
    }

    /// At 420 wide every card of the project lies inside the page: long texts wrap, the edit
    /// button and the download buttons stay in view.
    void theDetailFitsANarrowWindow()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &) {
            return KScript::json(
                200, detailPage(
                         R"({"name":"Mezanino metálico 6×4 m com escada e guarda-corpo",)"
                         R"("description":"Mezanino em perfis W com piso em chapa xadrez, escada )"
                         R"(e guarda-corpo. Carga de 500 kg/m².","edit_url":"https://x.test/e",)"
                         R"("tags":["mezanino","perfil W","escada","guarda-corpo","chapa"],)"
                         R"("budget_cost":84500,"expected_time_minutes":2880})",
                         R"([{"id":1,"name":"mezanino-geral-vista-lateral-e-frontal-rev-03.pdf",)"
                         R"("type":"pdf","size":812000,"url":"https://x.test/f"}])",
                         R"([{"name":"Perfil W200×26,6 laminado a quente","sku":"W200-266",)"
                         R"("quantity":12,"unit":"barras","size_spec":"6000 mm",)"
                         R"("cut_spec":"Esquadro"}])"));
        });
        m_env->window->resize(420, 860);
        m_env->navigator->resize(420, 860);
        ProjectLibraryDetailScreen *detail = openDetail();
        QVERIFY(detail->page().has_value());
        kDrainEvents();
        auto *scroll = detail->findChild<QScrollArea *>(QStringLiteral("pld-scroll"));
        QVERIFY(scroll && scroll->widget());
        const int room = scroll->viewport()->width();
        // Makes sure the page has really been laid out before its boxes are measured against the
        // room.
        QVERIFY(room > 300);
        QStringList past;
        for (QWidget *widget : scroll->widget()->findChildren<QWidget *>()) {
            // Visibility is asked relative to the scrolled content, so widgets hidden within it
            // are skipped: their geometry says nothing about what the user sees.
            if (!widget->isVisibleTo(scroll->widget()))
                continue;
            const QRect box(widget->mapTo(scroll->widget(), QPoint(0, 0)), widget->size());
            // QRect::right() is the last pixel inside the box, so a box that fits ends at room -
            // 1. With a room of 400, a box from 0 of width 400 ends at 399 and passes, while one
            // of width 401 ends at 400 and is reported.
            if (box.right() >= room)
                past << widget->objectName() + u'/' +
                            QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                            QString::number(box.right());
        }
        // The offenders are collected first, so one failure names all of them with class and right
        // edge.
        QVERIFY2(past.isEmpty(), qPrintable(past.join(u", ")));
        // A value that wraps gets the height of all its lines.
        for (QLabel *value : scroll->widget()->findChildren<QLabel *>(u"info_value"_s)) {
            if (value->isVisibleTo(scroll->widget()))
                QVERIFY2(value->height() >= value->heightForWidth(value->width()),
                         qPrintable(value->text()));
        }
    }

    // Whole numbers lose their decimals and others get two: 2.0 gives "2", 2.5 gives "2.50". Yen
    // are rounded, so 2.5 gives ¥3. Text and null give an empty string, even when the text looks
    // like a number.
    void detailFormats_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("yen");
        QTest::newRow("whole") << QByteArray("2.0") << "2"
                               << "¥2";
        QTest::newRow("fraction") << QByteArray("2.5") << "2.50"
                                  << "¥3";
        QTest::newRow("text") << QByteArray("\"3\"") << ""
                              << "";
        QTest::newRow("null") << QByteArray("null") << ""
                              << "";
    }
    void detailFormats()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, quantity);
        QFETCH(QString, yen);
        // The value goes through the JSON parser, so its type counts as it would in a server
        // answer: "3" in quotes is text.
        const kjson::Value parsed = kjson::parse(value).value();
        QCOMPARE(plib::quantity(kjson::number(&parsed)), quantity);
        QCOMPARE(plib::yenOrEmpty(kjson::number(&parsed)), yen);
        const kjson::Object page = kjson::parse(R"({"t":{}})")->as_object();
        // The row of minutes must be empty in exactly the cases where the quantity is, so the two
        // flags are compared instead of a text.
        QCOMPARE(
            plib::minutesRow(ProjectLibraryTexts::fromJson(page), kjson::number(&parsed)).isEmpty(),
            quantity.isEmpty());
        // Both kinds of slash separate folders, and what follows the last one is the name offered
        // for saving.
        QCOMPARE(plib::saveName("plans\\sub/part.dwg"), QStringLiteral("part.dwg"));
    }

    void detailRetriesAfterAFailure()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            return ++calls == 1
                       ? KScript::json(500, R"({"error":"x"})")
                       : KScript::json(200,
                                       detailPage(R"({"name":""})", "[]",
                                                  R"([{"name":"Tube","quantity":2.5,"unit":"bar",)"
                                                  R"("unit_price":"ask"}])"));
        });
        ProjectLibraryDetailScreen *detail = openDetail(7);
        QVERIFY(detail->showsFailure());
        QCOMPARE(m_env->server->lastTo(kPath)->queryValue("id"), QStringLiteral("7"));
        click(detail->findChild<QAbstractButton *>("error_retry"));
        QVERIFY(kWaitFor([&] { return detail->page().has_value() && !detail->showsFailure(); }));
        // The project's name is empty, so the title falls back to the one passed to the
        // constructor.
        QCOMPARE(detail->titleText(), QStringLiteral("Given name"));
        QVERIFY(!detail->showsPartsTable());
        // A part's amount follows the same number format as above, with its unit after it.
        QCOMPARE(detail->findChild<QLabel *>("pld-part-qty")->text(), QStringLiteral("× 2.50 bar"));
    }

    // Follows one download from the click to the bytes on disk, then a second one that the server
    // refuses.
    void downloadsSaveTheBytes()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            if (r.queryValue("file_id") == u"55")
                return KScript::raw(200, "application/acad", "DWGBYTES");
            if (r.queryValue("file_id") == u"56")
                return KScript::json(500, R"({"error":"x"})");
            return KScript::json(
                200, detailPage(R"({"name":"Gate"})",
                                R"([{"id":55,"name":"plans/part.dwg","native_file":true},)"
                                R"({"id":56,"name":"broken.pdf","native_file":true}])"));
        });
        ProjectLibraryDetailScreen *detail = openDetail();
        QTemporaryDir out;
        click(detail->findChild<QToolButton *>("pld-download-55"));
        QFileDialog *dialog = nullptr;
        // The dialog opens after the request has been sent. Until it is closed the download counts
        // as running, and the button of the other file is disabled, so two cannot overlap.
        QVERIFY(kWaitFor([&] { return (dialog = m_env->window->findChild<QFileDialog *>()); }));
        QVERIFY(detail->downloading());
        QVERIFY(!detail->findChild<QToolButton *>("pld-download-56")->isEnabled());
        const auto sent = m_env->server->lastTo(kPath);
        QCOMPARE(sent->queryValue("file_id"), QStringLiteral("55"));
        QCOMPARE(sent->queryValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(sent->header("Authorization"), "Bearer T");
        // The folder in the file's name is dropped: "plans/part.dwg" is proposed as part.dwg.
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                 QStringLiteral("part.dwg"));
        // Saved in another folder under the proposed name.
        dialog->setDirectory(out.path());
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class still reaches the dialog's own version, because it is virtual.
        static_cast<QDialog *>(dialog)->accept();
        const QString target = out.filePath("part.dwg");
        // The file is read after the download has ended, since until then it may not be complete.
        QVERIFY(kWaitFor([&] { return !detail->downloading(); }));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("DWGBYTES"));

        // A refused download shows the common error text and must also end the running state, or
        // the buttons would stay disabled.
        click(detail->findChild<QToolButton *>("pld-download-56"));
        QVERIFY(kWaitFor([&] { return KSnackBar::current(detail) != nullptr; }));
        QCOMPARE(KSnackBar::current(detail)->findChild<QLabel *>()->text(),
                 S::t(QStringLiteral("common_error")));
        QVERIFY(kWaitFor([&] { return !detail->downloading(); }));
    }

    // The session ends while a file is on its way. Bytes that arrive afterwards must not lead to a
    // save dialog.
    void aSignOutDropsTheHeldBytes()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            if (ex->request().queryValue("file_id").isEmpty())
                ex->respondJson(200,
                                detailPage(R"({"name":"Gate"})",
                                           R"([{"id":55,"name":"a.pdf","native_file":true}])"));
            else
                held.append(ex);
        });
        ProjectLibraryDetailScreen *detail = openDetail();
        click(detail->findChild<QToolButton *>("pld-download-55"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The sign-out is awaited before the answer is released; the other way round the dialog
        // could open while the session still stands.
        kAwait(KSession::instance().signOut());
        // The answer is a good one, so the missing dialog is down to the sign-out and not to a
        // failed download.
        held.first()->respond(200, {{"Content-Type", "application/pdf"}}, "%PDF");
        QVERIFY(kWaitFor([&] { return !detail->downloading(); }));
        kDrainEvents();
        QVERIFY(!m_env->window->findChild<QFileDialog *>());
    }

    // Files not marked native are left to the browser: the row opens `url`, the button
    // `download_url`. Nothing is fetched by the app, so the page load stays the single request and
    // no save dialog opens.
    void webFilesOpenInTheBrowser()
    {
        KUrlRecorder recorder;
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          detailPage(R"({"name":"Gate"})",
                                     "[{\"id\":9,\"name\":\"render.skp\",\"native_file\":false,"
                                     "\"url\":\"https:"
                                     "//acme.brisel.test/p/file.php?id=9\","
                                     "\"download_url\":\"https:"
                                     "//acme.brisel.test/p/download.php?id=9\"}]")));
        ProjectLibraryDetailScreen *detail = openDetail();
        // The row is clicked before the button, and the recorder keeps that order: index 0 is the
        // row's address, index 1 the button's.
        click(detail->findChild<QWidget *>("pld-file-9"));
        click(detail->findChild<QToolButton *>("pld-download-9"));
        QCOMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls.at(0).path(), QStringLiteral("/p/file.php"));
        QCOMPARE(recorder.urls.at(1).path(), QStringLiteral("/p/download.php"));
        QVERIFY(!m_env->window->findChild<QFileDialog *>());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
    }

    // A native file opens in the viewer inside the app, which fetches its content from the same
    // path with a `file_id`.
    void nativeFilesOpenTheViewer()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            if (!r.queryValue("file_id").isEmpty())
                return KScript::raw(200, "text/plain", "hello");
            return KScript::json(
                200,
                detailPage(
                    R"({"name":"Gate"})",
                    R"([{"id":5,"name":"notes.txt","native_file":true,"size":5,"created_label":"today"}])"));
        });
        ProjectLibraryDetailScreen *detail = openDetail();
        click(detail->findChild<QWidget *>("pld-file-5"));
        QVERIFY(
            kWaitFor([&] { return qobject_cast<KFileViewerScreen *>(m_env->navigator->top()); }));
        auto *viewer = qobject_cast<KFileViewerScreen *>(m_env->navigator->top());
        QCOMPARE(viewer->count(), 1);
        QCOMPARE(viewer->titleText(), QStringLiteral("notes.txt"));
        // failed() is also false while the load is running, so it says something only once the
        // viewer has settled.
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QVERIFY(!viewer->failed());
    }

    // The kind is decided by the extension, with or without a folder in front: dwg, gcode and step
    // get a hub, pdf does not.
    void libraryFilesChooseTheHub_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hub");
        QTest::newRow("dwg") << "plans/part.dwg" << true;
        QTest::newRow("gcode") << "cut.gcode" << true;
        QTest::newRow("step") << "a.step" << true;
        QTest::newRow("pdf") << "a.pdf" << false;
    }
    void libraryFilesChooseTheHub()
    {
        QFETCH(QString, name);
        QFETCH(bool, hub);
        kjson::Object file;
        file["id"] = 5;
        file["name"] = kjson::jstr(name);
        file["browser_url"] = "https:"
                              "//acme.brisel.test/p/5";
        const KViewerItem item = plib::fileItem(ProjectLibraryFile::fromJson(file));
        const KViewerPlan plan = kAwait(item.plan());
        // The test asks whether a hub is set, not what it holds. The web address is expected in
        // both cases.
        QCOMPARE(bool(plan.hub), hub);
        QCOMPARE(plan.webUrl, QStringLiteral("https://acme.brisel.test/p/5"));
        // The address is built from the file's id and the workspace. The file's JSON holds no
        // workspace, so "acme" comes from outside it.
        QCOMPARE(plib::fileUrl(ProjectLibraryFile::fromJson(file)),
                 QStringLiteral("https://acme.brisel.test/api/mobile/brisel/v1/"
                                "project_library_page.php?file_id=5&tenant=acme"));
    }

    void projectFileRouteAndScreen()
    {
        m_env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/project_file.php"),
                          KScript::json(200, R"({"name":"part.step","kind":"other"})"));
        // With no recorder set, the route builds a real screen, which the test can then find on
        // the navigator.
        KScreenRegistry::setRecorder({});
        KOpenParams params;
        params.args =
            kjson::parse(R"({"id":1003,"attachment_id":10,"label":"Drawing 12"})")->as_object();
        // The opening is started without being awaited, so the test waits for its effect, the
        // screen on top.
        kDetach(KNav::instance().open("project_file", params), "test");
        QVERIFY(
            kWaitFor([&] { return qobject_cast<ProjectFileScreen *>(m_env->navigator->top()); }));
        auto *page = qobject_cast<ProjectFileScreen *>(m_env->navigator->top());
        QCOMPARE(page->viewer()->count(), 1);
        // The route was given the label "Drawing 12", but the name in the server's answer wins.
        // Item and title are awaited separately, as both have to follow.
        QVERIFY(kWaitFor([&] { return page->viewer()->items().first().name() == u"part.step"; }));
        QVERIFY(kWaitFor([&] { return page->viewer()->titleText() == u"part.step"; }));
        const auto meta = m_env->server->lastTo("/api/mobile/brisel/v1/project_file.php");
        QCOMPARE(meta->queryValue("id"), QStringLiteral("1003"));
        QCOMPARE(meta->queryValue("attachment_id"), QStringLiteral("10"));

        QList<KViewerItem> three;
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            three.append(
                KViewerItem([] { return viewerFetchUrl("/x"); }, QString::fromLatin1(name)));
        // With a list of items the start index is kept: 2 selects the third of three. The screen
        // below gets the same index without a list, shows its single file and falls back to index
        // 0.
        ProjectFileScreen withItems(1003, 10, "label", 2, three);
        QCOMPARE(withItems.viewer()->index(), 2);
        ProjectFileScreen single(1003, 10, "Drawing 12", 2);
        QCOMPARE(single.viewer()->index(), 0);
        QCOMPARE(single.viewer()->count(), 1);
    }
};

// Slots ending in _data are not tests of their own; they supply the rows for the slot of the same
// name, which runs once per row with a new environment.
QTEST_MAIN(TstProjectLibrary)
#include "tst_project_library.moc"
