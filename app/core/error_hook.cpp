/*
 * Keeps an ordered list of listeners and hands each reported exception to them in turn, or writes
 * it to the critical log when none is registered. Ids come from a counter that starts at 1 and
 * does not reuse numbers, so removing an id a second time changes nothing.
 */
#include "core/error_hook.h"

#include <QDebug>
#include <QList>

#include <utility>

namespace {

struct Entry {
    int id;
    KErrorHook::Listener listener;
};

QList<Entry> &listeners()
{
    static QList<Entry> list;
    return list;
}

int nextId()
{
    static int id = 0;
    return ++id;
}

} // namespace

namespace KErrorHook {

void report(const QString &context, std::exception_ptr error)
{
    // Iterates over a copy, so a listener may add or remove listeners while it runs; one removed
    // midway is still called for this report.
    const QList<Entry> copy = listeners();
    if (copy.isEmpty()) {
        qCritical().noquote() << "[erro]" << context << ":" << describe(error);
        return;
    }
    for (const Entry &e : copy)
        e.listener(context, error);
}

int addListener(Listener listener)
{
    const int id = nextId();
    listeners().append({id, std::move(listener)});
    return id;
}

int prependListener(Listener listener)
{
    const int id = nextId();
    listeners().prepend({id, std::move(listener)});
    return id;
}

void remove(int id)
{
    listeners().removeIf([id](const Entry &e) { return e.id == id; });
}

QString describe(std::exception_ptr error)
{
    // std::rethrow_exception requires a non-null pointer, so null is answered first.
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace KErrorHook
