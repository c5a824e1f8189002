// The TV boards' times of the company's day against the sample workspace at given moments: the
// staff calendar's running and coming events, the live map's, the sales board's and the factory
// board's "updated" times beside their Japan clocks, and the factory board's "Today". Registered
// again with TZ=UTC and TZ=America/Sao_Paulo: none of it may follow the zone of the machine.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_factory/sales_design_view.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_people/people_v2_view.h"
#include "nav/nav.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QGraphicsScene>
#include <QTest>
#include <QTimeZone>

namespace {

qint64 utcMs(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

class TstTvJapanClock : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    /// The sample's present fixed at `at`: the boards' clocks follow it through their server
    /// offset.
    static void sampleAt(qint64 at)
    {
        kSampleSetClock([at] { return at; });
    }

    template <class Screen>
    Screen *open(const QString &route, const char *args = "{}")
    {
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        QCoro::Task<QVariant> opened = KNav::instance().open(route, params);
        return m_env->top()
                   ? m_env->top()->findChild<Screen *>(QString(), Qt::FindDirectChildrenOnly)
                   : nullptr;
    }

    /// The texts of the named items of a view's scene.
    static QStringList texts(V2View *view, const QString &name)
    {
        QStringList out;
        for (QGraphicsItem *item : view->frame()->scene()->items()) {
            auto *text = dynamic_cast<V2Text *>(item);
            if (text && text->objectName() == name)
                out.append(text->text());
        }
        return out;
    }

    /// The time of day that the view's clock shows now ("HH:mm").
    static QString clockMinute(V2View *view)
    {
        return VaduClock::timeText(QDateTime::currentMSecsSinceEpoch(),
                                   view->loop()->clockOffsetMs())
            .left(5);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // What the machine's zone is in this run: the boards must not care.
        qInfo().noquote() << "zone:" << QTimeZone::systemTimeZoneId()
                          << "offset now (s):" << QDateTime::currentDateTime().offsetFromUtc();
    }
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
        kSampleSetClock({});
    }

    void calendarMarksWhatRunsInJapan_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("coming");
        QTest::addColumn<qint64>("inMin");
        // 09:35 UTC is 18:35 in Japan: the evening cleaning runs, the morning visit is long
        // over (the machine's own clock may read 09:35 or 06:35).
        QTest::newRow("18:35 JST") << utcMs("2027-01-04T09:35:00Z") << "2027-01-04"
                                   << "Paint booth cleaning"
                                   << "" << qint64(0);
        // 01:35 UTC is 10:35 in Japan: the visit runs and the safety review starts in 55 min.
        QTest::newRow("10:35 JST") << utcMs("2027-01-04T01:35:00Z") << "2027-01-04"
                                   << "Toyohashi Buhin visit"
                                   << "Safety review" << qint64(55);
        // 20:00 UTC on the 4th is 05:00 on the 5th in Japan (17:00 on the 4th in São Paulo).
        QTest::newRow("05:00 JST next day") << utcMs("2027-01-04T20:00:00Z") << "2027-01-05"
                                            << ""
                                            << "" << qint64(0);
    }
    void calendarMarksWhatRunsInJapan()
    {
        QFETCH(qint64, at);
        QFETCH(QString, today);
        QFETCH(QString, running);
        QFETCH(QString, coming);
        QFETCH(qint64, inMin);
        sampleAt(at);
        auto *screen =
            open<PeopleV2TvScreen>(QStringLiteral("people_v2_tv"), R"({"key":"calendar_v2_tv"})");
        QVERIFY(screen);
        auto *view = qobject_cast<PeopleV2View *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        // The board's clock and its day are Japan's.
        QCOMPARE(clockMinute(view), QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc())
                                        .addSecs(9 * 3600)
                                        .toString(QStringLiteral("HH:mm")));
        const people_v2::CalendarPage &page = view->calendarPage();
        QString todayDate;
        for (const people_v2::CalendarDay &day : page.days) {
            if (day.today)
                todayDate = day.date;
        }
        QCOMPARE(todayDate, today);
        QStringList live;
        QStringList soon;
        for (const people_v2::CalendarEvent &event : page.today) {
            if (event.live)
                live.append(event.title);
            if (event.soon) {
                soon.append(event.title);
                QCOMPARE(event.inMin, inMin);
            }
        }
        QCOMPARE(live, running.isEmpty() ? QStringList() : QStringList{running});
        QCOMPARE(soon, coming.isEmpty() ? QStringList() : QStringList{coming});
    }

    void liveMapUpdatedAgreesWithItsClock()
    {
        sampleAt(utcMs("2027-01-04T09:35:00Z"));
        auto *screen = open<LiveMapTvScreen>(QStringLiteral("live_map_tv"));
        QVERIFY(screen);
        auto *view = qobject_cast<LiveMapView *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        kDrainEvents();
        view->flush();
        QCOMPARE(clockMinute(view), QStringLiteral("18:35"));
        QCOMPARE(texts(view, QStringLiteral("lm-updated")),
                 QStringList{view->t(QStringLiteral("updated")) + QStringLiteral(" 18:35")});
    }

    void salesBoardUpdatedAgreesWithItsClock()
    {
        sampleAt(utcMs("2027-01-04T10:01:00Z"));
        auto *screen = open<SalesDesignTvScreen>(QStringLiteral("sales_design_tv"));
        QVERIFY(screen);
        auto *view = qobject_cast<SalesDesignTvView *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        kDrainEvents();
        view->flush();
        QCOMPARE(clockMinute(view), QStringLiteral("19:01"));
        QCOMPARE(texts(view, QStringLiteral("tv-v2-updated")),
                 QStringList{view->t(QStringLiteral("updated")) + QStringLiteral(" 19:01")});
    }

    void factoryBoardTodayAndUpdatedAreJapans()
    {
        // 16:00 UTC on the 4th is 01:00 on the 5th in Japan: the orders due "Today" are due
        // on the 5th, though the machine's day is still the 4th.
        sampleAt(utcMs("2027-01-04T16:00:00Z"));
        auto *screen = open<FactoryV2TvScreen>(QStringLiteral("factory_v2_tv"));
        QVERIFY(screen);
        auto *view = qobject_cast<FactoryV2View *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        kDrainEvents();
        view->flush();
        QCOMPARE(clockMinute(view), QStringLiteral("01:00"));
        QCOMPARE(texts(view, QStringLiteral("tv-v2-updated")),
                 QStringList{view->t(QStringLiteral("updated")) + QStringLiteral(" 01:00")});
        QStringList dueToday;
        for (const factory_v2::Order &order : view->page().orders) {
            if (kjson::str(order.deadline, "text") == u"Today")
                dueToday.append(kjson::str(order.deadline, "date"));
        }
        QVERIFY(!dueToday.isEmpty());
        dueToday.removeDuplicates();
        QCOMPARE(dueToday, QStringList{QStringLiteral("05/01")});
    }
};

QTEST_MAIN(TstTvJapanClock)
#include "tst_tv_japan_clock.moc"
