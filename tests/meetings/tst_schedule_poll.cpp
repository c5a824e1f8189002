/*
 * Runs the schedule poll screen against a scripted local server, covering the load, the member's
 * vote, the results and the rules for offering web addresses. The tests start from one sample
 * page, change single members of it with patched(), and serve it for the GET; votes are POSTs to
 * the same path. Where timing matters, the server holds an exchange open until the test releases
 * it, so the order of answers is fixed. Addresses, opened screens and snack messages are read back
 * from recorders.
 */
#include "screen_test_env.h"

#include "nav/nav.h"
#include "screens/meetings/schedule_poll_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Loads and votes share this path, so a request count covers both: an opened screen that has voted
// once stands at two.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/schedule_poll_page.php");

// An open poll: three options to choose from (4 is busy for the member), result rows for 3
// (leader, everybody free) and 4 (busy people, a taken room, nobody "any time"), two members.
kjson::Object pollPage()
{
    // Parsed anew at each call, so a test may change its copy freely. Option 5 can be chosen but
    // has no result row, and the six members of the count are more than the members listed, which
    // shows which of the two a figure is taken from.
    return kjson::
        parse("{\"labels\":{\"title\":\"Enquete\",\"organizer\":\"Organizador\",\"f_time\":"
              "\"Duração\","
              "\"deadline\":\"Prazo\",\"col_answers\":\"Respostas\",\"col_res\":\"Recursos\","
              "\"choose\":\"Escolha\",\"none\":\"Nenhuma\",\"my_busy\":\"Ocupado\",\"anytime\":"
              "\"Qualquer\","
              "\"col_ok\":\"OK\",\"col_score\":\"Pontos\",\"col_c1\":\"1a\",\"col_c2\":\"2a\","
              "\"col_c3\":\"3a\","
              "\"col_busy\":\"Ocupados\",\"all_free\":\"Todos livres\",\"res_taken\":\"Reservado\","
              "\"not_answered\":\"Sem "
              "resposta\",\"err_closed\":\"Encerrada\",\"save_answer\":\"Salvar\","
              "\"update_answer\":\"Atualizar\",\"err_choice\":\"Escolha a "
              "1a\",\"err_dup\":\"Repetida\"},"
              "\"poll\":{\"title\":\"Revisão\",\"status\":\"open\",\"status_label\":\"Aberta\","
              "\"organizer\":\"Ana\",\"time\":\"1 h\",\"deadline\":\"Seg\",\"answered\":\"2/6\","
              "\"resources\":[\"Sala "
              "A\",\"\",\"Projetor\"],\"members_count\":6,\"organizer_tools\":true,"
              "\"web_url\":\"https://acme.brisel.test/modules/calendar/schedule_poll?poll=5\"},"
              "\"me\":{\"voting_open\":true,\"responded\":false,\"choice1\":0,\"choice2\":0,"
              "\"choice3\":0,"
              "\"anytime\":false,\"comment\":\"\"},"
              "\"choice_options\":[{\"id\":3,\"when\":\"Ter 14:00\"},{\"id\":4,\"when\":\"Qua "
              "10:00\",\"busy_me\":true},"
              "{\"id\":5,\"when\":\"Qui 16:00\"}],"
              "\"options\":[{\"id\":3,\"when\":\"Ter 14:00\",\"leader\":true,\"ok\":4,\"score\":9,"
              "\"c1\":[\"Ana\"],\"c2\":[\"Bo\"],\"c3\":[\"Cy\"],\"any\":1,\"busy\":[],\"res_"
              "taken\":[]},"
              "{\"id\":4,\"when\":\"Qua "
              "10:00\",\"ok\":2,\"score\":3,\"c1\":[],\"c2\":[],\"c3\":[],\"any\":0,"
              "\"busy\":[\"Ana\",\"Bo\"],\"res_taken\":[\"Sala A\"]}],"
              "\"members\":[{\"name\":\"Ana\",\"responded\":true,\"anytime\":true,"
              "\"choices\":[{\"label\":\"1a\",\"when\":\"Ter\",\"rank\":1}],\"comment\":\"Tarde\"},"
              "{\"name\":\"Bo\",\"responded\":true,\"choices\":[{\"label\":\"1a\",\"when\":\"Ter\","
              "\"rank\":1},"
              "{\"label\":\"2a\",\"when\":\"Qua\",\"rank\":2},{\"label\":\"3a\",\"when\":\"Qui\","
              "\"rank\":3}]},"
              "{\"name\":\"Cy\"}]}")
            ->as_object();
}

// `page` with `patch`'s members merged into its map `key` (the page itself for an empty key).
kjson::Object patched(kjson::Object page, const char *key, const char *patch)
{
    // The merge is one level deep: a member of the patch replaces the old value whole, and members
    // it does not name stay. Patching "me" with two choices thus keeps voting open.
    kjson::Object changes = kjson::parse(patch)->as_object();
    // A reference, so that the assignments below land in the page that is returned. The page came
    // in by value and the caller's object is untouched.
    kjson::Object &target = *key ? page[key].as_object() : page;
    for (auto &member : changes)
        target[member.key()] = member.value();
    return page;
}

QList<KChipLabel *> chipsIn(QWidget *root)
{
    return kMetaChipsIn(root);
}

QStringList chipTexts(QWidget *root)
{
    QStringList out;
    for (KChipLabel *chip : chipsIn(root))
        out << kMetaChipOf(chip).label;
    return out;
}

QStringList labelTexts(QWidget *root)
{
    QStringList out;
    // A missing widget gives an empty list, so the caller's comparison fails in the normal way
    // instead of dereferencing null.
    if (root) {
        for (QLabel *label : root->findChildren<QLabel *>())
            out << label->text();
    }
    return out;
}

} // namespace

// The helpers rely on the environment that init() creates before each test and each data row;
// outside that span there is no server or navigator to use.
class TstSchedulePoll : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    void serve(const kjson::Object &page)
    {
        // Serialised once and copied into the handler, so the page passed in may be a temporary
        // and each GET gets the same answer.
        const QByteArray body = kjson::serialize(page);
        m_env->server->on("GET", kPath,
                          [body](const KLocalHttpRequest &) { return KScript::json(200, body); });
    }
    // Opens poll 5 and returns after its first load has ended in a page or in the failure view.
    // The optional address is the one a caller of the screen may supply beside the page's own.
    SchedulePollScreen *open(QString webUrl = {})
    {
        auto *screen = new SchedulePollScreen(5, std::move(webUrl));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Gives null when no widget has both this name and this type. Several tests use that to check
    // that a part is not built at all.
    template <typename T>
    T *find(SchedulePollScreen *screen, const char *name)
    {
        return screen->findChild<T *>(QLatin1String(name));
    }
    void clickSubmit(SchedulePollScreen *screen)
    {
        auto *save = find<QPushButton>(screen, "sp-submit");
        // On failure this leaves the helper, not the calling test, which carries on although it is
        // already marked as failed.
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void choicesAreCheckedBeforeSending_data()
    {
        QTest::addColumn<QList<qint64>>("choices");
        QTest::addColumn<bool>("anytime");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QByteArray>("body");
        // An empty body column marks the rows whose vote has to be refused on the device. Ranks
        // one and two repeat here, ranks one and three in the next row.
        QTest::newRow("first twice")
            << QList<qint64>{3, 3, 0} << false << "Repetida" << QByteArray();
        QTest::newRow("first and third")
            << QList<qint64>{3, 0, 3} << false << "Repetida" << QByteArray();
        // The second and third choices are valid on their own, but the first one is required.
        QTest::newRow("no first") << QList<qint64>{0, 4, 5} << false << "Escolha a 1a"
                                  << QByteArray();
        // A gap is allowed: the missing second choice is sent as 0 and the third keeps its rank
        // instead of moving up.
        QTest::newRow("gap in the middle")
            << QList<qint64>{3, 0, 5} << false << ""
            << QByteArray(
                   R"({"poll":5,"action":"vote","choice1":3,"choice2":0,"choice3":5,"anytime":0,"comment":"à tarde"})");
        // "Any time" passes although the first choice is repeated, because the three choices are
        // then sent as 0 and not compared.
        QTest::newRow("any time wins")
            << QList<qint64>{3, 3, 0} << true << ""
            << QByteArray(
                   R"({"poll":5,"action":"vote","choice1":0,"choice2":0,"choice3":0,"anytime":1,"comment":"à tarde"})");
    }
    void choicesAreCheckedBeforeSending()
    {
        QFETCH(QList<qint64>, choices);
        QFETCH(bool, anytime);
        QFETCH(QString, snack);
        QFETCH(QByteArray, body);
        serve(pollPage());
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Resposta salva"})"));
        SchedulePollScreen *screen = open();
        // Ranks count from 1 while the list counts from 0, hence the shift.
        for (int rank = 1; rank <= 3; ++rank)
            screen->setChoice(rank, choices.at(rank - 1));
        if (anytime)
            find<QCheckBox>(screen, "sp-anytime")->setChecked(true);
        // The spaces and the line break around the comment have to be gone from the body sent.
        find<QPlainTextEdit>(screen, "sp-comment")->setPlainText(QStringLiteral("  à tarde \n"));
        clickSubmit(screen);
        if (body.isEmpty()) {
            // Checked straight after the click without waiting, because a refusal needs no answer
            // from the server.
            QCOMPARE(m_env->snack(), snack);
            kDrainEvents();
            // The single request is the load that opened the screen; the drain above gives a
            // wrongly sent vote time to show up.
            QVERIFY(m_env->server->requestsTo(kPath).size() == 1);
            QVERIFY(!screen->isSubmitting());
            return;
        }
        // The opening load has already been recorded, so there is a last request to look at even
        // before the vote arrives.
        QVERIFY(kWaitFor([&] { return m_env->server->lastTo(kPath)->method == "POST"; }));
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kPath)), body);
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Resposta salva"; }));
    }

    void selectorsStoreTheirChoice()
    {
        // 99 is not among the options 3, 4 and 5, while 5 is; the two selectors show the
        // difference.
        serve(patched(pollPage(), "me", R"({"choice1":99,"choice2":5})"));
        SchedulePollScreen *screen = open();
        auto *first = find<QComboBox>(screen, "sp-choice-1");
        QStringList entries;
        for (int i = 0; i < first->count(); ++i)
            entries << first->itemText(i);
        // Entry 0 stands for no choice, so the options begin at index 1. The busy one is marked in
        // its text but can still be chosen.
        QCOMPARE(entries, (QStringList{"Escolha", "Ter 14:00",
                                       QStringLiteral("Qua 10:00\u3000⚠ Ocupado"), "Qui 16:00"}));
        // A stored choice that is no longer offered shows the empty entry.
        QCOMPARE(first->currentIndex(), 0);
        QCOMPARE(find<QComboBox>(screen, "sp-choice-2")->currentText(),
                 QStringLiteral("Qui 16:00"));
        // The empty entry of the optional third choice reads "Nenhuma", whereas the required first
        // one asks the member to choose.
        QCOMPARE(find<QComboBox>(screen, "sp-choice-3")->itemText(0), QStringLiteral("Nenhuma"));
        first->setCurrentIndex(2);
        // QComboBox emits activated for the user's own picks and not for setCurrentIndex(), so the
        // test emits it by hand. Index 2 is the second option, id 4, which is then stored for rank
        // 1.
        emit first->activated(2);
        QCOMPARE(screen->choices()[0], 4);

        // Any time disables the three selectors and keeps what they show.
        find<QCheckBox>(screen, "sp-anytime")->setChecked(true);
        for (const char *name : {"sp-choice-1", "sp-choice-2", "sp-choice-3"})
            QVERIFY(!find<QComboBox>(screen, name)->isEnabled());
        QCOMPARE(first->currentIndex(), 2);
        QCOMPARE(screen->choices()[0], 4);
    }

    void aStoredChoiceNoLongerOfferedIsNotSent()
    {
        serve(patched(pollPage(), "me", R"({"choice1":3,"choice2":99,"choice3":5})"));
        SchedulePollScreen *screen = open();
        QCOMPARE(find<QComboBox>(screen, "sp-choice-2")->currentIndex(), 0);
        // The array counts from 0, so this is rank 2. The stored 99 has become 0, in agreement
        // with the empty entry shown; otherwise the member would send a choice the selector does
        // not show.
        QCOMPARE(screen->choices()[1], 0);
        m_env->server->on("POST", kPath, KScript::json(200, R"({"ok":true})"));
        clickSubmit(screen);
        std::optional<KLocalHttpRequest> vote;
        QVERIFY(kWaitFor([&] {
            // Searches by method instead of taking the last request, so the check holds even if
            // another request follows the vote.
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
                if (request.method == "POST")
                    vote = request;
            return vote.has_value();
        }));
        QCOMPARE(
            kBodyOf(*vote),
            QByteArray(
                R"({"poll":5,"action":"vote","choice1":3,"choice2":0,"choice3":5,"anytime":0,"comment":""})"));
    }

    void aVoteInFlightLocksTheControls()
    {
        serve(pollPage());
        Held held;
        // The vote is left unanswered, which keeps the screen in its sending state for as long as
        // the test needs.
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        SchedulePollScreen *screen = open();
        screen->setChoice(1, 3);
        clickSubmit(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        for (const char *name :
             {"sp-choice-1", "sp-choice-2", "sp-choice-3", "sp-comment", "sp-submit", "sp-anytime"})
            QVERIFY2(!screen->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(find<KLoading>(screen, "sp-submit-spinner")->isVisible());
        // Calls the method directly, since a click on the disabled button would prove nothing
        // about it. A second submit during a vote must not send another request.
        screen->submit();
        kDrainEvents();
        QCOMPARE(held.size(), 1);

        // The answer is a whole page: it replaces the poll and resets the controls.
        held.first()->respondJson(
            200,
            kjson::serialize(patched(patched(pollPage(), "me", R"({"responded":true,"choice1":3})"),
                                     "", R"({"message":"Resposta salva"})")));
        // Sending ends when the page in the answer has been read. As that page says the member has
        // responded, the button text changes from "Salvar" to "Atualizar".
        QVERIFY(kWaitFor([&] { return !screen->isSubmitting(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Resposta salva"));
        QVERIFY(find<QPushButton>(screen, "sp-submit")->isEnabled());
        QCOMPARE(find<QPushButton>(screen, "sp-submit")->text(), QStringLiteral("Atualizar"));
        QVERIFY(!find<KLoading>(screen, "sp-submit-spinner")->isVisible());
        QCOMPARE(find<QComboBox>(screen, "sp-choice-1")->currentText(),
                 QStringLiteral("Ter 14:00"));
    }

    void voteAnswersAndRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        // A success without a message shows no snack at all.
        QTest::newRow("no message") << 200 << QByteArray(R"({"poll":{}})") << "";
        QTest::newRow("refused") << 409 << QByteArray(R"({"message":"Votação encerrada"})")
                                 << "Votação encerrada";
        // An empty message counts as none, so the failure is explained with the app's general
        // text.
        QTest::newRow("empty message")
            << 500 << QByteArray(R"({"message":""})") << "Something went wrong.";
    }
    void voteAnswersAndRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        serve(pollPage());
        m_env->server->on("POST", kPath, KScript::json(status, answer));
        SchedulePollScreen *screen = open();
        screen->setChoice(1, 5);
        clickSubmit(screen);
        // Both conditions are needed: the screen is also not submitting before the vote begins,
        // and the second request is recorded before its answer has been read.
        QVERIFY(kWaitFor([&] {
            return !screen->isSubmitting() && m_env->server->requestsTo(kPath).size() == 2;
        }));
        kDrainEvents();
        QCOMPARE(m_env->snack(), snack);
        // After a refusal the member's choice stays, so that it can be sent again. The successful
        // row is left out because its answer is a page that replaces the stored choices.
        if (status != 200)
            QCOMPARE(screen->choices()[0], 5);
    }

    // The reload starts before the vote and is answered after it. Its page describes the poll as
    // it was earlier, so showing it would undo the result of the vote on screen.
    void aLoadOlderThanTheVoteIsDropped()
    {
        Held held;
        int gets = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            // The opening load is answered at once; the reload that follows is the one kept back.
            if (++gets == 1)
                ex->respondJson(200, kjson::serialize(pollPage()));
            else
                held.append(ex);
        });
        m_env->server->on("POST", kPath,
                          KScript::json(200, kjson::serialize(patched(pollPage(), "poll",
                                                                      R"({"title":"Votada"})"))));
        SchedulePollScreen *screen = open();
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->setChoice(1, 3);
        clickSubmit(screen);
        QVERIFY(kWaitFor([&] { return !screen->isSubmitting(); }));
        // Counting starts before the release, and the drain afterwards lets the late page reach
        // the screen. Without both, the title could be checked before the old answer had arrived.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(
            200, kjson::serialize(patched(pollPage(), "poll", R"({"title":"Velha"})")));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(labelTexts(find<QWidget>(screen, "sp-header")).contains("Votada"));
    }

    void theHeaderAndResults()
    {
        serve(pollPage());
        SchedulePollScreen *screen = open();
        QWidget *header = find<QWidget>(screen, "sp-header");
        // The status chip comes first. The others are a label, a full-width colon and the value,
        // and the blank resource between the two real ones is skipped without leaving a separator.
        const QList<KChipLabel *> chips = chipsIn(header);
        QVERIFY(!chips.isEmpty());
        QCOMPARE(kMetaChipOf(chips.first()).label, QStringLiteral("Aberta"));
        QCOMPARE(*kMetaChipOf(chips.first()).color, QColor(0x1E, 0x5D, 0xC8));
        // No break, location or purpose: none of their chips, and no purpose box.
        QCOMPARE(
            chipTexts(header).mid(1),
            (QStringList{QStringLiteral("Organizador\uFF1AAna"), QStringLiteral("Duração\uFF1A1 h"),
                         QStringLiteral("Prazo\uFF1ASeg"), QStringLiteral("Respostas\uFF1A2/6"),
                         QStringLiteral("Recursos\uFF1ASala A・Projetor")}));
        QVERIFY(!find<QWidget>(screen, "sp-purpose"));

        // Four can attend out of the six in members_count, not out of the members listed on the
        // page.
        QCOMPARE(find<QLabel>(screen, "sp-option-3-count")->text(),
                 QStringLiteral("OK 4/6 ・ Pontos 9"));
        // The highlight follows the leader flag; option 4 does not have one and so stays plain.
        QVERIFY(find<QWidget>(screen, "sp-option-3")->property("highlighted").toBool());
        QVERIFY(!find<QWidget>(screen, "sp-option-4")->property("highlighted").toBool());
        // The three ranks have fixed colours: blue, violet and grey. The members' chips below use
        // the same violet for a second choice.
        const std::pair<const char *, QColor> ranks[] = {
            {"sp-option-3-c1", QColor(0x1E, 0x5D, 0xC8)},
            {"sp-option-3-c2", QColor(0x7C, 0x3A, 0xED)},
            {"sp-option-3-c3", QColor(0x47, 0x55, 0x69)}};
        for (const auto &[name, colour] : ranks)
            QCOMPARE(*kMetaChipOf(chipsIn(find<QWidget>(screen, name)).first()).color, colour);
        // An empty busy list is good news and gets its own green text. Option 4 has two busy
        // people and shows their names in the same place.
        auto *allFree = find<QLabel>(screen, "sp-option-3-busy");
        QCOMPARE(allFree->text(), QStringLiteral("Todos livres"));
        QCOMPARE(allFree->palette().color(QPalette::WindowText), QColor(0x16, 0xA3, 0x4A));
        QVERIFY(find<QWidget>(screen, "sp-option-3-any"));
        // A count of 0 leaves out the "any time" part, whereas the count of 1 in option 3 creates
        // it.
        QVERIFY(!find<QWidget>(screen, "sp-option-4-any"));
        QCOMPARE(find<QLabel>(screen, "sp-option-4-busy")->text(), QStringLiteral("Ana、Bo"));
        QCOMPARE(find<QLabel>(screen, "sp-option-4-res")->text(),
                 QStringLiteral("Reservado\uFF1ASala A"));

        // Members: "any time" alone, whatever the choices say; ranked chips; not answered.
        QCOMPARE(chipTexts(find<QWidget>(screen, "sp-member-0")), QStringList{"Qualquer"});
        QCOMPARE(find<QLabel>(screen, "sp-member-0-comment")->text(), QStringLiteral("💬 Tarde"));
        const QList<KChipLabel *> bo = chipsIn(find<QWidget>(screen, "sp-member-1"));
        QCOMPARE(bo.size(), 3);
        QCOMPARE(kMetaChipOf(bo.at(1)).label, QStringLiteral("2a\uFF1AQua"));
        QCOMPARE(*kMetaChipOf(bo.at(1)).color, QColor(0x7C, 0x3A, 0xED));
        // Without a responded flag the member gets one chip saying so, and no choices.
        QCOMPARE(chipTexts(find<QWidget>(screen, "sp-member-2")), QStringList{"Sem resposta"});

        // The poll's own trusted address is the bar's and the organiser's.
        KUrlRecorder urls;
        auto *web = find<QToolButton>(screen, "sp-open-web");
        QVERIFY(web->isVisible());
        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(
            urls.urls,
            (QList<QUrl>{QUrl("https://acme.brisel.test/modules/calendar/schedule_poll?poll=5")}));
        QVERIFY(find<QAbstractButton>(screen, "sp-organizer-open")->isEnabled());
    }

    void untrustedAddressesAreNotOffered()
    {
        // Both sources of an address are outside the workspace here, the page's own and the one
        // given on opening, so neither can stand in for the other.
        serve(patched(pollPage(), "poll", "{\"web_url\":\"https://evil.test/p\"}"));
        SchedulePollScreen *screen = open(QStringLiteral("http://evil.test/q"));
        QVERIFY(!find<QToolButton>(screen, "sp-open-web")->isVisible());
        // The two buttons differ: the bar's one is hidden, the organiser's one stays but cannot be
        // pressed.
        QVERIFY(!find<QAbstractButton>(screen, "sp-organizer-open")->isEnabled());
    }

    void closedAndDecidedPolls()
    {
        // The inner call changes the member's answer and the outer one the poll, so voting is
        // closed and the poll expired at once.
        kjson::Object closed = patched(patched(pollPage(), "me", R"({"voting_open":false})"),
                                       "poll", R"({"show_expired_help":true,"status":"expired"})");
        QByteArray served = kjson::serialize(closed);
        // The handler refers to the variable, so giving it a new value below changes the next
        // answer without scripting the path again.
        m_env->server->on("GET", kPath, [&served](const KLocalHttpRequest &) {
            return KScript::json(200, served);
        });
        SchedulePollScreen *screen = open();
        QWidget *mine = find<QWidget>(screen, "sp-my-answer");
        // The closed notice appears exactly once and takes the place of the selectors and the
        // submit button, which are not built.
        QCOMPARE(labelTexts(mine).filter("Encerrada").size(), 1);
        QVERIFY(!mine->findChild<QComboBox *>());
        QVERIFY(!mine->findChild<QPushButton *>());
        // Red, since the member can no longer answer.
        QCOMPARE(*kMetaChipOf(find<KChipLabel>(screen, "sp-not-answered")).color,
                 QColor(0xDC, 0x26, 0x26));
        QVERIFY(find<KAlert>(screen, "sp-expired-help"));
        // An expired poll has an amber status chip, unlike the blue of an open one.
        QCOMPARE(*kMetaChipOf(chipsIn(find<QWidget>(screen, "sp-header")).first()).color,
                 QColor(0xD9, 0x77, 0x06));
        m_env->navigator->pop();

        const std::pair<const char *, bool> events[] = {
            {"https://acme.brisel.test/modules/calendar/event?id=8", true},
            {"https://evil.test/x", false}};
        for (const auto &[url, offered] : events) {
            // The blank note is dropped and the number 3 is shown as text, each remaining note
            // with its own warning sign.
            kjson::Object decided =
                patched(pollPage(), "poll", R"({"decided":{"when":"Qua","notes":["Sala","",3]}})");
            // Set in place because patched() replaces "decided" as a whole and would lose the time
            // and the notes.
            decided["poll"].as_object()["decided"].as_object()["event_url"] = url;
            served = kjson::serialize(decided);
            SchedulePollScreen *shown = open();
            QWidget *box = find<QWidget>(shown, "sp-decided");
            QVERIFY(box);
            QCOMPARE(labelTexts(box).filter(QStringLiteral("⚠ ")), (QStringList{"⚠ Sala", "⚠ 3"}));
            // An event address outside the workspace removes the button entirely; the decision and
            // its notes are shown in both cases.
            QCOMPARE(find<QPushButton>(shown, "sp-open-event") != nullptr, offered);
            m_env->navigator->pop();
        }
    }

    void theRouteNeedsTheCalendar_data()
    {
        QTest::addColumn<QByteArray>("modules");
        QTest::addColumn<bool>("native");
        // What matters is the calendar module, although the screen lives with the meetings: a
        // workspace with another module alone gets the web page.
        QTest::newRow("with the calendar")
            << QByteArray(R"({"modules":[{"key":"calendar"}]})") << true;
        QTest::newRow("without") << QByteArray(R"({"modules":[{"key":"stock"}]})") << false;
    }
    void theRouteNeedsTheCalendar()
    {
        QFETCH(QByteArray, modules);
        QFETCH(bool, native);
        // Has to precede the opening, as does the URL recorder below: one of the two receives the
        // result, depending on the modules.
        m_env->recordScreens();
        m_env->server->on("GET", "/api/mobile/brisel/v1/modules.php", KScript::json(200, modules));
        KUrlRecorder urls;
        KOpenParams params;
        params.id = 5;
        params.webUrl =
            QStringLiteral("https://acme.brisel.test/modules/calendar/schedule_poll?poll=5");
        QCoro::Task<QVariant> opening =
            KNav::instance().open(QStringLiteral("schedule_poll"), params);
        // Waits for either outcome, so that a wrong turn fails at the checks below instead of
        // running into the time limit.
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty() || !urls.urls.isEmpty(); }));
        if (native) {
            QCOMPARE(m_env->made.first().className, QStringLiteral("SchedulePollScreen"));
            // The native screen gets the web address along with the poll id, so it still has a
            // page to offer if the poll names none.
            QCOMPARE(kjson::integer(m_env->made.first().values, "poll"), 5);
            QCOMPARE(kjson::str(m_env->made.first().values, "webUrl"), params.webUrl);
            QVERIFY(urls.urls.isEmpty());
        } else {
            QVERIFY(m_env->made.isEmpty());
            QCOMPARE(urls.urls, QList<QUrl>{QUrl(params.webUrl)});
        }
    }

    void aFailedReloadShowsTheErrorPane()
    {
        int calls = 0;
        const QByteArray page = kjson::serialize(pollPage());
        m_env->server->on("GET", kPath, [&calls, page](const KLocalHttpRequest &) {
            ++calls;
            // The second load fails and the third succeeds. The error pane replaces a poll that
            // was already shown, unlike the meetings list, which keeps its rows and reports the
            // failure in a snack.
            return calls == 2 ? KScript::json(500, R"({"error":"x"})") : KScript::json(200, page);
        });
        SchedulePollScreen *screen = open();
        QCOMPARE(m_env->server->lastTo(kPath)->queryValue("poll"), QStringLiteral("5"));
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(find<QWidget>(screen, "sp-app-bar")->isVisible());
        screen->reload();
        // The counter moves when the request arrives, while the pane is still up, so its
        // disappearance has to be awaited too.
        QVERIFY(kWaitFor([&] { return calls == 3 && !screen->showsFailure(); }));
        QVERIFY(find<QWidget>(screen, "sp-header")->isVisible());
    }
};

// Needs the widget application, because the tests click buttons and read palettes and visibility
// of real widgets.
QTEST_MAIN(TstSchedulePoll)
#include "tst_schedule_poll.moc"
