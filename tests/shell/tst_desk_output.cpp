/*
 * Tests what goes out of the desktop shell and what comes in: saving a page as PDF, printing it,
 * and files dropped on the window. OutputEnv builds the shell over a loopback server and offers
 * saveAs() and drop(), which act as a user would and keep what the shell suggested or showed on
 * the way. Saved files are read back with the pdfinfo tool, whose Creator field tells a picture of
 * the page from a registered document. Choosers, print dialogs and drop targets are shared by the
 * whole process, so the tests take theirs out again.
 */
#include "screen_test_env.h"

#include "desktop/desk_print.h"
#include "desktop/file_drop.h"
#include "desktop/page_pdf.h"
#include "nav/hub.h"
#include "screens/menus/model/web_menu.h"
#include "shell/desk_shell.h"
#include "ui/kit/save_bytes.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

/// A signed-in workspace at 1440x900 showing the desktop shell; its screens are recorded
/// placeholders.
struct OutputEnv : KScreenTestEnv {
    OutputEnv() : KScreenTestEnv(QSize(1440, 900))
    {
        recordScreens();
        server->on("GET", "/api/mobile/brisel/v1/modules.php",
                   KScript::json(200, "{\"modules\":[]}"));
        server->on("GET", "/api/mobile/brisel/v1/web_menu.php",
                   KScript::json(200, "{\"tree\":false}"));
        server->on("GET", "/api/mobile/brisel/v1/rail_menu.php",
                   KScript::json(200, "{\"enabled\":false}"));
        server->on("GET", "/api/mobile/brisel/v1/profile_page.php", KScript::json(200, "{}"));
        // The routes above must be in place before these two calls, and both are awaited before
        // the shell is made, so that it is built with the hub and the menu already loaded.
        kAwait(KHub::instance().refresh());
        kAwait(KWebMenu::instance().refresh(true));
        shell = new KDesktopShell;
        place(shell);
        kDrainEvents();
    }

    /// The save dialog the shell opened, once it shows.
    static QFileDialog *saveDialog()
    {
        // Looks through the top-level windows again and again, since the shell opens the dialog
        // some time after the shortcut. The object name keeps another file dialog from being taken
        // for it. Gives null when the wait runs out.
        QFileDialog *found = nullptr;
        kWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w);
                    d && d->isVisible() && d->objectName() == u"desk-save-pdf")
                    found = d;
            return found != nullptr;
        });
        return found;
    }
    /// Ctrl+Shift+P, then the dialog answered with `path` ("" cancels).
    void saveAs(const QString &path)
    {
        // Shortcuts reach the active window only; a closed dialog leaves none active offscreen.
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QFileDialog *dialog = saveDialog();
        QVERIFY(dialog);
        // Read before the dialog is answered, because selectFile() would replace the suggested
        // name with the target.
        suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own accept() still runs.
            static_cast<QDialog *>(dialog)->accept();
        }
        kDrainEvents();
    }
    /// Drops `paths` on the shell as local files.
    void drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        // The mime data lives on the stack of this function. That is enough because sendEvent()
        // delivers both events before it returns.
        mime.setUrls(urls);
        const QPointF at(700, 450);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(shell, &enter);
        // Has to be read between the two events: the hint shows while files hover over the shell
        // and is gone after the drop.
        hintShown = shell->findChild<QWidget *>(QStringLiteral("desk-drop-hint"))->isVisible();
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(shell, &dropped);
        kDrainEvents();
    }
    // Creates a small real file and returns its full path, ready to be dropped or to stand in the
    // way of a folder.
    QString file(const QString &name) const
    {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("data");
        return path;
    }

    KDesktopShell *shell = nullptr;
    QString suggested;
    bool hintShown = false;
    QTemporaryDir files;
};

// Returns the value of one line of the tool's output: "Pages:   1" gives "1" for the field
// "Pages". The result is "" when the tool cannot run or the line is absent, so a broken PDF fails
// the comparison.
QString pdfInfo(const QString &path, const QString &field)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    // With the multiline option ^ and $ match at each line, not only at the ends of the whole
    // output.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).trimmed();
}

} // namespace

class TstDeskOutput : public QObject {
    Q_OBJECT

private slots:

    // ---- print and save as PDF -----------------------------------------------------------

    void savingTheTasksTabWritesOnePicturePage()
    {
        OutputEnv env;
        env.shell->select(QStringLiteral("tasks"));
        kDrainEvents();
        const QString target = env.files.filePath(QStringLiteral("tasks.pdf"));
        env.saveAs(target);
        // The suggested name holds the page title, then eight and four digits that change from run
        // to run, so it is matched by a pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("^BRISEL-My tasks-\\d{8}-\\d{4}\\.pdf$"))
                     .match(env.suggested)
                     .hasMatch(),
                 qPrintable(env.suggested));
        QVERIFY(kWaitFor([&] { return env.snack() == u"PDF saved."; }));
        // "BRISEL Desktop" is the creator of a page saved as a picture. The single page is A4 on
        // its side, 842 points wide and 595 high.
        QCOMPARE(pdfInfo(target, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(pdfInfo(target, QStringLiteral("Creator")), QStringLiteral("BRISEL Desktop"));
        QCOMPARE(pdfInfo(target, QStringLiteral("Page size")),
                 QStringLiteral("842 x 595 pts (A4)"));
    }

    void cancellingShowsNothing()
    {
        // Cancelling is neither a success nor a failure, so no message of either kind may appear.
        OutputEnv env;
        env.saveAs(QString());
        kDrainEvents();
        QCOMPARE(env.snack(), QString());
    }

    void anUnwritableTargetShowsTheRedError_data()
    {
        // The first target lies below a regular file, the second is itself a folder. Neither
        // relies on file permissions, so the rows also hold for a user who may write everywhere.
        QTest::addColumn<QString>("name");
        QTest::newRow("under a regular file") << QStringLiteral("blocker/page.pdf");
        QTest::newRow("an existing folder") << QStringLiteral("folder");
    }
    void anUnwritableTargetShowsTheRedError()
    {
        QFETCH(QString, name);
        OutputEnv env;
        env.file(QStringLiteral("blocker"));
        QDir(env.files.path()).mkdir(QStringLiteral("folder"));
        const QString target = env.files.filePath(name);
        QString asked;
        // Answers with the target at once, so no dialog opens, and notes the dialog name and the
        // suggested file name for the check below.
        kSetSaveTargetChooser(
            [&](QWidget *, QString dialogName, QString suggestedName) -> QCoro::Task<QString> {
                asked = dialogName + u' ' + suggestedName;
                co_return target;
            });
        // Must come before the shortcut. It keeps the warning out of the output and also requires
        // it: the test fails if no such message is written. The path is escaped because its dots
        // and other signs would count as pattern signs.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^brisel-desktop imprimir: .*") +
                                                QRegularExpression::escape(target)));
        QApplication::setActiveWindow(env.window.get());
        QTest::keyClick(env.window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        // The result is kept and checked only after the chooser is taken out. A failing QVERIFY
        // returns from the function at once, which would leave a chooser that refers to dead local
        // variables.
        const bool shown =
            kWaitFor([&] { return env.snack() == u"This page could not be printed."; });
        kSetSaveTargetChooser({});
        QVERIFY2(shown, qPrintable(env.snack()));
        QVERIFY2(asked.startsWith(u"desk-save-pdf BRISEL-Home-"), qPrintable(asked));
        QCOMPARE(env.snackColour(), QColor(0xB91C1C));
        // Asks for a file and not for mere existence, since in the second row the target exists as
        // a folder.
        QVERIFY(!QFileInfo(target).isFile());
    }

    void aRegisteredDocumentIsSavedOnlyWhileOnTopOfTheActiveTab()
    {
        OutputEnv env;
        env.shell->select(QStringLiteral("tasks"));
        kDrainEvents();
        // The document is tied to this widget, the top page of the active tab, and not to the tab
        // or the shell.
        QWidget *screen = env.shell->tabNavigator(env.shell->activeTab())->top();
        const auto document = [] {
            return KPagePdf::build(kjson::Object{{"title", "Tarefas"}},
                                   KDeskPrint::header(QStringLiteral("Tarefas")));
        };
        // Two builders are registered: one without arguments and one that is given a page layout.
        // The second ignores the layout and builds the same PDF.
        KDeskPrint::registerDocument(screen, document,
                                     [document](const QPageLayout &) { return document(); });
        // Saves whatever is in front and tells by the creator which way was taken: "BRISEL" for
        // the registered document, "BRISEL Desktop" for the picture. It waits for the file because
        // saving goes on after the dialog has closed.
        const auto creator = [&env](const QString &name) {
            const QString target = env.files.filePath(name);
            env.saveAs(target);
            kWaitFor([&] { return QFile::exists(target); });
            return pdfInfo(target, QStringLiteral("Creator"));
        };
        QCOMPARE(creator(QStringLiteral("doc.pdf")), QStringLiteral("BRISEL"));

        KNav::instance().push(new QWidget); // a page over the screen
        kDrainEvents();
        // The document is still registered, but its screen is covered, so the page on top is saved
        // as a picture.
        QCOMPARE(creator(QStringLiteral("covered.pdf")), QStringLiteral("BRISEL Desktop"));
        env.shell->back();
        kDrainEvents();

        env.shell->select(QStringLiteral("home"), true); // another tab
        kDrainEvents();
        // Here the screen is on top of its own tab again, but that tab is not the active one, and
        // this too gives the picture.
        QCOMPARE(creator(QStringLiteral("other-tab.pdf")), QStringLiteral("BRISEL Desktop"));
        KDeskPrint::unregisterDocument(screen);
    }

    void printingHandsTheDialogALayout()
    {
        OutputEnv env;
        QString job;
        QByteArray laidOut;
        // Takes the place of the system's print dialog and calls the layout function as a dialog
        // would, with an A4 page and margins of 5 points.
        KDeskPrint::setPrintDialog(
            [&](QWidget *, QString name, KDeskPrint::Layout layout) -> QCoro::Task<bool> {
                job = name;
                laidOut = layout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(5, 5, 5, 5), QPageLayout::Point));
                co_return true;
            });
        QTest::keyClick(env.window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(kWaitFor([&] { return !laidOut.isEmpty(); }));
        // Taken out before the checks, since the function refers to local variables and a failing
        // check leaves the test at once.
        KDeskPrint::setPrintDialog({});
        QVERIFY(QRegularExpression(QStringLiteral("^BRISEL-Home-\\d{8}-\\d{4}\\.pdf$"))
                    .match(job)
                    .hasMatch());
        // A PDF begins with these four characters, so the layout function has returned a document
        // and not an error text.
        QVERIFY(laidOut.startsWith("%PDF"));
        QCOMPARE(env.snack(), QString());
    }

    // ---- dropped files -------------------------------------------------------------------

    void withoutATargetFilesStartANewReport()
    {
        OutputEnv env;
        env.drop({env.file("a.jpg"), env.file("b.pdf"), env.file("c.txt")});
        // The hint was visible between entering and dropping, and the next line checks that the
        // drop has hidden it.
        QVERIFY(env.hintShown);
        QVERIFY(!env.shell->findChild<QWidget *>(QStringLiteral("desk-drop-hint"))->isVisible());
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty(); }));
        QCOMPARE(env.made.last().className, QStringLiteral("ReportComposeScreen"));
        const kjson::Array *initial = kjson::arr(kjson::at(env.made.last().values, "initialFiles"));
        QVERIFY(initial);
        // The three files go into one report, the text file included, and keep the order in which
        // they were dropped.
        QCOMPARE(initial->size(), size_t(3));
        QCOMPARE(kjson::str((*initial)[1], "name"), QStringLiteral("b.pdf"));
        QCOMPARE(kjson::str((*initial)[1], "path"), env.files.filePath(QStringLiteral("b.pdf")));
        QCOMPARE(kjson::str(kjson::at(env.made.last().values, "presetText")), QString());
        QCOMPARE(env.snack(), QStringLiteral("New report with 3 file(s)"));
    }

    void theVisibleTargetTakesTheFiles()
    {
        OutputEnv env;
        QList<RPickedFile> taken;
        QList<RPickedFile> takenBehind;
        QWidget *home = env.shell->tabNavigator(0)->top();
        // The home page is registered first and then covered by the composer, so both are targets
        // but only one is in front.
        KFileDrop::instance().add(home,
                                  [&](const QList<RPickedFile> &files) { takenBehind = files; });
        auto *composer = new QWidget;
        KNav::instance().push(composer);
        kDrainEvents();
        KFileDrop::instance().add(composer,
                                  [&](const QList<RPickedFile> &files) { taken = files; });

        env.drop({env.file("a.jpg"), env.file("b.pdf"), env.file("c.txt")});
        QCOMPARE(taken.size(), 3);
        // The files go to one target alone: the covered page must not get a copy.
        QVERIFY(takenBehind.isEmpty());
        QCOMPARE(env.snack(), QStringLiteral("3 file(s) attached"));

        // The page below gets them once it is on top again; a background tab gets nothing.
        env.shell->back();
        kDrainEvents();
        env.drop({env.file("d.png")});
        QCOMPARE(takenBehind.size(), 1);
        env.shell->select(QStringLiteral("tasks"), true);
        kDrainEvents();
        // Empties what the drop before left behind; otherwise "d.png" would still be in the list
        // and the check below would fail.
        takenBehind.clear();
        env.drop({env.file("e.png")});
        QVERIFY(takenBehind.isEmpty());
        // With no target in the active tab the drop falls back to a new report, though the home
        // page is still registered.
        QCOMPARE(env.made.last().className, QStringLiteral("ReportComposeScreen"));
        // The targets are kept in a shared instance and their functions refer to local variables,
        // so both are removed before the test ends.
        KFileDrop::instance().remove(home);
        KFileDrop::instance().remove(composer);
    }

    void foldersGiveTheFilesDirectlyInside()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("photos/deeper"));
        for (const char *name : {"photos/1.jpg", "photos/2.jpg", "photos/deeper/3.jpg"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
        }
        // One folder and one web address go in. The folder gives "1.jpg" and "2.jpg" but not
        // "deeper/3.jpg", and the web address gives nothing because it is no local file.
        const QList<RPickedFile> files =
            KFileDrop::filesOf({QUrl::fromLocalFile(dir.filePath(QStringLiteral("photos"))),
                                QUrl(QStringLiteral("https://e.test/x.png"))});
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).name, QStringLiteral("1.jpg"));
        QCOMPARE(files.at(1).path, dir.filePath(QStringLiteral("photos/2.jpg")));
        // The path "photos/deeper/../deeper" leads back to the inner folder, so the one file in it
        // is found although the path is not in its shortest form.
        QVERIFY(
            KFileDrop::filesOf(
                {QUrl::fromLocalFile(dir.filePath(QStringLiteral("photos/deeper/..")) + "/deeper")})
                .size() == 1);
        // An instance of its own, apart from the shared one, has no targets: deliver() answers
        // false when nobody takes the files.
        KFileDrop drop;
        QVERIFY(!drop.deliver({}));
    }
};

QTEST_MAIN(TstDeskOutput)
#include "tst_desk_output.moc"
