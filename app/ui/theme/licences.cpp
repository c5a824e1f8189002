/*
 * Keeps a process-wide licence list, created on first use, in which the first text added for a
 * package stays.
 */
#include "ui/theme/licences.h"

namespace {

QList<KLicences::Entry> &licenceList()
{
    static QList<KLicences::Entry> list;
    return list;
}

} // namespace

void KLicences::add(const QString &package, const QString &text)
{
    if (!has(package))
        licenceList().append({package, text});
}

QList<KLicences::Entry> KLicences::entries()
{
    return licenceList();
}

bool KLicences::has(const QString &package)
{
    // The match is exact, including case.
    for (const Entry &entry : licenceList()) {
        if (entry.package == package)
            return true;
    }
    return false;
}
