#include "ui/modules/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPluginLoader>
#include <QThread>

namespace {

Q_LOGGING_CATEGORY(lcModules, "brisel.modules")

struct Loaded {
    QObject *instance = nullptr;
    QPluginLoader *loader = nullptr;
};

// Documents are also read on workers: the table is shared by every thread.
QMutex &tableLock()
{
    static QMutex lock;
    return lock;
}

// Never destroyed: a module stays loaded for the process's life, and its loader with it (a
// table destroyed at exit would leave both unreachable while the module's code still runs).
QHash<QString, Loaded> &loaded()
{
    static auto *modules = new QHash<QString, Loaded>;
    return *modules;
}

// Modules loaded before the folders were changed: no longer looked up, but kept loaded, as
// objects made by them may live on.
QList<Loaded> &retired()
{
    static auto *kept = new QList<Loaded>;
    return *kept;
}

std::optional<QStringList> &testFolders()
{
    static std::optional<QStringList> folders;
    return folders;
}

/// The folders a module is looked for in: the program's own, and in a build tree with tests
/// (whose executables live elsewhere) the tree's program folder.
QStringList moduleFolders()
{
    if (testFolders())
        return *testFolders();
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef BRISEL_BUILD_MODULE_DIR
    const QString built = QStringLiteral(BRISEL_BUILD_MODULE_DIR);
    if (!folders.contains(built))
        folders.append(built);
#endif
    return folders;
}

} // namespace

namespace kmodules {

QObject *load(const QString &name)
{
    const QMutexLocker locked(&tableLock());
    const auto known = loaded().constFind(name);
    if (known != loaded().cend())
        return known->instance;
    Loaded &entry = loaded()[name];
    const QString file = QStringLiteral("libbrisel-") + name + QStringLiteral(".so");
    for (const QString &folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // Kept loaded for the process's life: objects of the module may outlive any owner.
        auto *loader = new QPluginLoader(path);
        if (QObject *instance = loader->instance()) {
            // Made on a worker, the module's face would belong to a thread that ends.
            if (QCoreApplication *app = QCoreApplication::instance();
                app && instance->thread() != app->thread())
                instance->moveToThread(app->thread());
            entry.instance = instance;
            entry.loader = loader;
            qCInfo(lcModules).noquote() << "module" << name << "loaded from" << path;
            return instance;
        }
        qCWarning(lcModules).noquote()
            << "module" << name << "does not load from" << path << ":" << loader->errorString();
        delete loader;
    }
    qCWarning(lcModules).noquote()
        << "module" << name << "is not installed (" << file << "beside the program)";
    return nullptr;
}

bool isLoaded(const QString &name)
{
    const QMutexLocker locked(&tableLock());
    const auto known = loaded().constFind(name);
    return known != loaded().cend() && known->instance;
}

void setFolders(std::optional<QStringList> folders)
{
    const QMutexLocker locked(&tableLock());
    testFolders() = std::move(folders);
    for (const Loaded &entry : std::as_const(loaded())) {
        if (entry.loader)
            retired().append(entry);
    }
    loaded().clear();
}

} // namespace kmodules
