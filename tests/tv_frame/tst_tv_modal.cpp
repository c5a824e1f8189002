// The television kit's detail modal: loading records and late answers, the idle countdown, the
// remote keys, the order overview and the frame's layout, the drawing area with its caches, and
// 3D models; plus the check page against the sample workspace.
#include "kit_samples.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "kits/tv_frame/dxf_view.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_check_page.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/runtime/completion.h"
#include "ui/theme/motion.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsSceneEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

/// An in-process source: records every call ("detail 7 pt", "fileMeta 1 901 pt", …), answers
/// from its tables, holds the answers of the operations named in `held` until released, and
/// fails the operations named in `failing`.
class RecordingSource final : public VaduSource {
public:
    // Completing a gate with false resumes pass(), which then throws. Without this, a coroutine
    // still suspended on a gate would not run to its end.
    ~RecordingSource() override
    {
        // Whatever still waits ends now, as a failure.
        for (const KCompletion<bool> &gate : std::as_const(gates))
            gate.complete(false);
    }

    // The exact strings matter, because tests compare them or count them by prefix. A call is
    // noted before its wait, so a load that is still held is already listed.
    QStringList calls;
    // An id that was not entered reads as an empty optional, the same answer as an entry of
    // std::nullopt: the order does not exist.
    QHash<qint64, std::optional<kjson::Object>> details;
    QHash<qint64, std::optional<kjson::Object>> events;
    QHash<qint64, kjson::Object> metas;
    QHash<QString, QByteArray> pages; // "file:page"
    QHash<qint64, QString> raws;
    // Takes an operation such as "fileMeta", which covers all its calls, or one page in the form
    // "filePage:1:2". The same holds for `failing`.
    QSet<QString> held;
    QSet<QString> failing;
    // Gates are appended and not removed, so an index stays valid after its release. Indices
    // follow the order in which the calls began to wait, not the order of all calls.
    QList<KCompletion<bool>> gates;
    QStringList gateNames;

    // Matches the start of the call, so "fileMeta 7 903" finds it in any language. The prefix also
    // fits longer numbers: "detail 7" would count "detail 70 pt" too.
    int count(const QString &prefix) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(),
                                 [&](const QString &call) { return call.startsWith(prefix); }));
    }
    /// Lets the held call number `index` go (true answers, false fails).
    void release(int index, bool answer = true) { gates[index].complete(answer); }

    // These two are plain functions, not coroutines, so the exception leaves at the call and not
    // when a task is awaited.
    QCoro::Task<kjson::Object> page(QString) override { throw VaduUnsupportedError("page"); }
    QCoro::Task<QString> sig() override { throw VaduUnsupportedError("sig"); }

    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override
    {
        const QString call = QStringLiteral("detail %1 %2").arg(id).arg(lang);
        calls << call;
        // QCoro tasks start at once and run up to their first suspension. The call is therefore
        // recorded, and the gate created, before detail() returns to its caller.
        QCoro::Task<> gate = pass(QStringLiteral("detail"));
        co_await std::move(gate);
        // The table is read after the wait, so a test may still change the answer while the call
        // is held.
        co_return details.value(id);
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString lang) override
    {
        calls << QStringLiteral("event %1 %2").arg(id).arg(lang);
        QCoro::Task<> gate = pass(QStringLiteral("event"));
        co_await std::move(gate);
        co_return events.value(id);
    }
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override
    {
        calls << QStringLiteral("fileMeta %1 %2 %3").arg(detailId).arg(fileId).arg(lang);
        QCoro::Task<> gate = pass(QStringLiteral("fileMeta"));
        co_await std::move(gate);
        co_return metas.value(fileId);
    }
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override
    {
        calls << QStringLiteral("filePage %1 %2 %3").arg(detailId).arg(fileId).arg(page);
        // File and page are part of the name, so a test can fail page 1 of file 1 while page 2
        // still loads. pass() cuts the name at the first colon to find the operation.
        QCoro::Task<> gate = pass(QStringLiteral("filePage:%1:%2").arg(fileId).arg(page));
        co_await std::move(gate);
        co_return pages.value(QStringLiteral("%1:%2").arg(fileId).arg(page));
    }
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override
    {
        calls << QStringLiteral("fileRaw %1 %2").arg(detailId).arg(fileId);
        QCoro::Task<> gate = pass(QStringLiteral("fileRaw"));
        co_await std::move(gate);
        co_return raws.value(fileId);
    }
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override
    {
        calls << QStringLiteral("fileModel %1 %2").arg(detailId).arg(fileId);
        QCoro::Task<> gate = pass(QStringLiteral("fileModel"));
        co_await std::move(gate);
        // These bytes are no model on purpose; modelsInTheDrawingArea() relies on the view failing
        // to load them.
        co_return QByteArray("not a model");
    }

private:
    /// Waits while `name` (or its operation) is held; throws when it is failing or failed.
    QCoro::Task<> pass(QString name)
    {
        // "filePage:1:2" gives "filePage", and a name without a colon is its own operation.
        const QString op = name.section(QLatin1Char(':'), 0, 0);
        if (held.contains(name) || held.contains(op)) {
            KCompletion<bool> gate;
            // The list holds a copy that shares its state with the local gate: completing the one
            // in the list resumes the wait on this one.
            gates << gate;
            gateNames << name;
            // True lets the call continue and false makes it throw. A call released with true is
            // still checked against `failing` afterwards.
            const bool ok = co_await gate;
            if (!ok)
                throw VaduUnsupportedError("refused");
        }
        if (failing.contains(name) || failing.contains(op))
            throw VaduUnsupportedError("failing");
    }
};

// `kind` decides how the modal treats the entry: the tests use pdf and image for pages, dxf for
// text, glb for models, and step for a file without a preview.
kjson::Object file(qint64 id, const char *kind, const char *label)
{
    return kjson::Object{{"id", id}, {"kind", kind}, {"label", label}};
}

// The default id 7 is the number that appears in recorded calls such as "fileMeta 7 901 pt".
kjson::Object orderWith(kjson::Array drawings, qint64 id = 7)
{
    kjson::Object d;
    d["id"] = id;
    d["code"] = "OS-7";
    d["title"] = "Frame";
    d["drawings"] = std::move(drawings);
    return d;
}

/// Every item of a kind under `root`, in creation order.
template <typename T>
QList<T *> itemsOf(QGraphicsItem *root)
{
    QList<T *> out;
    const QList<QGraphicsItem *> children = root->childItems();
    for (QGraphicsItem *child : children) {
        // A match does not end the descent: its children are searched as well, so nested items of
        // the same kind are found. The root itself is not part of the result.
        if (auto *item = dynamic_cast<T *>(child))
            out << item;
        out << itemsOf<T>(child);
    }
    return out;
}

QStringList textsOf(QGraphicsItem *root)
{
    QStringList out;
    for (VaduModalText *text : itemsOf<VaduModalText>(root))
        out << text->text();
    return out;
}

// Object names such as "vadu-chip" are what the tests hold on to, so renaming a box in the modal
// breaks the lookups here.
QList<VaduModalBox *> named(QGraphicsItem *root, const QString &name)
{
    QList<VaduModalBox *> out;
    for (VaduModalBox *box : itemsOf<VaduModalBox>(root)) {
        if (box->objectName() == name)
            out << box;
    }
    return out;
}

// Reads data slot 0, in which the modal's boxes carry the text or key they stand for. Chips also
// keep their tone in slot 1.
QStringList dataOf(QGraphicsItem *root, const QString &name)
{
    QStringList out;
    for (VaduModalBox *box : named(root, name))
        out << box->data(0).toString();
    return out;
}

/// A modal with identity texts ("m_idle" shows as "m_idle:90") over the recording source.
struct ModalRig {
    // Declared before the modal so that it is destroyed after it. The modal works with a pointer
    // to this source, and the source's destructor then ends whatever still waits.
    RecordingSource source;
    // A test changes this before it calls show(). A change made later reaches a modal only through
    // another show() or setConfig().
    VaduModalConfig config;
    std::unique_ptr<VaduModal> modal;
    int closes = 0;
    QList<VaduModalRequest::Ptr> opened;

    ModalRig()
    {
        config.metrics = VaduMetrics(1920, 1080);
        // Keys stand in for translations, so the tests compare "m_error" and the like and do not
        // depend on the wording of a language.
        config.t = [](const QString &key) { return key; };
        config.fmt = [](const QString &key, qint64 n) {
            return key + QLatin1Char(':') + QString::number(n);
        };
        config.lang = QStringLiteral("pt");
        config.source = &source;
        // Only counts the request to close. The modal stays in place, so a test can go on using it
        // afterwards. Both callbacks capture `this`, so the rig must not be moved.
        config.onClose = [this] { ++closes; };
        config.onOpen = [this](VaduModalRequest::Ptr request) { opened << request; };
    }
    VaduModal *show(VaduModalRequest::Ptr request)
    {
        config.request = std::move(request);
        // The new modal is complete before the assignment destroys the old one. Pointers from an
        // earlier show(), and to items under that modal, are dead from here on.
        modal = std::make_unique<VaduModal>(config);
        return modal.get();
    }
    /// Shows an order and waits until its detail is in and built.
    VaduModal *showOrder(kjson::Object detail)
    {
        source.details.insert(kjson::integerOrHex(kjson::at(detail, "id")), detail);
        show(VaduModalRequest::ticket(kjson::integerOrHex(kjson::at(detail, "id"))));
        // A load that does not end in time gives nullptr, so callers check the result before they
        // use it.
        if (!kWaitFor([&] { return !modal->loading(); }))
            return nullptr;
        // Rebuilding is put off until later; flush() does it now, so that the item tree matches
        // the loaded detail.
        modal->flush();
        return modal.get();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // The second round handles events that the first one posted, such as the next step after
        // an answer has come in. The flush then builds the result.
        QCoreApplication::processEvents();
        modal->flush();
    }
};

} // namespace

// Most tests follow one pattern: fill the source's tables, show a request, wait until loading()
// ends, flush, and read the item tree by object name. Without the flush a test would read the tree
// as it was before the change.
class TstTvModal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The motion factor is shared by the whole process. Zero takes the waiting out of animations,
    // and cleanup() puts 1 back even when a test has failed.
    void init() { KMotion::setFactor(0); }
    void cleanup() { KMotion::setFactor(1); }

    /// The modal speaks the session's language: the program's "jp" reads Japanese, not the
    /// English of an unknown code.
    void theModalSpeaksTheSessionsLanguage_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("kit");
        QTest::newRow("jp") << "jp"
                            << "jp";
        // The ISO code "ja" and the program's own "jp" both lead to the kit's "jp".
        QTest::newRow("iso ja") << "ja"
                                << "jp";
        QTest::newRow("pt") << "pt"
                            << "pt";
        QTest::newRow("en") << "en"
                            << "en";
        QTest::newRow("tl") << "tl"
                            << "tl";
        QTest::newRow("zh reads English") << "zh"
                                          << "en";
    }
    void theModalSpeaksTheSessionsLanguage()
    {
        QFETCH(QString, session);
        QFETCH(QString, kit);
        QCOMPARE(vaduModalLang(session), kit);
        // Comparing two lookups keeps the wording out of the test: the session's code must lead to
        // the same text as the kit's code.
        QCOMPARE(vaduModalCopy(QStringLiteral("m_loading"), vaduModalLang(session)),
                 vaduModalCopy(QStringLiteral("m_loading"), kit));
    }

    void clientAndInfoShowAtOnce()
    {
        ModalRig rig;
        kjson::Object client{
            {"id", "31"}, {"name", "Metal Sul"}, {"quotes", 0}, {"orders", 2}, {"amount", "R$ 9"}};
        VaduModal *modal = rig.show(VaduModalRequest::client(client));
        // The client's id came as the text "31" and must arrive in the request as a number.
        QCOMPARE(rig.modal->config().request->id, 31);
        // The constructor built the first frame: content, no spinner.
        QCOMPARE(modal->buildCount(), 1);
        QVERIFY(!modal->loading());
        QVERIFY(itemsOf<VaduModalSpinner>(modal).isEmpty());
        const QStringList texts = textsOf(modal);
        QVERIFY(texts.contains(QStringLiteral("Metal Sul")));
        // Zero quotes say nothing; the orders and the amount do.
        QVERIFY(texts.contains(QStringLiteral("c_os_n 2 · R$ 9")));
        // All that a client request shows is already in the request, so nothing is asked of the
        // source.
        QVERIFY(rig.source.calls.isEmpty());

        VaduV2Info info;
        info.head.title = QStringLiteral("Card");
        // The host's own content: the modal calls this with its kit and places the parts that come
        // back.
        info.body = [](VaduModalKit &kit) -> QList<VaduPart> {
            return {kit.txt(QStringLiteral("inside"))};
        };
        modal = rig.show(VaduModalRequest::info(std::move(info)));
        QVERIFY(!modal->loading());
        QVERIFY(itemsOf<VaduModalSpinner>(modal).isEmpty());
        QVERIFY(textsOf(modal).contains(QStringLiteral("inside")));
    }

    void ticketLoadsOnceAndTheNewestRequestWins()
    {
        ModalRig rig;
        rig.source.details.insert(7, orderWith({}, 7));
        rig.source.details.insert(8, orderWith({}, 8));
        // Holding the answers keeps the spinner on screen for the checks below and lets the test
        // choose the order in which the answers arrive.
        rig.source.held << QStringLiteral("detail");
        VaduModal *modal = rig.show(VaduModalRequest::ticket(7));
        QVERIFY(modal->loading());
        QCOMPARE(itemsOf<VaduModalSpinner>(modal).size(), 1);
        QVERIFY(textsOf(modal).contains(QStringLiteral("m_loading")));
        QCOMPARE(rig.source.calls, QStringList{QStringLiteral("detail 7 pt")});

        // A second ticket while the first is pending; the answers come in reverse.
        VaduModalConfig next = rig.config;
        // The new request starts its load while gate 0, for order 7, is still waiting; order 8
        // waits at gate 1.
        next.request = VaduModalRequest::ticket(8);
        modal->setConfig(next);
        QCOMPARE(rig.source.calls.size(), 2);
        // Order 8 is answered first. The answer for order 7 then comes in late and must not
        // replace it.
        rig.source.release(1);
        QVERIFY(kWaitFor([&] { return !modal->loading(); }));
        rig.source.release(0);
        // Gives the late answer its chance to be applied; without these rounds the check on the id
        // could pass too early.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(kjson::integerOrHex(kjson::at(*modal->detail(), "id")), 8);
        QCOMPARE(rig.source.count(QStringLiteral("detail 7")), 1);
    }

    void failuresAndViewOrders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("failed");
        QTest::newRow("detail answers none") << "none" << true;
        QTest::newRow("detail throws") << "throws" << true;
        QTest::newRow("event throws") << "event" << true;
        QTest::newRow("view order without detail") << "v2bare" << false;
        QTest::newRow("view order null") << "v2null" << true;
    }
    void failuresAndViewOrders()
    {
        QFETCH(QString, kind);
        QFETCH(bool, failed);
        ModalRig rig;
        VaduModal *modal = nullptr;
        if (kind == QLatin1String("none")) {
            // The source answers normally that the order does not exist. The modal shows the same
            // error as after an exception.
            rig.source.details.insert(7, std::nullopt);
            modal = rig.show(VaduModalRequest::ticket(7));
        } else if (kind == QLatin1String("throws")) {
            rig.source.failing << QStringLiteral("detail");
            modal = rig.show(VaduModalRequest::ticket(7));
        } else if (kind == QLatin1String("event")) {
            rig.source.failing << QStringLiteral("event");
            modal = rig.show(VaduModalRequest::event(3));
        } else {
            VaduV2Ticket ticket;
            const bool null = kind == QLatin1String("v2null");
            // `null` is captured by value because the request keeps this function after the block
            // that declares the variable has ended.
            ticket.load = [null]() -> QCoro::Task<kjson::Value> {
                // In the "v2bare" case "detail" is text and not an object. The order then counts
                // as loaded without a detail, whereas a null answer is a failure.
                kjson::Value value =
                    null ? kjson::Value(nullptr) : kjson::Value(kjson::Object{{"detail", "text"}});
                co_return value;
            };
            ticket.restricted = QStringLiteral("Not for this screen");
            ticket.tabs = [](const kjson::Object *, const kjson::Value &) {
                return QList<VaduV2Tab>{
                    {QStringLiteral("Only"), std::nullopt,
                     [](VaduModalKit &kit) { return kit.txt(QStringLiteral("only tab")); }}};
            };
            modal = rig.show(VaduModalRequest::v2ticket(4, std::move(ticket)));
        }
        QVERIFY(kWaitFor([&] { return !modal->loading(); }));
        modal->flush();
        QCOMPARE(modal->failed(), failed);
        const QStringList texts = textsOf(modal);
        // The error text has to appear exactly when failed() says so, which also shows that a view
        // order without a detail is not drawn as an error.
        QCOMPARE(texts.contains(QStringLiteral("m_error")), failed);
        if (kind == QLatin1String("v2bare")) {
            // Without a detail there are no drawings, and their area shows the host's text for a
            // restricted order on a dark box.
            QVERIFY(!modal->detail());
            const QList<VaduModalBox *> locked =
                named(modal, QStringLiteral("vadu-modal-restricted"));
            QCOMPARE(locked.size(), 1);
            QCOMPARE(locked.first()->fill(), QColor(0xFF0F172A));
            QVERIFY(texts.contains(QStringLiteral("Not for this screen")));
            QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center"))
                        .contains(QStringLiteral("Not for this screen")));
            // A single tab: ok changes nothing; left and right have no drawings to step.
            modal->remote(VaduKey::ok);
            // Stepping past the last tab leads back to the first, and with a single tab that is
            // the same one.
            QCOMPARE(modal->tab(), 0);
            QVERIFY(texts.contains(QStringLiteral("only tab")));
        }
    }

    void idleCountdown_data()
    {
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("first");
        // The count starts at the limit in whole seconds, rounded up: 1500 ms gives 2. It is at
        // least 1, so 200 ms still shows one second.
        QTest::newRow("default") << 90000 << 90;
        QTest::newRow("one second") << 1000 << 1;
        QTest::newRow("a second and a half") << 1500 << 2;
        QTest::newRow("below the floor") << 200 << 1;
    }
    void idleCountdown()
    {
        QFETCH(int, idleMs);
        QFETCH(int, first);
        // Created before the modal so that its countdown runs on this clock. advance() then
        // replaces real waiting: the default row covers 92 seconds in no time.
        KManualClock clock;
        ModalRig rig;
        rig.config.idleMs = idleMs;
        VaduModal *modal = rig.show(VaduModalRequest::client(kjson::Object{{"name", "C"}}));
        QCOMPARE(modal->idle(), first);
        QVERIFY(textsOf(modal).contains(QStringLiteral("m_idle:%1").arg(first)));
        // Stops one second short of the end: the default row goes from 90 to 1, and a count of one
        // second advances by zero.
        clock.advance(std::chrono::seconds(first - 1));
        QCOMPARE(rig.closes, 0);
        QCOMPARE(modal->idle(), 1);
        QVERIFY(textsOf(modal).contains(QStringLiteral("m_idle:1")));
        // The step from 1 to 0 asks the host to close, once.
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(rig.closes, 1);
        // Asked again every second until the host removes it.
        clock.advance(std::chrono::seconds(2));
        QCOMPARE(rig.closes, 3);
    }

    void activityRestartsTheCount()
    {
        KManualClock clock;
        ModalRig rig;
        VaduModal *modal = rig.show(VaduModalRequest::client(kjson::Object{{"name", "C"}}));
        clock.advance(std::chrono::seconds(60));
        // 90 - 60 = 30. The key pressed next has nothing to scroll here, yet it counts as activity
        // and puts the count back to 90.
        QCOMPARE(modal->idle(), 30);
        modal->remote(VaduKey::down);
        QCOMPARE(modal->idle(), 90);
        clock.advance(std::chrono::seconds(60));
        // Pointer movement over the modal counts too.
        QGraphicsScene scene;
        // Hover events are delivered through a scene, so the modal is put into one for a moment.
        // addItem() hands the modal's ownership to the scene.
        scene.addItem(rig.modal.get());
        QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
        scene.sendEvent(named(modal, QStringLiteral("vadu-modal-dim")).value(0), &hover);
        // Takes the ownership back for the rig. The scene would otherwise delete the modal at the
        // end of the test and the rig's unique_ptr would delete it again.
        scene.removeItem(rig.modal.get());
        QCOMPARE(modal->idle(), 90);
        // 89 more seconds bring the count to 1. Had the hover not restarted it, the modal would
        // have asked to close after 30.
        clock.advance(std::chrono::seconds(89));
        QCOMPARE(rig.closes, 0);
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(rig.closes, 1);
    }

    void remoteKeys()
    {
        ModalRig rig;
        kjson::Object detail = orderWith({});
        kjson::Array stages;
        // Thirty rows make the overview taller than its window; otherwise there would be nothing
        // to scroll.
        for (int i = 0; i < 30; ++i)
            stages.push_back(kjson::Object{{"label", "Stage"}, {"state", "done"}});
        detail["stages"] = stages;
        VaduModal *modal = rig.showOrder(detail);
        QVERIFY(modal);
        // ok cycles overview → materials → history → overview.
        QList<int> tabs;
        for (int i = 0; i < 3; ++i) {
            modal->remote(VaduKey::ok);
            tabs << modal->tab();
        }
        QCOMPARE(tabs, (QList<int>{1, 2, 0}));
        // Up and down scroll the body by two rows, within its extent.
        modal->flush();
        QVERIFY(modal->contentScroll()->attached());
        // With an extent of more than four rows, the two-row step below cannot be cut short by the
        // end of the content.
        QVERIFY(modal->contentScroll()->extent() > 4 * rig.config.metrics.row());
        modal->remote(VaduKey::down);
        // One press moves two rows; at 1920 by 1080 a row is 55.08, so the offset becomes 110.16.
        QCOMPARE(modal->contentScroll()->offset(), 2 * rig.config.metrics.row());
        modal->remote(VaduKey::up);
        modal->remote(VaduKey::up);
        // The first press up returns to 0 and the second is held there.
        QCOMPARE(modal->contentScroll()->offset(), 0.0);

        // A client of three items: the cursor stops at the last; ok opens it as an order.
        kjson::Array items;
        for (const char *id : {"11", "12", "13"})
            items.push_back(kjson::Object{{"id", id}, {"kind", "order"}, {"code", "OS"}});
        // Requests for a client give the up and down keys another meaning: they move a cursor over
        // the items and do not scroll the body.
        modal = rig.show(VaduModalRequest::client(kjson::Object{{"name", "C"}, {"items", items}}));
        QList<int> cursors;
        for (int i = 0; i < 3; ++i) {
            modal->remote(VaduKey::down);
            cursors << modal->clientCursor();
        }
        // The cursor starts at 0, so three presses down give 1, 2 and again 2: it stops at the end
        // and does not wrap.
        QCOMPARE(cursors, (QList<int>{1, 2, 2}));
        modal->remote(VaduKey::ok);
        QCOMPARE(rig.opened.size(), 1);
        // The item's kind is "order", but the request handed to the host is a ticket with the
        // item's id as a number.
        QCOMPARE(rig.opened.first()->kind, QStringLiteral("ticket"));
        QCOMPARE(rig.opened.first()->id, 13);
        modal->remote(VaduKey::up);
        QCOMPARE(modal->clientCursor(), 1);
        // A tap on a card opens that card's order.
        named(modal, QStringLiteral("vadu-client-item")).value(0)->tap();
        QCOMPARE(rig.opened.last()->id, 11);
    }

    void overviewFacts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("text");
        // `facts` and `chips` are compared as complete lists in order, while `text` need only
        // occur inside one of the texts shown. With no deadline the due date reads "no_due".
        QTest::newRow("bare") << "bare" << QStringList{"c_due", "m_created"} << QStringList{}
                              << "no_due";
        // An order row without blockers gives the "ready" chip, and a row without "exec" shows as
        // "#0".
        QTest::newRow("ready") << "ready"
                               << QStringList{"c_blockers", "c_stage", "c_due", "m_created"}
                               << QStringList{"ready", "Compras"} << "#0";
        QTest::newRow("blocked") << "blocked"
                                 << QStringList{"c_blockers", "c_stage", "c_due", "m_created"}
                                 << QStringList{"Material 3", "Compras"} << "sheet late · #4";
        // Without an order row there are no facts for blockers and stage. The chip "3/12" is
        // received over total.
        QTest::newRow("summary") << "summary" << QStringList{"c_due", "m_created", "c_materials"}
                                 << QStringList{"3/12"} << "no_due · in 5 days";
        QTest::newRow("quote") << "quote"
                               << QStringList{"c_status", "c_amount",  "m_approvals", "c_blockers",
                                              "c_due",    "m_created", "m_end_user"}
                               << QStringList{"Approved", "Sales Ana", "Board"} << "—";
    }
    void overviewFacts()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, chips);
        QFETCH(QString, text);
        ModalRig rig;
        kjson::Object detail = orderWith({});
        // The id 7 is that of the order from orderWith(). The modal finds an order's row by this
        // id, so a row with another id adds no facts.
        kjson::Object row{{"id", 7}, {"stage", "purchase"}, {"stage_label", "Compras"}};
        if (which == QLatin1String("ready")) {
            rig.config.orders = {vadu_modal::OrderRow::fromJson(row)};
        } else if (which == QLatin1String("blocked")) {
            row["blockers"] =
                kjson::Array{kjson::Object{{"label", "Material"}, {"tone", "red"}, {"n", "3"}}};
            row["sub_status"] = "sheet late";
            row["exec"] = 4;
            // The second row belongs to order 9. Its presence shows that the facts come from the
            // matching row and not from whatever is in the list.
            rig.config.orders = {vadu_modal::OrderRow::fromJson(row),
                                 vadu_modal::OrderRow::fromJson(kjson::Object{{"id", 9}})};
        } else if (which == QLatin1String("summary")) {
            detail["material_summary"] = kjson::Object{{"total", 12}, {"received", 3}};
            detail["deadline"] = kjson::Object{{"text", "in 5 days"}};
        } else if (which == QLatin1String("quote")) {
            detail["quote"] = kjson::Object{
                {"status", kjson::Object{{"label", "Approved"}, {"color", "#047857"}}},
                {"approvals",
                 kjson::Array{kjson::Object{{"label", "Sales"}, {"name", "Ana"}, {"done", true}},
                              kjson::Object{{"label", "Board"}, {"name", ""}}}}};
            detail["end_user"] = "Line 3";
            detail["deadline"] = kjson::Object{{"date", "2026-12-22"}};
        }
        VaduModal *modal = rig.showOrder(detail);
        QVERIFY(modal);
        QCOMPARE(dataOf(modal, QStringLiteral("vadu-fact")), facts);
        // The rig returns the key "m_stages" as its own text, so the capitals show that the
        // heading is put into upper case after the translation.
        QVERIFY(textsOf(modal).contains(QStringLiteral("M_STAGES")));
        QStringList chipTexts;
        QStringList tones;
        for (VaduModalBox *chip : named(modal, QStringLiteral("vadu-chip"))) {
            chipTexts << chip->data(0).toString();
            tones << chip->data(1).toString();
        }
        QCOMPARE(chipTexts, chips);
        const QStringList texts = textsOf(modal);
        // Searches inside the texts because facts join several values with a dot, as in "no_due ·
        // in 5 days". On failure all texts are printed, separated by bars.
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                             [&](const QString &t) { return t.contains(text); }),
                 qPrintable(texts.join(QLatin1Char('|'))));
        // The first chip is green both for an order without blockers and for materials that are
        // only partly in, 3 of 12.
        if (which == QLatin1String("ready") || which == QLatin1String("summary"))
            QCOMPARE(tones.first(), QStringLiteral("green"));
        if (which == QLatin1String("ready"))
            QCOMPARE(tones.last(), QStringLiteral("amber"));
        if (which == QLatin1String("quote")) {
            // "Approved" brings its own colour in the data and so carries no tone name. A finished
            // approval is green and an open one slate.
            QCOMPARE(tones,
                     (QStringList{QString(), QStringLiteral("green"), QStringLiteral("slate")}));
            QVERIFY(texts.contains(QStringLiteral("2026-12-22")));
        }
    }

    void stageRowsAndMaterials()
    {
        ModalRig rig;
        kjson::Object detail = orderWith({});
        // An inactive stage is drawn at half strength, while a pending one keeps full strength.
        detail["stages"] = kjson::Array{kjson::Object{{"label", "Cut"}, {"state", "inactive"}},
                                        kjson::Object{{"label", "Weld"}, {"state", "pending"}}};
        // The first two materials share a state and differ in "released", which decides between
        // "to order" and "not released". The third brings its own label, and its late date turns
        // the chip red.
        detail["materials"] = kjson::Array{
            kjson::Object{{"name", "Sheet"}, {"state", "purchase_wait"}, {"released", true}},
            kjson::Object{{"name", "Bolt"}, {"state", "purchase_wait"}},
            kjson::Object{{"name", "Tube"},
                          {"state_label", "Ordered"},
                          {"eta", "16/12"},
                          {"eta_late", true}}};
        VaduModal *modal = rig.showOrder(detail);
        QVERIFY(modal);
        const QList<VaduModalBox *> stages = named(modal, QStringLiteral("vadu-stage"));
        QCOMPARE(stages.size(), 2);
        QCOMPARE(stages[0]->opacity(), 0.5);
        QCOMPARE(stages[1]->opacity(), 1.0);
        // The badge on the materials tab counts the entries and is there before that tab has been
        // opened.
        QCOMPARE(dataOf(modal, QStringLiteral("vadu-modal-badge")),
                 QStringList{QStringLiteral("3")});
        modal->selectTab(1);
        modal->flush();
        QStringList tones;
        // Joins label and tone, so that one list comparison checks the texts, the colours and
        // their order.
        for (VaduModalBox *chip : named(modal, QStringLiteral("vadu-chip")))
            tones << chip->data(0).toString() + QLatin1Char('=') + chip->data(1).toString();
        QCOMPARE(tones, (QStringList{"b_to_order=amber", "b_not_released=red", "Ordered=red"}));
        QCOMPARE(named(modal, QStringLiteral("vadu-eta-late")).size(), 1);
        // Without any photo there is no photo column: the item column starts at the edge.
        QVERIFY(itemsOf<QGraphicsObject>(modal).size() > 0);
        bool photo = false;
        for (QGraphicsObject *object : itemsOf<QGraphicsObject>(modal))
            photo |= object->objectName() == QLatin1String("vadu-bom-photo");
        QVERIFY(!photo);
        for (VaduModalText *text : itemsOf<VaduModalText>(modal)) {
            // Positions are relative to the parent item, so 0 means the left edge of the row's
            // content. A column kept free for photos would push the name to the right.
            if (text->text() == QLatin1String("Sheet"))
                QCOMPARE(text->pos().x(), 0.0);
        }
    }

    void frameLayout()
    {
        ModalRig rig;
        VaduModal *modal = rig.show(VaduModalRequest::client(kjson::Object{{"name", "C"}}));
        // A client's card is 1100 wide and as high as its content, up to 86 percent of the screen:
        // 0.86 * 1080 = 928.8.
        QCOMPARE(modal->cardRect().width(), 1100.0);
        QVERIFY(modal->cardRect().height() <= 0.86 * 1080);
        // The dim layer closes; the card itself does not.
        named(modal, QStringLiteral("vadu-modal-card")).value(0)->tap();
        QCOMPARE(rig.closes, 0);
        named(modal, QStringLiteral("vadu-modal-dim")).value(0)->tap();
        // The tap only asked the host to close. The rig just counts, so the close button of the
        // same modal can be tried next.
        QCOMPARE(rig.closes, 1);
        QCOMPARE(named(modal, QStringLiteral("vadu-modal-x")).value(0)->toolTip(),
                 QStringLiteral("m_close (ESC)"));
        named(modal, QStringLiteral("vadu-modal-close")).value(0)->tap();
        QCOMPARE(rig.closes, 2);

        kjson::Object detail = orderWith({});
        detail["web_url"] = "https://example.com/os/7";
        modal = rig.showOrder(detail);
        QVERIFY(modal);
        // An order's card has a fixed size, 120 less than the screen in width and 80 less in
        // height.
        QCOMPARE(modal->cardRect().size(), QSizeF(1800, 1000));
        // The web button needs both the link and the host's callback.
        QVERIFY(named(modal, QStringLiteral("vadu-modal-web")).isEmpty());
        QStringList urls;
        rig.config.host.openUrl = [&](const QString &url) { urls << url; };
        // The callback was added to the rig's config after the last modal had been made, so the
        // order is shown again to pick it up.
        modal = rig.showOrder(detail);
        named(modal, QStringLiteral("vadu-modal-web")).value(0)->tap();
        QCOMPARE(urls, QStringList{QStringLiteral("https://example.com/os/7")});
        // No materials: the badge shows 0 and the tab the empty message.
        QCOMPARE(dataOf(modal, QStringLiteral("vadu-modal-badge")),
                 QStringList{QStringLiteral("0")});
        // Taps the tab itself, whereas selectTab() below goes straight to the modal. Both only
        // mark the change, hence the flush after each.
        named(modal, QStringLiteral("vadu-modal-tab-1")).value(0)->tap();
        modal->flush();
        QCOMPARE(modal->tab(), 1);
        QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center"))
                    .contains(QStringLiteral("m_no_bom")));
        modal->selectTab(2);
        modal->flush();
        QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center"))
                    .contains(QStringLiteral("m_no_history")));

        // A view order's tab past the last shows the last.
        VaduV2Ticket ticket;
        ticket.load = []() -> QCoro::Task<kjson::Value> {
            kjson::Value value = kjson::Object{{"x", 1}};
            co_return value;
        };
        ticket.tabs = [](const kjson::Object *, const kjson::Value &) {
            QList<VaduV2Tab> tabs;
            // `name` points to a string literal, which lives as long as the program, so the body
            // function may capture the pointer and be called after the loop has ended.
            for (const char *name : {"A", "B"})
                tabs << VaduV2Tab{
                    QString::fromLatin1(name), std::nullopt, [name](VaduModalKit &kit) {
                        return kit.txt(QStringLiteral("body ") + QString::fromLatin1(name));
                    }};
            return tabs;
        };
        modal = rig.show(VaduModalRequest::v2ticket(5, std::move(ticket)));
        QVERIFY(kWaitFor([&] { return !modal->loading(); }));
        // There are two tabs, so 5 is past the end and the body of "B" is shown. The ok key then
        // goes round to tab 0.
        modal->selectTab(5);
        modal->flush();
        QVERIFY(textsOf(modal).contains(QStringLiteral("body B")));
        modal->remote(VaduKey::ok);
        QCOMPARE(modal->tab(), 0);
    }

    void drawingsStepByPageThenFile()
    {
        ModalRig rig;
        // The file descriptions differ on purpose: 901 has three pages, 902 gives only a size, and
        // 903 says nothing, so that it is shown without a pager.
        rig.source.metas.insert(901, kjson::Object{{"pages", 3}});
        rig.source.metas.insert(902, kjson::Object{{"size", 10}});
        for (int page = 1; page <= 3; ++page)
            rig.source.pages.insert(QStringLiteral("901:%1").arg(page), kPng(Qt::blue));
        rig.source.pages.insert(QStringLiteral("903:1"), kPng(Qt::red));
        rig.source.metas.insert(903, kjson::Object{});
        rig.source.raws.insert(902, QString::fromUtf8(ksamples::bracketDxf()));
        // The order of this list is the order of stepping: index 0 is file 901, index 1 is 903 and
        // index 2 is 902.
        VaduModal *modal =
            rig.showOrder(orderWith({file(901, "pdf", "set.pdf"), file(903, "image", "photo.png"),
                                     file(902, "dxf", "plan.dxf")}));
        QVERIFY(modal);
        // Settles before it reads, so each call sees the state after the last key. With no pager
        // on screen it gives an empty text.
        const auto pager = [&] {
            rig.settle();
            return dataOf(modal, QStringLiteral("vadu-modal-pager")).value(0);
        };
        QVERIFY(kWaitFor([&] { return pager() == QLatin1String("1 / 3"); }));
        QCOMPARE(dataOf(modal, QStringLiteral("vadu-file-chip")),
                 (QStringList{"set.pdf", "photo.png", "plan.dxf"}));
        // The image item appears only after the page's bytes have been fetched and decoded, so the
        // test waits for the item and not for the call.
        QVERIFY(kWaitFor([&] {
            rig.settle();
            return !itemsOf<VaduModalZoomImage>(modal).isEmpty();
        }));
        QCOMPARE(named(modal, QStringLiteral("vadu-modal-hint")).size(), 1);
        modal->remote(VaduKey::right);
        modal->remote(VaduKey::right);
        // Two presses go from page 1 to page 3 and stay in the same file.
        QCOMPARE(pager(), QStringLiteral("3 / 3"));
        // Past the last page: the next file at page 1; its metadata has no pages, so no pager.
        modal->remote(VaduKey::right);
        QCOMPARE(modal->index(), 1);
        QCOMPARE(modal->page(), 1);
        // The file's description is fetched first and its page afterwards, so the two calls are
        // awaited in that order.
        QVERIFY(kWaitFor([&] { return rig.source.count(QStringLiteral("fileMeta 7 903")) == 1; }));
        QVERIFY(kWaitFor([&] {
            rig.settle();
            return rig.source.count(QStringLiteral("filePage 7 903 1")) == 1;
        }));
        QCOMPARE(pager(), QString());
        // Back: the earlier file at its first page, not its last.
        modal->remote(VaduKey::left);
        QCOMPARE(modal->index(), 0);
        QCOMPARE(modal->page(), 1);
        // Pages already fetched are not asked for again.
        modal->remote(VaduKey::right);
        // Goes to file 903 and back once more, which would ask again if the pages or the
        // descriptions were not kept.
        modal->remote(VaduKey::left);
        rig.settle();
        QCOMPARE(rig.source.count(QStringLiteral("filePage 7 901 2")), 1);
        QCOMPARE(rig.source.count(QStringLiteral("fileMeta 7 901")), 1);
        // The DXF drawing, read off the UI thread.
        modal->pick(2);
        // Reading the drawing happens on another thread, so its result needs the event loop; each
        // round of the wait settles and looks again.
        QVERIFY(kWaitFor([&] {
            rig.settle();
            return !itemsOf<VaduDxfView>(modal).isEmpty();
        }));
        QCOMPARE(rig.source.count(QStringLiteral("fileRaw 7 902")), 1);
        // The last page of the last file: right does nothing.
        modal->remote(VaduKey::right);
        QCOMPARE(modal->index(), 2);
    }

    void noDrawingsAndOtherKinds()
    {
        ModalRig rig;
        VaduModal *modal = rig.showOrder(orderWith({}));
        QVERIFY(modal);
        QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center"))
                    .contains(QStringLiteral("m_no_drawing")));
        QVERIFY(named(modal, QStringLiteral("vadu-file-chip")).isEmpty());
        // With no files both keys leave the position at file index 0 and page 1; pages count from
        // 1.
        modal->remote(VaduKey::right);
        modal->remote(VaduKey::left);
        QCOMPARE(modal->index(), 0);
        QCOMPARE(modal->page(), 1);

        // A kind the modal cannot draw shows the message with the file's label on a second line.
        // As the last check shows, not even the description of such a file is asked for.
        modal = rig.showOrder(orderWith({file(5, "step", "bracket.step")}));
        QVERIFY(modal);
        QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center"))
                    .contains(QStringLiteral("m_no_preview\nbracket.step")));
        QVERIFY(!rig.source.calls.join(QLatin1Char(' ')).contains(QStringLiteral("fileMeta")));
    }

    void stripFollowsTheSelection()
    {
        ModalRig rig;
        kjson::Array files;
        // Twelve long labels make the strip wider than its window. Kind "step" needs no answers
        // from the source, so this test is about layout alone.
        for (int i = 0; i < 12; ++i)
            files.push_back(file(100 + i, "step", "a rather long name of a drawing file.step"));
        VaduModal *modal = rig.showOrder(orderWith(files));
        QVERIFY(modal);
        VaduScroller *strip = modal->stripScroll();
        QCOMPARE(strip->offset(), 0.0);
        QVERIFY(strip->extent() > 0);
        // The chip picked last is brought to the middle, as far as the strip goes.
        modal->pick(11);
        modal->flush();
        // The last chip cannot reach the middle because the strip ends there, so the offset stops
        // at its maximum.
        QCOMPARE(strip->offset(), strip->extent());
        modal->pick(5);
        modal->flush();
        QVERIFY(strip->offset() > 0 && strip->offset() < strip->extent());
        const QList<VaduModalBox *> chips = named(modal, QStringLiteral("vadu-file-chip"));
        // The chip's centre as seen in the window. A chip at 2000 with a width of 300 and an
        // offset of 1250, for instance, has its centre at 900, the middle of a window of 1800.
        const qreal middle = chips[5]->pos().x() + chips[5]->rect().width() / 2 - strip->offset();
        // A chip lies in the moving content and that lies in the window, so the second parent
        // gives the visible width.
        const qreal window = chips[5]->parentItem()->parentItem()->boundingRect().width();
        QVERIFY(std::abs(middle - window / 2) < 1);
    }

    void oneLoadPerFileAtATime()
    {
        ModalRig rig;
        // With the descriptions held, a second tap on the same chip comes while the first load is
        // still under way.
        rig.source.held << QStringLiteral("fileMeta");
        rig.source.metas.insert(1, kjson::Object{{"pages", 1}});
        rig.source.metas.insert(2, kjson::Object{{"pages", 1}});
        rig.source.pages.insert(QStringLiteral("2:1"), kPng(Qt::green));
        VaduModal *modal =
            rig.showOrder(orderWith({file(1, "pdf", "a.pdf"), file(2, "pdf", "b.pdf")}));
        QVERIFY(modal);
        const QList<VaduModalBox *> chips = named(modal, QStringLiteral("vadu-file-chip"));
        QCOMPARE(chips.size(), 2);
        // Two quick taps on one chip start one metadata load.
        chips[1]->tap();
        modal->flush();
        // The chips are looked up again because the flush may have rebuilt the strip, and the
        // pointers in `chips` would then be stale.
        named(modal, QStringLiteral("vadu-file-chip"))[1]->tap();
        QCOMPARE(rig.source.count(QStringLiteral("fileMeta 7 2")), 1);
        // A description that arrives for an order no longer shown is dropped.
        VaduModalConfig other = rig.config;
        // The order number is the same, but the request object is new, and that alone makes the
        // modal load everything again.
        other.request = VaduModalRequest::ticket(7);
        modal->setConfig(other);
        // The size is read on each turn, so a gate added during the loop is released as well.
        // Calls made later wait at new gates, but they are recorded first, which is enough for the
        // count below.
        for (int i = 0; i < rig.source.gates.size(); ++i)
            rig.source.release(i);
        QVERIFY(kWaitFor([&] { return !modal->loading(); }));
        rig.settle();
        // The new request asks again for what was dropped.
        QVERIFY(kWaitFor([&] { return rig.source.count(QStringLiteral("fileMeta 7 1")) == 2; }));
    }

    void dxfSizeLimits_data()
    {
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<QString>("error");
        const QString bracket = QString::fromUtf8(ksamples::bracketDxf());
        // 41943040 is 40 * 1024 * 1024. One byte more is refused from the description alone and
        // the text is not fetched; exactly the limit still passes.
        QTest::newRow("over the limit")
            << qint64(41943040) << qint64(41943041) << QString() << false << "m_no_preview";
        QTest::newRow("at the limit")
            << qint64(41943040) << qint64(41943040) << bracket << true << "";
        // A proper end of file with nothing in it: the text is read, but there is nothing to draw,
        // so it ends like a file without a preview.
        QTest::newRow("parses empty") << qint64(41943040) << qint64(10)
                                      << QStringLiteral("0\nEOF\n") << true << "m_no_preview";
        // The description may understate the file: the text itself is held to the limit.
        QTest::newRow("longer than it said")
            << qint64(bracket.size() - 1) << qint64(10) << bracket << true << "m_no_preview";
    }
    void dxfSizeLimits()
    {
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QFETCH(bool, fetched);
        QFETCH(QString, error);
        ModalRig rig;
        rig.config.host.maxBytes = maxBytes;
        rig.source.metas.insert(3, kjson::Object{{"size", size}});
        rig.source.raws.insert(3, text);
        VaduModal *modal = rig.showOrder(orderWith({file(3, "dxf", "plan.dxf")}));
        QVERIFY(modal);
        // Waits for either outcome, the error or the drawing, so a row that ends the wrong way
        // fails at the comparison below and not after a timeout.
        QVERIFY(kWaitFor([&] {
            rig.settle();
            return !modal->fileError(3).isEmpty() || !itemsOf<VaduDxfView>(modal).isEmpty();
        }));
        QCOMPARE(rig.source.count(QStringLiteral("fileRaw")), fetched ? 1 : 0);
        // On success the error is an empty text; the rows with a limit or an empty drawing expect
        // the key of the message.
        QCOMPARE(modal->fileError(3), error);
        if (!error.isEmpty()) {
            QVERIFY(dataOf(modal, QStringLiteral("vadu-modal-center")).contains(error));
            QVERIFY(itemsOf<VaduModalIcon>(modal).size() > 0);
        } else {
            QCOMPARE(itemsOf<VaduDxfView>(modal).size(), 1);
        }
    }

    void pageFailuresStay()
    {
        ModalRig rig;
        rig.source.metas.insert(1, kjson::Object{{"pages", 2}});
        rig.source.metas.insert(2, kjson::Object{{"pages", 1}});
        rig.source.pages.insert(QStringLiteral("1:2"), kPng(Qt::blue));
        rig.source.pages.insert(QStringLiteral("2:1"), QByteArray("not a picture"));
        // Page 1 of file 1 alone fails; its page 2 and the other file are still answered.
        rig.source.failing << QStringLiteral("filePage:1:1");
        VaduModal *modal =
            rig.showOrder(orderWith({file(1, "pdf", "a.pdf"), file(2, "image", "b.png")}));
        QVERIFY(modal);
        QVERIFY(kWaitFor([&] { return modal->fileError(1) == QLatin1String("m_error"); }));
        // A later page of the same file loads, yet the error stays.
        modal->pick(0, 2);
        // Picks file index 0 at page 2. The call shows that the page is still asked for, although
        // the file already carries an error.
        QVERIFY(kWaitFor([&] { return rig.source.count(QStringLiteral("filePage 7 1 2")) == 1; }));
        rig.settle();
        QCOMPARE(modal->fileError(1), QStringLiteral("m_error"));
        QVERIFY(
            dataOf(modal, QStringLiteral("vadu-modal-center")).contains(QStringLiteral("m_error")));
        const QList<VaduModalIcon *> icons = itemsOf<VaduModalIcon>(modal);
        QVERIFY(std::any_of(icons.cbegin(), icons.cend(),
                            [](VaduModalIcon *icon) { return icon->icon().codepoint == 0xF071; }));
        // The error belongs to the file and not to a page, so the picture of page 2 is not drawn
        // even though it has arrived.
        QVERIFY(itemsOf<VaduModalZoomImage>(modal).isEmpty());
        // Bytes that do not decode fail like a failed load.
        modal->pick(1);
        QVERIFY(kWaitFor([&] { return modal->fileError(2) == QLatin1String("m_error"); }));
    }

    void modelsInTheDrawingArea()
    {
        KMotion::setFactor(0);
        auto frame = std::make_unique<VaduFrame>();
        frame->resize(1280, 720);
        frame->show();
        ModalRig rig;
        QStringList opened;
        rig.config.host.openViewer = [&](const QString &url) { opened << url; };
        kjson::Object glb = file(44, "glb", "flange.glb");
        glb["url"] = "https://example.com/3d/44";
        // An empty viewer link counts as none, so the button falls back to "url", as the opened
        // address shows.
        glb["viewer_url"] = "";
        kjson::Object bare = file(45, "glb", "bare.glb");
        rig.source.details.insert(7, orderWith({glb, bare}, 7));
        rig.config.request = VaduModalRequest::ticket(7);
        // Here the modal goes into a real frame and is not owned by the rig, which is why this
        // test deletes it itself at the end.
        VaduModal *modal = vaduShowModal(frame.get(), rig.config);
        QVERIFY(kWaitFor([&] { return !modal->loading(); }));
        modal->flush();
        QVERIFY(modal->modelView());
        // The key is made of the order and the file, so the same file under another order would be
        // another model.
        QCOMPARE(modal->modelView()->config().key, QStringLiteral("3d:7:44"));
        QVERIFY(kWaitFor([&] { return rig.source.count(QStringLiteral("fileModel 7 44")) == 1; }));
        // The source's bytes are no model, so the view ends as failed and offers the button to
        // open the model elsewhere.
        QVERIFY(kWaitFor([&] { return modal->modelView()->state() == Vadu3dView::State::Failed; }));
        QVERIFY(modal->modelView()->showsAction());
        modal->modelView()->config().action->onPress();
        QCOMPARE(opened, QStringList{QStringLiteral("https://example.com/3d/44")});
        // The same model survives a rebuild; turning it restarts the idle count.
        Vadu3dView *view = modal->modelView();
        modal->rebuild();
        modal->flush();
        // The same pointer means that the view was carried over into the new tree; a new one would
        // load the model again.
        QCOMPARE(modal->modelView(), view);
        QSignalSpy idle(modal, &VaduModal::idleChanged);
        // No manual clock here: the test waits up to three real seconds for the count to drop, so
        // that the restart to 90 can be seen.
        QVERIFY(kWaitFor([&] { return modal->idle() < 90; }, 3000));
        modal->modelView()->config().onInteract();
        QCOMPARE(modal->idle(), 90);
        // Neither link: no button.
        modal->pick(1);
        modal->flush();
        QCOMPARE(modal->modelView()->config().key, QStringLiteral("3d:7:45"));
        QVERIFY(!modal->modelView()->config().action);
        // Must go before the locals do. The rig was declared after the frame and is destroyed
        // first, so a modal left in the frame would outlive the source it points to.
        delete modal;
    }

    void checkPageOverTheWorkspaceUploads()
    {
        auto env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // The order, its file list, three pages of its PDF and its drawing among the uploads,
        // each a named file as the workspace serves them.
        env->server->on(
            "GET", QStringLiteral("/api/mobile/brisel/v1/media.php"),
            [](const KLocalHttpRequest &request) {
                // One address serves all uploads, and the query value "u" names the file that is
                // wanted.
                const QString path = request.queryValue(QStringLiteral("u"));
                // The last part of the path becomes the file name in the header:
                // "/uploads/tv/files.json" is sent as "files.json".
                const auto file = [&path](const QByteArray &type, const QByteArray &bytes) {
                    return KScript::raw(200, type, bytes)
                        .withHeader("Content-Disposition",
                                    "attachment; filename=\"" +
                                        path.section(QLatin1Char('/'), -1).toUtf8() + "\"");
                };
                if (path == u"/uploads/tv/order-4512.json")
                    return file("application/json",
                                kFixture(QStringLiteral("kits/tv_order_4512.json")));
                if (path == u"/uploads/tv/files.json")
                    return file("application/json", kFixture(QStringLiteral("kits/tv_files.json")));
                // All pages of the PDF get the same small grey picture; the test counts pages and
                // does not look at their content.
                if (path.startsWith(u"/uploads/tv/p"))
                    return file("image/png", kPng(Qt::gray, QSize(60, 80)));
                if (path == u"/uploads/drawings/suporte-42b.dxf")
                    return file("image/vnd.dxf", ksamples::bracketDxf());
                // A path that is not listed is answered with an error, so a wrong link shows up as
                // a failed load and does not pass unnoticed.
                return KScript::json(404, R"({"error":"not_found"})");
            });
        auto *page = new VaduModalCheckPage(QStringLiteral("ticket"));
        env->place(page);
        // The modal is created some time after the page has been placed, so its pointer is checked
        // before it is used.
        QVERIFY(kWaitFor([&] { return page->modal() && !page->modal()->loading(); }, 10000));
        VaduModal *modal = page->modal();
        QVERIFY(!modal->failed());
        QCOMPARE(kjson::str(kjson::at(*modal->detail(), "code")), QStringLiteral("OS-4512"));
        QVERIFY(kWaitFor(
            [&] {
                // The flush is part of the wait: it builds what has arrived so far, and only then
                // can the picture be among the items.
                modal->flush();
                return !itemsOf<VaduModalZoomImage>(modal).isEmpty();
            },
            10000));
        QCOMPARE(dataOf(modal, QStringLiteral("vadu-modal-pager")),
                 QStringList{QStringLiteral("1 / 3")});
        // The drawing of the uploads, then BACK closes the modal.
        modal->pick(1);
        QVERIFY(kWaitFor(
            [&] {
                modal->flush();
                return !itemsOf<VaduDxfView>(modal).isEmpty();
            },
            10000));
        // The key goes to the frame and not to the modal, so this covers the whole way from a key
        // event to the page taking its modal away. Escape maps to VaduKey::back.
        QTest::keyClick(page->frame(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return !page->modal(); }));
    }
};

// As with any Q_OBJECT class defined in a .cpp, the moc output is included after the class.
QTEST_MAIN(TstTvModal)
#include "tst_tv_modal.moc"
