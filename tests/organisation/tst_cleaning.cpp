/*
 * Opens the rota with a scripted server and a scripted file picker, and follows a report from the
 * card's button to the posted form. The handlers set up in init() read m_getStatus, m_page and
 * m_post at the moment a request arrives, so a test changes an answer by setting the member before
 * it acts. openSheet() and pickLibrary() click the real buttons, and posted() decodes the form the
 * server received. The counts from requests() then tell whether a form went out and whether the
 * rota was loaded again.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "multipart.h"
#include "screens/organisation/cleaning_screen.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/chip_style.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The rota is read and the report is sent on the same path, which is why requests() tells them
// apart by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/cleaning_page.php");

QByteArray cleaningPage(const std::function<void(boost::json::object &)> &edit = {})
{
    // The fixture is read afresh on each call, so an edit does not leak into another test.
    boost::json::value value = kFixtureJson(QStringLiteral("organisation/cleaning.json"));
    // An empty std::function must not be called: it would throw std::bad_function_call.
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

/// Hands back fixed files and remembers what it was asked.
class CleaningFiles final : public KFilePicker {
public:
    QStringList answer;
    QList<KPickOptions> asked;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        // Noted before the answer is given, so tests can check the options of the last pick and
        // how often the picker was asked.
        asked << options;
        // Returns a copy, so `answer` serves further picks until a test changes it.
        co_return QStringList(answer);
    }
};

} // namespace

/// The cleaning rota and its confirmation sheet against a loopback server: the load, the
/// progress, the cards' marks, the photo limit, the posted form and the outcomes of a send.
class TstCleaning : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The picker instance is set to the address of this member, so it has to outlive the time
    // between init() and cleanup().
    CleaningFiles m_files;
    // Holds the source pictures for the whole run. A name used twice overwrites the earlier file.
    QTemporaryDir m_dir;
    QByteArray m_page;
    // Together with m_page this is the answer to the next GET. Changing both turns a later reload
    // into a failure.
    int m_getStatus = 200;
    KScript m_post;

    CleaningScreen *open(const QByteArray &body = cleaningPage())
    {
        // Has to be set before the push, because the screen loads as soon as it is opened.
        m_page = body;
        auto *screen = new CleaningScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Ends on a page or on the failure pane. Draining the events afterwards lets the cards be
        // built.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    /// The sheet of task `index`, opened from its card's button.
    CleaningConfirmSheet *openSheet(CleaningScreen *screen, int index)
    {
        // The index is the place in the rota, not the id that is posted: card 1 sends schedule_id
        // 17 and card 4 sends 15.
        auto *card =
            screen->findChild<CleaningTaskCard *>(QStringLiteral("cleaning-task-%1").arg(index));
        if (!card)
            return nullptr;
        card->button()->click();
        // The sheet comes up some time after the click. If it does not come at all the result is
        // null, which the callers check.
        kWaitFor([this] { return sheet() != nullptr; });
        kDrainEvents();
        return sheet();
    }
    [[nodiscard]] CleaningConfirmSheet *sheet() const
    {
        // Searched from the window and not from the screen, since the sheet is an overlay. A null
        // result also serves as the sign that the sheet has closed and been destroyed.
        return m_env->window->findChild<CleaningConfirmSheet *>();
    }
    [[nodiscard]] int requests(const QByteArray &method) const
    {
        int n = 0;
        // Adds 1 for a matching method and 0 otherwise.
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath))
            n += r.method == method ? 1 : 0;
        return n;
    }
    [[nodiscard]] QList<KSamplePart> posted() const
    {
        const QList<KLocalHttpRequest> all = m_env->server->requestsTo(kPath);
        // Goes backwards to find the newest POST, since a successful send is followed by the GET
        // of the reload.
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            if (all[i].method == "POST")
                return kSampleMultipart(all[i]).value_or(QList<KSamplePart>());
        }
        // Without any POST the list is empty, the same result as for a body that cannot be
        // decoded.
        return {};
    }
    template <typename T = QWidget>
    [[nodiscard]] T *shown(QWidget *root, const QString &name) const
    {
        T *found = root->findChild<T *>(name);
        // A widget that exists but is hidden counts as missing. Visibility is taken relative to
        // `root`, so the window's own state does not matter.
        return found && found->isVisibleTo(root) ? found : nullptr;
    }
    QString image(const QString &name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(0x15, 0x80, 0x3D));
        const QString path = m_dir.path() + u'/' + name;
        // Written as a real PNG, because the sheet decodes what it is given and leaves out files
        // that are no pictures.
        QImageWriter(path, "png").write(picture);
        return path;
    }
    /// Picks `files` from the library chip of `open`.
    void pickLibrary(CleaningConfirmSheet *open, const QStringList &files)
    {
        m_files.answer = files;
        // The wait below goes by growth, so at least one of the files must be a usable picture and
        // there must be room for it.
        const qsizetype before = open->photos().size();
        auto *gallery = shown<QAbstractButton>(open, QStringLiteral("cleaning-gallery"));
        // A failed QVERIFY returns from this helper alone. The test is marked as failed but its
        // own code runs on.
        QVERIFY(gallery);
        gallery->click();
        QVERIFY(kWaitFor([&] { return open->photos().size() > before; }));
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_files.answer.clear();
        m_files.asked.clear();
        m_getStatus = 200;
        // The picker and the camera setting are static and outlast a test, so cleanup() has to
        // undo both.
        KFilePicker::setInstance(&m_files);
        // With no camera, the camera chip falls back to the file picker, which sheetPhotoLimit
        // checks.
        KImagePicker::setTestCamera(false);
        m_post = KScript::json(200, R"({"message":"Limpeza registrada"})");
        // The lambda captures `this` and not the values, so each request sees the members as they
        // are at that time.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_getStatus, m_page);
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) { return m_post; });
    }
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        KImagePicker::setTestCamera(std::nullopt);
        m_env.reset();
    }

    void progress()
    {
        // Shares are rounded to whole percents: 1 of 3 is 33.3 and gives 33%, 1 of 8 is 12.5 and
        // gives 13%. A total of 0 or none at all gives 0% instead of a division by zero. Digits
        // given as text count as numbers, other values as 0.
        const QList<std::pair<QByteArray, QString>> cases{
            {R"({"done":1,"total":3})", "33%"},
            {R"({"done":1,"total":8})", "13%"},
            {R"({"done":3,"total":3})", "100%"},
            {R"({"done":2,"total":0})", "0%"},
            {R"({"done":2})", "0%"},
            {R"({})", "0%"},
            {R"({"done":"1","total":"4"})", "25%"},
            {R"({"done":"x","total":[3]})", "0%"},
        };
        for (const auto &[json, percent] : cases) {
            const kjson::Object page = kjson::parse(json)->as_object();
            QCOMPARE(cleaning::percent(CleaningPage::fromJson(page).progress), percent);
        }
        // A time range is broken at its dash, so start and end stand on two lines.
        QCOMPARE(cleaning::shownTime(QStringLiteral("08:00–08:30")),
                 QStringLiteral("08:00\n08:30"));
    }

    void loadsOnceAndShowsTheRota()
    {
        CleaningScreen *screen = open();
        QCOMPARE(requests("GET"), 1);
        const KLocalHttpRequest get = m_env->server->requestsTo(kPath).first();
        // The rota is asked for without any parameters of its own.
        QCOMPARE(KScreenTestEnv::ownQuery(get), QString());
        auto *ring = screen->findChild<QWidget *>(QStringLiteral("cleaning-ring"));
        QVERIFY(ring);
        QCOMPARE(ring->accessibleName(), QStringLiteral("33%"));
        // The entry that is no map is skipped; so is the team's.
        QCOMPARE(screen->tasks().size(), 6);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("cleaning-task-5")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-task-6")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("cleaning-member-1")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-member-2")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-no-department")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-empty")));
        // Lists the controls that have no name for assistive tools. An empty list means that every
        // control has one.
        QCOMPARE(kUnnamedControls(screen), QStringList());

        // A failed reload keeps the page without a message.
        m_getStatus = 500;
        // Together with the status set above, this makes the next GET fail. The page already
        // loaded is not affected.
        m_page = R"({"message":"Falhou"})";
        screen->reload();
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("cleaning-task-0")));
        QCOMPARE(m_env->snack(), QString());
    }

    void firstLoadFailureShowsThePane()
    {
        m_getStatus = 500;
        m_page = R"({"message":"Falhou"})";
        // Pushed by hand, since open() would put the fixture back into m_page and replace the
        // failing body.
        auto *screen = new CleaningScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
    }

    void departmentAndEmptyState()
    {
        struct Case {
            const char *name;
            bool hasDepartment;
            bool withTasks;
            bool alert;
            bool empty;
        };
        // Without a department the alert shows whether or not there are tasks, and it takes the
        // place of the empty state. The empty state needs a department and no tasks.
        const QList<Case> cases{
            {"no department, no tasks", false, false, true, false},
            {"no department, tasks", false, true, true, false},
            {"department, no tasks", true, false, false, true},
        };
        for (const Case &c : cases) {
            // The lambda may hold `c` by reference because cleaningPage() calls it before it
            // returns.
            CleaningScreen *screen = open(cleaningPage([&c](boost::json::object &page) {
                if (c.hasDepartment)
                    page["has_department"] = true;
                else
                    page.erase("has_department");
                // Text in place of a list is taken as no tasks and does not fail the load.
                if (!c.withTasks)
                    page["tasks"] = "none today";
            }));
            QCOMPARE(bool(screen->findChild<KAlert *>(QStringLiteral("cleaning-no-department"))),
                     c.alert);
            auto *empty = screen->findChild<QWidget *>(QStringLiteral("cleaning-empty"));
            QCOMPARE(bool(empty), c.empty);
            if (empty) {
                QStringList texts;
                for (const QLabel *l : empty->findChildren<QLabel *>())
                    texts << l->text();
                // The label's text is checked as well, so that an empty state with other words
                // would be noticed.
                QVERIFY2(texts.contains(QStringLiteral("No cleaning for your department today")),
                         c.name);
            }
            if (c.alert) {
                QStringList texts;
                for (const QLabel *l : screen->findChild<KAlert *>()->findChildren<QLabel *>())
                    texts << l->text();
                QVERIFY2(texts.contains(QStringLiteral("Você não está em um departamento.")),
                         c.name);
            }
            QCOMPARE(bool(screen->findChild<QWidget *>(QStringLiteral("cleaning-task-0"))),
                     c.withTasks);
            // Takes this case's screen off again, so that the next one does not pile up on it.
            m_env->navigator->pop();
            kDrainEvents();
        }
    }

    void cardMarks()
    {
        CleaningScreen *screen = open();
        struct Case {
            int index;
            QString time; // the time column's text; "sync" for the icon
            QString icon; // the button's
            bool filled;
            QColor accent;
            QColor pill;
        };
        const QColor green = KTone::kGreen700;
        const QColor teal = KTone::kTeal600;
        const QColor violet = KTone::kViolet600;
        const QColor amber = KTone::kAmber600;
        // Cards 0 to 2 have an outlined button and a green pill, cards 3 to 5 a filled check and
        // an amber pill. Accent and pill are separate: card 2 has a violet accent and still a
        // green pill.
        const QList<Case> cases{
            {0, "07:00", "group_add", false, green, green},
            {1, "12:40", "edit_note", false, green, green},
            {2, "08:30", "group_add", false, violet, green},
            {3, "sync", "check_circle", true, teal, amber},
            {4, "08:00\n08:30", "check_circle", true, teal, amber},
            {5, "", "check_circle", true, teal, amber},
        };
        for (const Case &c : cases) {
            auto *card = screen->findChild<CleaningTaskCard *>(
                QStringLiteral("cleaning-task-%1").arg(c.index));
            QVERIFY(card);
            auto *time = card->findChild<QLabel *>(QStringLiteral("cleaning-time"));
            QVERIFY(time);
            // For the icon the label must have no text and hold a pixmap. The word "sync" is just
            // this table's mark and is not shown.
            if (c.time == u"sync")
                QVERIFY2(time->text().isEmpty() && !time->pixmap().isNull(), qPrintable(c.time));
            else
                QCOMPARE(time->text(), c.time);
            QCOMPARE(card->buttonIcon(), c.icon);
            QCOMPARE(card->buttonFilled(), c.filled);
            QCOMPARE(card->accent(), c.accent);
            // The button stays usable on every card, also where its icon is the filled check.
            QVERIFY(card->button()->isEnabled());
            auto *pill = card->findChild<KChipLabel *>(QStringLiteral("cleaning-status"));
            QVERIFY(pill);
            QCOMPARE(pill->chipStyle().tone.fg, c.pill);
        }
        auto *first = screen->findChild<QWidget *>(QStringLiteral("cleaning-task-0"));
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("cleaning-photo-count")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-task-0"))
                     ->findChild<QWidget *>(QStringLiteral("cleaning-my-report")));
        // Card 1 shows a report of one's own, and it is also the card whose button has the edit
        // icon. Card 0 has neither.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("cleaning-task-1"))
                    ->findChild<QWidget *>(QStringLiteral("cleaning-my-report")));
    }

    void sheetPhotoLimit()
    {
        CleaningScreen *screen = open();
        CleaningConfirmSheet *open = openSheet(screen, 1);
        QVERIFY(open);
        // The field starts with the note of the earlier report, so sending again edits it.
        QCOMPARE(open->noteField()->toPlainText(), QStringLiteral("Mesas limpas."));
        QStringList five;
        for (int i = 0; i < 5; ++i)
            five << image(QStringLiteral("p%1.png").arg(i), QSize(60, 40));
        pickLibrary(open, five);
        QCOMPARE(open->photos().size(), 5);
        QVERIFY(m_files.asked.last().multiple);
        QCOMPARE(m_files.asked.last().kind, KPickOptions::Kind::Images);
        // Three more: only the first place left is kept, and the pick chips go.
        pickLibrary(open, five.mid(0, 3));
        // Five photos and three more would be 8. The limit is 6, so the last two of the pick are
        // dropped.
        QCOMPARE(open->photos().size(), 6);
        QVERIFY(shown(open, QStringLiteral("cleaning-photo-5")));
        QVERIFY(!shown(open, QStringLiteral("cleaning-camera")));
        QVERIFY(!shown(open, QStringLiteral("cleaning-gallery")));
        // The sheet works on files in a folder of its own, not on the picked originals.
        for (const QString &photo : open->photos())
            QVERIFY(photo.startsWith(open->photoFolder()));
        QCOMPARE(kUnnamedControls(open), QStringList());
        // Removing one brings them back.
        QVERIFY2(shown<QAbstractButton>(open, QStringLiteral("cleaning-photo-2")),
                 "cleaning-photo-2");
        // Clicking a photo's chip removes that photo.
        shown<QAbstractButton>(open, QStringLiteral("cleaning-photo-2"))->click();
        kDrainEvents();
        QCOMPARE(open->photos().size(), 5);
        QVERIFY(shown(open, QStringLiteral("cleaning-camera")));
        QVERIFY(shown(open, QStringLiteral("cleaning-gallery")));

        // Without a camera the camera chip asks the file dialog for one picture.
        m_files.answer = {five.first()};
        // Remembered so that exactly one more request to the picker can be proved below.
        const qsizetype asked = m_files.asked.size();
        QVERIFY2(shown<QAbstractButton>(open, QStringLiteral("cleaning-camera")),
                 "cleaning-camera");
        shown<QAbstractButton>(open, QStringLiteral("cleaning-camera"))->click();
        // The picture is stored in a worker: its chip shows once the pick has come back.
        QVERIFY(kWaitFor([&] { return open->photos().size() == 6; }));
        kDrainEvents();
        QVERIFY(shown(open, QStringLiteral("cleaning-photo-5")));
        QCOMPARE(m_files.asked.size(), asked + 1);
        QVERIFY(!m_files.asked.last().multiple);

        // A picked file that is no picture is left out without a message; the next one counts.
        for (int i = 0; i < 2; ++i) {
            // Index 0 is clicked twice because the photos move up after a removal. That leaves 4
            // of the 6, so there is room for the next pick.
            QVERIFY2(shown<QAbstractButton>(open, QStringLiteral("cleaning-photo-0")),
                     "cleaning-photo-0");
            shown<QAbstractButton>(open, QStringLiteral("cleaning-photo-0"))->click();
            kDrainEvents();
        }
        QFile junk(m_dir.path() + QStringLiteral("/junk.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // One bad and one good file: the count must go from 4 to 5, not to 6.
        m_files.answer = {junk.fileName(), five.last()};
        QVERIFY2(shown<QAbstractButton>(open, QStringLiteral("cleaning-gallery")),
                 "cleaning-gallery");
        shown<QAbstractButton>(open, QStringLiteral("cleaning-gallery"))->click();
        QVERIFY(kWaitFor([&] { return open->photos().size() == 5; }));
        kDrainEvents();
        QCOMPARE(open->error(), QString());

        // Closed without sending: the folder goes with the sheet and nothing reloads.
        const QString folder = open->photoFolder();
        QVERIFY(QDir(folder).exists());
        QVERIFY(KOverlayHost::of(screen)->dismissTop());
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        QVERIFY(kSettle());
        QVERIFY(!QDir(folder).exists());
        // One GET is the opening load alone, so closing the sheet did not reload the rota.
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(requests("POST"), 0);
    }

    void sendWithoutPhotos()
    {
        CleaningScreen *screen = open();
        CleaningConfirmSheet *open = openSheet(screen, 1);
        QVERIFY(open);
        // A note of nothing but white space is trimmed to empty. Its part is still posted, with an
        // empty value.
        open->noteField()->setPlainText(QStringLiteral("   \n  "));
        // With an empty message the snack falls back to "Done.", and the warning flag gives it the
        // warning colour.
        m_post = KScript::json(200, R"({"message":"","warning":true})");
        shown<QAbstractButton>(open, QStringLiteral("cleaning-send"))->click();
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        QVERIFY(kSettle());
        const QList<KSamplePart> parts = posted();
        // Just the id and the note: without photos there is no photo part.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QStringLiteral("schedule_id"));
        QCOMPARE(parts[0].value, QByteArray("17"));
        QCOMPARE(parts[1].name, QStringLiteral("report_note"));
        QCOMPARE(parts[1].value, QByteArray());
        QVERIFY(!parts[0].file && !parts[1].file);
        QCOMPARE(m_env->snack(), QStringLiteral("Done."));
        QCOMPARE(m_env->snackColour(), KRole::kWarning);
        // The second GET is the reload that follows a successful send.
        QCOMPARE(requests("GET"), 2);
    }

    void sendWithPhotos()
    {
        CleaningScreen *screen = open();
        CleaningConfirmSheet *open = openSheet(screen, 4);
        QVERIFY(open);
        // Card 4 has no earlier note, unlike card 1, so the field starts empty.
        QCOMPARE(open->noteField()->toPlainText(), QString());
        // One picture is wider than what is sent and one is smaller, so that both shrinking and
        // leaving alone are covered.
        pickLibrary(open, {image(QStringLiteral("wide.png"), QSize(4000, 300)),
                           image(QStringLiteral("small.png"), QSize(300, 200))});
        QCOMPARE(open->photos().size(), 2);
        // Taken before the send, because the sheet closes after it and its list of photos goes
        // with it.
        const QStringList photos = open->photos();
        open->noteField()->setPlainText(QStringLiteral("  Vestiário limpo.  "));
        shown<QAbstractButton>(open, QStringLiteral("cleaning-send"))->click();
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        QVERIFY(kSettle());
        const QList<KSamplePart> parts = posted();
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].value, QByteArray("15"));
        QCOMPARE(parts[1].value, QByteArray("Vestiário limpo."));
        // The first picture goes from 4000 down to 2000 pixels in width. The second keeps its 300
        // and is not enlarged.
        const QList<int> widths{2000, 300};
        for (int i = 0; i < 2; ++i) {
            const KSamplePart &part = parts[2 + i];
            QCOMPARE(part.name, QStringLiteral("photos[]"));
            QVERIFY(part.file);
            // The part is named after the file in the sheet's folder, without the path.
            QCOMPARE(part.fileName, photos[i].section(u'/', -1));
            QBuffer bytes;
            // The posted bytes are decoded again, which shows the real format and size. The
            // sources were PNG, the parts must be JPEG.
            bytes.setData(part.value);
            QImageReader reader(&bytes);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.read().width(), widths[i]);
        }
        QCOMPARE(m_env->snack(), QStringLiteral("Limpeza registrada"));
        QCOMPARE(m_env->snackColour(), KTheme::kSnackPositive);
        QCOMPARE(requests("GET"), 2);
    }

    void sendFailures()
    {
        CleaningScreen *screen = open();
        CleaningConfirmSheet *open = openSheet(screen, 0);
        QVERIFY(open);
        const QString photo = image(QStringLiteral("one.png"), QSize(80, 60));
        // The same file picked twice counts as two photos: duplicates are not merged.
        pickLibrary(open, {photo, photo});
        open->noteField()->setPlainText(QStringLiteral("Ajudei na limpeza."));
        m_post = KScript::json(500, R"({"message":"Falhou"})");
        // The pointer can be used for the second try too, because a failed send leaves the sheet
        // open.
        auto *send = shown<QAbstractButton>(open, QStringLiteral("cleaning-send"));
        send->click();
        QVERIFY(kSettle());
        // The server's message appears in the sheet itself. No snack is shown and the rota is not
        // reloaded.
        QCOMPARE(open->error(), QStringLiteral("Falhou"));
        QVERIFY(shown<KAlert>(open, QStringLiteral("cleaning-sheet-error")));
        // Note and photos are kept and the button is enabled again, so the user can send once more
        // without starting over.
        QCOMPARE(open->noteField()->toPlainText(), QStringLiteral("Ajudei na limpeza."));
        QCOMPARE(open->photos().size(), 2);
        QVERIFY(send->isEnabled());
        QVERIFY(!open->busy());
        QCOMPARE(requests("POST"), 1);
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(m_env->snack(), QString());

        // A photo gone from disk fails the send before anything is posted.
        QVERIFY(QFile::remove(open->photos().first()));
        send->click();
        QVERIFY(kSettle());
        QVERIFY(!open->error().isEmpty());
        // A text other than the server's shows that the second error came from the missing file
        // and is not left over from the first try.
        QVERIFY(open->error() != u"Falhou");
        // Still one POST: the second try ended before any request went out.
        QCOMPARE(requests("POST"), 1);
        QVERIFY(send->isEnabled());
    }

    void closedWhileSending()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Replaces the answer from init() for this test. The request stays open until the test
        // responds.
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        CleaningScreen *screen = open();
        CleaningConfirmSheet *open = openSheet(screen, 3);
        QVERIFY(open);
        pickLibrary(open, {image(QStringLiteral("held.png"), QSize(120, 90))});
        const QString folder = open->photoFolder();
        open->noteField()->setPlainText(QStringLiteral("Lixeiras lavadas."));
        shown<QAbstractButton>(open, QStringLiteral("cleaning-send"))->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(open->busy());
        // No photos can be picked while the form is on its way.
        QVERIFY(!shown<QAbstractButton>(open, QStringLiteral("cleaning-gallery"))->isEnabled());
        // A running send does not keep the sheet from being closed.
        QVERIFY(KOverlayHost::of(screen)->dismissTop());
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        kDrainEvents();
        // The photos stay for the send still running.
        QVERIFY(QDir(folder).exists());
        // Set up before the response, so the wait below cannot miss it.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, R"({"message":"Limpeza registrada"})");
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        QVERIFY(kSettle());
        // Read from the held request: the form is complete with id, note and photo although its
        // sheet has gone.
        const QList<KSamplePart> parts =
            kSampleMultipart(held.first()->request()).value_or(QList<KSamplePart>());
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[2].name, QStringLiteral("photos[]"));
        QVERIFY(!parts[2].value.isEmpty());
        // With the sheet closed, the outcome is not reported and the rota is not loaded again.
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(requests("GET"), 1);
        // The end of the send removes the folder that the closed sheet had left behind.
        QVERIFY(!QDir(folder).exists());
    }
};

QTEST_MAIN(TstCleaning)
#include "tst_cleaning.moc"
