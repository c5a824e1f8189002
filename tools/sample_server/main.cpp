// brisel-sample-server --port N [--data DIR] [--state DIR] [--now TIME] [--quiet]
// [--tv-board NAME]: the demo workspace server on 127.0.0.1.
#include "sample_server.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

// Reads the options, gives the server its folders, clock and fixture, and only then listens, so
// the first request already meets the finished setup. Returns 1 when the time cannot be read or
// the port cannot be taken, otherwise the event loop's result.
int main(int argc, char **argv)
{
    // Some sample files (drawing sheets, the drawing-set PDF) are painted with text when asked
    // for, which needs the font database of a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while this object is built, so the variable has to be set before
    // it; a platform the caller chose is kept.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port on 127.0.0.1 (0: any free one)."), QStringLiteral("N"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Folder of the demo data."),
                      QStringLiteral("DIR"), QStringLiteral(BRISEL_SAMPLE_DEFAULT_DATA)});
    parser.addOption({QStringLiteral("state"),
                      QStringLiteral("Folder of what outlives a run (the token key); default "
                                     "$XDG_STATE_HOME/brisel-sample-server."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("now"),
                      QStringLiteral("Start the server's clock at this ISO time, running on from "
                                     "there (for pictures of a given hour; BRISEL_SAMPLE_NOW "
                                     "says the same)."),
                      QStringLiteral("TIME")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Do not list requests.")});
    parser.addOption({QStringLiteral("tv-board"),
                      QStringLiteral("Answer every TV board key from data/tv_boards/NAME.json."),
                      QStringLiteral("NAME")});
    // Ends the process itself after --help or on an unknown option, so the code below sees only
    // options declared above.
    parser.process(app);

    KSampleServer server(parser.value(QStringLiteral("data")));
    QString stateDir = parser.value(QStringLiteral("state"));
    if (stateDir.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
        // An empty XDG_STATE_HOME counts as unset and falls back to .local/state under the home
        // folder. A folder given with --state is used as it stands, without the appended name.
        stateDir = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : xdg) +
                   QStringLiteral("/brisel-sample-server");
    }
    server.setStateDir(stateDir);
    // The option wins over the environment variable as soon as it is given, even with an empty
    // value, which leaves the clock alone.
    const QString now = parser.isSet(QStringLiteral("now"))
                            ? parser.value(QStringLiteral("now"))
                            : qEnvironmentVariable("BRISEL_SAMPLE_NOW");
    if (!now.isEmpty()) {
        // A time written without an offset is taken as the machine's local time.
        const QDateTime at = QDateTime::fromString(now, Qt::ISODate);
        if (!at.isValid()) {
            fprintf(stderr, "brisel-sample-server: --now wants an ISO time, such as "
                            "2027-01-01T18:35:00+09:00\n");
            return 1;
        }
        server.setNowRunningFrom(at);
    }
    server.setVerbose(!parser.isSet(QStringLiteral("quiet")));
    if (parser.isSet(QStringLiteral("tv-board")))
        server.state().insert(QStringLiteral("tv_boards/fixture"),
                              parser.value(QStringLiteral("tv-board")));
    if (!server.listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        fprintf(stderr, "brisel-sample-server: cannot listen on 127.0.0.1:%s\n",
                qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    // The first line names the port, so scripts that asked for port 0 can find it.
    printf("listening %u\n", unsigned(server.port()));
    // Output to a pipe is buffered in blocks, so without the flush a waiting script would not see
    // the line while the server runs.
    fflush(stdout);
    return app.exec();
}
