#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/announcements/announcements_screen.h"
#include "viewers/file_viewer_screen.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/announcements_page.php");

} // namespace

class TstAnnouncements : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::function<KScript(const KLocalHttpRequest &)> m_get;
    int m_postDelay = 0;

    AnnouncementsScreen *open(qint64 initialId = 0)
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(200, kFixture(QStringLiteral("announcements/list.json")));
        };
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) { return m_get(r); });
        m_env->server->on("POST", kPage, [this](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"ok":true})").withDelay(m_postDelay);
        });
        auto *screen = new AnnouncementsScreen(initialId);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([&] { return screen->page().has_value(); });
        return screen;
    }
    QList<KLocalHttpRequest> gets() const
    {
        QList<KLocalHttpRequest> list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (r.method == "GET")
                list.append(r);
        }
        return list;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (r.method == "POST")
                list.append(r);
        }
        return list;
    }
    AnnouncementDetailScreen *detail() const
    {
        return qobject_cast<AnnouncementDetailScreen *>(KScreen::within(m_env->top()));
    }

private slots:
    void cleanup() { m_env.reset(); }

    void listQueriesFollowTheServersReadFilter()
    {
        AnnouncementsScreen *screen = open();
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(0)),
                 QStringLiteral("lite=1&translation_watch=1&scope="));
        QCOMPARE(*screen->readFilter(), QStringLiteral("all"));
        screen->setScope(QStringLiteral("company"));
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(1)),
                 QStringLiteral("lite=1&translation_watch=1&read=all&scope=company"));
        // Cards: object records only; the paper clip stays without an address.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_8"))
                    ->findChild<QWidget *>(QStringLiteral("ann_clip")));

        // A failed reload keeps the cards and says nothing.
        m_get = [](const KLocalHttpRequest &) { return KScript::json(500, R"({"error":"x"})"); };
        screen->setScope(QString());
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !screen->isLoading(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
        QVERIFY(!screen->showsFailure());
        QVERIFY(m_env->snack().isEmpty());
    }

    void unreadCardIsMarkedReadBeforeTheDetail()
    {
        AnnouncementsScreen *screen = open();
        m_postDelay = 2000;
        kDetach(screen->openRecord(kjson::parse(R"({"id":7,"read_by_me":false})")->as_object()),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(kBodyOf(posts().first()), QByteArray(R"({"action":"mark_read","id":7})"));
        kDrainEvents(); // the mark is still on its way
        QVERIFY(!detail());
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }, 5000));
        const qsizetype before = gets().size();
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return gets().size() > before; }));

        // A read record posts nothing.
        kDetach(screen->openRecord(kjson::parse(R"({"id":8,"read_by_me":true})")->as_object()),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }));
        QCOMPARE(posts().size(), 1);
    }

    void missingInitialIdOpensNothing()
    {
        AnnouncementsScreen *screen = open(42);
        screen->setScope(QStringLiteral("x"));
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->isLoading(); }));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QCOMPARE(m_env->top(), static_cast<QWidget *>(screen));
    }

    void nativeAttachmentOpensInTheViewer()
    {
        open(7);
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }));
        AnnouncementDetailScreen *page = detail();
        QVERIFY(kWaitFor([&] { return gets().size() >= 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(1)), QStringLiteral("id=7&translation_watch=1"));
        kDetach(page->openAttachment(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            return qobject_cast<KFileViewerScreen *>(m_env->top()) != nullptr;
        }));
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &r : gets()) {
                if (r.rawQuery.contains("attachment=1"))
                    return true;
            }
            return false;
        }));
        for (const KLocalHttpRequest &r : gets()) {
            if (!r.rawQuery.contains("attachment=1"))
                continue;
            QCOMPARE(KScreenTestEnv::ownQuery(r), QStringLiteral("id=7&attachment=1"));
            QVERIFY(r.rawQuery.contains("tenant=acme"));
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
        }
    }

    void detailWithoutAttachmentAddressShowsNoAttachment()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        auto *page = new AnnouncementDetailScreen(
            kjson::parse(R"({"id":0,"title":"T","attachment_name":"x.xlsx","attachment_url":"",
                            "blocks":[],"body":"b","body_original":"o"})")->as_object(),
            kjson::Object());
        m_env->place(page);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("ann_attachment")));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("ann_detail_readers"))->text(),
                 QStringLiteral("0/0"));
        page->setShowOriginal(true);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("ann_body_text"))->text(),
                 QStringLiteral("o"));
        QVERIFY(kSettle());
        QVERIFY(m_env->server->requests().isEmpty());
    }
};

QTEST_MAIN(TstAnnouncements)
#include "tst_announcements.moc"
