#include "test_support.h"

#include <QFile>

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

bool kWaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}
