#pragma once

#include <QList>
#include <QString>

/// The program's list of third-party licences shown on its licence page: one entry per
/// package name, added once by the code that uses the package. Process-wide; UI thread.
class KLicences final {
public:
    struct Entry {
        QString package;
        QString text;
    };
    KLicences() = delete;
    /// Adds an entry; a package already listed keeps its first entry.
    static void add(const QString &package, const QString &text);
    [[nodiscard]] static QList<Entry> entries();
    [[nodiscard]] static bool has(const QString &package);
};
