// The identity check of QA screenshot runs: the committed QA session (qa/session.json) holds
// the bearer that this server knows as the dedicated core QA account.
#include "auth.h"

namespace {

KSampleRoute qaIdentity("GET", "/api/mobile/brisel/v1/qa_identity.php",
                        [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                            if (exchange->request().header("Authorization") !=
                                QByteArray("Bearer ") + kSampleQaToken) {
                                exchange->respondJson(401, R"({"error":"unauthenticated"})");
                                return;
                            }
                            exchange->respondJson(
                                200, R"({"dedicated":true,"qa_uid":900001,"scope":"core_qa"})");
                        });

} // namespace
