#include "screens/receivables/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/theme/theme.h"

#include "screens/receivables/bulk_ocr_screen.h"
#include "screens/receivables/finance_screen.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/receivable_form_screen.h"
#include "screens/receivables/receivables_screen.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace rvqa {

// Five small documents written for the review picture: two bills as PDF, a rent slip and a
// taxi receipt as pictures, and one the reading cannot make out.
QStringList sampleDocuments()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("brisel-qa-bulk-ocr"));
    QDir().mkpath(folder);
    QStringList out;
    for (const char *name : {"energia-maio-2024.pdf", "aluguel-galpao-junho.png",
                             "invoice-figma-maio.pdf", "recibo-taxi.png", "blurred-cupom.png"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (path.endsWith(u".pdf")) {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write("%PDF-1.4\n% sample bill\n%%EOF\n");
        } else {
            QImage picture(240, 320, QImage::Format_RGB32);
            picture.fill(KTone::kSlate50);
            QPainter painter(&picture);
            painter.fillRect(QRect(24, 20, 192, 280), KTheme::kSurface);
            for (int y = 48; y < 280; y += 22)
                painter.fillRect(QRect(44, y, 100 + (y * 7) % 60, 4), KTone::kSlate600);
            painter.end();
            picture.save(path, "PNG");
        }
        out << path;
    }
    return out;
}

} // namespace rvqa

void area::receivables::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kBulkOcrPage, endpoints::kFinance,
                           endpoints::kReceivableDetailPage, endpoints::kReceivableFormPage,
                           endpoints::kReceivablesPage});
    // One class for both modes: "record" below 1 is the ledger, above 0 one entry.
    registry.addScreen(
        "ReceivablesScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new ReceivablesScreen(kjson::integer(values, "record"),
                                         kjson::str(values, "kind"), kjson::str(values, "tab"));
        });
    // The entry form: written by hand, or an imported entry corrected.
    registry.addScreen("ReceivableFormScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ReceivableFormScreen(kjson::integer(values, "id"),
                                                           kjson::str(values, "kind"));
                       });
    registry.addRouteRow("receivable_form", "ReceivableFormScreen", "id=id;kind=t:kind");
    // The bulk intake of expense documents read by OCR: the ledger's hero action, the web menu.
    registry.addScreen("BulkOcrScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new BulkOcrScreen);
    });
    registry.addRouteRow("bulk_ocr", "BulkOcrScreen", "");
    // The finance overview: the module tile "finance".
    registry.addScreen("FinanceScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new FinanceScreen);
    });
    registry.addModuleRow("finance", "FinanceScreen");
    registry.addRouteRow("receivable_detail", "ReceivablesScreen",
                         "tab=t:tab;record=id;kind=t:kind");
    registry.addRouteRow("receivables", "ReceivablesScreen", "record=i:0;kind=c:;tab=c:overview");
    // receivables
    registry.addQaEntry("receivables", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
    // "receivable_detail[:<id>[:<kind>[:<tab>]]]": one entry of the sample ledger.
    registry.addQaEntry("receivable_detail", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["kind"] = kjson::jstr(p.value(2, QStringLiteral("receivable")));
        args["tab"] = kjson::jstr(p.value(3, QStringLiteral("overview")));
        return KQaOpen::route(p[0], p.value(1, QStringLiteral("1")).toLongLong(), std::move(args));
    });
    // "receivable_form[:<id>[:<kind>]]": the entry form (id 0: a new entry).
    registry.addQaEntry("receivable_form", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["kind"] = kjson::jstr(p.value(2, QStringLiteral("manual")));
        return KQaOpen::route(p[0], p.value(1, QStringLiteral("0")).toLongLong(), std::move(args));
    });
    // "receivable_form_notes[:<scope>]": a typed-in entry's form at its notes panel with the
    // attachments and demands open, and with a scope its reference search.
    registry.addQaEntry(
        "receivable_form_notes", [](const QStringList &p) -> std::optional<KQaOpen> {
            const QString scope = p.value(1);
            return KQaOpen::run([scope] {
                auto *screen = new ReceivableFormScreen(7, QStringLiteral("receivable"));
                QObject::connect(screen, &KScreen::loadingChanged, screen,
                                 [screen, scope](bool busy) {
                                     if (busy || !screen->page())
                                         return;
                                     screen->revealNotes();
                                     if (!scope.isEmpty())
                                         kDetach(screen->reference(scope),
                                                 QStringLiteral("reference search for QA"));
                                 });
                kDetach(KNav::instance().push(screen), QStringLiteral("opening the form for QA"));
            });
        });
    // "bulk_ocr[:review]": the empty batch, or five documents read and shown for review.
    registry.addQaEntry("bulk_ocr", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.value(1) != u"review")
            return KQaOpen::route(p[0]);
        return KQaOpen::run([] {
            auto *screen = new BulkOcrScreen;
            QObject::connect(screen, &KScreen::loadingChanged, screen, [screen](bool busy) {
                if (busy || !screen->page() || !screen->documents().isEmpty())
                    return;
                screen->addFiles(rvqa::sampleDocuments());
                kDetach(screen->process(), QStringLiteral("bulk ocr for QA"));
            });
            kDetach(KNav::instance().push(screen), QStringLiteral("opening the intake for QA"));
        });
    });
    registry.addQaEntry("finance", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::screen(QStringLiteral("FinanceScreen"));
    });
}
