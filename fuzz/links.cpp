// Links from outside: web links mapped to native routes (in a workspace and in the core
// workspace), scanned QR texts, route arguments and store release answers.
#include "core/json.h"
#include "core/workspace.h"
#include "foundation/store_update.h"
#include "nav/qr_links.h"
#include "nav/route_values.h"
#include "nav/web_native_route.h"
#include "shell/services.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Runs each input through the link, number and release readers under two workspaces in turn. The
// application, services and workspace they need are built once, before the first input, and shared
// by all later ones.
struct Env {
    Env()
    {
        // Static because QCoreApplication keeps references to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "fuzz_links";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        root = KServices::forTests(dir.path());
        kjson::Object ws;
        ws["key"] = "acme";
        ws["host"] = "acme.brisel.test";
        workspace = KWorkspace::fromJson(ws);
    }
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    std::unique_ptr<KServices> root;
    std::optional<KWorkspace> workspace;
};

Env &env()
{
    // Allocated and not deleted, so no destructor of these Qt objects runs during process exit.
    static Env *e = new Env;
    return *e;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    (void)env();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    // Set again for every input, because the previous one left the core workspace applied in the
    // shared store.
    KWorkspaceStore::instance().applyEphemeral(*env().workspace);
    (void)kWebNativeRoute(text);
    KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    (void)kWebNativeRoute(text);

    (void)KQrLinks::isQrLink(QUrl(text, QUrl::StrictMode));
    (void)KQrLinks::isQrLink(QUrl(text));
    (void)kDecimal(text);
    (void)kDecimalValue(text);

    // Any JSON value is passed on, not just an object.
    if (const std::optional<kjson::Value> json = kjson::parse(bytes))
        (void)KStoreUpdate::fromJson(*json);
    return 0;
}
