/*
 * Runs the image picker against a fake file dialog and a scripted camera, then reads the stored
 * files back from disk to judge them. The fake dialog is installed globally before each case and
 * answers with the paths the case put into it, while recording the options it was given. Source
 * pictures are generated at exact sizes, so the expected stored size can be worked out by hand.
 * Several cases delete the picker while a pick is still running, to pin down that neither a result
 * nor a folder outlives it.
 */
#include "test_support.h"

#include "core/file_picker.h"
#include "shell/services.h"
#include "ui/runtime/image_picker.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

/// Hands back fixed files and remembers what it was asked.
class ImagePickerFixedFiles final : public KFilePicker {
public:
    QStringList answer;
    QList<KPickOptions> asked;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        // Recorded before the answer goes out, so a case can count the dialogs opened, even those
        // that gave no file.
        asked.append(options);
        // Returns a copy; the cases read `answer` again after the pick, for instance to see that
        // the source file still exists.
        co_return QStringList(answer);
    }
};

QString imagePickerFixture(const QString &dir, const QString &name, QSize size,
                           const char *format = "png")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x0F, 0x76, 0x6E));
    const QString path = dir + u'/' + name;
    QImageWriter writer(path, format);
    // An empty path means the picture could not be written; callers that check it fail there and
    // not later inside the picker.
    return writer.write(image) ? path : QString();
}

} // namespace

/// The image picker: what it stores (size, format, folder) and where it takes pictures from.
class TstImagePicker : public QObject {
    Q_OBJECT
private:
    // One folder serves all cases of the run, so a fixture with the same name overwrites the one
    // before it.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    ImagePickerFixedFiles m_files;

private Q_SLOTS:
    void init()
    {
        m_root = KServices::forTests(m_dir.path() + QStringLiteral("/root"));
        // Clears both the answer and the record. An empty answer stands for a cancelled dialog,
        // which cancelledPickGivesNothing relies on.
        m_files = {};
        KFilePicker::setInstance(&m_files);
    }
    void cleanup()
    {
        // The installed pointer refers to a member of this object, so it is taken out again before
        // the object can go.
        KFilePicker::setInstance(nullptr);
        // The camera setting is static and would otherwise carry over into the next case.
        KImagePicker::setTestCamera(std::nullopt);
        m_root.reset();
    }

    // A maximum of 0 sets no limit on that side. The smaller scale wins and nothing is scaled up:
    // 3000x2000 at width 1600 gives a height of 1066.67, stored as 1067, while 1000x3000 in a 2400
    // box is bound by its height, scale 0.8, and becomes 800x2400.
    void storesBoundedJpeg_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("wide photo shrinks") << QSize(3000, 2000) << 1600 << 0 << QSize(1600, 1067);
        QTest::newRow("narrow photo is never enlarged")
            << QSize(800, 600) << 1600 << 0 << QSize(800, 600);
        QTest::newRow("exactly the limit") << QSize(1600, 900) << 1600 << 0 << QSize(1600, 900);
        QTest::newRow("tall photo keeps its width")
            << QSize(1000, 3000) << 1600 << 0 << QSize(1000, 3000);
        QTest::newRow("tall photo fits the box")
            << QSize(1000, 3000) << 2400 << 2400 << QSize(800, 2400);
        QTest::newRow("wide photo fits the box")
            << QSize(4800, 3000) << 2400 << 2400 << QSize(2400, 1500);
    }
    void storesBoundedJpeg()
    {
        QFETCH(QSize, source);
        QFETCH(int, maxWidth);
        QFETCH(int, maxHeight);
        QFETCH(QSize, stored);
        const QString path = imagePickerFixture(m_dir.path(), QStringLiteral("in.png"), source);
        QVERIFY(!path.isEmpty());
        KImagePickOptions options;
        options.maxWidth = maxWidth;
        options.maxHeight = maxHeight;
        const QString out = KImagePicker::storeFile(path, m_dir.path(), options);
        QImageReader reader(out);
        // The reader is given no format, so this tells what the PNG source was really stored as,
        // apart from the ending checked below.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), stored);
        QVERIFY(out.endsWith(QStringLiteral(".jpg")));
    }

    void refusesWhatIsNoPicture()
    {
        // The name promises a picture but the content is plain text, so a check of the ending
        // alone would let it through. The second call names a file that was never created; both
        // must end in the same exception type.
        const QString path = m_dir.path() + QStringLiteral("/notes.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        QVERIFY_THROWS_EXCEPTION(KImagePickError,
                                 (void)KImagePicker::storeFile(path, m_dir.path(), {}));
        QVERIFY_THROWS_EXCEPTION(KImagePickError,
                                 (void)KImagePicker::storeFile(
                                     m_dir.path() + QStringLiteral("/gone.jpg"), m_dir.path(), {}));
    }

    void libraryUsesPrivateFolderRemovedWithPicker()
    {
        m_files.answer = {
            imagePickerFixture(m_dir.path(), QStringLiteral("big.png"), {3000, 2000})};
        QWidget host;
        QString folder;
        QString stored;
        {
            // The inner block ends the picker's life before the last two checks, which look for
            // what its destructor has to remove. The paths are kept outside for that reason.
            KImagePicker picker;
            const std::optional<QString> picked = kAwait(picker.pick(&host, KImageSource::Library));
            QVERIFY(picked);
            stored = *picked;
            folder = picker.folder();
            QVERIFY(stored.startsWith(folder + u'/'));
            QCOMPARE(QImageReader(stored).size(), QSize(1600, 1067));
            // The mask holds all group and other bits; comparing with an empty set means that only
            // the owner may have access.
            QCOMPARE(QFileInfo(folder).permissions() &
                         (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                          QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                     QFile::Permissions());
            QCOMPARE(m_files.asked.size(), 1);
            QCOMPARE(m_files.asked.first().kind, KPickOptions::Kind::Images);
            QVERIFY(!m_files.asked.first().multiple);
            // The source file is left alone.
            QVERIFY(QFileInfo::exists(m_files.answer.first()));
        }
        QVERIFY(!QFileInfo::exists(stored));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void aPickerGoneWhileStoringLeavesNoCopy()
    {
        m_files.answer = {
            imagePickerFixture(m_dir.path(), QStringLiteral("one.png"), {3000, 2000}),
            imagePickerFixture(m_dir.path(), QStringLiteral("two.png"), {3000, 2000})};
        auto *picker = new KImagePicker;
        QCoro::Task<QStringList> picking = picker->pickSeveral(2, {});
        // The folder already exists when the call returns, with the storing still to come. Its
        // path has to be read now, since the picker is deleted next.
        const QString folder = picker->folder();
        QVERIFY(!folder.isEmpty());
        delete picker;
        // The task outlives its picker and must still finish, with an empty list instead of paths
        // into a removed folder.
        QCOMPARE(kAwait(std::move(picking)), QStringList());
        QVERIFY(!QFileInfo::exists(folder));
    }

    void aSinglePickStoresInAWorker()
    {
        // Chosen and then stored off the UI thread, as a pick of several is: the pick is still
        // running when the choice is made, and a picker gone meanwhile leaves no copy.
        m_files.answer = {
            imagePickerFixture(m_dir.path(), QStringLiteral("one.png"), {3000, 2000})};
        QWidget host;
        auto *picker = new KImagePicker;
        QCoro::Task<std::optional<QString>> picking = picker->pick(&host, KImageSource::Library);
        // The fake dialog answers without suspending, so a pick that is still pending here can
        // only be waiting for the storing.
        QVERIFY(!picking.isReady());
        const QString folder = picker->folder();
        QVERIFY(!folder.isEmpty());
        delete picker;
        QCOMPARE(kAwait(std::move(picking)), std::optional<QString>());
        QVERIFY(!QFileInfo::exists(folder));

        // A picture taken is written in the worker too.
        KImagePicker::setTestCamera(true, [](QWidget *) -> QCoro::Task<std::optional<QImage>> {
            QImage taken(2000, 1000, QImage::Format_RGB32);
            taken.fill(Qt::gray);
            co_return taken;
        });
        KImagePicker camera;
        QCoro::Task<std::optional<QString>> taking = camera.pick(&host, KImageSource::Camera);
        QVERIFY(!taking.isReady());
        const std::optional<QString> stored = kAwait(std::move(taking));
        QVERIFY(stored);
        // 2000x1000 limited to width 1600 is scaled by 0.8, which gives 1600x800: the default
        // limit holds for camera pictures as well.
        QCOMPARE(QImageReader(*stored).size(), QSize(1600, 800));
    }

    void cancelledPickGivesNothing()
    {
        QWidget host;
        KImagePicker picker;
        // The answer is empty since init, as after a cancelled dialog.
        QVERIFY(!kAwait(picker.pick(&host, KImageSource::Library)));
        KImagePicker::setTestCamera(
            true, [](QWidget *) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; });
        QVERIFY(!kAwait(picker.pick(&host, KImageSource::Camera)));
        // Still the one dialog of the library pick: a cancelled camera must not fall back to the
        // file dialog.
        QVERIFY(m_files.asked.size() == 1);
    }

    void cameraTakesPictureOrFileDialogStandsIn()
    {
        QWidget host;
        KImagePicker picker;
        // A computer without camera: the file dialog stands in.
        KImagePicker::setTestCamera(false);
        m_files.answer = {imagePickerFixture(m_dir.path(), QStringLiteral("shot.png"), {640, 480})};
        const std::optional<QString> fromFile = kAwait(picker.pick(&host, KImageSource::Camera));
        QVERIFY(fromFile);
        QCOMPARE(m_files.asked.size(), 1);

        // With a camera, its picture is stored the same way and no dialog opens.
        KImagePicker::setTestCamera(true, [](QWidget *) -> QCoro::Task<std::optional<QImage>> {
            QImage image(2400, 1800, QImage::Format_ARGB32);
            // Transparent pixels carry black as their colour, so dropping the alpha channel
            // without a background would give a black JPEG.
            image.fill(Qt::transparent);
            co_return image;
        });
        const std::optional<QString> taken = kAwait(picker.pick(&host, KImageSource::Camera));
        QVERIFY(taken);
        QCOMPARE(m_files.asked.size(), 1);
        const QImage stored(*taken);
        QCOMPARE(stored.size(), QSize(1600, 1200));
        // Transparency lies on white in the JPEG.
        QVERIFY(qGray(stored.pixel(10, 10)) > 240);
    }
};

QTEST_MAIN(TstImagePicker)
#include "tst_image_picker.moc"
