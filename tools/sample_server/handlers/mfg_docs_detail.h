#pragma once

#include "sample_server.h"

#include <QJsonObject>

#include <memory>
#include <optional>

// The document pages of the demo company's manufacturing documents (mfg_docs.cpp serves the
// lists): one delivery note or invoice in full, and the actions of the document page.
namespace mfgdocs_sample {

/// The status the document page gives a document of the list ("" when the list decides).
[[nodiscard]] QString detailStatus(KSampleServer &server, bool dn, int id);
/// The page of one document, or nothing for an unknown id.
[[nodiscard]] std::optional<QJsonObject> detailPage(KSampleServer &server,
                                                    const KLocalHttpRequest &request, bool dn,
                                                    int id, const QJsonObject &row);
/// Answers a document page's post ("save_detail", "transition", "unlink_dn", "add_dn",
/// "restore", "reopen_edit"); false when the action is not one of them.
bool answerDetailPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                      const QJsonObject &body);
/// `json` with its texts in the language the request asks for.
[[nodiscard]] QByteArray docsInLanguage(const QByteArray &json, const KLocalHttpRequest &request);
/// Answers `json` with its texts in the language the request asks for.
inline void answerJson(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                       const QByteArray &json)
{
    kSampleJson(exchange, status, docsInLanguage(json, exchange->request()));
}
/// The sample invoice workbook.
[[nodiscard]] QByteArray invoiceWorkbook(KSampleServer &server);

} // namespace mfgdocs_sample
