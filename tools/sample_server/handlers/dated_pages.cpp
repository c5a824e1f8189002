// Data pages that name the day they were written on as "today": each is answered with the
// company's today in that day's place, in the form the page writes it.
//   GET director_people_page.php   the directors' people panel; its subtitle names the day the
//       staff count is of ("Quadro ativo em 19/12/2026")
//   GET request_hub_page.php       the request hub; the overtime card asks for today's overtime
//       (its hint "Para hoje, 2026/03/02" and the day its link opens the request on)
//   GET saas_area_page.php         the SaaS area, written on 2025-04-30: its twelve months end on
//       the company's month, its latest sign-ups and its "updated" day as many days before
//       today as they were written before that day
// The pages' other texts go through their page-texts tables as a data page's do.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_server.h"

#include <QDate>

namespace dated_pages_sample {

/// A page's written day and the forms it writes it in ("dd/MM/yyyy", "yyyy-MM-dd" …).
struct WrittenDay {
    const char *path;
    QDate day;
    QStringList forms;
};

const WrittenDay kPages[] = {
    {"/api/mobile/brisel/v1/director_people_page.php", QDate(2026, 12, 19), {"dd/MM/yyyy"}},
    {"/api/mobile/brisel/v1/request_hub_page.php", QDate(2026, 3, 2), {"yyyy/MM/dd", "yyyy-MM-dd"}},
};

/// `body` with the written day, in each of its forms, put as `today` in the same form.
QByteArray onToday(QByteArray body, const WrittenDay &page, QDate today)
{
    for (const QString &form : page.forms)
        body.replace(page.day.toString(form).toUtf8(), today.toString(form).toUtf8());
    return body;
}

void answer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
            const WrittenDay &page)
{
    if (!kSampleAuthorized(server, exchange))
        return;
    const auto &request = exchange->request();
    const QByteArray body = server.dataFile(request.host(), request.path);
    if (body.isNull()) {
        server.serveFile(exchange);
        return;
    }
    kSampleJson(exchange, 200, onToday(body, page, kSampleCompanyToday(server)));
}

const KSampleRoute kDirectorPeople("GET", kPages[0].path,
                                   [](KSampleServer &server,
                                      std::shared_ptr<KLocalHttpExchange> exchange) {
                                       answer(server, exchange, kPages[0]);
                                   });

const KSampleRoute kRequestHub("GET", kPages[1].path,
                               [](KSampleServer &server,
                                  std::shared_ptr<KLocalHttpExchange> exchange) {
                                   answer(server, exchange, kPages[1]);
                               });

const KSampleRoute kSaasArea(
    "GET", "/api/mobile/brisel/v1/saas_area_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QByteArray body = server.dataFile(request.host(), request.path);
        if (body.isNull()) {
            server.serveFile(exchange);
            return;
        }
        kSampleJson(exchange, 200,
                    kSampleMovedStamps(body, QDate(2025, 4, 30), kSampleCompanyToday(server)));
    });

} // namespace dated_pages_sample
