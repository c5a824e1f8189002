#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

/// What a screen hands the guided form (the server-described form of an endpoint): the page's
/// path and query, and optionally how its form model is loaded (an answer the caller already
/// fetched, so the form does not ask again) and how its answers are sent.
struct KGuidedFormRequest {
    /// Answers the form model; empty: the form GETs `path` with `query` itself.
    using LoadData = std::function<QCoro::Task<kjson::Object>()>;
    /// Sends the filled form and answers the server's reply; empty: the form POSTs to `path`.
    using SubmitData = std::function<QCoro::Task<kjson::Object>(kjson::Object values)>;

    QString path;
    kjson::Object query;
    LoadData loadData;
    SubmitData submitData;
};

/// The hook the guided form's area fills (`KAreaRegistry::fill<KGuidedFormHook>`): shows the
/// form for a request and completes with true when it was submitted successfully, false when
/// it was left.
struct KGuidedFormHook {
    using Fn = std::function<QCoro::Task<bool>(KGuidedFormRequest request)>;
};

/// Opens the guided form for `path` and `query` and completes with true once it was submitted
/// successfully. Until an area fills `KGuidedFormHook` this pushes the guided form's pending
/// page ("GuidedFormScreen" with its endpoint and query) and completes with false when it
/// closes: nothing was submitted. UI thread; the caller checks its own guard afterwards.
QCoro::Task<bool> kOpenGuidedForm(QString path, kjson::Object query,
                                  KGuidedFormRequest::LoadData loadData = {},
                                  KGuidedFormRequest::SubmitData submitData = {});
