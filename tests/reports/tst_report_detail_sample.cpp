/*
 * Opens the detail screen of report 7 against a sample server and checks what it shows and how
 * confirming, undoing and commenting change it. Every test gets a new environment and server from
 * init(), so what one test changes on the server doesn't reach the next. A test first calls
 * open(), which waits for the data, then starts an action and polls with kWaitFor until the screen
 * shows the result.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_files.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

/// Report 7 of the sample workspace server on the report detail page: what the demo shows and
/// how the server keeps the actions.
class TstReportDetailSample : public QObject {
    Q_OBJECT
private:
    // Left to the destructor, these two would go in reverse order, the server first. cleanup()
    // resets them by hand so that the environment goes while the server still exists.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Returns null when the page and its files don't arrive, because QVERIFY leaves with a plain
    // return and so can't be used in a function that returns a pointer. Callers check the result
    // before they touch the screen.
    ReportDetailScreen *open()
    {
        kjson::Object values;
        values["id"] = 7;
        auto *screen = qobject_cast<ReportDetailScreen *>(
            KScreenRegistry::make(QStringLiteral("ReportDetailScreen"), values));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        if (!kWaitFor(
                [&] { return screen && screen->page().has_value() && !screen->files().isEmpty(); }))
            return nullptr;
        return screen;
    }

    // Several labels can carry this object name, and the one not hidden inside the screen counts.
    // isVisibleTo() asks relative to the screen, so the answer doesn't depend on the window itself
    // being shown.
    [[nodiscard]] QString description(ReportDetailScreen *screen) const
    {
        const QList<QLabel *> labels =
            screen->findChildren<QLabel *>(QStringLiteral("report-detail-description"));
        for (QLabel *label : labels) {
            if (label->isVisibleTo(screen))
                return label->text();
        }
        return {};
    }

    // Reads the page without checking that there is one, so it may be called only after open() has
    // succeeded.
    [[nodiscard]] QString reportStatus(ReportDetailScreen *screen) const
    {
        return kjson::str(screen->page()->report, "status");
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void reportSevenShowsItsPanels()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->barTitle(), QStringLiteral("#7 · Cracked guard panel on press line 2"));
        QCOMPARE(screen->l(QStringLiteral("update_status")), QStringLiteral("Update status"));
        // open() waits for the page and the files but not for the photo widgets, so they get a
        // wait of their own.
        QVERIFY(kWaitFor([&] {
            return screen->findChildren<QWidget *>(QStringLiteral("report-detail-photo")).size() ==
                   2;
        }));
        // The check notes with their web address; the comment's drawing and photo stay in the
        // conversation.
        auto *files = screen->findChild<QWidget *>(QStringLiteral("report-detail-attachments"));
        QVERIFY(files);
        const QList<RFileRow *> rows = files->findChildren<RFileRow *>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->name(), QStringLiteral("guard-check-notes.docx"));
        QCOMPARE(rows[0]->property("rdetWebUrl").toString(),
                 QStringLiteral("/uploads/r/guard-check-notes.docx"));
        auto *locked =
            screen->findChild<QPushButton *>(QStringLiteral("report-detail-status-wont_fix"));
        QVERIFY(locked && !locked->isEnabled());

        // Written in Portuguese until the translation comes.
        QVERIFY(description(screen).startsWith(QStringLiteral("No turno da manhã")));
        // Set only after the Portuguese text has been checked. The click on refresh that follows
        // makes the new state show, so the order of the three steps matters.
        m_sample->state().insert(QStringLiteral("events.data_translation"), 1);
        QTest::mouseClick(
            screen->findChild<QAbstractButton *>(QStringLiteral("report-detail-refresh")),
            Qt::LeftButton);
        QVERIFY(kWaitFor([&] {
            return description(screen).startsWith(QStringLiteral("During the morning shift"));
        }));
    }

    void confirmUndoOnceThenNoMore()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        kDetach(screen->doConfirm(), QStringLiteral("test"));
        // Waiting for the status alone isn't enough: the screen must also have stopped being busy
        // before the next action starts.
        QVERIFY(kWaitFor([&] { return reportStatus(screen) == u"solved" && !screen->busy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Report confirmed as solved."));
        kDetach(screen->undoConfirm(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return reportStatus(screen) == u"awaiting" && !screen->busy(); }));
        kDetach(screen->doConfirm(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return reportStatus(screen) == u"solved" && !screen->busy(); }));
        kDetach(screen->undoConfirm(), QStringLiteral("test"));
        // This second undo is expected to be refused, so the wait is for the flag and not for a
        // return to "awaiting".
        QVERIFY(kWaitFor([&] { return screen->undoUnavailable(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("This confirmation can no longer be undone."));
    }

    void aCommentWithAFileJoinsTheConversation()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rattle.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("noise at 40 strokes a minute");
        // Closing writes out the buffered bytes before the file is picked by its path. The
        // directory is deleted when the test returns, after the waits below.
        file.close();
        screen->commentField()->setPlainText(QStringLiteral("Still rattles at full speed"));
        screen->addPicked({RPickedFile::fromPath(path)});
        kDetach(screen->sendComment(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Comment sent."; }));
        // The message alone doesn't prove that the timeline has the comment, so this polls the
        // page too. The new comment is expected first in the list, and the check for an empty list
        // must precede first().
        QVERIFY(kWaitFor([&] {
            const QList<ReportDetailEntry> &timeline = screen->page()->timeline;
            return !timeline.isEmpty() && timeline.first().text == u"Still rattles at full speed" &&
                   kjson::objects(kjson::at(timeline.first().source, "attachments")).size() == 1;
        }));
        QVERIFY(screen->picked().isEmpty());
    }
};

QTEST_MAIN(TstReportDetailSample)
#include "tst_report_detail_sample.moc"
