/*
 * Drives screens built on the shared page frame against a loopback server and checks what the
 * frame shows while a load is pending, finished or failed. Two small screens supply the cases: one
 * puts labels into the frame's scroll, the other runs without a scroll and adds a widget of its
 * own to the body's stack. Both fetch one URL in their load coroutine, and a status other than 200
 * becomes an exception that the load cycle turns into a failure. The tests hold or script the
 * server's answers, so each state can be inspected before the next one begins.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include <memory>
#include <stdexcept>

namespace {

/// A page on the frame with a header and the busy bar: the header holds a field, the scroll
/// the page's body.
class FramedScreen final : public KScreen {
public:
    explicit FramedScreen(QString url, bool bar = true) : m_url(std::move(url))
    {
        // The options must be complete before kScreenFrame runs, because the header and its layout
        // used just below come from its result.
        KScreenFrameOptions options;
        options.header = true;
        options.busyBar = true;
        options.bar = bar;
        m_frame = kScreenFrame(this, QStringLiteral("framed"), options);
        m_field = new QLineEdit(m_frame.header);
        m_frame.headerLayout->addWidget(m_field);
    }
    [[nodiscard]] const KScreenFrame &frame() const { return m_frame; }
    [[nodiscard]] QString shown() const
    {
        // Returns an empty string while the scroll has no widget or holds something other than a
        // label, since qobject_cast gives null in both cases. Tests can therefore poll this before
        // the first load has ended.
        auto *label = qobject_cast<QLabel *>(m_frame.scroll->widget());
        return label ? label->text() : QString();
    }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override
    {
        KHttpRequest request;
        request.url = QUrl(m_url);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        const KHttpResponse response = co_await std::move(sending);
        // The ticket is tested after the wait and before the status. A load that was superseded
        // while its request was out thus ends quietly, even if its answer was an error, and does
        // not touch the frame.
        if (!ticket)
            co_return;
        if (response.status != 200)
            throw std::runtime_error("falhou");
        // The label is made without a parent. It ends up as the scroll area's widget, which is
        // where shown() looks for it, and a QScrollArea owns the widget set on it.
        m_frame.showContent(new QLabel(QString::fromUtf8(response.body)));
    }

private:
    QString m_url;
    KScreenFrame m_frame;
    QLineEdit *m_field = nullptr;
};

/// A page whose body is its own (a map, lists that scroll themselves): the frame without a
/// scroll, the page's widget beside the loading view.
class OwnBodyScreen final : public KScreen {
public:
    explicit OwnBodyScreen(QString url) : m_url(std::move(url))
    {
        KScreenFrameOptions options;
        options.scroll = false;
        m_frame = kScreenFrame(this, QStringLiteral("own"), options);
        m_page = new QLabel;
        // The page joins the stack in the constructor, so it is there before any load. It becomes
        // the current widget when load() selects it.
        m_frame.body->addWidget(m_page);
    }
    [[nodiscard]] const KScreenFrame &frame() const { return m_frame; }
    [[nodiscard]] QLabel *page() const { return m_page; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override
    {
        KHttpRequest request;
        request.url = QUrl(m_url);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        const KHttpResponse response = co_await std::move(sending);
        if (!ticket)
            co_return;
        if (response.status != 200)
            throw std::runtime_error("falhou");
        m_page->setText(QString::fromUtf8(response.body));
        // With no scroll to fill, the screen itself has to switch the stack from the loading view
        // to its page. A failed load throws before this point and leaves both the text and the
        // current widget as they were.
        m_frame.body->setCurrentWidget(m_page);
    }

private:
    QString m_url;
    KScreenFrame m_frame;
    QLabel *m_page = nullptr;
};

/// Content taller than any window, so the body scrolls.
QLabel *tallLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // In a window 640 pixels high, a 4000-pixel label leaves at least 3360 pixels to scroll,
    // whatever the header and bar take.
    label->setMinimumHeight(4000);
    return label;
}

} // namespace

// Each test builds its server before its screen, so the screen is destroyed first. Geometry is
// read after the window is exposed, when the layouts have placed their widgets.
class TestScreenFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void headerStaysAndBusyBarShowsOverContent()
    {
        KLoopbackServer server;
        // Keeping the exchanges here leaves their requests unanswered until the test calls
        // respond(). That freezes a load in flight for as long as the checks need, and the index
        // is the number of the load: 0 for the first, 1 and 2 for the reloads.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        server.onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        FramedScreen screen(server.origin() + "/page");
        screen.resize(420, 640);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const KScreenFrame &frame = screen.frame();
        QCOMPARE(frame.header->objectName(), "framed-header");
        // QRect::bottom() is top + height - 1, so touching widgets satisfy the strict comparison:
        // a header 40 high at 0 has its bottom at 39, and the body starts at 40.
        QVERIFY(frame.header->geometry().bottom() < frame.bodyHost->geometry().top());

        // The first load shows the loading view, not the bar.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(frame.body->currentWidget(), frame.loading);
        QVERIFY(frame.busy->isHidden());
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "first");
        QVERIFY(kWaitFor([&] { return screen.shown() == "first"; }));
        QVERIFY(frame.busy->isHidden());

        // The body scrolls under the header; new content keeps the place.
        const QRect headerAt = frame.header->geometry();
        frame.showContent(tallLabel("first"));
        QScrollBar *vertical = frame.scroll->verticalScrollBar();
        vertical->setValue(vertical->maximum());
        // The value is read back after the move to the end, and the check that it is above 0
        // proves the body really scrolled. Without it, comparing the positions later could pass
        // with 0 on both sides.
        const int scrolled = vertical->value();
        QVERIFY(scrolled > 0);
        QCOMPARE(frame.header->geometry(), headerAt);
        QVERIFY(frame.header->isVisible());
        // The replacement has the same minimum height as the label before it, so the old scroll
        // position is still within range and can be compared exactly.
        frame.showContent(tallLabel("first"));
        QCOMPARE(vertical->value(), scrolled);
        QCOMPARE(frame.header->geometry(), headerAt);

        // A reload over the page shows the bar along the body's top until it ends.
        screen.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QVERIFY(frame.busy->isVisible());
        QCOMPARE(frame.busy->geometry().top(), 0);
        QCOMPARE(frame.busy->width(), frame.bodyHost->width());
        QCOMPARE(screen.shown(), "first");
        // A failed reload brings no new text to wait for, so the end of the load is read from the
        // load cycle. The pane mode is not yet set for this one.
        held[1]->respond(500, {{"Content-Type", "text/plain"}}, "down");
        QVERIFY(kWaitFor([&] { return !screen.loadCycle().isLoading(); }));
        QVERIFY(frame.busy->isHidden());

        // A failed load covers the body and leaves the header usable.
        screen.loadCycle().setReloadFailure(KReloadFailure::Pane);
        screen.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        held[2]->respond(500, {{"Content-Type", "text/plain"}}, "down");
        QVERIFY(kWaitFor([&] { return screen.showsFailure(); }));
        auto *pane = screen.findChild<QWidget *>("screen-error");
        QVERIFY(pane);
        // Equal rectangles mean the pane covers the whole body and nothing more, and the next
        // check confirms that it stays clear of the header.
        QCOMPARE(pane->geometry(), frame.bodyHost->geometry());
        QVERIFY(!pane->geometry().intersects(frame.header->geometry()));
    }

    void withoutBarTheBodyStartsAtTheTop()
    {
        KLoopbackServer server;
        server.on("GET", "/page", KScript::raw(200, "text/plain", "shown"));
        FramedScreen screen(server.origin() + "/page", false);
        screen.resize(420, 640);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const KScreenFrame &frame = screen.frame();
        QVERIFY(!frame.bar);
        QVERIFY(!screen.findChild<KAppBar *>());
        QVERIFY(!screen.findChild<QWidget *>("framed-app-bar"));
        QCOMPARE(frame.header->geometry().top(), 0);
        QVERIFY(kWaitFor([&] { return screen.shown() == "shown"; }));
        // Both sides are inclusive edges: in a window 640 high, rect().bottom() is 639, so the
        // body has to reach the last row of pixels.
        QCOMPARE(frame.bodyHost->geometry().bottom(), screen.rect().bottom());
    }

    void aBodyOfItsOwnHasNoScroll()
    {
        // The page shows its own widget after the load; a failed one puts the pane over the
        // body, under the bar and its way back.
        KLoopbackServer server;
        int calls = 0;
        server.on("GET", "/page", [&calls](const KLocalHttpRequest &) {
            // The first request gets the page and each later one gets the error, so the same URL
            // serves a good load followed by a failed reload.
            return ++calls == 1 ? KScript::raw(200, "text/plain", "map")
                                : KScript::raw(500, "text/plain", "x");
        });
        OwnBodyScreen screen(server.origin() + "/page");
        screen.loadCycle().setReloadFailure(KReloadFailure::Pane);
        screen.resize(420, 640);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const KScreenFrame &frame = screen.frame();
        QVERIFY(!frame.scroll);
        QVERIFY(!screen.findChild<QScrollArea *>());
        // The two entries are the loading view and the label added by the screen's constructor.
        QCOMPARE(frame.body->count(), 2);
        QVERIFY(kWaitFor([&] { return frame.body->currentWidget() == screen.page(); }));
        QCOMPARE(screen.page()->text(), QString("map"));

        screen.reload();
        // The pane is looked up by name until it exists, as the answer arrives through the event
        // loop after reload() has returned.
        QVERIFY(kWaitFor([&] { return screen.findChild<QWidget *>("screen-error"); }));
        auto *pane = screen.findChild<QWidget *>("screen-error");
        QCOMPARE(pane->geometry(), frame.bodyHost->geometry());
        QVERIFY(frame.bar->isVisible());
        QVERIFY(!pane->geometry().intersects(frame.bar->geometry()));
    }

private:
    // Constructed with the test object, so it exists before initTestCase runs and outlasts each
    // test function.
    KTestRoot m_root;
};

QTEST_MAIN(TestScreenFrame)
#include "tst_screen_frame.moc"
