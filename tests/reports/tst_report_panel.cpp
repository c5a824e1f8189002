/*
 * Exercises the report panel that lies over the window: its shape, which report opens in it, the
 * conversation, replies, the chat group, the composer and the details. Answers of the loopback
 * server are kept in members of the test class, and the handlers read them at each request, so a
 * test shapes the next answer by changing a member first. Widgets are found by object name, and a
 * panel or home that is gone shows as null. Most steps are asynchronous: a test triggers one,
 * waits for a visible result, and then compares the recorded requests. Counts taken before a click
 * are the base for proving that exactly one more request, or none, followed.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/session.h"
#include "desktop/platform_brightness.h"
#include "screens/reports/report_panel.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Reading a report and commenting on it use the same path and differ only in the method.
const QString kViewPath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");
// Serves three things: the list by tab and page, the group of one report when group=1 is in the
// query, and, by POST, the creation of the group.
const QString kPanelPath = QStringLiteral("/api/mobile/brisel/v1/report_panel.php");

QByteArray rpanelSerialized(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

// Dereferences the parse result without a check, so it is meant for literals that are known to
// hold an object.
kjson::Object rpanelObject(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Report 12 of user 7 with an unordered conversation.
kjson::Object rpanelReport12()
{
    // The tests depend on these details: comments come as 5, 3, 4 and one without an id, with a
    // status entry in between; one text holds an ask block and a tag, another a lone bracket;
    // page_title is empty so that the context label has to step in; and the reporter, 7, is the
    // user that the list answer names as "me".
    return rpanelObject(
        "{\"ok\":true,\"report\":{\"id\":12,\"subject\":\"Press "
        "stops\",\"status\":\"in_progress\", \"status_label\":\"In "
        "progress\",\"status_color\":\"#1E5DC8\",\"is_awaiting\":false,\"is_completed\":false, "
        "\"type_label\":\"Incident\",\"created_at\":\"2026-12-14 05:52\",\"open_age\":\"3 "
        "d\",\"page_title\":\"\", \"context_label\":\"Press line 3\",\"description\":\"It stops. "
        "<i>Twice</i>\",\"reporter\":{\"id\":7}}, \"timeline\":[ "
        "{\"kind\":\"comment\",\"id\":5,\"user_id\":7,\"is_mine\":true,\"user_name\":\"Ana\","
        "\"text\":\"Mine here\",\"at\":\"09:00\"}, "
        "{\"kind\":\"status\",\"status_label\":\"Open\"}, "
        "{\"kind\":\"comment\",\"id\":3,\"user_id\":43,\"user_name\":\"Pellix\",\"text\":\"Hello "
        "```VE-ask\\n{\\\"q\\\":1}\\n``` <b>there</b>\",\"at\":\"08:00\"}, "
        "{\"kind\":\"comment\",\"id\":4,\"user_id\":77,\"user_name\":\"Forge\",\"text\":\"a < "
        "b\",\"at\":\"08:30\"}, {\"kind\":\"comment\",\"user_id\":21,\"user_name\":\"Kenji "
        "Sato\",\"text\":\"No number\",\"at\":\"07:00\"}]}");
}

/// Counts the widgets of one name put into any widget.
class RpanelMadeCount final : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, so it catches
    // widgets wherever they are added. Create it before the action to be watched.
    explicit RpanelMadeCount(QString name) : m_name(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    int made = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name is read at the moment the child is added, so a widget is counted only if it was
        // named before it got its parent.
        if (event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent *>(event)->child()->objectName() == m_name)
            ++made;
        // The event is only observed and goes on to its receiver as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_name;
};

} // namespace

/// The report panel over the window against a loopback workspace server: its frame, the route,
/// one report's conversation, the reply, the chat group, the composer shown first and the
/// details.
class TstReportPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Sent for any report id except 13. Tests change it before opening a report, because the
    // handler serialises it anew for each request.
    kjson::Object m_report;
    // The group part of the answer to group=1; by default a group that does not exist yet.
    kjson::Object m_group;
    // The group that comes back once its creation was asked for. Its deep link is empty, so the
    // link has to be made from the conversation number.
    kjson::Object m_ensured;
    QByteArray m_list;
    // Status and body of the answer to a comment, set together by the tests of a refused reply.
    int m_commentStatus = 200;
    QByteArray m_commentAnswer = "{\"ok\":true}";
    // Stands in for the user's configuration and data directories, so the chat handler can be
    // declared and removed without touching the real ones.
    QTemporaryDir m_xdg;

    // Looks through the screens recorded since recordScreens() or since the list was last cleared,
    // also those that have been closed again.
    bool made(const QString &className) const
    {
        for (const KScreenTestEnv::Made &screen : m_env->made) {
            if (screen.className == className)
                return true;
        }
        return false;
    }
    QWidget *find(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }
    // Searched anew at each call, so it turns null once the panel has closed. Do not keep the
    // pointer across a close.
    KReportPanel *panel() const { return m_env->window->findChild<KReportPanel *>(); }
    ReportPanelHome *home() const { return panel() ? panel()->home() : nullptr; }

    // Needed because both paths take GET as well as POST; counting by path alone would mix reads
    // with sends.
    QList<KLocalHttpRequest> requests(const QString &path, const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path)) {
            if (request.method == method)
                out.append(request);
        }
        return out;
    }
    // The queries of the list and of the group in order of arrival, such as "tab=open&page=1" or
    // "id=12&group=1". Tests filter by "tab=" to count list loads alone.
    QStringList panelQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : requests(kPanelPath, "GET"))
            out.append(KScreenTestEnv::ownQuery(request));
        return out;
    }

    // Window and navigator are both given the new size, so the screens under test see the width at
    // once.
    void resizeWindow(int width, int height = 860) const
    {
        m_env->window->resize(width, height);
        m_env->navigator->resize(width, height);
    }

    /// Opens the panel as the route does and waits for the report's conversation.
    bool openReport(qint64 id = 12)
    {
        // Goes through the named route and not through the panel's own methods, so the choice
        // between panel and full page is part of what is tested.
        kDetach(KNav::instance().open(QStringLiteral("report"), KOpenParams{id, {}, {}, {}}),
                QStringLiteral("test"));
        return kWaitFor(
            [&] { return home() && find(QStringLiteral("report-panel-conversation")); });
    }

    // Missing and disabled buttons are reported by name. A click on a disabled button would have
    // no effect and would only show up later as a wait that fails.
    void click(const QString &name) const
    {
        auto *button = m_env->window->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Writes or removes the desktop entry and the default for the velchat scheme under m_xdg. The
    // old files are always deleted first, so passing false leaves no handler behind from an
    // earlier test.
    void declareChatHandler(bool present)
    {
        const QString list = m_xdg.filePath(QStringLiteral("config/mimeapps.list"));
        QFile::remove(list);
        QFile::remove(m_xdg.filePath(QStringLiteral("data/applications/velchat.desktop")));
        if (!present)
            return;
        QDir().mkpath(m_xdg.filePath(QStringLiteral("data/applications")));
        QFile desktop(m_xdg.filePath(QStringLiteral("data/applications/velchat.desktop")));
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        // The declared program is "true", so starting it for real would do nothing.
        desktop.write("[Desktop Entry]\nType=Application\nName=Velchat\nExec=true %u\n"
                      "MimeType=x-scheme-handler/velchat;\n");
        // Closing writes the entry out before the list that refers to it is made.
        desktop.close();
        QFile mime(list);
        QVERIFY(mime.open(QIODevice::WriteOnly));
        mime.write("[Default Applications]\nx-scheme-handler/velchat=velchat.desktop\n");
    }

private Q_SLOTS:
    // Runs once, ahead of all tests, so every lookup of a handler reads the temporary directories
    // and never the settings of the person running the tests.
    void initTestCase()
    {
        QDir().mkpath(m_xdg.filePath(QStringLiteral("config")));
        QDir().mkpath(m_xdg.filePath(QStringLiteral("data")));
        qputenv("XDG_CONFIG_HOME", m_xdg.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_xdg.filePath(QStringLiteral("data")).toUtf8());
    }

    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 860));
        // Fixed to light so that results do not depend on the desktop the tests run on.
        KPlatformBrightness::setOverride(KBrightness::light);
        // Without this, made() would have nothing to look through.
        m_env->recordScreens();
        m_report = rpanelReport12();
        // Two agents are listed although the group does not exist yet. The conversation takes the
        // agent mark of user 77 from here.
        m_group =
            rpanelObject("{\"exists\":false,\"members\":[{\"uid\":43,\"name\":\"Pellix\",\"kind\":"
                         "\"agent\"}, {\"uid\":77,\"name\":\"Forge\",\"kind\":\"agent\"}]}");
        m_ensured = rpanelObject("{\"exists\":true,\"conversation_id\":99,\"deep_link\":\"\", "
                                 "\"web_url\":\"https://chat.brisel-web.test/c/99\"}");
        // "me" is 7, the reporter of report 12. This match is what keeps that report in the panel.
        m_list = "{\"me\":7,\"counts\":{\"open\":1},\"has_more\":false,\"items\":[{\"id\":12,"
                 "\"subject\":\"Press stops\"}]}";
        m_commentStatus = 200;
        m_commentAnswer = "{\"ok\":true}";
        // By default no chat application is known; only chatGroupLinks declares one.
        declareChatHandler(false);
        // Report 13 belongs to user 9 and has no timeline. Every other id, 14 included, gets
        // m_report.
        m_env->server->on("GET", kViewPath, [this](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("id")) == u"13")
                return KScript::json(200, "{\"report\":{\"id\":13,\"subject\":\"Blank "
                                          "labels\",\"reporter\":{\"id\":9}}}");
            return KScript::json(200, rpanelSerialized(m_report));
        });
        // The group and the list share this path, and group=1 tells them apart. The list answer
        // ignores tab and page, so tests check those in the query.
        m_env->server->on("GET", kPanelPath, [this](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("group")) == u"1")
                return KScript::json(
                    200, rpanelSerialized(kjson::Object{{"me", 7}, {"group", m_group}}));
            return KScript::json(200, m_list);
        });
        m_env->server->on("POST", kPanelPath, [this](const KLocalHttpRequest &) {
            return KScript::json(
                200, rpanelSerialized(kjson::Object{{"ok", true}, {"group", m_ensured}}));
        });
        m_env->server->on("POST", kViewPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_commentStatus, m_commentAnswer);
        });
    }

    void cleanup()
    {
        // The override is global, so it has to be taken back or it would reach into the next test.
        KPlatformBrightness::setOverride(std::nullopt);
        m_env.reset();
    }

    void helpers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Only the block is cut out and the spaces on both sides stay, hence the two spaces in "a
        // b". Spaces at the ends are dropped, as the next row shows: " mid " becomes "mid".
        QTest::newRow("ask block, any case") << "clean"
                                             << "a ```VE-Ask\nx\ny``` b"
                                             << "a  b";
        QTest::newRow("two ask blocks") << "clean"
                                        << "```ve-ask 1``` mid ```ve-ask 2```"
                                        << "mid";
        QTest::newRow("bold tag") << "clean"
                                  << "<b>there</b>"
                                  << "there";
        // A bracket that opens no tag is ordinary text and has to stay.
        QTest::newRow("lone bracket") << "clean"
                                      << "a < b"
                                      << "a < b";
        // Without its closing fence nothing is removed, so a half-written block does not swallow
        // the rest of the message.
        QTest::newRow("unclosed block stays") << "clean"
                                              << "```ve-ask open"
                                              << "```ve-ask open";
        // The first letters of the first and the last word are used, so "maria" is skipped. Extra
        // spaces do not count as words.
        QTest::newRow("three words") << "initials"
                                     << "  ana   maria  lima "
                                     << "AL";
        QTest::newRow("one word") << "initials"
                                  << "kenji"
                                  << "K";
        // A name without letters still needs something to show in its avatar.
        QTest::newRow("blank") << "initials"
                               << "   "
                               << "?";
    }
    void helpers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(kind == u"clean" ? reportPanelClean(in) : reportPanelInitials(in), out);
    }

    // Below 720 the panel is a sheet over the full width, from 720 on it is a panel at the side.
    // The side widths fit 62 per cent of the window, rounded down: 720 gives 446 and 899 gives
    // 557. For 1200 that would be 744, but the width is held at 480.
    void layoutFollowsTheWindowAtOpening_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("boxWidth");
        QTest::newRow("719") << 719 << "report-panel-sheet" << 719;
        QTest::newRow("720") << 720 << "report-panel-side" << 446;
        QTest::newRow("899") << 899 << "report-panel-side" << 557;
        QTest::newRow("1200") << 1200 << "report-panel-side" << 480;
    }
    void layoutFollowsTheWindowAtOpening()
    {
        QFETCH(int, width);
        QFETCH(QString, box);
        QFETCH(int, boxWidth);
        resizeWindow(width);
        QVERIFY(openReport());
        QWidget *surface = find(box);
        QVERIFY(surface);
        QVERIFY(kWaitFor([&] { return surface->width() == boxWidth; }));
        // 94 per cent of 860 is 808.4, cut to 808; two pixels are allowed for rounding.
        if (box == u"report-panel-sheet")
            QVERIFY(std::abs(surface->height() - int(860 * 0.94)) <= 2);
        // Resizing keeps the layout and the side panel's width.
        resizeWindow(width == 719 ? 1000 : 700, 800);
        // The new widths, 1000 for the sheet and 700 for the others, lie on the other side of the
        // 720 limit, so a layout chosen again on resize would be noticed here.
        QVERIFY(kSettle());
        QVERIFY(find(box));
        if (box == u"report-panel-side")
            QCOMPARE(find(box)->width(), boxWidth);
        // A click outside the panel closes it.
        auto *outside = find(QStringLiteral("report-panel-outside"));
        QVERIFY(outside);
        QTest::mouseClick(outside, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(kWaitFor([&] { return !panel(); }));
    }

    void routeAsksForTheReportTheGroupAndTheList()
    {
        QVERIFY(openReport());
        // The report is asked for once. The group and list requests are looked up by content, as
        // their order is not fixed.
        QCOMPARE(requests(kViewPath, "GET").size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(requests(kViewPath, "GET").first()),
                 QStringLiteral("id=12"));
        QVERIFY(panelQueries().contains(QStringLiteral("id=12&group=1")));
        QVERIFY(panelQueries().contains(QStringLiteral("tab=open&page=1")));
        // "#12" and the subject in the header.
        auto *title = qobject_cast<QLabel *>(find(QStringLiteral("report-panel-detail-title")));
        QCOMPARE(title->text(), QStringLiteral("Press stops"));
        // Plain text makes sure that a subject containing tags is shown as written.
        QCOMPARE(title->textFormat(), Qt::PlainText);
    }

    void anotherReportersReportOpensTheFullPage()
    {
        // openReport() is not used because it waits for a conversation, which this report is not
        // meant to show in the panel.
        kDetach(KNav::instance().open(QStringLiteral("report"), KOpenParams{13, {}, {}, {}}),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return made(QStringLiteral("ReportDetailScreen")); }));
        // The full page gets the id and the subject, so it has a title before its own data
        // arrives.
        const kjson::Object values = m_env->made.last().values;
        QCOMPARE(kjson::integer(values, "id"), 13);
        QCOMPARE(kjson::str(values, "title"), QStringLiteral("Blank labels"));
        QVERIFY(kWaitFor([&] { return !panel(); }));

        // While the user's own id is unknown, the report stays in the panel.
        m_env->made.clear();
        m_list = "{\"counts\":{},\"items\":[]}";
        // Neither answer names the user now: the group part says 0 and the list says nothing.
        // Reporter 9 can then not be told from the user, so the report may not be sent to the full
        // page.
        m_env->server->on("GET", kPanelPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("group")) == u"1")
                return KScript::json(200, "{\"me\":0}");
            return KScript::json(200, "{\"items\":[]}");
        });
        // A panel that is there but still loading is enough at this point, since the next wait
        // asks for the complete state.
        QVERIFY(openReport(13) || home());
        // All four conditions have to hold in the same moment: the panel is open, it shows report
        // 13, there is no retry button, and the conversation is built.
        QVERIFY(kWaitFor([&] {
            return home() && home()->detailId() == 13 &&
                   !find(QStringLiteral("report-panel-retry")) &&
                   find(QStringLiteral("report-panel-conversation"));
        }));
        QVERIFY(!made(QStringLiteral("ReportDetailScreen")));
    }

    void conversationOrderTextsAndAuthors()
    {
        QVERIFY(openReport());
        QWidget *list = find(QStringLiteral("report-panel-conversation-list"));
        // Sorted by id, the message without one first.
        QStringList order;
        // The text label inside a bubble shares the prefix of the bubbles, so it is left out by
        // its full name.
        for (QWidget *child : list->findChildren<QWidget *>()) {
            if ((child->objectName().startsWith(QStringLiteral("report-panel-bubble-")) ||
                 child->objectName().startsWith(QStringLiteral("report-panel-pellix-bubble-"))) &&
                child->objectName() != u"report-panel-bubble-text")
                order.append(child->objectName());
        }
        // The message without an id counts as 0 and comes first. The status entry gives no bubble,
        // and the user's own message is marked by the suffix "-mine".
        QCOMPARE(order, (QStringList{"report-panel-bubble-0", "report-panel-pellix-bubble-3",
                                     "report-panel-bubble-4", "report-panel-bubble-5-mine"}));
        const auto textOf = [&](const QString &bubble) {
            auto *label =
                find(bubble)->findChild<QLabel *>(QStringLiteral("report-panel-bubble-text"));
            return label ? label->text() : QString();
        };
        // The ask block and the tags are gone, while the space on each side of the block remains.
        QCOMPARE(textOf(QStringLiteral("report-panel-pellix-bubble-3")),
                 QStringLiteral("Hello  there"));
        QCOMPARE(textOf(QStringLiteral("report-panel-bubble-4")), QStringLiteral("a < b"));
        // The assistant: its name, pill and avatar; the agent member: its pill and badge.
        QVERIFY(find(QStringLiteral("report-panel-pellix-name-3")));
        QVERIFY(find(QStringLiteral("report-panel-pellix-avatar")));
        QStringList pills;
        for (QWidget *pill : list->findChildren<QWidget *>(QStringLiteral("report-panel-ai-pill")))
            pills.append(pill->accessibleName());
        // Both users are listed as agents of the group, yet 43 is labelled as the assistant and 77
        // as an agent. The pills follow the order of the messages.
        QCOMPARE(pills, (QStringList{"AI assistant", "AI agent"}));
        QCOMPARE(list->findChildren<QWidget *>(QStringLiteral("report-panel-agent-badge")).size(),
                 1);
        // Mine: on the right, named "You", no avatar.
        QWidget *mine = find(QStringLiteral("report-panel-bubble-5-mine"));
        // The right edge of the bubble has to end within 20 pixels of the right edge of the list.
        // This is awaited because the position is known only after the layout has run.
        QVERIFY(kWaitFor(
            [&] { return mine->mapTo(list, QPoint(mine->width(), 0)).x() > list->width() - 20; }));
        QVERIFY(mine->parentWidget()->findChildren<QLabel *>().size() > 0);
        bool you = false;
        // The name stands beside the bubble under the same parent, not inside it, so the search
        // starts one level up.
        for (QLabel *label : mine->parentWidget()->findChildren<QLabel *>())
            you = you || label->text() == u"You";
        QVERIFY(you);
        // Opened at its end.
        QScrollArea *scroll = home()->conversationScroll();
        QVERIFY(kWaitFor([&] {
            return scroll->verticalScrollBar()->value() == scroll->verticalScrollBar()->maximum();
        }));
    }

    void longConversationIsBuiltFromItsEnd()
    {
        kjson::Array timeline;
        // Sent with the newest message first, so the right order on screen can only come from
        // sorting.
        for (int i = 70; i >= 1; --i)
            timeline.push_back(
                kjson::Object{{"kind", "comment"},
                              {"id", i},
                              {"user_id", 21},
                              {"user_name", "Kenji Sato"},
                              {"text", kjson::jstr(QStringLiteral("Line %1").arg(i))}});
        m_report["timeline"] = timeline;
        QVERIFY(openReport());
        QWidget *list = find(QStringLiteral("report-panel-conversation-list"));
        const auto shown = [&] {
            QList<int> ids;
            for (QWidget *child : list->findChildren<QWidget *>()) {
                // The prefix has 20 characters, so what follows is the message id:
                // "report-panel-bubble-70" gives 70.
                if (child->objectName().startsWith(QStringLiteral("report-panel-bubble-")) &&
                    child->objectName() != u"report-panel-bubble-text")
                    ids.append(child->objectName().mid(20).toInt());
            }
            return ids;
        };
        // Messages are added in slices, so the order is compared only after all 70 are there.
        QVERIFY(kWaitFor([&] { return shown().size() == 70; }));
        QList<int> expected;
        for (int i = 1; i <= 70; ++i)
            expected.append(i);
        // In the order of the list's layout.
        QList<int> ids;
        // The children of a widget are listed in the order they were added, which for a
        // conversation built from its end is not the reading order. The layout gives the real one.
        for (int i = 0; i < list->layout()->count(); ++i) {
            QWidget *item = list->layout()->itemAt(i)->widget();
            // A layout can also hold items without a widget, such as spacers.
            if (!item)
                continue;
            for (QWidget *child : item->findChildren<QWidget *>()) {
                if (child->objectName().startsWith(QStringLiteral("report-panel-bubble-")) &&
                    child->objectName() != u"report-panel-bubble-text")
                    ids.append(child->objectName().mid(20).toInt());
            }
        }
        QCOMPARE(ids, expected);
        // The reader stays at the end while older messages are added above.
        QScrollBar *bar = home()->conversationScroll()->verticalScrollBar();
        // A maximum above zero shows that the conversation is taller than its view. Without that,
        // being at the end would mean nothing.
        QVERIFY(kWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));
    }

    // Eight messages are the most that are built together with the report, and the ninth already
    // brings the slices in. With cardEvery at 7, ids 7, 14 and so on up to 56 become cards, eight
    // among 61 messages. At 1 every message is a card, and 0 means none.
    void conversationsOfEveryLengthKeepTheirOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cardEvery");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("short: built with the report") << 8 << 0 << true;
        QTest::newRow("one more: built in slices") << 9 << 0 << false;
        QTest::newRow("long, with reply cards") << 61 << 7 << false;
        QTest::newRow("cards back to back") << 12 << 1 << false;
    }
    void conversationsOfEveryLengthKeepTheirOrder()
    {
        QFETCH(int, count);
        QFETCH(int, cardEvery);
        QFETCH(bool, atOnce);
        kjson::Array timeline;
        for (int i = count; i >= 1; --i) {
            kjson::Object item{{"kind", "comment"},
                               {"id", i},
                               {"user_id", 21},
                               {"user_name", "Kenji Sato"},
                               {"text", kjson::jstr(QStringLiteral("Line %1").arg(i))}};
            // The first test keeps the remainder from being taken with zero.
            if (cardEvery > 0 && i % cardEvery == 0) {
                kjson::Object tab{
                    {"lang", "en"}, {"label", "English"}, {"title", "Fixed"}, {"summary", "Done."}};
                item["card"] = kjson::Object{{"state", "done"}, {"tabs", kjson::Array{tab}}};
            }
            timeline.push_back(item);
        }
        m_report["timeline"] = timeline;
        QVERIFY(openReport());
        QWidget *list = find(QStringLiteral("report-panel-conversation-list"));
        // Message ids in the order the reader sees them, top to bottom.
        const auto shown = [&] {
            // Pairs of height and id, so sorting puts the messages in the order they are seen,
            // whatever the order in which they were made.
            QList<QPair<int, int>> placed;
            for (QWidget *child : list->findChildren<QWidget *>()) {
                const QString name = child->objectName();
                int id = 0;
                // This prefix has 23 characters and the one for bubbles 20; the number starts
                // right behind it.
                if (name.startsWith(QStringLiteral("report-panel-card-item-")))
                    id = name.mid(23).toInt();
                else if (name.startsWith(QStringLiteral("report-panel-bubble-")) &&
                         name != u"report-panel-bubble-text")
                    id = name.mid(20).toInt();
                // Names that do not end in a number give 0 and are left out.
                if (id > 0)
                    placed.append({child->mapTo(list, QPoint(0, 0)).y(), id});
            }
            std::sort(placed.begin(), placed.end());
            QList<int> ids;
            for (const auto &[y, id] : placed)
                ids.append(id);
            return ids;
        };
        QList<int> expected;
        for (int i = 1; i <= count; ++i)
            expected.append(i);
        // Compared without any further wait: a short conversation must be complete as soon as it
        // appears.
        if (atOnce)
            QCOMPARE(shown(), expected);
        QVERIFY(kWaitFor([&] { return shown().size() == count; }));
        QVERIFY(kWaitFor([&] {
            // Applies a pending layout first; otherwise the heights could still be those from
            // before the last slice was added.
            list->layout()->activate();
            return shown() == expected;
        }));
        // Opened at its end, and kept there while older messages came above.
        QScrollBar *bar = home()->conversationScroll()->verticalScrollBar();
        QVERIFY(kWaitFor([&] { return bar->value() == bar->maximum(); }));
    }

    void longConversationBuiltAgainKeepsItsNewestMessages()
    {
        kjson::Array timeline;
        for (int i = 1; i <= 40; ++i)
            timeline.push_back(
                kjson::Object{{"kind", "comment"},
                              {"id", i},
                              {"user_id", 21},
                              {"user_name", "Kenji Sato"},
                              {"text", kjson::jstr(QStringLiteral("Line %1").arg(i))}});
        m_report["timeline"] = timeline;
        QVERIFY(openReport());
        // The oldest message is built last, so its bubble means that the whole conversation is
        // there.
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-bubble-1")); }));
        // The other face and back: the newest message shows at once, the rest follows.
        home()->setDetailTab(QStringLiteral("info"));
        home()->setDetailTab(QStringLiteral("conv"));
        // Taken from the current scroll area, so that bubbles of the earlier build are not found
        // by mistake.
        QWidget *list = home()->conversationScroll()->widget();
        QVERIFY(list->findChild<QWidget *>(QStringLiteral("report-panel-bubble-40")));
        // Checked before the event loop runs again. The oldest message must still be missing here,
        // which proves that the rebuild also goes in slices.
        QVERIFY(!list->findChild<QWidget *>(QStringLiteral("report-panel-bubble-1")));
        QVERIFY(kWaitFor(
            [&] { return list->findChild<QWidget *>(QStringLiteral("report-panel-bubble-1")); }));
    }

    void messageTextIsSelectableUnderThePointer()
    {
        QVERIFY(openReport());
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-bubble-4")); }));
        auto *label = find(QStringLiteral("report-panel-bubble-4"))
                          ->findChild<QLabel *>(QStringLiteral("report-panel-bubble-text"));
        QVERIFY(label);
        // The pointer's arrival is sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(label, &enter);
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Entering must not change the text: the lone bracket could be lost if the label began to
        // read it as markup.
        QCOMPARE(label->text(), QStringLiteral("a < b"));
    }

    void replySendsTheTrimmedTextAndReloads()
    {
        QVERIFY(openReport());
        auto *send = qobject_cast<QPushButton *>(find(QStringLiteral("report-panel-send")));
        // An empty field offers nothing to send, and neither does one with only spaces and line
        // breaks, as the next step shows.
        QVERIFY(!send->isEnabled());
        home()->replyField()->setPlainText(QStringLiteral("   \n "));
        QVERIFY(
            !qobject_cast<QPushButton *>(find(QStringLiteral("report-panel-send")))->isEnabled());
        home()->replyField()->setPlainText(QStringLiteral("  ok "));
        // Taken right before the click, because opening the report has already caused requests of
        // both kinds.
        const int viewGets = int(requests(kViewPath, "GET").size());
        const int listGets = int(panelQueries().filter(QStringLiteral("tab=")).size());
        click(QStringLiteral("report-panel-send"));
        QVERIFY(kWaitFor([&] { return home()->toastText() == u"Message sent."; }));
        QCOMPARE(requests(kViewPath, "POST").size(), 1);
        // The whole body is compared, including the order of its keys, and "  ok " has been
        // trimmed to "ok".
        QCOMPARE(requests(kViewPath, "POST").first().body,
                 QByteArray("{\"id\":12,\"action\":\"comment\",\"comment_text\":\"ok\"}"));
        // A sent reply loads the list once more and, as checked next, the report as well.
        QVERIFY(kWaitFor(
            [&] { return panelQueries().filter(QStringLiteral("tab=")).size() == listGets + 1; }));
        QCOMPARE(requests(kViewPath, "GET").size(), viewGets + 1);
        QVERIFY(home()->replyField()->toPlainText().isEmpty());
    }

    // The message of a server error is not shown and a general text takes its place. An answer
    // with status 200 and ok false is also a refusal, and there its own message is shown if it has
    // one.
    void refusedReplyKeepsTheText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server error")
            << 500 << QByteArray("{\"message\":\"db\"}") << "Could not send. Try again.";
        QTest::newRow("ok false") << 200 << QByteArray("{\"ok\":false}")
                                  << "Could not send. Try again.";
        QTest::newRow("ok false, message")
            << 200 << QByteArray("{\"ok\":false,\"message\":\"Closed\"}") << "Closed";
    }
    void refusedReplyKeepsTheText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        m_commentStatus = status;
        m_commentAnswer = answer;
        QVERIFY(openReport());
        home()->replyField()->setPlainText(QStringLiteral("ok"));
        const int viewGets = int(requests(kViewPath, "GET").size());
        click(QStringLiteral("report-panel-send"));
        // The toast can appear while the sending is still being wound up, so the end of the busy
        // state is awaited too.
        QVERIFY(kWaitFor([&] { return !home()->toastText().isEmpty() && !home()->busy(); }));
        QCOMPARE(home()->toastText(), toast);
        QVERIFY(home()->toastBad());
        // The text stays in the field so the user can try again without typing it anew, and
        // nothing is reloaded.
        QCOMPARE(home()->replyField()->toPlainText(), QStringLiteral("ok"));
        QCOMPARE(requests(kViewPath, "GET").size(), viewGets);
        QVERIFY(find(QStringLiteral("report-panel-send"))->isEnabled());
    }

    // An empty group keeps the default, a group that does not exist, so it has to be created
    // first. An empty launched, web or toast column means that the row expects nothing of that
    // kind.
    void chatGroupLinks_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("launched");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("toast");
        QTest::newRow("ensured, app") << QByteArray() << true << "velchat://chat?c=99"
                                      << ""
                                      << "";
        // A deep link with another scheme is not opened. Although a handler and a conversation
        // number are present, the expected way out is the web page.
        QTest::newRow("file link, trusted page")
            << QByteArray(
                   "{\"exists\":true,\"deep_link\":\"file:///etc/passwd\",\"conversation_id\":99, "
                   "\"web_url\":\"https://chat.brisel-web.test/c/99\"}")
            << true << ""
            << "https://chat.brisel-web.test/c/99"
            << "";
        // With no handler and a page on a host that is not accepted, nothing is opened and the
        // user is told so.
        QTest::newRow("no app, untrusted page")
            << QByteArray("{\"exists\":true,\"conversation_id\":99,\"web_url\":\"https://"
                          "evil.example/c/99\"}")
            << false << ""
            << ""
            << "Could not complete the action.";
        // The link names conversation 5 and the number says 99; the link is used. Its scheme is in
        // capitals and has to be recognised all the same.
        QTest::newRow("deep link wins over the number")
            << QByteArray(
                   "{\"exists\":true,\"deep_link\":\"VELCHAT://chat?c=5\",\"conversation_id\":99}")
            << true << "VELCHAT://chat?c=5"
            << ""
            << "";
    }
    void chatGroupLinks()
    {
        QFETCH(QByteArray, group);
        QFETCH(bool, handler);
        QFETCH(QString, launched);
        QFETCH(QString, web);
        QFETCH(QString, toast);
        // The handler has to be in place before the click that looks for it.
        declareChatHandler(handler);
        if (!group.isEmpty())
            m_group = kjson::parse(group)->as_object();
        // The file scheme is recorded too, so that a launch of a file link would be seen and not
        // lost.
        KUrlRecorder chat({QStringLiteral("velchat"), QStringLiteral("file")});
        KUrlRecorder browser({QStringLiteral("https")});
        QVERIFY(openReport());
        click(QStringLiteral("report-panel-velchat"));
        if (!launched.isEmpty()) {
            QVERIFY(kWaitFor([&] { return !chat.urls.isEmpty(); }, 10000));
            // Both sides pass through QUrl, which writes the scheme in small letters, so the row
            // with capitals can be compared.
            QCOMPARE(chat.urls.first().toString(), QUrl(launched).toString());
        }
        if (!web.isEmpty()) {
            QVERIFY(kWaitFor([&] { return !browser.urls.isEmpty(); }, 10000));
            QCOMPARE(browser.urls.first().toString(), web);
        }
        if (!toast.isEmpty()) {
            QVERIFY(kWaitFor([&] { return home()->toastText() == toast; }, 10000));
            QVERIFY(home()->toastBad());
            QVERIFY(browser.urls.isEmpty());
        }
        // Holds for every row: whatever was launched, it was never a file link.
        for (const QUrl &url : chat.urls)
            QVERIFY(url.scheme() != u"file");
        // The group is created only when it does not exist; an existing one must not cause a POST.
        QCOMPARE(requests(kPanelPath, "POST").size(), group.isEmpty() ? 1 : 0);
        if (group.isEmpty())
            QCOMPARE(requests(kPanelPath, "POST").first().body,
                     QByteArray("{\"id\":12,\"action\":\"group_ensure\"}"));
    }

    void archivedGroupAndStripRules()
    {
        m_group = rpanelObject("{\"exists\":true,\"archived\":true,\"members\":[{\"uid\":43,"
                               "\"name\":\"Pellix\"},{\"uid\":5,\"name\":\"Rui Costa\"}]}");
        QVERIFY(openReport());
        auto *note = qobject_cast<QLabel *>(find(QStringLiteral("report-panel-group-note")));
        QCOMPARE(note->text(),
                 QStringLiteral("Group archived (report completed). The history stays here."));
        QVERIFY(!find(QStringLiteral("report-panel-velchat")));
        // The archived group has two members, but only one avatar goes by this name. In the
        // conversation Pellix's avatar has a name of its own, report-panel-pellix-avatar.
        QCOMPARE(find(QStringLiteral("report-panel-group-wrap"))
                     ->findChildren<QWidget *>(QStringLiteral("report-panel-avatar"))
                     .size(),
                 1);

        // Someone else's report (opened from the list) whose group nobody may join: no strip,
        // no reply field.
        m_group = rpanelObject("{\"exists\":false,\"can_join\":false,\"is_member\":false}");
        // A copy is changed and then put back, so the remaining fields of the report stay as they
        // are.
        kjson::Object report = m_report["report"].as_object();
        report["reporter"] = kjson::Object{{"id", 8}};
        m_report["report"] = report;
        // Opened from the panel's home and not by the route, so a report of user 8 stays in the
        // panel and does not move to the full page. The server answers id 14 with the changed
        // m_report.
        kDetach(home()->openDetail(14), QStringLiteral("test"));
        // The old report's widgets may still be there at first, so the id, the end of the busy
        // state, the missing strip and the conversation are awaited together.
        QVERIFY(kWaitFor([&] {
            return home()->detailId() == 14 && !home()->busy() &&
                   !find(QStringLiteral("report-panel-group")) &&
                   find(QStringLiteral("report-panel-conversation"));
        }));
        QVERIFY(panel());
        QVERIFY(!find(QStringLiteral("report-panel-reply")));
    }

    void composerFirstWithThePermission()
    {
        // Set before the panel opens, since this permission decides whether the composer is put on
        // top of the list.
        KSession::instance().setPermissions(rpanelObject("{\"bug_reports.create\":true}"));
        kDetach(KNav::instance().openReportPanel(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-new-view")); }));
        QVERIFY(made(QStringLiteral("ReportComposeScreen")));
        // The list lies below the composer, which is why closing the composer leads to the list
        // and not out of the panel.
        QCOMPARE(panel()->navigator()->depth(), 2);
        // The composer sent a report: the list goes back to "open" and loads again.
        QVERIFY(kWaitFor([&] { return panelQueries().size() == 1; }));
        // Moves away from the "open" tab, so that the return to it after sending can be seen in
        // the next query.
        home()->setTab(QStringLiteral("done"));
        const int lists = int(panelQueries().size());
        // The value true stands for a report that was sent.
        panel()->navigator()->pop(QVariant(true));
        QVERIFY(kWaitFor([&] { return panelQueries().size() == lists + 1; }));
        QCOMPARE(panelQueries().last(), QStringLiteral("tab=open&page=1"));
        // "My reports" leaves the composer.
        kDetach(home()->newReport(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-my-reports")); }));
        click(QStringLiteral("report-panel-my-reports"));
        QVERIFY(kWaitFor([&] { return panel()->navigator()->depth() == 1; }));
        // A click outside closes the panel over the composer too.
        kDetach(home()->newReport(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-new-view")); }));
        QTest::mouseClick(find(QStringLiteral("report-panel-outside")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(kWaitFor([&] { return !panel(); }));

        // With the list asked for, or without the permission: no composer.
        m_env->made.clear();
        // The second argument asks for the list, which takes precedence over the permission to
        // create reports.
        kDetach(KNav::instance().openReportPanel(nullptr, true), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-list")); }));
        // Gives a composer that opens late the chance to appear before its absence is checked.
        QVERIFY(kSettle());
        QVERIFY(!find(QStringLiteral("report-panel-new-view")));
        panel()->close();
        QVERIFY(kWaitFor([&] { return !panel(); }));
        // Without any permission the plain call ends on the list as well.
        KSession::instance().setPermissions({});
        kDetach(KNav::instance().openReportPanel(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-list")); }));
        QVERIFY(kSettle());
        QVERIFY(!find(QStringLiteral("report-panel-new-view")));
        // The record was cleared before the first of these two openings, so this covers both of
        // them.
        QVERIFY(!made(QStringLiteral("ReportComposeScreen")));
    }

    void backLeavesTheReportThenClosesThePanel()
    {
        // Opened on a report, the panel makes the list's face only when the list shows.
        RpanelMadeCount listFaces(QStringLiteral("report-panel-list-face"));
        QVERIFY(openReport());
        // Zero shows that the list's face is not built in advance while a report is shown.
        QCOMPARE(listFaces.made, 0);
        const int lists = int(panelQueries().filter(QStringLiteral("tab=")).size());
        click(QStringLiteral("report-panel-back"));
        // Going back loads the list again, even though opening the panel had already asked for it.
        QVERIFY(kWaitFor(
            [&] { return panelQueries().filter(QStringLiteral("tab=")).size() == lists + 1; }));
        QCOMPARE(panelQueries().last(), QStringLiteral("tab=open&page=1"));
        QVERIFY(find(QStringLiteral("report-panel-list")));
        QVERIFY(listFaces.made > 0);
        // Back on the list closes the panel.
        QVERIFY(!panel()->navigator()->back());
    }

    // An open report shows how long it has been open; a completed one shows by whom and when it
    // was resolved instead. A value that is only a dash or spaces hides its row.
    void detailsRows_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("open") << QByteArray("{}")
                              << QStringList{"status", "type", "opened_at", "open_for", "page"};
        QTest::newRow("completed")
            << QByteArray(
                   "{\"is_completed\":true,\"resolved_by\":{\"name\":\"Kenji\",\"at\":\"16:20\"}}")
            << QStringList{"status", "type", "opened_at", "resolved_by", "resolved_at", "page"};
        QTest::newRow("dash hides") << QByteArray("{\"type_label\":\"—\",\"open_age\":\"  \"}")
                                    << QStringList{"status", "opened_at", "page"};
    }
    void detailsRows()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QStringList, rows);
        kjson::Object report = m_report["report"].as_object();
        const kjson::Object changes = kjson::parse(patch)->as_object();
        // The patch replaces single fields, so each row of the table names only what differs from
        // report 12.
        for (const auto &entry : changes)
            report[entry.key()] = entry.value();
        m_report["report"] = report;
        QVERIFY(openReport());
        click(QStringLiteral("report-panel-sub-info"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-details")); }));
        QStringList shown;
        for (QWidget *row : find(QStringLiteral("report-panel-info"))->findChildren<QWidget *>()) {
            // The prefix has 18 characters, so "report-panel-info-status" gives "status".
            if (row->objectName().startsWith(QStringLiteral("report-panel-info-")))
                shown.append(row->objectName().mid(18));
        }
        // Compares the order as well as the selection of the rows.
        QCOMPARE(shown, rows);
        // An empty page title falls back to the context label.
        bool context = false;
        for (QLabel *label :
             find(QStringLiteral("report-panel-info-page"))->findChildren<QLabel *>())
            context = context || label->text() == u"Press line 3";
        QVERIFY(context);
        auto *description =
            qobject_cast<QLabel *>(find(QStringLiteral("report-panel-description")));
        // The tags around the last word are removed and the text between them is kept.
        QCOMPARE(description->text(), QStringLiteral("It stops. Twice"));
        QVERIFY(find(QStringLiteral("report-panel-full")));
    }

    void followsTheDesktopBrightness()
    {
        // Set before opening, so the panel has to start out dark and not switch to it later.
        KPlatformBrightness::setOverride(KBrightness::dark);
        QVERIFY(openReport());
        QVERIFY(find(QStringLiteral("report-panel-dark")));
        // The overlay behind the panel has a colour of its own, which must change together with
        // the panel's content.
        QCOMPARE(KOverlayHost::optionsOf(panel())->surface, KTone::kSlate900);
        // Changed while the panel is open: it has to follow without being opened again.
        KPlatformBrightness::setOverride(KBrightness::light);
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-light")); }));
        QCOMPARE(KOverlayHost::optionsOf(panel())->surface, QColor(Qt::white));
        // The desktop portal reports 1 for dark and 2 for light. With 0 there is no preference, so
        // no brightness is given.
        QCOMPARE(KPlatformBrightness::fromPortal(1), std::optional<KBrightness>(KBrightness::dark));
        QCOMPARE(KPlatformBrightness::fromPortal(2),
                 std::optional<KBrightness>(KBrightness::light));
        QCOMPARE(KPlatformBrightness::fromPortal(0), std::nullopt);
    }
};

QTEST_MAIN(TstReportPanel)
#include "tst_report_panel.moc"
