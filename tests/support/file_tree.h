#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

/// Writes `bytes` to `path`, making its folders first; fails the test when it cannot. For tests
/// that lay out trees of files in a temporary folder.
inline void kWriteFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
