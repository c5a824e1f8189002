/*
 * Takes the registrations list, its detail screen and the two decision sheets through a local
 * server and checks the rows, the alerts, the posted bodies and what follows a decision. Most
 * tests start from one fixture, changed per test where needed, and go from list to detail to sheet
 * through the helpers. A successful decision closes the detail, reloads the list and reads the
 * modules once; a refused one leaves the detail open. Where a state between request and answer
 * matters, the test holds the exchange and answers it by hand.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/modules.h"
#include "screens/management/registrations_screen.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace area::management;

namespace {

// The list is read with GET and decisions go out with POST on this same path, which is why posts()
// and gets() separate the log by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/registrations_page.php");
// Requested after a successful decision, so tests that reach one register an answer for it.
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");
const QByteArray kJson = "application/json";

/// The fixture's page with `change` applied.
QByteArray pageJson(const std::function<void(kjson::Object &)> &change = {})
{
    auto page = kFixtureJson("management/registrations.json");
    // Calling an empty std::function throws, so the default argument must be caught here.
    if (change)
        change(page.as_object());
    return kjson::serialize(page);
}

// Keeps requests unanswered until the test calls answer(), which leaves the screen in its waiting
// state for as long as the checks need. The index follows the order of arrival, and must belong to
// an exchange that has arrived: wait for the size first.
struct Held {
    QList<std::shared_ptr<KLocalHttpExchange>> exchanges;
    void answer(int index, const QByteArray &body, int status = 200) const
    {
        exchanges.at(index)->respond(status, {{"Content-Type", kJson}}, body);
    }
};

} // namespace

/// The registrations against a loopback server: the rows, the detail with its alerts and
/// buttons, the approve sheet's choices, the reject sheet, and what the decisions post and do.
class TstRegistrationsScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The list sits at index 1, above the navigator's first page, and stays there while a detail
    // covers it. That lets tests look at it from under the detail.
    RegistrationsScreen *list() const
    {
        return qobject_cast<RegistrationsScreen *>(KScreen::within(m_env->navigator->pageAt(1)));
    }
    // Null whenever some other screen is on top, so tests wait for null to learn that the detail
    // has closed.
    RegistrationDetailScreen *detail() const
    {
        return qobject_cast<RegistrationDetailScreen *>(m_env->top());
    }
    RegistrationsScreen *openList(const QByteArray &json)
    {
        m_env->server->on("GET", kPath, KScript::json(200, json));
        // The opening runs detached and is not awaited; the wait below ends when the list has its
        // page of data, not merely when the screen exists.
        kDetach(KNav::instance().open(QStringLiteral("registrations")), QStringLiteral("test"));
        kWaitFor([&] { return list() && list()->page().has_value(); });
        kDrainEvents();
        return list();
    }
    // `index` is the position in the fixture's items, not a registration id. Goes through
    // openList(), so one GET is already in the log when it returns.
    RegistrationDetailScreen *openDetail(const QByteArray &json, int index)
    {
        if (!openList(json))
            return nullptr;
        list()->openRegistration(index);
        kWaitFor([&] { return detail() != nullptr; });
        kDrainEvents();
        return detail();
    }
    template <class W>
    W *child(const char *name) const
    {
        // Searches the whole window, so it reaches the sheets as well as the pages.
        return m_env->window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *name) const
    {
        auto *button = child<QAbstractButton>(name);
        // Prints the object name on failure, as several buttons pass through this one helper.
        QVERIFY2(button, name);
        button->click();
    }
    // Null until the sheet is shown, which is what the waits after click() poll for.
    [[nodiscard]] RegistrationApproveSheet *shownApproveSheet() const
    {
        return m_env->window->findChild<RegistrationApproveSheet *>();
    }
    [[nodiscard]] V19DecisionSheet *rejectSheet() const
    {
        return m_env->window->findChild<V19DecisionSheet *>();
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out.append(request);
        }
        return out;
    }
    [[nodiscard]] int gets() const
    {
        // Counts each request that is not a POST. The first load makes it 1, and a reload after a
        // decision makes it 2.
        return int(m_env->server->requestsTo(kPath).size() - posts().size());
    }
    // Compares the stack's current page with the loading widget, so it tells which view is up and
    // not whether a request is running.
    static bool loading(const V19Data *screen)
    {
        return screen->frame().body->currentWidget() == screen->frame().loading;
    }
    static QStringList texts(const QWidget *widget)
    {
        QStringList out;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            out << label->text();
        return out;
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no request, handler or message carries over.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void moduleAndRoute()
    {
        m_env->recordScreens();
        std::unique_ptr<QWidget> screen(KModules::screenFor(QStringLiteral("registrations")));
        QVERIFY(screen);
        QCOMPARE(m_env->made.last().className, QStringLiteral("RegistrationsScreen"));
        kDetach(KNav::instance().open(QStringLiteral("registrations")), QStringLiteral("test"));
        // Two screens are expected: one built by the module above and one by the route.
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("RegistrationsScreen"));
    }

    void rows()
    {
        RegistrationsScreen *screen = openList(pageJson());
        QVERIFY(screen);
        // The list's request carries no parameters of its own.
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kPath)), QString());
        auto *rows = child<KRecordList>("registrations-list");
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 3);
        const KRecordRowData first = *rows->rowData(0);
        // Rows 0, 1 and 2 are used as fixed cases throughout the tests: 0 is plain with documents,
        // 1 has a possible duplicate, 2 has a photo but no documents.
        QCOMPARE(first.subtitle, QStringLiteral("マリアナ・コスタ · Mariana Costa"));
        QCOMPARE(first.trailing, QStringLiteral("2025-03-01"));
        QCOMPARE(*first.stripe, QColor(0xD9, 0x77, 0x06));
        QCOMPARE(first.chips.size(), 2); // kind, documents
        QCOMPARE(*first.chips[0].color, QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(first.chips[1].label, QStringLiteral("Documentos 2"));
        QCOMPARE(*first.chips[1].color, QColor(0x47, 0x55, 0x69));
        const KRecordRowData second = *rows->rowData(1);
        // The duplicate notice goes between the kind and the documents, so the documents chip
        // moves from index 1 to index 2 here.
        QCOMPARE(second.chips.size(), 3);
        QCOMPARE(second.chips[1].label, QStringLiteral("Já no cadastro: Hiroshi Tanaka (2022)"));
        QCOMPARE(*second.chips[1].color, QColor(0xDC, 0x26, 0x26));
        QCOMPARE(second.trailing, QStringLiteral("2025-03-02"));
        // No documents but a photo: no chip in the row.
        QCOMPARE(rows->rowData(2)->chips.size(), 1);
        QVERIFY(rows->rowData(2)->subtitle.isEmpty());
        QStringList stats = texts(child<QWidget>("registrations-stats"));
        for (const char *icon :
             {"how_to_reg", "warning", "attach_file", "badge", "info", "check", "close"})
            QVERIFY2(KIcons::has(QString::fromLatin1(icon)), icon);
        QVERIFY(child<KOpenWebButton>("registrations-web")->isOffered());
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
        (void)stats;
    }

    void empty()
    {
        openList(R"({"labels":{"empty":"Nenhum cadastro","empty_note":""},"items":[]})");
        auto *empty = child<KEmpty>("registrations-empty");
        QVERIFY(empty);
        // The label's text ends in a line break after the title, so the comparison includes it. A
        // failure prints the texts found, joined by a bar.
        QVERIFY2(texts(empty).contains(QStringLiteral("Nenhum cadastro\n")),
                 qPrintable(texts(empty).join(u'|')));
    }

    void decisionButtonsOnlyForTheFlag_data()
    {
        QTest::addColumn<QByteArray>("canEdit");
        QTest::addColumn<bool>("shown");
        // The flag must be the JSON value true. The text "true" and the number 1 both leave the
        // buttons out, so a loosely typed answer does not offer a decision.
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("text") << QByteArray("\"true\"") << false;
        QTest::newRow("one") << QByteArray("1") << false;
    }
    void decisionButtonsOnlyForTheFlag()
    {
        QFETCH(QByteArray, canEdit);
        QFETCH(bool, shown);
        // The cell is parsed as JSON and put in with its own type, which is what tells true from
        // "true".
        const QByteArray json = pageJson(
            [&](kjson::Object &page) { page["can_edit"] = kjson::parse(canEdit).value(); });
        QVERIFY(openDetail(json, 0));
        QCOMPARE(child<QPushButton>("registration-approve") != nullptr, shown);
        QCOMPARE(child<QPushButton>("registration-reject") != nullptr, shown);
    }

    void detailFields()
    {
        QVERIFY(openDetail(pageJson(), 0));
        auto *date = child<V19Field>("registration-date");
        QVERIFY(date);
        QCOMPARE(date->value(), QStringLiteral("2025-03-01 09:12"));
        QCOMPARE(date->label(), QStringLiteral("Data do cadastro"));
        // Blank values show nothing; a dash shows.
        QStringList values;
        // Collects the fields in the order they were created, so this checks both which are left
        // out and how the rest are arranged.
        for (const V19Field *field : detail()->findChildren<V19Field *>())
            values << field->value();
        QCOMPARE(values, (QStringList{"2025-03-01 09:12", "mariana.costa@example.com", "-"}));
        QVERIFY(!child<QWidget>("registration-dup"));
        QVERIFY(child<KAlert>("registration-docs"));
    }

    void documentsAlertForAPhoto()
    {
        // This registration has no documents chip in the list, yet its detail shows the alert with
        // a count of 0, since the photo alone is reason enough.
        QVERIFY(openDetail(pageJson(), 2));
        auto *docs = child<KAlert>("registration-docs");
        QVERIFY(docs);
        const QString text = docs->findChild<QLabel *>()->text();
        QVERIFY2(text.endsWith(QStringLiteral("0 — ") + S::t(QStringLiteral("v19_docs_on_web"))),
                 qPrintable(text));
        QCOMPARE(text,
                 QStringLiteral("Documentos: 0 — ") + S::t(QStringLiteral("v19_docs_on_web")));
    }

    void dupAlert()
    {
        QVERIFY(openDetail(pageJson(), 1));
        auto *dup = child<KAlert>("registration-dup");
        QVERIFY(dup);
        QCOMPARE(dup->findChild<QLabel *>()->text(),
                 QStringLiteral("Já no cadastro: Hiroshi Tanaka (2022)"));
        // The text includes a name from the server. With plain text, markup in it would be shown
        // as typed instead of being rendered, as QLabel's automatic format may do.
        QCOMPARE(dup->findChild<QLabel *>()->textFormat(), Qt::PlainText);
        // A documents count as text, no photo flag: the alert shows for the count.
        QVERIFY(child<KAlert>("registration-docs"));
    }

    void approveSheet_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<QByteArray>("body");
        // This kind matches none of the choices, so the box starts at -1, and the body still posts
        // "temporary". The id "R-17" goes back as text, while the row below sends 17 as a number:
        // the id keeps the type it came with.
        QTest::newRow("empty kind, not offered")
            << 1 << -1
            << QByteArray(R"({"action":"approve","reg_id":"R-17","registration_kind":"temporary",)"
                          R"("department_id":2,"review_note":""})");
        QTest::newRow("a kind offered")
            << 0 << 0
            << QByteArray(R"({"action":"approve","reg_id":17,"registration_kind":"employee",)"
                          R"("department_id":2,"review_note":""})");
    }
    void approveSheet()
    {
        QFETCH(int, index);
        QFETCH(int, kindIndex);
        QFETCH(QByteArray, body);
        QVERIFY(openDetail(pageJson(), index));
        // Both answers are registered before the click, because a successful post is followed by
        // the modules request without a pause to add one.
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Aprovado"})"));
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        click("registration-approve");
        QVERIFY(kWaitFor([&] { return shownApproveSheet() != nullptr; }));
        RegistrationApproveSheet *sheet = shownApproveSheet();
        // The detail's button is off while its sheet is open, so a second sheet cannot be started
        // from it.
        QVERIFY(!child<QPushButton>("registration-approve")->isEnabled());
        QCOMPARE(sheet->kindBox()->currentIndex(), kindIndex);
        // No department is preselected, so approving stays off until the user picks one.
        QCOMPARE(sheet->departmentBox()->currentIndex(), -1);
        QCOMPARE(sheet->departmentBox()->placeholderText(), S::t(QStringLiteral("v19_select")));
        QCOMPARE(sheet->noteField()->maxLength(), 255);
        QVERIFY(!sheet->approveButton()->isEnabled());
        // The department without a number cannot be chosen.
        sheet->departmentBox()->setCurrentIndex(2);
        QVERIFY(!sheet->approveButton()->isEnabled());
        // The entry at index 1 carries department_id 2, the number expected in the body; the two
        // are not the same thing.
        sheet->departmentBox()->setCurrentIndex(1);
        QVERIFY(sheet->approveButton()->isEnabled());
        // The counter takes the three blanks as typed, giving 3/255, while the posted note is
        // trimmed to nothing.
        sheet->noteField()->setText(QStringLiteral("   "));
        QCOMPARE(sheet->noteCounter()->text(), QStringLiteral("3/255"));
        sheet->approveButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Compares raw bytes, so the order of the members counts as well as their values.
        QCOMPARE(kBodyOf(posts().at(0)), body);
        QVERIFY(kWaitFor([&] { return detail() == nullptr; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Aprovado"));
    }

    void approveDismissed()
    {
        QVERIFY(openDetail(pageJson(), 0));
        click("registration-approve");
        QVERIFY(kWaitFor([&] { return shownApproveSheet() != nullptr; }));
        // With a department chosen the sheet is ready to approve, so the missing post below is due
        // to the dismissal and not to an incomplete form.
        shownApproveSheet()->departmentBox()->setCurrentIndex(0);
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QVERIFY(detail());
        // Dismissing must undo the disabling done when the sheet opened, or the user could not try
        // again.
        QVERIFY(child<QPushButton>("registration-approve")->isEnabled());
    }

    void rejectWithoutANoteField()
    {
        // The sheet's reason field depends on this label of the page; with this value the field is
        // not built, and confirming needs no text.
        const QByteArray json =
            pageJson([](kjson::Object &page) { page["labels"].as_object()["note"] = ""; });
        QVERIFY(openDetail(json, 0));
        Held held;
        // Holds the post so the time between sending and answer can be examined.
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.exchanges.append(std::move(e));
        });
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        click("registration-reject");
        QVERIFY(kWaitFor([&] { return rejectSheet() != nullptr; }));
        QVERIFY(!rejectSheet()->reasonField());
        QVERIFY(rejectSheet()->confirmButton()->isEnabled());
        QCOMPARE(child<QLabel>("v19-decision-title")->text(),
                 QStringLiteral("Recusar — Mariana Costa"));
        rejectSheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        QCOMPARE(kBodyOf(held.exchanges.at(0)->request()),
                 QByteArray(R"({"action":"reject","reg_id":17,"review_note":""})"));
        // One exchange is still held at this point, so the plain kSettle() is not used; the
        // argument is the number held.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!child<QPushButton>("registration-approve")->isEnabled());
        QVERIFY(!child<QPushButton>("registration-reject")->isEnabled());
        // Still the first load alone: the list must not be read again before the server has
        // accepted the decision.
        QCOMPARE(gets(), 1);
        // The answer has no message, so the screen falls back to the shared text checked below.
        held.answer(0, "{}");
        // Success: the shared text, the detail closes, the list loads afresh from its loading view.
        QVERIFY(kWaitFor([&] { return detail() == nullptr; }));
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("appr_done")));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        QVERIFY(kWaitFor([&] { return gets() == 2; }));
        QVERIFY(kSettle());
        QVERIFY(!loading(list()));
        // One decision leads to exactly one read of the modules.
        QCOMPARE(m_env->server->requestsTo(kModules).size(), 1);
    }

    void listLoadsFromItsLoadingView()
    {
        QVERIFY(openDetail(pageJson(), 0));
        Held reloads;
        // Replaces the handler after the first load has been answered, so just the reload is held.
        // Set before openDetail(), it would block the opening itself.
        m_env->server->onRaw("GET", kPath, [&reloads](std::shared_ptr<KLocalHttpExchange> e) {
            reloads.exchanges.append(std::move(e));
        });
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Recusado"})"));
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        click("registration-reject");
        QVERIFY(kWaitFor([&] { return rejectSheet() != nullptr; }));
        rejectSheet()->reasonField()->setPlainText(QStringLiteral("  sem documentos "));
        rejectSheet()->confirmButton()->click();
        // The reload follows the answer to the post, so posts() already has its entry here.
        QVERIFY(kWaitFor([&] { return reloads.exchanges.size() == 1; }));
        QCOMPARE(kBodyOf(posts().at(0)),
                 QByteArray(R"({"action":"reject","reg_id":17,"review_note":"sem documentos"})"));
        // With the reload held, the detail must be gone and the list must show its loading view
        // instead of the old rows.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!detail());
        QVERIFY(loading(list()));
        reloads.answer(0, pageJson());
        QVERIFY(kWaitFor([&] { return !loading(list()); }));
    }

    void failedDecisionKeepsTheDetail()
    {
        QVERIFY(openDetail(pageJson(), 0));
        // A 422 with a message: the server's own text is shown, in the error colour. No answer for
        // the modules is registered, as none may be requested.
        m_env->server->on("POST", kPath,
                          KScript::json(422, R"({"message":"Cadastro já decidido"})"));
        click("registration-reject");
        QVERIFY(kWaitFor([&] { return rejectSheet() != nullptr; }));
        rejectSheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("Cadastro já decidido"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(detail());
        // The detail stays open on the data it had: no reload, no read of the modules, and the
        // button works again for another try.
        QCOMPARE(gets(), 1);
        QCOMPARE(m_env->server->requestsTo(kModules).size(), 0);
        QVERIFY(child<QPushButton>("registration-reject")->isEnabled());
    }

    void listClosedWhileTheSheetIsOpen_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::newRow("approve") << true;
        QTest::newRow("reject") << false;
    }
    // Takes the list and the detail away from under an open sheet, then confirms the sheet if it
    // is still there. Neither a post nor a message may come of it.
    void listClosedWhileTheSheetIsOpen()
    {
        QFETCH(bool, approve);
        QVERIFY(openDetail(pageJson(), 0));
        // A QPointer turns null when the screen is destroyed, which the wait below relies on; a
        // plain pointer would dangle.
        QPointer<RegistrationsScreen> screen = list();
        click(approve ? "registration-approve" : "registration-reject");
        QVERIFY(kWaitFor([&] { return shownApproveSheet() || rejectSheet(); }));
        // Choosing a department completes the form, so an unfinished choice cannot be what stops
        // the post.
        if (approve)
            shownApproveSheet()->departmentBox()->setCurrentIndex(0);
        m_env->navigator->popToFirst();
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        // The sheet may have gone along with its page, so it is looked up again. confirm() is
        // called directly and does not depend on the button being enabled.
        if (approve && shownApproveSheet())
            shownApproveSheet()->confirm();
        if (!approve && rejectSheet())
            rejectSheet()->confirm();
        // Gives a wrongly sent post time to reach the log before it is checked for being empty.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QCOMPARE(m_env->snack(), QString());
    }
};

// As the Q_OBJECT class is in this .cpp, its moc output follows below.
QTEST_MAIN(TstRegistrationsScreen)
#include "tst_registrations_screen.moc"
