// The company's applications for download (the developer area's downloads page):
//   GET downloads_page.php  three applications in pt, ja or en by ui_lang: Brisel Desk for Linux
//       (tar.gz with its SHA-256, two older builds, one of them on a foreign mirror that the
//       client refuses to open), Brisel Desk for macOS (a "dmg" build, its icon an SVG, so the
//       monogram shows) and the floor scanner app (a PNG icon on the workspace, no monogram
//       given, no digest, no older builds, no download address yet).
#include "sample_company.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace downloads_sample {

enum Lang { Pt, Ja, En };

Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == Ja ? ja : lang == En ? en : pt);
}

const QString kFiles = QStringLiteral("https://core.brisel.test/downloads/");

QJsonObject build(const QString &version, const char *size, const char *date, const QString &url)
{
    return QJsonObject{{"version", version}, {"size", size}, {"date", date}, {"url", url}};
}

QJsonObject page(Lang lang)
{
    // The latest is the program the company released (sample_company.h), the older ones the
    // releases before it.
    const QString latest = kSampleReleasedVersion();
    const QStringList earlier = kSampleEarlierVersions(2);
    QJsonObject linux{
        {"name", "Brisel Desk"},
        {"mono", "BD"},
        {"icon", ""},
        {"note", pick(lang, "Para Ubuntu 22.04 ou mais novo. Descompacte e rode ./brisel-desk.",
                      "Ubuntu 22.04 以降用。展開して ./brisel-desk を実行します。",
                      "For Ubuntu 22.04 or newer. Unpack and run ./brisel-desk.")},
        {"latest",
         QJsonObject{
             {"version", latest},
             {"platform", "Linux x86_64"},
             {"size", "84 MB"},
             {"url", kFiles + "brisel-desk-" + latest + "-linux-x86_64.tar.gz"},
             {"file", "brisel-desk-" + latest + "-linux-x86_64.tar.gz"},
             {"date", pick(lang, "12/12/2026", "2026/12/12", "Dec 12, 2026")},
             {"sha256", "0123456789abcdef9f1c2e7a4b6d8c0e1f2a3b4c5d6e7f8091a2b3c4d5e6f708"}}},
        {"older",
         QJsonArray{build(earlier.value(0), "83 MB", "2026-11-20",
                          kFiles + "brisel-desk-" + earlier.value(0) + "-linux-x86_64.tar.gz"),
                    build(earlier.value(1), "80 MB", "2026-09-02",
                          "https://mirror.example.net/brisel/brisel-desk-" + earlier.value(1) +
                              ".tar.gz")}},
    };
    QJsonObject mac{
        {"name", "Brisel Desk"},
        {"mono", "BM"},
        {"icon", "https://core.brisel.test/i/app.SVG?v=2"},
        {"note", ""},
        {"latest", QJsonObject{{"version", latest},
                               {"platform", "macOS"},
                               {"size", "96 MB"},
                               {"url", kFiles + "brisel-desk-" + latest + ".dmg"},
                               {"file", "brisel-desk-" + latest + ".dmg"},
                               {"date", pick(lang, "12/12/2026", "2026/12/12", "Dec 12, 2026")},
                               {"sha256", "a1b2c3"}}},
        {"older", QJsonArray{build(earlier.value(1), "95 MB", "2026-10-15",
                                   kFiles + "brisel-desk-" + earlier.value(1) + ".dmg")}},
    };
    QJsonObject scanner{
        {"name", pick(lang, "Coletor do chão de fábrica", "現場スキャナー", "Shop-floor scanner")},
        {"icon", "/uploads/apps/scanner.png"},
        {"note",
         pick(lang, "Versão de teste para os coletores da linha 2.",
              "2号ライン用スキャナーのテスト版です。", "Test build for the line 2 scanners.")},
        {"latest", QJsonObject{{"version", "0.9.0"},
                               {"platform", "Android"},
                               {"size", "22 MB"},
                               {"url", ""},
                               {"file", "coletor-0.9.0.apk"},
                               {"date", pick(lang, "02/12/2026", "2026/12/02", "Dec 2, 2026")}}},
        {"older", QJsonArray{}},
    };
    return QJsonObject{
        {"title", pick(lang, "Downloads", "ダウンロード", "Downloads")},
        {"apps", QJsonArray{linux, mac, scanner}},
        {"labels", QJsonObject{{"download", pick(lang, "Baixar", "ダウンロード", "Download")}}},
    };
}

const KSampleRoute kDownloadsPage(
    "GET", "/api/mobile/brisel/v1/downloads_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const Lang lang = langOf(exchange->request().queryValue(QStringLiteral("ui_lang")));
        kSampleJson(exchange, 200, QJsonDocument(page(lang)).toJson(QJsonDocument::Compact));
    });

} // namespace downloads_sample

namespace {

// The store's update check (GET /api/public/app_update.php, no sign-in): the latest release
// is the one the company released, as on the downloads page.
const KSampleRoute kAppUpdate("GET", "/api/public/app_update.php",
                              [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                                  const QJsonObject answer{{"ok", true},
                                                           {"version", kSampleReleasedVersion()},
                                                           {"build", 7},
                                                           {"url", "https://core.brisel.test/dl"}};
                                  kSampleJson(exchange, 200,
                                              QJsonDocument(answer).toJson(QJsonDocument::Compact));
                              });

} // namespace
