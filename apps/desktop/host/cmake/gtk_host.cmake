# The GTK 3 + WebKitGTK 4.1 back end of the desktop layer and the tarnvale executable.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 libsoup-3.0 librsvg-2.0)
# The clipboard is read on an X connection of its own, so that a read can stop part-way.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

file(GLOB tarnvale_gtk_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gtk/*.cpp")
add_library(tarnvale_gtk STATIC ${tarnvale_gtk_sources})
target_link_libraries(tarnvale_gtk PUBLIC tarnvale_core PkgConfig::WEBKIT PRIVATE PkgConfig::XCB)
tarnvale_strict(tarnvale_gtk)

file(GLOB tarnvale_app_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/app/*.cpp")
add_executable(tarnvale ${tarnvale_app_sources})
target_link_libraries(tarnvale PRIVATE tarnvale_gtk tarnvale_ui_assets)
tarnvale_strict(tarnvale)
