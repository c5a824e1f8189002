/*
 * Checks file picking in two ways: through an injected fake with fixed answers, to see how the
 * shared pick step sorts chosen paths by size, and through the real desktop dialog, which the test
 * finds among the top-level windows and drives itself. The fake sits in a process-wide slot, so
 * the slot is emptied after each test; the dialog test relies on that, since it expects the
 * default picker. Both tests create their files in one shared temporary directory.
 */
#include "test_support.h"

#include "core/file_picker.h"
#include "desktop/desktop_file_picker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

namespace {

/// Hands back fixed paths and records what it was asked.
class FakePicker final : public KFilePicker {
public:
    QStringList paths;
    // Empty until choose() has run, so it may be dereferenced only after a pick has reached the
    // fake.
    std::optional<KPickOptions> asked;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        asked = options;
        // The copy is what gets emptied, so paths keeps its entries for the comparisons made after
        // the pick.
        QStringList chosen = paths; // QCoro moves from what is returned
        co_return chosen;
    }
};

// The file object closes on return, so all bytes are on disk before a picker measures the file. If
// opening fails the path is still returned, and it then names a file that does not exist.
QString makeFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, 'x'));
    return file.fileName();
}

// Writes to out only once the pick has finished, so has_value() doubles as the done flag. The
// caller must keep out alive until then.
QCoro::Task<void> pickInto(KPickOptions options, std::optional<KPickResult> *out)
{
    *out = co_await KFilePicker::pick(std::move(options));
}

} // namespace

class TestFilePicker : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Also runs after a test that returned early from a failed check, so a picker from that test's
    // stack is not left installed for the next one.
    void cleanup() { KFilePicker::setInstance(nullptr); }

    void injectedPickerAndSizeCap()
    {
        FakePicker fake;
        // With the cap of 1000, the files of 10 and 20 bytes are accepted and the one of 2000 is
        // reported as too large. gone.jpg is never created, and a missing path lands in neither
        // list.
        fake.paths = {makeFile(m_dir, "small.jpg", 10), makeFile(m_dir, "big.jpg", 2000),
                      m_dir.filePath("gone.jpg"), makeFile(m_dir, "other.png", 20)};
        KFilePicker::setInstance(&fake);
        KPickOptions options;
        options.kind = KPickOptions::Kind::Images;
        options.multiple = true;
        options.maxFileBytes = 1000;
        const KPickResult result = kAwait(KFilePicker::pick(options));
        QCOMPARE(result.files, (QStringList{fake.paths[0], fake.paths[3]}));
        QCOMPARE(result.tooLarge, QStringList{fake.paths[1]});
        // Pictures get the readable image formats as their filter.
        QCOMPARE(fake.asked->filters.size(), 1);
        QVERIFY(fake.asked->filters.first().contains("*.png"));
        QVERIFY(fake.asked->filters.first().contains("*.jpg"));

        // The fake still answers with four paths, so cutting the choice down to the first is the
        // work of pick(). A negative cap must not act as a limit, or the 10-byte file would be
        // refused.
        options.multiple = false;
        options.maxFileBytes = -1;
        QCOMPARE(kAwait(KFilePicker::pick(options)).files, QStringList{fake.paths[0]});
        fake.paths.clear();
        QVERIFY(kAwait(KFilePicker::pick(options)).isEmpty());
    }

    void desktopDialogChoosesAndCancels()
    {
        // With no instance set, the desktop picker is the default.
        QVERIFY(dynamic_cast<KDesktopFilePicker *>(&KFilePicker::instance()));
        const QString pdf = makeFile(m_dir, "a.pdf", 5);
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        for (const bool accept : {true, false}) {
            KPickOptions options;
            options.title = "Anexar";
            options.filters = {"PDF (*.pdf)"};
            options.directory = m_dir.path();
            options.multiple = true;
            std::optional<KPickResult> result;
            // The coroutine starts at once and suspends while the dialog is open; the waits below
            // run the event loop that lets it go on.
            QCoro::Task<void> task = pickInto(options, &result);
            QFileDialog *dialog = nullptr;
            QVERIFY(kWaitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    // Visibility matters on the second pass, when the closed dialog of the first
                    // may still be in the widget list.
                    if (w->objectName() == KDesktopFilePicker::kDialogKey && w->isVisible())
                        dialog = qobject_cast<QFileDialog *>(w);
                }
                return dialog != nullptr;
            }));
            QCOMPARE(dialog->windowTitle(), QString("Anexar"));
            QCOMPARE(dialog->nameFilters(), QStringList{"PDF (*.pdf)"});
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
            if (accept) {
                dialog->selectFile(pdf);
                // accept() is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog *>(dialog)->accept();
            } else {
                dialog->reject();
            }
            QVERIFY(kWaitFor([&] { return result.has_value(); }));
            // Cancelling gives a result with no files, not a missing result.
            QCOMPARE(result->files, accept ? QStringList{pdf} : QStringList{});
            // Lets the coroutine end before the result it points to goes out of scope.
            kAwait(std::move(task));
        }
    }
};

QTEST_MAIN(TestFilePicker)
#include "tst_file_picker.moc"
