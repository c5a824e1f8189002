/*
 * Opens the portal screen in a test window, backed by a scripted local server, and checks how it
 * shows attachments, uploads picked photos, runs and deletes suggestions, and follows an image
 * generation until it is made. init() builds a fresh environment for each test, and its handlers
 * read the members at request time, so a test steers the server by changing them before it acts.
 * open() fills the page text and must run before the first load. After acting, a test waits and
 * settles, then compares widgets and the recorded requests.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "manual_clock.h"
#include "screens/office_workflows/pre_registration_portal_screen.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/pre_registration_portal_page.php");

// Not valid JSON as it stands: open() replaces the bare word REFERENCES. Other oddities are
// deliberate inputs too: visit_photos is a string instead of an array, warnings is null, and the
// second suggestion has a focus for which labels holds no text.
const QByteArray kPage = R"({
  "entry": {"id": "pre_ana", "company_name": "Padaria Trigo Bom",
            "project_photos": [{"path": "/system/uploads/a/photo.JPG?v=2", "name": "Fachada"}],
            "visit_photos": "none",
            "analysis_files": [{"image_url": "/system/uploads/a/photo.jpg.pdf", "label": "Análise"}]},
  "access": {"id": "pre_ana", "token": "t1"},
  "title": "Padaria", "progress": 10, "operator": true,
  "tabs": [{"key": "photos"}, {"key": "suggestion"}],
  "labels": {"preview_pre_registration_ai_btn_topics": "Pontos de conversa"},
  "suggestions": [
    {"id": 71, "focus": "topics", "created_at": "2026-12-21", "actor_name": "Ana",
     "summary": "Padaria de bairro", "talking_points": ["Troca na segunda"], "warnings": null},
    {"id": 72, "focus": "materials", "created_at": "2026-12-22", "actor_name": "Bruno"}],
  REFERENCES
  "images": [{"id": 501, "path": "/system/uploads/a/concept.png", "name": "Conceito",
              "summary": "Forno de lastro"}]
})";

// Stands in for the system file dialog. A test sets paths before the screen asks; the options
// passed in are ignored.
class FakePicker final : public KFilePicker {
public:
    QStringList paths;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        // Returns a copy, so paths still holds the same answer if the screen asks again.
        QStringList chosen = paths;
        co_return chosen;
    }
};

// Writes 32 bytes of 'a', so the file is no real picture whatever its name says. The path comes
// back even if the file can't be opened. The files vanish with dir, so dir has to outlive the
// upload that reads them.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(32, 'a'));
    return path;
}

} // namespace

class TstPreRegistrationFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Installed by pointer in init() and removed in cleanup(); as a member it stays valid for the
    // whole time in between.
    FakePicker m_picker;
    // Body of the GET answers. A change takes effect with the next load, not on a page already
    // shown.
    QByteArray m_page;
    // Any value but 200 makes POST answers a 500 with the message "Falhou"; the number itself
    // isn't sent.
    int m_postStatus = 200;
    // Answer to image_start. Whether it holds a generation_id decides if polling follows.
    QByteArray m_startAnswer;
    // Counts image_status posts, and so decides which poll reports completion.
    int m_polls = 0;

    // Keeps the order in which the server lists the requests, so tests can use first() and last()
    // as well as the count.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Searches the whole window by object name and type and gives null if nothing matches, which
    // the waiting lambdas rely on. With two screens on the stack a name may match in either.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    PreRegistrationPortalScreen *open(const char *tab, bool references = true)
    {
        m_page = kPage;
        // Has to happen before the push, since loading asks for the page. The inserted text ends
        // with its own comma; with references off the word simply goes, and the JSON is valid both
        // ways.
        m_page.replace("REFERENCES", references
                                         ? R"("references": [{"path": "/system/uploads/a/front.jpg",
                                        "label": "Fachada"}],)"
                                         : "");
        kjson::Object args;
        args["id"] = "pre_ana";
        args["tab"] = tab;
        auto *screen = new PreRegistrationPortalScreen(args);
        m_env->navigator->push(screen);
        // The result isn't checked here; a page that never arrives shows up in the test's own
        // comparisons.
        [[maybe_unused]] const bool loaded =
            kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Collects the values of all form parts with the given name. In name="focus", blank line,
    // topics, line break, it skips the four bytes of the blank line and reads "topics" up to the
    // next line break. It expects a blank line after each marker and suits single-line values.
    static QStringList parts(const QByteArray &body, const char *name)
    {
        QStringList out;
        const QByteArray marker = QByteArray("name=\"") + name + "\"";
        qsizetype at = 0;
        while ((at = body.indexOf(marker, at)) >= 0) {
            const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
            out << QString::fromUtf8(body.mid(start, body.indexOf("\r\n", start) - start));
            // Continues behind this part's headers, so the same marker isn't found again.
            at = start;
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        KFilePicker::setInstance(&m_picker);
        m_postStatus = 200;
        m_polls = 0;
        m_startAnswer = R"({"generation_id":"g1","title":"Conceito","summary":"S","prompt":"P"})";
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        // The status is checked first, so a failing server fails all actions alike. Searching the
        // raw body for the action name works for JSON and multipart bodies.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &request) {
            if (m_postStatus != 200)
                return KScript::json(500, "{\"message\":\"Falhou\"}");
            const QByteArray &body = request.body;
            if (body.contains("image_start"))
                return KScript::json(200, m_startAnswer);
            // The counter rises before the comparison: polls 1 and 2 answer pending, poll 3
            // completed.
            if (body.contains("image_status"))
                return KScript::json(200, ++m_polls >= 3 ? R"({"status":"completed"})"
                                                         : R"({"status":"pending"})");
            return KScript::json(200, "{}");
        });
    }
    // Qt Test runs this after a failed test too, so the fake picker doesn't stay installed for the
    // next one.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    void tilesTellPicturesFromDocuments()
    {
        // The last suffix decides, in any letter case and without the query: "photo.JPG?v=2" is a
        // picture, "photo.jpg.pdf" is not, and "jpg" without a dot has no suffix at all.
        QVERIFY(PreRegistrationPortalScreen::isImagePath(QStringLiteral("photo.JPG?v=2")));
        QVERIFY(PreRegistrationPortalScreen::isImagePath(QStringLiteral("/a/b.webp")));
        QVERIFY(!PreRegistrationPortalScreen::isImagePath(QStringLiteral("photo.jpg.pdf")));
        QVERIFY(!PreRegistrationPortalScreen::isImagePath(QStringLiteral("jpg")));
        open("photos");
        const QList<QWidget *> tiles =
            m_env->window->findChildren<QWidget *>(QStringLiteral("portal-attachment"));
        // One project photo and one analysis file; the string in visit_photos adds no tile.
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0]->width(), 200);
        QVERIFY(tiles[0]->property("portal-image").toBool());
        // The leading /system is dropped and the host put in front, while the query ?v=2 stays.
        QCOMPARE(tiles[0]->property("portal-url").toString(),
                 QStringLiteral("https://acme.brisel.test/uploads/a/photo.JPG?v=2"));
        QCOMPARE(tiles[1]->width(), 280);
        QVERIFY(!tiles[1]->property("portal-image").toBool());
        // A picture opens in the zoom dialog.
        QTest::mouseClick(tiles[0], Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("portal-picture")) != nullptr; }));
        find<QAbstractButton>(QStringLiteral("portal-picture-close"))->click();
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
    }

    void photosArePickedAndUploaded()
    {
        PreRegistrationPortalScreen *screen = open("photos");
        QVERIFY(!find<QPushButton>(QStringLiteral("portal-upload"))->isEnabled());
        QTemporaryDir dir;
        const QString a = makeFile(dir, QStringLiteral("a.jpg"));
        const QString b = makeFile(dir, QStringLiteral("b.png"));
        // One plain path and one file URL: both must end up as local paths.
        m_picker.paths = {a, QUrl::fromLocalFile(b).toString()};
        kAwait(screen->pickPhotos(QStringLiteral("project_photos")));
        QCOMPARE(screen->pickedPhotos(QStringLiteral("project_photos")), (QStringList{a, b}));
        QCOMPARE(find<QLabel>(QStringLiteral("portal-picked-project_photos"))->text(),
                 QStringLiteral("a.jpg, b.png"));
        QVERIFY(find<QPushButton>(QStringLiteral("portal-upload"))->isEnabled());
        // Only addresses that are no local files: the group's picks are emptied.
        m_picker.paths = {QStringLiteral("content://media/1")};
        kAwait(screen->pickPhotos(QStringLiteral("visit_photos")));
        QVERIFY(screen->pickedPhotos(QStringLiteral("visit_photos")).isEmpty());
        // This group held two picks, so an unusable choice clears earlier ones instead of leaving
        // them.
        m_picker.paths = {QStringLiteral("https://x.test/c.jpg")};
        kAwait(screen->pickPhotos(QStringLiteral("project_photos")));
        QVERIFY(screen->pickedPhotos(QStringLiteral("project_photos")).isEmpty());
        QVERIFY(!find<QPushButton>(QStringLiteral("portal-upload"))->isEnabled());
        m_picker.paths = {a, b};
        kAwait(screen->pickPhotos(QStringLiteral("project_photos")));
        m_postStatus = 500;
        kAwait(screen->uploadPhotos());
        // A failed upload keeps the picks, so the user can try again without choosing anew.
        QCOMPARE(screen->pickedPhotos(QStringLiteral("project_photos")).size(), 2);
        m_postStatus = 200;
        kAwait(screen->uploadPhotos());
        const QByteArray body = requests("POST").last().body;
        QCOMPARE(parts(body, "action"), QStringList{QStringLiteral("save_public_update")});
        // One part per file under the same bracketed name; the group without picks sends no part.
        QCOMPARE(body.count("name=\"project_photos[]\""), 2);
        QVERIFY(!body.contains("visit_photos[]"));
        QVERIFY(screen->pickedPhotos(QStringLiteral("project_photos")).isEmpty());
    }

    void suggestionsRunAndDelete()
    {
        PreRegistrationPortalScreen *screen = open("suggestion");
        QStringList titles;
        for (const QLabel *label :
             m_env->window->findChildren<QLabel *>(QStringLiteral("portal-run-title")))
            titles << label->text();
        // The first title comes from the page's labels by the run's focus. "materials" has no
        // label there, so the second falls back to the general text.
        QCOMPARE(titles, (QStringList{QStringLiteral("Pontos de conversa"),
                                      QStringLiteral("Suggestions")}));
        find<QPushButton>(QStringLiteral("portal-ai-topics"))->click();
        // The first GET came from open(); the second is the reload after the action.
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        const KLocalHttpRequest post = requests("POST").first();
        QVERIFY(post.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(parts(post.body, "action"), QStringList{QStringLiteral("ai_generate")});
        QCOMPARE(parts(post.body, "focus"), QStringList{QStringLiteral("topics")});
        m_env->window->findChildren<QPushButton *>(QStringLiteral("portal-run-delete"))
            .first()
            ->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QAbstractButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor([this] { return requests("POST").size() == 2; }));
        QVERIFY(kSettle());
        // Unlike ai_generate, the delete goes out as JSON. The first delete button belongs to run
        // 71.
        const kjson::Object body = kjson::parse(requests("POST").last().body)->as_object();
        QCOMPARE(kjson::str(body, "action"), QStringLiteral("ai_delete"));
        QCOMPARE(kjson::str(body, "run_id"), QStringLiteral("71"));
        QVERIFY(!screen->busy());
        // References: the drop-down offers "select" and each reference; without, only "select".
        QCOMPARE(find<QComboBox>(QStringLiteral("portal-reference"))->count(), 2);
        // Leaves the first screen before opening another, so that the lookup by name finds the new
        // drop-down.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        open("suggestion", false);
        auto *reference = find<QComboBox>(QStringLiteral("portal-reference"));
        QCOMPARE(reference->count(), 1);
        QCOMPARE(reference->itemText(0), QStringLiteral("Select"));
    }

    void imagesAreFollowedUntilMade()
    {
        KManualClock clock;
        PreRegistrationPortalScreen *screen = open("suggestion");
        screen->setReferencePath(QStringLiteral("/system/uploads/a/front.jpg"));
        screen->referenceNotesInput()->setPlainText(QStringLiteral("Fachada com toldo"));
        // Detached, because generateImage() stays busy until the polling ends, and this test
        // itself must move the clock for that.
        kDetach(screen->generateImage(), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(screen->imageStatus(), QStringLiteral("Generating image…"));
        QVERIFY(screen->imageBusy());
        QVERIFY(!find<QPushButton>(QStringLiteral("portal-image-generate"))->isEnabled());
        kjson::Object start = kjson::parse(requests("POST").first().body)->as_object();
        QCOMPARE(kjson::str(start, "action"), QStringLiteral("image_start"));
        QCOMPARE(kjson::str(start, "reference_path"),
                 QStringLiteral("/system/uploads/a/front.jpg"));
        QCOMPARE(kjson::str(start, "reference_summary"), QStringLiteral("Fachada com toldo"));
        QCOMPARE(requests("GET").size(), 1);
        // Polls come 5000 ms apart: at 4999 ms the count is unchanged, one more millisecond sends
        // the next. In round 1 it goes from 1, the start request, to 2; after round 3 it is 4.
        for (int poll = 1; poll <= 3; ++poll) {
            clock.advance(4999ms);
            kDrainEvents();
            QCOMPARE(requests("POST").size(), poll);
            clock.advance(1ms);
            QVERIFY(kWaitFor([this, poll] { return requests("POST").size() == poll + 1; }));
            // Lets the screen handle the answer and begin its next wait before the clock moves
            // again.
            QVERIFY(kSettle());
        }
        const kjson::Object status = kjson::parse(requests("POST").last().body)->as_object();
        // A poll repeats what the start answer gave, together with the notes typed into the form.
        QCOMPARE(kjson::str(status, "action"), QStringLiteral("image_status"));
        QCOMPARE(kjson::str(status, "generation_id"), QStringLiteral("g1"));
        QCOMPARE(kjson::str(status, "prompt"), QStringLiteral("P"));
        QCOMPARE(kjson::str(status, "title"), QStringLiteral("Conceito"));
        QCOMPARE(kjson::str(status, "reference_summary"), QStringLiteral("Fachada com toldo"));
        // Completion reloads the page once, and the status text is cleared.
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(screen->imageStatus(), QString());
        QVERIFY(!screen->imageBusy());
        // Room for twelve more intervals, yet the count stays at one start and three polls.
        clock.advance(60s);
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 4);
    }

    void noGenerationAndClosingEndTheFollowUp()
    {
        KManualClock clock;
        m_startAnswer = R"({"title":"x"})";
        PreRegistrationPortalScreen *screen = open("suggestion");
        // Can be awaited with the clock standing still: without a generation_id there is no poll
        // to wait for.
        kAwait(screen->generateImage());
        QCOMPARE(screen->imageStatus(), QString());
        QVERIFY(!screen->imageBusy());
        clock.advance(10s);
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 1);
        // Closing the screen while it waits stops the polls.
        m_startAnswer = R"({"generation_id":"g2"})";
        kDetach(screen->generateImage(), QStringLiteral("t"));
        // One start from the first half of the test and one from this generation.
        QVERIFY(kWaitFor([this] { return requests("POST").size() == 2; }));
        QVERIFY(kSettle());
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // Two intervals, enough for a poll to show if the closed screen were still waiting.
        clock.advance(10s);
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 2);
    }
};

QTEST_MAIN(TstPreRegistrationFiles)
#include "tst_pre_registration_files.moc"
