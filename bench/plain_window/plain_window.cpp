// A plain Qt window, the start-up benchmark's comparison: a QMainWindow showing one label at the
// program's default frame, linking Qt Widgets alone. Started as
//   brisel-plain-window <stamp file>
// it writes the wall clock (milliseconds since the epoch) into the stamp file once its first
// frame is painted, then waits to be ended.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

/// Stamps the wall clock into `path` after the frame the window's first update request paints.
class FirstFrameStamp final : public QObject {
public:
    explicit FirstFrameStamp(QString path) : m_path(std::move(path)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::UpdateRequest) {
            m_done = true;
            // Posted, so that it runs after the frame this request paints.
            QTimer::singleShot(0, this, [this] {
                QFile file(m_path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_path;
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString stampPath = QString::fromLocal8Bit(argv[1]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Brisel")));
    window.resize(1280, 820);
    FirstFrameStamp stamp(stampPath);
    window.installEventFilter(&stamp);
    window.show();
    return app.exec();
}
