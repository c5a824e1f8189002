// The system keychain end to end: a private D-Bus session with its own unlocked
// gnome-keyring, one process writes, a second reads back and deletes, a third finds nothing.
#include "test_support.h"

#include "core/secure_box.h"

#include "brisel_build_config.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

const QString kKey = QStringLiteral("brisel_keyring_test");
// The ä takes two bytes in UTF-8, so the comparison in the read-delete step also fails if the text
// comes back in another encoding.
const QString kValue = QStringLiteral("välue-42");

// Runs one step and returns the process exit code: 0 for success, 2 for a missing or different
// value, 3 for a value still there after deletion, 4 for an unknown step or an exception, whose
// text goes to stderr.
QCoro::Task<int> runStep(QString step)
{
    KKeychainBackend keychain(QString::fromUtf8(brisel::build::kKeychainService));
    try {
        if (step == QLatin1String("write")) {
            co_await keychain.write(kKey, kValue);
            co_return 0;
        }
        if (step == QLatin1String("read-delete")) {
            const std::optional<QString> value = co_await keychain.read(kKey);
            // An empty optional compares unequal to a string, so a missing entry ends here too.
            if (value != kValue)
                co_return 2;
            co_await keychain.remove(kKey);
            co_return 0;
        }
        if (step == QLatin1String("absent")) {
            const std::optional<QString> value = co_await keychain.read(kKey);
            co_return value ? 3 : 0;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    co_return 4;
}

} // namespace

class TestKeyring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeReadBackInAnotherProcessAndDelete()
    {
        const QString dbus = QStandardPaths::findExecutable("dbus-run-session");
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (dbus.isEmpty() || keyring.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
        const QString self = QCoreApplication::applicationFilePath();
        // sh takes the argument after the script as $0, which is how the steps find this program.
        // Each step's own code is replaced by 10 to 13, so the exit code names the part that
        // failed, while the merged output carries its error text.
        const QString script =
            QStringLiteral("printf 'brisel-test' | gnome-keyring-daemon --unlock "
                           "--components=secrets >/dev/null || exit 10; "
                           "\"$0\" --keyring-step write || exit 11; "
                           "\"$0\" --keyring-step read-delete || exit 12; "
                           "\"$0\" --keyring-step absent || exit 13");
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(dbus, {"--", "sh", "-c", script, self});
        QVERIFY(process.waitForFinished(120'000));
        QVERIFY2(process.exitCode() == 0,
                 qPrintable(QString("exit %1: %2")
                                .arg(process.exitCode())
                                .arg(QString::fromUtf8(process.readAll()))));
    }
};

// The program plays both roles: with --keyring-step and a name it runs that step and leaves before
// QtTest starts, so the children do not launch the test again.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--keyring-step") == 0) {
        QCoreApplication app(argc, argv);
        return kAwait(runStep(QString::fromUtf8(argv[2])));
    }
    QCoreApplication app(argc, argv);
    TestKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyring.moc"
