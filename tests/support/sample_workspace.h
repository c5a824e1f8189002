#pragma once

#include "handlers/auth.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/json.h"
#include "core/session.h"

#include <memory>

/// The sample workspace server behind the screen tests' workspace "acme": listening on a free
/// loopback port, acme.brisel.test mapped to it, and the session signed in with the demo token
/// (user 7). Made after the test's composition root; null when it cannot listen.
inline std::unique_ptr<KSampleServer> kSampleWorkspace()
{
    auto sample = std::make_unique<KSampleServer>(kSampleDataDir());
    if (!sample->listen(0))
        return nullptr;
    KHttpTransport::instance().setDevHosts("acme.brisel.test=" + sample->origin());
    kAwait(KSession::instance().signIn(kSampleDemoToken, kjson::parse("{\"id\":7}")->as_object()));
    return sample;
}
