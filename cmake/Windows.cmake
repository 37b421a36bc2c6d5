# What the Windows build finds, and what it leaves out. Not to be had for Windows here: Qt Serial
# Port (ports are listed from the registry instead), Qt Charts and Qt SVG (no consumption
# charts), the PostgreSQL client (the journal keeps SQLite only) and libgsf (the .xls container
# is our own), and the simulator (it serves pseudo-terminals: no demo mode there).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql)
find_package(pugixml REQUIRED)
# The Linux build finds pugixml and libxlsxwriter through pkg-config; the libraries name those
# targets.
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)
find_path(KVT_XLSXWRITER_INCLUDE xlsxwriter.h)
find_library(KVT_XLSXWRITER_LIBRARY xlsxwriter)
if(KVT_XLSXWRITER_INCLUDE AND KVT_XLSXWRITER_LIBRARY)
    add_library(PkgConfig::XLSXWRITER INTERFACE IMPORTED)
    target_include_directories(PkgConfig::XLSXWRITER INTERFACE ${KVT_XLSXWRITER_INCLUDE})
    target_link_libraries(PkgConfig::XLSXWRITER INTERFACE ${KVT_XLSXWRITER_LIBRARY})
endif()

# Every library builds for Windows; the charts as a stand-in that says the build has none.
# The test folders built for Windows; each leaves out the suites that need the simulator, which
# runs on the Linux side of the line.
set(KVT_WIN_TEST_DIRS core/link core/session core/files core/journal app/cli views/commission)
