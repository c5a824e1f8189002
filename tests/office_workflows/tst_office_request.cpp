/*
 * Runs the meeting and pre-registration request screens against a local HTTP server, from loading
 * the page description through the steps and the review to sending. init() installs GET and POST
 * handlers that look up the page, statuses and delay when a request arrives, so a test steers the
 * server by setting members first. open() pushes a screen and waits for its page, type() and
 * press() work the widgets by object name, and requests() shows what the server received. Answers
 * live in the screen's values(), not in the inputs, which is why they outlast a change of step.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/office_workflows/office_request_screen.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/panes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

const QString kMeetingPath = QStringLiteral("/api/mobile/brisel/v1/meeting_request_page.php");
const QString kPrePath = QStringLiteral("/api/mobile/brisel/v1/pre_registration_request_page.php");

// Two steps of fields and the review: every kind, a select whose default is no option.
const QByteArray kPage = R"({
  "title": "Agende uma reunião", "eyebrow": "BRISEL", "subtitle": "Conte-nos",
  "accent": "#1f6feb", "server_date": "2025-03-10",
  "copy": {"back": "Voltar", "next": "Continuar", "send": "Enviar", "required": "Obrigatório",
           "privacy": "Seus dados ficam conosco."},
  "success_title": "Recebido", "success_body": "Obrigado", "reference": "Protocolo",
  "again": "Outro pedido",
  "sections": [
    {"title": "Contato", "fields": [
      {"name": "name", "type": "text", "label": "Nome", "required": true},
      {"name": "email", "type": "email", "label": "E-mail"},
      {"name": "pref", "type": "choice", "label": "Contato", "value": "wa",
       "options": {"wa": "WhatsApp", "tel": "Telefone"}},
      {"name": "format", "type": "select", "label": "Formato", "value": "to_define",
       "options": {"online": "Online", "office": "Escritório"}},
      {"name": "news", "type": "checkbox", "label": "Novidades", "value": "0"},
      "not a field"
    ]},
    {"title": "Reunião", "fields": [
      {"name": "day", "type": "date", "label": "Dia"},
      {"name": "hour", "type": "time", "label": "Hora"},
      {"name": "needs_summary", "type": "textarea", "label": "Assunto"},
      {"name": "phone", "type": "phone", "label": "Telefone"}
    ]},
    {"title": "Revisão", "review": true}
  ]
})";

// The replacement brings its own JSON quotes, so a row can pass a string or a bare null.
QByteArray withAccent(const char *accent)
{
    QByteArray page = kPage;
    page.replace("\"#1f6feb\"", accent);
    return page;
}

} // namespace

class TstOfficeRequest : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // The handlers read this and the next three members on every request, so they must be set
    // before the action that sends it. The delay applies to POST only.
    QByteArray m_page;
    int m_getStatus = 200;
    int m_postStatus = 200;
    int m_postDelay = 0;

    // GET and POST share one path, so the method has to be filtered here.
    QList<KLocalHttpRequest> requests(const QByteArray &method,
                                      const QString &path = kMeetingPath) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            if (request.method == method)
                out << request;
        return out;
    }
    // Gives null if the window has no child of this name and type; the tests use that to check
    // that something is gone.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Opens the pre-registration screen for every kind but "meeting". It waits for a loaded page,
    // so tests of a failing load push the screen themselves.
    OfficeRequestScreen *open(const QString &kind = QStringLiteral("meeting"))
    {
        // The cast gives both branches of the conditional a common type; two pointers to different
        // subclasses would not compile.
        OfficeRequestScreen *screen =
            kind == u"meeting" ? static_cast<OfficeRequestScreen *>(new MeetingRequestScreen)
                               : new PreRegistrationRequestScreen;
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded =
            kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Serves inputs that are a line edit or a plain text edit; selects, choices and checkboxes are
    // set through the screen's setValue() instead.
    void type(const QString &name, const QString &text)
    {
        QWidget *input = find(QStringLiteral("office-input-") + name);
        QVERIFY2(input, qPrintable(name));
        if (auto *line = qobject_cast<QLineEdit *>(input))
            line->setText(text);
        else
            qobject_cast<QPlainTextEdit *>(input)->setPlainText(text);
    }
    // Refuses to click a missing or disabled button, then lets the screen settle so the caller
    // sees the outcome. A failed check returns from this helper only, and the calling test goes on
    // with its next line.
    void press(const QString &name)
    {
        auto *button = find<QPushButton>(name);
        QVERIFY2(button && button->isEnabled(), qPrintable(name));
        button->click();
        QVERIFY(kSettle());
    }
    // Empty covers three cases: the field is not on the current step, it has no message label, or
    // the label is hidden. An empty result alone does not prove that the field was checked.
    QString fieldMessage(const QString &name) const
    {
        QWidget *box = find(QStringLiteral("office-field-") + name);
        auto *label =
            box ? box->findChild<QLabel *>(QStringLiteral("office-field-message")) : nullptr;
        return label && !label->isHidden() ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_page = kPage;
        m_getStatus = 200;
        m_postStatus = 200;
        m_postDelay = 0;
        for (const QString &path : {kMeetingPath, kPrePath}) {
            // Captures `this` rather than the current values, so changing a member after init()
            // still changes the reply.
            m_env->server->on("GET", path, [this](const KLocalHttpRequest &) {
                return KScript::json(m_getStatus, m_getStatus == 200 ? m_page : "{}");
            });
            m_env->server->on("POST", path, [this](const KLocalHttpRequest &) {
                const QByteArray body =
                    m_postStatus == 200 ? "{\"id\":\"PR-0042\"}" : "{\"message\":\"\"}";
                return KScript::json(m_postStatus, body).withDelay(m_postDelay);
            });
        }
    }
    void cleanup() { m_env.reset(); }

    void routesLoadTheirPageWithNoQueryOfTheirOwn()
    {
        // Holds the page back for 300 ms, so the app bar can be read before the load ends. It
        // shows a stand-by title first and the page's own title afterwards.
        m_env->server->on("GET", kMeetingPath, KScript::json(200, kPage).withDelay(300));
        // Goes through the navigation by route name instead of constructing the screen, so the
        // route's registration is tested too.
        kDetach(KNav::instance().open(QStringLiteral("meeting_request")), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->top() != nullptr; }));
        QCOMPARE(m_env->top()->objectName(), QStringLiteral("MeetingRequestScreen"));
        auto *bar = find(QStringLiteral("office-request-app-bar"));
        QVERIFY(bar);
        QVERIFY(bar->findChildren<QLabel *>().size() >= 1);
        QStringList titles;
        for (const QLabel *label : bar->findChildren<QLabel *>())
            titles << label->text();
        QVERIFY2(titles.contains(QStringLiteral("BRISEL")), qPrintable(titles.join(u'|')));
        QVERIFY(kWaitFor([this] { return !requests("GET").isEmpty(); }));
        QVERIFY(kSettle());
        const KLocalHttpRequest get = requests("GET").first();
        // The screen adds no parameters itself; the language and the tenant checked next are still
        // on the request.
        QCOMPARE(KScreenTestEnv::ownQuery(get), QString());
        QCOMPARE(get.queryValue("ui_lang"), QStringLiteral("en"));
        QCOMPARE(get.queryValue("tenant"), QStringLiteral("acme"));
        // The labels are read a second time because the title changes once the page has arrived.
        titles.clear();
        for (const QLabel *label : bar->findChildren<QLabel *>())
            titles << label->text();
        QVERIFY(titles.contains(QStringLiteral("Agende uma reunião")));

        kDetach(KNav::instance().open(QStringLiteral("pre_registration_request")),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return !requests("GET", kPrePath).isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->top()->objectName(), QStringLiteral("PreRegistrationRequestScreen"));
        // A kind that is not known falls to the pre-registration endpoint, as in open() above.
        QVERIFY(OfficeRequestScreen::endpointOf(QStringLiteral("other"))
                    .endsWith(QStringLiteral("/pre_registration_request_page.php")));
    }

    void failedLoadShowsThePaneWhoseRetryLoadsAgain()
    {
        m_getStatus = 500;
        // Pushed by hand because open() waits for a page, which a 500 reply never delivers.
        auto *screen = new MeetingRequestScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());
        // The server has to be well again before Retry is clicked, since the handler picks its
        // status when the request comes in.
        m_getStatus = 200;
        auto *retry = find<QAbstractButton>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        // One failed load and one retry: the screen has sent no request beyond the click.
        QCOMPARE(requests("GET").size(), 2);
        QVERIFY(!screen->showsFailure());
    }

    void accentReadsSixDigitsWithOrWithoutHash()
    {
        // The hash is optional and letter case does not matter, so "1F6FEB" equals "#1f6feb". Too
        // few digits, as in "#12", or null give the default colour 075bd8.
        const struct {
            const char *accent;
            QColor expected;
        } rows[] = {{"\"#1f6feb\"", QColor(0x1f, 0x6f, 0xeb)},
                    {"\"1F6FEB\"", QColor(0x1f, 0x6f, 0xeb)},
                    {"\"#12\"", QColor(0x07, 0x5b, 0xd8)},
                    {"null", QColor(0x07, 0x5b, 0xd8)}};
        // The accent comes with the page, so every row opens a fresh screen and pops it again
        // before the next.
        for (const auto &row : rows) {
            m_page = withAccent(row.accent);
            OfficeRequestScreen *screen = open();
            QCOMPARE(screen->accent(), row.expected);
            m_env->navigator->pop();
            QVERIFY(kSettle());
        }
    }

    void layoutSharesRowsFrom620()
    {
        // The grid is tested without a window: placesAt() returns the rectangles for a given
        // width, so the breakpoint can be checked to the pixel.
        OfficeFieldGrid grid;
        auto *a = new QLineEdit;
        auto *b = new QLineEdit;
        auto *area = new QPlainTextEdit;
        auto *c = new QLineEdit;
        grid.addBox(a, false);
        grid.addBox(b, false);
        // The second argument asks for a full row of its own; the boxes added with false may share
        // one.
        grid.addBox(area, true);
        grid.addBox(c, false);
        // One pixel below the breakpoint, every box takes the full 619 and they stack.
        QList<QRect> places = grid.placesAt(619);
        for (const QRect &place : places) {
            QCOMPARE(place.x(), 0);
            QCOMPARE(place.width(), 619);
        }
        QVERIFY(places[1].top() > places[0].bottom());
        places = grid.placesAt(620);
        // Two columns with a gap of 16: (620 - 16) / 2 = 302, and the second column starts at 302
        // + 16 = 318.
        QCOMPARE(places[0].width(), 302);
        QCOMPARE(places[1].x(), 318);
        QCOMPARE(places[1].top(), places[0].top());
        QCOMPARE(places[2].x(), 0);
        QCOMPARE(places[2].width(), 620);
        // QRect::bottom() is top + height - 1, so the 1 is added to reach the first free pixel
        // before the row gap.
        QCOMPARE(places[2].top(), places[0].bottom() + 1 + OfficeFieldGrid::kRowGap);
        // The area fills its row, so the box after it starts a new one at the left edge instead of
        // joining the first two.
        QCOMPARE(places[3].x(), 0);
    }

    void contentIsNeverWiderThanMaxWidth()
    {
        OfficeRequestScreen *screen = open();
        QCOMPARE(screen->maxWidth(), 980);
        // Far wider than the cap of 980, so an uncapped column would be noticed.
        m_env->window->resize(1800, 900);
        m_env->navigator->resize(1800, 900);
        QVERIFY(kSettle());
        QTest::qWait(0);
        QWidget *column = find(QStringLiteral("office-request-column"));
        QVERIFY(column);
        // Waits for a lower bound too, otherwise a column that has not been laid out yet would
        // pass the check against 980.
        QVERIFY(kWaitFor([column] { return column->width() > 600; }));
        QVERIFY(column->width() <= 980);
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // Only 640 is usable; a text and a negative number both fall back to 980.
        for (const char *width :
             {"\"max_width\": 640,", "\"max_width\": \"wide\",", "\"max_width\": -4,"}) {
            m_page = kPage;
            // Slips the new key in just before "accent", which occurs once in the page.
            m_page.replace("\"accent\"", QByteArray(width) + " \"accent\"");
            screen = open();
            QCOMPARE(screen->maxWidth(), m_page.contains("640") ? 640 : 980);
            m_env->navigator->pop();
            QVERIFY(kSettle());
        }
    }

    // Walks through the steps in order, since Next checks only the fields of the step on screen:
    // needs_summary on step 2 does not hold up step 1.
    void onlyTheCurrentStepValidates()
    {
        OfficeRequestScreen *screen = open();
        // Step 1: the required name is blank; the optional e-mail is empty and passes.
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 0);
        // The wording comes from the page's own copy, and the same text is used for a malformed
        // e-mail and a short summary.
        QCOMPARE(fieldMessage(QStringLiteral("name")), QStringLiteral("Obrigatório"));
        QCOMPARE(fieldMessage(QStringLiteral("email")), QString());
        type(QStringLiteral("name"), QStringLiteral("Ana"));
        const struct {
            const char *email;
            // Refused are a domain without a dot, a space and a second @; an empty text passes
            // because the field is not required.
            bool passes;
        } emails[] = {{"a@b", false},
                      {"a b@c.d", false},
                      {"a@@b.c", false},
                      {"ana@acme.co", true},
                      {"", true}};
        // Parsed on its own so that validateField() can be called directly with many texts; an
        // empty return means that the text is accepted.
        const OfficeRequestField emailField = OfficeRequestField::fromJson(
            kjson::parse(R"({"name":"email","type":"email"})")->as_object());
        for (const auto &row : emails)
            QVERIFY2(screen->validateField(emailField, QString::fromUtf8(row.email)).isEmpty() ==
                         row.passes,
                     row.email);
        // The same refusal once more through the screen, where it has to block the step and show
        // under the field.
        type(QStringLiteral("email"), QStringLiteral("a@b"));
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 0);
        QCOMPARE(fieldMessage(QStringLiteral("email")), QStringLiteral("Obrigatório"));
        type(QStringLiteral("email"), QStringLiteral("ana@acme.co"));
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 1);
        // Step 2: needs_summary refuses blanks and 9 characters though it is not required.
        for (const char *text : {"", "   ", "123456789"}) {
            type(QStringLiteral("needs_summary"), QString::fromUtf8(text));
            press(QStringLiteral("office-request-next"));
            QCOMPARE(screen->step(), 1);
            QCOMPARE(fieldMessage(QStringLiteral("needs_summary")), QStringLiteral("Obrigatório"));
        }
        // Ten characters are the shortest accepted summary: the nine above are refused, and this
        // moves on to the review.
        type(QStringLiteral("needs_summary"), QStringLiteral("1234567890"));
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 2);
        // The answers survive the steps: back shows the typed name again.
        press(QStringLiteral("office-request-back"));
        // Two steps back from the review, so the name input on show must have been filled from the
        // stored answers.
        press(QStringLiteral("office-request-back"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("office-input-name"))->text(),
                 QStringLiteral("Ana"));
    }

    void datesAndTimesStartWhereTheyShould()
    {
        // With no answer yet, the picker starts on the day after the server's date, 11 March for
        // 10 March, although the 10th itself may be chosen. The last day is 3660 days after the
        // first.
        const auto range =
            OfficeRequestScreen::dateRangeOf(QString(), QStringLiteral("2025-03-10"));
        QCOMPARE(range.start, QDate(2025, 3, 11));
        QCOMPARE(range.first, QDate(2025, 3, 10));
        QCOMPARE(range.last, QDate(2025, 3, 10).addDays(3660));
        // An earlier answer is raised to the first allowed day: 1 March becomes 10 March. A later
        // one, such as 2 May, is kept.
        QCOMPARE(OfficeRequestScreen::dateRangeOf(QStringLiteral("2025-03-01"),
                                                  QStringLiteral("2025-03-10"))
                     .start,
                 QDate(2025, 3, 10));
        QCOMPARE(OfficeRequestScreen::dateRangeOf(QStringLiteral("2025-05-02"),
                                                  QStringLiteral("2025-03-10"))
                     .start,
                 QDate(2025, 5, 2));
        // If the server's date cannot be read, the range starts from the device's current date.
        QCOMPARE(OfficeRequestScreen::dateRangeOf(QString(), QStringLiteral("soon")).first,
                 QDate::currentDate());
        // Hour and minute are read separately, each with its own fallback: hour 10, minute 0. So
        // "x:30" gives 10:30, "14:5x" gives 14:00 and an empty answer gives 10:00.
        const struct {
            const char *answer;
            QTime start;
        } times[] = {{"9", QTime(9, 0)},
                     {"14:5x", QTime(14, 0)},
                     {"", QTime(10, 0)},
                     {"x:30", QTime(10, 30)},
                     {"07:05", QTime(7, 5)}};
        for (const auto &row : times)
            QCOMPARE(OfficeRequestScreen::timeStartOf(QString::fromUtf8(row.answer)), row.start);

        // Picking through the screen stores the formatted answers.
        OfficeRequestScreen *screen = open();
        // Sets the answer without going through the input; that is enough for Next to accept the
        // required name.
        screen->setValue(QStringLiteral("name"), QStringLiteral("Ana"));
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 1);
        // Runs detached because pickFor() ends only after the picker is answered; awaiting it here
        // would keep the test from working the picker.
        kDetach(screen->pickFor(QStringLiteral("day"), QStringLiteral("date")),
                QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("office-date-picker")) != nullptr; }));
        auto *picker = find<KDatePicker>(QStringLiteral("office-date-picker"));
        // The page's server_date is 2025-03-10 and the day is unanswered, so the rules checked
        // above give 11 March here.
        QCOMPARE(picker->current().date, QDate(2025, 3, 11));
        QCOMPARE(picker->options().minimum, QDate(2025, 3, 10));
        QCOMPARE(picker->options().maximum, QDate(2025, 3, 10).addDays(3660));
        auto *calendar = picker->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2025, 4, 2));
        QCOMPARE(picker->current().date, QDate(2025, 4, 2));
        picker->accept();
        QVERIFY(kSettle());
        QCOMPARE(find<QLineEdit>(QStringLiteral("office-input-day"))->text(),
                 QStringLiteral("2025-04-02"));
        // A loose answer such as "9" still opens the picker at 09:00; what it stores afterwards is
        // always padded, as "07:05" shows.
        screen->setValue(QStringLiteral("hour"), QStringLiteral("9"));
        kDetach(screen->pickFor(QStringLiteral("hour"), QStringLiteral("time")),
                QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("time-picker-edit")) != nullptr; }));
        auto *edit = find<QTimeEdit>(QStringLiteral("time-picker-edit"));
        QCOMPARE(edit->time(), QTime(9, 0));
        edit->setTime(QTime(7, 5));
        find<QPushButton>(QStringLiteral("time-picker-ok"))->click();
        QVERIFY(kSettle());
        QCOMPARE(kjson::str(screen->values(), "hour"), QStringLiteral("07:05"));
        QCOMPARE(kjson::str(screen->values(), "day"), QStringLiteral("2025-04-02"));
    }

    void reviewListsChoicesByCaptionAndLeavesOutEmptiesAndCheckboxes()
    {
        // Asked while the screen is still on the first step: the rows cover the whole page in its
        // order, not only the steps already visited.
        OfficeRequestScreen *screen = open();
        screen->setValue(QStringLiteral("name"), QStringLiteral("Ana"));
        // Ticked on purpose, to show that a checkbox is left out for its type and not because it
        // is off.
        screen->setValue(QStringLiteral("news"), QStringLiteral("1"));
        screen->setValue(QStringLiteral("needs_summary"), QStringLiteral("Forno novo da padaria"));
        const QList<std::pair<QString, QString>> rows = screen->reviewRows();
        QList<std::pair<QString, QString>> expected{
            {QStringLiteral("Nome"), QStringLiteral("Ana")},
            {QStringLiteral("Contato"), QStringLiteral("WhatsApp")},
            {QStringLiteral("Formato"), QStringLiteral("to_define")},
            {QStringLiteral("Assunto"), QStringLiteral("Forno novo da padaria")}};
        QCOMPARE(rows, expected);
    }

    void sendPostsEveryAnswerAndShowsTheReference()
    {
        OfficeRequestScreen *screen = open();
        // The select shows no choice for a default that is no option.
        QCOMPARE(find<QComboBox>(QStringLiteral("office-select"))->currentIndex(), -1);
        type(QStringLiteral("name"), QStringLiteral("Ana"));
        press(QStringLiteral("office-request-next"));
        type(QStringLiteral("needs_summary"), QStringLiteral("Forno novo da padaria"));
        screen->setValue(QStringLiteral("hour"), QStringLiteral("07:05"));
        press(QStringLiteral("office-request-next"));
        QCOMPARE(screen->step(), 2);
        QVERIFY(find(QStringLiteral("office-request-privacy")));
        // Slows the reply so that the sending state lasts long enough to be looked at. The page is
        // loaded by now, and the delay does not touch GET.
        m_postDelay = 300;
        // Clicked directly, because press() would let the screen settle before the checks on the
        // spinner and the disabled buttons.
        find<QPushButton>(QStringLiteral("office-request-next"))->click();
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        QVERIFY(screen->sending());
        QVERIFY(find(QStringLiteral("office-request-spinner")));
        QVERIFY(!find<QPushButton>(QStringLiteral("office-request-next"))->isEnabled());
        QVERIFY(!find<QPushButton>(QStringLiteral("office-request-back"))->isEnabled());
        QVERIFY(kWaitFor([screen] { return screen->result().has_value(); }));
        // Both buttons were disabled during the send, and exactly one request went out.
        QCOMPARE(requests("POST").size(), 1);
        const kjson::Object body = kjson::parse(requests("POST").first().body)->as_object();
        // Every field is sent in page order, even if unanswered: empty ones as "", the checkbox as
        // "0", and the select with a default that is no option. The entry that is not an object
        // adds nothing.
        QCOMPARE(kjson::serialize(kjson::Value(body)),
                 QByteArray(R"({"name":"Ana","email":"","pref":"wa","format":"to_define",)"
                            R"("news":"0","day":"","hour":"07:05",)"
                            R"("needs_summary":"Forno novo da padaria","phone":""})"));
        auto *reference = find<QLabel>(QStringLiteral("office-request-reference"));
        QVERIFY(reference);
        // The caption comes from the page's "reference" text and the number from the id in the
        // POST reply.
        QCOMPARE(reference->text(), QStringLiteral("Protocolo: PR-0042"));
        QVERIFY(reference->textInteractionFlags() & Qt::TextSelectableByMouse);

        // "again" empties every input, returns to step 1 and loads the page again.
        press(QStringLiteral("office-request-again"));
        // The first GET came from open(), so a second one proves that the page was loaded again.
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(screen->step(), 0);
        QVERIFY(!screen->result());
        QCOMPARE(find<QLineEdit>(QStringLiteral("office-input-name"))->text(), QString());
        // Answers return to the page's defaults, not to nothing: "pref" is "wa" again, while the
        // summary, which has no default, is empty.
        QCOMPARE(kjson::str(screen->values(), "pref"), QStringLiteral("wa"));
        QCOMPARE(kjson::str(screen->values(), "needs_summary"), QString());
    }

    void failedSendShowsTheErrorAndBackClearsIt()
    {
        OfficeRequestScreen *screen = open();
        type(QStringLiteral("name"), QStringLiteral("Ana"));
        press(QStringLiteral("office-request-next"));
        type(QStringLiteral("needs_summary"), QStringLiteral("Forno novo da padaria"));
        press(QStringLiteral("office-request-next"));
        // Set only now, on the review step; the next press sends the request and meets this
        // status.
        m_postStatus = 422;
        press(QStringLiteral("office-request-next"));
        QVERIFY(kWaitFor([screen] { return !screen->error().isEmpty(); }));
        QVERIFY(!screen->result());
        auto *error = find<QLabel>(QStringLiteral("office-request-error"));
        QVERIFY(error);
        QCOMPARE(error->text(), S::t(QStringLiteral("common_error")));
        // A failed send must not cost the user the answers already given.
        QCOMPARE(kjson::str(screen->values(), "name"), QStringLiteral("Ana"));
        // Leaving the review drops the error along with its label, so an old failure does not
        // greet the user on return.
        press(QStringLiteral("office-request-back"));
        QCOMPARE(screen->error(), QString());
        QVERIFY(!find(QStringLiteral("office-request-error")));
    }

    void closingWhileSendingShowsNothingAfterwards()
    {
        OfficeRequestScreen *screen = open();
        type(QStringLiteral("name"), QStringLiteral("Ana"));
        press(QStringLiteral("office-request-next"));
        type(QStringLiteral("needs_summary"), QStringLiteral("Forno novo da padaria"));
        press(QStringLiteral("office-request-next"));
        // Long enough for the screen to be popped while its request is still waiting for the
        // reply.
        m_postDelay = 2000;
        find<QPushButton>(QStringLiteral("office-request-next"))->click();
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        // A QPointer turns null when its object is destroyed, so the wait below is for the real
        // deletion and not just for the page leaving the navigator.
        QPointer<OfficeRequestScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&guard] { return guard.isNull(); }));
        // The limit is above the 2000 ms delay, which leaves room for the late reply to arrive
        // before the checks.
        QVERIFY(kSettle(5000));
        QCOMPARE(m_env->snack(), QString());
        // Only the bottom page remains: the late reply neither opened a page nor showed a snack.
        QCOMPARE(m_env->navigator->depth(), 1);
    }
};

QTEST_MAIN(TstOfficeRequest)
#include "tst_office_request.moc"
