#include "test_support.h"

#include "shell/services.h"

#include "core/http_transport.h"

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QFile>
#include <QImage>

QByteArray kFixture(const QString &relativePath)
{
    QFile file(QStringLiteral(BRISEL_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(relativePath));
    return file.readAll();
}

boost::json::value kFixtureJson(const QString &relativePath)
{
    const QByteArray bytes = kFixture(relativePath);
    return boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString kSampleDataDir()
{
    return QStringLiteral(BRISEL_SAMPLE_DATA_DIR);
}

QString kSourceDir()
{
    return QStringLiteral(BRISEL_SOURCE_DIR);
}

QByteArray kPng(const QColor &color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

bool kWaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

KTestRoot::KTestRoot() : m_services(KServices::forTests(m_dir.path())) {}

KTestRoot::~KTestRoot() = default;
void kDrainEvents()
{
    // A few passes: work run by one pass may queue more (a coroutine resumed from a queued
    // call, a widget it deletes later).
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto *dispatcher = QAbstractEventDispatcher::instance();
            dispatcher && !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

KAnswerCounter::KAnswerCounter(QString path) : m_path(std::move(path))
{
    m_connection = QObject::connect(KHttpTransport::instance().manager(),
                                    &QNetworkAccessManager::finished,
                                    [this](QNetworkReply *reply) {
                                        if (m_path.isEmpty() || reply->url().path() == m_path)
                                            ++m_count;
                                    });
}

KAnswerCounter::~KAnswerCounter()
{
    QObject::disconnect(m_connection);
}
