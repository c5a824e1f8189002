# Build settings. Each one is a cache variable so that release builds can point at the
# production hosts; the defaults are the test and demo hosts served by tools/sample_server.
set(BRISEL_CORE_HOST "core.brisel.test" CACHE STRING "Host of the core workspace and shared services")
set(BRISEL_MAKER_DOMAIN "brisel.test" CACHE STRING "The maker's domain; workspace hosts below it are trusted")
set(BRISEL_MAKER_WEB_DOMAIN "brisel-web.test" CACHE STRING "The maker's second web domain")
set(BRISEL_UPDATE_HOST "updates.brisel.test" CACHE STRING "Host that serves update manifests and archives")
set(BRISEL_UPDATE_PUBLIC_KEY "" CACHE STRING "Minisign public key (base64) that update archives are checked against")
set(BRISEL_BUILD_NUMBER "1" CACHE STRING "Build number shown beside the version")
set(BRISEL_KEYCHAIN_SERVICE "com.velmar.brisel" CACHE STRING "Service name of the secure-store entries")
set(BRISEL_CHAT_PAGE "https://brisel.test/velchat" CACHE STRING "Web page of the chat product, opened when its URL scheme has no handler")
set(BRISEL_MAKER_SITE_ORIGIN "https://brisel.test" CACHE STRING "Origin of the maker's public web site (legal, commercial transactions and privacy pages)")
set(BRISEL_PRODUCT_WEB_HOST "app.brisel.test" CACHE STRING "The product's public web host, where printed QR links also live")
set(BRISEL_MAP_HOST "www.google.com" CACHE STRING "Host of the public map search and directions pages")
set(BRISEL_QA_USER_IDS "900001,900002,900003" CACHE STRING "User ids of the dedicated QA accounts")
set(BRISEL_QA_WORK_HABITS_IDS "900001,900002" CACHE STRING "QA accounts that may run work-habit QA")
set(BRISEL_DEMO_WORKSPACE_HOST "demo.brisel.test" CACHE STRING "Host of the demo workspace of store reviews")

configure_file(${CMAKE_SOURCE_DIR}/cmake/brisel_build_config.h.in
               ${CMAKE_BINARY_DIR}/generated/brisel_build_config.h @ONLY)
