/*
 * Opens the print studio through the app's web route against a sample server and checks the state
 * and widgets that result. Each test starts with a new environment and server from init, then
 * calls openWeb, which waits for the screen to settle before handing it over. One test follows a
 * valid query, the other an unknown model and then a model whose preview fails.
 */
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/detach.h"
#include "screens/media_studio/media_studio_screen.h"
#include "screens/media_studio/media_studio_state.h"
#include "ui/kit/error_pane.h"

#include <QTest>

/// The print studio against the sample workspace server, opened from its web page.
class TstMediaStudioSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    MediaStudioScreen *openWeb(const QString &query)
    {
        // As the web menu opens its items: the web route, the link's native screen first.
        kDetach(KNav::instance().openNotice(
                    QStringLiteral("web"), 0,
                    QStringLiteral("/modules/developer/servicos/capa_institucional") + query, {},
                    QStringLiteral("Estúdio de impressão")),
                QStringLiteral("opening the studio"));
        MediaStudioScreen *screen = nullptr;
        // The top screen is looked up again on every poll, since opening is asynchronous. Page,
        // PDF and idle state are all required, so that the checks do not run on a half-loaded
        // studio.
        kWaitFor([&] {
            screen = qobject_cast<MediaStudioScreen *>(KScreen::within(m_env->top()));
            return screen && screen->state().page() && screen->state().pdf() &&
                   !screen->state().busy();
        });
        return screen;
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
        // The environment with its screens goes before the server they talk to. Left to the
        // destructor, the members would go in the opposite order.
        m_env.reset();
        m_sample.reset();
    }

    void theWebPageOpensTheStudioWithItsQuery()
    {
        MediaStudioScreen *screen = openWeb(QStringLiteral("?template=card-ana&lang=en"));
        QVERIFY(screen);
        QCOMPARE(screen->titleText(), QStringLiteral("Print studio"));
        QCOMPARE(screen->state().templateKey(), QStringLiteral("card-ana"));
        QVERIFY(screen->state().isCard());
        QCOMPARE(screen->state().docLang(), QStringLiteral("en"));
        QCOMPARE(screen->state().group(), QStringLiteral("cards"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("media-card-sheet")));
        // The tree in the server's order, the empty group left out.
        QStringList groups;
        // The prefix "media-group-" is 12 characters long, so mid(12) turns "media-group-signs"
        // into "signs". Renaming the prefix means changing both.
        for (QWidget *row :
             screen->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^media-group-"))))
            groups << row->objectName().mid(12);
        QCOMPARE(groups, QStringList({QStringLiteral("signs"), QStringLiteral("covers"),
                                      QStringLiteral("library"), QStringLiteral("cards")}));
    }

    void anUnknownModelOpensTheCoverAndTheDraftFails()
    {
        MediaStudioScreen *screen = openWeb(QStringLiteral("?template=nope"));
        QVERIFY(screen);
        // An unknown key falls back to the institutional cover, and a query without lang gives
        // "pt".
        QCOMPARE(screen->state().templateKey(), QStringLiteral("institutional"));
        QCOMPARE(screen->state().docLang(), QStringLiteral("pt"));
        auto *draft = screen->findChild<QAbstractButton *>(QStringLiteral("media-model-broken"));
        QVERIFY(draft);
        draft->click();
        // The error arrives some time after the click, so it is waited for before the pane is
        // looked up.
        QVERIFY(kWaitFor([&] { return screen->state().previewError() != nullptr; }));
        QVERIFY(screen->findChild<KErrorPane *>());
    }
};

QTEST_MAIN(TstMediaStudioSample)
#include "tst_media_studio_sample.moc"
