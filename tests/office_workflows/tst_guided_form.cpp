/*
 * Drives the guided form screen against a scripted local server and checks both what the screen
 * shows and the exact requests it sends. Before each test a fresh window, navigator and server are
 * built, and the handlers are wired to read their answers from members of the test class at
 * request time. A test can therefore change such a member halfway and the next request sees it.
 * Tests then act through the screen's methods or through widgets found by object name, wait for
 * the event loop to settle, and compare answers, layout and recorded requests. Anything the first
 * load should see must be set before the screen is pushed.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "desktop/file_drop.h"
#include "multipart.h"
#include "nav/guided_form.h"
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_screen.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

namespace {

const QString kForm = QStringLiteral("/api/mobile/brisel/v1/form_view.php");
const QString kDiscovery = QStringLiteral("/api/mobile/brisel/v1/discovery_page.php");

// Gives the text of the QR code in a picture. ZXing's Lum format wants one byte per pixel, hence
// the grey copy, and the view only borrows those bytes, so the copy has to live until the read is
// over. The row length is passed separately because QImage pads rows to four bytes: a picture 33
// pixels wide takes 36 bytes a row. With no code found the text is empty and the caller's
// comparison fails.
QString decodeQr(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    return QString::fromStdWString(ZXing::ReadBarcode(view).text());
}

/// Hands back fixed files.
class FixedFiles final : public KFilePicker {
public:
    // The paths the next choice returns. The pick options are ignored, so a limit such as one file
    // per field has to be kept by the screen itself.
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

/// The text parts of a multipart request as "name=value", and its file parts as
/// "name:file name", in order.
QStringList partsOf(const KLocalHttpRequest &request)
{
    // A body that does not parse as multipart gives an empty list, so a check for a part fails
    // plainly. The two separators keep the kinds apart: a text part reads "action=upload", a file
    // part "file:scan.pdf".
    QStringList out;
    for (const KSamplePart &part : kSampleMultipart(request).value_or(QList<KSamplePart>()))
        out << (part.file ? part.name + u':' + part.fileName
                          : part.name + u'=' + QString::fromUtf8(part.value));
    return out;
}

// Looks through the whole tree below the window and returns null when no child has both the type
// and the name. Several tests use that null to prove that a widget is gone. T cannot be deduced,
// so callers spell it out.
template <class T>
T *findIn(const std::unique_ptr<QWidget> &window, const QString &name)
{
    return window->findChild<T *>(name);
}

} // namespace

// Holds the test environment and the scripted answers. Qt Test runs the private slots one after
// another on a single object, so whatever a test changes here has to be set again in init().
class TstGuidedForm : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Registered as the picker by plain pointer for the length of each test, which is why it is a
    // member and why cleanup() unregisters it.
    FixedFiles m_files;
    // One directory for the whole run. Tests that reuse a name such as "d1.pdf" simply write the
    // same file again.
    QTemporaryDir m_dir;
    // The JSON body served for the form's GET. It is read at each request, so replacing it before
    // a push changes what the screen loads.
    QByteArray m_model;
    QByteArray m_discoveryModel;
    QString m_get;    ///< "fail": the form's GET answers 500
    QString m_create; ///< the answer of the submission ("fail": 500)
    QString m_delete; ///< "fail": the attachment removal answers 500
    // The answer to the analysis request ("fail": 500).
    QString m_analyze;

    // The POST requests to a path in the order they were recorded. The list is a copy taken now,
    // so tests call this again after each further send.
    QList<KLocalHttpRequest> posts(const QString &path) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            if (request.method == "POST")
                out << request;
        return out;
    }
    // Counts by subtraction: every request to the path that is not a POST is taken as a GET. A
    // handler for a third method on the same path would make this number wrong.
    int gets(const QString &path) const
    {
        return int(m_env->server->requestsTo(path).size() - posts(path).size());
    }
    QAbstractButton *named(const QString &name) const
    {
        return m_env->window->findChild<QAbstractButton *>(name);
    }
    // Pushes a screen and waits first for its data, then for the layout and pending events to
    // settle. The outcome of both waits is dropped, so a form that fails to load shows up in the
    // caller's next check. Tests that expect a failed load push the screen themselves, as the wait
    // for data would just run out.
    GuidedFormScreen *open(const QString &path = kForm, kjson::Object query = {})
    {
        auto *screen = new GuidedFormScreen(path, std::move(query));
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return screen->hasData(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Writes a small file and returns its full path. The content is the same whatever the ending,
    // so "p.jpg" holds the PDF text too; the tests look at names and paths and not at content.
    QString file(const QString &name) const
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write("%PDF-1.4 sample");
        return path;
    }
    // Sets the picker's answer, then runs the field's pick to its end, so the chosen files are in
    // place when this returns.
    void pick(GuidedFormScreen *screen, const QString &field, const QStringList &paths)
    {
        m_files.answer = paths;
        kAwait(screen->pick(field));
    }

private Q_SLOTS:
    // Runs before every test and every data row. The environment comes first because the handlers
    // below are attached to its server, and each member a handler reads gets its default back.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        KFilePicker::setInstance(&m_files);
        m_model = kFixture(QStringLiteral("office_workflows/guided_form.json"));
        m_discoveryModel = kFixture(QStringLiteral("office_workflows/guided_discovery.json"));
        m_get.clear();
        m_create = QStringLiteral("{\"message\":\"Obrigado\",\"reference\":\"REF-7\","
                                  "\"qr\":\"https://x\"}");
        m_delete.clear();
        m_analyze = QStringLiteral("{\"analysis\":{\"estimate\":12}}");
        m_env->server->on("GET", kForm, [this](const KLocalHttpRequest &) {
            return m_get == u"fail" ? KScript::json(500, "{\"message\":\"Fora do ar\"}")
                                    : KScript::json(200, m_model);
        });
        // One path serves three kinds of POST, told apart in this order: a body that is not
        // multipart is an attachment removal, a multipart body with "action=upload" is a single
        // file, and any other multipart body is the submission. The id 12 given for an upload is
        // what the submission test later expects in uploaded() and in the removal request.
        m_env->server->on("POST", kForm, [this](const KLocalHttpRequest &request) {
            if (!request.header("content-type").startsWith("multipart/"))
                return m_delete == u"fail" ? KScript::json(500, "{\"message\":\"Não removido\"}")
                                           : KScript::json(200, "{\"ok\":true}");
            if (partsOf(request).contains(QStringLiteral("action=upload")))
                return KScript::json(200, "{\"id\":12}");
            return m_create == u"fail" ? KScript::json(500, "{\"message\":\"Falhou\"}")
                                       : KScript::json(200, m_create.toUtf8());
        });
        m_env->server->on("GET", kDiscovery, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_discoveryModel);
        });
        // Discovery posts plain JSON, so the action is read from the body. Saving answers with
        // draft 5, which differs from the draft 3 the form starts with, so a test can see whether
        // the screen took the new id over.
        m_env->server->on("POST", kDiscovery, [this](const KLocalHttpRequest &request) {
            const QString action = kjson::str(kjson::parse(request.body).value(), "action");
            if (action == u"save")
                return KScript::json(200, "{\"draft_id\":5}");
            return m_analyze == u"fail" ? KScript::json(500, "{\"message\":\"Sem análise\"}")
                                        : KScript::json(200, m_analyze.toUtf8());
        });
    }
    // Unregisters the picker before the environment goes, so the next test starts without a picker
    // or window left over.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Opens the form by its route name, as navigation does, and follows it through seeding, typing
    // and two reloads.
    void routeQuerySeedsAndReloads()
    {
        KOpenParams params;
        params.id = 5;
        kjson::Object args;
        args["form"] = "logistics/daskel-route";
        params.args = args;
        kDetach(KNav::instance().open(QStringLiteral("native_form"), params),
                QStringLiteral("test"));
        // The route creates the screen, so it has to be fetched from the top of the navigator. The
        // cast gives null as long as something else is on top, and the wait then goes on.
        GuidedFormScreen *screen = nullptr;
        QVERIFY(kWaitFor([&] {
            screen = qobject_cast<GuidedFormScreen *>(m_env->top());
            return screen && screen->hasData();
        }));
        const KLocalHttpRequest get = m_env->server->requestsTo(kForm).constFirst();
        QCOMPARE(get.queryValue("form"), QStringLiteral("logistics/daskel-route"));
        QCOMPARE(get.queryValue("id"), QStringLiteral("5"));
        QCOMPARE(get.queryValue("route_protocol"), QStringLiteral("route-edit-v1"));
        QCOMPARE(screen->url(), QStringLiteral("https://acme.brisel.test") + kForm);
        // Compared as serialized JSON because the type matters as much as the value: an empty
        // text, a boolean, an empty list and a number must each stay what they are.
        const kjson::Object &answers = screen->answers();
        QCOMPARE(kjson::str(answers, "title"), QStringLiteral("Rota"));
        QCOMPARE(kjson::serialize(*kjson::at(answers, "vehicle")), QByteArray("\"\""));
        QCOMPARE(kjson::serialize(*kjson::at(answers, "cold")), QByteArray("false"));
        QCOMPARE(kjson::serialize(*kjson::at(answers, "tags")), QByteArray("[]"));
        QCOMPARE(kjson::serialize(*kjson::at(answers, "supplier_id")), QByteArray("9"));

        // Typing stores the text; a hand-typed counterpart drops the chosen supplier.
        auto *title = qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("title")));
        QVERIFY(title);
        // The keys go in at the end of the present text, so "Rota" becomes "Rota 5". The focus is
        // taken first so that the check below can tell whether the input was rebuilt: a replaced
        // input would have lost it.
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral(" 5"));
        QCOMPARE(kjson::str(screen->answers(), "title"), QStringLiteral("Rota 5"));
        QVERIFY(title->hasFocus()); // no redraw while typing
        auto *code = qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("supplier_id")));
        QVERIFY(code);
        QCOMPARE(code->text(), QStringLiteral("9"));
        QTest::keyClicks(
            qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("counterpart_name"))),
            QStringLiteral("Acme"));
        QCOMPARE(kjson::serialize(*kjson::at(screen->answers(), "supplier_id")), QByteArray("0"));
        // The code shown follows: no stale number beside a name it no longer belongs to.
        QCOMPARE(code->text(), QStringLiteral("0"));
        QCOMPARE(kjson::serialize(*kjson::at(screen->answers(), "supplier_id")), QByteArray("0"));

        // A failed reload shows its line and keeps the form; a later one keeps what was typed.
        m_get = QStringLiteral("fail");
        // This time data is already there, so the failure is expected as a line within the form
        // and not as the full pane of a failed first load.
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->errorText().isEmpty(); }));
        QCOMPARE(screen->errorText(), QStringLiteral("Fora do ar"));
        QVERIFY(findIn<QLabel>(m_env->window, QStringLiteral("guided-error")));
        m_get.clear();
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->errorText().isEmpty(); }));
        // The server again sends its own title, "Rota", so finding "Rota 5" in both the answers
        // and the input proves that the reload merged the typed value in and did not seed afresh.
        QCOMPARE(kjson::str(screen->answers(), "title"), QStringLiteral("Rota 5"));
        QCOMPARE(qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("title")))->text(),
                 QStringLiteral("Rota 5"));
    }

    void firstLoadFailureShowsThePaneAndTheRetryLoads()
    {
        // Set before the push, since the first GET must already fail.
        m_get = QStringLiteral("fail");
        auto *screen = new GuidedFormScreen(kForm);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QVERIFY(!screen->hasData());
        m_get.clear();
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->hasData(); }));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Geral"));
    }

    // Each row is valid JSON with one member of the wrong type, so it is the check of the form's
    // shape that has to refuse it and not the parser. The last two rows have a proper section
    // list, which shows that links and drafts are checked as well.
    void formsOfAWrongShapeFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::newRow("sections that are no list") << QByteArray("{\"sections\":\"x\"}");
        QTest::newRow("links that are no list")
            << QByteArray("{\"sections\":[{\"title\":\"a\",\"fields\":[],\"links\":\"x\"}]}");
        QTest::newRow("drafts that are no list")
            << QByteArray("{\"sections\":[{\"title\":\"a\"}],\"drafts\":{\"id\":1}}");
    }
    void formsOfAWrongShapeFailTheLoad()
    {
        QFETCH(QByteArray, model);
        m_model = model;
        auto *screen = new GuidedFormScreen(kForm);
        m_env->navigator->push(screen);
        // The server answers 200 here, so a failed load can come only from the content.
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QVERIFY(!screen->hasData());
    }

    // The screen keeps its place by index while the list of visible sections grows and shrinks
    // with the answers. This test follows that index through each kind of change.
    void answersKeepTheShownSection()
    {
        GuidedFormScreen *screen = open();
        QCOMPARE(screen->visibleSections().size(), 2); // "Frio" and "Fim" wait for their answers
        screen->navigate(1);
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Documentos"));
        // A section appearing before the shown one moves the index, not the page.
        screen->change(QStringLiteral("cold"), true);
        // "Frio" now stands ahead of "Documentos", so the index goes from 1 to 2 while the page
        // stays.
        QCOMPARE(screen->section(), 2);
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Documentos"));
        // Hiding the shown last section shows the new last one.
        screen->change(QStringLiteral("extra"), true);
        // With "cold" and "extra" both set four sections are visible, and 3 is the last index.
        // Clearing "extra" leaves three, so the index has to drop to 2 or it would point past the
        // end.
        screen->navigate(3);
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Fim"));
        screen->change(QStringLiteral("extra"), false);
        QCOMPARE(screen->section(), 2);
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Documentos"));
        // Back from the review returns to the last section, then to the one before.
        screen->navigate(2, true);
        QVERIFY(named(QStringLiteral("guided-back")));
        screen->back();
        QVERIFY(!screen->inReview());
        QCOMPARE(screen->section(), 2);
        screen->back();
        QCOMPARE(screen->section(), 1);
    }

    // Places are computed for a width passed in, so both sides of the limit can be checked without
    // resizing the window. At 620 two columns share the row with a gap of 16: 302 + 16 + 302 =
    // 620, and the second column starts at 302 + 16 = 318. At 619 every field takes the full
    // width.
    void gridShareRowsFrom620()
    {
        GuidedFormScreen *screen = open();
        auto *grid = findIn<GuidedFieldGrid>(m_env->window, QStringLiteral("guided-fields"));
        QVERIFY(grid);
        const QList<QRect> wide = grid->placesAt(620);
        QCOMPARE(wide.at(0).x(), 0); // "title", a text field
        QCOMPARE(wide.at(0).width(), 302);
        QCOMPARE(wide.at(1).x(), 318); // "vehicle", a drop-down, beside it
        QCOMPARE(wide.at(1).width(), 302);
        QCOMPARE(wide.at(2).width(), 620); // "notes", a text area
        QVERIFY(wide.at(2).y() > wide.at(0).y());
        for (const QRect &place : grid->placesAt(619))
            QCOMPARE(place.width(), 619);
        Q_UNUSED(screen);
    }

    void theGridMakesRoomForAMessage()
    {
        GuidedFormScreen *screen = open();
        auto *grid = findIn<GuidedFieldGrid>(m_env->window, QStringLiteral("guided-fields"));
        QVERIFY(grid);
        GuidedFieldBox *title = screen->boxOf(QStringLiteral("title"));
        // All measures are taken at the grid's present width before the message appears, so any
        // later difference in height comes from the message alone.
        const int width = grid->width();
        const QList<QRect> before = grid->placesAt(width);
        const int height = grid->heightForWidth(width);
        qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("title")))->clear();
        QVERIFY(!screen->validate());
        // The boxes get their new geometry through the event loop, so the comparison with the
        // computed places has to wait for it.
        QVERIFY(kSettle());
        // The message under "title" makes its box, its row and the grid taller, and the boxes
        // stand where the grid now places them.
        const QList<QRect> after = grid->placesAt(width);
        QVERIFY(after.at(0).height() > before.at(0).height());
        // "notes" stands in the row below "title", so it must move down by exactly what the whole
        // grid gained. A difference would mean that some other row had grown too.
        QCOMPARE(after.at(2).y() - before.at(2).y(), grid->heightForWidth(width) - height);
        QVERIFY(grid->heightForWidth(width) > height);
        QCOMPARE(title->geometry(), after.at(0));
        // The height the grid really has must match the height it asks for, or its last row would
        // be cut off or leave a gap.
        QCOMPARE(grid->height(), grid->heightForWidth(grid->width()));
    }

    void nextValidatesTheShownSection()
    {
        GuidedFormScreen *screen = open();
        auto *title = qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("title")));
        title->clear();
        // Two blanks count as no answer for a required field. The page must stay and the message
        // go to "title" alone, leaving "vehicle" without one.
        QTest::keyClicks(title, QStringLiteral("  "));
        named(QStringLiteral("guided-main"))->click();
        QVERIFY(kSettle());
        QCOMPARE(screen->section(), 0);
        QCOMPARE(screen->boxOf(QStringLiteral("title"))->message(), QStringLiteral("Obrigatório"));
        QVERIFY(screen->boxOf(QStringLiteral("vehicle"))->message().isEmpty());
        // Typed after the blanks, so the field now holds "  Rota" and passes.
        QTest::keyClicks(title, QStringLiteral("Rota"));
        named(QStringLiteral("guided-main"))->click();
        QVERIFY(kSettle());
        QCOMPARE(kjson::str(screen->currentSection(), "title"), QStringLiteral("Documentos"));
        // A drop-down's shown value and the chips' selection follow the answers.
        screen->change(QStringLiteral("vehicle"), "v3"); // a disabled option: nothing shown
        screen->navigate(0);
        QCOMPARE(screen->boxOf(QStringLiteral("vehicle"))->combo()->currentIndex(), -1);
        QCOMPARE(screen->boxOf(QStringLiteral("vehicle"))->combo()->count(), 2);
        // Clicked in reverse order on purpose: the answer lists the chips in the order they were
        // chosen, "b" then "a", and not in the order they stand on the page.
        screen->boxOf(QStringLiteral("tags"))->chips().at(1)->click();
        screen->boxOf(QStringLiteral("tags"))->chips().at(0)->click();
        QCOMPARE(kjson::serialize(*kjson::at(screen->answers(), "tags")),
                 QByteArray("[\"b\",\"a\"]"));
    }

    void datesOpenAtTheirMoment()
    {
        GuidedFormScreen *screen = open();
        GuidedFieldBox *at = screen->boxOf(QStringLiteral("at"));
        // Waits for the calendar, notes the day it opened on, chooses another day if one is given,
        // and confirms. The opening day is read before the change, since afterwards it could no
        // longer be told.
        const auto pickDay = [this](std::optional<QDate> day) {
            QCalendarWidget *calendar = nullptr;
            [[maybe_unused]] const bool shown = kWaitFor([&] {
                return calendar = findIn<QCalendarWidget>(
                           m_env->window, QStringLiteral("guided-date-picker-calendar"));
            });
            const QDate opened = calendar ? calendar->selectedDate() : QDate();
            if (calendar && day)
                calendar->setSelectedDate(*day);
            named(QStringLiteral("guided-date-picker-ok"))->click();
            return opened;
        };
        at->openPicker();
        // Passing no day confirms the calendar as it opened. Day and time pickers must start at
        // the two halves of the stored "2024-05-01T09:05".
        QCOMPARE(pickDay(std::nullopt), QDate(2024, 5, 1));
        QVERIFY(kWaitFor([this] {
            return findIn<QDateTimeEdit>(m_env->window, QStringLiteral("time-picker-edit"));
        }));
        QCOMPARE(findIn<QDateTimeEdit>(m_env->window, QStringLiteral("time-picker-edit"))->time(),
                 QTime(9, 5));
        named(QStringLiteral("time-picker-cancel"))->click();
        // The cancelled time picker has to be gone before the second round, or the search by name
        // could find the old one. Cancelling at the second step leaves the whole stored moment as
        // it was, even though the day had been confirmed.
        QVERIFY(kWaitFor(
            [this] { return !findIn<QWidget>(m_env->window, QStringLiteral("time-picker")); }));
        QCOMPARE(kjson::str(screen->answers(), "at"), QStringLiteral("2024-05-01T09:05"));

        at->openPicker();
        pickDay(QDate(2024, 6, 2));
        QVERIFY(kWaitFor([this] {
            return findIn<QDateTimeEdit>(m_env->window, QStringLiteral("time-picker-edit"));
        }));
        findIn<QDateTimeEdit>(m_env->window, QStringLiteral("time-picker-edit"))
            ->setTime(QTime(14, 30));
        named(QStringLiteral("time-picker-ok"))->click();
        // Day and time reach the answer together, after the second picker is confirmed.
        QVERIFY(
            kWaitFor([&] { return kjson::str(screen->answers(), "at") == u"2024-06-02T14:30"; }));
        QCOMPARE(screen->boxOf(QStringLiteral("at"))->text(), QStringLiteral("2024-06-02T14:30"));
    }

    // Follows one form through a failed submission, a refused file removal and a second
    // submission, counting the requests at each stage.
    void submissionUploadsOnceAndSendsEveryPart()
    {
        GuidedFormScreen *screen = open();
        // "hidden_doc" is shown only while "extra" is set, so the field is brought up first to be
        // given a file.
        screen->change(QStringLiteral("extra"), true);
        screen->navigate(1);
        const QString scan = file(QStringLiteral("scan.pdf"));
        pick(screen, QStringLiteral("scan"), {scan});
        // Two separate picks on a field for several files add up, while the single-file "photo"
        // below keeps just the first of the two paths it is given.
        pick(screen, QStringLiteral("docs"), {file(QStringLiteral("d1.pdf"))});
        pick(screen, QStringLiteral("docs"), {file(QStringLiteral("d2.pdf"))});
        pick(screen, QStringLiteral("photo"),
             {file(QStringLiteral("p.jpg")), file(QStringLiteral("q.jpg"))});
        pick(screen, QStringLiteral("hidden_doc"), {file(QStringLiteral("h.pdf"))});
        QCOMPARE(screen->files().value(QStringLiteral("photo")).size(), 1); // a single-file field
        QCOMPARE(screen->boxOf(QStringLiteral("docs"))->removeButtons().size(), 2);
        screen->change(QStringLiteral("extra"), false); // hides "hidden_doc"; its file still goes
        // A list and a map have no plain form value of their own. The list goes out as one
        // "tags[]" part per entry, the map as one part per key, "m[k]=v".
        kjson::Array tags{"a", "b"};
        screen->change(QStringLiteral("tags"), std::move(tags));
        kjson::Object map;
        map["k"] = "v";
        screen->change(QStringLiteral("m"), std::move(map));
        screen->navigate(1, true);

        m_create = QStringLiteral("fail");
        kAwait(screen->send());
        // Two requests: "scan" is uploaded by itself, then the submission follows with the
        // remaining files. The upload carries an empty "draft_token", whereas the submission
        // leaves that part out.
        QList<KLocalHttpRequest> sent = posts(kForm);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(partsOf(sent.at(0)),
                 (QStringList{"action=upload", "form_nonce=n-1", "draft_token=", "file:scan.pdf"}));
        const QStringList create = partsOf(sent.at(1));
        QVERIFY(create.contains(QStringLiteral("action=create")));
        QVERIFY(create.contains(QStringLiteral("form_nonce=n-1")));
        QCOMPARE(create.filter(QStringLiteral("tags[]=")), (QStringList{"tags[]=a", "tags[]=b"}));
        QVERIFY(create.contains(QStringLiteral("m[k]=v")));
        QCOMPARE(create.filter(QStringLiteral("docs[]:")),
                 (QStringList{"docs[]:d1.pdf", "docs[]:d2.pdf"}));
        QCOMPARE(create.filter(QStringLiteral("photo:")), (QStringList{"photo:p.jpg"}));
        QVERIFY(create.contains(QStringLiteral("hidden_doc:h.pdf")));
        QVERIFY(create.filter(QStringLiteral("scan:")).isEmpty());
        QVERIFY(!create.filter(QStringLiteral("draft_token")).size());
        QCOMPARE(screen->errorText(), QStringLiteral("Falhou"));
        QVERIFY(screen->inReview());
        // The upload is remembered by path although the submission failed. This is what spares a
        // second upload on the next try.
        QCOMPARE(screen->uploaded().value(scan), 12);

        // Removing a sent file asks the server first; a refusal keeps it.
        m_delete = QStringLiteral("fail");
        kAwait(screen->removeFile(QStringLiteral("scan"), scan));
        sent = posts(kForm);
        QCOMPARE(kBodyOf(sent.constLast()),
                 QByteArray("{\"action\":\"delete_attachment\",\"form_nonce\":\"n-1\","
                            "\"attachment_id\":12}"));
        QCOMPARE(screen->files().value(QStringLiteral("scan")), QStringList{scan});
        QCOMPARE(screen->errorText(), QStringLiteral("Não removido"));

        // Done again does not upload "scan.pdf" again; the dialog shows the answer.
        m_create = QStringLiteral("{\"message\":\"Obrigado\",\"reference\":\"REF-7\","
                                  "\"qr\":\"https://x\"}");
        // Detached and not awaited, so that the test can go on to find the success dialog and
        // click it.
        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return named(QStringLiteral("guided-success-ok")); }));
        sent = posts(kForm);
        // Four in all: the upload, the failed submission, the refused removal and the second
        // submission. A fifth would mean that the scan was sent twice.
        QCOMPARE(sent.size(), 4);
        QVERIFY(partsOf(sent.constLast()).contains(QStringLiteral("action=create")));
        QCOMPARE(findIn<QLabel>(m_env->window, QStringLiteral("guided-success-text"))->text(),
                 QStringLiteral("Obrigado\nREF-7"));
        QCOMPARE(decodeQr(findIn<QLabel>(m_env->window, QStringLiteral("guided-success-qr"))
                              ->pixmap()
                              .toImage()),
                 QStringLiteral("https://x"));
        // A QPointer turns null when its object is destroyed, so this waits until confirming the
        // dialog has really closed and deleted the screen.
        QPointer<GuidedFormScreen> guard(screen);
        named(QStringLiteral("guided-success-ok"))->click();
        QVERIFY(kWaitFor([&] { return !guard; }));
    }

    // The answer to a submission may itself be a form to confirm. A usable one replaces the form
    // on the screen, and an unusable one must leave the review as it is.
    void confirmationFormsAreCheckedAndTakenOver()
    {
        GuidedFormScreen *screen = open();
        pick(screen, QStringLiteral("docs"), {file(QStringLiteral("d1.pdf"))});
        screen->navigate(1, true);
        // This reply has an empty "form_nonce" and a section without fields. It ends in the
        // general error line.
        m_create = QStringLiteral("{\"confirmation_form\":{\"form_nonce\":\"\",\"sections\":"
                                  "[{\"fields\":[]}]}}");
        kAwait(screen->send());
        QCOMPARE(screen->errorText(), QStringLiteral("Something went wrong."));
        QVERIFY(screen->inReview());
        m_create = QStringLiteral(
            "{\"confirmation_form\":{\"title\":\"Confirmar\",\"form_nonce\":\"c-1\",\"sections\":"
            "[{\"title\":\"Confirmação\",\"fields\":[{\"name\":\"title\",\"value\":\"Confirmada\"},"
            "{\"name\":\"ok\",\"type\":\"check\"}]}]}}");
        kAwait(screen->send());
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(!screen->inReview());
        QCOMPARE(screen->section(), 0);
        QCOMPARE(kjson::str(screen->data(), "form_nonce"), QStringLiteral("c-1"));
        // The whole answer set is compared, so any answer left from the first form would show.
        // "title" takes the new form's value, and "ok", which comes without one, starts as an
        // empty text. The file picked earlier is dropped as well.
        QCOMPARE(kjson::serialize(kjson::Value(screen->answers())),
                 QByteArray("{\"title\":\"Confirmada\",\"ok\":\"\"}"));
        QVERIFY(screen->files().isEmpty());
        // The kept input of a reused name shows the new answer.
        QCOMPARE(qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("title")))->text(),
                 QStringLiteral("Confirmada"));
    }

    // A caller may supply its own load and submit in place of the server. The form then runs as
    // usual, and the last check proves that the path itself was not requested.
    void theSeamRunsTheCallersLoadAndSubmit()
    {
        int submitted = 0;
        QString seen;
        const QString path = QStringLiteral("/api/mobile/brisel/v1/task_editor_page.php");
        KGuidedFormRequest request;
        request.path = path;
        request.loadData = []() -> QCoro::Task<kjson::Object> {
            co_return kjson::parse("{\"title\":\"Editar\",\"sections\":[{\"fields\":"
                                   "[{\"name\":\"name\",\"value\":\"Turno A\"}]}]}")
                ->as_object();
        };
        // Captures the counter and the text by reference, which holds because both outlive the
        // screen's use of them: the test waits for the opening to finish before it returns.
        request.submitData = [&](kjson::Object answers) -> QCoro::Task<kjson::Object> {
            ++submitted;
            seen = kjson::str(answers, "name");
            co_return kjson::Object{{"message", "ok"}};
        };
        // Stays empty until the opening finishes, which keeps "not finished yet" apart from an
        // outcome of false.
        std::optional<bool> result;
        // The lambda is a temporary and is gone after this statement, while its coroutine runs on.
        // Anything captured would be read from the dead lambda, so the pointer and the request are
        // passed as parameters, which live in the coroutine's own frame.
        kDetach(
            [](std::optional<bool> *out, KGuidedFormRequest req) -> QCoro::Task<void> {
                QCoro::Task<bool> opening = kOpenGuidedForm(std::move(req));
                *out = co_await std::move(opening);
            }(&result, std::move(request)),
            QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return named(QStringLiteral("guided-main")); }));
        // The form has a single section, so the first click leads to the review, where the back
        // button appears, and the second click submits.
        named(QStringLiteral("guided-main"))->click();
        QVERIFY(kWaitFor([this] { return named(QStringLiteral("guided-back")); }));
        named(QStringLiteral("guided-main"))->click();
        QVERIFY(kWaitFor([this] { return named(QStringLiteral("guided-success-ok")); }));
        named(QStringLiteral("guided-success-ok"))->click();
        QVERIFY(kWaitFor([&] { return result.has_value(); }));
        QCOMPARE(*result, true);
        QCOMPARE(submitted, 1);
        QCOMPARE(seen, QStringLiteral("Turno A"));
        QVERIFY(m_env->server->requestsTo(path).isEmpty());
    }

    // Leaving the last section of a discovery form makes two requests in turn, a save and an
    // analysis. Only a good analysis opens the review.
    void discoverySavesAnalysesAndOpensDrafts()
    {
        GuidedFormScreen *screen = open(kDiscovery);
        QVERIFY(screen->discovery());
        // Moving between sections posts nothing, as the count of two after the next step shows.
        named(QStringLiteral("guided-main"))->click();
        QVERIFY(kSettle());
        QCOMPARE(screen->section(), 1);
        m_analyze = QStringLiteral("fail");
        kAwait(screen->advance());
        QList<KLocalHttpRequest> sent = posts(kDiscovery);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(kBodyOf(sent.at(0)),
                 QByteArray("{\"action\":\"save\",\"answers\":{\"company\":\"\",\"users\":\"\"},"
                            "\"step\":2,\"draft_id\":3,\"conversation\":[]}"));
        QCOMPARE(kjson::integer(kjson::parse(sent.at(1).body).value(), "step"), 8);
        QCOMPARE(kjson::str(kjson::parse(sent.at(1).body).value(), "action"),
                 QStringLiteral("analyze"));
        QCOMPARE(screen->errorText(), QStringLiteral("Sem análise"));
        QCOMPARE(screen->section(), 1);
        QVERIFY(!screen->inReview());
        // The save went through before the analysis failed, so its new draft id is kept. The next
        // try must save to draft 5 and not to 3.
        QCOMPARE(screen->draftId(), 5);
        m_analyze = QStringLiteral("{\"analysis\":{\"estimate\":12}}");
        kAwait(screen->advance());
        sent = posts(kDiscovery);
        // The first try made requests 0 and 1, so index 2 is the save of the second try.
        QCOMPARE(kjson::integer(kjson::parse(sent.at(2).body).value(), "draft_id"), 5);
        QVERIFY(screen->inReview());
        QCOMPARE(kjson::serialize(kjson::Value(screen->analysis())),
                 QByteArray("{\"estimate\":12}"));
        QVERIFY(screen->errorText().isEmpty());
        // The ordinary form sends "route_protocol" in its query; discovery must send nothing of
        // the kind in any request so far.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kDiscovery))
            QVERIFY(!request.target.contains("protocol"));

        // The drafts menu opens a draft over this form, by its id alone.
        auto *menu = findIn<QMenu>(m_env->window, QStringLiteral("guided-drafts-menu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(0)->trigger();
        // The first GET loaded this form and the second loads the draft. The original screen stays
        // beneath the new one.
        QVERIFY(kWaitFor([&] { return gets(kDiscovery) == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kDiscovery).constLast()),
                 QStringLiteral("draft=4"));
        QVERIFY(m_env->top() != screen);
    }

    void withoutEditingOnlyBackAndDraftsWork()
    {
        // Slips the flag into the JSON text ahead of the "protocol" key. It has to happen before
        // the screen opens, since the model is read when the GET arrives.
        m_discoveryModel.replace("\"protocol\"", "\"can_edit\":false,\"protocol\"");
        GuidedFormScreen *screen = open(kDiscovery);
        screen->navigate(1);
        QVERIFY(!named(QStringLiteral("guided-save"))->isEnabled());
        QVERIFY(!named(QStringLiteral("guided-main"))->isEnabled());
        QVERIFY(named(QStringLiteral("guided-back"))->isEnabled());
        QVERIFY(findIn<QToolButton>(m_env->window, QStringLiteral("guided-drafts"))->isEnabled());
    }

    // A file dropped on the window names no field, so the screen takes drops only while exactly
    // one file field is visible.
    void dropsGoToTheOnlyFileField()
    {
        m_model = kFixture(QStringLiteral("office_workflows/guided_drop.json"));
        GuidedFormScreen *screen = open();
        QVERIFY(screen->dropField().isEmpty()); // two file fields show
        QVERIFY(!KFileDrop::instance().visibleTarget());
        // Hides the second file field, which leaves "a" as the one possible target and makes the
        // screen register for drops.
        screen->change(QStringLiteral("show_b"), false);
        QCOMPARE(screen->dropField(), QStringLiteral("a"));
        QVERIFY(KFileDrop::instance().visibleTarget());
        // "SCAN.PDF" is no picture: refused with the error bar.
        KFileDrop::instance().deliver(
            {RPickedFile{QStringLiteral("/tmp/SCAN.PDF"), QStringLiteral("SCAN.PDF")}});
        QVERIFY(screen->files().value(QStringLiteral("a")).isEmpty());
        QCOMPARE(m_env->snack(), QStringLiteral("Something went wrong."));
        // The ending is in capitals and still passes as a picture. Delivering the same file twice
        // must leave it in the list once.
        const RPickedFile photo{QStringLiteral("/tmp/x.PNG"), QStringLiteral("x.PNG")};
        KFileDrop::instance().deliver({photo});
        KFileDrop::instance().deliver({photo});
        QCOMPARE(screen->files().value(QStringLiteral("a")), QStringList{photo.path});
        // Closing the screen leaves the registry.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        QVERIFY(!KFileDrop::instance().visibleTarget());
    }

    // Only the web link may be opened. A refused address makes openLink() return false and leaves
    // nothing in the recorder.
    void linksOpenOnlyWebAddresses()
    {
        // The recorder takes "ftp" as well, so that an FTP link opened by mistake would be noticed
        // and the empty list below means something.
        KUrlRecorder urls({QStringLiteral("https"), QStringLiteral("ftp")});
        GuidedFormScreen *screen = open();
        screen->navigate(1);
        QAbstractButton *link = named(QStringLiteral("guided-link"));
        QVERIFY(link);
        link->click(); // "ftp://x"
        QVERIFY(!GuidedFormScreen::openLink(QStringLiteral("javascript:alert(1)")));
        QVERIFY(urls.urls.isEmpty());
        QVERIFY(GuidedFormScreen::openLink(QStringLiteral("https://apps.example/x")));
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(QStringLiteral("https://apps.example/x"))});
    }

    // Showing or hiding a step pushes the section panel down or up. The test checks that the panel
    // is moved and not rebuilt, and that no old pixels stay behind.
    void newStepsMoveTheShownSectionAsDrawn()
    {
        // Titles too long for two chips to share a line: a step more is a line of chips more.
        const std::string title = "Etapa com um título comprido que ocupa a linha toda, número ";
        boost::json::array sections;
        // Builds three sections. The first holds the checkbox "more", and the second depends on
        // it, so two steps show without it and three with it. The first section stays on show
        // throughout, so the panel moves just because the list of steps above it changes.
        for (int s = 0; s < 3; ++s) {
            boost::json::array fields;
            fields.push_back(
                boost::json::object{{"name", s == 0 ? "more" : "a" + std::to_string(s)},
                                    {"type", s == 0 ? "check" : "text"},
                                    {"label", "Mais etapas"}});
            fields.push_back(boost::json::object{
                {"name", "b" + std::to_string(s)}, {"type", "textarea"}, {"label", "Notas"}});
            boost::json::object section{{"title", title + std::to_string(s + 1)},
                                        {"fields", std::move(fields)}};
            if (s == 1)
                section["when"] = boost::json::object{{"more", true}};
            sections.push_back(std::move(section));
        }
        m_model = QByteArray::fromStdString(boost::json::serialize(boost::json::object{
            {"title", "Entrega"}, {"form_nonce", "n"}, {"sections", std::move(sections)}}));
        GuidedFormScreen *screen = open();
        QWidget *window = m_env->window.get();
        // What the window shows (its painted pixels, moved ones included) against the same
        // window painted anew.
        const auto shownAsDrawn = [window] {
            // The order matters: the first picture must be taken before repaint(), which would
            // wipe away any stale pixels. The null check is needed because two failed grabs would
            // compare as equal.
            const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
            window->repaint();
            const QImage drawn = window->screen()->grabWindow(window->winId()).toImage();
            return !shown.isNull() && shown == drawn;
        };
        auto *panel = findIn<QWidget>(m_env->window, QStringLiteral("guided-section"));
        QVERIFY(panel);
        const int top = panel->mapTo(window, QPoint()).y();
        QVERIFY(shownAsDrawn());
        // Adds the step, then takes it away. With it the panel must lie below its first position,
        // and without it no lower than that.
        for (const bool more : {true, false}) {
            screen->change(QStringLiteral("more"), more);
            QVERIFY(kSettle());
            // The same panel, lower with the step more, back in its place without it.
            QCOMPARE(findIn<QWidget>(m_env->window, QStringLiteral("guided-section")), panel);
            QCOMPARE(panel->mapTo(window, QPoint()).y() > top, more);
            QVERIFY(shownAsDrawn());
        }
    }

    void logisticsFormsShowTheSidebarFrom1000()
    {
        // Adds the protocol to the fixture's text; the search string has to match the fixture's
        // spacing exactly or nothing is replaced.
        m_model.replace("\"title\": \"Editar rota\"",
                        "\"protocol\": \"logistics_employee\", \"title\": \"Editar rota\"");
        // The window and the navigator are both sized explicitly, one pixel under the limit. There
        // the steps stand above the form; at 1000 the sidebar takes their place, and the two must
        // not show together.
        m_env->window->resize(999, 800);
        m_env->navigator->resize(999, 800);
        GuidedFormScreen *screen = open();
        QVERIFY(!screen->showsSidebar());
        QVERIFY(findIn<QWidget>(m_env->window, QStringLiteral("guided-steps")));
        m_env->window->resize(1000, 800);
        m_env->navigator->resize(1000, 800);
        QVERIFY(kWaitFor(
            [&] { return findIn<QWidget>(m_env->window, QStringLiteral("guided-sidebar")); }));
        QVERIFY(screen->showsSidebar());
        QVERIFY(!findIn<QWidget>(m_env->window, QStringLiteral("guided-steps")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstGuidedForm)
#include "tst_guided_form.moc"
