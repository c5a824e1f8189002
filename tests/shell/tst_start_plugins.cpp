// What the start reads opens no image plug-in: the look's style, the main window's menu bar, the
// desktop column's wordmark and the splash's pictures are read as the PNGs they are. A reader left
// to guess asks every image plug-in first, which opens all of them and the libraries behind them
// (about twenty) before the first frame.
#include "kits/intro/intro.h"
#include "shell/desk_sidebar.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QThreadPool>

#include <chrono>

#include <link.h>

#include <memory>

namespace {

/// The image plug-ins this process has opened.
QStringList openedImagePlugins()
{
    QStringList out;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            if (name.contains(QLatin1String("/imageformats/")))
                static_cast<QStringList *>(data)->append(name);
            return 0;
        },
        &out);
    return out;
}

QCoro::Task<void> startUp(std::shared_ptr<VelmarIntroProgress> progress)
{
    progress->report(0.4);
    co_return;
}

} // namespace

class TstStartPlugins : public QObject {
    Q_OBJECT

private slots:
    // First: nothing before it has read a picture.
    void theStartOpensNoImagePlugin()
    {
        QCOMPARE(openedImagePlugins(), QStringList());
        KTheme::apply(QStringLiteral("pt"), 1.0);
        QMainWindow window;
        QVERIFY(window.menuBar());
        window.resize(640, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KDeskSidebar::prepareWordmark(1.0);
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(openedImagePlugins(), QStringList());

        // The splash, shown first at a start outside QA runs: the product icon and the maker's
        // word mark, at two sizes.
        VelmarIntroSettings settings;
        settings.bootstrap = startUp;
        settings.language = QStringLiteral("en");
        // The splash stays up while the test looks at it.
        settings.minimumDuration = std::chrono::hours(1);
        auto *intro = new VelmarIntro(std::move(settings), &window);
        window.setCentralWidget(intro);
        QVERIFY(QTest::qWaitFor([&] { return intro->desktopView() != nullptr; }));
        QVERIFY(!intro->grab().isNull());
        window.resize(420, 400);
        QVERIFY(!intro->grab().isNull());
        QCOMPARE(openedImagePlugins(), QStringList());

        // The check sees them: a reader that guesses opens them.
        QVERIFY(!QImage(QStringLiteral(":/assets/brand/brisel-wordmark.png")).isNull());
        QVERIFY(!openedImagePlugins().isEmpty());
    }

    // The arrows the look gives the tool bar and menu bar extensions are Fusion's own.
    void extensionArrowsAreFusionsOwn_data()
    {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<int>("direction");
        QTest::newRow("horizontal")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << int(Qt::LeftToRight);
        QTest::newRow("horizontal, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << int(Qt::RightToLeft);
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                                  << int(Qt::LeftToRight);
    }
    void extensionArrowsAreFusionsOwn()
    {
        QFETCH(int, pixmap);
        QFETCH(int, direction);
        KTheme::apply(QStringLiteral("pt"), 1.0);
        const auto which = QStyle::StandardPixmap(pixmap);
        QStyleOption option;
        option.direction = Qt::LayoutDirection(direction);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon theirs = fusion->standardIcon(which, &option);
        const QIcon ours = QApplication::style()->standardIcon(which, &option);
        QVERIFY(!theirs.availableSizes().isEmpty());
        QCOMPARE(ours.availableSizes(), theirs.availableSizes());
        for (const QSize &size : theirs.availableSizes())
            QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
    }
};

QTEST_MAIN(TstStartPlugins)
#include "tst_start_plugins.moc"
