/*
 * Drives a ZangyoScreen inside a KScreenTestEnv whose local server answers page requests with JSON
 * built by month(). Three tests keep the answer in m_json, which the handler reads when a request
 * arrives, so setting it before a click, F5 or shift() decides what loads next. Loading runs
 * through the event loop, so the tests wait on the request log or the page's month before
 * comparing. The last test installs its own handler to hold one answer back and fail another, and
 * readers() checks the zg functions without a screen.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/zangyo_screen.h"
#include "ui/kit/cards.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/zangyo_page.php");

// Three people whose values sit on the edges the tests check: pct 84.6 and 84.4 round to different
// sides, bar_pct 150 and -5 lie outside 0 to 100, and the absence count is 0, the text "2" or
// missing. Ana has no lists, so her sheet shows the empty texts. The order matters, as card() and
// shownPeople().at(2) pick people by position.
const char *const kPeople =
    R"([{"status":"over","bar_pct":150,"pct":84.6,"photo":"","initials":"DF","name":"Diego",)"
    R"("department":"Usinagem","type":"Staff","total":"51:00","remaining":"0:00","over":"6:00",)"
    R"("absence_count":0,"daily":[{"date":"12/02","overtime":"2:30","early":"0:30",)"
    R"("holiday":"0:00","total":"3:00"}],"request_items":[{"date":"12/05","duration":"1:00",)"
    R"("status":"approved"},{"date":"12/12","duration":"1:30","status":"rejected"},)"
    R"({"date":"12/19","duration":"2:00","status":"pending"}],"absence_items":[]},)"
    R"({"status":"near","bar_pct":-5,"pct":84.4,"name":"Carla","initials":"CM","total":"40:00",)"
    R"("remaining":"5:00","over":"0:00","absence_count":"2","absence_days":"2 days"},)"
    R"({"status":"within","name":"Ana","initials":"AL","total":"0:00","remaining":"45:00",)"
    R"("over":"0:00"}])";

// Builds a whole answer for one month. Both texts go into one arg() call, so %1 is filled in title
// and month together and a percent sign within people is left alone. people must be a JSON value,
// as it is pasted in unquoted.
QByteArray month(const QString &month, const char *people = kPeople)
{
    return QStringLiteral(
               R"({"title":"Overtime %1","month":"%1","limit":"45:00","labels":{"cap":"Cap",)"
               R"("people":"People","over":"Over","near":"Near","absence":"Absent",)"
               R"("no_results":"Nobody","total":"Total","remaining":"Left","exceeded":"Exceeded",)"
               R"("overtime":"OT","early":"Early","holiday":"Hol","no_daily":"No days",)"
               R"("no_requests":"No requests","no_absence":"No absences","approved":"Approved",)"
               R"("rejected":"Rejected","pending":"Pending"},)"
               R"("stats":{"people":3,"over":1,"near":1,"absence":1},"people":%2})")
        .arg(month, QString::fromUtf8(people))
        .toUtf8();
}

QStringList names(const ZangyoScreen *screen)
{
    QStringList out;
    for (const ZangyoPerson &person : screen->shownPeople())
        out.append(person.name);
    return out;
}

} // namespace

/// The overtime page against a loopback server: the month steps, the filter tiles, the cards
/// and the detail sheet.
class TstZangyoScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_json;

    // The handler is registered before the push so that the first load finds an answer. That load
    // counts as one entry in gets(), and the drain lets pending events run before callers look up
    // cards and tiles.
    ZangyoScreen *open(const QString &asked, const QByteArray &json)
    {
        m_json = json;
        m_env->server->onRaw("GET", kPage, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            ex->respondJson(200, m_json);
        });
        auto *screen = new ZangyoScreen(asked);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    [[nodiscard]] QList<KLocalHttpRequest> gets() const { return m_env->server->requestsTo(kPage); }
    // tile must be the key of an existing tile, such as "over", because the found pointer is used
    // at once.
    static void tap(ZangyoScreen *screen, const char *tile)
    {
        screen->findChild<V18Stat *>(QStringLiteral("zangyo-stat-") + QLatin1String(tile))->click();
    }
    // With kPeople and no filter, index 0 is Diego, 1 Carla and 2 Ana.
    static QWidget *card(ZangyoScreen *screen, int index)
    {
        return screen->findChild<QWidget *>(QStringLiteral("zangyo-person-%1").arg(index));
    }

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test slot, so each one starts with a
    // fresh environment and an empty request log.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    void readers()
    {
        // Steps carry over the year: "2024-12" plus 1 is "2025-01", and -1 leads back. Text that
        // is not exactly year and month gives an empty string; theMonthSteps() shows that the
        // arrows send nothing for such a month.
        const struct {
            const char *from;
            int delta;
            const char *to;
        } shifts[] = {{"2024-12", 1, "2025-01"}, {"2025-01", -1, "2024-12"},
                      {"2025-06", 1, "2025-07"}, {"2025", 1, ""},
                      {"2025-xx", 1, ""},        {"2025-01-01", -1, ""}};
        for (const auto &row : shifts)
            QCOMPARE(zgShift(QString::fromLatin1(row.from), row.delta),
                     QString::fromLatin1(row.to));
        const kjson::Object v =
            kjson::parse(R"({"a":84.6,"b":84.4,"c":150,"d":-5,"e":"50"})")->as_object();
        const auto read = [&v](const char *key) { return kjson::finiteNum(v, key).value_or(0); };
        QCOMPARE(zgPct(read("a")), QStringLiteral("85%"));
        QCOMPARE(zgPct(read("b")), QStringLiteral("84%"));
        QCOMPARE(zgPct(read("none")), QStringLiteral("0%"));
        // zgFill() turns a percentage into a share of 1: 50 gives 0.5, and values outside 0 to 100
        // are clamped, so 150 gives 1 and -5 gives 0.
        QCOMPARE(zgFill(read("c")), 1.0);
        QCOMPARE(zgFill(read("d")), 0.0);
        QCOMPARE(zgFill(read("e")), 0.5);
        QCOMPARE(zgTone(QStringLiteral("over")), QColor("#B91C1C"));
        QCOMPARE(zgTone(QStringLiteral("near")), QColor("#F59E0B"));
        QCOMPARE(zgTone(QStringLiteral("x")), QColor("#16A34A"));
    }

    void theMonthSteps()
    {
        m_json = month(QStringLiteral("2024-12"));
        m_env->server->onRaw("GET", kPage, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            ex->respondJson(200, m_json);
        });
        auto *screen = new ZangyoScreen(QString());
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Read before the first wait for the page, so the bar has to show the localised zg_title
        // without help from an answer.
        QCOMPARE(screen->frame().bar->findChild<QLabel *>()->text(),
                 S::t(QStringLiteral("zg_title")));
        QVERIFY(kWaitFor([screen] { return screen->hasPage(); }));
        kDrainEvents();
        QVERIFY(kUnnamedControls(screen).isEmpty());
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QString());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("zangyo-cap"))->text(),
                 QStringLiteral("Cap: 45:00"));

        m_json = month(QStringLiteral("2025-01"));
        screen->findChild<QToolButton *>(QStringLiteral("zangyo-next"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("month=2025-01"));
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2025-01"; }));
        // The server still holds the 2025-01 body here, so the check is on the month asked for,
        // not on the page that comes back.
        screen->findChild<QToolButton *>(QStringLiteral("zangyo-prev"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("month=2024-12"));

        // A month that does not read: the arrows send nothing.
        m_json = month(QStringLiteral("2025"));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2025"; }));
        // Taken after the page with month "2025" is in, so the reload is not mistaken for a
        // request sent by the arrows.
        const int before = int(gets().size());
        screen->findChild<QToolButton *>(QStringLiteral("zangyo-next"))->click();
        screen->findChild<QToolButton *>(QStringLiteral("zangyo-prev"))->click();
        kDrainEvents();
        QCOMPARE(int(gets().size()), before);
    }

    void theTilesFilter()
    {
        ZangyoScreen *screen = open(QStringLiteral("2024-12"), month(QStringLiteral("2024-12")));
        QCOMPARE(names(screen), (QStringList{"Diego", "Carla", "Ana"}));
        QVERIFY(screen->findChild<V18Stat *>(QStringLiteral("zangyo-stat-people"))->isSelected());
        tap(screen, "over");
        QCOMPARE(names(screen), QStringList{"Diego"});
        QVERIFY(screen->findChild<V18Stat *>(QStringLiteral("zangyo-stat-over"))->isSelected());
        // A second tap on the active tile clears the filter, whereas a tap on another tile
        // replaces it, as over to near does below.
        tap(screen, "over");
        QCOMPARE(screen->filter(), QString());
        tap(screen, "over");
        tap(screen, "near");
        QCOMPARE(names(screen), QStringList{"Carla"});
        tap(screen, "people");
        QCOMPARE(screen->filter(), QString());
        // The people tile stands for no filter, so tapping it again leaves the filter empty
        // instead of toggling.
        tap(screen, "people");
        QCOMPARE(screen->filter(), QString());
        // Absences: a count of 1 or more ("2" as text); 0 and missing are hidden.
        tap(screen, "absence");
        QCOMPARE(names(screen), QStringList{"Carla"});

        // The filter survives a reload and a month step.
        QTest::keyClick(screen, Qt::Key_F5);
        // The first request came from open(), so a size of 2 means the reload has reached the
        // server.
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        kDrainEvents();
        QCOMPARE(screen->filter(), QStringLiteral("absence"));
        // Diego alone with a count of 0 leaves nobody for the kept absence filter, which is what
        // brings up the empty notice.
        m_json = month(QStringLiteral("2025-01"),
                       R"([{"status":"over","name":"Diego","absence_count":0}])");
        screen->shift(1);
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2025-01"; }));
        kDrainEvents();
        QCOMPARE(screen->filter(), QStringLiteral("absence"));
        QVERIFY(screen->findChild<KEmpty *>(QStringLiteral("zangyo-empty")));
    }

    void theCardsAndTheSheet()
    {
        ZangyoScreen *screen = open(QStringLiteral("2024-12"), month(QStringLiteral("2024-12")));
        QWidget *diego = card(screen, 0);
        // Bar and percentage come from different members: bar_pct 150 fills the bar to 1, while
        // pct 84.6 gives the text "85%".
        QCOMPARE(diego->findChild<ZgBar *>()->fill(), 1.0);
        QCOMPARE(diego->findChild<ZgBar *>()->tone(), QColor("#B91C1C"));
        auto *total = diego->findChild<QLabel *>(QStringLiteral("zangyo-person-total"));
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor("#B91C1C"));
        QCOMPARE(diego->findChild<QLabel *>(QStringLiteral("zangyo-person-pct"))->text(),
                 QStringLiteral("85%"));
        QCOMPARE(diego->findChild<QWidget *>(QStringLiteral("field-avatar-text"))->accessibleName(),
                 QStringLiteral("DF"));
        // No absence label is made for a count of 0; Carla's joins the label "Absent" with her
        // absence_days text.
        QVERIFY(!diego->findChild<QLabel *>(QStringLiteral("zangyo-person-absence")));
        QWidget *carla = card(screen, 1);
        QCOMPARE(carla->findChild<ZgBar *>()->fill(), 0.0);
        QCOMPARE(carla->findChild<QLabel *>(QStringLiteral("zangyo-person-pct"))->text(),
                 QStringLiteral("84%"));
        QCOMPARE(carla->findChild<QLabel *>(QStringLiteral("zangyo-person-absence"))->text(),
                 QStringLiteral("Absent 2 days"));
        QCOMPARE(card(screen, 2)->findChild<QLabel *>(QStringLiteral("zangyo-person-pct"))->text(),
                 QStringLiteral("0%"));

        // Diego's sheet: at 75 % of the window, the exceeded part, the request chips.
        qobject_cast<QAbstractButton *>(diego)->click();
        QWidget *sheet = nullptr;
        // The sheet is searched from the window rather than the screen, and the wait also sets the
        // sheet pointer that the checks below use.
        QVERIFY(kWaitFor([&] {
            sheet = m_env->window->findChild<QWidget *>(QStringLiteral("zangyo-detail"));
            return sheet && sheet->isVisible();
        }));
        kSettle();
        auto *surface =
            m_env->window->findChild<QWidget *>(QStringLiteral("zangyo-detail-surface"));
        QVERIFY(surface);
        // For a window 860 high, three quarters is 645; a difference of up to 2 pixels is
        // accepted.
        QVERIFY(qAbs(surface->height() - 0.75 * m_env->window->height()) <= 2);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("zangyo-detail-totals"))->text(),
                 QStringLiteral("Total 51:00 · Left 0:00 · Exceeded 6:00"));
        QList<KTintChip *> chips =
            sheet->findChildren<KTintChip *>(QStringLiteral("zangyo-detail-request-status"));
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips[0]->label(), QStringLiteral("Approved"));
        QCOMPARE(chips[0]->color(), QColor("#16A34A"));
        QCOMPARE(chips[1]->color(), QColor("#B91C1C"));
        QCOMPARE(chips[2]->color(), QColor("#F59E0B"));
        QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("zangyo-detail-no-absence")));
        QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("zangyo-detail-no-daily")));
        // The old sheet must be gone before the next one opens, because both carry the name
        // zangyo-detail and the lookup below could otherwise find Diego's.
        KOverlayHost::close(sheet, QVariant());
        QVERIFY(kWaitFor(
            [&] { return !m_env->window->findChild<QWidget *>(QStringLiteral("zangyo-detail")); }));

        // Ana's sheet: within the cap, no exceeded part, the three grey empty texts.
        screen->showDetail(screen->shownPeople().at(2));
        QVERIFY(kWaitFor([&] {
            sheet = m_env->window->findChild<QWidget *>(QStringLiteral("zangyo-detail"));
            return sheet && sheet->isVisible();
        }));
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("zangyo-detail-totals"))->text(),
                 QStringLiteral("Total 0:00 · Left 45:00"));
        for (const char *name :
             {"zangyo-detail-no-daily", "zangyo-detail-no-requests", "zangyo-detail-no-absence"}) {
            auto *empty = sheet->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(empty, name);
            QCOMPARE(empty->palette().color(QPalette::WindowText), QColor(KTone::kSlate500));
        }
    }

    void theNewestStepWinsAndAFailedStepKeepsTheMonth()
    {
        // Keeping the shared pointer keeps the exchange alive, so its answer can be sent later at
        // a chosen moment.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        bool hold = false;
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString asked = ex->request().queryValue(QStringLiteral("month"));
            // The flag is read when a request arrives, so the same month is held on the first step
            // and answered on the second.
            if (hold && asked == u"2024-11") {
                held.append(ex);
                return;
            }
            if (asked == u"2024-09") {
                ex->respondJson(500, R"({"message":"down"})");
                return;
            }
            ex->respondJson(200, month(asked.isEmpty() ? QStringLiteral("2024-12") : asked));
        });
        auto *screen = new ZangyoScreen(QString());
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->hasPage(); }));
        hold = true;
        screen->shift(-1); // 2024-11, held
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The next step counts from the month on screen (2024-12): it asks 2024-11 again, which
        // answers at once; the held answer of the first step then comes last and is dropped.
        hold = false;
        screen->shift(-1);
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2024-11"; }));
        screen->shift(-1); // 2024-10
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2024-10"; }));
        // If this late answer were accepted, the page would jump from 2024-10 back to 2024-11.
        held.first()->respondJson(200, month(QStringLiteral("2024-11")));
        kDrainEvents();
        QCOMPARE(screen->page()->month, QStringLiteral("2024-10"));

        screen->shift(-1); // 2024-09 fails
        // month() gives the month asked for and page()->month the one last loaded. After the
        // failure they differ, 2024-09 against 2024-10, and the label on screen follows the page.
        QVERIFY(kWaitFor([&] { return screen->month() == u"2024-09"; }));
        kSettle();
        QCOMPARE(screen->page()->month, QStringLiteral("2024-10"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("zangyo-month"))->text(),
                 QStringLiteral("2024-10"));
    }
};

QTEST_MAIN(TstZangyoScreen)
#include "tst_zangyo_screen.moc"
