#pragma once

#include "sample_server.h"

#include <QString>

#include <memory>

/// The demo token that every sample server accepts (for `make run` and scripted demos).
inline constexpr char kSampleDemoToken[] = "brisel-demo-token";
/// The token of the dedicated QA account (tools/sample_server/qa/session.json).
inline constexpr char kSampleQaToken[] = "sample-qa-token";

/// Whether `token` is the demo token, the QA token or one this server issued.
bool kSampleKnownToken(KSampleServer &server, const QString &token);

/// Whether the request carries a bearer token this server issued (or the demo or QA token). When it
/// does not, answers 401 {"error":"unauthenticated"} and returns false.
bool kSampleAuthorized(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange);

/// The e-mail address a request's bearer token signed in with (lower case), or "" for the demo
/// and QA tokens and unknown ones.
QString kSampleSignedInEmail(KSampleServer &server, const KLocalHttpRequest &request);

/// A new bearer token for `email` that this server accepts from now on, and after a restart on
/// the same machine (same state folder), until it is signed out.
QString kSampleIssueToken(KSampleServer &server, const QString &email = {});

/// Signs `token` out: no run of the server on this machine accepts it again.
void kSampleRevokeToken(KSampleServer &server, const QString &token);

/// The demo user record that sign-ins answer.
extern const QByteArray kSampleDemoUser;
