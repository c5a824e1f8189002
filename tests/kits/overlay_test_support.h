#pragma once

// What the overlay tests share: an in-process overlay source that records every feed call and
// answers at once, holds the answer, or fails it; a sound player that completes when the test
// says; JSON written with single quotes; a card painted into an image.

#include "core/json.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "ui/runtime/completion.h"

#include <QImage>
#include <QPainter>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

/// JSON with single quotes for double ones (the texts of these tests hold no apostrophes).
inline kjson::Object kJ(const char *json)
{
    QByteArray bytes(json);
    bytes.replace('\'', '"');
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value || !value->is_object())
        throw std::runtime_error(std::string("bad test JSON: ") + json);
    return value->as_object();
}

/// The overlay source of the tests: `feed` records its call and answers by `respond` (an empty
/// answer when unset), or, while `hold` is set, waits until the test settles the call.
class OverlayTestSource final : public TvOverlaySource {
public:
    struct Call {
        QString screen;
        QString lang;
        TvOverlayQuery extra;
        KCompletion<std::optional<kjson::Object>> answer;

        [[nodiscard]] QString value(const QString &name) const
        {
            for (const auto &[key, v] : extra)
                if (key == name)
                    return v;
            return {};
        }
        [[nodiscard]] bool has(const QString &name) const
        {
            for (const auto &[key, v] : extra)
                if (key == name)
                    return true;
            return false;
        }
        [[nodiscard]] bool first() const { return extra == TvOverlayQuery{{"rt", "1"}}; }
        void reply(const kjson::Object &object) const { answer.complete(object); }
        void fail() const { answer.complete(std::nullopt); }
    };

    std::function<std::optional<kjson::Object>(const Call &)> respond;
    bool hold = false;
    QList<std::shared_ptr<Call>> calls;

    QCoro::Task<kjson::Object> feed(QString screen, QString lang, TvOverlayQuery extra) override
    {
        auto call = std::make_shared<Call>();
        call->screen = screen;
        call->lang = lang;
        call->extra = extra;
        calls.append(call);
        if (!hold)
            call->answer.complete(respond ? respond(*call) : kjson::Object());
        std::optional<kjson::Object> got = co_await call->answer;
        if (!got)
            throw std::runtime_error("feed failed");
        kjson::Object out = *got;
        co_return out;
    }
    [[nodiscard]] KMediaHeaders headers() const override
    {
        return {{QStringLiteral("Authorization"), QStringLiteral("Bearer T")}};
    }
    [[nodiscard]] QString absolute(const QString &path) const override
    {
        if (path.startsWith(u"http"))
            return path;
        QString rest = path;
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        return QStringLiteral("https://acme.brisel.test/") + rest;
    }
    [[nodiscard]] QString punchAudio(const QString &screen, const QString &lang,
                                     const QString &phrase) const override
    {
        return QStringLiteral("https://acme.brisel.test/voice/%1/%2/%3").arg(screen, lang, phrase);
    }

    /// Fails every call still waiting, so that the coroutines awaiting them run to their end
    /// (the end of a test that held answers).
    void failHeld() const
    {
        for (const std::shared_ptr<Call> &call : calls)
            call->fail();
    }

    /// The calls after the first `from`.
    [[nodiscard]] qsizetype count() const { return calls.size(); }
    [[nodiscard]] const Call &last() const { return *calls.constLast(); }
};

/// The sound players of a test: every `play` is recorded and completes when the test says.
struct OverlayTestSounds {
    struct Play {
        QString url;
        std::chrono::milliseconds limit{0};
        KMediaHeaders headers;
        KCompletion<bool> done;
    };
    QList<std::shared_ptr<Play>> plays;
    int stops = 0;
    int made = 0;
    int disposed = 0;
};

class OverlayTestAudio final : public TvOverlayAudio {
public:
    explicit OverlayTestAudio(std::shared_ptr<OverlayTestSounds> log) : m_log(std::move(log)) {}

    QCoro::Task<bool> play(QString url, std::chrono::milliseconds limit,
                           KMediaHeaders headers) override
    {
        auto entry = std::make_shared<OverlayTestSounds::Play>();
        entry->url = url;
        entry->limit = limit;
        entry->headers = headers;
        m_log->plays.append(entry);
        m_mine.append(entry);
        const bool done = co_await entry->done;
        co_return done;
    }
    void stop() override
    {
        ++m_log->stops;
        for (const auto &entry : std::as_const(m_mine))
            entry->done.complete(false);
    }
    void dispose() override
    {
        ++m_log->disposed;
        stop();
    }

private:
    std::shared_ptr<OverlayTestSounds> m_log;
    QList<std::shared_ptr<OverlayTestSounds::Play>> m_mine;
};

inline TvOverlayAudioFactory overlayTestAudio(std::shared_ptr<OverlayTestSounds> log)
{
    return [log] {
        ++log->made;
        return std::make_unique<OverlayTestAudio>(log);
    };
}

/// A card laid out for `screen` and painted at card time `ms` on a transparent image of its
/// size (at least 1 × 1).
inline QImage paintCard(VudCard &card, QSizeF screen, qint64 ms)
{
    card.layout(screen);
    const QSize size = card.size().toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    card.paint(painter, ms);
    painter.end();
    return image;
}
