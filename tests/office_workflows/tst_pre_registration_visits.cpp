/*
 * Drives a PreRegistrationPortalScreen against a local HTTP server that plays the portal's page.
 * The server answers a GET with the fixture page and a POST with the status the test has set, and
 * it records each request. A test opens one tab, then works the widgets by their object names or
 * calls the screen's own methods. It checks both sides: what the server received, and what the
 * screen shows once the save has reloaded the page. The server, window and navigator are built
 * anew for each test, so request counts start at zero.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "kits/login/login.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_audio.h"
#include "screens/office_workflows/pre_registration_portal_screen.h"
#include "ui/kit/tint_chip.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/pre_registration_portal_page.php");

// The word OPERATOR stands unquoted, so this text is not valid JSON until open() replaces it. The
// entries are chosen as pairs of cases: meeting 5 has no recording and meeting 6 has one but no
// title; visit 31 still lacks its required recording and visit 27 has mileage and audio. The type
// "budget" has a label but no retail question, which checklistDefaultsAddAndSave() relies on.
const QByteArray kPage = R"({
  "entry": {"id": "pre_ana", "company_type": "retail", "company_name": "Padaria Trigo Bom",
            "local_meetings": [
              {"id": 5, "title": "Alinhamento", "created_at": "2026-12-21", "created_by_name": "Bruno",
               "notes": "Forno de lastro", "recording": null},
              {"id": 6, "title": "", "created_at": "2026-12-22", "created_by_name": "Ana",
               "notes": "", "recording": {"path": "/system/uploads/records/a.ogg", "transcript": ""}}]},
  "access": {"id": "pre_ana", "token": "t1"},
  "title": "Padaria", "progress": 10, "operator": OPERATOR,
  "tabs": [{"key": "visit_prep"}, {"key": "visits"}, {"key": "local-meeting"}],
  "company_types": {"industry": "Indústria", "retail": "Comércio"},
  "question_types": {"site": "Local e acesso", "power": "Energia", "budget": "Orçamento"},
  "question_catalog": {"retail": [{"type_key": "site", "question": "Largura da porta?"},
                                  {"type_key": "power", "question": "Gás ou elétrico?"}]},
  "checklist": [{"id": "vcq_1_0", "type_key": "site", "question_text": "Largura da porta?",
                 "answer": "90 cm", "sort": 10}],
  "visits": [
    {"id": 31, "address": "Rua das Flores 210", "scheduled_at": "2027-01-06 09:00",
     "attendee_names": ["A", "B"], "vehicle_label": "Fiorino", "stops": "",
     "km_out": "", "km_in": "", "recording_required": true,
     "recording": {"path": "", "transcript": ""}},
    {"id": 27, "address": "", "when": "2026-12-20 15:30", "scheduled_at": "2026-12-20",
     "attendee_names": "Ana Costa", "km_out": "48210", "km_in": "48236",
     "recording_required": false,
     "recording": {"path": "/system/uploads/records/v.ogg", "transcript": "Texto"}}]
})";

// The path comes back even when the file could not be opened. The folder goes away with the
// QTemporaryDir, so the caller keeps that object alive as long as the screen may read the file.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(64, 'a'));
    return path;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. The
// helpers above the slots are not slots, so they do not run as tests.
class TstPreRegistrationVisits : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // The GET handler reads this when a request arrives, so open() has to fill it before it pushes
    // the screen. A reload gets the same page again, whatever was posted in between.
    QByteArray m_page;
    // Read at the time of each POST, so a test can make one save fail and let the next one
    // through.
    int m_postStatus = 200;

    // The first load counts too: after open() and one save that reloads, requests("GET") holds two
    // entries.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Gives null when the window has no child of that name and type, which the tests use to prove
    // that a button is absent. Look a widget up again after a reload instead of keeping the old
    // pointer, since the screen may have rebuilt it.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    PreRegistrationPortalScreen *open(const char *tab, bool op = true)
    {
        m_page = kPage;
        // Without operator rights the page carries the number 1, not false. This checks that only
        // a real JSON true gives the rights, since a loose reading would accept 1 as well.
        m_page.replace("OPERATOR", op ? "true" : "1");
        kjson::Object args;
        args["id"] = "pre_ana";
        args["tab"] = tab;
        auto *screen = new PreRegistrationPortalScreen(args);
        m_env->navigator->push(screen);
        // QVERIFY leaves a function with a bare return by default, which does not fit one that
        // returns a pointer. The results are therefore dropped, and a page that did not load shows
        // up in the calling test's own checks.
        [[maybe_unused]] const bool loaded =
            kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // The dialog opens some time after the click that asked for it, hence the wait for its button.
    // A failed check returns from this helper alone; the calling test is marked as failed but goes
    // on with its next line.
    void confirm()
    {
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QAbstractButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kSettle());
    }
    static QString part(const QByteArray &body, const char *name)
    {
        const QByteArray marker = QByteArray("name=\"") + name + "\"\r\n\r\n";
        const qsizetype at = body.indexOf(marker);
        if (at < 0)
            return QStringLiteral("<none>");
        const qsizetype start = at + marker.size();
        return QString::fromUtf8(body.mid(start, body.indexOf("\r\n", start) - start));
    }

private Q_SLOTS:
    void init()
    {
        // A new server has no recorded requests, which is what lets the tests compare exact
        // counts.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_postStatus = 200;
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return m_postStatus == 200 ? KScript::json(200, "{}")
                                       : KScript::json(500, "{\"message\":\"Falhou\"}");
        });
    }
    // Takes the window and server down as soon as a test ends, not when the next init() replaces
    // them.
    void cleanup() { m_env.reset(); }

    // Follows the checklist from the stored question through the catalogue's defaults, added
    // questions, an answer and a removal to the save, and then to the page that comes back.
    void checklistDefaultsAddAndSave()
    {
        PreRegistrationPortalScreen *screen = open("visit_prep");
        QCOMPARE(screen->checklist().size(), 1);
        QCOMPARE(find<QComboBox>(QStringLiteral("portal-business"))->currentText(),
                 QStringLiteral("Comércio"));
        // Loading the defaults asks for confirmation first. The retail catalogue has two
        // questions, so two are expected afterwards in place of the one stored.
        find<QPushButton>(QStringLiteral("portal-prep-reload"))->click();
        confirm();
        QCOMPARE(screen->checklist().size(), 2);
        // The last number of an id is the question's position and sort is ten times the position
        // counted from one: the second question ends in _1 and has sort 20. The pattern takes a
        // single digit, enough for this short list.
        const QRegularExpression id(QStringLiteral("^vcq_\\d+_(\\d)$"));
        for (int i = 0; i < 2; ++i) {
            const QRegularExpressionMatch match =
                id.match(kjson::str(screen->checklist().at(i), "id"));
            QVERIFY(match.hasMatch());
            QCOMPARE(match.captured(1), QString::number(i));
            QCOMPARE(kjson::integer(screen->checklist().at(i), "sort"), (i + 1) * 10);
        }
        // A type without a catalogue question takes its label.
        screen->setQuestionType(QStringLiteral("power"));
        screen->addQuestion();
        screen->setQuestionType(QStringLiteral("budget"));
        screen->addQuestion();
        QCOMPARE(screen->checklist().size(), 4);
        QCOMPARE(kjson::str(screen->checklist().at(2), "question_text"),
                 QStringLiteral("Gás ou elétrico?"));
        QCOMPARE(kjson::str(screen->checklist().at(3), "question_text"),
                 QStringLiteral("Orçamento"));
        // The numbering goes on for added questions: the fourth has sort (3 + 1) * 10 = 40.
        QCOMPARE(kjson::integer(screen->checklist().at(3), "sort"), 40);
        // The new ids are made while the test runs, so the answer field's name has to be built
        // from the list.
        const QString firstId = kjson::str(screen->checklist().at(0), "id");
        auto *answer = find<QPlainTextEdit>(QStringLiteral("portal-answer-") + firstId);
        QVERIFY(answer);
        answer->setPlainText(QStringLiteral("1,20 m"));
        // Takes out the catalogue's power question, not the one added by hand, so three of the
        // four are left for the save.
        screen->removeQuestion(kjson::str(screen->checklist().at(1), "id"));
        find<QPushButton>(QStringLiteral("portal-prep-save"))->click();
        // The click returns before the save is done. The second GET is the reload that follows the
        // save, so once it is there the POST has been recorded and can be read.
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        const kjson::Object body = kjson::parse(requests("POST").first().body)->as_object();
        QCOMPARE(kjson::str(body, "action"), QStringLiteral("save_visit_prep"));
        QCOMPARE(kjson::str(body, "company_type"), QStringLiteral("retail"));
        QCOMPARE(kjson::str(body, "token"), QStringLiteral("t1"));
        const QList<kjson::Object> items = kjson::objects(kjson::at(body, "visit_checklist"));
        QCOMPARE(items.size(), 3);
        QCOMPARE(kjson::str(items.at(0), "answer"), QStringLiteral("1,20 m"));
        // The first eight bytes show that id is the first key written and that its text starts
        // with v.
        QCOMPARE(kjson::serialize(kjson::Value(items.at(2))).left(8), QByteArray("{\"id\":\"v"));
        // Saved: the page's checklist shows again.
        QVERIFY(!screen->checklistChanged());
        // The server does not store what it is sent, so the reload brings back its one question
        // and not the three just saved.
        QCOMPARE(screen->checklist().size(), 1);
    }

    // Saving a visit reloads the page, which holds the old answer and the old business area. Edits
    // to the checklist that are not yet saved must win over both.
    void unsavedAnswersSurviveOtherActions()
    {
        PreRegistrationPortalScreen *screen = open("visit_prep");
        screen->setAnswer(QStringLiteral("vcq_1_0"), QStringLiteral("1 m"));
        screen->setCompanyType(QStringLiteral("industry"));
        QVERIFY(screen->checklistChanged());
        // The wait covers the reload as well as the POST, which is why the count of two GETs can
        // be checked directly.
        kAwait(screen->saveVisit(QStringLiteral("27")));
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(kjson::str(screen->checklist().first(), "answer"), QStringLiteral("1 m"));
        QCOMPARE(screen->companyType(), QStringLiteral("industry"));
        // A business area the page does not list shows nothing, and is sent as it is.
        screen->setCompanyType(QStringLiteral("bakery"));
        // An index of -1 is how a combo box says that nothing is selected.
        QCOMPARE(find<QComboBox>(QStringLiteral("portal-business"))->currentIndex(), -1);
        kAwait(screen->savePrep());
        QCOMPARE(
            kjson::str(kjson::parse(requests("POST").last().body)->as_object(), "company_type"),
            QStringLiteral("bakery"));
    }

    // A reader without operator rights still sees the answers and the business area, but locked.
    // The buttons that would change the checklist are not created at all, so they are looked for
    // by absence and not by their enabled state.
    void othersSeeTheChecklistReadOnly()
    {
        open("visit_prep", false);
        auto *answer = find<QPlainTextEdit>(QStringLiteral("portal-answer-vcq_1_0"));
        QVERIFY(answer && answer->isReadOnly());
        QVERIFY(!find(QStringLiteral("portal-prep-save")));
        QVERIFY(!find(QStringLiteral("portal-prep-reload")));
        QVERIFY(!find(QStringLiteral("portal-prep-remove")));
        QVERIFY(!find<QComboBox>(QStringLiteral("portal-business"))->isEnabled());
        QVERIFY(!find(QStringLiteral("portal-visit-save")));
    }

    void visitsShowTheirFactsAndSaveWithTheRecording()
    {
        PreRegistrationPortalScreen *screen = open("visits");
        QStringList whens;
        for (const QLabel *label :
             m_env->window->findChildren<QLabel *>(QStringLiteral("portal-visit-when")))
            whens << label->text();
        // Visit 27 has both dates, and the one with the time of day, from "when", is shown. Visit
        // 31 has no "when" and falls back to "scheduled_at".
        QCOMPARE(whens, (QStringList{QStringLiteral("2027-01-06 09:00"),
                                     QStringLiteral("2026-12-20 15:30")}));
        QStringList states;
        for (const KTintChip *chip :
             m_env->window->findChildren<KTintChip *>(QStringLiteral("portal-visit-state")))
            states << chip->label();
        // The page sends no state, so the screen works it out: visit 31 has neither mileage nor
        // audio, visit 27 has both.
        QCOMPARE(states, (QStringList{QStringLiteral("Scheduled"), QStringLiteral("Completed")}));
        QCOMPARE(find<QLabel>(QStringLiteral("portal-visit-attendee_names"))->text(),
                 QStringLiteral("A · B"));
        // Arrival typed, recording required, none chosen: asked for, nothing sent.
        auto *in = find<QLineEdit>(QStringLiteral("portal-visit-in-31"));
        in->setText(QStringLiteral("120"));
        kAwait(screen->saveVisit(QStringLiteral("31")));
        QCOMPARE(m_env->snack(),
                 QStringLiteral("A recording is required before saving arrival mileage."));
        QVERIFY(requests("POST").isEmpty());
        // Blanks alone do not count as an arrival mileage, so no recording is asked for and the
        // visit is saved. With no file to send, the request is not multipart.
        in->setText(QStringLiteral("  "));
        kAwait(screen->saveVisit(QStringLiteral("31")));
        QCOMPARE(requests("POST").size(), 1);
        QVERIFY(!requests("POST").first().header("content-type").startsWith("multipart"));
        // With a chosen recording: multipart, the mileage as typed, the file part.
        QTemporaryDir dir;
        const QString audio = makeFile(dir, QStringLiteral("visita.m4a"));
        screen->chooseAudio(QStringLiteral("31"), audio);
        // The fields are looked up anew because the save just before reloaded the page.
        find<QLineEdit>(QStringLiteral("portal-visit-out-31"))->setText(QStringLiteral(" 48300"));
        find<QLineEdit>(QStringLiteral("portal-visit-in-31"))->setText(QStringLiteral("48320 "));
        // This belongs to the other visit and is not part of the save below. It is there to see
        // whether the reload wipes it.
        find<QLineEdit>(QStringLiteral("portal-visit-out-27"))->setText(QStringLiteral("9"));
        kAwait(screen->saveVisit(QStringLiteral("31")));
        const QByteArray body = requests("POST").last().body;
        QCOMPARE(part(body, "action"), QStringLiteral("save_visit_public"));
        QCOMPARE(part(body, "visit_id"), QStringLiteral("31"));
        QCOMPARE(part(body, "km_out"), QStringLiteral(" 48300"));
        QCOMPARE(part(body, "km_in"), QStringLiteral("48320 "));
        QVERIFY(body.contains("name=\"recording\"; filename=\"visita.m4a\""));
        QVERIFY(kSettle());
        // The other visit's typed mileage and the chosen audio stay after the reload.
        QCOMPARE(find<QLineEdit>(QStringLiteral("portal-visit-out-27"))->text(),
                 QStringLiteral("9"));
        QCOMPARE(screen->chosenAudio(QStringLiteral("31")), audio);
    }

    // Covers the list of past meetings, then a new one saved twice: the first attempt fails on the
    // server, the second succeeds with the same input.
    void localMeetingsSaveAndList()
    {
        PreRegistrationPortalScreen *screen = open("local-meeting");
        QStringList titles;
        for (const QLabel *label :
             m_env->window->findChildren<QLabel *>(QStringLiteral("portal-meeting-title")))
            titles << label->text();
        // The page sends meeting 5 before meeting 6, and the screen shows the later one first.
        // Meeting 6 has an empty title, so a general label takes its place.
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("Local meeting"), QStringLiteral("Alinhamento")}));
        QVERIFY(find<OfficeAudioInput>(QStringLiteral("meeting-6")));
        QTemporaryDir dir;
        const QString audio = makeFile(dir, QStringLiteral("reuniao.m4a"));
        screen->localTitleInput()->setText(QStringLiteral("Visita técnica"));
        screen->localNotesInput()->setPlainText(QStringLiteral("Levar trena"));
        // The meeting being written has no id yet, so its audio is kept under the key "local",
        // where a visit uses its own id.
        screen->chooseAudio(QStringLiteral("local"), audio);
        // After a failed save the title and the audio must still be there, so that the user can
        // try again without typing or choosing anything twice.
        m_postStatus = 500;
        kAwait(screen->saveLocalMeeting());
        QCOMPARE(screen->localTitleInput()->text(), QStringLiteral("Visita técnica"));
        QCOMPARE(screen->chosenAudio(QStringLiteral("local")), audio);
        m_postStatus = 200;
        kAwait(screen->saveLocalMeeting());
        // The failed attempt was recorded too, so the successful one is the last POST and not the
        // first.
        const QByteArray body = requests("POST").last().body;
        QCOMPARE(part(body, "action"), QStringLiteral("save_local_meeting"));
        QCOMPARE(part(body, "local_meeting_title"), QStringLiteral("Visita técnica"));
        QCOMPARE(part(body, "local_meeting_notes"), QStringLiteral("Levar trena"));
        QVERIFY(body.contains("name=\"local_meeting_recording\"; filename=\"reuniao.m4a\""));
        // Only success empties the form. Otherwise the next save would send the same meeting and
        // file again.
        QCOMPARE(screen->localTitleInput()->text(), QString());
        QCOMPARE(screen->localNotesInput()->toPlainText(), QString());
        QCOMPARE(screen->chosenAudio(QStringLiteral("local")), QString());
    }

    void transcribeAsksTheLanguage()
    {
        PreRegistrationPortalScreen *screen = open("local-meeting");
        kjson::Object fields;
        fields["local_meeting_id"] = "6";
        // transcribe() waits for a choice in the list, so it is started without waiting for its
        // end. Awaiting it here would block the test before it could click anything.
        kDetach(screen->transcribe(QStringLiteral("transcribe_local_meeting"), fields),
                QStringLiteral("t"));
        QVERIFY(
            kWaitFor([this] { return find(QStringLiteral("portal-language-list")) != nullptr; }));
        auto *list = find<VelmarLangList>(QStringLiteral("portal-language-list"));
        QStringList codes;
        for (const VelmarLangItem *item : list->items())
            codes << item->language().code;
        // The order matters below, where the last item is clicked and "auto" is expected in the
        // request.
        QCOMPARE(codes,
                 (QStringList{QStringLiteral("pt"), QStringLiteral("ja"), QStringLiteral("en"),
                              QStringLiteral("es"), QStringLiteral("auto")}));
        // Dismissing sends nothing.
        m_env->overlays()->dismissAll();
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
        // Dismissing the list ended the first call, so a second one is needed to make a choice.
        kDetach(screen->transcribe(QStringLiteral("transcribe_local_meeting"), fields),
                QStringLiteral("t"));
        QVERIFY(
            kWaitFor([this] { return find(QStringLiteral("portal-language-list")) != nullptr; }));
        find<VelmarLangList>(QStringLiteral("portal-language-list"))->items().last()->click();
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        QVERIFY(kSettle());
        const KLocalHttpRequest post = requests("POST").first();
        // The request is multipart even though it carries no file, so its fields are read with
        // part() and not parsed as JSON.
        QVERIFY(post.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(part(post.body, "action"), QStringLiteral("transcribe_local_meeting"));
        QCOMPARE(part(post.body, "local_meeting_id"), QStringLiteral("6"));
        QCOMPARE(part(post.body, "transcribe_language"), QStringLiteral("auto"));
    }
};

// Provides main(). The .moc include after it is needed because a class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(TstPreRegistrationVisits)
#include "tst_pre_registration_visits.moc"
