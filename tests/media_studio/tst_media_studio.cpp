/*
 * Runs the media studio screen against a local server that plays its one endpoint: a GET answers
 * the page's JSON and a POST answers a rendered PDF. A test may first change the page or the
 * failure and holding flags, then opens the screen, works it through widgets found by object name,
 * and checks the screen's state and the requests the server recorded. Holding POSTs back lets a
 * test look at the screen while a render is running and decide when the answer arrives. init()
 * loads the page afresh, so edits to it stay within one test.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "screens/media_studio/media_studio_screen.h"
#include "screens/media_studio/media_studio_state.h"
#include "ui/kit/error_pane.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Page loads and renders share this path, so the method alone tells them apart in the handler and
// in the recorded requests.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/media_studio_page.php");

// Gives a real PDF, since the screen displays what it receives. The title goes into the file, so
// PDFs built with different titles differ in their bytes.
QByteArray onePagePdf(const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter is destroyed first and then the writer, which
        // finishes the document before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 800, 400), Qt::black);
    }
    return buffer.data();
}

// The keys of a JSON body, in their order.
QStringList keysOf(const QByteArray &body)
{
    QStringList out;
    const std::optional<kjson::Value> value = kjson::parse(body);
    // A Boost.JSON object keeps its members in the order they were parsed, so comparing this list
    // also pins the order in which the screen writes them. A body that is not a map gives an empty
    // list.
    if (value && value->is_object())
        for (const auto &entry : value->as_object())
            out << kjson::qstr(entry.key());
    return out;
}

// An unreadable body gives an empty map, so text lookups on it read as empty and the comparison
// fails, not the helper.
kjson::Object bodyOf(const QByteArray &body)
{
    const std::optional<kjson::Value> value = kjson::parse(body);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

// Null when no such widget exists under the root, which the tests use as proof that a control is
// not built. A hidden widget is still found, so visibility needs a check of its own.
template <typename T>
T *child(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(','));
}

} // namespace

// The handler reads the fields below at the moment a request arrives, so a test can change them
// before opening the screen or between two actions.
class TstMediaStudio : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The page that GETs answer. Tests set its "selected" before opening the screen.
    boost::json::object m_page;
    // POSTs received but not yet answered. Holding the shared_ptr keeps an exchange open until
    // releasePosts() answers it or cleanup() drops it.
    QList<std::shared_ptr<KLocalHttpExchange>> m_heldPosts;
    // While set, new POSTs are held. releasePosts() leaves it set, so later renders are held as
    // well.
    bool m_holdPosts = false;
    // Number of coming GETs to fail; each failure counts it down, so 1 fails a load and lets its
    // retry succeed.
    int m_failGets = 0;
    // Title of the next PDF. Changing it in the middle of a test makes a late answer tell apart
    // from the preview already shown.
    QByteArray m_pdfTitle = "first";

    void serve()
    {
        const auto answer = [this](std::shared_ptr<KLocalHttpExchange> ex) { handle(ex); };
        m_env->server->onRaw("GET", kPath, answer);
        m_env->server->onRaw("POST", kPath, answer);
    }
    // Holding is checked before anything else about a POST, so a held render gets no answer of any
    // kind, not even the failure for the template "broken".
    void handle(const std::shared_ptr<KLocalHttpExchange> &ex)
    {
        {
            const KLocalHttpRequest &request = ex->request();
            if (request.method == "POST") {
                if (m_holdPosts) {
                    m_heldPosts.append(ex);
                    return;
                }
                if (kjson::str(bodyOf(request.body), "template") == u"broken") {
                    ex->respondJson(500, "{\"message\":\"render failed\"}");
                    return;
                }
                ex->respond(200, {{"Content-Type", "application/pdf"}},
                            onePagePdf(QString::fromLatin1(m_pdfTitle)));
                return;
            }
            if (m_failGets > 0) {
                --m_failGets;
                ex->respondJson(500, "{\"message\":\"down\"}");
                return;
            }
            // A copy, so what one request asks for does not leak into the answer to the next.
            boost::json::object page = m_page;
            const QString asked = request.queryValue(QStringLiteral("template"));
            // A template is selected only if the catalogue, the documents or the cards know it.
            // Otherwise the page keeps its own selection: asking for "unknown" while "selected" is
            // "meeting" answers "meeting".
            if (!asked.isEmpty() &&
                (kjson::at(page, "catalog")->as_object().contains(asked.toStdString()) ||
                 kjson::at(page, "docs")->as_object().contains(asked.toStdString()) ||
                 kjson::at(page, "cards")->as_object().contains(asked.toStdString())))
                page["selected"] = kjson::jstr(asked);
            // The language asked for is echoed; without one the page's own language stands.
            if (const QString lang = request.queryValue(QStringLiteral("doclang")); !lang.isEmpty())
                page["doclang"] = kjson::jstr(lang);
            ex->respondJson(200, kjson::serialize(page));
        }
    }
    // Filters the recorded requests by method and keeps their order, so first() is the opening
    // load and last() the newest.
    [[nodiscard]] QList<KLocalHttpRequest> requests(const char *method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath))
            if (r.method == method)
                out << r;
        return out;
    }
    [[nodiscard]] int posts() const { return int(requests("POST").size()); }
    // Needs at least one POST, since last() must not be called on an empty list; tests wait for a
    // render or its count first.
    [[nodiscard]] QByteArray lastPost() const { return requests("POST").last().body; }
    void releasePosts()
    {
        // The list is emptied before the answers go out, so a POST that arrives in the meantime
        // joins a new list and does not disturb the loop.
        const auto held = std::exchange(m_heldPosts, {});
        for (const auto &ex : held)
            ex->respond(200, {{"Content-Type", "application/pdf"}},
                        onePagePdf(QString::fromLatin1(m_pdfTitle)));
    }

    // A studio opened with `args` (a JSON text), its page loaded and its first preview shown.
    MediaStudioScreen *open(const QByteArray &args = "{}", bool waitPreview = true)
    {
        auto *screen = new MediaStudioScreen(kjson::parse(args)->as_object());
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->state().page().has_value(); });
        // A render sets the PDF and clears busy; waiting for both leaves the update and print
        // buttons enabled for the test. Tests whose first render fails pass false, as no PDF would
        // ever end this wait.
        if (waitPreview)
            kWaitFor([screen] { return screen->state().pdf() && !screen->state().busy(); });
        return screen;
    }
    // click() does nothing on a disabled button, so a test must wait until the screen is idle
    // before tapping one that a render disables. A missing button fails the test, but the check
    // returns from this helper alone and the caller's next line still runs.
    static void tap(QWidget *root, const QString &name)
    {
        auto *button = root->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
        kDrainEvents();
    }
    // Replaces the whole text, which signals a change just as typing does.
    static void type(QPlainTextEdit *edit, const QString &text)
    {
        edit->setPlainText(text);
        kDrainEvents();
    }
    [[nodiscard]] KPdfPreviewPage *printPage() const
    {
        // The preview inside the studio is a page of the same class, so the bar is what marks the
        // one opened for printing.
        for (KPdfPreviewPage *page : m_env->window->findChildren<KPdfPreviewPage *>())
            if (page->hasBar())
                return page;
        return nullptr;
    }

private Q_SLOTS:
    // The environment comes first, because serve() registers its handlers on that environment's
    // server. The page is read again from the fixture because tests alter it.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1324, 900));
        m_page = kFixtureJson(QStringLiteral("media_studio/page.json")).as_object();
        m_heldPosts.clear();
        m_holdPosts = false;
        m_failGets = 0;
        serve();
    }
    void cleanup()
    {
        // Held exchanges are let go while the server they came from still exists.
        m_heldPosts.clear();
        m_env.reset();
    }

    // The rows show which arguments survive: a pair counts only with A5, an unknown size becomes
    // A4, and "jp" is sent as the document language while "es" is left out of the query.
    void theRouteArgumentsMakeTheFirstLoad_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << QByteArray("{}")
                              << QStringLiteral(
                                     "template=institutional&size=A4&pair=0&second=no-smoking");
        QTest::newRow("A5 pair") << QByteArray("{\"size\":\"A5\",\"pair\":\"1\"}")
                                 << QStringLiteral(
                                        "template=institutional&size=A5&pair=1&second=no-smoking");
        // The pair is asked for but sent as 0, because A4 has no pair.
        QTest::newRow("A4 pair") << QByteArray("{\"size\":\"A4\",\"pair\":\"1\"}")
                                 << QStringLiteral(
                                        "template=institutional&size=A4&pair=0&second=no-smoking");
        QTest::newRow("B5") << QByteArray("{\"size\":\"B5\"}")
                            << QStringLiteral(
                                   "template=institutional&size=A4&pair=0&second=no-smoking");
        QTest::newRow("es") << QByteArray("{\"lang\":\"es\",\"template\":\"meeting\"}")
                            << QStringLiteral("template=meeting&size=A4&pair=0&second=no-smoking");
        QTest::newRow("jp")
            << QByteArray("{\"lang\":\"jp\",\"second\":\"meeting\"}")
            << QStringLiteral("template=institutional&size=A4&pair=0&second=meeting&doclang=jp");
    }
    void theRouteArgumentsMakeTheFirstLoad()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        MediaStudioScreen *screen = open(args);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()), query);
        // Later loads send the language the server answered.
        screen->reload();
        QVERIFY(kWaitFor([&] { return requests("GET").size() == 2; }));
        // The server echoes "jp" in that row; in the others no language was sent, so the page's
        // own "pt" comes back and goes out with the reload.
        const QString answered =
            QLatin1String(QTest::currentDataTag() == QByteArray("jp") ? "jp" : "pt");
        QCOMPARE(screen->state().docLang(), answered);
        QVERIFY(KScreenTestEnv::ownQuery(requests("GET").last())
                    .endsWith(QStringLiteral("&doclang=") + answered));
    }

    void theTitleAndHeaderComeFromThePage()
    {
        // Renders stay unanswered here, so the test sees page loads alone.
        m_holdPosts = true;
        // Not opened through open(), which returns after the page has loaded, when the loading
        // title is already gone.
        auto *screen = new MediaStudioScreen;
        m_env->navigator->push(screen);
        QCOMPARE(screen->titleText(), QStringLiteral("Loading…"));
        QVERIFY(kWaitFor([&] { return screen->state().page().has_value(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Print studio"));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("media-crumb"))->text(),
                 QStringLiteral("Studio · 7 models"));
        // The language select shows the document language; one it lacks shows the first.
        auto *language = child<QComboBox>(screen, QStringLiteral("media-language-pt"));
        QVERIFY(language);
        QCOMPARE(language->currentText(), QStringLiteral("Português"));
        QCOMPARE(language->count(), 2);
        // Another language loads the page in it.
        language->activated(1);
        QVERIFY(kWaitFor([&] {
            return child<QComboBox>(screen, QStringLiteral("media-language-jp")) &&
                   !screen->loadCycle().isLoading();
        }));
        QVERIFY(KScreenTestEnv::ownQuery(requests("GET").last()).endsWith(u"&doclang=jp"));
        QCOMPARE(screen->state().docLang(), QStringLiteral("jp"));
    }

    // One screen walks through all four families in turn: a cover, a sign, a document and a card.
    // The exact POST counts also show that opening groups and items sends no render of its own.
    void rendersSendTheChoiceOfTheModelsFamily()
    {
        MediaStudioScreen *screen = open("{\"size\":\"A5\",\"pair\":\"1\"}");
        // The comparison covers order as well as names, so adding or moving a member in the
        // request fails here.
        QCOMPARE(keysOf(lastPost()),
                 split("op,template,size,doclang,pair,second,date,title,tagline,reference,cta"));
        kjson::Object body = bodyOf(lastPost());
        QCOMPARE(kjson::qstr(body["op"].as_string()), QStringLiteral("pdf"));
        QCOMPARE(kjson::str(body, "doclang"), QStringLiteral("pt"));
        // as_bool() throws on anything that is not a boolean, and a missing key reads as null, so
        // a pair sent as "1" or left out would fail the test too.
        QVERIFY(body["pair"].as_bool());
        QVERIFY(body["date"].as_bool());
        QCOMPARE(kjson::str(body, "reference"), QStringLiteral("REF-1"));

        // A sign goes without the date; a model's missing texts are empty.
        tap(screen, QStringLiteral("media-group-signs"));
        tap(screen, QStringLiteral("media-item-safety"));
        tap(screen, QStringLiteral("media-model-no-smoking"));
        QVERIFY(kWaitFor([&] { return posts() == 2; }));
        body = bodyOf(lastPost());
        QVERIFY(!body["date"].as_bool());
        QCOMPARE(kjson::str(body, "title"), QStringLiteral("No smoking"));
        QCOMPARE(kjson::str(body, "cta"), QString());

        // A document sends the first four keys.
        tap(screen, QStringLiteral("media-group-library"));
        tap(screen, QStringLiteral("media-model-handbook"));
        QVERIFY(kWaitFor([&] { return posts() == 3; }));
        QCOMPARE(keysOf(lastPost()), split("op,template,size,doclang"));

        // A card's sheet: output, paper, duplex and the eleven numbers as typed.
        tap(screen, QStringLiteral("media-group-cards"));
        tap(screen, QStringLiteral("media-model-card-ana"));
        // Waits for idle as well as for the count, because the sheet button is disabled while a
        // render runs.
        QVERIFY(kWaitFor([&] { return posts() == 4 && !screen->state().busy(); }));
        auto *copies = child<QLineEdit>(screen, QStringLiteral("media-number-copies"));
        // setText() does not emit textEdited(), the signal for a user's edit, so the test emits it
        // by hand.
        copies->setText(QStringLiteral("12,5"));
        Q_EMIT copies->textEdited(copies->text());
        tap(screen, QStringLiteral("media-card-sheet"));
        QVERIFY(kWaitFor([&] { return posts() == 5; }));
        QCOMPARE(keysOf(lastPost()),
                 split("op,template,size,doclang,output,paper,duplex,copies,cols,rows,left,top,"
                       "gap_x,gap_y,offset_x,offset_y,scale,back_scale"));
        body = bodyOf(lastPost());
        QCOMPARE(kjson::str(body, "output"), QStringLiteral("sheet"));
        // The number travels as the text that was typed, decimal comma included: "12,5" is neither
        // turned into 12.5 nor rounded.
        QCOMPARE(kjson::str(body, "copies"), QStringLiteral("12,5"));
        // Not touched in this test, so this is the value the field starts with.
        QCOMPARE(kjson::str(body, "back_scale"), QStringLiteral("100"));
        // The sheet opens for printing, and the preview stays stale.
        QVERIFY(kWaitFor([&] { return printPage() != nullptr; }));
        QVERIFY(screen->state().stale());
    }

    void theServersSelectionFillsTheTexts()
    {
        // Set before the screen opens, since the handler answers from this page. The route asks
        // for "unknown", which leaves "meeting" selected, and the screen has to follow the server
        // and not its own argument.
        m_page["selected"] = "meeting";
        MediaStudioScreen *screen = open("{\"template\":\"unknown\"}");
        QCOMPARE(screen->state().templateKey(), QStringLiteral("meeting"));
        QCOMPARE(child<QPlainTextEdit>(screen, QStringLiteral("media-field-title"))->toPlainText(),
                 QStringLiteral("Meeting"));
        // The model has no reference, so the field is empty and does not keep a text from
        // elsewhere.
        QCOMPARE(
            child<QPlainTextEdit>(screen, QStringLiteral("media-field-reference"))->toPlainText(),
            QString());
        // Listed under two items, the model opens the last of them.
        QCOMPARE(screen->state().group(), QStringLiteral("covers"));
        QCOMPARE(screen->state().item(), QStringLiteral("meetings"));
    }

    // The pair 1261 and 1260 pins the edge of the wide layout: 1260 itself already belongs to the
    // middle one. The step to the stacked layout lies somewhere between 1000 and 850.
    void thePanelsFollowTheBodyWidth_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("layout");
        QTest::newRow("1300") << 1300 << int(MediaStudioScreen::Layout::Wide);
        QTest::newRow("1261") << 1261 << int(MediaStudioScreen::Layout::Wide);
        QTest::newRow("1260") << 1260 << int(MediaStudioScreen::Layout::Middle);
        QTest::newRow("1000") << 1000 << int(MediaStudioScreen::Layout::Middle);
        QTest::newRow("850") << 850 << int(MediaStudioScreen::Layout::Stacked);
        QTest::newRow("800") << 800 << int(MediaStudioScreen::Layout::Stacked);
    }
    void thePanelsFollowTheBodyWidth()
    {
        QFETCH(int, body);
        QFETCH(int, layout);
        QCOMPARE(int(MediaStudioScreen::layoutOf(body)), layout);
        // The three samples agree with four fifths of the height kept between 420 and 1100: 500
        // would give 400 and is raised, 900 gives 720, and 1400 would give 1120 and is cut.
        QCOMPARE(MediaStudioScreen::panelHeight(500), 420);
        QCOMPARE(MediaStudioScreen::panelHeight(900), 720);
        QCOMPARE(MediaStudioScreen::panelHeight(1400), 1100);
        // QCOMPARE allows doubles a small relative error, so these need not match to the last bit.
        QCOMPARE(MediaStudioScreen::pageRatio(true, false), 1.414);
        QCOMPARE(MediaStudioScreen::pageRatio(false, true), 1.654);
        QCOMPARE(MediaStudioScreen::pageRatio(false, false), 0.707);
    }

    void theScreenLaysItsPanelsOut()
    {
        // The window is 1324 wide: a body of 1300.
        MediaStudioScreen *screen = open();
        QCOMPARE(screen->layout(), MediaStudioScreen::Layout::Wide);
        auto *library = child<QWidget>(screen, QStringLiteral("media-library"));
        auto *preview = child<QWidget>(screen, QStringLiteral("media-preview"));
        auto *inspector = child<QWidget>(screen, QStringLiteral("media-inspector"));
        QCOMPARE(library->width(), 262);
        QCOMPARE(inspector->width(), 286);
        // Same as panelHeight(900), for the window's height of 900.
        QCOMPARE(library->height(), 720);
        QCOMPARE(preview->height(), 720);
        QCOMPARE(inspector->y(), preview->y());
        // Qt's right() is x + width - 1, so 1 is added to reach the first free column, and then
        // the gap of 10. The bottom() check further down works the same way.
        QCOMPARE(preview->x(), library->geometry().right() + 1 + 10);
        // Narrower: the inspector goes 12 below; narrower still, all stacked.
        m_env->window->resize(1000, 500);
        // The navigator is resized along with the window, so the screen inside it gets the new
        // width.
        m_env->navigator->resize(1000, 500);
        QVERIFY(kWaitFor([&] { return screen->layout() == MediaStudioScreen::Layout::Middle; }));
        // Looked up again, so the test does not rely on the earlier widgets surviving the change
        // of layout.
        preview = child<QWidget>(screen, QStringLiteral("media-preview"));
        inspector = child<QWidget>(screen, QStringLiteral("media-inspector"));
        QVERIFY(kWaitFor([&] { return inspector->y() == preview->geometry().bottom() + 1 + 12; }));
        QCOMPARE(preview->height(), 420);
        m_env->window->resize(800, 900);
        m_env->navigator->resize(800, 900);
        QVERIFY(kWaitFor([&] { return screen->layout() == MediaStudioScreen::Layout::Stacked; }));
        // The stacked preview has a height of its own: panelHeight(900) would give 720.
        QCOMPARE(child<QWidget>(screen, QStringLiteral("media-preview"))->height(), 520);
    }

    // Group and item live in the screen's state and decide which rows exist, so the test checks
    // both the state and the presence of the rows.
    void theLibraryTreeOpensOneGroupAndItemAtATime()
    {
        MediaStudioScreen *screen = open();
        QCOMPARE(screen->state().group(), QStringLiteral("covers"));
        QVERIFY(child<QWidget>(screen, QStringLiteral("media-model-institutional")));
        // A group with the key "empty" gets no row at all, not a closed one.
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-group-empty")));
        // The open group's row closes it; another opens and closes the first.
        tap(screen, QStringLiteral("media-group-covers"));
        QCOMPARE(screen->state().group(), QString());
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-model-institutional")));
        tap(screen, QStringLiteral("media-group-covers"));
        tap(screen, QStringLiteral("media-group-signs"));
        QCOMPARE(screen->state().group(), QStringLiteral("signs"));
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-item-cover")));
        // An item of one model is its leaf, named after the item.
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-item-phones")));
        auto *phones = child<QWidget>(screen, QStringLiteral("media-model-phones"));
        QVERIFY(phones);
        QVERIFY(!phones->findChildren<QLabel *>().isEmpty());
        QCOMPARE(phones->findChildren<QLabel *>().first()->text(), QStringLiteral("Phone list"));
        // An item of two types captions them.
        tap(screen, QStringLiteral("media-item-safety"));
        QStringList captions;
        // findChildren() also returns hidden labels, so only the visible captions are collected.
        for (QLabel *caption : screen->findChildren<QLabel *>(QStringLiteral("media-type-caption")))
            if (caption->isVisible())
                captions << caption->text();
        QCOMPARE(captions, QStringList({QStringLiteral("Signs"), QStringLiteral("Notices")}));
        // Tapping the single leaf selects its model and renders it.
        const int before = posts();
        tap(screen, QStringLiteral("media-model-phones"));
        QCOMPARE(screen->state().templateKey(), QStringLiteral("phones"));
        QVERIFY(kWaitFor([&] { return posts() == before + 1; }));
        // A model no item lists leaves the open group as it is.
        screen->state().select(QStringLiteral("nowhere"));
        QCOMPARE(screen->state().group(), QStringLiteral("signs"));
    }

    // Follows one screen from a cover to a sign list, a document and a card, checking after each
    // step which controls are built and what is sent. A control that does not apply is missing,
    // not merely disabled.
    void theInspectorShowsTheSettingsOfTheFamily()
    {
        MediaStudioScreen *screen = open();
        // Created before the tap that opens a link, so the address can be read from its list.
        KUrlRecorder recorder;
        QVERIFY(!child<QCheckBox>(screen, QStringLiteral("media-pair")));
        tap(screen, QStringLiteral("media-size-A5"));
        auto *pair = child<QCheckBox>(screen, QStringLiteral("media-pair"));
        QVERIFY(pair);
        // The second model can be chosen only once the pair is ticked, so its select must not
        // exist yet.
        QVERIFY(!child<QComboBox>(screen, QStringLiteral("media-second-no-smoking")));
        pair->click();
        kDrainEvents();
        auto *second = child<QComboBox>(screen, QStringLiteral("media-second-no-smoking"));
        QVERIFY(second);
        QCOMPARE(second->itemText(0), QStringLiteral("Institutional cover · Standard"));
        // Back to A4: both hidden, the pair kept but sent as false.
        tap(screen, QStringLiteral("media-size-A4"));
        QVERIFY(!child<QCheckBox>(screen, QStringLiteral("media-pair")));
        // Hiding the box does not untick it: the state keeps the choice for a return to A5, while
        // the request below says false as long as the size is A4.
        QVERIFY(screen->state().pair());
        tap(screen, QStringLiteral("media-print"));
        QVERIFY(kWaitFor([&] { return printPage() != nullptr; }));
        QVERIFY(!bodyOf(lastPost())["pair"].as_bool());

        // The telephone list has no reference field but sends its reference.
        tap(screen, QStringLiteral("media-group-signs"));
        tap(screen, QStringLiteral("media-model-phones"));
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-field-reference")));
        // Waits for the template and not for a count, so an earlier render still on its way is not
        // mistaken for this one.
        QVERIFY(kWaitFor([&] { return kjson::str(bodyOf(lastPost()), "template") == u"phones"; }));
        QCOMPARE(kjson::str(bodyOf(lastPost()), "reference"), QStringLiteral("TEL-1"));

        // A document: its facts and its page on the site.
        tap(screen, QStringLiteral("media-group-library"));
        tap(screen, QStringLiteral("media-model-handbook"));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("media-doc-pages"))->text(),
                 QStringLiteral("Pages: 4 · A4"));
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-field-title")));
        tap(screen, QStringLiteral("media-doc-open"));
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        QCOMPARE(recorder.urls.last().toString(),
                 QStringLiteral("https://acme.brisel.test/library/handbook"));

        // A card: the custom paper's grid shows only for it, and is sent for every paper.
        tap(screen, QStringLiteral("media-group-cards"));
        tap(screen, QStringLiteral("media-model-card-ana"));
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-print")));
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-number-cols")));
        auto *paper = child<QComboBox>(screen, QStringLiteral("media-paper-a4_plain"));
        QVERIFY(paper);
        // Picks the second entry, the custom paper. As with the language, the select's name
        // carries the chosen key, which is why it is found as custom_a4 further down.
        paper->activated(1);
        kDrainEvents();
        for (const char *key : {"cols", "rows", "left", "top", "gap_x", "gap_y"})
            QVERIFY2(child<QLineEdit>(screen, QStringLiteral("media-number-") + QLatin1String(key)),
                     key);
        auto *cols = child<QLineEdit>(screen, QStringLiteral("media-number-cols"));
        cols->setText(QStringLiteral("3"));
        Q_EMIT cols->textEdited(cols->text());
        child<QComboBox>(screen, QStringLiteral("media-paper-custom_a4"))->activated(0);
        kDrainEvents();
        // The grid fields go away with the custom paper, yet the value 3 typed above must still be
        // sent.
        QVERIFY(!child<QWidget>(screen, QStringLiteral("media-number-cols")));
        tap(screen, QStringLiteral("media-preview-update"));
        // The render sent when the paper was chosen (before the edit) may be the last post seen
        // for a while on a loaded machine: wait for the one that carries the edited grid.
        QVERIFY(kWaitFor([&] {
            const kjson::Object body = bodyOf(lastPost());
            return kjson::str(body, "paper") == u"a4_plain" && kjson::str(body, "cols") == u"3";
        }));
    }

    void anEditSupersedesARunningRender()
    {
        MediaStudioScreen *screen = open();
        // A copy of the bytes, so the later comparison holds the preview of this moment against
        // whatever the state has then.
        const QByteArray shown = *screen->state().pdf();
        // From here on renders stay open until releasePosts(), and the flag stays set, so the
        // card's render further down is held too.
        m_holdPosts = true;
        // The held answer will differ from the shown PDF; with the same title a wrongly accepted
        // answer would be harder to notice.
        m_pdfTitle = "second";
        tap(screen, QStringLiteral("media-preview-update"));
        QVERIFY(kWaitFor([&] { return m_heldPosts.size() == 1; }));
        QVERIFY(screen->state().busy());
        for (const char *key : {"media-preview-update", "media-print"})
            QVERIFY2(!child<QWidget>(screen, QLatin1String(key))->isEnabled(), key);
        // Reset stays available during a render, unlike updating and printing.
        QVERIFY(child<QWidget>(screen, QStringLiteral("media-reset"))->isEnabled());
        // A second render while one runs sends nothing.
        const int sent = posts();
        // preview() answers false at once while a render is running, and the unchanged count
        // proves that no request went out.
        QVERIFY(!kAwait(screen->state().preview()));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(posts(), sent);

        type(child<QPlainTextEdit>(screen, QStringLiteral("media-field-title")),
             QStringLiteral("Edited"));
        // The edit ends the busy state although the server has not answered, because the running
        // render no longer matches the texts.
        QVERIFY(!screen->state().busy());
        releasePosts();
        QVERIFY(kSettle());
        // The late answer is titled "second" and must be dropped: taking it would show the old
        // texts as if they were current.
        QCOMPARE(*screen->state().pdf(), shown);
        QVERIFY(screen->state().stale());
        auto *view = child<KPdfPreviewPage>(screen, QStringLiteral("media-pdf-view"));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
        QVERIFY(effect);
        // A stale preview stays visible but dimmed, so the user still sees the last good page.
        QCOMPARE(effect->opacity(), 0.45);
        QVERIFY(child<QWidget>(screen, QStringLiteral("media-preview-stale"))->isVisible());
        // The cards' buttons too wait for a render; the calibration page does not.
        tap(screen, QStringLiteral("media-group-cards"));
        tap(screen, QStringLiteral("media-model-card-ana"));
        // The list was emptied by releasePosts(), so one entry now is the card's own render.
        QVERIFY(kWaitFor([&] { return m_heldPosts.size() == 1; }));
        for (const char *key : {"media-card-single", "media-card-sheet"})
            QVERIFY2(!child<QWidget>(screen, QLatin1String(key))->isEnabled(), key);
        QVERIFY(child<QWidget>(screen, QStringLiteral("media-card-calibration-web"))->isEnabled());
        // Closed mid-render: the answer changes nothing.
        delete screen;
        releasePosts();
        QVERIFY(kSettle());
    }

    void resetTurnsTheDateOnUnlessTheModelIsASign()
    {
        MediaStudioScreen *screen = open();
        auto *date = child<QCheckBox>(screen, QStringLiteral("media-date"));
        // Turns the date off, so that the reset has something to turn back on.
        date->click();
        type(child<QPlainTextEdit>(screen, QStringLiteral("media-field-title")),
             QStringLiteral("Typed"));
        QVERIFY(!screen->state().date());
        int before = posts();
        tap(screen, QStringLiteral("media-reset"));
        // Looked up again after the reset, so the check reads the box now on screen and not an
        // earlier one.
        QVERIFY(child<QCheckBox>(screen, QStringLiteral("media-date"))->isChecked());
        QCOMPARE(child<QPlainTextEdit>(screen, QStringLiteral("media-field-title"))->toPlainText(),
                 QStringLiteral("Acme"));
        // Reset renders by itself: one POST follows without a tap on update.
        QVERIFY(kWaitFor([&] { return posts() == before + 1; }));

        tap(screen, QStringLiteral("media-group-signs"));
        tap(screen, QStringLiteral("media-item-safety"));
        tap(screen, QStringLiteral("media-model-no-smoking"));
        // The sign's own render has to finish first, so that the count taken next is increased by
        // the reset alone.
        QVERIFY(kWaitFor([&] { return !screen->state().busy(); }));
        before = posts();
        tap(screen, QStringLiteral("media-reset"));
        QVERIFY(!child<QCheckBox>(screen, QStringLiteral("media-date"))->isChecked());
        QVERIFY(kWaitFor([&] { return posts() == before + 1; }));
    }

    // Printing reuses the preview's PDF while it matches the choice, and renders once when an edit
    // has made it stale.
    void printingRendersOnlyWhatIsStale()
    {
        MediaStudioScreen *screen = open();
        const int before = posts();
        tap(screen, QStringLiteral("media-print"));
        KPdfPreviewPage *page = nullptr;
        // The assignment inside the condition keeps the page found by the wait for the checks that
        // follow.
        QVERIFY(kWaitFor([&] { return (page = printPage()) != nullptr; }));
        QCOMPARE(posts(), before);
        QCOMPARE(page->title(), QStringLiteral("Institutional cover"));
        // Built from the template, the document language and the size.
        QCOMPARE(page->fileName(), QStringLiteral("institutional-pt-A4.pdf"));
        tap(page, QStringLiteral("pdf-preview-close"));
        // The first print page must be gone, or the wait further down would find it and pass
        // without a new one.
        QVERIFY(kWaitFor([&] { return printPage() == nullptr; }));

        type(child<QPlainTextEdit>(screen, QStringLiteral("media-field-cta")),
             QStringLiteral("Now"));
        tap(screen, QStringLiteral("media-print"));
        QVERIFY(kWaitFor([&] { return posts() == before + 1 && printPage(); }));
        QCOMPARE(kjson::str(bodyOf(lastPost()), "cta"), QStringLiteral("Now"));
    }

    void aPrintNameIsMadeOfSafeParts()
    {
        // Makes the server select this key whether or not the fixture lists it, since the handler
        // keeps the page's own selection for keys it does not know.
        m_page["selected"] = "a/b";
        MediaStudioScreen *screen = open("{\"template\":\"a/b\"}");
        QCOMPARE(screen->state().fileName(), QStringLiteral("a/b-pt-A4.pdf"));
        tap(screen, QStringLiteral("media-print"));
        KPdfPreviewPage *page = nullptr;
        QVERIFY(kWaitFor([&] { return (page = printPage()) != nullptr; }));
        // The slash would split the name into a folder and a file, so the print page gets an
        // underscore in its place, while the state above keeps the key as it is.
        QCOMPARE(page->fileName(), QStringLiteral("a_b-pt-A4.pdf"));
    }

    void aFailedRenderShowsItsPaneAndPrintsNothing()
    {
        m_page["selected"] = "broken";
        // Without the wait for a preview, because this template's render fails and no PDF will
        // arrive.
        MediaStudioScreen *screen = open("{\"template\":\"broken\"}", false);
        QVERIFY(kWaitFor([&] { return screen->state().previewError() != nullptr; }));
        auto *pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane);
        tap(screen, QStringLiteral("media-print"));
        // The second POST comes from the print button: with no preview to reuse it has to render,
        // and that render fails as well.
        QVERIFY(kWaitFor([&] { return posts() == 2 && !screen->state().busy(); }));
        // Lets everything pending run out first, so the absence of a print page is not just a
        // matter of timing.
        QVERIFY(kSettle());
        QVERIFY(!printPage());
        // Found again, as the second failure may have brought a new pane.
        pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane);
        tap(pane, QStringLiteral("error_retry"));
        QVERIFY(kWaitFor([&] { return posts() == 3; }));
    }

    void aFailedFirstLoadOffersARetryAndAFailedReloadKeepsThePage()
    {
        // One failure only: the first load uses it up and the retry gets the page.
        m_failGets = 1;
        auto *screen = new MediaStudioScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        tap(screen, QStringLiteral("error_retry"));
        QVERIFY(kWaitFor([&] { return screen->state().page().has_value(); }));
        QCOMPARE(requests("GET").size(), 2);
        m_failGets = 1;
        screen->reload();
        QVERIFY(kWaitFor(
            [&] { return requests("GET").size() == 3 && !screen->loadCycle().isLoading(); }));
        // With a page already shown a failed reload does not replace it by the failure view, and
        // the library is still there.
        QVERIFY(!screen->showsFailure());
        QVERIFY(child<QWidget>(screen, QStringLiteral("media-library")));
    }

    void theCalibrationPageGetsTheChoice()
    {
        MediaStudioScreen *screen = open("{\"template\":\"card-ana\"}");
        KUrlRecorder recorder;
        tap(screen, QStringLiteral("media-card-calibration-web"));
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        // Compared fully encoded, so the test sees the address in the form in which it would be
        // sent. The size and language come from the studio's state, since the route gave only the
        // template.
        QCOMPARE(
            recorder.urls.last().toString(QUrl::FullyEncoded),
            QStringLiteral(
                "https://acme.brisel.test/modules/media/studio?template=card-ana&size=A4&lang=pt"));
    }

    void textsAreCutAtTheirLimit()
    {
        MediaStudioScreen *screen = open();
        auto *title = child<QPlainTextEdit>(screen, QStringLiteral("media-field-title"));
        // The emoji takes two UTF-16 units, the 90th and 91st, so a cut after 90 would leave half
        // a character. It is dropped whole, the "b" behind it goes too, and 89 letters remain.
        type(title, QString(89, QLatin1Char('a')) + QStringLiteral("😀b"));
        QCOMPARE(title->toPlainText(), QString(89, QLatin1Char('a')));
        // The state must hold the cut text as well, since the requests are built from it and not
        // from the widget.
        QCOMPARE(screen->state().field(QStringLiteral("title")), QString(89, QLatin1Char('a')));
        auto *reference = child<QPlainTextEdit>(screen, QStringLiteral("media-field-reference"));
        type(reference, QString(120, QLatin1Char('r')));
        // The reference has a limit of its own: of 120 letters 100 remain.
        QCOMPARE(reference->toPlainText().size(), 100);
    }
};

QTEST_MAIN(TstMediaStudio)
#include "tst_media_studio.moc"
