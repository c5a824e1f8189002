#include "test_support.h"

#include <QBuffer>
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
