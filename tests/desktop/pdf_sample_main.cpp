// brisel-pdf-sample <model.json> <title> <out.pdf>: lays out a page model as PDF the way the
// desktop prints a server-described page, for reading back with pdfinfo and pdftotext.
#include "core/json.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: brisel-pdf-sample <model.json> <title> <out.pdf>\n";
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(1) << "\n";
        return 1;
    }
    const std::optional<kjson::Value> model = kjson::parse(in.readAll());
    const kjson::Object *object = model ? kjson::obj(&*model) : nullptr;
    try {
        const QByteArray pdf =
            KPagePdf::build(object ? *object : kjson::Object{}, KDeskPrint::header(args.at(2)));
        QFile out(args.at(3));
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
            err << "cannot write " << args.at(3) << "\n";
            return 1;
        }
    } catch (const std::exception &error) {
        err << error.what() << "\n";
        return 1;
    }
    return 0;
}
