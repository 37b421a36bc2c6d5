# What the Windows build finds, and what it leaves out. Not to be had for Windows here: Qt Serial
# Port (ports are listed from the registry instead), Qt Charts and Qt SVG (no consumption
# charts), the PostgreSQL client (the journal keeps SQLite only) and libgsf (the .xls container
# is our own). The folders join KVT_WIN_SOURCE_DIRS as they are ported.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(pugixml REQUIRED)
# The Linux build finds pugixml through pkg-config; the libraries name that target.
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)

set(KVT_WIN_SOURCE_DIRS link text session)
# The test folders built for Windows; each leaves out the suites that need the simulator, which
# runs on the Linux side of the line.
set(KVT_WIN_TEST_DIRS link session)
