/*
 * Drives the site quote detail screen inside a test window, with a local server giving scripted
 * answers in place of the real one. Each test function gets a fresh environment. Most tests call
 * open(), which serves a fixture page, pushes the screen for request 12 and waits until its page
 * is parsed. They then find widgets by object name, click them, and check what was drawn, which
 * requests reached the server and what value the screen closed with. GET and POST share one path,
 * so the request counters filter by method.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/sales/lead_kit.h"
#include "screens/sales/leads_screen.h"
#include "screens/sales/site_quote_detail_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/leads_page.php");

// Loads the fixture afresh on each call, so an edit made for one test can't leak into another. The
// edit changes the parsed root in place before it is serialized to the bytes the server will send.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("sales/site_quote_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Waits for the pushed screen to close and stores its result. The shared pointer is taken by
// value, so the coroutine frame holds its own reference and the write stays valid even if the test
// has already let go of m_closed.
QCoro::Task<void> sqAwaitPush(KNavigator *navigator, QWidget *page,
                              std::shared_ptr<std::optional<QVariant>> out)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

} // namespace

// Holds one test window and server per test function or data row. The helpers below read live
// widgets and recorded requests, so they need an environment from init() and, for the page
// widgets, a finished open().
class TstSiteQuoteDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Stays empty while the screen is open and gets a value once it closes. That keeps "not closed
    // yet" apart from "closed with false". Reading the result takes two dereferences: the shared
    // pointer, then the optional.
    std::shared_ptr<std::optional<QVariant>> m_closed;

    // The GET answer has to be in place before the push, because the screen asks for its page once
    // opened. The title argument is what the caller already knows; most tests leave it empty so
    // that the shown title must come from the server.
    SiteQuoteDetailScreen *open(const QByteArray &body = page(), const QString &title = {})
    {
        m_env->server->on("GET", kPath, KScript::json(200, body));
        auto *screen = new SiteQuoteDetailScreen(12, title);
        m_closed = std::make_shared<std::optional<QVariant>>();
        // The push finishes when the screen closes, so it can't be awaited here without blocking
        // the test. It runs detached and reports through m_closed.
        kDetach(sqAwaitPush(m_env->navigator, screen, m_closed), "test");
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen;
    }
    // Counts what has arrived since the environment was made. After open() the GET count is 1, so
    // a test that expects a reload waits for 2, and one that expects none checks that it is still
    // 1.
    [[nodiscard]] int requests(const QByteArray &method) const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == method ? 1 : 0;
        return n;
    }
    // Returns the bodies as raw bytes in the server's recorded order. Tests compare them
    // literally, so the key order in the JSON matters as well as the values.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << kBodyOf(request);
        }
        return out;
    }
    // Searches the whole window by object name and gives null when no child has both that name and
    // type T. Tests use the null to prove that a section or button is absent.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Dereferences the hero without a check, so it must be on screen. The list is collected anew
    // on each call, which lets a test see the buttons as they are after a state change.
    [[nodiscard]] QList<KActionButton *> actions() const
    {
        return find(QStringLiteral("site_quote_hero"))->findChildren<KActionButton *>();
    }
    // Keeps the order of actions(), so comparing with a list checks the sequence of the buttons as
    // well as their presence.
    [[nodiscard]] QStringList actionLabels() const
    {
        QStringList out;
        for (const KActionButton *button : actions())
            out << button->action().label;
        return out;
    }
    // Matches the visible label exactly, accents included, and gives null when there is no such
    // button. Callers use the result directly, so a missing action stops the test at that point.
    [[nodiscard]] KActionButton *action(const QString &label) const
    {
        for (KActionButton *button : actions()) {
            if (button->action().label == label)
                return button;
        }
        return nullptr;
    }
    [[nodiscard]] QString text(const QString &name) const { return find<QLabel>(name)->text(); }
    // Leaves out empty labels, so first() means the first label with text. Texts are returned
    // unchanged: double blanks and trailing blanks count in the comparisons.
    [[nodiscard]] QStringList labelsIn(const QString &name) const
    {
        QStringList out;
        for (const QLabel *label : find(name)->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                out << label->text();
        }
        return out;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so request counts,
    // server answers and the screen stack start from nothing each time.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // The same JSON value is read by three formatters with different rules. Durations cut the
    // fraction: 90.5 gives 1h 30min. Numbers keep two decimals unless whole: 90.5 gives 90.50, 3.0
    // gives 3. Sizes divide by 1024 with one decimal: 1536 gives 1.5 KB.
    void formats_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("size");
        QTest::newRow("zero") << QByteArray("0") << "—"
                              << "0"
                              << "0.0 KB";
        // An empty byte array stands for a missing key. It differs from zero in the number column
        // alone: blank here, "0" for a real zero.
        QTest::newRow("absent") << QByteArray() << "—"
                                << ""
                                << "0.0 KB";
        // 59 / 1024 is about 0.058, which rounds up to 0.1 KB, while the 3 further down is about
        // 0.003 and shows as 0.0 KB.
        QTest::newRow("59") << QByteArray("59") << "59min"
                            << "59"
                            << "0.1 KB";
        QTest::newRow("60") << QByteArray("60") << "1h 0min"
                            << "60"
                            << "0.1 KB";
        QTest::newRow("90.5") << QByteArray("90.5") << "1h 30min"
                              << "90.50"
                              << "0.1 KB";
        QTest::newRow("125") << QByteArray("125") << "2h 5min"
                             << "125"
                             << "0.1 KB";
        QTest::newRow("3.0") << QByteArray("3.0") << "3min"
                             << "3"
                             << "0.0 KB";
        // Digits sent as text count for a file size (2048 / 1024 = 2.0 KB) but not as a number or
        // a duration. A word that isn't a number gives the same size as zero.
        QTest::newRow("text digits") << QByteArray("\"2048\"") << "—"
                                     << ""
                                     << "2.0 KB";
        QTest::newRow("text word") << QByteArray("\"big\"") << "—"
                                   << ""
                                   << "0.0 KB";
        // Hours don't roll over into days: 1536 minutes are 25 * 60 + 36.
        QTest::newRow("1536") << QByteArray("1536") << "25h 36min"
                              << "1536"
                              << "1.5 KB";
    }
    void formats()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, minutes);
        QFETCH(QString, number);
        QFETCH(QString, size);
        const std::optional<kjson::Value> value =
            json.isEmpty() ? std::nullopt : kjson::parse(json);
        // A null pointer is how the readers are told that the key is absent, so the "absent" row
        // takes the same path as a page without the field.
        const kjson::Value *at = value ? &*value : nullptr;
        QCOMPARE(sitequote::duration(kjson::number(at).value_or(0)), minutes);
        QCOMPARE(sitequote::number(kjson::number(at)), number);
        // The size is tested through the page parser, with a file object that has no "size" key at
        // all in the "absent" row.
        kjson::Object file;
        if (value)
            file["size"] = *value;
        kjson::Object answer;
        answer["attachments"] = kjson::Array{file};
        // value(0) returns a default attachment when the list is empty, so an attachment dropped
        // by the parser shows up as a failed comparison and not as a read out of range.
        QCOMPARE(SiteQuotePage::fromJson(answer).attachments.value(0).size, size);
    }

    void theWholeRequest()
    {
        // Must exist before the first click, since the clicks at the end are judged by the
        // addresses it has collected.
        KUrlRecorder urls;
        SiteQuoteDetailScreen *screen = open();
        // open() passed no title, so this one was taken from the loaded page.
        QCOMPARE(screen->titleText(), QStringLiteral("Mezanino"));
        // In review, linked to a trusted analysis: open it; no create, no mark in review.
        QCOMPARE(actionLabels(),
                 (QStringList{"E-mail", "Abrir análise", "Convertido", "Arquivar", "Excluir"}));
        QCOMPARE(labelsIn(QStringLiteral("site_quote_parts")).first(),
                 QStringLiteral("3D — 4 SS400"));
        const QStringList parts = labelsIn(QStringLiteral("site_quote_parts"));
        QVERIFY(parts.contains(QStringLiteral("× 2")));
        QVERIFY(parts.contains(QStringLiteral("Viga  W200")));
        const QStringList materials = labelsIn(QStringLiteral("site_quote_materials"));
        QVERIFY(materials.contains(QStringLiteral("TQ · STKR")));
        // Quantities follow the number rule of formats(): whole values have no decimals, others
        // have two, and a missing one leaves just the sign and its blank.
        QVERIFY(materials.contains(QStringLiteral("× 3")));
        QVERIFY(materials.contains(QStringLiteral("× 2.50")));
        QVERIFY(materials.contains(QStringLiteral("× ")));
        // filter() keeps the labels that contain the sign, so this says that exactly one material
        // label shows an amount in yen.
        QCOMPARE(materials.filter(QStringLiteral("¥")).size(), 1);
        QVERIFY(labelsIn(QStringLiteral("site_quote_scope"))
                    .contains(QStringLiteral("× 1  ·  90.50 min")));
        // 125 minutes are 2 * 60 + 5. The lead time below shows the dash, which is also what
        // duration() gives for zero.
        QCOMPARE(text(QStringLiteral("site_quote_preview_minutes")), QStringLiteral("2h 5min"));
        QCOMPARE(text(QStringLiteral("site_quote_preview_lead")), QStringLiteral("—"));
        QVERIFY(text(QStringLiteral("site_quote_preview_total")).contains(QLatin1Char('0')));
        QCOMPARE(text(QStringLiteral("site_quote_file_size_0")), QStringLiteral("1.5 KB"));
        QCOMPARE(text(QStringLiteral("site_quote_file_size_1")), QStringLiteral("2.0 KB"));
        QCOMPARE(text(QStringLiteral("site_quote_file_size_2")), QStringLiteral("0.0 KB"));
        // Server texts are plain; the company is empty.
        QCOMPARE(find<QLabel>(QStringLiteral("site_quote_summary"))->textFormat(), Qt::PlainText);
        QCOMPARE(text(QStringLiteral("site_quote_contact_company")), QStringLiteral("-"));
        QVERIFY(find(QStringLiteral("site_quote_tap_email")));
        QCOMPARE(find<QLabel>(QStringLiteral("site_quote_contact_email"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(find<QLabel>(QStringLiteral("site_quote_contact_requester"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(0x0F, 0x17, 0x2A));
        QVERIFY(find(QStringLiteral("site_quote_tap_phone")));
        // Only trusted attachments open.
        QVERIFY(!find<KTappable>(QStringLiteral("site_quote_file_2"))->isTappable());
        // This click must leave no trace: the list compared below holds two addresses, first that
        // of file 0 and then that of the analysis.
        find<KTappable>(QStringLiteral("site_quote_file_2"))->click();
        find<KTappable>(QStringLiteral("site_quote_file_0"))->click();
        action(QStringLiteral("Abrir análise"))->click();
        QCOMPARE(urls.urls, (QList<QUrl>{QUrl(QStringLiteral("https://acme.brisel.test/f/a.pdf")),
                                         QUrl(QStringLiteral("https://acme.brisel.test/a/12"))}));
        // The id 12 given to the constructor is what the page request has to carry.
        const KLocalHttpRequest get = *m_env->server->lastTo(kPath);
        QCOMPARE(KScreenTestEnv::ownQuery(get), QStringLiteral("quote=12"));
    }

    // Each row changes the status, the link and the permissions of the fixture and lists the full
    // set of buttons expected. A button for the status the request already has is left out, and a
    // permission counts when it is a real JSON true, not the text "true".
    void actionsFollowStatusLinksAndPermissions_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("other status, no link, no create, text delete")
            << QByteArray(R"({"status":"odd","linked":0,"create":false,"delete":"true"})")
            << QStringList{"E-mail", "Em análise", "Convertido", "Arquivar"};
        // Without a link and with the create flag, the create button takes the place of the open
        // button.
        QTest::newRow("no link, may create")
            << QByteArray(R"({"status":"new","linked":0,"create":true,"delete":true})")
            << QStringList{"E-mail",     "Criar análise", "Em análise",
                           "Convertido", "Arquivar",      "Excluir"};
        // The link is set, so nothing new may be created, yet its address is on another host, so
        // it isn't offered for opening either. An e-mail without an @ loses its button too.
        QTest::newRow("linked to an untrusted page")
            << QByteArray(R"({"status":"converted","linked":12,"url":"https://evil.example/a",)"
                          R"("create":true,"delete":false,"email":"nobody"})")
            << QStringList{"Em análise", "Arquivar"};
    }
    void actionsFollowStatusLinksAndPermissions()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QStringList, labels);
        // at() throws on a missing key, so each row must give status, linked, create and delete.
        // The url and email keys are optional and leave the fixture's value when absent.
        const boost::json::object change = kjson::parse(edit)->as_object();
        open(page([&change](boost::json::object &root) {
            auto &quote = root["quote"].as_object();
            quote["status"] = change.at("status");
            quote["linked_sales_record_id"] = change.at("linked");
            if (change.contains("url"))
                quote["linked_url"] = change.at("url");
            if (change.contains("email"))
                quote["email"] = change.at("email");
            // Replaces the whole object, so no other flag from the fixture stays behind and the
            // two given here decide alone.
            root["can"] = boost::json::object{{"create", change.at("create")},
                                              {"delete", change.at("delete")}};
        }));
        QCOMPARE(actionLabels(), labels);
        if (change.contains("email"))
            QVERIFY(!find(QStringLiteral("site_quote_tap_email")));
        // The chip's colour comes from the raw status value, so the unknown "odd" must also get
        // the tone the shared helper gives it.
        QCOMPARE(
            kStatOf(kStatChipsIn(find(QStringLiteral("site_quote_status"))).first()).color.value(),
            leadkit::quoteStatusTone(kjson::str(change, "status")));
    }

    // Sections without data must not be built at all. Their widgets are looked up by name and
    // expected to be null, while the contact card stays and a muted line says that the request is
    // empty.
    void aRequestWithOnlyItsContact()
    {
        SiteQuoteDetailScreen *screen = open(page([](boost::json::object &root) {
            root["quote"].as_object()["title"] = "";
            for (const char *key :
                 {"fields", "parts", "materials", "profiles", "preview", "attachments"})
                root.erase(key);
        }));
        for (const char *name : {"site_quote_parts", "site_quote_materials", "site_quote_scope",
                                 "site_quote_preview", "site_quote_attachments"})
            QVERIFY2(!find(QString::fromLatin1(name)), name);
        QVERIFY(find(QStringLiteral("site_quote_contact")));
        auto *empty = find<QLabel>(QStringLiteral("site_quote_request_empty"));
        QCOMPARE(empty->text(), QStringLiteral("commercial_sales_site_quotes_empty"));
        QCOMPARE(empty->palette().color(QPalette::WindowText), QColor(0x94, 0xA3, 0xB8));
        // With an empty title the hero falls back to the id, but the screen's own title stays
        // empty.
        QVERIFY(labelsIn(QStringLiteral("site_quote_hero")).contains(QStringLiteral("#12")));
        QCOMPARE(screen->titleText(), QString());
    }

    void sectionLabelsDrawInTheirColours()
    {
        // The program's style is in place (the environment applies it): captions are muted and
        // the e-mail is a link, also inside the section cards.
        open();
        QVERIFY(kSettle());
        const struct {
            const char *name;
            QColor ink;
        } cases[] = {{"site_quote_contact_title", KTone::kSlate500},
                     {"site_quote_contact_email", KTone::kChosen},
                     {"site_quote_contact_requester", KTone::kSlate900}};
        // Grabs each label as an image and counts exact colour matches. This catches a style sheet
        // that overrides the palette, which a palette check alone would miss.
        for (const auto &c : cases) {
            const QImage picture = find(QString::fromLatin1(c.name))->grab().toImage();
            int inked = 0;
            int charcoal = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // The mask drops the alpha byte, so just red, green and blue are compared.
                    // Smoothed glyph edges are blends and match neither colour, hence the test
                    // asks for at least one full match and not for a share.
                    const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
                    inked += pixel == (c.ink.rgb() & 0xFFFFFF) ? 1 : 0;
                    charcoal += pixel == (KTheme::kText.rgb() & 0xFFFFFF) ? 1 : 0;
                }
            }
            QVERIFY2(inked > 0, c.name);
            // A single pixel in the default text colour would mean that the label's own colour
            // didn't take hold.
            QVERIFY2(charcoal == 0, c.name);
        }
    }

    void pullPastTheTopReloads()
    {
        SiteQuoteDetailScreen *screen = open();
        QVERIFY(kSettle());
        auto *scroll = find<QScrollArea>(QStringLiteral("site_quote-scroll"));
        QCOMPARE(screen->findChild<KPullRefresh *>()->area(), scroll);
        // The wheel events are aimed 20 pixels below the top of the viewport, in the middle of its
        // width.
        const QPointF at(scroll->viewport()->width() / 2.0, 20);
        // The count is checked before each notch, so the first two must not reload and the third
        // one must. A positive angle of 120 is one notch up, which pulls against the top because
        // the page hasn't been scrolled.
        for (int notch = 0; notch < 3; ++notch) {
            QCOMPARE(requests("GET"), 1);
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(scroll->viewport(), &wheel);
        }
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->page().has_value());
    }

    // Follows one status change from click to close: the post is held open to look at the busy
    // state, then answered, and the reload that follows is made to fail.
    void markingPostsOnceThenReloadsAndBackReportsIt()
    {
        SiteQuoteDetailScreen *screen = open();
        std::shared_ptr<KLocalHttpExchange> held;
        // Keeping the exchange without answering leaves the post in flight for as long as the
        // checks need.
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        // Set after open() has its page and before the click, so the first load succeeds and the
        // reload gets the error.
        m_env->server->onRaw("GET", kPath, [](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(500, R"({"message":"falhou"})");
        });
        // The fixture is in review, so "Convertido" is on offer. Its post carries the status value
        // "converted", not the label.
        action(QStringLiteral("Convertido"))->click();
        QVERIFY(kWaitFor([&held] { return held != nullptr; }));
        QVERIFY(screen->busy());
        // Posting actions are off while the post runs; e-mail and open analysis stay.
        QVERIFY(!action(QStringLiteral("Arquivar"))->action().onPressed);
        QVERIFY(!action(QStringLiteral("Excluir"))->action().onPressed);
        QVERIFY(bool(action(QStringLiteral("E-mail"))->action().onPressed));
        QVERIFY(bool(action(QStringLiteral("Abrir análise"))->action().onPressed));
        QCOMPARE(posts(),
                 (QList<QByteArray>{R"({"action":"quote_status","id":12,"status":"converted"})"}));
        held->respondJson(200, R"({"message":"Status atualizado"})");
        // The second GET is the reload. It is sent after the post has been answered with success.
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->busy());
        QVERIFY(screen->changed());
        // The reload failed: the pane shows over the page; back still reports the change.
        QVERIFY(screen->showsFailure());
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([this] { return m_closed->has_value(); }));
        // The failed reload doesn't take back the change: the status was posted, so the caller
        // must still learn that its list is out of date.
        QCOMPARE(**m_closed, QVariant(true));
    }

    // The counterpart of the test above. The server's message is shown, no reload follows and
    // going back reports false, so the caller has no reason to reload.
    void aFailedPostChangesNothing()
    {
        SiteQuoteDetailScreen *screen = open();
        m_env->server->on("POST", kPath, KScript::json(403, R"({"message":"Sem permissão"})"));
        action(QStringLiteral("Arquivar"))->click();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Sem permissão"; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->busy());
        QVERIFY(!screen->changed());
        QCOMPARE(requests("GET"), 1);
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([this] { return m_closed->has_value(); }));
        QCOMPARE(**m_closed, QVariant(false));
    }

    // The rows differ in the host of the address that the server returns. Both posts succeed and
    // both count as a change; what differs is whether the address gets opened.
    void creatingTheAnalysisOpensOnlyATrustedPage_data()
    {
        QTest::addColumn<QString>("openUrl");
        QTest::addColumn<bool>("opened");
        QTest::newRow("trusted") << "https://acme.brisel.test/a/99" << true;
        QTest::newRow("untrusted") << "https://evil.example/a/99" << false;
    }
    void creatingTheAnalysisOpensOnlyATrustedPage()
    {
        QFETCH(QString, openUrl);
        QFETCH(bool, opened);
        KUrlRecorder urls;
        // The fixture is linked to an analysis, which hides the create button. An id of 0 means no
        // link and brings it back.
        SiteQuoteDetailScreen *screen = open(page([](boost::json::object &root) {
            root["quote"].as_object()["linked_sales_record_id"] = 0;
        }));
        m_env->server->on(
            "POST", kPath,
            KScript::json(200, "{\"message\":\"ok\",\"open_url\":\"" + openUrl.toUtf8() + "\"}"));
        action(QStringLiteral("Criar análise"))->click();
        // Creating asks first. The dialog appears some time after the click, so its button has to
        // be waited for before it can be pressed.
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QPushButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(posts(), (QList<QByteArray>{R"({"action":"quote_analysis","id":12})"}));
        QVERIFY(screen->changed());
        QCOMPARE(urls.urls, opened ? QList<QUrl>{QUrl(openUrl)} : QList<QUrl>{});
    }

    // Deleting closes the screen by itself, without back(), and hands true to the caller.
    void deletingClosesWithTrue()
    {
        open();
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Pedido excluído"})"));
        action(QStringLiteral("Excluir"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QPushButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor([this] { return m_closed->has_value(); }));
        QCOMPARE(**m_closed, QVariant(true));
        QCOMPARE(posts(), (QList<QByteArray>{R"({"action":"quote_delete","id":12})"}));
        // Settling before the count gives a stray reload of the deleted request time to arrive, so
        // a count of 1 means that none was sent.
        QVERIFY(kSettle());
        QCOMPARE(requests("GET"), 1);
    }

    // A link without an id has no request to show, so the route leads to the list screen with its
    // site quotes pane chosen.
    void theRouteWithoutAnIdOpensThePane()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        KOpenParams none;
        kDetach(KNav::instance().open(QStringLiteral("site_quote"), none), "test");
        QVERIFY(kWaitFor([this] { return qobject_cast<LeadsScreen *>(m_env->top()) != nullptr; }));
        QCOMPARE(qobject_cast<LeadsScreen *>(m_env->top())->pane(), QStringLiteral("site_quotes"));
    }

    void theRouteOpensTheRequestAndItsTitleFollows()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        // The GET is held so that the screen can be checked while it is still loading: the title
        // must be empty at first and follow the page once it arrives.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        KOpenParams thirteen;
        thirteen.id = 13;
        kDetach(KNav::instance().open(QStringLiteral("site_quote"), thirteen), "test");
        QVERIFY(kWaitFor([&held] { return held != nullptr; }));
        auto *screen = qobject_cast<SiteQuoteDetailScreen *>(m_env->top());
        QVERIFY(screen);
        // 13 differs from the 12 that open() uses, so the id must have come through the route's
        // parameters.
        QCOMPARE(KScreenTestEnv::ownQuery(held->request()), QStringLiteral("quote=13"));
        QCOMPARE(screen->titleText(), QString());
        held->respondJson(200, page([](boost::json::object &root) {
                              root["quote"].as_object()["title"] = "Portão";
                              root["quote"].as_object()["id"] = 13;
                          }));
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Portão"));
    }
};

// The test class is defined in this .cpp file, so its moc code has to be included at the end for
// signals, slots and the test functions to work.
QTEST_MAIN(TstSiteQuoteDetail)
#include "tst_site_quote_detail.moc"
