# Every library the program links. The Debian packages behind them are listed in
# scripts/debian-packages.txt.
find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Gui Widgets Network Concurrent Svg SvgWidgets OpenGL HttpServer Pdf PdfWidgets
    PrintSupport DBus Multimedia MultimediaWidgets Test)
# Qt Test compiles the absolute build and source folders into every test object for
# QFINDTESTDATA, which the tests do not use (test support finds their data). Without them a test
# object is the same in every checkout, so worktrees and fresh clones share the compiler cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(Boost 1.81 REQUIRED COMPONENTS json)
find_package(SQLite3 REQUIRED)
find_package(Qt6Keychain REQUIRED)
find_package(ZXing REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS i18n uc)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# Qt's own font library, set up ahead of the application object at start.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# libzip's CMake package wants its command-line tools installed; pkg-config does not.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The HTML5 parser of mail bodies (the mail kit keeps its own tree of what it reads).
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo>=0.10)
# The reference decoder of compressed model buffer views (the television kit's model reader).
find_package(meshoptimizer CONFIG REQUIRED)
# Other readers of the same file formats, for comparison in the kit readers' benchmark only.
pkg_check_modules(DXFLIB QUIET IMPORTED_TARGET dxflib)
find_package(TinyGLTF CONFIG QUIET)
find_package(assimp CONFIG QUIET)
find_package(tinyobjloader CONFIG QUIET)
