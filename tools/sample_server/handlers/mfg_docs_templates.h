#pragma once

#include "sample_server.h"

#include <QJsonObject>

#include <memory>

// The Excel templates of the demo company's manufacturing documents (mfg_docs_templates.cpp).
namespace mfgdocs_sample {

/// The list page's `template` of a kind: the active one's id and name, or empty.
[[nodiscard]] QJsonObject listTemplate(KSampleServer &server, bool dn);
/// The answer of `op=templates`.
[[nodiscard]] QJsonObject templatesPage(KSampleServer &server, const KLocalHttpRequest &request,
                                        bool dn, bool canManage);
/// Answers "enable_template" and "disable_template"; false for other actions.
bool answerTemplatePost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QJsonObject &body);
/// Answers the multipart upload of a template.
void answerTemplateUpload(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange);
/// Answers `op=template_file`: `pdf` for the preview, the sample workbook otherwise.
void answerTemplateFile(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QByteArray &pdf);

} // namespace mfgdocs_sample
