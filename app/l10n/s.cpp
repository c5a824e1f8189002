/*
 * Keeps the current language as a code and a pointer to its resolved texts. `setLang` swaps both,
 * `t` follows the pointer without locking, and the `In` variants ask the shared tables directly.
 */
#include "l10n/s.h"

#include "core/lang.h"
#include "l10n/extra.h"
#include "l10n/text_tables.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

struct Current {
    QMutex mutex;
    QString code = QStringLiteral("pt");
    // The resolved texts of the current language: read on every lookup without a lock.
    std::atomic<const QHash<QString, QString> *> texts{nullptr};
};

Current &current()
{
    // Allocated once and never deleted, so lookups made during static destruction still find it.
    static Current *const state = [] {
        auto *state = new Current;
        state->texts.store(&KTextTables::shared().resolved(state->code));
        return state;
    }();
    return *state;
}

} // namespace

QString S::t(const QString &key)
{
    const QHash<QString, QString> &texts = *current().texts.load(std::memory_order_acquire);
    const auto it = texts.constFind(key);
    return it == texts.cend() ? key : *it;
}

QString S::f(const QString &key, const Values &values)
{
    return fill(t(key), values);
}

QString S::tIn(const QString &lang, const QString &key)
{
    return KTextTables::shared().text(lang, key);
}

QString S::fIn(const QString &lang, const QString &key, const Values &values)
{
    return fill(tIn(lang, key), values);
}

QString S::fill(QString text, const Values &values)
{
    // Replacements run over the whole text so far, so a value that contains a later entry's
    // "{name}" is filled in turn.
    for (const auto &[name, value] : values)
        text.replace(u'{' + name + u'}', value.toString());
    return text;
}

void S::setLang(const QString &code)
{
    Current &state = current();
    QMutexLocker lock(&state.mutex);
    state.code = code;
    // The lock keeps code and texts from the same call together. Readers may still hold the old
    // pointer, so a resolved table must stay alive and in place after the switch.
    state.texts.store(&KTextTables::shared().resolved(code), std::memory_order_release);
}

QString S::lang()
{
    Current &state = current();
    QMutexLocker lock(&state.mutex);
    return state.code;
}

QString kPick(const QHash<QString, QString> &texts, const QString &lang)
{
    if (const QString own = texts.value(lang); !own.isEmpty())
        return own;
    if (KLang::isExtra(lang)) {
        if (const QString english = texts.value(QStringLiteral("en")); !english.isEmpty())
            return KExtra::text(lang, english);
    }
    // Presence decides here, not content: with "pt" empty and "en" set to "Save", an absent "jp"
    // gives "".
    for (const char *fallback : {"pt", "en", "jp"}) {
        const auto it = texts.constFind(QString::fromLatin1(fallback));
        if (it != texts.cend())
            return *it;
    }
    return {};
}
