#pragma once

// The operations dashboard on the loopback server for the panel and drawer tests: the snapshot
// the server answers (changeable between polls), the task-log answers (scripted or held), the
// screen opened on a window of a given size, on a clock the test moves.

#include "screen_test_env.h"

#include "manual_clock.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/runtime/overlay_host.h"

#include <QTest>

#include <functional>

class KDxBoardEnv {
public:
    static inline const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dx_v2_page.php");
    // 2025-05-12 10:00 in Japan.
    static constexpr qint64 kWall = 1746975600 + 10 * 3600;

    explicit KDxBoardEnv(QSize size, QByteArray snapshot)
        : m_clock(std::make_unique<KManualClock>()),
          env(std::make_unique<KScreenTestEnv>(size, QStringList{}, "en")),
          snapshot(std::move(snapshot))
    {
        DxFmt::setClock([this] { return wall; });
        env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            const KLocalHttpRequest &request = exchange->request();
            if (request.queryValue(QStringLiteral("parte")) == u"task") {
                if (holdTasks) {
                    held.append(exchange);
                    return;
                }
                const KScript s = taskAnswer(request);
                exchange->respond(s.status, s.headers, s.body);
                return;
            }
            const KScript s = KScript::json(200, this->snapshot);
            exchange->respond(s.status, s.headers, s.body);
        });
    }
    ~KDxBoardEnv()
    {
        held.clear();
        DxFmt::setClock({});
    }

    DxV2Screen *open()
    {
        screen = new DxV2Screen(std::chrono::seconds(10));
        env->navigator->push(screen);
        if (!kSettle())
            QTest::qFail("the first load did not settle", __FILE__, __LINE__);
        return screen;
    }
    /// The next snapshot, as the poll would load it.
    bool reload(QByteArray next = {})
    {
        if (!next.isEmpty())
            snapshot = std::move(next);
        screen->requestLoad();
        return kSettle();
    }
    void pass(std::chrono::milliseconds by)
    {
        wall += by.count() / 1000;
        m_clock->advance(by);
    }
    [[nodiscard]] KOverlayHost *host() const { return KOverlayHost::find(env->window.get()); }
    [[nodiscard]] int drawers() const { return host() ? host()->count() : 0; }
    [[nodiscard]] area::automation_board::DxDrawer *drawer(int index = -1) const
    {
        KOverlayHost *h = host();
        if (!h || h->count() == 0)
            return nullptr;
        QWidget *surface = h->surfaceAt(index < 0 ? h->count() - 1 : index);
        return surface ? surface->findChild<area::automation_board::DxDrawer *>() : nullptr;
    }
    [[nodiscard]] QList<KLocalHttpRequest> taskRequests() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : env->server->requestsTo(kPath)) {
            if (r.queryValue(QStringLiteral("parte")) == u"task")
                out.append(r);
        }
        return out;
    }

    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> env;
    QByteArray snapshot;
    qint64 wall = kWall;
    DxV2Screen *screen = nullptr;
    /// The answer to a task-log request; by default a two-line log and no record.
    std::function<KScript(const KLocalHttpRequest &)> taskAnswer = [](const KLocalHttpRequest &) {
        return KScript::json(200, R"({"log":[{"kind":"plan","text":"read"},)"
                                  R"({"kind":"tool","text":"open"}]})");
    };
    bool holdTasks = false;
    QList<std::shared_ptr<KLocalHttpExchange>> held;
};
